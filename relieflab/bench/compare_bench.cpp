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
    ResetState();
    FuncKind = function;
    const TVector start = MakeVector(2, -1.2, 1);
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::vector<MethodResult> rows = CompareMethods(start);
        steps = 0;
        for (const MethodResult& r : rows) steps += r.Steps;
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.SetLabel(std::string(FunctionName(function)));
}
BENCHMARK(BM_CompareAllMethods)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ConvergenceOfTheLongestLog(benchmark::State& state) {
    ResetState();
    FuncKind = FuncQuadratic;
    Epsilon = -1;  // never met: all 99,999 steps
    RunMethod(6, MakeVector(2, -2, 1));
    for (auto _ : state) {
        const ConvergenceSeries s = ConvergenceOfLog(MakeVector(2, -2, 1));
        benchmark::DoNotOptimize(Decimate(s.LogGrad, 900).size() + Decimate(s.LogGap, 900).size());
    }
    state.counters["steps"] = StepCount;
}
BENCHMARK(BM_ConvergenceOfTheLongestLog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relieflab
