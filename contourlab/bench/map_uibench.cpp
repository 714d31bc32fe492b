// The map of each test function at the program's settings (region 15, grid
// 10000, 30 level steps): computing the level lines and rendering them with
// the axes into a 960 x 960 bitmap, as the draw command does, and drawing
// them again at the side the window shows (the second argument; 960 shows
// the bitmap itself). And a zoom step in the main window at its own size, as
// the student makes it: a wheel notch over the map, in and out by turns,
// from the event to the map widget painted with the new region's lines.

#include <QAction>
#include <QApplication>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>

#include "functions/function_catalogue.h"
#include "plot/draw/qt_map_view.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"

namespace contourlab {
namespace {

void draw_map(benchmark::State& state) {
    const function_kind kind = function_kinds[state.range(0)];
    const auto function = create_function(kind);
    qt_map_view view(960);
    view.set_shown_side(static_cast<int>(state.range(1)));
    view.set_pending_events_hook({});
    view.set_area_size(15);
    view.set_grid_size(10000);
    view.set_level_steps(30);
    view.set_offset(0, 0);
    for (auto _ : state) {
        view.set_function(function->describe());  // the lines become stale
        if (!view.draw_map()) state.SkipWithError("draw_map refused");
        benchmark::DoNotOptimize(view.picture().constBits());
    }
    state.SetLabel(function_name(kind));
    state.counters["lines"] = static_cast<double>(view.drawer().lines().size());
}

void zoom_step(benchmark::State& state) {
    const function_kind kind = function_kinds[state.range(0)];
    main_window window;
    window.show();
    QCoreApplication::processEvents();
    window.function_command(kind)->trigger();
    window.method_command(method_kind::steepest_descent)->trigger();
    window.command("map_draw")->trigger();
    map_widget& map = window.map().picture();
    const QPointF at(map.width() * 0.4, map.height() * 0.6);
    int notch = 120;
    for (auto _ : state) {
        QWheelEvent wheel(at, map.mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&map, &wheel);
        map.repaint();
        notch = -notch;
    }
    state.SetLabel(function_name(kind));
    state.counters["side"] = map.width();
}

BENCHMARK(zoom_step)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(draw_map)->ArgsProduct({{0, 1, 2}, {960, 600}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace contourlab

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
