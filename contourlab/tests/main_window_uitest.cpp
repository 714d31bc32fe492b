// The main window driven through its actions, shortcuts and timer slot, with
// a scripted user answering every prompt and dialog: what it enables in
// each state of the task, what the status bar, the table and the map show.

#include "algebra/float_faults.h"
#include "methods/simplex_methods.h"
#include "plot/draw/qt_map_view.h"
#include "scripted_user.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/indexed_text.h"
#include "ui/locale_text.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/method_settings_dialogs.h"
#include "ui/results_model.h"
#include "ui/results_view.h"
#include "ui/status_panels.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cfenv>
#include <cmath>
#include <functional>
#include <memory>

using namespace contourlab;
using contourlab::testing::message;
using contourlab::testing::point_answer;
using enum contourlab::function_kind;
using enum contourlab::method_kind;

namespace {

constexpr int map_side = 400;
// Colours without their alpha byte, as at() and count_colour() read them.
const QRgb red = 0xff0000, green = 0x00ff00, blue = 0x0000ff;

// Converting to RGB32 first makes pixel() return 0xffRRGGBB whatever the source format, and
// masking both sides with 0xffffff ignores alpha, so only exact colour matches count; an empty
// image gives 0.
int count_colour(const QImage& image, QRgb colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) n += (rgb.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

// Unlike count_colour, no conversion is made, so callers pass images whose pixel() already reads
// as RGB and keep x and y inside the image, as the trust-region check does with its bounds test.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffff; }

}  // namespace

// QtTest runs each private slot as one test, with init() before and cleanup() after it, so every
// test starts from its own freshly opened window and a scripted user with empty queues.
class main_window_test : public QObject {
    Q_OBJECT

    contourlab::testing::window_fixture fixture_;

    // The window the fixture opened in init(); it is only valid between init() and cleanup().
    main_window& w() { return fixture_.window(); }
    // The scripted user whose queues (dialog_steps, answers) are consumed by the dialogs and
    // prompts in order, and whose records (messages, queries, dialog_titles) the tests read
    // afterwards.
    contourlab::testing::scripted_user& script() { return fixture_.script(); }

    // Enabled, checked and status states are recomputed only here, so tests call it before reading
    // any of them; otherwise they would see the state as of the last refresh.
    void refresh() { w().update_controls(); }
    // A user's command: the idle refresh has run before it, as between two clicks.
    void act(QAction* action) {
        // Refreshing first gives the action the enabled and checked state the current task state
        // calls for, as a user would see it when clicking.
        refresh();
        action->trigger();
    }
    // The display text of one cell of the results model; row 0 is the start row, columns 1 and 2
    // hold the point, 3 is F, 4 the gradient norm and 5 the note.
    QString cell(int row, int column) { return w().model().data(w().model().index(row, column)).toString(); }
    int rows() { return w().model().rowCount(); }
    // The image the view renders at the task's own side, before the window stretches it; overlays
    // are checked here and on a grab of the widget.
    const QImage& picture() { return w().view().picture(); }

    // Function and method chosen through their menu items, the map drawn.
    void drawn(function_kind function, method_kind method) {
        act(w().function_command(function));
        act(w().method_command(method));
        // map_draw is a toggle: from the ready state it switches the map on and draws it.
        act(w().command("map_draw"));
        refresh();
        // A failing QVERIFY here returns only from this helper; QtTest has recorded the failure,
        // but the calling test goes on with its next line.
        QVERIFY(w().task().map_shown());
    }
    // A shortcut typed into the window, which is active again after any
    // dialog it showed has gone.
    void press(Qt::Key key) {
        refresh();
        // A dialog shown by the previous command may have taken activation; the window's shortcuts
        // only react while it is the active window, hence the wait.
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QTest::keyClick(&w(), key);
    }
    // F7 is the single-step shortcut: each press adds one row to the table, as the table tests
    // count.
    void press_f7() { press(Qt::Key_F7); }

    // A start point set before the function is chosen, where Rosenbrock's F
    // overflows: the first step cannot evaluate it.
    void start_where_rosenbrock_overflows() {
        // The answer is queued before the command, so the point dialog consumes it as soon as it
        // opens; with no function chosen yet, nothing evaluates F at x1 = 1E1300 and the point is
        // accepted, whereas far_start_points_and_the_marker shows such points refused once a
        // function is set.
        script().dialog_steps.push_back(point_answer(QStringLiteral("1E1300"), QStringLiteral("0")));
        act(w().command("run_start_point"));
        drawn(rosenbrock, steepest_descent);
        QVERIFY(script().messages.empty());  // far out: no marker, and nothing to say
    }

private slots:
    // Runs once before any test, ahead of the first init().
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }

    void init() {
        // Each window as at a first start, whatever an earlier one kept.
        QVERIFY(fixture_.open(map_side, QSize(900, 600)));
        refresh();
    }

    // Closing after every test lets the next init() open a new window, so no state leaks between
    // tests.
    void cleanup() { fixture_.close(); }

    void starts_as_a_new_problem() {
        // Each settings caption carries its current value in parentheses; the prompts tested later
        // change these captions.
        QCOMPARE(w().command("map_area")->text(), QStringLiteral("Пространство (15) ..."));
        QCOMPARE(w().command("map_grid")->text(), QStringLiteral("Шаг сетки (10000) ..."));
        QCOMPARE(w().command("map_levels")->text(), QStringLiteral("Шаг гиперповерхностей (30) ..."));
        QCOMPARE(w().command("run_tolerance")->text(), QStringLiteral("Погрешность (1E-5) ..."));
        QCOMPARE(w().status().status->text(), QStringLiteral("Ввод данных"));
        QCOMPARE(w().function_box()->currentIndex(), -1);
        QCOMPARE(w().method_box()->currentIndex(), -1);
        QVERIFY(!w().command("map_draw")->isEnabled());
        QVERIFY(!w().command("map_draw")->isChecked());
        QVERIFY(w().command("view_results")->isChecked());
        QVERIFY(w().function_picture().isNull());
        QCOMPARE(w().windowTitle(), display_title());
        // Even a new problem has one row, the start row, whose first cell is its label.
        QCOMPARE(rows(), 1);
        QCOMPARE(cell(0, 0), QStringLiteral("Старт"));
        QCOMPARE(w().model().headerData(4, Qt::Horizontal).toString(), QStringLiteral("|Град|"));
        QCOMPARE(w().model().headerData(5, Qt::Horizontal).toString(), QStringLiteral("Прим."));
        // The About dialog is answered by accepting it; dialog_titles then proves exactly one
        // dialog was shown.
        script().dialog_steps.push_back([](QDialog&) { return int(QDialog::Accepted); });
        act(w().command("help_about"));
        QCOMPARE(script().dialog_titles, QStringList{QStringLiteral("О программе")});
    }

    void commands_follow_the_task_state() {
        // One row of the table below: the status prefix, then the expected enabled state of each
        // command group and whether the step timer runs, in the order of the column comment.
        struct expectation {
            const char* state;
            const char* status;  // the status text starts with it
            bool draw, map_settings, restart, step, automatic, complete, timer, start_point, choose_function,
                choose_method, method_parameters;
        };
        // Refreshes first, then checks the status prefix (the finished text also carries a step
        // count), every action in the list, the two boxes, the function label and the timer.
        const auto check = [&](const expectation& e) {
            refresh();
            const QString s = QString::fromUtf8(e.state);
            QVERIFY2(w().status().status->text().startsWith(QString::fromUtf8(e.status)),
                     qPrintable(s + u' ' + w().status().status->text()));
            // Some flags stand for several commands: map_settings for the area, grid and level
            // prompts, start_point for the start point dialog, the tolerance prompt and the map's
            // start point command.
            const std::pair<bool, QAction*> pairs[] = {
                {e.draw, w().command("map_draw")},
                {e.map_settings, w().command("map_area")},
                {e.map_settings, w().command("map_grid")},
                {e.map_settings, w().command("map_levels")},
                {e.restart, w().command("run_restart")},
                {e.step, w().command("run_step")},
                {e.automatic, w().command("run_auto")},
                {e.complete, w().command("run_complete")},
                {e.start_point, w().command("run_start_point")},
                {e.start_point, w().command("run_tolerance")},
                {e.start_point, w().command("map_start_point")},
                {e.choose_function, w().function_command(quadratic)},
                {e.choose_method, w().method_command(steepest_descent)},
                {e.method_parameters, w().command("method_settings")},
            };
            for (const auto& [enabled, action] : pairs)
                QVERIFY2(action->isEnabled() == enabled, qPrintable(s + u' ' + action->text()));
            QVERIFY2(w().function_box()->isEnabled() == e.choose_function, e.state);
            QVERIFY2(w().function_label()->isEnabled() == e.choose_function, e.state);
            QVERIFY2(w().method_box()->isEnabled() == e.choose_method, e.state);
            // The timer runs from the drawn state until the run finishes; whether a tick steps
            // depends on automatic mode, as timer_ticks_step_only_while_automatic shows.
            QVERIFY2(w().step_timer()->isActive() == e.timer, e.state);
        };
        //                 state       status                draw   mapset restrt step   auto   compl  timer
        //                 start  func   meth   mpar
        check({"input", "Ввод данных", false, true, false, false, false, false, false, true, true, true,
               false});
        // Choosing both a function and a method moves the task from input to ready.
        act(w().function_command(rosenbrock));
        act(w().method_command(nelder_mead));
        check({"ready", "Данные готовы", true, true, false, false, false, false, false, true, true, true,
               true});
        // With the map drawn, stepping becomes possible and the function and map settings are
        // locked; the method may still change.
        act(w().command("map_draw"));
        check({"drawn", "Функция изображена", true, false, false, true, true, true, true, true, false, true,
               true});
        // After the first step the start point, method and function are locked and restart becomes
        // available.
        press_f7();
        check(
            {"running", "Вычисление", false, false, true, true, true, true, true, false, false, false, true});
        // Automatic mode disables single steps and the complete run, while its own toggle stays
        // enabled to switch it off.
        act(w().command("run_auto"));
        check({"automatic", "Вычисление", false, false, true, false, true, false, true, false, false, false,
               true});
        QVERIFY(w().command("run_auto")->isChecked());
        // Off again without any tick having stepped, so the run still has just one step.
        act(w().command("run_auto"));
        w().task().set_stop_tolerance(1e300L);  // the next step ends the run
        // This second F7 step meets the huge tolerance, so the finished status counts two steps:
        // the first F7 and this one.
        press_f7();
        check({"finished", "Вычисление закончено, шагов: 2", false, false, true, false, false, false, false,
               false, false, false, true});
        // Restart returns to exactly the drawn state: same enabled commands, timer running again.
        act(w().command("run_restart"));
        check({"restarted", "Функция изображена", true, false, false, true, true, true, true, true, false,
               true, true});
        // Toggling the map off from the drawn state gives back the ready state, with the map
        // settings and function choice unlocked.
        act(w().command("map_draw"));  // the map switched off again
        check({"map off", "Данные готовы", true, true, false, false, false, false, false, true, true, true,
               true});
    }

    void menu_and_box_choose_in_step() {
        // Choosing through the menu must also select the box entry, check the menu item and render
        // the formula picture.
        act(w().function_command(biquadratic));
        QCOMPARE(w().function_box()->currentIndex(), index_of(biquadratic));
        QVERIFY(w().function_command(biquadratic)->isChecked());
        QVERIFY(!w().function_picture().isNull());
        // A rendered formula must have real ink, not just a blank image of the right size; 100
        // dark pixels is the bar.
        int ink = 0;  // the formula's dark pixels
        const QImage& formula = w().function_picture();
        for (int y = 0; y < formula.height(); ++y)
            for (int x = 0; x < formula.width(); ++x) ink += qGray(formula.pixel(x, y)) < 100;
        QVERIFY(ink > 100);

        // Setting the box index programmatically must reach the menu, whose items behave
        // exclusively: the new one checked, the old one cleared.
        w().function_box()->setCurrentIndex(index_of(rosenbrock));
        QVERIFY(w().function_command(rosenbrock)->isChecked());
        QVERIFY(!w().function_command(biquadratic)->isChecked());
        QVERIFY(w().task().function() != nullptr);

        w().method_box()->setCurrentIndex(index_of(nelder_mead));
        QVERIFY(w().method_command(nelder_mead)->isChecked());
        // The other direction: a menu choice moves the method box.
        act(w().method_command(newton));
        QCOMPARE(w().method_box()->currentIndex(), index_of(newton));
        refresh();
        // Function and method set but no map yet: the ready status.
        QCOMPARE(w().status().status->text(), QStringLiteral("Данные готовы"));

        // A new problem clears both boxes, every menu check, the formula picture and the task's
        // function and method.
        act(w().command("file_new"));
        QCOMPARE(w().function_box()->currentIndex(), -1);
        QCOMPARE(w().method_box()->currentIndex(), -1);
        for (QAction* a : w().function_commands() + w().method_commands()) QVERIFY(!a->isChecked());
        QVERIFY(w().function_picture().isNull());
        QVERIFY(w().task().function() == nullptr);
        QVERIFY(w().task().method() == nullptr);
    }

    void map_shows_lines_axes_marker_path_and_simplex() {
        // Start at (3, 3), set before the map is drawn so the marker is placed there.
        script().dialog_steps.push_back(point_answer(QStringLiteral("3"), QStringLiteral("3")));
        act(w().command("run_start_point"));
        drawn(quadratic, nelder_mead);
        const QImage& map = picture();
        // The drawer's line colour, masked like the helpers' colours so it can be compared with
        // them.
        const QRgb lines = w().view().drawer().line_colour().rgb() & 0xffffff;
        QVERIFY(count_colour(map, lines) > 1000);
        // The picture has the side the window shows; the axes cross in its
        // middle, the start cross sits at (3, 3).
        const int d = w().map().picture().width();
        QCOMPARE(map.width(), d);
        QCOMPARE(at(map, d / 2, 5), green);
        QCOMPARE(at(map, 5, d / 2), green);
        // The map spans 15 world units centred on the origin with x2 pointing up; with d = 400, mx
        // = round(400 * 10.5 / 15) = 280 and my = round(400 * 4.5 / 15) = 120.
        const int mx = int(std::lround(d * (7.5 + 3) / 15)), my = int(std::lround(d * (7.5 - 3) / 15));
        // The centre and the four pixels two away on each side must all be red.
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}})
            QCOMPARE(at(map, mx + dx, my + dy), red);
        // The marker's red pixel count is the baseline: path pixels added by steps come on top of
        // it.
        const int red_marker = count_colour(map, red);
        QCOMPARE(count_colour(map, blue), 0);

        // Five steps give the start row plus five rows, a simplex drawn in blue and a path that
        // adds red.
        for (int i = 0; i < 5; ++i) press_f7();
        QCOMPARE(rows(), 6);
        QVERIFY(count_colour(picture(), blue) > 20);
        QVERIFY(count_colour(picture(), red) > red_marker + 10);

        // What the window shows is that picture, stretched.
        const QImage shown = w().map().picture().grab().toImage();
        // The two axes each cross the whole shown picture, so their green pixels exceed map_side.
        QVERIFY(count_colour(shown, green) > map_side);
        QVERIFY(count_colour(shown, blue) > 20);
        QVERIFY(count_colour(shown, red) > red_marker);

        // Restart: the clean map with the marker, no path, no simplex.
        act(w().command("run_restart"));
        QCOMPARE(count_colour(picture(), blue), 0);
        QCOMPARE(count_colour(picture(), red), red_marker);
        // Switching the map off blanks the picture.
        act(w().command("map_draw"));
        // No green left means the axes went with the rest of the picture.
        QCOMPARE(count_colour(picture(), green), 0);
        QVERIFY(!w().task().map_shown());
    }

    // The trust region's circle about the current point, replaced at each
    // step and gone with the restart (the quadratic from the origin: the
    // radius doubles to 2, then to 4, see trust_region_test.cpp).
    void the_trust_region_is_a_circle_about_the_current_point() {
        drawn(quadratic, trust_region);
        // The trust region's circle colour, compared like the others without its alpha byte.
        const QRgb magenta = 0xc800c8;
        QCOMPARE(count_colour(picture(), magenta), 0);
        const int d = w().map().picture().width();
        // The same world-to-pixel mapping as in the map test: 15 units across, centred at the
        // origin, x2 flipped.
        const auto pixel_of = [d](double x1, double x2) {
            return QPoint(int(std::lround(d * (7.5 + x1) / 15)), int(std::lround(d * (7.5 - x2) / 15)));
        };
        const double r5 = std::sqrt(5.0);
        struct circle {
            double t;       // the point t g0, g0 = (4 sqrt5, 8 sqrt5)
            double radius;  // in world units
        };
        QPoint last_east;
        // First step: t = -0.05 puts the centre at about (-0.447, -0.894) with radius 2, which is
        // 53 pixels at d = 400; second step: t = -0.15, about (-1.342, -2.683), radius 4, 107
        // pixels.
        for (const circle& c : {circle{-0.05, 2}, circle{-0.15, 4}}) {
            press_f7();
            const QPoint centre = pixel_of(c.t * 4 * r5, c.t * 8 * r5);
            const int r = int(std::lround(c.radius * d / 15));
            // The four points of the compass on the circle (within the pixels
            // that rounding at the task's side and again at the shown side takes).
            for (const QPoint& p : {centre + QPoint(r, 0), centre - QPoint(r, 0), centre + QPoint(0, r),
                                    centre - QPoint(0, r)}) {
                // A 7 by 7 search around each compass point allows for rounding twice; the bounds
                // test keeps at() inside the picture.
                int found = 0;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                        found += p.x() + dx >= 0 && p.y() + dy >= 0 && p.x() + dx < d && p.y() + dy < d &&
                                 at(picture(), p.x() + dx, p.y() + dy) == magenta;
                QVERIFY2(found > 0, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
            }
            const int drawn_pixels = count_colour(picture(), magenta);
            // A one-pixel circle has about 2πr ≈ 6.3r pixels, so a count between 4r and 8r means
            // one circle, neither missing nor doubled.
            QVERIFY2(drawn_pixels > 4 * r && drawn_pixels < 8 * r, qPrintable(QString::number(drawn_pixels)));
            // The circle before is gone: its east point shows the map again.
            if (!last_east.isNull()) QVERIFY(at(picture(), last_east.x(), last_east.y()) != magenta);
            last_east = centre + QPoint(r, 0);
        }
        // The first step's note, in column 5 of row 1.
        QCOMPARE(cell(1, 5), QStringLiteral("принят; Δ↑"));
        // What the window shows has the circle too.
        QVERIFY(count_colour(w().map().picture().grab().toImage(), magenta) > 0);
        // Restart must remove the last circle too.
        act(w().command("run_restart"));
        QCOMPARE(count_colour(picture(), magenta), 0);
    }

    void cancel_dialog_stops_the_map_computation() {
        act(w().function_command(quadratic));
        const QRgb lines = w().view().drawer().line_colour().rgb() & 0xffffff;
        // Set by the timer callback, so the test also fails if the cancel dialog never appeared
        // during the computation.
        bool dialog_seen = false;
        // Runs in the computation's first event handling, like the user's clicks.
        QTimer::singleShot(0, &w(), [&] {
            auto* dialog = w().findChild<cancel_dialog*>();
            QVERIFY(dialog && dialog->isVisible());
            dialog_seen = true;
            // The wrong button produces a scripted message, which the test then expects as the one
            // text recorded.
            dialog->wrong_button->click();  // not the cancel button
            dialog->cancel_button->click();
        });
        act(w().command("map_draw"));
        QVERIFY(dialog_seen);
        QCOMPARE(script().texts(), QStringList{QStringLiteral("Да не эту!")});
        // The computation ended early but the task still counts the map as drawn, and the cancel
        // dialog is destroyed, not just hidden.
        QVERIFY(w().task().map_shown());  // a cancelled map counts as drawn
        QVERIFY(w().findChild<cancel_dialog*>() == nullptr);
        // The cancelled map's line pixels, for comparison with a full drawing.
        const int partial = count_colour(picture(), lines);

        // Switching to another function and back makes the task redraw fully instead of reusing
        // the cancelled lines.
        act(w().command("map_draw"));  // off; a new function makes the lines stale
        act(w().function_command(biquadratic));
        act(w().function_command(quadratic));
        act(w().command("map_draw"));
        // A whole map must have more than twice the line pixels the interrupted one had.
        QVERIFY(count_colour(picture(), lines) > 2 * partial);
    }

    void steps_fill_the_table_in_the_users_locale() {
        drawn(quadratic, steepest_descent);
        press_f7();
        QCOMPARE(rows(), 2);
        // For the quadratic at the origin F is 22, shown without a decimal part.
        QCOMPARE(cell(0, 3), QStringLiteral("22"));  // F(0, 0)
        // sqrt(80 + 320) = sqrt(400) = 20.
        QCOMPARE(cell(0, 4), QStringLiteral("20"));  // |grad F(0, 0)| = |(4√5, 8√5)|
        QCOMPARE(cell(1, 0), QStringLiteral("1"));
        // The first coordinate after a step is fractional and must use the user's decimal comma,
        // never a point.
        QVERIFY2(cell(1, 1).contains(u','), qPrintable(cell(1, 1)));
        QVERIFY(!cell(1, 1).contains(u'.'));
        // The table's current row follows the newest step.
        QCOMPARE(w().table().currentIndex().row(), 1);
        press_f7();
        QCOMPARE(rows(), 3);
        QCOMPARE(w().table().currentIndex().row(), 2);
        refresh();
        QVERIFY(w().status().status->text().startsWith(QStringLiteral("Вычисление")));
    }

    void timer_ticks_step_only_while_automatic() {
        drawn(rosenbrock, steepest_descent);
        // A direct call stands for a timer tick.
        w().auto_step();
        QCOMPARE(rows(), 1);  // automatic stepping is off
        act(w().command("run_auto"));
        QVERIFY(w().task().auto_on());
        w().auto_step();
        w().auto_step();
        // Two ticks in automatic mode, two steps: the start row plus two.
        QCOMPARE(rows(), 3);
        refresh();
        QVERIFY(!w().command("run_step")->isEnabled());
        QVERIFY(w().step_timer()->isActive());
        // Ticks come once a second.
        QCOMPARE(w().step_timer()->interval(), 1000);
        act(w().command("run_auto"));
        QVERIFY(!w().task().auto_on());
        // With automatic mode off a tick must not step, so the row count stays at 3.
        w().auto_step();
        QCOMPARE(rows(), 3);
    }

    void complete_run_goes_to_the_end() {
        drawn(quadratic, newton);
        // One trigger runs the whole method to its end before returning.
        act(w().command("run_complete"));
        QVERIFY(w().task().finished());
        refresh();
        // The complete toggle is released once the run has finished.
        QVERIFY(!w().command("run_complete")->isChecked());
        const int steps = w().task().steps_taken();
        // One row per step plus the start row, and the status names the same step count.
        QCOMPARE(rows(), steps + 1);
        QVERIFY2(w().status().status->text().startsWith(
                     QStringLiteral("Вычисление закончено, шагов: %1").arg(steps)),
                 qPrintable(w().status().status->text()));
    }

    void complete_run_stops_when_switched_off_between_batches() {
        drawn(rosenbrock, steepest_descent);
        // Tolerance 0 stops the run from ending by its criterion, so only the toggle can stop it.
        w().task().set_stop_tolerance(0);
        // Runs inside the first batch's event handling, like the user's click.
        QTimer::singleShot(0, w().command("run_complete"), &QAction::trigger);
        act(w().command("run_complete"));
        // Exactly one batch ran: the check between batches saw the toggle off.
        QCOMPARE(w().task().steps_taken(), optimization_task::batch_steps);
        QVERIFY(!w().task().finished());
        QVERIFY(!w().task().complete_on());
        refresh();
        QVERIFY(!w().command("run_complete")->isChecked());
        // Switched off before finishing, the run is in the running state again, where single steps
        // are allowed.
        QVERIFY(w().command("run_step")->isEnabled());
        QCOMPARE(rows(), optimization_task::batch_steps + 1);
    }

    void closing_the_window_ends_a_complete_run() {
        drawn(rosenbrock, steepest_descent);
        w().task().set_stop_tolerance(0);
        // Exit arrives while the first batch processes events; the run must stop after that batch
        // and the window close.
        QTimer::singleShot(0, w().command("file_exit"), &QAction::trigger);
        act(w().command("run_complete"));
        QCOMPARE(w().task().steps_taken(), optimization_task::batch_steps);
        QVERIFY(!w().isVisible());
    }

    void a_failing_step_ends_automatic_stepping() {
        start_where_rosenbrock_overflows();
        // Automatic mode is on before the step that cannot evaluate F.
        act(w().command("run_auto"));
        QVERIFY(w().task().auto_on());
        // Queued, auto_step runs from the event loop as a timer tick would; processEvents then
        // delivers it.
        QMetaObject::invokeMethod(&w(), "auto_step", Qt::QueuedConnection);
        QCoreApplication::processEvents();
        // Exactly one error, with the overflow fault's own text.
        QCOMPARE(script().messages.size(), size_t(1));
        QCOMPARE(script().messages.back().kind, message::error);
        QCOMPARE(script().messages.back().text, QString::fromUtf8(e_overflow().what()));
        // The failure switches automatic mode off, and the toggle shows it after a refresh.
        QVERIFY(!w().task().auto_on());
        refresh();
        QVERIFY(!w().command("run_auto")->isChecked());
    }

    void restart_and_new_problem() {
        drawn(quadratic, steepest_descent);
        press_f7();
        press_f7();
        act(w().command("run_restart"));
        QCOMPARE(rows(), 1);
        // After a restart the start row's F cell is empty while its gradient norm stays, and the
        // next step fills F in again.
        QCOMPARE(cell(0, 3), QString());             // F at the start is emptied
        QCOMPARE(cell(0, 4), QStringLiteral("20"));  // the gradient norm stays
        refresh();
        QCOMPARE(w().status().status->text(), QStringLiteral("Функция изображена"));
        press_f7();
        QCOMPARE(cell(0, 3), QStringLiteral("22"));

        script().answers = {QStringLiteral("0,01")};
        // Restart first, since the tolerance prompt is disabled while a run is in progress and
        // enabled again once restarted.
        act(w().command("run_restart"));
        // The queued answer "0,01" is read with a decimal comma and shown back in the caption.
        act(w().command("run_tolerance"));
        QCOMPARE(w().command("run_tolerance")->text(), QStringLiteral("Погрешность (0,01) ..."));
        act(w().command("view_zoom_larger"));
        w().show_mouse_point(10, 10);
        // A new problem resets the tolerance, zoom, mouse readout, status, map toggle and table,
        // not just the function and method.
        act(w().command("file_new"));
        refresh();
        QCOMPARE(w().command("run_tolerance")->text(), QStringLiteral("Погрешность (1E-5) ..."));
        QCOMPARE(w().view().zoom(), 1);
        QCOMPARE(w().status().mouse->text(), QString());
        QCOMPARE(w().status().status->text(), QStringLiteral("Ввод данных"));
        QVERIFY(!w().command("map_draw")->isChecked());
        QCOMPARE(rows(), 1);
    }

    void map_shown_smaller_keeps_its_lines_whole() {
        // A window smaller than the map picture: the map is drawn at the side
        // shown, so every line pixel has a neighbour on its line, and the
        // run's overlays are there in their colours.
        w().resize(620, 380);
        // A short wait lets the layout apply the new size before the map is drawn.
        QTest::qWait(20);
        script().dialog_steps.push_back(point_answer(QStringLiteral("-1,5"), QStringLiteral("2")));
        act(w().command("run_start_point"));
        drawn(rosenbrock, nelder_mead);
        for (int i = 0; i < 6; ++i) press_f7();
        const int side = w().map().picture().width();
        QVERIFY2(side < map_side, qPrintable(QString::number(side)));
        // The grab is converted to RGB32 so that at() reads plain RGB values.
        const QImage shown = w().map().picture().grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.width(), side);
        const QRgb lines = w().view().drawer().line_colour().rgb() & 0xffffff;
        int total = 0, joined = 0;
        // Border pixels are skipped so that every neighbour read stays inside the image.
        for (int y = 1; y < side - 1; ++y)
            for (int x = 1; x < side - 1; ++x) {
                if (at(shown, x, y) != lines) continue;
                ++total;
                bool neighbour = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        neighbour = neighbour || ((dx || dy) && at(shown, x + dx, y + dy) == lines);
                // A line pixel counts as joined if any of its 8 neighbours has the line colour.
                joined += neighbour;
            }
        QVERIFY(total > 500);
        // At most 1% of line pixels may stand alone.
        QVERIFY2(joined > 0.99 * total, qPrintable(QStringLiteral("%1 of %2").arg(joined).arg(total)));
        QVERIFY(count_colour(shown, blue) > 10);
        QVERIFY(count_colour(shown, red) > 5);
        // The axes, whole but where the run's lines cross them.
        QVERIFY(count_colour(shown, green) > 2 * side - 20);
    }

    void zoom_keeps_the_point_of_interest_in_view() {
        drawn(quadratic, steepest_descent);
        // A picture pixel in the scroll area's view: the picture stands at
        // -scroll when it is larger than the view, in its middle when smaller.
        const auto seen = [&](pixel p) {
            const int side = w().map().picture().width();
            return QPoint(int((p.x + 0.5) * side / map_side) + w().map().picture().x(),
                          int((p.y + 0.5) * side / map_side) + w().map().picture().y());
        };
        // No run: the middle of the view stays the middle.
        const QPoint middle(w().map().viewport()->width() / 2, w().map().viewport()->height() / 2);
        const QPoint origin = seen(w().view().to_pixel(0, 0));
        // Each F8 raises the zoom by one, so three presses from 1 give 4.
        for (int i = 0; i < 3; ++i) press(Qt::Key_F8);
        QCOMPARE(w().view().zoom(), 4);
        // Zooming from the middle may push the origin at most zoom times as far from the middle as
        // before, plus 4 pixels for rounding.
        QVERIFY((seen(w().view().to_pixel(0, 0)) - middle).manhattanLength() <=
                (origin - middle).manhattanLength() * 4 + 4);
        // Back to zoom 1 before the second part.
        for (int i = 0; i < 3; ++i) press(Qt::Key_F9);

        // A run near the corner: its current point stays where it was seen.
        act(w().command("run_restart"));
        act(w().command("map_draw"));
        // (-6, 6) lies near the top-left corner: with 15 units across, about 40 pixels from each
        // edge at map_side.
        script().dialog_steps.push_back(point_answer(QStringLiteral("-6"), QStringLiteral("6")));
        act(w().command("run_start_point"));
        act(w().command("map_draw"));
        act(w().method_command(nelder_mead));
        press_f7();
        press_f7();
        const QPoint before = seen(w().view().focus());
        const QRect view(QPoint(0, 0), w().map().viewport()->size());
        // The run's point must be visible before zooming, or nothing is kept.
        QVERIFY(view.contains(before));
        for (int i = 0; i < 4; ++i) {
            press(Qt::Key_F8);
            const QPoint now = seen(w().view().focus());
            // The whole map is in view at zoom 1, so a picture narrower than
            // the view at this zoom is centred in it and cannot be scrolled
            // that way: the point is kept where the picture fills the view.
            const QSize shown = w().map().picture().size(), room = w().map().viewport()->size();
            // Axes along which the picture is narrower than the viewport are left out, since
            // centring moves the point there and no scrolling can keep it.
            const QPoint moved((shown.width() >= room.width()) * (now - before).x(),
                               (shown.height() >= room.height()) * (now - before).y());
            // The allowed drift grows with the zoom, as one picture pixel covers more shown
            // pixels.
            QVERIFY2(moved.manhattanLength() <= 4 * w().view().zoom(),
                     qPrintable(QStringLiteral("zoom %1: (%2, %3), was (%4, %5)")
                                    .arg(w().view().zoom())
                                    .arg(now.x())
                                    .arg(now.y())
                                    .arg(before.x())
                                    .arg(before.y())));
        }
    }

    void texts_fit_at_the_default_size() {
        // A window as the program opens it, with its own default size.
        QVERIFY(fixture_.reopen(map_side));
        // True if the text's width in the widget's own font fits its contents rectangle.
        const auto fits = [](QWidget* widget, const QString& text) {
            return widget->fontMetrics().horizontalAdvance(text) <= widget->contentsRect().width();
        };
        // Every tool button is on the bar, every method name in its box.
        for (QAction* a : w().tool_bar()->actions())
            if (a->isVisible() && !a->isSeparator())
                QVERIFY2(w().tool_bar()->widgetForAction(a)->isVisible(), qPrintable(a->toolTip()));
        for (QComboBox* box : {w().function_box(), w().method_box()})
            for (int i = 0; i < box->count(); ++i)
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) + 24 <= box->width(),
                         qPrintable(box->itemText(i)));

        // A run to its end: the table's numbers, the status text, the readout.
        script().dialog_steps.push_back(point_answer(QStringLiteral("-1,2"), QStringLiteral("1")));
        act(w().command("run_start_point"));
        drawn(rosenbrock, conjugate_gradients);
        act(w().command("run_complete"));
        refresh();
        QCoreApplication::processEvents();  // the status bar lays out the new text
        QVERIFY(w().task().finished());
        QVERIFY2(fits(w().status().status, w().status().status->text()),
                 qPrintable(w().status().status->text()));
        const QFontMetrics table_font(w().table().font());
        for (int r = 0; r < rows(); ++r)
            for (int c = 0; c <= 4; ++c)
                QVERIFY2(table_font.horizontalAdvance(cell(r, c)) + 5 <= w().table().columnWidth(c),
                         qPrintable(cell(r, c)));
        w().show_mouse_point(3, 3);  // a far corner: the largest F
        QCoreApplication::processEvents();
        // The readout must include F, so its longest form is measured.
        QVERIFY(w().status().mouse->text().contains(QStringLiteral("F = ")));
        QVERIFY2(fits(w().status().mouse, w().status().mouse->text()),
                 qPrintable(w().status().mouse->text()));
    }

    void zoom_stops_at_eight_and_one() {
        const int base = w().map().picture().width();
        // A new window starts at zoom 1, so zooming out is disabled.
        QVERIFY(!w().command("view_zoom_smaller")->isEnabled());
        for (int i = 0; i < 6; ++i) press(Qt::Key_F8);
        QCOMPARE(w().view().zoom(), 7);
        QVERIFY(w().command("view_zoom_larger")->isEnabled());
        // The eighth step reaches the maximum of 8 and disables zooming in.
        press(Qt::Key_F8);
        refresh();
        QCOMPARE(w().view().zoom(), 8);
        QVERIFY(!w().command("view_zoom_larger")->isEnabled());
        // The picture grows in proportion to the zoom: 8 times the zoom 1 side in both directions.
        QCOMPARE(w().map().picture().width(), 8 * base);
        QCOMPARE(w().map().picture().height(), 8 * base);
        // Seven F9 presses return exactly to 1, where zooming out is disabled again.
        for (int i = 0; i < 7; ++i) press(Qt::Key_F9);
        refresh();
        QCOMPARE(w().view().zoom(), 1);
        QVERIFY(!w().command("view_zoom_smaller")->isEnabled());
        QCOMPARE(w().map().picture().width(), base);
    }

    void settings_prompts_refuse_bad_input() {
        const QString bad = QStringLiteral("Введен недопустимый символ!");
        const QString negative = QStringLiteral("Значение должно быть положительным!");
        struct setting_case {
            QAction* action;
            QStringList answers;  // the last one is confirmed; "" = Cancel
            QString prompt, caption;
            QStringList warnings;
        };
        // Each answer list is consumed in order: every rejected answer adds one warning and the
        // prompt asks again, until an answer is accepted or cancelled; the grid refuses "2,5" and
        // cancelling keeps 10000, while the level step accepts 0.
        const setting_case cases[] = {
            {w().command("map_area"),
             {"abc", "-1", "20"},
             "Размер исследуемого пространства (15)",
             "Пространство (20) ...",
             {bad, negative}},
            {w().command("map_grid"),
             {"2,5", ""},
             "Шаг сетки для расчета (10000)",
             "Шаг сетки (10000) ...",
             {bad}},
            {w().command("map_levels"),
             {"-5", "0"},
             "Шаг линий гиперповерхностей (30)",
             "Шаг гиперповерхностей (0) ...",
             {negative}},
            {w().command("run_tolerance"),
             {"1,5E-7"},
             "Введите допустимую погрешность (1E-5)",
             "Погрешность (1,5E-7) ...",
             {}},
        };
        for (const setting_case& c : cases) {
            script().messages.clear();
            script().queries.clear();
            for (const QString& a : c.answers)
                script().answers.push_back(a.isEmpty() ? std::nullopt : std::optional<QString>(a));
            // Triggered without act(): all four commands are enabled in the input state a new
            // window is in.
            c.action->trigger();
            // Only the first prompt is compared; it carries the value before this command.
            QCOMPARE(script().queries.at(0).prompt, c.prompt);
            QCOMPARE(c.action->text(), c.caption);
            QCOMPARE(script().texts(), c.warnings);
            for (const auto& m : script().messages) QCOMPARE(m.kind, message::warning);
        }
        // The accepted values reached the drawer and the task, the tolerance parsed exactly as
        // 1.5e-7 in long double.
        QVERIFY(w().view().drawer().area_size() == 20);
        QCOMPARE(w().view().drawer().level_steps(), 0);
        QVERIFY(w().task().stop_tolerance() == 1.5e-7L);
        // A zero level step count: the map cannot be drawn and the toggle stays up.
        act(w().function_command(quadratic));
        act(w().command("map_draw"));
        refresh();
        QVERIFY(!w().command("map_draw")->isChecked());
        QVERIFY(!w().task().map_shown());
    }

    void hidden_offset_command_uses_the_point_dialog() {
        // Hidden from menus and bars, yet triggering the action still runs the command.
        QVERIFY(!w().command("map_offset")->isVisible());
        QString title;
        // Records the dialog's title and then answers it like point_answer would.
        script().dialog_steps.push_back([&](QDialog& d) {
            title = d.windowTitle();
            return point_answer(QStringLiteral("0,5"), QStringLiteral("-1"))(d);
        });
        act(w().command("map_offset"));
        QCOMPARE(title,
                 QStringLiteral("Введите смещение центра пространства, относительно точки начала координат"));
        QVERIFY(w().view().drawer().offset().x1 == 0.5L);
        QVERIFY(w().view().drawer().offset().x2 == -1);
        // Rejecting the dialog leaves the earlier offset unchanged.
        script().dialog_steps.push_back([](QDialog&) { return int(QDialog::Rejected); });
        act(w().command("map_offset"));
        QVERIFY(w().view().drawer().offset().x1 == 0.5L);
    }

    void method_dialogs_pause_the_toggles() {
        drawn(quadratic, nelder_mead);
        act(w().command("run_auto"));
        // Starts true, so the test fails if the dialog step never runs.
        bool auto_during = true;
        script().dialog_steps.push_back([&](QDialog& d) {
            // Automatic mode is paused while the dialog is open.
            auto_during = w().task().auto_on();
            auto& dialog = dynamic_cast<nelder_mead_dialog&>(d);
            // An invalid text first, then a valid one; only the accepted value counts.
            dialog.side_box->setText(QStringLiteral("x"));
            dialog.side_box->setText(QStringLiteral("3,5"));
            return int(QDialog::Accepted);
        });
        act(w().command("method_settings"));
        QVERIFY(!auto_during);
        // Automatic mode is restored once the dialog closes.
        QVERIFY(w().task().auto_on());
        QCOMPARE(script().dialog_titles, QStringList{QStringLiteral("Коэффициенты метода Нелдера-Мида")});
        act(w().command("run_auto"));

        // Conjugate gradients opens a line-search dialog instead; it is rejected and only its
        // title is checked.
        act(w().method_command(conjugate_gradients));
        script().dialog_steps.push_back([](QDialog&) { return int(QDialog::Rejected); });
        act(w().command("method_settings"));
        QCOMPARE(script().dialog_titles.last(), QStringLiteral("Выбор метода одномерного поиска"));

        act(w().method_command(regular_simplex));
        // The regular simplex uses a prompt: "-1" is refused with a warning, then Cancel ends it.
        script().answers = {QStringLiteral("-1"), std::nullopt};
        act(w().command("method_settings"));
        QCOMPARE(script().queries.at(0).prompt, QStringLiteral("Введите размер строны симплекса (2)"));
        QCOMPARE(script().texts(), QStringList{QStringLiteral("Значение должно быть положительным!")});
    }

    void mouse_readout_and_map_popup() {
        const int side = w().map().picture().width();
        // The picture's centre maps to the origin.
        w().show_mouse_point(side / 2, side / 2);
        QCOMPARE(w().status().mouse->text(), QStringLiteral("x1 =    0   x2 =    0"));
        act(w().function_command(quadratic));
        w().show_mouse_point(side / 2, side / 2);
        // Once a function is chosen, F is added; at the origin it is 22, as in the table.
        QCOMPARE(w().status().mouse->text(), QStringLiteral("x1 =    0   x2 =    0   F = 22"));

        // Where F overflows, the readout keeps to the coordinates.
        script().answers = {QStringLiteral("1E2500")};
        act(w().command("map_area"));
        // Pixel (0, 0) is the top-left corner, so x1 is negative.
        w().show_mouse_point(0, 0);
        QVERIFY2(w().status().mouse->text().startsWith(QStringLiteral("x1 = -")),
                 qPrintable(w().status().mouse->text()));
        QVERIFY2(!w().status().mouse->text().contains(u'F'), qPrintable(w().status().mouse->text()));
        QVERIFY(script().messages.empty());
        script().answers = {QStringLiteral("15")};
        act(w().command("map_area"));

        // The pop-up's start point is the point the readout showed.
        w().show_mouse_point(side / 4, side / 8);
        // Splitting on spaces gives "x1", "=", value, "x2", "=", value, so the values sit at
        // indices 2 and 5.
        const QStringList parts = w().status().mouse->text().split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(parts.at(0), QStringLiteral("x1"));
        // The pop-up command takes the point the readout last showed as the start point, with the
        // same text in the table.
        act(w().command("map_start_point"));
        QCOMPARE(cell(0, 1), parts.at(2));
        QCOMPARE(cell(0, 2), parts.at(5));
        QVERIFY(parts.at(2).startsWith(u'-'));
        QVERIFY(!parts.at(5).startsWith(u'-'));
    }

    void start_point_dialog_sets_or_keeps_the_point() {
        script().dialog_steps.push_back(point_answer(QStringLiteral("1,5"), QStringLiteral("-2")));
        act(w().command("run_start_point"));
        QCOMPARE(cell(0, 1), QStringLiteral("1,5"));
        QCOMPARE(cell(0, 2), QStringLiteral("-2"));
        // One invalid coordinate refuses the whole answer, leaving both coordinates as they were
        // and warning once.
        script().dialog_steps.push_back(point_answer(QStringLiteral("1,5"), QStringLiteral("x")));
        act(w().command("run_start_point"));
        QCOMPARE(cell(0, 2), QStringLiteral("-2"));
        QCOMPARE(script().texts(), QStringList{QStringLiteral("Введен недопустимый символ!")});
    }

    void far_start_points_and_the_marker() {
        // Outside the map: kept, without a marker; where F cannot be
        // computed: refused with a warning, and the start point, its row and
        // its marker stay. The table, the marker and the task agree.
        act(w().function_command(quadratic));
        script().dialog_steps.push_back(point_answer(QStringLiteral("3"), QStringLiteral("3")));
        act(w().command("run_start_point"));
        // The marker of the start point inside the map is 9 red pixels.
        const int marker = count_colour(picture(), red);
        QCOMPARE(marker, 9);
        struct far_case {
            const char* x1;
            bool kept;
            int red_pixels;  // on the picture afterwards
        };
        // Cases in order: 1E20 and 20 lie outside the map and are kept without a marker; 1E3000
        // overflows and leaves 20; -2 is inside and brings the marker back; 1E3000 is refused
        // again and that marker stays.
        for (const far_case& c :
             {far_case{"1E20", true, 0}, far_case{"20", true, 0}, far_case{"1E3000", false, 0},
              far_case{"-2", true, 9}, far_case{"1E3000", false, 9}}) {
            script().messages.clear();
            const QString before = cell(0, 1);
            script().dialog_steps.push_back(point_answer(QString::fromUtf8(c.x1), QStringLiteral("0")));
            act(w().command("run_start_point"));
            QCOMPARE(cell(0, 1), c.kept ? QString::fromUtf8(c.x1) : before);
            // The task's start point agrees with the table's cell, parsed the same way; read_real
            // failing gives -1, which fails the check.
            QVERIFY(w().task().start_point().get(1, 1) == read_real(cell(0, 1)).value_or(-1));
            QCOMPARE(count_colour(picture(), red), c.red_pixels);
            if (c.kept) {
                QVERIFY2(script().messages.empty(), c.x1);
            } else {
                QCOMPARE(script().messages.size(), size_t(1));
                QCOMPARE(script().messages[0].kind, message::warning);
                QVERIFY2(
                    script().messages[0].text.contains(QStringLiteral("Переполнение с плавающей точкой")),
                    qPrintable(script().messages[0].text));
            }
        }
        // A run from a point far outside the map steps like any other.
        script().messages.clear();
        // Start at 1E20 and take one Newton step with the map drawn; neither a message nor a
        // failed step may follow.
        script().dialog_steps.push_back(point_answer(QStringLiteral("1E20"), QStringLiteral("0")));
        act(w().command("run_start_point"));
        act(w().method_command(newton));
        act(w().command("map_draw"));
        press_f7();
        QCOMPARE(rows(), 2);
        QVERIFY2(script().messages.empty(), qPrintable(script().texts().join(u'|')));
        refresh();
        QVERIFY(w().status().status->text().startsWith(QStringLiteral("Вычисление")));
    }

    void commands_find_the_fault_flags_lowered() {
        // The toolkit may leave floating-point flags raised between two
        // commands; each command, given as the event loop delivers it, must
        // see only its own faults.
        struct flag_case {
            // Case name, used in failure output.
            const char* name;
            // Brings the window into the state the command needs.
            std::function<void()> prepare;
            QAction* command;
            std::function<void()> answer;  // scripted answers for the command's dialog
            // Checks that the command really took effect, not just that no message came.
            std::function<bool()> done;
        };
        // Answers the Nelder-Mead dialog with side 3 and accepts it.
        const auto nelder_mead_ok = [this] {
            script().dialog_steps.push_back([](QDialog& d) {
                dynamic_cast<nelder_mead_dialog&>(d).side_box->setText(QStringLiteral("3"));
                return int(QDialog::Accepted);
            });
        };
        const flag_case cases[] = {
            {"function from the menu", [] {}, w().function_command(quadratic), [] {},
             [this] {
                 // Both the task and the box must have taken the quadratic.
                 return w().task().function() && w().function_box()->currentIndex() == index_of(quadratic);
             }},
            {"simplex side prompt OK", [this] { drawn(rosenbrock, regular_simplex); },
             w().command("method_settings"), [this] { script().answers = {QStringLiteral("3")}; },
             [this] { return dynamic_cast<regular_simplex_method*>(w().task().method())->side() == 3; }},
            {"Nelder-Mead dialog OK", [this] { drawn(quadratic, nelder_mead); },
             w().command("method_settings"), nelder_mead_ok,
             [this] { return w().task().method() != nullptr; }},
            {"region prompt after a new problem", [this] { act(w().command("file_new")); },
             w().command("map_area"), [this] { script().answers = {QStringLiteral("20")}; },
             [this] { return w().view().drawer().area_size() == 20; }},
        };
        for (const flag_case& c : cases) {
            // Each case starts from a new problem so earlier cases leave nothing behind.
            act(w().command("file_new"));
            c.prepare();
            c.answer();
            script().messages.clear();
            refresh();
            // Queued, the command arrives from the event loop, as a user's click does.
            QMetaObject::invokeMethod(c.command, "trigger", Qt::QueuedConnection);
            // The flags are raised after queueing and before delivery, so the command starts with
            // them raised.
            std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
            QCoreApplication::processEvents();
            // Cleared afterwards, so the checks and the next case start with no flags raised.
            std::feclearexcept(FE_ALL_EXCEPT);
            QVERIFY2(script().messages.empty(),
                     qPrintable(QString::fromUtf8(c.name) + u' ' + script().texts().join(u'|')));
            QVERIFY2(c.done(), c.name);
        }
        // A key in the function box: the box and the task name the same function.
        refresh();
        std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        // The key goes to the box with the flags raised; from an empty box the test expects Down
        // to land on the quadratic.
        QTest::keyClick(w().function_box(), Qt::Key_Down);
        std::feclearexcept(FE_ALL_EXCEPT);
        QVERIFY2(script().messages.empty(), qPrintable(script().texts().join(u'|')));
        QCOMPARE(w().function_box()->currentIndex(), index_of(quadratic));
        QVERIFY(w().task().function() != nullptr);
    }

    void bars_and_table_hide_and_show() {
        struct bar {
            QAction* action;
            QWidget* widget;
        };
        // The results table, tool bar and status bar each have a view toggle that hides and shows
        // them.
        for (const bar& b : {bar{w().command("view_results"), &w().table()},
                             bar{w().command("view_tool_bar"), w().tool_bar()},
                             bar{w().command("view_status_bar"), w().statusBar()}}) {
            // Direct triggers: the view toggles are enabled in every state.
            b.action->trigger();
            refresh();
            QVERIFY(!b.action->isChecked());
            QVERIFY(!b.widget->isVisible());
            b.action->trigger();
            refresh();
            QVERIFY(b.widget->isVisible());
        }
    }

    void an_escaping_exception_goes_to_the_error_box() {
        // The step evaluates Rosenbrock's F at the overflowing start point; the exception reaches
        // the application's error box.
        start_where_rosenbrock_overflows();
        press_f7();
        QCOMPARE(script().messages.size(), size_t(1));
        QCOMPARE(script().messages[0].kind, message::error);
        QCOMPARE(script().messages[0].text, QString::fromUtf8(e_overflow().what()));
        // The failed step adds no row.
        QCOMPARE(rows(), 1);
        // The program goes on.
        script().dialog_steps.push_back(point_answer(QStringLiteral("1"), QStringLiteral("2")));
        act(w().command("run_start_point"));
        QCOMPARE(cell(0, 1), QStringLiteral("1"));
        press_f7();
        QCOMPARE(rows(), 2);
        // After a valid start point the next step works and no new message appears.
        QCOMPARE(script().messages.size(), size_t(1));
    }

    void lowered_and_raised_digits() {
        // Ink rows of the letter and of the digit drawn after it.
        struct ink {
            // Sentinels: top starts above any row and bottom at -1, so min and max replace them
            // with the first ink pixel found.
            int top = 1 << 20, bottom = -1;
        };
        // Draws the markup with the indexed-text renderer into an 80 by 40 image and splits ink
        // columns at the width of the first split_after characters, so the letter's ink lands left
        // of the split and the index's right of it.
        const auto measure = [](const QString& markup, int split_after) {
            QImage image(80, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(20);
            p.setFont(font);
            p.setPen(Qt::black);
            draw_indexed_text(p, parse_indexed(markup), QRect(0, 0, 80, 40), Qt::white);
            const int split = QFontMetrics(font).horizontalAdvance(markup.left(split_after));
            p.end();
            ink letter, digit;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        ink& i = x < split ? letter : digit;
                        i.top = std::min(i.top, y);
                        i.bottom = std::max(i.bottom, y);
                    }
            return std::pair{letter, digit};
        };
        const auto [F, index] = measure(QStringLiteral("F_1"), 1);
        // The index ends lower than the letter and is shorter, as a subscript is.
        QVERIFY(index.bottom > F.bottom);                      // lowered
        QVERIFY(index.bottom - index.top < F.bottom - F.top);  // smaller
        const auto [G, power] = measure(QStringLiteral("F^2"), 1);
        // The power ends higher than the letter and starts no more than one row below its top.
        QVERIFY(power.bottom < G.bottom);  // raised
        QVERIFY(power.top <= G.top + 1);

        // The table's heading of column 3 is drawn, not left blank.
        QHeaderView* header = w().table().horizontalHeader();
        const QImage heading = header->grab().toImage();
        const int x0 = header->sectionViewportPosition(3);
        int dark = 0;
        for (int y = 0; y < heading.height(); ++y)
            for (int x = x0; x < x0 + header->sectionSize(3); ++x) dark += qGray(heading.pixel(x, y)) < 100;
        QVERIFY(dark > 20);
    }
};

int main(int argc, char** argv) {
    // The offscreen platform is used unless one is already set, so the tests run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lab_application app(argc, argv);  // the error box of escaping exceptions
    main_window_test test;
    // Runs every private slot in declaration order, each between init() and cleanup(), and returns
    // the number of failed tests.
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_uitest.moc"
