// The comparison of all seven methods from (-1.2, 1) on each function with
// the window's start settings, as a whole, as the runner and the window's
// "Сравнить методы" run it; and the convergence series of the longest log
// (Nelder-Mead at its 99,999-step limit) with their thinning for a plot.

#include <benchmark/benchmark.h>

#include "numeric/compare.h"
#include "numeric/convergence.h"
#include "numeric/runs.h"
#include "numeric/state.h"

namespace relieflab {
namespace {

void BM_CompareAllMethods(benchmark::State& state) {
    const auto function = static_cast<std::uint8_t>(state.range(0));
    reset_state();
    func_kind = function;
    const fixed_vector start = make_vector(2, -1.2, 1);
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::vector<method_result> rows = compare_methods(start);
        steps = 0;
        for (const method_result& r : rows) steps += r.steps;
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.SetLabel(std::string(function_name(function)));
}
BENCHMARK(BM_CompareAllMethods)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ConvergenceOfTheLongestLog(benchmark::State& state) {
    reset_state();
    func_kind = func_quadratic;
    epsilon = -1;  // never met: all 99,999 steps
    run_method(6, make_vector(2, -2, 1));
    for (auto _ : state) {
        const convergence_series s = convergence_of_log(make_vector(2, -2, 1));
        benchmark::DoNotOptimize(decimate(s.log_grad, 900).size() + decimate(s.log_gap, 900).size());
    }
    state.counters["steps"] = step_count;
}
BENCHMARK(BM_ConvergenceOfTheLongestLog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relieflab
