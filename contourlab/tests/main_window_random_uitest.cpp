// Two main windows driven through the same long random sequences of the
// commands each one offers, the way a student gives them (tool buttons,
// keys in the selector boxes, menu items, the timer, the mouse over the
// map). Before every command the first window gets all floating-point
// fault flags raised, as the toolkit's own event handling may leave them;
// the second gets them lowered. Both must answer alike: the same messages
// (so an error box comes only from a command's own arithmetic, which fails
// in both), the same step table and state. After every command each window
// must agree with itself: its selector boxes and catalogue menus with its
// task's objects, its table with the task's table, its status bar with the
// task's status.

#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"
#include "plot/draw/qt_map_view.h"
#include "scripted_user.h"
#include "task/number_text.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/method_settings_dialogs.h"
#include "ui/results_model.h"
#include "ui/status_panels.h"
#include "window_fixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cfenv>
#include <climits>
#include <memory>
#include <random>
#include <typeinfo>

using namespace contourlab;
using contourlab::testing::message;
using contourlab::testing::point_answer;
using contourlab::testing::scripted_session;
using contourlab::testing::scripted_user;

namespace {

// The fault flags raised before each command in the first window; inexact and underflow are not
// among them.
constexpr int faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The answers a command's dialogs get, chosen once and given to both windows.
struct answers {
    // Handed in order to the scripted user for the command's text prompts; std::nullopt marks a
    // prompt given no chosen text.
    std::vector<std::optional<QString>> texts;          // value prompts
    // Each receives the dialog shown and returns its result code, in the order the command's
    // dialogs appear.
    std::vector<std::function<int(QDialog&)>> dialogs;  // point, settings and about dialogs
};

// Drives two windows through one random command sequence: rng_ is seeded per data row, so each
// seed repeats the same commands, and step_name_ labels every failure with the seed, the command's
// index and the command.
class random_windows : public QObject {
    Q_OBJECT

    std::unique_ptr<scripted_session> user_;
    // raised_ gets its commands with the faults raised, lowered_ with every flag cleared; both use
    // the one scripted user in user_, whose script give resets before each command.
    std::unique_ptr<main_window> raised_, lowered_;
    std::mt19937 rng_;
    QString step_name_;

    // Uniform integer in [0, n - 1]; n must be at least 1, which holds for every call here.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    template <typename T>
    T pick(std::initializer_list<T> choices) {
        // Chooses one element of the braced list, each with equal chance.
        return *(choices.begin() + pick(choices.size()));
    }
    // user_ must be set, which init does before each test function.
    scripted_user& script() { return **user_; }

    // A command for one window, given the same way and the same answers to both.
    using command = std::function<void(main_window&)>;

    // The order matters: the idle refresh runs before the flags are set, so the command alone
    // starts with them raised or cleared; processEvents delivers whatever the command posted
    // before the flags are cleared; said gets the messages only after the closing refresh, so
    // messages from either refresh count too.
    void give(main_window& w, const command& c, const answers& a, bool raise, std::vector<message>& said) {
        script().messages.clear();
        script().answers.clear();
        script().dialog_steps.clear();
        for (const auto& t : a.texts) script().answers.push_back(t);
        for (const auto& d : a.dialogs) script().dialog_steps.push_back(d);
        w.update_controls();  // the idle refresh before a user's command
        if (raise) {
            std::feraiseexcept(faults);
        } else {
            std::feclearexcept(FE_ALL_EXCEPT);
        }
        c(w);
        QCoreApplication::processEvents();
        // The flags raised here were for the command; the checks below compute too.
        std::feclearexcept(FE_ALL_EXCEPT);
        w.update_controls();
        said = script().messages;
        // unexpected counts requests beyond the scripted answers; it is reset so the next command
        // starts from zero. A failure here returns only from give, which is why the caller checks
        // QTest::currentTestFailed.
        QVERIFY2(script().unexpected == 0, qPrintable(step_name_ + " asked more than was scripted"));
        script().unexpected = 0;
    }

    // Commands arrive as events, as from the user: a click on a tool button,
    // a key in a selector box, or a menu item's trigger posted to the loop.
    static void click(main_window& w, QAction* action) {
        // The click goes through the tool button bound to the action, as a user's would.
        QWidget* button = w.tool_bar()->widgetForAction(action);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The mouse over the map, at a share of its side (the event a move there
    // brings, sent to this window's map whatever window the cursor is over).
    static void move_mouse(main_window& w, int fx, int fy, int parts) {
        // Both coordinates use the picture's width, so the points form a square grid; with parts 8
        // and fx 4 the point lies at half the side, and fx = parts reaches the far edge.
        const int side = w.map().picture().width();
        const QPoint at(side * fx / parts, side * fy / parts);
        // Scrolls the map so the point is in view before the move arrives there.
        w.map().ensureVisible(at.x(), at.y());
        // The event carries the local point and its global position; sendEvent delivers it at
        // once, not through the queue.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w.map().picture().mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&w.map().picture(), &move);
    }
    static void menu(QAction* action) {
        // A queued trigger runs from the event loop as a real menu choice would; processEvents
        // delivers it before menu returns.
        QMetaObject::invokeMethod(action, "trigger", Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }

    // Where a window's box, menu and task must agree.
    void check_agreement(main_window& w, const QString& which) {
        const QString where = step_name_ + u' ' + which;
        optimization_task& t = w.task();
        const int f = w.function_box()->currentIndex();
        // The box has no current item exactly when the task has no function.
        QVERIFY2((f >= 0) == (t.function() != nullptr), qPrintable(where + " function box"));
        if (f >= 0) {
            QVERIFY2(w.function_command(*function_kind_at(f))->isChecked(), qPrintable(where));
            // The box's function is identified by comparing the solution point of the task's
            // function with that of a fresh function of the box's kind.
            const point2 a = t.function()->get_solution(),
                         b = create_function(*function_kind_at(f))->get_solution();
            QVERIFY2(a.x1 == b.x1 && a.x2 == b.x2,
                     qPrintable(where + " function box names another function"));
        } else {
            for (QAction* item : w.function_commands()) QVERIFY2(!item->isChecked(), qPrintable(where));
        }
        const int m = w.method_box()->currentIndex();
        QVERIFY2((m >= 0) == (t.method() != nullptr), qPrintable(where + " method box"));
        if (m >= 0) {
            QVERIFY2(w.method_command(*method_kind_at(m))->isChecked(), qPrintable(where));
            // typeid of the dereferenced pointers compares the dynamic types of the two methods.
            QVERIFY2(typeid(*t.method()) == typeid(*create_method(*method_kind_at(m))),
                     qPrintable(where + " method box names another method"));
        }
        // The table on screen is the task's table.
        const results_table& table = t.table();
        // The model shows table rows from 1 on: table row r is model row r - 1, and table row 0 is
        // not in the model.
        QCOMPARE(w.model().rowCount(), table.row_count() - 1);
        // Samples rows at a stride of row_count / 7, at least 1: with 50 rows the stride is 7 and
        // rows 1, 8, ..., 43 are checked.
        for (int r = 1; r < table.row_count(); r += std::max(1, table.row_count() / 7))
            for (int c = 0; c < results_table::column_count; ++c)
                QCOMPARE(w.model().data(w.model().index(r - 1, c)).toString(),
                         QString::fromStdString(table.cell(c, r)));
        // The start row shows the start point, and F only of the current
        // function at that point.
        QCOMPARE(w.model().data(w.model().index(0, 1)).toString(),
                 QString::fromStdString(format_general(t.start_point().get(1, 1), ',')));
        // The F column of the start row may be empty; when it is not, there must be a function and
        // the text must be its value at the start point to 6 digits.
        const QString f_start = w.model().data(w.model().index(0, 3)).toString();
        if (!f_start.isEmpty()) {
            QVERIFY2(t.function(), qPrintable(where + " F without a function"));
            const long double value = t.function()->value(t.start_point());
            QCOMPARE(f_start, QString::fromStdString(format_general(value, ',', 6)));
        }
        QCOMPARE(w.status().status->text(), QString::fromStdString(t.status_text()));
        QCOMPARE(w.command("map_draw")->isChecked(), t.map_shown());
    }

    // The two tasks must match cell by cell, in status, in finished and automatic state, and the
    // windows in box indices and zoom.
    void compare_windows() {
        optimization_task& a = raised_->task();
        optimization_task& b = lowered_->task();
        QCOMPARE(a.table().row_count(), b.table().row_count());
        for (int r = 1; r < a.table().row_count(); ++r)
            for (int c = 0; c < results_table::column_count; ++c)
                QVERIFY2(a.table().cell(c, r) == b.table().cell(c, r),
                         qPrintable(QStringLiteral("%1: row %2 column %3: %4 / %5")
                                        .arg(step_name_)
                                        .arg(r)
                                        .arg(c)
                                        .arg(QString::fromStdString(a.table().cell(c, r)),
                                             QString::fromStdString(b.table().cell(c, r)))));
        QCOMPARE(a.status_text(false), b.status_text(false));
        QCOMPARE(a.finished(), b.finished());
        QCOMPARE(a.auto_on(), b.auto_on());
        QCOMPARE(raised_->function_box()->currentIndex(), lowered_->function_box()->currentIndex());
        QCOMPARE(raised_->method_box()->currentIndex(), lowered_->method_box()->currentIndex());
        QCOMPARE(raised_->view().zoom(), lowered_->view().zoom());
    }

    // One command the window offers now, with its answers.
    std::pair<command, answers> next(main_window& w) {
        enum kind {
            fn_box,
            fn_menu,
            meth_box,
            meth_menu,
            draw,
            start,
            popup,
            tolerance,
            step,
            f7,
            autotoggle,
            tick,
            complete,
            restart,
            renew,
            params,
            area,
            grid,
            levels,
            zoom,
            mouse,
            about
        };
        // Each enabled kind goes in weight times, so a uniform pick favours heavier kinds: with
        // only fn_box (2), draw (3), zoom (1) and mouse (2) usable, draw comes 3 times in 8.
        std::vector<kind> usable;
        const auto offer = [&](kind k, bool enabled, int weight = 1) {
            if (enabled)
                for (int i = 0; i < weight; ++i) usable.push_back(k);
        };
        offer(fn_box, w.function_box()->isEnabled(), 2);
        offer(fn_menu, w.function_command(function_kind::quadratic)->isEnabled());
        offer(meth_box, w.method_box()->isEnabled(), 2);
        offer(meth_menu, w.method_command(method_kind::steepest_descent)->isEnabled());
        offer(draw, w.command("map_draw")->isEnabled(), 3);
        offer(start, w.command("run_start_point")->isEnabled());
        offer(popup, w.command("map_start_point")->isEnabled());
        offer(tolerance, w.command("run_tolerance")->isEnabled());
        offer(step, w.command("run_step")->isEnabled(), 6);
        offer(f7, w.command("run_step")->isEnabled(), 2);
        offer(autotoggle, w.command("run_auto")->isEnabled());
        offer(tick, w.task().auto_on(), 3);
        offer(complete, w.command("run_complete")->isEnabled());
        offer(restart, w.command("run_restart")->isEnabled(), 2);
        // renew comes 1 time in 20 and about 1 time in 30; these draws advance rng_ on every call,
        // whichever kind is then chosen.
        offer(renew, pick(20) == 0);
        offer(params, w.command("method_settings")->isEnabled(), 2);
        offer(area, w.command("map_area")->isEnabled());
        offer(grid, w.command("map_grid")->isEnabled());
        offer(levels, w.command("map_levels")->isEnabled());
        offer(zoom, true);
        offer(mouse, true, 2);
        offer(about, pick(30) == 0);

        answers a;
        const auto text = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
        // usable is never empty, since zoom and mouse are always offered.
        const kind chosen = usable[pick(usable.size())];
        const bool function = chosen == fn_box || chosen == fn_menu;
        switch (chosen) {
            case fn_box:
            case meth_box: {
                // One item down, one up, or to the last.
                const Qt::Key key = pick({Qt::Key_Down, Qt::Key_Up, Qt::Key_End});
                step_name_ = function ? "function box" : "method box";
                return {[key, function](main_window& w) {
                            QTest::keyClick(function ? w.function_box() : w.method_box(), key);
                        },
                        a};
            }
            case fn_menu:
            case meth_menu: {
                // Any item of the catalogue, whether or not it is enabled.
                const int i = int(pick(function ? function_count : method_count));
                step_name_ = (function ? "function menu " : "method menu ") + QString::number(i);
                return {[i, function](main_window& w) {
                            menu((function ? w.function_commands() : w.method_commands())[i]);
                        },
                        a};
            }
            case draw:
                step_name_ = "draw";
                return {[](main_window& w) { click(w, w.command("map_draw")); }, a};
            case start: {
                // Numbers use a comma as the decimal separator, as the checks' format_general with
                // ',' does; the third argument of point_answer is true three times in four.
                const char* x1 = pick({"-2", "1,5", "0", "3", "1E20", "1E1300"});
                const char* x2 = pick({"4", "-1", "0,25", "2"});
                a.dialogs.push_back(point_answer(QString::fromUtf8(x1), QString::fromUtf8(x2), pick(4) != 0));
                step_name_ = QStringLiteral("start point %1; %2").arg(x1, x2);
                return {[](main_window& w) { click(w, w.command("run_start_point")); }, a};
            }
            case popup: {
                // pick(9) gives 0 to 8, eighths of the side including both edges.
                const int fx = int(pick(9)), fy = int(pick(9));
                step_name_ = "start point from the map";
                return {[fx, fy](main_window& w) {
                            move_mouse(w, fx, fy, 8);
                            menu(w.command("map_start_point"));
                        },
                        a};
            }
            case tolerance:
                a.texts.push_back(text(pick({"1E-5", "0,001", "0,1", "1E-9"})));
                step_name_ = "tolerance";
                return {[](main_window& w) { menu(w.command("run_tolerance")); }, a};
            case step:
                step_name_ = "step";
                return {[](main_window& w) { click(w, w.command("run_step")); }, a};
            case f7:
                step_name_ = "F7";
                // The key goes to the window itself, so it is made active and waited for before F7
                // is sent.
                return {[](main_window& w) {
                            w.activateWindow();
                            QVERIFY(QTest::qWaitForWindowActive(&w));
                            QTest::keyClick(&w, Qt::Key_F7);
                        },
                        a};
            case autotoggle:
                step_name_ = "automatic";
                return {[](main_window& w) { click(w, w.command("run_auto")); }, a};
            case tick:
                step_name_ = "timer";
                return {[](main_window& w) {
                            // A queued call of auto_step stands in for a timer tick; it is offered
                            // only while automatic stepping is on.
                            QMetaObject::invokeMethod(&w, "auto_step", Qt::QueuedConnection);
                            QCoreApplication::processEvents();
                        },
                        a};
            case complete:
                // The student switches the run off again at its first pause.
                step_name_ = "complete run";
                // The single shot is queued before the click, so it fires the first time the run
                // hands control to the event loop, and triggering the same action again switches
                // the run off.
                return {[](main_window& w) {
                            QTimer::singleShot(0, w.command("run_complete"), &QAction::trigger);
                            click(w, w.command("run_complete"));
                        },
                        a};
            case restart:
                step_name_ = "restart";
                return {[](main_window& w) { click(w, w.command("run_restart")); }, a};
            case renew:
                step_name_ = "new problem";
                return {[](main_window& w) { click(w, w.command("file_new")); }, a};
            case params: {
                const int result = int(pick(3));  // OK, Cancel, defaults
                // Simplex side text, or std::nullopt one time in three.
                a.texts.push_back(pick(3) ? text(pick({"0,5", "1", "3"})) : std::nullopt);  // simplex side
                a.dialogs.push_back(
                    [result, side = pick({"0,5", "2", "4"}), kind = int(pick(3))](QDialog& d) {
                        if (auto* nm = dynamic_cast<nelder_mead_dialog*>(&d)) {
                            nm->side_box->setText(QString::fromUtf8(side));
                            if (!nm->side_box->validate()) return int(QDialog::Rejected);
                        } else if (auto* ls = dynamic_cast<line_search_dialog*>(&d)) {
                            ls->kind->button(kind)->click();
                        }
                        return result == 0   ? int(QDialog::Accepted)
                               : result == 1 ? int(QDialog::Rejected)
                                             : defaults_result;
                    });
                step_name_ = "method parameters";
                return {[](main_window& w) { click(w, w.command("method_settings")); }, a};
            }
            case area:
                // Region text, or std::nullopt one time in four; grid and levels below follow the
                // same rule.
                a.texts.push_back(pick(4) ? text(pick({"10", "15", "20"})) : std::nullopt);
                step_name_ = "region";
                return {[](main_window& w) { menu(w.command("map_area")); }, a};
            case grid:
                a.texts.push_back(pick(4) ? text(pick({"300", "1000", "2000"})) : std::nullopt);
                step_name_ = "grid";
                return {[](main_window& w) { menu(w.command("map_grid")); }, a};
            case levels:
                a.texts.push_back(pick(4) ? text(pick({"10", "20", "30"})) : std::nullopt);
                step_name_ = "levels";
                return {[](main_window& w) { menu(w.command("map_levels")); }, a};
            case zoom: {
                const bool larger = pick(2);
                step_name_ = larger ? "zoom in" : "zoom out";
                return {[larger](main_window& w) {
                            QAction* action =
                                larger ? w.command("view_zoom_larger") : w.command("view_zoom_smaller");
                            // A disabled action is skipped in both windows alike, so the command
                            // may do nothing.
                            if (action->isEnabled()) click(w, action);
                        },
                        a};
            }
            case mouse: {
                // pick(17) gives 0 to 16, sixteenths of the side including both edges.
                const int fx = int(pick(17)), fy = int(pick(17));
                step_name_ = "mouse";
                return {[fx, fy](main_window& w) { move_mouse(w, fx, fy, 16); }, a};
            }
            case about:
                a.dialogs.push_back([](QDialog&) { return int(QDialog::Accepted); });
                step_name_ = "about";
                return {[](main_window& w) { menu(w.command("help_about")); }, a};
        }
        // Every enumerator returns inside the switch, so control does not reach this line.
        return {};
    }

private slots:
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }

    // Each test function starts with a fresh scripted session and two freshly shown windows.
    void init() {
        user_ = std::make_unique<scripted_session>();
        for (auto* w : {&raised_, &lowered_}) {
            QVERIFY(contourlab::testing::show_window(*w, 240, QSize(700, 450)));
            // Only the commands given here step: the timer's own ticks would
            // come to the two windows at different moments.
            (*w)->step_timer()->setInterval(INT_MAX);
        }
    }

    // The flags are cleared so a test that stops midway does not leave them raised.
    void cleanup() {
        raised_.reset();
        lowered_.reset();
        user_.reset();
        std::feclearexcept(FE_ALL_EXCEPT);
    }

    void commands_in_any_order_answer_alike_with_stale_flags_data() {
        QTest::addColumn<unsigned>("seed");
        // Three seeds, each its own data row with its own command sequence.
        for (unsigned seed : {1u, 2u, 3u}) QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void commands_in_any_order_answer_alike_with_stale_flags() {
        QFETCH(unsigned, seed);
        rng_.seed(seed);
        int errors = 0;
        for (int i = 0; i < 150; ++i) {
            // The command is chosen from what the lowered window offers and given first to the
            // raised one; compare_windows afterwards checks that both still agree.
            auto [c, a] = next(*lowered_);
            step_name_ = QStringLiteral("seed %1 command %2: ").arg(seed).arg(i) + step_name_;
            std::vector<message> said_raised, said_lowered;
            give(*raised_, c, a, true, said_raised);
            give(*lowered_, c, a, false, said_lowered);
            // A failed check in give or in a command returns only from that function, so the loop
            // stops here at the first failure.
            if (QTest::currentTestFailed()) return;
            QVERIFY2(
                said_raised.size() == said_lowered.size(),
                qPrintable(
                    step_name_ +
                    QStringLiteral(": %1 messages / %2").arg(said_raised.size()).arg(said_lowered.size())));
            for (std::size_t k = 0; k < said_raised.size(); ++k) {
                QVERIFY2(said_raised[k].kind == said_lowered[k].kind &&
                             said_raised[k].text == said_lowered[k].text,
                         qPrintable(step_name_ + ": " + said_raised[k].text + " / " + said_lowered[k].text));
                // Counts the error boxes; by this point the two windows' messages have been shown
                // to match.
                errors += said_raised[k].kind == message::error;
            }
            check_agreement(*raised_, QStringLiteral("(raised)"));
            check_agreement(*lowered_, QStringLiteral("(lowered)"));
            compare_windows();
            if (QTest::currentTestFailed()) return;
        }
        // Error boxes come only from a step's own faults, seldom.
        QVERIFY(errors < 10);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Runs offscreen unless a platform is already set in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lab_application app(argc, argv);  // commands reach their handlers through its notify
    random_windows test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_random_uitest.moc"
