// The three surface builders with the start coefficients, each including
// the minimization run that finds the surface's centre, and the filled
// surface's draw list built from them.

#include <benchmark/benchmark.h>

#include <string>

#include "numeric/problem.h"
#include "numeric/session.h"
#include "numeric/surface.h"
#include "view/mesh/draw_list.h"
#include "view/mesh/scene_lists.h"

namespace relieflab {
namespace {

void BM_BuildSurface(benchmark::State& state) {
    session s;
    s.problem.function = function_at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        build_surface(s.problem, s.surface(), s.log());
        benchmark::DoNotOptimize(s.surface().top_level);
    }
    state.SetLabel(std::string(function_name(*s.problem.function)));
}
BENCHMARK(BM_BuildSurface)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The filled surface's draw list, built from the arrays of a built surface.
void BM_SurfaceList(benchmark::State& state) {
    session s;
    s.problem.function = function_at(static_cast<int>(state.range(0)));
    build_surface(s.problem, s.surface(), s.log());
    int vertices = 0;
    for (auto _ : state) {
        const draw_list list = surface_list(s.surface(), s.problem.function, false);
        vertices = list.vertex_count();
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["vertices"] = vertices;
    state.SetLabel(std::string(function_name(*s.problem.function)));
}
BENCHMARK(BM_SurfaceList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LevelRoot(benchmark::State& state) {
    problem p;
    p.function = function_at(static_cast<int>(state.range(0)));
    double coord = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level_root(p, 1, coord, 50.0));
        coord += 1e-4;
    }
}
BENCHMARK(BM_LevelRoot)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace relieflab
