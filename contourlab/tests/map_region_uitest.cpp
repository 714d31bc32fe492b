// The map's region as a student uses it: the whole region in view at every
// window size, the wheel, a dragged rectangle and the middle button zooming
// and panning with lines computed again, the reset, the level spacings, the
// map's own refusals and its empty state, a click that sets the start point
// and a table row that marks its step on the map.

#include "algebra/matrix.h"
#include "plot/draw/qt_map_view.h"
#include "scripted_user.h"
#include "task/known_minima.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/prompts.h"
#include "ui/results_model.h"
#include "ui/results_view.h"
#include "ui/status_panels.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <vector>

using namespace contourlab;
using contourlab::testing::point_answer;
using enum contourlab::function_kind;
using enum contourlab::method_kind;

namespace {

constexpr int map_side = 400;

int count_colour(const QImage& image, QRgb colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) n += (rgb.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

long double value_of(const objective_function& f, long double x1, long double x2) {
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    return f.value(p);
}

// The levels of the lines, innermost first.
std::vector<long double> levels_of(const level_lines_drawer& d) {
    std::vector<long double> levels;
    for (const auto& line : d.lines()) levels.push_back(line->level());
    return levels;
}

}  // namespace

class map_region_test : public QObject {
    Q_OBJECT
    contourlab::testing::window_fixture fixture_;
    main_window& w() { return fixture_.window(); }
    contourlab::testing::scripted_user& script() { return fixture_.script(); }
    map_widget& shown() { return w().map().picture(); }
    void act(QAction* action) { fixture_.act(action); }
    void drawn(function_kind function, method_kind method) {
        act(w().function_command(function));
        act(w().method_command(method));
        act(w().command("map_draw"));
        QVERIFY(w().task().map_shown());
    }
    void start_at(const QString& x1, const QString& x2) {
        script().dialog_steps.push_back(point_answer(x1, x2));
        act(w().command("run_start_point"));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) act(w().command("run_step"));
    }
    // The wheel turned over the map by `notches` (positive: toward the map).
    void wheel(QPoint at, int notches) {
        QWheelEvent event(at, shown().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&shown(), &event);
        QCoreApplication::processEvents();
    }
    // A drag with a button held, from one point of the map to another.
    void drag(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint from, QPoint to) {
        QTest::mousePress(&shown(), button, keys, from);
        QTest::mouseMove(&shown(), (from + to) / 2);
        QTest::mouseMove(&shown(), to);
        QTest::mouseRelease(&shown(), button, keys, to);
        QCoreApplication::processEvents();
    }
    // The widget pixel of a world point.
    QPoint widget_pixel(long double x1, long double x2) {
        const pixel p = w().view().transform().with_side(shown().width()).to_pixel(x1, x2);
        return {p.x, p.y};
    }
    // Every point of every line lies on its level (checked against F), and
    // the picture holds a line pixel at (or beside) each point in view.
    void lines_are_exact_and_drawn() {
        const level_lines_drawer& d = w().view().drawer();
        QVERIFY(!d.dirty());
        QVERIFY(!d.lines().empty());
        const objective_function& f = *w().task().function();
        const QImage picture = w().view().picture().convertToFormat(QImage::Format_RGB32);
        const QRgb ink = d.line_colour().rgb() & 0xffffff;
        const map_transform t = w().view().transform().with_side(picture.width());
        int checked = 0, missing = 0;
        for (const auto& line : d.lines()) {
            const long double level = line->level();
            for (const plot_point& p : line->get_line(0)->points()) {
                QVERIFY2(std::fabs(value_of(f, p.x1, p.x2) - level) <= 1e-9L * (1 + std::fabs(level)),
                         qPrintable(QString::number(double(level))));
                const pixel at = t.to_pixel(p.x1, p.x2);
                if (at.x < 2 || at.y < 2 || at.x >= picture.width() - 2 || at.y >= picture.height() - 2)
                    continue;
                // The line's ink, or an overlay drawn over it.
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        const QRgb c = picture.pixel(at.x + dx, at.y + dy) & 0xffffff;
                        found = c == ink || c == 0xff0000 || c == 0x0000ff || c == 0x00ff00 || c == 0xc800c8;
                    }
                ++checked;
                missing += !found;
            }
        }
        QVERIFY(checked > 100);
        QVERIFY2(missing <= checked / 50, qPrintable(QStringLiteral("%1 of %2").arg(missing).arg(checked)));
    }

private slots:
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }
    void cleanup() { fixture_.close(); }

    // The example: the quadratic with steepest descent from (5, 5);
    // both the start and the minimum must be on the screen.
    void whole_region_in_view_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the window's own size") << QSize();
        QTest::newRow("1024 x 768") << QSize(1024, 768);
        QTest::newRow("800 x 600") << QSize(800, 600);
    }
    void whole_region_in_view() {
        QFETCH(QSize, size);
        QVERIFY(fixture_.open(map_side, size));
        drawn(quadratic, steepest_descent);
        start_at(QStringLiteral("5"), QStringLiteral("5"));
        steps(3);
        const QRect seen = w().map().viewport()->rect();
        const QRect picture(shown().pos(), shown().size());
        QVERIFY2(seen.contains(picture), qPrintable(QStringLiteral("%1 x %2 at (%3, %4) in %5 x %6")
                                                        .arg(picture.width())
                                                        .arg(picture.height())
                                                        .arg(picture.x())
                                                        .arg(picture.y())
                                                        .arg(seen.width())
                                                        .arg(seen.height())));
        // The smaller side of the view, centred.
        QVERIFY(picture.width() == seen.width() || picture.height() == seen.height());
        QVERIFY(std::abs((seen.width() - picture.width()) - 2 * picture.x()) <= 1);
        const QImage grab = shown().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint start = widget_pixel(5, 5);
        QVERIFY(grab.rect().contains(start));
        QCOMPARE(grab.pixel(start) & 0xffffff, QRgb(0xff0000));
        const point2 minimum = known_minima(w().task().function()->describe()).front();
        const QPoint m = widget_pixel(minimum.x1, minimum.x2);
        QVERIFY(grab.rect().contains(m));
        int ring = 0;
        for (int dy = -7; dy <= 7; ++dy)
            for (int dx = -7; dx <= 7; ++dx)
                ring += grab.rect().contains(m + QPoint(dx, dy)) &&
                        (grab.pixel(m + QPoint(dx, dy)) & 0xffffff) == map_widget::minimum_colour;
        QVERIFY(ring > 10);

        // The legend: beside the map where the margin has room for it, else
        // in a corner of the map; the view menu hides and shows it.
        const auto legend_beside = [&] {
            for (QWidget* c : w().map().viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (c != &shown() && c->isVisible() && !c->geometry().intersects(picture)) return true;
            return false;
        };
        QCOMPARE(legend_beside(), shown().legend_beside());
        act(w().command("view_legend"));
        QVERIFY(!legend_beside());
        QVERIFY(!shown().legend_shown());
        act(w().command("view_legend"));
        QCOMPARE(legend_beside(), shown().legend_beside());
    }

    // The wheel zooms about the point under the pointer, the middle button
    // and Shift pan; each computes exact lines for the new region, and the
    // run's path and marker follow. The reset brings the usual map back.
    void wheel_zoom_and_pan_recompute_exact_lines() {
        QVERIFY(fixture_.open(map_side, QSize(900, 600)));
        drawn(quadratic, nelder_mead);
        start_at(QStringLiteral("-4"), QStringLiteral("2"));
        const std::vector<long double> usual = levels_of(w().view().drawer());
        steps(4);
        const QImage before = w().view().picture().copy();

        const QPoint pointer = widget_pixel(-2, -2);
        wheel(pointer, 3);
        const long double side = 15 * std::pow(0.8L, 3);
        QVERIFY(std::fabs(w().view().drawer().area_size() - side) < 1e-12L);
        QCOMPARE(w().command("map_area")->text().startsWith(QStringLiteral("Пространство (7,68")), true);
        // The world point under the pointer stayed there (to a pixel's rounding).
        const QPoint moved = widget_pixel(-2, -2) - pointer;
        QVERIFY(std::abs(moved.x()) <= 1 && std::abs(moved.y()) <= 1);
        QVERIFY(w().view().picture() != before);
        lines_are_exact_and_drawn();
        // The run's end and its start marker where their points now lie.
        const matrix& now = w().task().current_point();
        QCOMPARE(w().view().focus(), w().view().to_pixel(now.get(1, 1), now.get(2, 1)));
        QCOMPARE(w().view().start_marker(), w().view().to_pixel(-4, 2));

        // The middle button and Shift with the left one both pan.
        const point2 centre = w().view().centre();
        const QPoint from(100, 120), to(160, 100);
        drag(Qt::MiddleButton, Qt::NoModifier, from, to);
        const long double unit = w().view().drawer().area_size() / shown().width();
        QVERIFY(std::fabs(w().view().centre().x1 - (centre.x1 - 60 * unit)) < unit / 100);
        QVERIFY(std::fabs(w().view().centre().x2 - (centre.x2 - 20 * unit)) < unit / 100);
        lines_are_exact_and_drawn();
        drag(Qt::LeftButton, Qt::ShiftModifier, to, from);
        QVERIFY(std::fabs(w().view().centre().x1 - centre.x1) < unit / 100);
        QCOMPARE(w().task().steps_taken(), 4);  // no start point was set

        // A dragged rectangle about the minimum becomes the whole map.
        const point2 minimum = known_minima(w().task().function()->describe()).front();
        const QPoint m = widget_pixel(minimum.x1, minimum.x2);
        const QRect box(m - QPoint(50, 30), m + QPoint(50, 30));
        const point2 middle = w().view().pixel_to_point(m.x(), m.y(), shown().width());
        drag(Qt::LeftButton, Qt::NoModifier, box.topLeft(), box.bottomRight());
        // 100 pixels across, or 101 counting both edges' pixels.
        QVERIFY(std::fabs(w().view().drawer().area_size() - 100 * unit) < 2 * unit);
        QVERIFY(std::fabs(w().view().centre().x1 - middle.x1) < 2 * unit);
        lines_are_exact_and_drawn();

        act(w().command("view_region_reset"));
        QCOMPARE(w().view().drawer().area_size(), 15.0L);
        QCOMPARE(w().view().centre().x1, 0.0L);
        QCOMPARE(w().view().centre().x2, 0.0L);
        QCOMPARE(levels_of(w().view().drawer()), usual);
        QCOMPARE(w().view().start_marker(), w().view().to_pixel(-4, 2));
    }

    // Rosenbrock from (-1.2, 1), F = 24.2: the walk's lowest line is above
    // it, so no line crosses the valley the run goes along; the logarithmic
    // spacing and the spacing through the run draw lines there.
    void spacings_show_the_valley_of_the_run() {
        QVERIFY(fixture_.open(map_side, QSize(900, 600)));
        drawn(rosenbrock, conjugate_gradients);
        start_at(QStringLiteral("-1,2"), QStringLiteral("1"));
        act(w().command("run_complete"));
        QTRY_VERIFY(w().task().finished());
        const auto& rows = w().rows().rows();
        QVERIFY(rows.size() > 5);
        long double lowest = rows.front().values.value, highest = lowest;
        for (const auto& r : rows) {
            lowest = std::min(lowest, r.values.value);
            highest = std::max(highest, r.values.value);
        }
        QVERIFY(highest < 25);
        // The lines whose levels lie within the run's values.
        const auto within_run = [&] {
            int n = 0;
            for (const long double level : levels_of(w().view().drawer()))
                n += level > lowest && level <= highest;
            return n;
        };
        QCOMPARE(within_run(), 0);
        struct spacing_case {
            const char* command;
            int at_least;
        };
        for (const spacing_case& c :
             {spacing_case{"map_spacing_log", 4}, spacing_case{"map_spacing_path", 4}}) {
            act(w().command(c.command));
            QVERIFY(w().command(c.command)->isChecked());
            QVERIFY2(within_run() >= c.at_least, c.command);
            lines_are_exact_and_drawn();
            // The run is still there to see.
            QCOMPARE(w().task().steps_taken(), int(rows.size()) - 1);
            QVERIFY(count_colour(w().view().picture(), 0xff0000) > 20);
        }
        act(w().command("map_spacing_walk"));
        QCOMPARE(within_run(), 0);
    }

    // What the map cannot show is said: a region no line crosses, in the
    // status bar; settings beyond what the map computes, at their prompt,
    // with the range.
    void refusals_and_the_empty_map_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("answers");  // "" = Cancel
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("empty");  // the map drawn afterwards has no line
        QTest::newRow("region 3") << "map_area" << QStringList{"3"} << QString() << true;
        QTest::newRow("region 5") << "map_area" << QStringList{"5"} << QString() << true;
        QTest::newRow("2,000,000 level steps")
            << "map_levels" << QStringList{"2000000", ""} << out_of_range_text(1000000) << false;
        QTest::newRow("a grid of 99999999999")
            << "map_grid" << QStringList{"99999999999", ""} << out_of_range_text(16777215) << false;
        QTest::newRow("a grid beyond the abscissae")
            << "map_grid" << QStringList{"16777216", ""} << out_of_range_text(16777215) << false;
        QTest::newRow("the largest grid is taken")
            << "map_grid" << QStringList{"16777215"} << QString() << false;
    }
    void refusals_and_the_empty_map() {
        QFETCH(QString, command);
        QFETCH(QStringList, answers);
        QFETCH(QString, warning);
        QFETCH(bool, empty);
        QVERIFY(fixture_.open(map_side, QSize(900, 600)));
        act(w().function_command(quadratic));
        act(w().method_command(newton));
        for (const QString& a : answers)
            script().answers.push_back(a.isEmpty() ? std::nullopt : std::optional<QString>(a));
        act(w().command(command.toStdString()));
        QCOMPARE(script().texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
        if (command == "map_grid" && warning.isEmpty()) {
            QCOMPARE(w().view().drawer().grid_size(), 16777215);
            return;  // not computed here: a few seconds of work
        }
        act(w().command("map_draw"));
        QVERIFY(w().task().map_shown());
        const QString status = w().status().status->text();
        QVERIFY2(status.startsWith(QStringLiteral("Функция изображена")), qPrintable(status));
        QCOMPARE(status.contains(QStringLiteral("ни одна линия уровня не пересекает область")), empty);
        QCOMPARE(w().view().drawer().lines().empty(), empty);
    }

    // A left click on the map sets the start point there (as the pop-up
    // menu's command does); a click on a row of the table marks its point.
    void clicks_set_the_start_and_mark_a_step() {
        QVERIFY(fixture_.open(map_side, QSize(900, 600)));
        drawn(rosenbrock, steepest_descent);
        const QPoint at = widget_pixel(-1, 2);
        QTest::mouseClick(&shown(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        const point2 expected = w().view().pixel_to_point(at.x(), at.y(), shown().width());
        QCOMPARE(w().task().start_point().get(1, 1), expected.x1);
        QCOMPARE(w().task().start_point().get(2, 1), expected.x2);
        QCOMPARE(w().view().start_marker(), w().view().to_pixel(expected.x1, expected.x2));

        steps(3);
        // Once the run has steps a click changes nothing.
        QTest::mouseClick(&shown(), Qt::LeftButton, {}, widget_pixel(3, 3));
        QCOMPARE(w().task().start_point().get(1, 1), expected.x1);

        results_view& table = w().table();
        const QModelIndex row = w().model().index(2, 0);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(row).center());
        const auto& values = w().rows().rows().at(2).values;
        QVERIFY(shown().highlight().has_value());
        QCOMPARE(shown().highlight()->x1, values.x1);
        QCOMPARE(shown().highlight()->x2, values.x2);
        const QImage grab = shown().grab().toImage();
        QVERIFY(count_colour(grab, map_widget::highlight_colour) > 10);
    }
};

QTEST_MAIN(map_region_test)
#include "map_region_uitest.moc"
