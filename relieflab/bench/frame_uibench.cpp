// Frame time of each surface with its overlays (a run's path, or the
// simplices of a simplex run, and a constraint wall) at the window's start
// size of 924 x 703 and at 1920 x 1080: a frame rendered and read back
// (BM_Frame), a keypad turn until the frame is on the screen (BM_Turn), and
// a build plus a run plus a full repaint. Run under a real X server with
// Mesa's software renderer, large enough for the full-HD window, e.g.
//   xvfb-run -a -s "-screen 0 1920x1200x24"
//     env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 relieflab_frame_uibench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWindow>
#include <ctime>
#include <memory>
#include <string>

#include "dialogs/constraints_dialog.h"
#include "dialogs/interaction.h"
#include "dialogs/start_point_dialog.h"
#include "numeric/problem.h"
#include "view/main_window.h"
#include "view/scene.h"

namespace relieflab {
namespace {

// Answers the start point and constraints dialogs.
class bench_interaction final : public interaction {
public:
    void warn(const QString&) override {}
    void inform(const QString&) override {}
    void error(const QString&) override {}
    int run_dialog(QDialog& dialog) override {
        dialog.show();
        if (auto* start = qobject_cast<start_point_dialog*>(&dialog)) {
            start->x1_field()->setText(QStringLiteral("-2"));
            start->x2_field()->setText(QStringLiteral("1"));
            dialog.hide();
            return QDialog::Accepted;
        }
        if (auto* constraints = qobject_cast<constraints_dialog*>(&dialog)) {
            constraints->tick(linear_flag)->setChecked(with_wall);
            constraints->close_button()->click();
        }
        dialog.hide();
        return QDialog::Rejected;
    }
    std::optional<save_choice> ask_save_path(const QString&, const QString&, const QStringList&,
                                             const QString&) override {
        return std::nullopt;
    }
    bool with_wall = false;
};

bench_interaction* answers = nullptr;  // owned by the installed interaction
main_window* window = nullptr;         // owned by main

// Builds function `func`, runs method `method` from (-2, 1) and shows the
// whole log; with `wall` the linear constraint wall is ticked too.
void prepare(function_kind func, method_kind method, bool wall) {
    answers->with_wall = wall;
    window->edit_constraints();
    window->choose_function(func);
    window->ask_start_point();
    window->method_box()->setCurrentIndex(row_of(method));
    window->run_method();
}

// Resizes the window and lets the layout and the scene follow.
void resize(int width, int height) {
    window->resize(width, height);
    QElapsedTimer waited;
    waited.start();
    while (window->size() != QSize(width, height) && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
}

// Arguments: function, method, window width, window height.
void prepare(benchmark::State& state) {
    const function_kind func = *function_at(int(state.range(0)));
    resize(int(state.range(2)), int(state.range(3)));
    prepare(func, *method_at(int(state.range(1))), func == function_kind::quadratic);
    state.SetLabel(std::string(function_name(func)) + " " + std::to_string(state.range(2)) + "x" +
                   std::to_string(state.range(3)));
}

// CPU time of the whole process, the renderer's threads included, in ms.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Reports the process's CPU time per iteration since `from` as "all_cpu_ms":
// on a shared machine the wall time also holds what other guests took.
void report_process_cpu(benchmark::State& state, double from) {
    state.counters["all_cpu_ms"] =
        benchmark::Counter((process_cpu_ms() - from) / static_cast<double>(state.iterations()));
}

void BM_Frame(benchmark::State& state) {
    prepare(state);
    const double cpu = process_cpu_ms();
    for (auto _ : state) {
        const QImage frame = window->scene()->grab_framebuffer();
        benchmark::DoNotOptimize(frame.constBits());
    }
    report_process_cpu(state, cpu);
}

// Keypad 6 turns the scene by 3 degrees; the time runs until the window has
// swapped in the new frame.
void BM_Turn(benchmark::State& state) {
    prepare(state);
    QEventLoop loop;
    QObject::connect(window->scene(), &scene_view::frame_swapped, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const double cpu = process_cpu_ms();
    for (auto _ : state) {
        window->key_pressed(102);
        timeout.start(2000);
        loop.exec();
    }
    report_process_cpu(state, cpu);
}

void frame_args(benchmark::internal::Benchmark* b) {
    for (const auto& size : {std::pair{924, 703}, std::pair{1920, 1080}}) {
        b->Args({0, 0, size.first, size.second});  // quadratic, steepest descent, linear constraint wall
        b->Args({0, 5, size.first, size.second});  // quadratic, regular simplex
        b->Args({1, 1, size.first, size.second});  // biquadratic, conjugate gradients
        b->Args({2, 2, size.first, size.second});  // Rosenbrock, Newton
    }
}
BENCHMARK(BM_Frame)->Apply(frame_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turn)->Apply(frame_args)->Unit(benchmark::kMillisecond);

void BM_BuildRunRepaint(benchmark::State& state) {
    const function_kind func = *function_at(int(state.range(0)));
    resize(924, 703);
    answers->with_wall = false;
    window->edit_constraints();
    window->ask_start_point();
    for (auto _ : state) {
        window->choose_function(func);
        window->method_box()->setCurrentIndex(row_of(method_kind::conjugate_gradients));
        window->run_method();
        const QImage frame = window->scene()->grab_framebuffer();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(std::string(function_name(func)));
}
BENCHMARK(BM_BuildRunRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relieflab

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto answers = std::make_unique<relieflab::bench_interaction>();
    relieflab::answers = answers.get();
    auto previous = relieflab::install_interaction(std::move(answers));
    auto window = std::make_unique<relieflab::main_window>();
    relieflab::window = window.get();
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    relieflab::install_interaction(std::move(previous));
    return 0;
}
