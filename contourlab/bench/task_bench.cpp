// Speed of the optimization task's complete run: steepest descent on the
// Rosenbrock function from (-1.2, 1), headless, with the step table filled
// as the window sees it.

#include <benchmark/benchmark.h>

#include "task/optimization_task.h"

namespace contourlab {
namespace {

void BM_CompleteRunSteepestRosenbrock(benchmark::State& state) {
    optimization_task task;
    task.function_changed(function_kind::rosenbrock);
    task.method_changed(method_kind::steepest_descent);
    task.set_start_point(-1.2L, 1);
    task.set_map_shown(true);
    std::int64_t steps = 0;
    for (auto _ : state) {
        task.action_restart();
        task.set_complete(true);
        task.action_complete();
        steps += task.steps_taken();
        benchmark::DoNotOptimize(task.table().row_count());
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["steps_per_run"] = static_cast<double>(task.steps_taken());
}
BENCHMARK(BM_CompleteRunSteepestRosenbrock)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace contourlab
