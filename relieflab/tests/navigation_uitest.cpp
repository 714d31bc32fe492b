// Handling the 3-D view as a student does, through the event loop, reading
// what the screen shows: dragging turns by the pointer's movement, the wheel
// and + / - zoom about the centre, the picture keeps its aspect ratio at any
// window size, a right-click beside the surface changes nothing, the start
// marker stays visible, the walls keep to the surface's height band and
// follow the constraints in force, and frames are drawn only on a change.
// Pointer events go to the native window that the frames are drawn in,
// where the window system delivers them.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <memory>

#include "dialogs/constraints_dialog.h"
#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/surface.h"
#include "scripted_interaction.h"
#include "shown_window.h"
#include "view/main_window.h"
#include "view/mesh/lens.h"
#include "view/mesh/overlays.h"
#include "view/scene.h"

using namespace relieflab;

namespace {

using Colour = std::function<bool(QRgb)>;

bool close(int v, int target) { return std::abs(v - target) <= 3; }
const Colour yellow = [](QRgb c) {
    return close(qRed(c), 255) && close(qGreen(c), 255) && close(qBlue(c), 0);
};
const Colour white = [](QRgb c) { return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250; };
const Colour black = [](QRgb c) { return qRed(c) < 4 && qGreen(c) < 4 && qBlue(c) < 4; };
// Any of the linear wall's two colours.
const Colour linear_wall = [](QRgb c) {
    return (close(qRed(c), 0) && close(qGreen(c), 128) && close(qBlue(c), 255)) ||
           (close(qRed(c), 230) && close(qGreen(c), 128) && close(qBlue(c), 178));
};

int count(const QImage& image, const Colour& colour, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += colour(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool near(const QImage& image, QPoint p, int radius, const Colour& colour) {
    return count(image, colour, QRect(p - QPoint(radius, radius), p + QPoint(radius, radius))) > 0;
}

// The first and last pixel of a colour along a row or a column.
std::pair<int, int> extent(const QImage& image, const Colour& colour, int row, int column) {
    int first = -1, last = -1;
    const int n = row >= 0 ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const QRgb c = row >= 0 ? image.pixel(i, row) : image.pixel(column, i);
        if (!colour(c)) continue;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

}  // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { QVERIFY(testing::show_fresh_window(window_, interaction_)); }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    // The first drag turns by the pointer's movement from where the button
    // went down, not from wherever an earlier rotation ended; a keypad step
    // after it turns by its own 3 degrees.
    void a_small_drag_turns_by_a_small_angle() {
        main_window& w = *window_;
        scene_view* scene = w.scene();
        const QMatrix4x4 before = scene->model_view();
        const QPoint tip_before = project_unit(1.2, 0, 0);
        const QPoint at(scene->width() / 2 + 40, scene->height() / 2 + 30);
        w.method_box()->setFocus();
        QTest::mousePress(scene->surface_window(), Qt::LeftButton, {}, at);
        QTest::mouseMove(scene->surface_window(), at + QPoint(5, 0));
        QTest::mouseMove(scene->surface_window(), at + QPoint(5, 2));
        QTest::mouseRelease(scene->surface_window(), Qt::LeftButton, {}, at + QPoint(5, 2));
        QMatrix4x4 expected = before;
        expected.rotate(5, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        expected.rotate(0, 0, 1, 0);
        expected.rotate(2, 1, 0, 0);
        QVERIFY(qFuzzyCompare(scene->model_view(), expected));
        const QImage frame = shown();
        const QPoint tip = project_unit(1.2, 0, 0);
        QVERIFY(near(frame, tip, 1, yellow));
        QVERIFY2((tip - tip_before).manhattanLength() < 20,
                 qPrintable(QStringLiteral("%1,%2").arg(tip.x()).arg(tip.y())));

        // The pointer moving with no button held turns nothing.
        QTest::mouseMove(scene->surface_window(), at + QPoint(60, 60));
        QVERIFY(qFuzzyCompare(scene->model_view(), expected));
        // The press gave the scene the keyboard.
        QCOMPARE(w.focusWidget(), scene);
        QTest::keyClick(w.windowHandle(), Qt::Key_6, Qt::KeypadModifier);
        expected.rotate(3, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        QVERIFY(qFuzzyCompare(scene->model_view(), expected));
        // A key that the window system hands to the scene's own window (the
        // pointer over it, no window of the program active) turns it too.
        QTest::keyClick(scene->surface_window(), Qt::Key_6, Qt::KeypadModifier);
        expected.rotate(3, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        QVERIFY(qFuzzyCompare(scene->model_view(), expected));
    }

    // A wheel notch and the + and - keys scale the picture about the centre
    // of the view by the zoom step; keypad 5 brings zoom 1 back.
    void the_wheel_zooms_about_the_centre() {
        main_window& w = *window_;
        scene_view* scene = w.scene();
        const QPoint centre = project_unit(0, 0, 0);
        QCOMPARE(centre, QPoint(scene->width() / 2, scene->height() / 2));
        const auto [left, right] = extent(shown(), yellow, centre.y(), -1);
        QVERIFY(left > 0 && right > centre.x());

        wheel(-120);  // one notch towards the user: farther
        QCOMPARE(scene->zoom_factor(), 1 / zoom_step);
        const QImage frame = shown();
        const auto [left2, right2] = extent(frame, yellow, centre.y(), -1);
        QVERIFY(std::abs((right - centre.x()) - zoom_step * (right2 - centre.x())) <= 2);
        QVERIFY(std::abs((centre.x() - left) - zoom_step * (centre.x() - left2)) <= 2);
        QVERIFY(near(frame, centre, 1, yellow));  // the axes still cross at the centre

        QTest::keyClick(scene, Qt::Key_Minus);
        QCOMPARE(scene->zoom_factor(), 1 / (zoom_step * zoom_step));
        QTest::keyClick(scene, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(scene, Qt::Key_Plus);
        QCOMPARE(scene->zoom_factor(), 1.0);
        QTest::keyClick(scene, Qt::Key_Minus, Qt::KeypadModifier);
        for (int i = 0; i < 40; ++i) wheel(-120);
        QCOMPARE(scene->zoom_factor(), min_zoom);
        QTest::keyClick(scene, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(scene->zoom_factor(), 1.0);
        const auto [left3, right3] = extent(shown(), yellow, centre.y(), -1);
        QCOMPARE(left3, left);
        QCOMPARE(right3, right);
    }

    // The axes reach 1.6 units each way: across and up they stay as long in
    // pixels whatever the shape of the window, so a circle stays round.
    void the_aspect_ratio_holds_at_every_size() {
        main_window& w = *window_;
        for (const QSize size : {QSize(1400, 600), QSize(760, 980), QSize(924, 703)}) {
            w.resize(size);
            const QImage frame = shown();
            const QPoint centre = project_unit(0, 0, 0);
            const auto [left, right] = extent(frame, yellow, centre.y(), -1);
            const auto [top, bottom] = extent(frame, yellow, -1, centre.x());
            QVERIFY2(std::abs((right - left) - (bottom - top)) <= 3,
                     qPrintable(QStringLiteral("%1x%2: %3 across, %4 up")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(right - left)
                                    .arg(bottom - top)));
            // The whole unit square is in view.
            QVERIFY(left > 0 && top > 0 && right < frame.width() - 1 && bottom < frame.height() - 1);
        }
    }

    // A right-click on the black background leaves the start point, the path
    // and the playback as they were and says so in the status bar; the same
    // click on the surface picks it.
    void a_right_click_beside_the_surface_changes_nothing() {
        main_window& w = *window_;
        testing::run_on_quadratic(w, *interaction_, method_kind::steepest_descent);
        scene_view* scene = w.scene();
        const int steps = w.state().current_step;
        QVERIFY(steps > 2);
        const QImage before = shown();
        const QPoint corner(5, 5);
        QVERIFY(black(before.pixel(corner)));
        QTest::mouseClick(scene->surface_window(), Qt::RightButton, {}, corner);
        QCOMPARE(w.session().start(1), -2.0);
        QCOMPARE(w.session().start(2), 1.0);
        QVERIFY(w.state().show_path);
        QCOMPARE(w.state().current_step, steps);
        QVERIFY(w.notice_text().contains(QStringLiteral("начальная точка не изменена")));
        QCOMPARE(shown(), before);

        const QPoint on_surface = project(-3.0, -4.0, value(-3.0, -4.0));
        QTest::mouseClick(scene->surface_window(), Qt::RightButton, {}, on_surface);
        QVERIFY(std::abs(w.session().start(1) + 3.0) < 0.1);
        QVERIFY(std::abs(w.session().start(2) + 4.0) < 0.1);
        QVERIFY(!w.state().show_path);
    }

    // The start marker, a black cross in a white outline, shows at the start
    // point near and far.
    void the_start_marker_shows_at_every_zoom() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        testing::set_start_through_dialog(w, *interaction_, -2, 1);
        for (const double zoom : {min_zoom, 1.0, 2.0}) {
            w.key_pressed(101);
            w.scene()->zoom(zoom);
            const QImage frame = shown();
            const QPoint at = project(-2, 1, w.state().start_display.value);
            QVERIFY(frame.rect().contains(at));
            const QRect around(at - QPoint(marker_arm + 2, marker_arm + 2),
                               at + QPoint(marker_arm + 2, marker_arm + 2));
            QVERIFY2(count(frame, white, around) > 20, qPrintable(QString::number(zoom)));
            QVERIFY2(count(frame, black, around.adjusted(3, 3, -3, -3)) > 10,
                     qPrintable(QString::number(zoom)));
        }
    }

    // Seen from the side, the wall of the linear constraint reaches from the
    // surface's minimum to a little above its top level, not beyond; it
    // appears as soon as the constraints dialog closes, and a dialog closed
    // on a bad field leaves no wall.
    void walls_keep_to_the_surfaces_height_band() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        for (int i = 0; i < 25; ++i) w.key_pressed(98);  // tilt until the side shows
        w.key_pressed(109);
        w.key_pressed(109);
        set_linear(true, QStringLiteral("10"));
        QCOMPARE(int(w.session().constraints.active), int(linear_flag));
        QImage frame = shown();
        QVERIFY(count(frame, linear_wall) > 500);
        // Every wall pixel lies within the projection of the wall's corners
        // over the band.
        const height_band band = wall_band(w.session().surface());
        const constraint_line_table table = line_table_of(w.session().constraints);
        QRect hull;
        for (int i = 0; i < line_table_rows; ++i)
            for (const double z : {band.low, band.high})
                hull |= QRect(project(table[i][0], i - 12, z), QSize(1, 1));
        hull = hull.adjusted(-3, -3, 3, 3);
        int outside = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                outside += !hull.contains(x, y) && linear_wall(frame.pixel(x, y));
        QCOMPARE(outside, 0);

        set_linear(false, QStringLiteral("10"));
        QCOMPARE(count(shown(), linear_wall), 0);
        set_linear(true, QStringLiteral("x"));  // refused: nothing in force, no wall
        QCOMPARE(int(w.session().constraints.active), 0);
        QCOMPARE(count(shown(), linear_wall), 0);
    }

    // Nothing changed, nothing drawn; each change one frame.
    void frames_only_on_a_change() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        shown();
        scene_view* scene = w.scene();
        const int frames = scene->frames_drawn();
        w.repaint();
        w.repaint();
        QTest::mouseMove(scene->surface_window(), QPoint(50, 50));
        shown();
        QCOMPARE(scene->frames_drawn(), frames);
        w.key_pressed(102);
        shown();
        QCOMPARE(scene->frames_drawn(), frames + 1);
        // A new start point picked on the surface: its marker and row.
        QTest::mouseClick(scene->surface_window(), Qt::RightButton, {},
                          project(-3.0, -4.0, value(-3.0, -4.0)));
        QCOMPARE(w.session().start.count, 2);
        shown();
        QCOMPARE(scene->frames_drawn(), frames + 2);
    }

private:
    // What the screen shows of the scene once the event loop has run.
    QImage shown() {
        QTest::qWait(150);
        scene_view* scene = window_->scene();
        const QPoint origin = scene->mapToGlobal(QPoint(0, 0));
        return scene->screen()
            ->grabWindow(0, origin.x(), origin.y(), scene->width(), scene->height())
            .toImage();
    }

    void wheel(int angle) {
        scene_view* scene = window_->scene();
        const QPointF at(scene->width() / 3.0, scene->height() / 3.0);
        auto* event = new QWheelEvent(at, scene->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::postEvent(scene->surface_window(), event);
        QCoreApplication::processEvents();
    }

    // The linear constraint ticked (or not) with `a` in its first field, in
    // the constraints dialog opened from the window's menu.
    void set_linear(bool on, const QString& a) {
        interaction_->script = [on, a](QDialog& d) {
            auto& dialog = static_cast<constraints_dialog&>(d);
            dialog.tick(linear_flag)->setChecked(on);
            dialog.field(linear_flag, 0)->setText(a);
            dialog.close_button()->click();
            return int(QDialog::Rejected);
        };
        window_->action(QStringLiteral("Ограничения"))->trigger();
        interaction_->script = nullptr;
    }

    // Pixel of a point in unit (unscaled) coordinates.
    QPoint project_unit(double x, double y, double z) const {
        const scene_view& s = *window_->scene();
        const QVector3D ndc = s.model_view().map(QVector3D(float(x), float(y), float(z)));
        return QPoint(int((ndc.x() + 1) / 2 * s.width()), int((1 - ndc.y()) / 2 * s.height()));
    }
    // Pixel of a point of the function, scaled as the frame scales it.
    QPoint project(double x1, double x2, double value) const {
        const surface_samples& built = window_->session().surface();
        return project_unit(x1 / built.extent_x1, x2 / built.extent_x2, value / built.top_level);
    }
    // The value of the window's function at (x1, x2).
    double value(double x1, double x2) const {
        return target_value(window_->session().problem, make_vector(2, x1, x2));
    }

    std::unique_ptr<main_window> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(NavigationTest)
#include "navigation_uitest.moc"
