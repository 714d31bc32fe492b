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
    ResetState();
    FuncKind = function;
    MethodKind = method;
    const TVector start = MakeVector(2, -2, 1);
    for (auto _ : state) {
        RunMethod(method, start);
        benchmark::DoNotOptimize(StepLog[0]);
    }
    state.counters["steps"] = StepCount;
    state.SetLabel(std::string(FunctionName(function)) + " / " + std::string(MethodName(method)));
}
BENCHMARK(BM_Run)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMicrosecond);

void BM_NelderMeadToTheLimit(benchmark::State& state) {
    ResetState();
    FuncKind = FuncQuadratic;
    Epsilon = -1;  // never met: the run makes all 99,999 steps
    for (auto _ : state) {
        RunNelderMead(MakeVector(2, -2, 1));
        benchmark::DoNotOptimize(StepLog[0]);
    }
    state.counters["steps"] = StepCount;
}
BENCHMARK(BM_NelderMeadToTheLimit)->Unit(benchmark::kMillisecond);

void BM_ClearStepLog(benchmark::State& state) {
    for (auto _ : state) {
        ClearStepLog();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearStepLog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace relieflab
