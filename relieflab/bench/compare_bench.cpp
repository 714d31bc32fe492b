// The comparison of all thirteen methods from (-1.2, 1) on each function with
// the window's start settings, as a whole, as the runner and the window's
// "Сравнить методы" run it; and the convergence series of the longest log
// (Nelder-Mead at its 99,999-step limit) with their thinning for a plot.

#include <benchmark/benchmark.h>

#include "numeric/compare.h"
#include "numeric/convergence.h"
#include "numeric/runs.h"
#include "numeric/session.h"

namespace relieflab {
namespace {

void BM_CompareAllMethods(benchmark::State& state) {
    session s;
    s.problem.function = function_at(static_cast<int>(state.range(0)));
    const fixed_vector start = make_vector(2, -1.2, 1);
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::vector<method_result> rows = compare_methods(s.problem, s.constraints, start, s.log());
        steps = 0;
        for (const method_result& r : rows) steps += r.steps;
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.SetLabel(std::string(function_name(*s.problem.function)));
}
BENCHMARK(BM_CompareAllMethods)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ConvergenceOfTheLongestLog(benchmark::State& state) {
    session s;
    s.problem.function = function_kind::quadratic;
    s.problem.tolerance = -1;  // never met: all 99,999 steps
    s.method = method_kind::nelder_mead;
    s.start = make_vector(2, -2, 1);
    s.run();
    for (auto _ : state) {
        const convergence_series series = convergence_of_log(s.problem, s.log(), s.start);
        benchmark::DoNotOptimize(decimate(series.log_grad, 900).size() +
                                 decimate(series.log_gap, 900).size());
    }
    state.counters["steps"] = s.log().step_count;
}
BENCHMARK(BM_ConvergenceOfTheLongestLog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relieflab
