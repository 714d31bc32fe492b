// A complete run in the window: the step table model takes every row and the
// path is drawn on the map picture; between batches the window does what it
// does in the program (handles pending events, and now and then draws its
// table, map and plot again). Reported in steps per second.

#include "ui/application.h"
#include "ui/main_window.h"

#include <QAction>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace {

using contourlab::function_kind;
using contourlab::main_window;
using contourlab::method_kind;

constexpr int run_steps = 10000;

// Function and method chosen, the map drawn; a tolerance no measure
// reaches, so the run goes on until the benchmark stops it.
void complete_run(benchmark::State& state, function_kind function, method_kind method) {
    main_window window(512);
    window.resize(1000, 700);
    window.show();
    // A user's command, after the idle refresh that precedes it.
    const auto act = [&window](QAction* action) {
        window.update_controls();
        action->trigger();
    };
    act(window.function_command(function));
    act(window.method_command(method));
    act(window.command("map_draw"));
    window.task().set_stop_tolerance(-1);

    // The window's own refresh between batches, and the end of the run here.
    auto& task = window.task();
    task.set_between_batches([&task, refresh = task.between_batches()] {
        refresh();
        if (task.steps_taken() >= run_steps) task.set_complete(false);
    });
    std::int64_t steps = 0;
    for (auto _ : state) {
        act(window.command("run_restart"));
        act(window.command("run_complete"));
        steps += task.steps_taken();
        QCoreApplication::processEvents();
        if (task.steps_taken() < run_steps) state.SkipWithError("the run ended early");
    }
    state.counters["steps_per_second"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}

void BM_complete_run_nelder_mead(benchmark::State& state) {
    complete_run(state, function_kind::rosenbrock, method_kind::nelder_mead);
}
void BM_complete_run_regular_simplex(benchmark::State& state) {
    complete_run(state, function_kind::quadratic, method_kind::regular_simplex);
}

BENCHMARK(BM_complete_run_nelder_mead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_complete_run_regular_simplex)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    contourlab::lab_application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
