// The main window's commands: build, run, start/step playback, restart,
// the start point, the method choice, the texts of the labels, the status
// bar and the step table.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "dialogs/coefficients_dialog.h"
#include "dialogs/constraints_dialog.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/line_search_dialog.h"
#include "dialogs/method_settings_dialog.h"
#include "dialogs/number_text.h"
#include "dialogs/start_point_dialog.h"
#include "dialogs/tolerance_dialog.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/surface.h"
#include "scripted_interaction.h"
#include "view/main_window.h"
#include "view/scene.h"
#include "view/step_table.h"

using namespace relieflab;

namespace {

// Reads a cell's display text from the step table's model. The grid counts its heading as row 0,
// so grid row k + 1 is model row k; for example, step n is read as cell(w, n + 1, col).
QString cell(const main_window& w, int grid_row, int col) {
    // Grid row 1 is the start point, row i + 1 step i; row 0 is the heading.
    return w.table()->index(grid_row - 1, col).data().toString();
}

}  // namespace

// Each test slot gets a fresh main window and a fresh scripted interaction from init(). Tests that
// open dialogs set the interaction's script, or call answer(), before triggering the action. They
// then check the dialog titles, warnings and notices the interaction recorded.
class WindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. Every expected number text here uses a comma as the decimal
    // point ("-2,0000", "57,00100000"), so the default locale must be Russian before any window
    // formats a value.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // QtTest calls this before every test function and before every data row. No window state, log
    // or recorded dialog carries over from one case to the next.
    void init() {
        window_ = std::make_unique<main_window>();
        interaction_ = std::make_unique<testing::ScriptedInteraction>();
    }
    // Destroys the interaction first, then the window, after each test or data row.
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    // Checks a window that has been constructed but not used. No function is built and neither
    // combo box has a selection (index -1). The step table has only its heading and start row, and
    // the 3D view is on.
    void start_state() {
        main_window& w = *window_;
        QVERIFY(!w.session().problem.function);  // nothing built yet
        QVERIFY(!w.session().built);
        QCOMPARE(w.function_box()->currentIndex(), -1);
        QCOMPARE(w.method_box()->currentIndex(), -1);
        QCOMPARE(w.function_box()->count(), 3);
        QCOMPARE(w.method_box()->itemText(6), QStringLiteral("Деформируемого многогранника"));
        QCOMPARE(w.log_steps_label()->text(), QStringLiteral("0"));
        QCOMPARE(w.position_label()->text(), QStringLiteral("0"));
        // Two grid rows means the heading plus the start-point row, since no step has been
        // computed yet.
        QCOMPARE(w.table()->grid_row_count(), 2);
        QCOMPARE(w.table()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("-|grad(X)|"));
        QVERIFY(w.state().perspective);
        // The next run starts from the default start point, and row 1 says so.
        QCOMPARE(w.session().start.count, 2);
        QCOMPARE(cell(w, 1, 1), QStringLiteral("-2,0000"));
        QCOMPARE(cell(w, 1, 2), QStringLiteral("1,0000"));
        // The window opens at this fixed size; last_rows_are_computed_steps checks later that the
        // width stays 924.
        QCOMPARE(w.size(), QSize(924, 703));
    }

    // Each row gives a function kind, the coefficients to store and the formula the window must
    // show. Zero coefficients drop their term. The row names say that a positive term which comes
    // first keeps its "+". In the last row, a = 0 and d = 0 leave only "+4*(-2)^2".
    void formula_text_data() {
        QTest::addColumn<function_kind>("func");
        QTest::addColumn<QVector<double>>("coef");
        QTest::addColumn<QString>("formula");
        QTest::newRow("quadratic start set")
            << function_kind::quadratic << QVector<double>{6, 3, -4, 8.944, 17.889, 22}
            << "6*x1^2+3*x2^2-4*x1*x2+8,944*x1+17,889*x2+22";
        QTest::newRow("zero terms; positive term first gets +")
            << function_kind::quadratic << QVector<double>{0, 3, 0, -1.5, 0, 0} << "+3*x2^2-1,5*x1";
        QTest::newRow("biquadratic start set")
            << function_kind::biquadratic << QVector<double>{6, -4, 3, -8.944, -17.889, 22}
            << "6*x1^4-4*x1^2*x2^2+3*x2^4-8,944*x1^2-17,889*x2^2+22";
        QTest::newRow("Rosenbrock start set")
            << function_kind::rosenbrock << QVector<double>{10, -1, 1, 1, -1}
            << "10*(x1^2-1*x2)^2+1*(1*x1-1)^2";
        QTest::newRow("Rosenbrock b = 0, e = 0")
            << function_kind::rosenbrock << QVector<double>{2, 0, 0.5, 3, 0} << "2*(x1^2)^2+0,5*(3*x1)^2";
        QTest::newRow("Rosenbrock a = 0, d = 0")
            << function_kind::rosenbrock << QVector<double>{0, 1, 4, 0, -2} << "+4*(-2)^2";
    }
    // Stores the row's coefficients in the session, then builds the function. The same formula,
    // after the "  f(X)=" prefix, must appear both as the formula text and as the status bar text.
    void formula_text() {
        QFETCH(function_kind, func);
        QFETCH(QVector<double>, coef);
        QFETCH(QString, formula);
        // The reference writes straight into the window's own problem, so choose_function sees
        // these values. Only the first coef.size() entries of the chosen set are overwritten.
        coefficient_sets& k = window_->session().problem.coefficients;
        for (int i = 0; i < coef.size(); ++i) {
            if (func == function_kind::quadratic) k.quadratic[i] = coef[i];
            if (func == function_kind::biquadratic) k.biquadratic[i] = coef[i];
            if (func == function_kind::rosenbrock) k.rosenbrock[i] = coef[i];
        }
        window_->choose_function(func);
        QVERIFY(window_->session().problem.function == func);
        QCOMPARE(window_->formula_text(), "  f(X)=" + formula);
        QCOMPARE(window_->status_text(), "  f(X)=" + formula);
    }

    // fixed_text(value, precision, decimals) is expected to round to `precision` significant
    // digits first, then print `decimals` places. So 123.456789 with precision 6 becomes 123.457,
    // printed as "123,4570". A value with more integer digits than the precision switches to
    // exponent form: 1234567.5 gives "1,23457E+06". NaN and infinity get upper-case words.
    void number_texts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded to the precision first") << 123.456789 << 6 << 4 << "123,4570";
        QTest::newRow("padded with zeros") << -0.5 << 6 << 4 << "-0,5000";
        QTest::newRow("many decimals") << 57.001 << 10 << 8 << "57,00100000";
        QTest::newRow("too many integer digits") << 1234567.5 << 6 << 4 << "1,23457E+06";
        QTest::newRow("not a number") << std::nan("") << 6 << 4 << "NAN";
        QTest::newRow("infinity") << -HUGE_VAL << 8 << 6 << "-INF";
    }
    void number_texts() {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(fixed_text(value, precision, decimals), text);
    }

    // read_number returns an empty string on success and the error text on failure. It trims
    // spaces and accepts both comma and point.
    void numbers_read_in_the_locale() {
        double v = 0;
        QVERIFY(read_number(QStringLiteral(" -1,25 "), v).isEmpty());
        QCOMPARE(v, -1.25);
        QVERIFY(read_number(QStringLiteral("1.5"), v).isEmpty());  // a point too
        QCOMPARE(v, 1.5);
        QCOMPARE(read_number(QStringLiteral(""), v), QStringLiteral("«» не является числом"));
        // A failed read leaves the target untouched: v still holds 1.5 from the previous call.
        QCOMPARE(v, 1.5);
        QCOMPARE(general_text(17.889), QStringLiteral("17,889"));
        // general_text prints as few decimals as the value needs and no thousands separator, as
        // 1234567,125 shows.
        QCOMPARE(general_text(1234567.125), QStringLiteral("1234567,125"));  // no group separator
    }

    // Building with no function chosen still marks the session as built. The status bar then shows
    // only the bare "  f(X)=" prefix.
    void build_with_nothing_chosen() {
        window_->build_surface();
        QVERIFY(!window_->session().problem.function);  // built with no function chosen
        QVERIFY(window_->session().built);
        QCOMPARE(window_->status_text(), QStringLiteral("  f(X)="));
    }

    // After an automatic run the playback stands at the last step k. Both counters show k, and the
    // table holds k + 2 grid rows: heading, start row and k step rows.
    void automatic_run_shows_the_whole_log() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::steepest_descent);
        const int k = log().step_count;
        QVERIFY(k > 3);
        QCOMPARE(w.state().current_step, k);
        QVERIFY(w.state().show_path);
        QCOMPARE(w.log_steps_label()->text(), QString::number(k));
        QCOMPARE(w.position_label()->text(), QString::number(k));
        QCOMPARE(w.table()->grid_row_count(), k + 2);
        QVERIFY(w.timing_label()->text().startsWith(QStringLiteral(" Время расчета: ")));
        QVERIFY(w.timing_label()->text().endsWith(QStringLiteral(" мс")));
        // Start row and the last step, in the fixed formats with a comma.
        QCOMPARE(cell(w, 1, 0), QString());
        QCOMPARE(cell(w, 1, 1), QStringLiteral("-2,0000"));
        QCOMPARE(cell(w, 1, 2), QStringLiteral("1,0000"));
        // The start row prints f with 8 decimals, while step rows print it with 6 (see the check
        // on the last row's column 3). At the default start (-2, 1) this gives "57,00100000".
        QCOMPARE(cell(w, 1, 3), QStringLiteral("57,00100000"));
        QCOMPARE(cell(w, k + 1, 0), QString::number(k));
        // Log records run from 0 (the start) to step_count, so records[k] is the last step shown
        // in grid row k + 1.
        QCOMPARE(cell(w, k + 1, 1), QLocale().toString(log().records[k].x1, 'f', 4));
        QCOMPARE(cell(w, k + 1, 3), QLocale().toString(log().records[k].f, 'f', 6));
        // The last row is selected.
        QCOMPARE(w.step_view()->selectionModel()->selectedRows().value(0).row(), k);
    }

    // restart() returns to step 0 but keeps the path visible. Each step_forward() adds exactly one
    // table row, up to k.
    void step_playback_stays_at_the_last_step() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::steepest_descent);
        const int k = log().step_count;
        w.restart();
        QCOMPARE(w.state().current_step, 0);
        QVERIFY(w.state().show_path);
        for (int n = 1; n <= k; ++n) {
            w.step_forward();
            QCOMPARE(w.state().current_step, n);
            QCOMPARE(w.table()->grid_row_count(), n + 2);
            QCOMPARE(w.position_label()->text(), QString::number(n));
            QCOMPARE(cell(w, n + 1, 0), QString::number(n));
        }
        // One more step past the end is ignored: the step stays at k and no row is added.
        w.step_forward();
        QCOMPARE(w.state().current_step, k);
        QCOMPARE(w.table()->grid_row_count(), k + 2);
    }

    // With the log emptied by hand, the first step_forward() must compute a fresh run itself and
    // still land on step 1.
    void first_step_before_any_run() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);  // the build leaves the centring run's log behind
        testing::select_method(w, method_kind::steepest_descent);
        // Clearing the log removes the steps the build left behind, so the step below cannot reuse
        // them.
        w.session().log().clear();
        w.step_forward();
        QCOMPARE(w.state().current_step, 1);
        QVERIFY(w.state().show_path);
    }

    // The table lists exactly the steps the path shows: restart goes back to
    // the start row; a build drops the log, and row 1 still shows the start
    // point of the next run, at the new function's value.
    void restart_and_build_cut_the_table() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        set_start(-2, 1);
        // Running from the method choice also selects the method in the combo box; conjugate
        // gradients sits at index 1.
        w.choose_method_and_run(method_kind::conjugate_gradients);
        QCOMPARE(w.method_box()->currentIndex(), 1);
        QVERIFY(w.session().playback.shown_settings().method == method_kind::conjugate_gradients);
        QVERIFY(w.table()->grid_row_count() > 2);
        // Restart trims the table back to the heading and the start row, and resets the position
        // label to "0".
        w.restart();
        QCOMPARE(w.table()->grid_row_count(), 2);
        QCOMPARE(w.position_label()->text(), QStringLiteral("0"));
        QVERIFY(w.state().show_path);
        // Building a different function drops the log and hides the path. The start row is
        // recomputed at the new function's value, formatted with precision 10 and 8 decimals, at
        // the same start point (-2, 1).
        w.choose_function(function_kind::rosenbrock);
        QCOMPARE(w.table()->grid_row_count(), 2);
        QVERIFY(!w.state().show_path);
        QCOMPARE(cell(w, 1, 1), QStringLiteral("-2,0000"));
        QCOMPARE(cell(w, 1, 2), QStringLiteral("1,0000"));
        QCOMPARE(cell(w, 1, 3), fixed_text(target_value(w.session().problem, make_vector(2, -2, 1)), 10, 8));
        QCOMPARE(w.log_steps_label()->text(), QStringLiteral("0"));
    }

    // Picking another method after a run sends the playback back to step 0.
    void another_method_resets_the_playback() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        set_start(-2, 1);
        w.choose_method_and_run(method_kind::steepest_descent);
        QVERIFY(w.state().current_step > 0);
        testing::pick_method(w, method_kind::davidon_fletcher_powell);
        QCOMPARE(w.state().current_step, 0);
        QCOMPARE(w.position_label()->text(), QStringLiteral("0"));
    }

    // The script fills both fields, using a comma in one and a point in the other, then presses OK
    // and returns the dialog's result. The window must take (1.5, -0.5) as its start point,
    // recompute the start value there and show "1,5000" in row 1.
    void start_point_dialog_sets_the_start() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        interaction_->script = [](QDialog& d) {
            auto& dialog = static_cast<start_point_dialog&>(d);
            dialog.x1_field()->setText(QStringLiteral("1,5"));
            dialog.x2_field()->setText(QStringLiteral("-0.5"));
            dialog.ok_button()->click();
            return dialog.result();
        };
        w.ask_start_point();
        QCOMPARE(interaction_->dialogs, QStringList{QStringLiteral("Установка Х0")});
        QCOMPARE(w.session().start.count, 2);
        QCOMPARE(w.state().start_display.x1, 1.5);
        QCOMPARE(w.state().start_display.x2, -0.5);
        QCOMPARE(w.state().start_display.value, target_value(w.session().problem, make_vector(2, 1.5, -0.5)));
        QCOMPARE(cell(w, 1, 1), QStringLiteral("1,5000"));

        // Closed otherwise, or left after a bad field: nothing changes.
        interaction_->script = [](QDialog& d) {
            static_cast<start_point_dialog&>(d).x1_field()->setText(QStringLiteral("7"));
            return int(QDialog::Rejected);
        };
        w.ask_start_point();
        QCOMPARE(w.state().start_display.x1, 1.5);
        // With an unreadable field, OK is refused and the dialog stays visible. The script then
        // reports Rejected. A single warning quoting the bad text must have been recorded.
        interaction_->script = [](QDialog& d) {
            auto& dialog = static_cast<start_point_dialog&>(d);
            dialog.x1_field()->setText(QStringLiteral("1,5x"));
            dialog.ok_button()->click();  // refused: the dialog stays open
            return d.isVisible() ? int(QDialog::Rejected) : dialog.result();
        };
        w.ask_start_point();
        QCOMPARE(w.state().start_display.x1, 1.5);
        QCOMPARE(interaction_->warnings, QStringList{QStringLiteral("«1,5x» не является числом")});
    }

    // With all second-order coefficients zero, Newton's run cannot invert its matrix. It must
    // report exactly one notice through the interaction.
    void singular_matrix_is_reported() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        w.session().problem.coefficients.quadratic = {0, 0, 0, 1, 1, 0};  // a plane: the Hessian is zero
        set_start(1, 1);
        w.choose_method_and_run(method_kind::newton);
        QCOMPARE(interaction_->notices, QStringList{QStringLiteral("матрица вырождена")});
    }

    // Each action is looked up by its menu text and triggered. The title of the dialog it opened
    // must be the last one recorded. QVERIFY2 names the missing item if an action is not found.
    void menus_and_dialogs_open_through_the_interaction() {
        main_window& w = *window_;
        const char* const items[][2] = {
            {"Ограничения", "Список ограничений"},
            {"Коэффициенты", "Коэффициенты при функциях"},
            {"Погрешность", "Погрешность"},
            {"Методы одномерной минимизации", "Выберите метод одномерной минимизации"},
            {"Начальная точка", "Установка Х0"},
            {"О программе", "О программе"}};
        for (const auto& item : items) {
            QAction* action = w.action(QString::fromUtf8(item[0]));
            QVERIFY2(action, item[0]);
            action->trigger();
            QCOMPARE(interaction_->dialogs.last(), QString::fromUtf8(item[1]));
        }
        // The view menu items do nothing; the functions menu builds.
        w.action(QStringLiteral("Масштаб"))->trigger();
        // A function menu item builds that function and moves the function combo to match;
        // Rosenbrock is index 2.
        w.action(QStringLiteral("Розенброка"))->trigger();
        QVERIFY(w.session().problem.function == function_kind::rosenbrock);
        QCOMPARE(w.function_box()->currentIndex(), 2);
    }

    // Every listed cell and heading fits its column: no sign, leading digit or
    // letter is ever cut, even for large coordinates, values and step counts.
    void step_table_shows_every_text_whole() {
        main_window& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.choose_function(function_kind::quadratic);
        set_start(14.93, -15.12);  // f = 2811.29...
        testing::pick_method(w, method_kind::nelder_mead);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QTest::qWait(50);
        expect_cells_whole(w);
        QCOMPARE(cell(w, 1, 3), QStringLiteral("2811,29124000"));
        // Notes and numbers of an ordinary run fit the panel beside the
        // vertical scroll bar: nothing hides behind a sideways scroll.
        set_start(-2, 1);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QTest::qWait(50);
        QVERIFY(w.step_view()->verticalScrollBar()->isVisible());
        // The six column widths are summed and must not exceed the viewport's width while the
        // vertical scroll bar is visible. If they did, a horizontal scroll bar would hide text.
        int total = 0;
        for (int c = 0; c < 6; ++c) total += w.step_view()->columnWidth(c);
        QVERIFY2(total <= w.step_view()->viewport()->width(), qPrintable(QString::number(total)));
        expect_cells_whole(w);
        // New constant terms: the log goes, then the start row's value grows.
        for (const QString& f : {QStringLiteral("-1"), QStringLiteral("-123456789")}) {
            answer([f](QDialog& d) { static_cast<coefficients_dialog&>(d).quadratic_field(6)->setText(f); });
            w.action(QStringLiteral("Коэффициенты"))->trigger();
        }
        QVERIFY(cell(w, 1, 3).startsWith(QStringLiteral("-123456")));
        expect_cells_whole(w);
    }

    // A change of the problem after a run drops the log at once; the next
    // start/step runs afresh from step 1.
    void stale_log_is_dropped_data() {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"tolerance", "line search", "coefficients", "constraints", "start point", "method"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    // Runs, restarts and steps to 4, then applies the row's change. qWait(10) gives any queued
    // reaction time to land. The table, both counters and the path must then be back at zero. The
    // next step computes a new log and shows its step 1 in the 6/4 format.
    void stale_log_is_dropped() {
        QFETCH(QString, change);
        main_window& w = *window_;
        run_on_quadratic(method_kind::steepest_descent);
        w.restart();
        for (int i = 0; i < 4; ++i) w.step_forward();
        QCOMPARE(w.position_label()->text(), QStringLiteral("4"));
        if (change == "tolerance") {
            answer([](QDialog& d) {
                static_cast<tolerance_dialog&>(d).field()->setText(QStringLiteral("0,1"));
            });
            w.action(QStringLiteral("Погрешность"))->trigger();
        } else if (change == "line search") {
            answer([](QDialog& d) {
                static_cast<line_search_dialog&>(d).choice(line_search_kind::dichotomy)->setChecked(true);
            });
            w.action(QStringLiteral("Методы одномерной минимизации"))->trigger();
        } else if (change == "coefficients") {
            answer([](QDialog& d) {
                static_cast<coefficients_dialog&>(d).quadratic_field(3)->setText(QStringLiteral("4"));
            });
            w.action(QStringLiteral("Коэффициенты"))->trigger();
        } else if (change == "constraints") {
            answer(
                [](QDialog& d) { static_cast<constraints_dialog&>(d).tick(linear_flag)->setChecked(true); });
            w.action(QStringLiteral("Ограничения"))->trigger();
        } else if (change == "start point") {
            set_start(1, 1);
        } else {
            testing::pick_method(w, method_kind::conjugate_gradients);
        }
        QTest::qWait(10);
        QCOMPARE(w.table()->grid_row_count(), 2);
        QCOMPARE(w.log_steps_label()->text(), QStringLiteral("0"));
        QCOMPARE(w.position_label()->text(), QStringLiteral("0"));
        QVERIFY(!w.state().show_path);
        w.step_forward();
        QCOMPARE(w.position_label()->text(), QStringLiteral("1"));
        QCOMPARE(w.log_steps_label()->text(), QString::number(log().step_count));
        QCOMPARE(w.table()->grid_row_count(), 3);
        QCOMPARE(cell(w, 2, 1), fixed_text(log().records[1].x1, 6, 4));
    }

    // Closing a dialog without a change keeps the log.
    void unchanged_problem_keeps_the_log() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::conjugate_gradients);
        const QString steps = w.log_steps_label()->text();
        answer([](QDialog&) {});
        w.action(QStringLiteral("Погрешность"))->trigger();
        w.action(QStringLiteral("Коэффициенты"))->trigger();
        QCOMPARE(w.log_steps_label()->text(), steps);
        QCOMPARE(w.position_label()->text(), steps);
    }

    // Without a start point of their own the runs start from the default one:
    // real rows, never rows of zeros.
    void steps_before_any_start_point() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        testing::select_method(w, method_kind::steepest_descent);
        for (int i = 0; i < 3; ++i) w.action(QStringLiteral("Старт/шаг"))->trigger();
        QCOMPARE(w.position_label()->text(), QStringLiteral("3"));
        QCOMPARE(w.log_steps_label()->text(), QStringLiteral("17"));
        // Grid rows 2 to 4 are steps 1 to 3; none may show a zero function value.
        for (int row = 2; row <= 4; ++row) QVERIFY(cell(w, row, 3) != fixed_text(0.0, 8, 6));
        QCOMPARE(log().records[0].x1, -2.0);
    }

    // Commands that cannot run say what is missing.
    void run_without_function_or_method_says_why() {
        main_window& w = *window_;
        testing::select_method(w, method_kind::steepest_descent);
        w.action(QStringLiteral("Старт/шаг"))->trigger();
        QVERIFY(w.notice_text().startsWith(QStringLiteral("Сначала постройте функцию")));
        QCOMPARE(w.table()->grid_row_count(), 2);
        w.choose_function(function_kind::quadratic);
        w.method_box()->setCurrentIndex(-1);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(w.notice_text(), QStringLiteral("Выберите метод в списке «Метод»"));
        QCOMPARE(w.log_steps_label()->text(), QStringLiteral("0"));
    }

    // A run from the methods menu after stepping shows its whole log.
    void menu_run_after_stepping_shows_the_whole_log() {
        main_window& w = *window_;
        w.choose_function(function_kind::quadratic);
        testing::select_method(w, method_kind::conjugate_gradients);
        w.step_forward();
        w.step_forward();
        w.action(QStringLiteral("Наискорейшего спуска"))->trigger();
        QCOMPARE(w.method_box()->currentIndex(), 0);
        QCOMPARE(w.log_steps_label()->text(), QString::number(log().step_count));
        QCOMPARE(w.position_label()->text(), QString::number(log().step_count));
        QCOMPARE(w.table()->grid_row_count(), log().step_count + 2);
        QCOMPARE(w.state().current_step, log().step_count);
    }

    // The status bar tells when a run stopped at its step limit or ignored
    // the constraints, and forgets it with the log.
    void notices_in_the_status_bar() {
        main_window& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.choose_function(function_kind::quadratic);
        answer([](QDialog& d) { static_cast<constraints_dialog&>(d).tick(linear_flag)->setChecked(true); });
        w.action(QStringLiteral("Ограничения"))->trigger();
        testing::select_method(w, method_kind::regular_simplex);
        w.run_method();
        QCOMPARE(w.notice_text(),
                 QStringLiteral("Остановлено по пределу в 999 шагов: точность не достигнута"));
        QCOMPARE(w.log_steps_label()->text(), QStringLiteral("998"));
        testing::pick_method(w, method_kind::nelder_mead);
        QCOMPARE(w.notice_text(), QString());
        w.run_method();
        QCOMPARE(w.notice_text(), QStringLiteral("Метод не учитывает ограничения"));
        // QTRY_VERIFY polls until a visible status bar label shows the notice at its full width.
        QTRY_VERIFY(status_bar_shows(w, w.notice_text()));
    }

    // The trust region cannot use the constraints: its run goes on without
    // them and the status bar says so; the fixed-step methods take them.
    void trust_region_says_it_ignores_the_constraints() {
        main_window& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.choose_function(function_kind::quadratic);
        answer([](QDialog& d) { static_cast<constraints_dialog&>(d).tick(linear_flag)->setChecked(true); });
        w.action(QStringLiteral("Ограничения"))->trigger();
        w.action(QStringLiteral("Доверительной области"))->trigger();
        QCOMPARE(w.method_box()->currentText(), QStringLiteral("Доверительной области"));
        QVERIFY(log().step_count > 0);
        QCOMPARE(w.notice_text(), QStringLiteral("Метод не учитывает ограничения"));
        QTRY_VERIFY(status_bar_shows(w, w.notice_text()));
        QCOMPARE(cell(w, 3, 5), QStringLiteral("принят; Δ↑"));
        w.action(QStringLiteral("Тяжелого шарика"))->trigger();
        QCOMPARE(w.notice_text(), QString());
    }

    // Newton's step from (0.3, 0.2) on the biquadratic goes uphill to the
    // maximum at the origin and meets the tolerance there: the status bar
    // says what the end point is. A run that ends at a minimum says nothing.
    void an_end_that_is_no_minimum_says_so() {
        main_window& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.choose_function(function_kind::biquadratic);
        answer([](QDialog& d) {
            auto& dialog = static_cast<start_point_dialog&>(d);
            dialog.x1_field()->setText(QStringLiteral("0,3"));
            dialog.x2_field()->setText(QStringLiteral("0,2"));
            dialog.ok_button()->click();
        });
        w.action(QStringLiteral("Начальная точка"))->trigger();
        w.action(QStringLiteral("Ньютона"))->trigger();
        QCOMPARE(log().stop, run_stop::tolerance);
        QCOMPARE(w.notice_text(), QStringLiteral("Конечная точка: максимум; f выросла; до минимума 2.59"));
        QTRY_VERIFY(status_bar_shows(w, w.notice_text()));
        w.action(QStringLiteral("Девидона-Флетчера-Пауэла"))->trigger();
        QCOMPARE(w.notice_text(), QString());
    }

    // "Параметры метода…" opens the chosen method's own settings: greyed
    // out for a method without; the fields show the settings, a value that
    // cannot run is refused with its rule and the dialog stays, "По
    // умолчанию" loads the defaults, and the next run takes what was set.
    void method_settings_through_their_dialog() {
        main_window& w = *window_;
        QAction* settings = w.action(QStringLiteral("Параметры метода…"));
        QVERIFY(settings);
        w.choose_function(function_kind::quadratic);
        testing::pick_method(w, method_kind::newton);
        QVERIFY(!settings->isEnabled());
        testing::pick_method(w, method_kind::adam);
        QVERIFY(settings->isEnabled());

        answer([](QDialog& d) {
            auto& dialog = static_cast<method_settings_dialog&>(d);
            QVERIFY(dialog.shows(method_settings_dialog::beta2));
            QVERIFY(!dialog.shows(method_settings_dialog::momentum));
            QCOMPARE(dialog.field(method_settings_dialog::rate)->text(), QStringLiteral("0,05"));
            QCOMPARE(dialog.field(method_settings_dialog::epsilon)->text(), general_text(1e-8));
            dialog.field(method_settings_dialog::rate)->setText(QStringLiteral("0,1"));
            dialog.field(method_settings_dialog::beta1)->setText(QStringLiteral("1"));
            dialog.close_button()->click();
            QVERIFY(dialog.isVisible());  // beta1 = 1 cannot run
            dialog.field(method_settings_dialog::beta1)->setText(QStringLiteral("0,8"));
        });
        settings->trigger();
        QCOMPARE(interaction_->dialogs.last(), QStringLiteral("Параметры метода Adam"));
        QCOMPARE(interaction_->warnings,
                 QStringList{QStringLiteral("Нужно: α > 0, 0 ≤ β₁ < 1, 0 ≤ β₂ < 1, ε > 0.")});
        QCOMPARE(w.session().problem.methods.adam.rate, 0.1);
        QCOMPARE(w.session().problem.methods.adam.beta1, 0.8);
        // The run uses the new settings: the first step changes x1 by 0.1, within 1e-6.
        w.run_method();
        // Adam's first step moves each coordinate by about the rate.
        QVERIFY(std::fabs(std::fabs(log().records[1].x1 - log().records[0].x1) - 0.1) < 1e-6);

        // The trust region's dialog, its defaults loaded by the button.
        testing::pick_method(w, method_kind::trust_region);
        // Non-default trust-region values; the second one must appear in the max_radius field.
        // Clicking the defaults button must refill the fields from a default
        // trust_region_settings. Those values are saved on close, while Adam's rate is untouched.
        w.session().problem.methods.trust_region = {0.5, 2, 0.1};
        answer([](QDialog& d) {
            auto& dialog = static_cast<method_settings_dialog&>(d);
            QVERIFY(!dialog.shows(method_settings_dialog::rate));
            QCOMPARE(dialog.field(method_settings_dialog::max_radius)->text(), QStringLiteral("2"));
            QTest::mouseClick(dialog.defaults_button(), Qt::LeftButton);
            QCOMPARE(dialog.field(method_settings_dialog::initial_radius)->text(), QStringLiteral("1"));
            QCOMPARE(dialog.field(method_settings_dialog::eta)->text(), QStringLiteral("0,25"));
        });
        settings->trigger();
        QCOMPARE(interaction_->dialogs.last(), QStringLiteral("Параметры доверительной области"));
        const trust_region_settings defaults;
        QCOMPARE(w.session().problem.methods.trust_region.max_radius, defaults.max_radius);
        QCOMPARE(w.session().problem.methods.trust_region.eta, defaults.eta);
        QCOMPARE(w.session().problem.methods.adam.rate, 0.1);  // each method keeps its own
    }

    // Steepest descent lists the step that met the tolerance, with its own
    // gradient norm; Nelder-Mead at its step limit lists no row it did not
    // compute.
    void last_rows_are_computed_steps() {
        main_window& w = *window_;
        run_on_quadratic(method_kind::steepest_descent);
        const int k = log().step_count;
        double last_norm = 0;
        QVERIFY(QLocale().toDouble(cell(w, k + 1, 4), nullptr) < 0.001);
        last_norm = vec_norm(
            target_gradient(w.session().problem, make_vector(2, log().records[k].x1, log().records[k].x2)));
        QCOMPARE(cell(w, k + 1, 4), fixed_text(last_norm, 8, 6));
        answer(
            [](QDialog& d) { static_cast<tolerance_dialog&>(d).field()->setText(QStringLiteral("1e-300")); });
        w.action(QStringLiteral("Погрешность"))->trigger();
        testing::select_method(w, method_kind::nelder_mead);
        w.run_method();
        QCOMPARE(w.log_steps_label()->text(), QStringLiteral("99998"));
        const int rows = w.table()->grid_row_count();
        QCOMPARE(rows, 99998 + 2);
        QVERIFY(cell(w, rows - 1, 1) != fixed_text(0.0, 6, 4) ||
                cell(w, rows - 1, 2) != fixed_text(0.0, 6, 4));
        QVERIFY(w.notice_text().startsWith(QStringLiteral("Остановлено по пределу в 99999 шагов")));
        // The counters keep their room: the window does not grow.
        QCOMPARE(w.width(), 924);
        QVERIFY(w.log_steps_label()->width() >= w.log_steps_label()->sizeHint().width());
    }

    // A quadratic without closed level curves, or one whose minimum lies
    // beyond the range of numbers, gets no surface, and a message that says
    // why.
    void build_refused_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");
        QTest::newRow("open level curves") << 3 << QStringLiteral("9") << QStringLiteral("не замкнуты");
        QTest::newRow("centre beyond the numbers")
            << 4 << QStringLiteral("1e300") << QStringLiteral("не удалось вычислить её центр");
    }
    // The coefficients are edited first, then the quadratic is built from its menu item. The
    // refused build records exactly one warning and leaves the surface unscaled with top level 0.
    // The function choice is still set to quadratic.
    void build_refused() {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, why);
        main_window& w = *window_;
        answer([field, value](QDialog& d) {
            static_cast<coefficients_dialog&>(d).quadratic_field(field)->setText(value);
        });
        w.action(QStringLiteral("Коэффициенты"))->trigger();
        w.action(QStringLiteral("Квадратичная"))->trigger();
        QCOMPARE(interaction_->warnings.size(), 1);
        QVERIFY2(interaction_->warnings[0].contains(why), qPrintable(interaction_->warnings[0]));
        QCOMPARE(w.session().surface().top_level, 0.0);
        QVERIFY(!w.session().surface().scaled());
        QVERIFY(w.session().problem.function == function_kind::quadratic);
    }

    // Cosmetics: whole method names, a view switch that looks enabled, a
    // label for the step counter, a whole line-search heading, and commands
    // that do nothing greyed out.
    void controls_show_what_they_do() {
        main_window& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int i = 0; i < w.method_box()->count(); ++i) {
            w.method_box()->setCurrentIndex(i);
            QLineEdit* edit = w.method_box()->lineEdit();
            QVERIFY2(edit->width() >= edit->fontMetrics().horizontalAdvance(edit->text()) + 4,
                     qPrintable(edit->text()));
        }
        QToolButton* toggle = nullptr;
        for (QToolButton* button : w.findChildren<QToolButton*>())
            if (button->defaultAction() == w.action(QStringLiteral("2D/3D"))) toggle = button;
        QVERIFY(toggle);
        QVERIFY(toggle->isEnabled());
        QCOMPARE(toggle->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QVERIFY(label_before(w.position_label(), QStringLiteral("шаг:")));
        QVERIFY(label_before(w.log_steps_label(), QStringLiteral("Кол-во итераций:")));
        answer([](QDialog& d) {
            for (QLabel* label : d.findChildren<QLabel*>())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        });
        w.action(QStringLiteral("Методы одномерной минимизации"))->trigger();
        for (const char* inert : {"Создать", "Результаты", "Масштаб", "Панель инструментов", "Строка статуса",
                                  "Ньютона обобщенный", "Деформируемого многогранника"})
            QVERIFY2(!w.action(QString::fromUtf8(inert))->isEnabled(), inert);
        QVERIFY(w.action(QStringLiteral("Ньютона"))->isEnabled());
    }

    // Two windows side by side: what is done in one, its coming and its going
    // leave the other as it was.
    void two_windows_do_not_touch_each_other() {
        main_window& first = *window_;
        first.choose_function(function_kind::rosenbrock);
        testing::select_method(first, method_kind::conjugate_gradients);
        first.run_method();
        const QString steps = first.log_steps_label()->text();
        const std::int32_t last = log().step_count;
        const double end = log().records[last].x1;
        {
            main_window second;
            QCOMPARE(first.log_steps_label()->text(), steps);
            QVERIFY(first.session().problem.function == function_kind::rosenbrock);
            answer([](QDialog& d) {
                static_cast<coefficients_dialog&>(d).quadratic_field(1)->setText(QStringLiteral("2"));
            });
            second.edit_coefficients();
            second.choose_function(function_kind::quadratic);
            testing::select_method(second, method_kind::steepest_descent);
            second.run_method();
            QVERIFY(second.session().log().step_count > 0);
            // The second window's coefficient edit must not reach the first window's problem.
            QCOMPARE(first.session().problem.coefficients.quadratic, start_coefficients.quadratic);
            QCOMPARE(log().step_count, last);
            QCOMPARE(log().records[last].x1, end);
            first.repaint();
            QCOMPARE(first.log_steps_label()->text(), steps);
            QCOMPARE(first.formula_text(), QStringLiteral("  f(X)=10*(x1^2-1*x2)^2+1*(1*x1-1)^2"));
        }
        // The first window still tells of its own singular matrix.
        first.session().problem.coefficients.quadratic = {0, 0, 0, 1, 1, 0};
        first.choose_function(function_kind::quadratic);
        testing::select_method(first, method_kind::newton);
        first.run_method();
        QCOMPARE(interaction_->notices, QStringList{QStringLiteral("матрица вырождена")});
    }

    // Escape pressed on the scene widget must hide the whole window.
    void escape_closes_the_window() {
        main_window& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(w.scene(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

private:
    // Always the log of window_, never of a second window created inside a test.
    const step_log& log() const { return window_->session().log(); }

    // Sets the start point through the start-point dialog using the test's interaction, as a user
    // would.
    void set_start(double x1, double x2) {
        testing::set_start_through_dialog(*window_, *interaction_, x1, x2);
    }

    // The next dialog: `edit` changes its fields, then "Закрыть" is pressed.
    void answer(std::function<void(QDialog&)> edit) {
        testing::answer_next_dialog(*interaction_, std::move(edit));
    }

    // Every listed cell and every heading of the step table fits its column
    // (the text and the margins the style puts around it).
    static void expect_cells_whole(main_window& w) {
        QTableView& view = *w.step_view();
        const QFontMetrics metrics(view.font());
        const int margin =
            2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
        for (int col = 0; col < 6; ++col) {
            QVERIFY(view.columnWidth(col) >= view.horizontalHeader()->sectionSizeHint(col));
            for (int row = 0; row < w.table()->rowCount(); ++row) {
                const QString text = w.table()->cell_text(row, col);
                QVERIFY2(view.columnWidth(col) >= metrics.horizontalAdvance(text) + margin,
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(col).arg(text)));
            }
        }
    }

    // True if any visible status bar label shows exactly `text` and is not narrower than its size
    // hint, so a cut-off label does not count.
    static bool status_bar_shows(main_window& w, const QString& text) {
        for (QLabel* label : w.statusBar()->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text && label->width() >= label->sizeHint().width())
                return true;
        return false;
    }

    // A label with `text` stands just before `widget` in the tool bar.
    static bool label_before(QWidget* widget, const QString& text) {
        for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>())
            if (label->text() == text)
                return label->x() < widget->x() && widget->x() - label->geometry().right() < 12;
        return false;
    }
    // Delegates to the shared helper with this test's window and interaction.
    void run_on_quadratic(method_kind method) { testing::run_on_quadratic(*window_, *interaction_, method); }

    // Owned here, recreated by init() and destroyed by cleanup() for every case.
    std::unique_ptr<main_window> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

// QTEST_MAIN provides main(): it creates the application object and runs every private slot in
// declaration order.
QTEST_MAIN(WindowTest)
#include "window_uitest.moc"
