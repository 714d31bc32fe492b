// The three surface builders with the start coefficients, each including
// the minimization run that finds the surface's centre, and the filled
// surface's draw list built from them.

#include <benchmark/benchmark.h>

#include <string>

#include "numeric/problem.h"
#include "numeric/state.h"
#include "view/mesh/draw_list.h"
#include "view/mesh/scene_lists.h"
#include "view/mesh/surface.h"

namespace relieflab {
namespace {

void BM_BuildSurface(benchmark::State& state) {
    reset_state();
    func_kind = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state) {
        build_surface(func_kind);
        benchmark::DoNotOptimize(top_level);
    }
    state.SetLabel(std::string(function_name(func_kind)));
}
BENCHMARK(BM_BuildSurface)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The filled surface's draw list, built from the arrays of a built surface.
void BM_SurfaceList(benchmark::State& state) {
    reset_state();
    func_kind = static_cast<std::uint8_t>(state.range(0));
    build_surface(func_kind);
    int vertices = 0;
    for (auto _ : state) {
        const draw_list list = surface_list(func_kind, false);
        vertices = list.vertex_count();
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["vertices"] = vertices;
    state.SetLabel(std::string(function_name(func_kind)));
}
BENCHMARK(BM_SurfaceList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LevelRoot(benchmark::State& state) {
    reset_state();
    func_kind = static_cast<std::uint8_t>(state.range(0));
    double coord = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level_root(1, coord, 50.0));
        coord += 1e-4;
    }
}
BENCHMARK(BM_LevelRoot)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace relieflab
