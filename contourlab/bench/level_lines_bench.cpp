// Level lines at the program's settings (region 15, grid 10000, 30 level
// steps) for each test function, computation alone; beside them the floor:
// the same levels' roots in closed form, written into preallocated arrays,
// with no function objects, no lines and no drawing; and between the two the
// same roots asked of the function through its descriptor, into the arrays,
// which separates the cost of the function calls from that of the lines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "functions/function_catalogue.h"
#include "plot/level_lines_builder.h"

namespace contourlab {
namespace {

void configure(level_lines_builder& p, const objective_function& f) {
    p.set_function(f.describe());
    p.set_area_size(15);
    p.set_grid_size(10000);
    p.set_level_steps(30);
    p.set_offset(0, 0);
}

void level_lines(benchmark::State& state) {
    const function_kind kind = function_kinds[state.range(0)];
    const auto f = create_function(kind);
    level_lines_builder p;
    std::size_t points = 0;
    for (auto _ : state) {
        configure(p, *f);  // set_function makes the lines stale
        benchmark::DoNotOptimize(p.produce());
        points = 0;
        for (const auto& line : p.lines()) points += line->get_line(0)->count();
    }
    state.SetLabel(function_name(kind));
    state.counters["lines"] = static_cast<double>(p.lines().size());
    state.counters["points"] = static_cast<double>(points);
}

// The roots x2 of f(x1, x2) = level for the three functions in closed form,
// from the coefficients: a quadratic in x2, in x2^2, or in a2 x2.
inline int closed_form_roots(function_kind kind, const std::vector<long double>& a, long double x1,
                             long double level, long double& y1, long double& y2) {
    long double qa, qb, qc;
    if (kind == function_kind::rosenbrock) {
        const long double u = x1 * x1;
        qa = a[0];
        qb = -2 * a[0] * u;
        qc = a[0] * u * u + (x1 - a[1]) * (x1 - a[1]) - level;
    } else {
        const long double u = kind == function_kind::biquadratic ? x1 * x1 : x1;
        qa = a[2];
        qb = u * a[1] + a[4];
        qc = u * u * a[0] + u * a[3] + (a[5] - level);
    }
    const long double d = qb * qb - 4 * qa * qc;
    if (!(d > 0)) return 0;
    const long double s = std::sqrt(d);
    y1 = (-qb + s) / (2 * qa);
    y2 = (-qb - s) / (2 * qa);
    if (kind == function_kind::biquadratic) {
        if (y1 < 0) return 0;
        y1 = std::sqrt(y1);
        if (y2 < 0) return 1;
        y2 = std::sqrt(y2);
    } else if (kind == function_kind::rosenbrock) {
        y1 /= a[2];
        y2 /= a[2];
    }
    return 2;
}

// The levels and abscissae of one computation, and arrays for the roots.
struct sweep_fixture {
    explicit sweep_fixture(const objective_function& f) {
        level_lines_builder p;
        configure(p, f);
        p.produce();
        for (const auto& line : p.lines()) levels.push_back(line->level());
        levels.push_back(levels.back());  // the walk also sweeps the level that ends it
        xs.assign(p.abscissae().begin(), p.abscissae().end());
        roots1.resize(xs.size());
        roots2.resize(xs.size());
        counts.resize(xs.size());
    }
    std::vector<long double> levels, xs, roots1, roots2;
    std::vector<signed char> counts;
};

void roots_floor(benchmark::State& state) {
    const function_kind kind = function_kinds[state.range(0)];
    const auto f = create_function(kind);
    sweep_fixture s(*f);
    auto& [levels, xs, roots1, roots2, counts] = s;
    const auto& a = f->coefficients();

    for (auto _ : state) {
        for (const long double level : levels) {
            for (std::size_t i = xs.size(); i-- > 0;)
                counts[i] =
                    static_cast<signed char>(closed_form_roots(kind, a, xs[i], level, roots1[i], roots2[i]));
            benchmark::DoNotOptimize(counts.data());
            benchmark::DoNotOptimize(roots1.data());
            benchmark::DoNotOptimize(roots2.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetLabel(function_name(kind));
    state.counters["levels"] = static_cast<double>(levels.size());
}

void descriptor_roots(benchmark::State& state) {
    const function_kind kind = function_kinds[state.range(0)];
    const auto f = create_function(kind);
    const function_descriptor d = f->describe();
    sweep_fixture s(*f);
    auto& [levels, xs, roots1, roots2, counts] = s;

    for (auto _ : state) {
        for (const long double level : levels) {
            for (std::size_t i = xs.size(); i-- > 0;) {
                const level_solution r = d.level_roots(xs[i], level);
                counts[i] = r.count;
                roots1[i] = r.roots[1];
                roots2[i] = r.roots[2];
            }
            benchmark::DoNotOptimize(counts.data());
            benchmark::DoNotOptimize(roots1.data());
            benchmark::DoNotOptimize(roots2.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetLabel(function_name(kind));
}

BENCHMARK(level_lines)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(descriptor_roots)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(roots_floor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace contourlab
