// Speed of a whole comparison: every method of the catalogue from (-1.2, 1) with the
// default tolerance, settings and step limit, on each test function.

#include <benchmark/benchmark.h>

#include "task/method_comparison.h"

namespace contourlab {
namespace {

void BM_CompareAllMethods(benchmark::State& state) {
    const function_kind function = function_kinds[state.range(0)];
    std::int64_t steps = 0;
    for (auto _ : state) {
        method_comparison comparison(function, {-1.2L, 1}, optimization_task::default_stop_tolerance);
        comparison.run();
        for (const method_run& r : comparison.results()) steps += r.steps;
        benchmark::DoNotOptimize(comparison.results().data());
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
// The functions in catalogue order: quadratic, biquadratic, Rosenbrock.
BENCHMARK(BM_CompareAllMethods)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace contourlab
