// The map view: pixel mapping, zoom, the rendered level lines read back from
// the picture (colours, axes, mirrors), the overlays the task draws, the
// Bezier chain geometry, cancelling and failures of the draw command.

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "methods/minimization_method.h"
#include "plot/draw/qt_map_view.h"
#include "task/optimization_task.h"
#include "ui/dialogs.h"

using namespace contourlab;

namespace {

constexpr int side = 480;

// A view of side 480 over region 15 with the program's other settings.
std::unique_ptr<qt_map_view> make_view(int n = side) {
    auto view = std::make_unique<qt_map_view>(n);
    view->set_area_size(15);
    view->set_grid_size(10000);
    view->set_level_steps(30);
    view->set_offset(0, 0);
    view->set_pending_events_hook({});
    return view;
}

// The function objects the views map; a descriptor is valid only while
// its function lives.
const objective_function& function(function_kind kind) {
    static const std::unique_ptr<objective_function> functions[] = {
        create_function(function_kind::quadratic), create_function(function_kind::biquadratic),
        create_function(function_kind::rosenbrock)};
    return *functions[index_of(kind)];
}

bool is(const QImage& image, int x, int y, QColor colour) {
    return image.rect().contains(x, y) && image.pixel(x, y) == colour.rgb();
}

// A function's descriptor whose sweeps count the columns they solve.
function_descriptor counted(const objective_function& f, std::size_t& columns) {
    function_descriptor d = f.describe();
    d.level_roots_many = [many = d.level_roots_many, &columns](std::span<const long double> x1,
                                                               long double level, level_solution* out) {
        columns += x1.size();
        many(x1, level, out);
    };
    return d;
}

// The cancel dialog's button, pressed as the user presses it.
void press_cancel(QWidget& parent) {
    auto* dialog = parent.findChild<cancel_dialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->cancel_button, Qt::LeftButton);
}

int count_colour(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour.rgb();
    return n;
}

}  // namespace

class map_view_test : public QObject {
    Q_OBJECT

private slots:
    void to_pixel_follows_the_settings();
    void zoom_stops_at_one_and_eight_and_never_rerenders();
    void default_side_is_half_the_screen();
    void quadratic_map_has_lines_and_axes();
    void biquadratic_lines_are_mirrored_four_ways();
    void overlays_of_a_run();
    void start_marker_is_a_five_pixel_cross();
    void line_chains_follow_their_points_data();
    void line_chains_follow_their_points();
    void cancel_keeps_a_partial_map();
    void cancel_acts_within_long_levels_and_lines();
    void cancel_gives_the_memory_back();
    void unusable_settings_clear_the_picture();
    void failure_ends_the_computation_hooks();
    void shown_picture_keeps_lines_whole_when_smaller();
    void shown_picture_redraws_the_overlays_at_a_new_side();
};

void map_view_test::to_pixel_follows_the_settings() {
    // The mapping itself is the core's (map_transform); the view's follows
    // its side, region and offset.
    const auto view = make_view(960);
    QCOMPARE(view->to_pixel(7.5L, 7.5L), (pixel{960, 0}));
    view->set_area_size(30);
    view->set_offset(1, -1);
    QCOMPARE(view->to_pixel(0, 0), (pixel{512, 448}));
    const point2 corner = view->pixel_to_point(0, 0, 600);
    QCOMPARE(double(corner.x1), -15.0);
    QCOMPARE(double(corner.x2), 15.0);
}

void map_view_test::zoom_stops_at_one_and_eight_and_never_rerenders() {
    const auto view = make_view();
    view->set_function(function(function_kind::quadratic).describe());
    QVERIFY(view->draw_map());
    QCOMPARE(view->zoom(), 1);
    view->zoom_smaller();
    QCOMPARE(view->zoom(), 1);
    for (int i = 0; i < 10; ++i) view->zoom_larger();
    QCOMPARE(view->zoom(), 8);
    view->set_zoom(3);
    QCOMPARE(view->zoom(), 3);
    QVERIFY(!view->drawer().needs_render());
}

void map_view_test::default_side_is_half_the_screen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int expected = screen && screen->size().width() >= 2 ? screen->size().width() / 2 : 960;
    QCOMPARE(qt_map_view::default_side(), expected);
    QCOMPARE(qt_map_view().side(), expected);
}

void map_view_test::quadratic_map_has_lines_and_axes() {
    const objective_function& quadratic = function(function_kind::quadratic);
    const auto view = make_view();
    view->set_function(quadratic.describe());
    QVERIFY(view->draw_map());
    const QImage& picture = view->picture();
    QCOMPARE(picture.size(), QSize(side, side));
    const QColor lines = view->drawer().line_colour();
    const QColor window = view->drawer().background_colour();
    QVERIFY(lines != window);

    // Axes through the middle, in pure green, from edge to edge.
    for (int t = 0; t < side - 1; ++t) {
        QVERIFY2(is(picture, side / 2, t, QColor(0, 255, 0)),
                 qPrintable(QString("vertical axis at %1").arg(t)));
        QVERIFY2(is(picture, t, side / 2, QColor(0, 255, 0)),
                 qPrintable(QString("horizontal axis at %1").arg(t)));
    }
    // Lines in the window-text colour; a pixel on a level line lies close to
    // the world point of that level.
    QVERIFY(count_colour(picture, lines) > 2000);
    const auto& first = *view->drawer().lines().front();
    plot_point head{};
    first.get_line(0)->first(head);
    const pixel at = view->to_pixel(head.x1, head.x2);
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || is(picture, at.x + dx, at.y + dy, lines);
    QVERIFY(near);
    // Nothing is drawn where no level line passes: around the minimum,
    // inside the innermost ellipse.
    const point2 m = quadratic.get_solution();
    const pixel centre = view->to_pixel(m.x1, m.x2);
    QVERIFY(is(picture, centre.x, centre.y, window));
    // The map bitmap is the clean copy the picture came from.
    QCOMPARE(view->map_bitmap(), picture);
}

void map_view_test::biquadratic_lines_are_mirrored_four_ways() {
    // The share of line pixels whose three mirror images lie on a line too
    // (within a pixel: a mirrored curve may rasterise a step differently).
    const auto symmetric_share = [](const QImage& picture, QColor lines) {
        const int n = picture.width();
        const auto near = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (is(picture, x + dx, y + dy, lines)) return true;
            return false;
        };
        int total = 0, mirrored = 0;
        for (int y = 1; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (x == n / 2 || y == n / 2 || !is(picture, x, y, lines)) continue;
                ++total;
                mirrored += near(n - 1 - x, y) && near(x, n - y) && near(n - 1 - x, n - y);
            }
        return total ? double(mirrored) / total : 0.0;
    };
    const auto view = make_view();
    view->set_function(function(function_kind::biquadratic).describe());
    QVERIFY(view->draw_map());
    const QColor lines = view->drawer().line_colour();
    QVERIFY(count_colour(view->picture(), lines) > 2000);
    QVERIFY(symmetric_share(view->picture(), lines) > 0.99);
    // All four minima are enclosed: the right half has lines, though only
    // the left half was sampled.
    int right = 0;
    for (int y = 0; y < side; ++y)
        for (int x = side / 2 + 1; x < side; ++x) right += is(view->picture(), x, y, lines);
    QVERIFY(right > 1000);

    // The quadratic is not symmetric: the measure tells them apart.
    const auto other = make_view();
    other->set_function(function(function_kind::quadratic).describe());
    QVERIFY(other->draw_map());
    QVERIFY(symmetric_share(other->picture(), lines) < 0.2);
}

void map_view_test::overlays_of_a_run() {
    // The task draws the start marker, the red path and, for a simplex
    // method, the blue simplex through the view.
    const auto view = make_view();
    optimization_task task(view.get());
    view->set_drawn_hook([&] { task.show_start_point(false); });
    task.function_changed(function_kind::quadratic);
    task.method_changed(method_kind::steepest_descent);
    task.set_start_point(5, 5);
    QVERIFY(view->draw_map());
    task.set_map_shown(true);
    const pixel start = view->to_pixel(5, 5);
    QVERIFY(is(view->picture(), start.x, start.y, QColor(255, 0, 0)));
    task.action_step();
    const QImage& picture = view->picture();
    const long double x1 = task.current_point().get(1, 1), x2 = task.current_point().get(2, 1);
    const pixel end = view->to_pixel(x1, x2);
    QVERIFY(start != end);
    // The segment's midpoint is red.
    QVERIFY(is(picture, (start.x + end.x) / 2, (start.y + end.y) / 2, QColor(255, 0, 0)) ||
            is(picture, (start.x + end.x + 1) / 2, (start.y + end.y + 1) / 2, QColor(255, 0, 0)));

    // A simplex method's step draws its simplex in blue; the restart brings
    // back the clean map with only the start marker.
    const int blue_before = count_colour(picture, QColor(0, 0, 255));
    QCOMPARE(blue_before, 0);
    task.action_restart();
    task.method_changed(method_kind::nelder_mead);
    task.action_step();
    task.action_step();
    QVERIFY(count_colour(picture, QColor(0, 0, 255)) > 10);
    task.action_restart();
    QCOMPARE(count_colour(picture, QColor(0, 0, 255)), 0);
    QVERIFY(is(picture, start.x, start.y, QColor(255, 0, 0)));
    QCOMPARE(count_colour(picture, QColor(255, 0, 0)), 9);

    // Segments far outside the picture are clipped, not fatal.
    view->draw_segment({-2147483647, 5}, {2147483647, 5}, path_colour);
    QVERIFY(is(picture, 0, 5, QColor(255, 0, 0)));
}

void map_view_test::start_marker_is_a_five_pixel_cross() {
    const auto view = make_view();
    const QImage& picture = view->picture();
    const QColor red(255, 0, 0), window = view->drawer().background_colour();
    view->draw_start_marker({100, 100}, false);
    QCOMPARE(count_colour(picture, red), 9);
    for (int d = -2; d <= 2; ++d) {
        QVERIFY(is(picture, 100 + d, 100, red));
        QVERIFY(is(picture, 100, 100 + d, red));
    }
    view->draw_start_marker({200, 50}, true);
    QCOMPARE(count_colour(picture, red), 9);
    QVERIFY(is(picture, 100, 100, window));
    QVERIFY(is(picture, 200, 50, red));
    QCOMPARE(view->start_marker(), (pixel{200, 50}));
    // At the corner and far away: clipped, nothing else changes.
    view->draw_start_marker({0, 0}, false);
    QVERIFY(is(picture, 0, 0, red));
    view->draw_start_marker({-2147483647 - 1, 2147483647}, true);
    QVERIFY(is(picture, 0, 0, window));
}

void map_view_test::line_chains_follow_their_points_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("last_x");
    // Points every 3 pixels along row 10, from x = 0. Seven points make one
    // chain over all; eight make a chain over seven plus a curve through the
    // last four; five a chain over four plus the last four.
    QTest::newRow("two: a polyline") << 2 << 3;
    QTest::newRow("three: a polyline") << 3 << 6;
    QTest::newRow("four: one curve") << 4 << 9;
    QTest::newRow("five") << 5 << 12;
    QTest::newRow("seven") << 7 << 18;
    QTest::newRow("eight") << 8 << 21;
}

void map_view_test::line_chains_follow_their_points() {
    QFETCH(int, points);
    QFETCH(int, last_x);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        std::vector<QPoint> pixels;
        for (int i = 0; i < points; ++i) pixels.emplace_back(3 * i, 10);
        level_lines_drawer::draw_line_points(painter, pixels);
    }
    for (int x = 0; x < last_x; ++x) QVERIFY2(is(image, x, 10, Qt::black), qPrintable(QString::number(x)));
    QVERIFY(!is(image, last_x + 2, 10, Qt::black));
    for (int y : {9, 11}) QVERIFY(!is(image, last_x / 2, y, Qt::black));
}

void map_view_test::cancel_keeps_a_partial_map() {
    const auto view = make_view();
    view->set_function(function(function_kind::quadratic).describe());
    QVERIFY(view->draw_map());
    const std::size_t all = view->drawer().lines().size();
    const int full = count_colour(view->picture(), view->drawer().line_colour());

    // Each level calls the hook as it starts and again before its line is
    // drawn. Pressed as the fourth level starts: that level is still
    // computed, but nothing more is drawn.
    view->set_grid_size(9999);  // stale again
    int calls = 0;
    level_lines_drawer& drawer = view->drawer();
    view->set_pending_events_hook([&] {
        if (++calls == 7) drawer.request_cancel();
    });
    QVERIFY(view->draw_map());
    QCOMPARE(calls, 8);
    QCOMPARE(view->drawer().lines().size(), std::size_t(4));
    QVERIFY(view->drawer().lines().size() < all);
    const QImage partial = view->picture();
    const int drawn = count_colour(partial, view->drawer().line_colour());
    QVERIFY(drawn > 0);
    QVERIFY(drawn < full);
    QVERIFY(!view->drawer().needs_render());
    // Drawing again without a change shows the same partial map.
    view->set_pending_events_hook({});
    QVERIFY(view->draw_map());
    QCOMPARE(view->picture(), partial);

    // Pressed just before the third line is drawn: two lines show.
    view->set_grid_size(10000);
    calls = 0;
    view->set_pending_events_hook([&] {
        if (++calls == 6) drawer.request_cancel();
    });
    QVERIFY(view->draw_map());
    QCOMPARE(view->drawer().lines().size(), std::size_t(3));
    const int fewer = count_colour(view->picture(), view->drawer().line_colour());
    QVERIFY(fewer > 0);
    QVERIFY(fewer < drawn);
}

// A grid forty times the default: the view lets events through after a
// bounded amount of work inside every level and every line, so the cancel
// button acts at once however long a level or a line is.
void map_view_test::cancel_acts_within_long_levels_and_lines() {
    // The cancel dialog shown around the computation, as the window shows it.
    QWidget parent;
    std::unique_ptr<cancel_dialog> dialog;
    const auto view = make_view();
    view->set_computation_hooks(
        [&](bool& cancel) {
            dialog = std::make_unique<cancel_dialog>(&parent);
            dialog->show_for(cancel);
        },
        [&] { dialog.reset(); });
    std::size_t columns = 0;
    view->set_function(counted(function(function_kind::quadratic), columns));
    view->set_grid_size(400000);
    const std::size_t per_level = 400001;
    const level_lines_drawer& drawer = view->drawer();

    // Pressed at the second call within the third level's sweep.
    std::size_t at_last_call = 0, widest_gap = 0, at_press = 0;
    int calls_in_third = 0;
    view->set_pending_events_hook([&] {
        widest_gap = std::max(widest_gap, columns - at_last_call);
        at_last_call = columns;
        if (columns > 2 * per_level && columns < 3 * per_level && ++calls_in_third == 2) {
            press_cancel(parent);
            at_press = columns;
        }
    });
    QVERIFY(view->draw_map());
    QCOMPARE(calls_in_third, 2);
    QCOMPARE(columns, at_press);  // not one column solved after the press
    QVERIFY(widest_gap <= level_lines_builder::columns_per_event);
    QCOMPARE(drawer.lines().size(), std::size_t(2));
    QVERIFY(count_colour(view->picture(), drawer.line_colour()) > 0);  // the two lines are drawn
    QVERIFY(parent.findChildren<cancel_dialog*>().isEmpty());

    // Pressed while the first line, of some 400000 points, is converted:
    // nothing of it is drawn, and the next level is never started.
    view->set_level_steps(3);  // the first level lies far out
    columns = 0;
    int drawing_calls = 0;
    view->set_pending_events_hook([&] {
        if (columns == per_level && ++drawing_calls == 2) press_cancel(parent);
    });
    QVERIFY(view->draw_map());
    QCOMPARE(drawing_calls, 2);
    QCOMPARE(columns, per_level);
    QVERIFY(drawer.lines().front()->get_line(0)->count() > 2 * level_lines_builder::columns_per_event);
    QCOMPARE(count_colour(view->picture(), drawer.line_colour()), 0);
}

void map_view_test::unusable_settings_clear_the_picture() {
    const auto view = make_view();
    view->set_function(function(function_kind::quadratic).describe());
    view->draw_start_marker({10, 10}, false);
    view->set_grid_size(0);
    QVERIFY(!view->draw_map());
    QCOMPARE(count_colour(view->picture(), view->drawer().background_colour()), side * side);
    // Without a function too.
    const auto empty = make_view();
    QVERIFY(!empty->draw_map());
}

void map_view_test::failure_ends_the_computation_hooks() {
    // A function whose level equation degenerates: the tracer cannot thread
    // it, and the exception leaves draw_map after the ended hook ran (the
    // window's cancel dialog is gone).
    struct degenerate {
        static function_descriptor describe() {
            function_descriptor d;
            d.value = [](const matrix&) { return 1.0L; };
            d.level_roots = [](long double, long double) {
                level_solution r;
                r.count = -1;
                return r;
            };
            return d;
        }
    };
    const auto view = make_view();
    int started = 0, ended = 0, drawn = 0;
    bool* flag = nullptr;
    view->set_computation_hooks([&](bool& cancel) { ++started, flag = &cancel; }, [&] { ++ended; });
    view->set_drawn_hook([&] { ++drawn; });
    view->set_function(degenerate::describe());
    bool thrown = false;
    try {
        view->draw_map();
    } catch (const e_unhandled_root_count&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(view->drawer().needs_render());
    QCOMPARE(started, 1);
    QCOMPARE(ended, 1);
    QCOMPARE(drawn, 0);
    QCOMPARE(flag, &view->drawer().cancel_flag());

    // A map that needs no computation shows again without them.
    view->set_function(function(function_kind::quadratic).describe());
    QVERIFY(view->draw_map());
    QCOMPARE(drawn, 1);
    QVERIFY(view->draw_map());
    QCOMPARE(started, 2);
    QCOMPARE(ended, 2);
    QCOMPARE(drawn, 2);
}

namespace {

// The share of line pixels with another line pixel among their eight
// neighbours: near 1 for whole lines, far lower for lines broken into dots.
double joined_share(const QImage& image, QColor lines) {
    int total = 0, joined = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!is(image, x, y, lines)) continue;
            ++total;
            bool neighbour = false;
            for (int dy = -1; dy <= 1 && !neighbour; ++dy)
                for (int dx = -1; dx <= 1 && !neighbour; ++dx)
                    neighbour = (dx || dy) && is(image, x + dx, y + dy, lines);
            joined += neighbour;
        }
    return total ? double(joined) / total : 0.0;
}

}  // namespace

void map_view_test::shown_picture_keeps_lines_whole_when_smaller() {
    const auto view = make_view();
    view->set_function(function(function_kind::rosenbrock).describe());
    QVERIFY(view->draw_map());
    const QColor lines = view->drawer().line_colour();
    QCOMPARE(view->picture().size(), QSize(side, side));  // at N until told otherwise
    const QImage at_n = view->picture();

    const level_line* first_line = view->drawer().lines().front().get();
    const int small = side * 2 / 5;
    view->set_shown_side(small);
    // Drawn again, not computed again.
    QCOMPARE(view->drawer().lines().front().get(), first_line);
    const QImage& shown = view->picture();
    QCOMPARE(shown.size(), QSize(small, small));
    // Scaled down pixel by pixel, the lines of the picture fall apart ...
    const QImage sampled = at_n.scaled(small, small, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QVERIFY2(joined_share(sampled, lines) < 0.95, qPrintable(QString::number(joined_share(sampled, lines))));
    // ... drawn at the shown side they stay whole, with the axes in the middle.
    QVERIFY2(joined_share(shown, lines) > 0.995, qPrintable(QString::number(joined_share(shown, lines))));
    QVERIFY(count_colour(shown, lines) > 500);
    for (int t = 0; t < small - 1; ++t) QVERIFY(is(shown, small / 2, t, QColor(0, 255, 0)));
    QVERIFY(!view->drawer().needs_render());

    // Back at N it is the picture it was.
    view->set_shown_side(side);
    QCOMPARE(view->picture(), at_n);

    // Larger than the cap, the picture is drawn at the cap; clearing it
    // clears what is shown.
    view->set_shown_side(100 * side);
    QCOMPARE(view->picture().width(), qt_map_view::max_shown_factor * side);
    view->clear_picture();
    QCOMPARE(count_colour(view->picture(), view->drawer().background_colour()),
             view->picture().width() * view->picture().width());
}

void map_view_test::shown_picture_redraws_the_overlays_at_a_new_side() {
    // A run of a simplex method drawn while shown at one side, then shown
    // at another, looks exactly as the same run drawn at that side.
    const auto run = [](qt_map_view& view, int shown_side_during_run) {
        view.set_shown_side(shown_side_during_run);
        optimization_task task(&view);
        view.set_drawn_hook([&] { task.show_start_point(false); });
        task.function_changed(function_kind::rosenbrock);
        task.method_changed(method_kind::nelder_mead);
        task.set_start_point(-2, 4);
        task.set_start_point(-2, 3);  // the first marker is erased
        [&] { QVERIFY(view.draw_map()); }();
        task.set_map_shown(true);
        for (int k = 0; k < 12; ++k) task.action_step();
        view.set_drawn_hook({});
        return view.to_pixel(task.current_point().get(1, 1), task.current_point().get(2, 1));
    };
    const auto first = make_view();
    run(*first, 150);
    const auto second = make_view();
    const pixel reached = run(*second, 300);
    first->set_shown_side(300);
    QCOMPARE(first->picture(), second->picture());

    const QImage& shown = second->picture();
    QVERIFY(count_colour(shown, QColor(0, 0, 255)) > 20);
    // The start marker keeps its five-pixel bars at the scaled place.
    const pixel m = second->shown_pixel(second->start_marker());
    for (int d = -2; d <= 2; ++d) {
        QVERIFY(is(shown, m.x + d, m.y, QColor(255, 0, 0)) || is(shown, m.x + d, m.y, QColor(0, 0, 255)));
        QVERIFY(is(shown, m.x, m.y + d, QColor(255, 0, 0)) || is(shown, m.x, m.y + d, QColor(0, 0, 255)));
    }
    // The focus is the end of the path: the current point.
    QCOMPARE(second->focus(), reached);
    QVERIFY(second->focus() != second->start_marker());
}

// A cancelled map keeps its picture; the sampling goes at once, and lines
// beyond the drawer's limit go too (they are computed again when the map is
// drawn again).
void map_view_test::cancel_gives_the_memory_back() {
    for (const std::size_t limit : {std::size_t{64} << 20, std::size_t{1} << 20}) {
        const auto view = make_view();
        level_lines_drawer& drawer = view->drawer();
        drawer.set_kept_after_cancel(limit);
        view->set_function(function(function_kind::quadratic).describe());
        view->set_grid_size(200000);
        // The cancel button pressed once three lines are there.
        view->set_pending_events_hook([&] {
            if (drawer.lines().size() >= 3) drawer.request_cancel();
        });
        QVERIFY(view->draw_map());
        QVERIFY(count_colour(view->picture(), drawer.line_colour()) > 100);
        QVERIFY(drawer.abscissae().empty());
        const bool kept = limit > (std::size_t{2} << 20);
        QCOMPARE(drawer.lines().empty(), !kept);
        QCOMPARE(drawer.needs_render(), !kept);
        if (kept) QVERIFY(drawer.line_bytes() > (std::size_t{1} << 20));
    }
}

QTEST_MAIN(map_view_test)
#include "map_view_uitest.moc"
