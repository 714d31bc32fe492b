// The OpenGL frame itself, read back pixel by pixel: axes, the three
// surfaces, the path and simplices of a run, the constraint walls, the
// flat view, keypad rotation and picking the start point with the mouse.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

#include "dialogs/coefficients_dialog.h"
#include "dialogs/constraints_dialog.h"
#include "dialogs/start_point_dialog.h"
#include "dialogs/tolerance_dialog.h"
#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/surface.h"
#include "scripted_interaction.h"
#include "shown_window.h"
#include "view/main_window.h"
#include "view/scene.h"
#include "view/step_table.h"

using namespace relieflab;

namespace {

using Colour = std::function<bool(QRgb)>;

bool close(int v, int target) { return std::abs(v - target) <= 3; }
const Colour yellow = [](QRgb c) {
    return close(qRed(c), 255) && close(qGreen(c), 255) && close(qBlue(c), 0);
};
const Colour red = [](QRgb c) { return close(qRed(c), 255) && close(qGreen(c), 0) && close(qBlue(c), 0); };
const Colour green = [](QRgb c) { return close(qRed(c), 0) && close(qGreen(c), 255) && close(qBlue(c), 0); };
const Colour magenta = [](QRgb c) {
    return close(qRed(c), 255) && close(qGreen(c), 0) && close(qBlue(c), 255);
};
const Colour black = [](QRgb c) { return qRed(c) < 4 && qGreen(c) < 4 && qBlue(c) < 4; };
const Colour surface = [](QRgb c) {
    return close(qRed(c), 128) && close(qGreen(c), 255) && close(qBlue(c), 255);
};
const Colour outline = [](QRgb c) {
    return close(qRed(c), 255) && close(qGreen(c), 102) && close(qBlue(c), 255);
};
const Colour surface_or_outline = [](QRgb c) { return surface(c) || outline(c); };
const Colour linear_wall_line = [](QRgb c) {
    return close(qRed(c), 0) && close(qGreen(c), 128) && close(qBlue(c), 255);
};
const Colour linear_wall_fill = [](QRgb c) {
    return close(qRed(c), 230) && close(qGreen(c), 128) && close(qBlue(c), 178);
};

int count(const QImage& image, const Colour& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += colour(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool near(const QImage& image, QPoint p, int radius, const Colour& colour) {
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x)
            if (image.rect().contains(x, y) && colour(image.pixel(x, y))) return true;
    return false;
}

}  // namespace

class SceneTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { QVERIFY(testing::show_fresh_window(window_, interaction_)); }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    void axes_in_the_perspective_and_flat_views() {
        main_window& w = *window_;
        QImage frame = grab();
        QVERIFY(near(frame, project_unit(1.2, 0, 0), 1, yellow));
        QVERIFY(near(frame, project_unit(0, -1.2, 0), 1, yellow));
        QVERIFY(count(frame, surface_or_outline) == 0);  // nothing built: axes only
        // Unrotated, the z axis points at the viewer: a red dot on the centre.
        QVERIFY(near(frame, project_unit(0, 0, 0), 1, red));
        // Turned with the diagonal key, the z axis shows as its own red line.
        for (int i = 0; i < 8; ++i) w.key_pressed(103);
        frame = grab();
        QVERIFY(near(frame, project_unit(0, 0, 1.2), 1, red));
        QVERIFY(near(frame, project_unit(0, 0, -1.2), 1, red));

        w.toggle_view();  // flat view: unrotated, x and y axes at height 0.8
        QVERIFY(!w.state().perspective);
        const QMatrix4x4 flat = w.scene()->model_view();
        w.key_pressed(103);  // the rotation keys do nothing here
        QCOMPARE(w.scene()->model_view(), flat);
        frame = grab();
        const QPoint on_axis = project_unit(1.2, 0, 0.8);
        QVERIFY(near(frame, on_axis, 1, yellow));
        // No z axis and no z ticks (which would lie nearer, over the centre):
        // the centre keeps the yellow of the crossing axes.
        QVERIFY(!near(frame, project_unit(0, 0, 0.8), 1, red));
        QVERIFY(near(frame, project_unit(0, 0, 0.8), 1, yellow));
    }

    void surface_where_it_was_built_data() {
        QTest::addColumn<function_kind>("func");
        QTest::newRow("quadratic") << function_kind::quadratic;
        QTest::newRow("biquadratic") << function_kind::biquadratic;
        QTest::newRow("Rosenbrock") << function_kind::rosenbrock;
    }
    void surface_where_it_was_built() {
        QFETCH(function_kind, func);
        main_window& w = *window_;
        w.choose_function(func);
        const auto [x1, x2] = surface_sample();
        const QPoint p = project(x1, x2, value(x1, x2));
        QVERIFY2(near(grab(), p, 2, surface_or_outline),
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        QVERIFY(count(grab(), surface) > 5000);
    }

    void wireframe_turns_the_quadratic_faces_into_outlines() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        const int filled = count(grab(), surface);
        const int outlined = count(grab(), outline);
        w.toggle_wireframe();
        QVERIFY(w.state().wireframe);
        const QImage wire = grab();
        QVERIFY(filled > 20000);
        QVERIFY(count(wire, surface) < filled / 50);
        QVERIFY(count(wire, outline) > outlined);
    }

    void path_and_step_points_after_a_run() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::steepest_descent);
        QVERIFY(log().step_count > 2);
        const QImage frame = grab();
        for (int i = 1; i <= 2; ++i) {
            const step_record& a = log().records[i - 1];
            const step_record& b = log().records[i];
            const double m1 = (a.x1 + b.x1) / 2, m2 = (a.x2 + b.x2) / 2;
            QVERIFY(near(frame, project(m1, m2, value(m1, m2) + 2.0), 2, green));
            QVERIFY(near(frame, project(b.x1, b.x2, value(b.x1, b.x2) + 2.0), 3, black));
        }
        QVERIFY(count(frame, green) > 100);
        w.build_surface();  // a new build hides the path
        QCOMPARE(count(grab(), green), 0);
    }

    // The trust region of a trust-region run: a magenta ring on the surface
    // around the point the playback stands on, with that step's radius (on
    // the quadratic from (-2, 1): 1 at the start, 2 after the first step),
    // in the perspective and the flat view; no ring for another method.
    void trust_region_ring_follows_the_playback() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::trust_region);
        QVERIFY(log().step_count >= 2);
        auto on_ring = [&](int at, double angle) {
            const step_record& r = log().records[at];
            const double radius = log().regions[static_cast<std::size_t>(at)];
            const double q1 = r.x1 + radius * std::cos(angle), q2 = r.x2 + radius * std::sin(angle);
            return project(q1, q2, value(q1, q2) + 2.0);
        };
        auto ring_drawn = [&](const QImage& frame, int at) {
            int found = 0;
            for (int k = 0; k < 8; ++k) found += near(frame, on_ring(at, k * 0.785398163), 2, magenta);
            return found;
        };
        w.restart();
        QImage frame = grab();
        QVERIFY2(ring_drawn(frame, 0) >= 6, qPrintable(QString::number(ring_drawn(frame, 0))));
        QVERIFY(count(frame, magenta) > 100);
        w.step_forward();
        QCOMPARE(w.state().current_step, 1);
        frame = grab();
        QVERIFY2(ring_drawn(frame, 1) >= 6, qPrintable(QString::number(ring_drawn(frame, 1))));
        QVERIFY(ring_drawn(frame, 0) <= 2);  // the old ring is gone
        w.toggle_view();
        frame = grab();
        QVERIFY2(ring_drawn(frame, 1) >= 6, qPrintable(QString::number(ring_drawn(frame, 1))));
        w.toggle_view();

        testing::select_method(w, method_kind::newton);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(count(grab(), magenta), 0);
    }

    void simplex_triangles_up_to_the_playback_position() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::regular_simplex);
        QVERIFY(log().step_count >= 3);
        w.restart();
        for (int i = 0; i < 3; ++i) w.step_forward();
        QCOMPARE(w.state().current_step, 3);
        const QImage frame = grab();
        auto edge_middle = [&](int j) {
            const fixed_vector& a = log().simplices[j][0];
            const fixed_vector& b = log().simplices[j][1];
            return project((a(1) + b(1)) / 2, (a(2) + b(2)) / 2,
                           (value(a(1), a(2)) + value(b(1), b(2))) / 2 + 1.0);
        };
        for (int j = 0; j <= 3; ++j)
            QVERIFY2(near(frame, edge_middle(j), 2, red), qPrintable(QString::number(j)));
        w.restart();  // playback position 0: no simplices
        QVERIFY(!near(grab(), edge_middle(0), 2, red));
    }

    // The constraints dialog, driven through the window: the wall appears and
    // disappears with the constraint as soon as the dialog closes, and a
    // dialog left on a bad field draws nothing.
    void constraint_walls_follow_the_dialog_at_once() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        for (int i = 0; i < 10; ++i) w.key_pressed(98);  // tilt to see the wall's side
        QCOMPARE(count(shown(), linear_wall_fill), 0);
        tick_linear(true);
        QCOMPARE(int(w.session().constraints.active), 1);
        QImage frame = shown();
        QVERIFY(count(frame, linear_wall_fill) > 1000);
        QVERIFY(count(frame, linear_wall_line) > 100);
        w.toggle_wireframe();  // wireframe: both passes draw outlines
        const QImage wire = shown();
        QCOMPARE(count(wire, linear_wall_fill), 0);
        QVERIFY(count(wire, linear_wall_line) > 100);
        w.toggle_wireframe();  // filled again

        tick_linear(false);
        QCOMPARE(int(w.session().constraints.active), 0);
        frame = shown();
        QCOMPARE(count(frame, linear_wall_fill), 0);
        QCOMPARE(count(frame, linear_wall_line), 0);

        // ticked, but a bad field: the dialog stays open and is then left
        // without applying; no constraint, no wall.
        interaction_->script = [](QDialog& d) {
            auto& dialog = static_cast<constraints_dialog&>(d);
            dialog.tick(linear_flag)->setChecked(true);
            dialog.field(linear_flag, 0)->setText(QStringLiteral("a"));
            dialog.close_button()->click();
            return int(QDialog::Rejected);
        };
        w.action(QStringLiteral("Ограничения"))->trigger();
        QCOMPARE(interaction_->warnings.size(), 1);
        QCOMPARE(int(w.session().constraints.active), 0);
        QCOMPARE(count(shown(), linear_wall_fill), 0);
    }

    // A change of the problem after a run takes the path off the surface at
    // once; a run from the methods menu after stepping draws the whole path.
    void path_follows_the_log() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::steepest_descent);
        QVERIFY(count(shown(), green) > 100);
        interaction_->script = [](QDialog& d) {
            static_cast<tolerance_dialog&>(d).field()->setText(QStringLiteral("0,1"));
            static_cast<tolerance_dialog&>(d).close_button()->click();
            return d.result();
        };
        w.action(QStringLiteral("Погрешность"))->trigger();
        QCOMPARE(count(shown(), green), 0);

        testing::select_method(w, method_kind::conjugate_gradients);
        w.action(QStringLiteral("Старт/шаг"))->trigger();
        w.action(QStringLiteral("Наискорейшего спуска"))->trigger();
        QCOMPARE(w.state().current_step, log().step_count);
        QVERIFY(log().step_count > 3);
        const step_record& a = log().records[2];  // a step beyond the one shown before
        const step_record& b = log().records[3];
        const double m1 = (a.x1 + b.x1) / 2, m2 = (a.x2 + b.x2) / 2;
        QVERIFY(near(shown(), project(m1, m2, value(m1, m2) + 2.0), 2, green));
    }

    // The quadratic surface for a positive c (the ellipses' long axis rising
    // to the left): surface faces everywhere inside the outer ring, none
    // beyond it, also turned.
    void quadratic_surface_for_every_orientation() {
        main_window& w = *window_;
        set_quadratic_coefficient(3, QStringLiteral("4"));
        w.action(QStringLiteral("Квадратичная"))->trigger();
        for (int i = 0; i < 12; ++i) w.key_pressed(98);
        const QImage frame = shown();
        const surface_samples& built = w.session().surface();
        QRect ring;
        for (int k = 0; k <= 120; ++k) {
            const fixed_vector& p = built.ring_points[10][k];
            ring |= QRect(project(p(1), p(2), built.ring_values[10][k]), QSize(1, 1));
        }
        ring = ring.adjusted(-3, -3, 3, 3);
        int inside = 0, outside = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (surface(frame.pixel(x, y))) ++(ring.contains(x, y) ? inside : outside);
        QVERIFY2(inside > 5000, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
        // Every ring point lies on its level.
        for (int d = 1; d <= 10; ++d)
            QVERIFY(std::abs(built.ring_values[d][10] - built.ring_values[d][0]) <
                    1e-6 * built.ring_values[d][0]);
    }

    // Coefficients without closed level curves: a message and no surface.
    void no_surface_for_open_level_curves() {
        main_window& w = *window_;
        w.choose_function(function_kind::biquadratic);
        QVERIFY(count(shown(), surface_or_outline) > 1000);
        set_quadratic_coefficient(1, QStringLiteral("-6"));
        w.action(QStringLiteral("Квадратичная"))->trigger();
        QCOMPARE(interaction_->warnings.size(), 1);
        const QImage frame = shown();
        QCOMPARE(count(frame, surface_or_outline), 0);
        QVERIFY(near(frame, project_unit(1.2, 0, 0), 1, yellow));  // the axes stay
    }

    void right_click_picks_the_start_point_on_the_surface() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::steepest_descent);
        const auto [x1, x2] = surface_sample();
        const QPoint p = project(x1, x2, value(x1, x2));
        grab();
        QTest::mouseClick(w.scene(), Qt::RightButton, {}, p);
        const shown_start_point& s = w.state().start_display;
        const double pixel = 3.0 * w.session().surface().extent_x1 / w.scene()->width();
        QVERIFY2(std::abs(s.x1 - x1) < pixel && std::abs(s.x2 - x2) < pixel,
                 qPrintable(QStringLiteral("%1 %2 vs %3 %4").arg(s.x1).arg(s.x2).arg(x1).arg(x2)));
        QCOMPARE(s.value, value(s.x1, s.x2));
        QCOMPARE(w.session().start(1), s.x1);
        QVERIFY(!w.state().show_path);
        QCOMPARE(w.state().current_step, 0);
        QCOMPARE(w.table()->grid_row_count(), 2);
        // The black start marker is drawn there.
        QVERIFY(near(grab(), p, 2, black));
    }

    void keypad_turns_in_three_degree_steps() {
        main_window& w = *window_;
        const QMatrix4x4 unrotated = w.scene()->model_view();
        w.key_pressed(100);  // keypad 4: -3 degrees about the model's y axis
        QMatrix4x4 expected = unrotated;
        expected.rotate(-3, 0, 1, 0);
        QVERIFY(qFuzzyCompare(w.scene()->model_view(), expected));
        for (int i = 0; i < 3; ++i) w.key_pressed(102);  // keypad 6, three times
        expected.rotate(9, 0, 1, 0);
        QVERIFY(qFuzzyCompare(w.scene()->model_view(), expected));
        w.key_pressed(101);  // keypad 5: back to the unrotated view
        QCOMPARE(w.scene()->model_view(), unrotated);
        // Through the keyboard, with Num Lock on or off.
        QTest::keyClick(w.scene(), Qt::Key_8, Qt::KeypadModifier);
        QTest::keyClick(w.scene(), Qt::Key_Up, Qt::KeypadModifier);
        expected = unrotated;
        expected.rotate(0, 0, 1, 0);
        expected.rotate(-3, 1, 0, 0);
        expected.rotate(-3, 1, 0, 0);
        QVERIFY(qFuzzyCompare(w.scene()->model_view(), expected));
        // Resizing the window, and switching the view mode twice, also return
        // to the unrotated view (of the new size).
        w.resize(900, 680);
        grab();
        const QMatrix4x4 resized = w.scene()->model_view();
        w.key_pressed(101);
        QCOMPARE(w.scene()->model_view(), resized);
        w.key_pressed(104);
        w.toggle_view();
        w.toggle_view();
        QCOMPARE(w.scene()->model_view(), resized);
        // Space switches the wireframe faces.
        QTest::keyClick(w.scene(), Qt::Key_Space);
        QVERIFY(w.state().wireframe);
    }

    void dragging_turns_only_the_perspective_view() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        grab();
        const QMatrix4x4 unrotated = w.scene()->model_view();
        w.mouse_pressed(Qt::LeftButton, 0, 0);
        w.mouse_moved(10, 0);
        w.mouse_released();
        QMatrix4x4 expected = unrotated;
        expected.rotate(10, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        QVERIFY(qFuzzyCompare(w.scene()->model_view(), expected));

        w.toggle_view();
        grab();
        const QMatrix4x4 flat = w.scene()->model_view();
        w.mouse_pressed(Qt::LeftButton, 100, 100);
        w.mouse_moved(150, 120);
        QCOMPARE(w.scene()->model_view(), flat);
        static const QRegularExpression readout(QStringLiteral(
            "^  f\\(X\\)=6\\*x1\\^2.*\\+22          x1:-?\\d+,\\d{4}  x2:-?\\d+,\\d{4}   F\\(X\\)=-?\\d+,\\d{4}$"));
        QVERIFY2(readout.match(w.status_text()).hasMatch(), qPrintable(w.status_text()));
    }

private:
    QImage grab() { return window_->scene()->grab_framebuffer(); }
    const step_log& log() const { return window_->session().log(); }
    // The value of the window's function at (x1, x2).
    double value(double x1, double x2) const {
        return target_value(window_->session().problem, make_vector(2, x1, x2));
    }

    // What the screen shows of the scene once the event loop has run: the
    // frames the window asked for itself, not one rendered for the test.
    QImage shown() {
        QTest::qWait(200);
        scene_view* scene = window_->scene();
        const QPoint origin = scene->mapToGlobal(QPoint(0, 0));
        return scene->screen()
            ->grabWindow(0, origin.x(), origin.y(), scene->width(), scene->height())
            .toImage();
    }

    // Pixel of a point in unit (unscaled) coordinates.
    QPoint project_unit(double x, double y, double z) const {
        const scene_view& s = *window_->scene();
        const QVector3D ndc = s.model_view().map(QVector3D(float(x), float(y), float(z)));
        const double ratio = s.devicePixelRatioF();
        return QPoint(int((ndc.x() + 1) / 2 * s.width() * ratio),
                      int((1 - ndc.y()) / 2 * s.height() * ratio));
    }
    // Pixel of a point of the function, scaled as the frame scales it.
    QPoint project(double x1, double x2, double value) const {
        const surface_samples& built = window_->session().surface();
        return project_unit(x1 / built.extent_x1, x2 / built.extent_x2, value / built.top_level);
    }

    // A point inside the built surface of the active function.
    std::pair<double, double> surface_sample() const {
        const surface_samples& built = window_->session().surface();
        const centre_point& centre = built.centre;
        const double g = built.grid_step;
        switch (window_->session().problem.function.value_or(function_kind::rosenbrock)) {
            case function_kind::quadratic: {  // between the centre and ring 2
                const fixed_vector& p = built.ring_points[2][15];
                return {(centre.x1 + p(1)) / 2, (centre.x2 + p(2)) / 2};
            }
            case function_kind::biquadratic:  // the middle of a grid cell near the minimum
                return {(std::floor(centre.x1 / g) + 0.5) * g,
                        (std::floor(centre.x2 / (2 * g)) + 0.5) * 2 * g};
            default: return {1.025, 0.825};
        }
    }

    void set_start(double x1, double x2) {
        testing::set_start_through_dialog(*window_, *interaction_, x1, x2);
    }

    // Types `text` into the quadratic coefficient field kk<i> of the
    // coefficients dialog, opened from the window's menu, and closes it.
    void set_quadratic_coefficient(int i, const QString& text) {
        interaction_->script = [i, text](QDialog& d) {
            auto& dialog = static_cast<coefficients_dialog&>(d);
            dialog.quadratic_field(i)->setText(text);
            dialog.close_button()->click();
            return dialog.result();
        };
        window_->action(QStringLiteral("Коэффициенты"))->trigger();
    }

    // Ticks or unticks the linear constraint in the constraints dialog,
    // opened from the window's menu, and closes it.
    void tick_linear(bool on) {
        interaction_->script = [on](QDialog& d) {
            auto& dialog = static_cast<constraints_dialog&>(d);
            dialog.tick(linear_flag)->setChecked(on);
            dialog.close_button()->click();
            return dialog.result();
        };
        window_->action(QStringLiteral("Ограничения"))->trigger();
    }
    void run_on_quadratic(method_kind method) { testing::run_on_quadratic(*window_, *interaction_, method); }

    std::unique_ptr<main_window> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(SceneTest)
#include "scene_uitest.moc"
