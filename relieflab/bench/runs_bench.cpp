// Each method on each function from (-2, 1) with the window's start
// settings, the Nelder-Mead run that goes to its 99,999-step limit, and
// clearing the log.

#include <benchmark/benchmark.h>

#include "numeric/runs.h"
#include "numeric/state.h"

namespace relieflab {
namespace {

void BM_Run(benchmark::State& state) {
    const auto function = static_cast<std::uint8_t>(state.range(0));
    const auto method = static_cast<std::uint8_t>(state.range(1));
    reset_state();
    func_kind = function;
    method_kind = method;
    const fixed_vector start = make_vector(2, -2, 1);
    for (auto _ : state) {
        run_method(method, start);
        benchmark::DoNotOptimize(step_log[0]);
    }
    state.counters["steps"] = step_count;
    state.SetLabel(std::string(function_name(function)) + " / " + std::string(method_name(method)));
}
BENCHMARK(BM_Run)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMicrosecond);

void BM_NelderMeadToTheLimit(benchmark::State& state) {
    reset_state();
    func_kind = func_quadratic;
    epsilon = -1;  // never met: the run makes all 99,999 steps
    for (auto _ : state) {
        run_nelder_mead(make_vector(2, -2, 1));
        benchmark::DoNotOptimize(step_log[0]);
    }
    state.counters["steps"] = step_count;
}
BENCHMARK(BM_NelderMeadToTheLimit)->Unit(benchmark::kMillisecond);

void BM_ClearStepLog(benchmark::State& state) {
    for (auto _ : state) {
        clear_step_log();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearStepLog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace relieflab
