// Each method on each function from (-2, 1) with the window's start
// settings, the Nelder-Mead run that goes to its 99,999-step limit, and
// clearing the log.

#include <benchmark/benchmark.h>

#include "numeric/runs.h"
#include "numeric/session.h"

namespace relieflab {
namespace {

void BM_Run(benchmark::State& state) {
    session s;
    s.problem.function = function_at(static_cast<int>(state.range(0)));
    s.method = method_at(static_cast<int>(state.range(1)));
    s.start = make_vector(2, -2, 1);
    const run_settings settings = s.settings();
    for (auto _ : state) {
        run_method(settings, s.log());
        benchmark::DoNotOptimize(s.log().records[0]);
    }
    state.counters["steps"] = s.log().step_count;
    state.SetLabel(std::string(function_name(*s.problem.function)) + " / " +
                   std::string(method_name(*s.method)));
}
BENCHMARK(BM_Run)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMicrosecond);

void BM_NelderMeadToTheLimit(benchmark::State& state) {
    session s;
    s.problem.function = function_kind::quadratic;
    s.problem.tolerance = -1;  // never met: the run makes all 99,999 steps
    const run_settings settings{s.problem, s.constraints, method_kind::nelder_mead, make_vector(2, -2, 1)};
    for (auto _ : state) {
        run_nelder_mead(settings, s.log());
        benchmark::DoNotOptimize(s.log().records[0]);
    }
    state.counters["steps"] = s.log().step_count;
}
BENCHMARK(BM_NelderMeadToTheLimit)->Unit(benchmark::kMillisecond);

void BM_ClearStepLog(benchmark::State& state) {
    session s;
    for (auto _ : state) {
        s.log().clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearStepLog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace relieflab
