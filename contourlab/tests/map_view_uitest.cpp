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
#include "functions/function_abstract.h"
#include "methods/method_abstract.h"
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
const function_abstract& function(int index) {
    static const std::unique_ptr<function_abstract> functions[] = {create_function(0), create_function(1),
                                                                   create_function(2)};
    return *functions[index];
}

bool is(const QImage& image, int x, int y, QColor colour) {
    return image.rect().contains(x, y) && image.pixel(x, y) == colour.rgb();
}

// A function's descriptor whose sweeps count the columns they solve.
function_descriptor counted(const function_abstract& f, std::size_t& columns) {
    function_descriptor d = f.describe();
    d.level_roots_many = [many = d.level_roots_many, &columns](std::span<const long double> x1, long double level,
                                                                level_solution* out) {
        columns += x1.size();
        many(x1, level, out);
    };
    return d;
}

// The cancel dialog's button, pressed as the user presses it.
void press_cancel(QWidget& parent) {
    auto* dialog = parent.findChild<Tcancel_form*>();
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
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
    void to_pixel_maps_the_region_onto_the_picture_data();
    void to_pixel_maps_the_region_onto_the_picture();
    void to_pixel_refuses_pixels_beyond_64_bits();
    void pixel_to_point_reads_the_shown_picture();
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
    void unusable_settings_clear_the_picture();
    void failure_closes_the_cancel_dialog();
};

void map_view_test::to_pixel_maps_the_region_onto_the_picture_data() {
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("origin") << 0.0 << 0.0 << 480 << 480;
    QTest::newRow("top right") << 7.5 << 7.5 << 960 << 0;
    QTest::newRow("bottom left") << -7.5 << -7.5 << 0 << 960;
    QTest::newRow("half pixel rounds to even") << 0.5 / 64 << 1.5 / 64 << 480 << 478;
    // 64 * (7.5 + x1) = 2^32 + 5: only the low 32 bits are kept.
    QTest::newRow("low 32 bits") << (4294967296.0 + 5) / 64 - 7.5 << 0.0 << 5 << 480;
}

void map_view_test::to_pixel_maps_the_region_onto_the_picture() {
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(int, x);
    QFETCH(int, y);
    const auto view = make_view(960);
    const pixel p = view->to_pixel(x1, x2);
    QCOMPARE(p.x, x);
    QCOMPARE(p.y, y);
}

void map_view_test::to_pixel_refuses_pixels_beyond_64_bits() {
    const auto view = make_view(960);
    // 64 * (7.5 + x1) must stay below 2^63.
    const long double edge = 0x1p63L / 64 - 7.5L;
    view->to_pixel(edge - 1, 0);
    // edge - 2^-7 gives 2^63 - 1/2, which rounds to 2^63.
    for (long double x1 : {edge, edge - 0x1p-7L, 0x1p58L, -0x1p58L, 1e4000L, -1e4000L, std::nanl("")}) {
        bool thrown = false;
        try {
            view->to_pixel(x1, 0);
        } catch (const e_invalid_op&) {
            thrown = true;
        }
        QVERIFY2(thrown, "x1 far out");
        thrown = false;
        try {
            view->to_pixel(0, -x1);
        } catch (const e_invalid_op&) {
            thrown = true;
        }
        QVERIFY2(thrown, "x2 far out");
    }
    // No stale flag is left for the next computation to trip over.
    check_float_faults();
}

void map_view_test::pixel_to_point_reads_the_shown_picture() {
    const auto view = make_view();
    const point2 centre = view->pixel_to_point(300, 300, 600);
    QCOMPARE(double(centre.x1), 0.0);
    QCOMPARE(double(centre.x2), 0.0);
    const point2 corner = view->pixel_to_point(0, 0, 600);
    QCOMPARE(double(corner.x1), -7.5);
    QCOMPARE(double(corner.x2), 7.5);
    // 15 * 1 / 7 = 2.142857...: cut to four digits.
    const point2 cut = view->pixel_to_point(4, 2, 7);
    QCOMPARE(double(cut.x1), double(2.142L));
    QCOMPARE(double(cut.x2), double(2.142L));
    const point2 none = view->pixel_to_point(5, 5, 0);
    QCOMPARE(double(none.x1), 0.0);
}

void map_view_test::zoom_stops_at_one_and_eight_and_never_rerenders() {
    const auto view = make_view();
    view->set_function(function(0).describe());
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
    const function_abstract& quadratic = function(0);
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
        QVERIFY2(is(picture, side / 2, t, QColor(0, 255, 0)), qPrintable(QString("vertical axis at %1").arg(t)));
        QVERIFY2(is(picture, t, side / 2, QColor(0, 255, 0)), qPrintable(QString("horizontal axis at %1").arg(t)));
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
    view->set_function(function(1).describe());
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
    other->set_function(function(0).describe());
    QVERIFY(other->draw_map());
    QVERIFY(symmetric_share(other->picture(), lines) < 0.2);
}

void map_view_test::overlays_of_a_run() {
    // The task draws the start marker, the red path and, for a simplex
    // method, the blue simplex through the view.
    const auto view = make_view();
    optimization_task task(view.get());
    view->set_task(&task);
    task.function_changed(0);
    task.method_changed(0);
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
    task.method_changed(6);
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
        solutions_drawer::draw_line_points(painter, pixels);
    }
    for (int x = 0; x < last_x; ++x) QVERIFY2(is(image, x, 10, Qt::black), qPrintable(QString::number(x)));
    QVERIFY(!is(image, last_x + 2, 10, Qt::black));
    for (int y : {9, 11}) QVERIFY(!is(image, last_x / 2, y, Qt::black));
}

void map_view_test::cancel_keeps_a_partial_map() {
    const auto view = make_view();
    view->set_function(function(0).describe());
    QVERIFY(view->draw_map());
    const std::size_t all = view->drawer().lines().size();
    const int full = count_colour(view->picture(), view->drawer().line_colour());

    // Each level calls the hook as it starts and again before its line is
    // drawn. Pressed as the fourth level starts: that level is still
    // computed, but nothing more is drawn.
    view->set_grid_size(9999);  // stale again
    int calls = 0;
    solutions_drawer& drawer = view->drawer();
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
    QWidget parent;
    const auto view = make_view();
    view->set_cancel_dialog_parent(&parent);
    std::size_t columns = 0;
    view->set_function(counted(function(0), columns));
    view->set_grid_size(400000);
    const std::size_t per_level = 400001;
    const solutions_drawer& drawer = view->drawer();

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
    QVERIFY(widest_gap <= solutions_produccer::columns_per_event);
    QCOMPARE(drawer.lines().size(), std::size_t(2));
    QVERIFY(count_colour(view->picture(), drawer.line_colour()) > 0);  // the two lines are drawn
    QVERIFY(parent.findChildren<Tcancel_form*>().isEmpty());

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
    QVERIFY(drawer.lines().front()->get_line(0)->count() > 2 * solutions_produccer::columns_per_event);
    QCOMPARE(count_colour(view->picture(), drawer.line_colour()), 0);
}

void map_view_test::unusable_settings_clear_the_picture() {
    const auto view = make_view();
    view->set_function(function(0).describe());
    view->draw_start_marker({10, 10}, false);
    view->set_grid_size(0);
    QVERIFY(!view->draw_map());
    QCOMPARE(count_colour(view->picture(), view->drawer().background_colour()), side * side);
    // Without a function too.
    const auto empty = make_view();
    QVERIFY(!empty->draw_map());
}

void map_view_test::failure_closes_the_cancel_dialog() {
    // A function whose level equation degenerates: the tracer cannot thread
    // it, and the exception leaves draw_map after the dialog is gone.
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
    QWidget parent;
    const auto view = make_view();
    view->set_cancel_dialog_parent(&parent);
    view->set_function(degenerate::describe());
    bool thrown = false;
    try {
        view->draw_map();
    } catch (const e_unhandled_root_count&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(view->drawer().needs_render());
    QVERIFY(parent.findChildren<Tcancel_form*>().isEmpty());
}

QTEST_MAIN(map_view_test)
#include "map_view_uitest.moc"
