// The main window's counts, convergence plot and comparison of the methods,
// driven through its actions with the event loop running: the status bar's
// evaluation counts, the dock remembered between starts, the plot's curves
// against the run's log and on screen, and the comparison window (its rows
// against runs made in the main window, its map and curves, a method taken
// into the main window, a fault in every method, cancel).

#include "methods/simplex_methods.h"
#include "scripted_user.h"
#include "task/known_minima.h"
#include "ui/application.h"
#include "ui/comparison_map.h"
#include "ui/comparison_model.h"
#include "ui/comparison_window.h"
#include "ui/convergence_plot.h"
#include "ui/dialogs.h"
#include "ui/locale_text.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/results_model.h"
#include "ui/status_panels.h"
#include "window_fixture.h"

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLocale>
#include <QLogValueAxis>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

using namespace contourlab;
using contourlab::testing::point_answer;
using contourlab::testing::scripted_session;
using enum contourlab::function_kind;
using enum contourlab::method_kind;

namespace {

bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Pixels near a colour (anti-aliased lines keep their colour in the middle).
int count_near(const QImage& image, QColor colour, int slack = 12) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) <= slack && std::abs(c.green() - colour.green()) <= slack &&
                 std::abs(c.blue() - colour.blue()) <= slack;
        }
    return n;
}

// The rows of a complete run of a method in a task without a window, start
// row first.
std::vector<task_row_values> rows_of_run(function_kind function, method_kind method, point2 start) {
    std::vector<task_row_values> rows;
    optimization_task task;
    task.function_changed(function);
    task.method_changed(create_method(method));
    task.set_start_point(start.x1, start.x2);
    task.set_map_shown(true);
    task.set_stop_tolerance(optimization_task::default_stop_tolerance);
    task.set_row_written([&](const task_row_values& row) {
        rows.resize(std::size_t(row.row - 1));
        rows.push_back(row);
    });
    task.set_complete(true);
    task.action_complete();
    return rows;
}

}  // namespace

class compare_window_test : public QObject {
    Q_OBJECT

    contourlab::testing::window_fixture fixture_;

    main_window& w() { return fixture_.window(); }
    contourlab::testing::scripted_user& script() { return fixture_.script(); }

    // The window of the next start, which finds what the last one kept.
    void new_window() { QVERIFY(fixture_.reopen(400)); }
    void act(QAction* action) { fixture_.act(action); }
    void set_start(const QString& x1, const QString& x2) {
        script().dialog_steps.push_back(point_answer(x1, x2));
        act(w().command("run_start_point"));
    }
    // Function, method, the map and the start point, as a student sets them.
    void chosen(function_kind function, method_kind method, const QString& x1 = QStringLiteral("-1,2"),
                const QString& x2 = QStringLiteral("1")) {
        act(w().function_command(function));
        act(w().method_command(method));
        act(w().command("map_draw"));
        set_start(x1, x2);
    }
    comparison_window& compared() {
        act(w().command("run_compare"));
        comparison_window* form = w().comparison();
        if (!form) qFatal("no comparison window");
        return *form;
    }

private slots:
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }
    void init() { QVERIFY(fixture_.open(400)); }
    void cleanup() { fixture_.close(); }

    void status_bar_counts_the_runs_evaluations() {
        chosen(quadratic, newton);
        QCOMPARE(w().status().counts->text(), QStringLiteral("F: 0  ∇F: 0  ∇²F: 0"));
        act(w().command("run_complete"));
        // Newton's steps on a quadratic take a gradient and a Hessian each,
        // and no value.
        const evaluation_counts c = w().task().counts();
        QCOMPARE(c.hessian, std::uint64_t(w().task().steps_taken()));
        QCOMPARE(w().status().counts->text(),
                 QStringLiteral("F: %1  ∇F: %2  ∇²F: %3").arg(c.value).arg(c.gradient).arg(c.hessian));
        act(w().command("run_restart"));
        QCOMPARE(w().status().counts->text(), QStringLiteral("F: 0  ∇F: 0  ∇²F: 0"));
        QVERIFY(w().status().counts->isVisible());

        // A longer run's counts, whole at the window's default size.
        act(w().method_command(regular_simplex));
        act(w().command("run_complete"));
        QCoreApplication::processEvents();  // the status bar lays out the new texts
        QVERIFY(w().task().counts().value > 100);
        for (QLabel* panel : {w().status().counts, w().status().status})
            QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                     qPrintable(panel->text()));
    }

    void plot_follows_the_run_and_draws_its_curves() {
        chosen(rosenbrock, newton);
        act(w().command("run_complete"));
        QVERIFY(w().task().finished());
        const run_log& log = w().log();
        QCOMPARE(log.minimum(), 0.0L);  // Rosenbrock's minimum value
        // Every step against the rows of the same run made without a window.
        const std::vector<task_row_values> rows = rows_of_run(rosenbrock, newton, {-1.2L, 1});
        QCOMPARE(log.size(), rows.size());
        QCOMPARE(int(rows.size()), w().task().steps_taken() + 1);
        for (std::size_t k = 0; k < log.size(); ++k) {
            QCOMPARE(log[k].log_gradient, run_log::log10_of(rows[k].gradient_norm));
            if (rows[k].value > 0) QCOMPARE(log[k].log_excess, run_log::log10_of(rows[k].value));
            else QVERIFY(std::isnan(log[k].log_excess));
        }
        // The plot draws the log point for point, with the tolerance line.
        convergence_plot& plot = w().convergence();
        for (int curve : {0, 1}) {
            QList<QPointF> expected;
            for (const auto& piece :
                 curve_segments(log, curve == 0 ? log_quantity::gradient : log_quantity::excess,
                                convergence_plot::max_points))
                for (const curve_point& p : piece) expected.append(QPointF(p.step, p.value));
            QCOMPARE(plot.drawn_points(curve), expected);
            QVERIFY(expected.size() >= int(log.size()) - 1);
        }
        QCOMPARE(plot.tolerance_level(), -5.0);
        const QImage shown = plot.grab().toImage();
        QVERIFY2(count_near(shown, QColor(31, 119, 180)) > 100, "no gradient curve drawn");
        QVERIFY2(count_near(shown, QColor(214, 39, 40)) > 100, "no curve of F - F* drawn");

        // Back at the start: an empty plot.
        act(w().command("run_restart"));
        QVERIFY(w().log().size() <= 1);
        QVERIFY(plot.drawn_points(0).size() <= 1);
    }

    void the_dock_is_remembered_between_starts() {
        QDockWidget& dock = *w().convergence_dock();
        QVERIFY(dock.isVisible());
        dock.toggleViewAction()->trigger();
        QVERIFY(!dock.isVisible());
        w().close();
        new_window();
        QVERIFY(!w().convergence_dock()->isVisible());
        w().convergence_dock()->toggleViewAction()->trigger();
        w().close();
        new_window();
        QVERIFY(w().convergence_dock()->isVisible());
        QVERIFY(w().convergence_dock()->features() & QDockWidget::DockWidgetFloatable);
    }

    void comparison_rows_are_the_runs_of_the_main_window() {
        // Nelder-Mead with a smaller simplex: the comparison takes the
        // current method's settings.
        chosen(rosenbrock, nelder_mead);
        auto& method = dynamic_cast<nelder_mead_method&>(*w().task().method());
        QVERIFY(method.set_settings({1, 0.5L, 2, 0.5L}));
        act(w().command("run_step"));  // a run of its own, which the comparison leaves alone
        const int steps_before = w().task().steps_taken();

        comparison_window& form = compared();
        QVERIFY(!form.running());
        QVERIFY(form.isVisible());
        QCOMPARE(w().task().steps_taken(), steps_before);
        QCOMPARE(w().model().rowCount(), steps_before + 1);
        const method_comparison& comparison = *form.comparison();
        QCOMPARE(int(comparison.results().size()), method_count);
        for (const method_run& r : comparison.results())
            QVERIFY2(r.end != run_end::none && r.end != run_end::cancelled,
                     qPrintable(QString::number(index_of(r.method))));
        QCOMPARE(form.progress->text(), QStringLiteral("Сравнение закончено"));
        QCOMPARE(
            form.model->data(form.model->index(index_of(newton), comparison_model::steps_column)).toString(),
            QString::number(comparison.result(newton).steps));

        // Each method taken from the table and run to its end here makes the
        // same run: the current one with its settings, another with its
        // defaults. Taking the current method keeps its run; another one
        // starts a new run.
        for (const method_kind m : {nelder_mead, newton, regular_simplex}) {
            const method_run& r = comparison.result(m);
            QVERIFY(r.end != run_end::step_limit);
            form.table->selectRow(index_of(m));
            QVERIFY(form.take_button->isEnabled());
            QTest::mouseClick(form.take_button, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(w().method_box()->currentIndex(), index_of(m));
            if (m == nelder_mead) {
                QCOMPARE(w().task().steps_taken(), steps_before);
                act(w().command("run_restart"));
            }
            QCOMPARE(w().task().steps_taken(), 0);
            act(w().command("run_complete"));
            QVERIFY(w().task().finished());
            QCOMPARE(w().task().steps_taken(), r.steps);
            QVERIFY(same_bits(w().task().current_point().get(1, 1), r.final_point.x1));
            QVERIFY(same_bits(w().task().current_point().get(2, 1), r.final_point.x2));
            QCOMPARE(w().task().counts(), r.counts);
        }
        QVERIFY(script().messages.empty());
    }

    void comparison_map_and_plot_show_every_method() {
        chosen(quadratic, steepest_descent);
        comparison_window& form = compared();
        const method_comparison& comparison = *form.comparison();
        const QImage map = form.map->grab().toImage();
        // Each path in its colour, from the start (pixel of the main map's
        // transform at this side) to near the quadratic's minimum.
        const map_transform& t = form.map->transform();
        for (const method_kind m : method_kinds) {
            const QPolygon& path = form.map->path(m);
            QVERIFY2(path.size() >= 2, qPrintable(QString::number(index_of(m))));
            const pixel start = t.for_lines()(-1.2, 1);
            QCOMPARE(path.front(), QPoint(start.x, start.y));
            const point2 end = comparison.result(m).final_point;
            const pixel last = t.for_lines()(double(end.x1), double(end.x2));
            QCOMPARE(path.back(), QPoint(last.x, last.y));
        }
        // The last method's path lies on top: its colour at least is seen.
        QVERIFY(count_near(map, comparison_model::colour(nelder_mead), 20) > 20);
        int colours_seen = 0;
        for (const method_kind m : method_kinds)
            colours_seen += count_near(map, comparison_model::colour(m), 20) > 5;
        QVERIFY2(colours_seen >= 4, qPrintable(QString::number(colours_seen)));

        // The curves: the logs of F - F* by default, |grad F| on request.
        for (int quantity : {0, 1}) {
            form.quantity_box->setCurrentIndex(quantity);
            QCoreApplication::processEvents();
            for (const method_kind m : method_kinds) {
                QList<QPointF> expected;
                for (const auto& piece :
                     curve_segments(comparison.result(m).log,
                                    quantity == 0 ? log_quantity::excess : log_quantity::gradient,
                                    convergence_plot::max_points))
                    for (const curve_point& p : piece) expected.append(QPointF(p.step, p.value));
                QCOMPARE(form.plot->drawn_points(index_of(m)), expected);
            }
        }
        const QImage plot = form.plot->grab().toImage();
        QVERIFY(count_near(plot, comparison_model::colour(steepest_descent)) > 50);
        QVERIFY(count_near(plot, comparison_model::colour(newton)) > 20);
    }

    // Thirteen rows, a path in each method's colour and line on the map with
    // its legend, a curve each; the step axis first where most runs change,
    // "Все шаги" shows the longest run whole.
    void thirteen_methods_with_their_rows_paths_and_curves() {
        chosen(rosenbrock, bfgs);
        comparison_window& form = compared();
        const method_comparison& comparison = *form.comparison();
        QCOMPARE(form.model->rowCount(), 13);
        QCOMPARE(form.progress->maximum(), 13);
        for (const method_kind m : method_kinds) {
            const int row = index_of(m);
            QCOMPARE(form.model->data(form.model->index(row, comparison_model::method_column)).toString(),
                     QString::fromStdString(method_short_name(m)));
            QCOMPARE(form.model->data(form.model->index(row, comparison_model::end_column)).toString(),
                     QStringLiteral("Точность достигнута"));
            QVERIFY2(form.map->path(m).size() >= 2, qPrintable(QString::number(row)));
        }
        // The methods after the classical seven: their own colours on the
        // map (dashed) and in the legend under it.
        const QImage map = form.map->grab().toImage();
        int newer_seen = 0;
        for (const method_kind m : {bfgs, trust_region, gradient_descent, momentum, nesterov, adam})
            newer_seen += count_near(map, comparison_model::colour(m), 20) > 5;
        QVERIFY2(newer_seen >= 4, qPrintable(QString::number(newer_seen)));
        QStringList legend;
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->parentWidget() != &form && !label->text().isEmpty()) legend << label->text();
        for (const method_kind m : method_kinds)
            QVERIFY2(legend.contains(QString::fromStdString(method_short_name(m))),
                     qPrintable(QString::fromStdString(method_short_name(m))));
        for (int i = 0; i < method_count; ++i) QVERIFY(!form.plot->drawn_points(i).isEmpty());

        // Gradient descent's 26312 steps would squeeze Newton's 6 into a pixel.
        const int longest = comparison.result(gradient_descent).steps;
        QVERIFY(form.plot->steps_shown() < longest / 10);
        const QImage before = form.plot->grab().toImage();
        QVERIFY(count_near(before, comparison_model::colour(newton)) > 20);
        QVERIFY(!form.all_steps_box->isChecked());
        QTest::mouseClick(form.all_steps_box, Qt::LeftButton, {},
                          QPoint(6, form.all_steps_box->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(form.all_steps_box->isChecked());
        QVERIFY(form.plot->steps_shown() >= longest);
    }

    // Beside how each run ended, what its end point is; numbers rounded as
    // the runner rounds them (Newton's x1 = 1, not 0,99999), whole in the
    // tooltip.
    void the_table_says_what_each_end_point_is() {
        chosen(biquadratic, newton, QStringLiteral("0,3"), QStringLiteral("0,2"));
        comparison_window& form = compared();
        const auto shown = [&](method_kind m, int column, int role = Qt::DisplayRole) {
            return form.model->data(form.model->index(index_of(m), column), role).toString();
        };
        QCOMPARE(form.model->headerData(comparison_model::end_point_column, Qt::Horizontal).toString(),
                 QStringLiteral("Конечная точка"));
        const std::pair<method_kind, const char*> ends[] = {
            // The distance stands in its own column beside.
            {steepest_descent, "максимум; F выросла"},
            {generalized_newton, "не стационарная точка: |∇F| ≫ ε"},
            {davidon_fletcher_powell, "минимум"},
            {bfgs, "минимум"},
        };
        for (const auto& [m, text] : ends) {
            QCOMPARE(shown(m, comparison_model::end_column), QStringLiteral("Точность достигнута"));
            QCOMPARE(shown(m, comparison_model::end_point_column), QString::fromUtf8(text));
            const QVariant ink = form.model->data(
                form.model->index(index_of(m), comparison_model::end_point_column), Qt::ForegroundRole);
            QCOMPARE(ink.isValid(), m == steepest_descent || m == generalized_newton);
        }
        QVERIFY(shown(steepest_descent, comparison_model::end_point_column, Qt::ToolTipRole)
                    .contains(QStringLiteral("собственные числа")));
        // F at the biquadratic's minimum is -28 to six digits.
        QCOMPARE(shown(davidon_fletcher_powell, comparison_model::value_column), QStringLiteral("-28"));
        QVERIFY(form.comparison()->result(davidon_fletcher_powell).value != -28);
    }
    void newton_ends_at_one_as_in_the_runner() {
        chosen(rosenbrock, newton);
        comparison_window& form = compared();
        const auto shown = [&](method_kind m, int column, int role = Qt::DisplayRole) {
            return form.model->data(form.model->index(index_of(m), column), role).toString();
        };
        const method_run& r = form.comparison()->result(newton);
        QVERIFY(r.final_point.x1 != 1);
        QCOMPARE(shown(newton, comparison_model::x1_column), QStringLiteral("1"));
        QCOMPARE(shown(newton, comparison_model::x1_column, Qt::ToolTipRole), real_text(r.final_point.x1));
    }

    // The tolerance line belongs to the measures the runs stopped on: shown
    // with their curves, not with lg (F - F*) or lg |grad F|.
    void the_tolerance_line_goes_with_the_measures() {
        chosen(rosenbrock, bfgs);
        comparison_window& form = compared();
        convergence_plot& plot = *form.plot;
        QCOMPARE(form.quantity_box->currentIndex(), 0);
        QVERIFY(std::isnan(plot.tolerance_level()));
        form.quantity_box->setCurrentIndex(2);
        QCOMPARE(plot.tolerance_level(), -5.0);
        // Every run that reached its tolerance ends at or below the line.
        for (const method_kind m : method_kinds) {
            const QList<QPointF> curve = plot.drawn_points(index_of(m));
            QVERIFY(!curve.isEmpty());
            if (form.comparison()->result(m).end == run_end::tolerance)
                QVERIFY2(curve.back().y() <= -5.0, qPrintable(QString::fromStdString(method_short_name(m))));
        }
        form.quantity_box->setCurrentIndex(1);
        QVERIFY(std::isnan(plot.tolerance_level()));
    }

    // The plot of all runs: a logarithmic step axis on which the fast runs
    // are not squeezed into step 0, the names beside the plot rather than
    // in the chart's legend, and the right button back to the whole view
    // after zooming in.
    void the_plot_offers_a_logarithmic_step_axis_and_zooms_out_whole() {
        chosen(rosenbrock, bfgs);
        comparison_window& form = compared();
        convergence_plot& plot = *form.plot;
        QVERIFY(!plot.chart()->legend()->isVisible());
        // The names stand whole beside the plot, under the map, at 900 pixels.
        form.resize(900, 700);
        QCoreApplication::processEvents();
        int names = 0;
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->parentWidget() != &form && !label->text().isEmpty()) {
                ++names;
                QVERIFY2(
                    label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                    qPrintable(label->text()));
            }
        QVERIFY(names >= method_count);
        form.all_steps_box->setChecked(true);
        QVERIFY(!plot.log_steps());
        const QList<QPointF> linear = plot.drawn_points(index_of(newton));
        form.log_steps_box->click();
        QVERIFY(plot.log_steps());
        const QList<QPointF> logarithmic = plot.drawn_points(index_of(newton));
        QCOMPARE(logarithmic.size(), linear.size());
        for (qsizetype i = 0; i < linear.size(); ++i) QCOMPARE(logarithmic[i].x(), linear[i].x() + 1);
        auto* axis = qobject_cast<QLogValueAxis*>(plot.chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QVERIFY(axis->max() >= form.comparison()->result(gradient_descent).steps);
        // Newton's six steps take a sixth or so of the axis's width, not a pixel.
        const QPointF first = plot.chart()->mapToPosition(logarithmic.front());
        const QPointF last = plot.chart()->mapToPosition(logarithmic.back());
        QVERIFY2(last.x() - first.x() > plot.chart()->plotArea().width() / 8,
                 qPrintable(QString::number(last.x() - first.x())));
        form.log_steps_box->click();
        QVERIFY(!plot.log_steps());

        // Zoom in twice with the rubber band, then one right click: whole again.
        const auto* steps = qobject_cast<QValueAxis*>(plot.chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(steps);
        const double whole = steps->max();
        const QRectF area = plot.chart()->plotArea();
        for (int i = 0; i < 2; ++i) {
            const QPoint from = area.center().toPoint() - QPoint(40, 30),
                         to = area.center().toPoint() + QPoint(40, 30);
            QTest::mousePress(plot.viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(plot.viewport(), to);
            QTest::mouseRelease(plot.viewport(), Qt::LeftButton, {}, to);
        }
        QVERIFY2(steps->max() - steps->min() < whole / 4,
                 qPrintable(QString::number(steps->max() - steps->min())));
        QTest::mouseClick(plot.viewport(), Qt::RightButton, {}, area.center().toPoint());
        QCOMPARE(steps->max(), whole);
        QCOMPARE(steps->min(), 0.0);
    }

    void a_fault_in_every_method_is_recorded_and_the_comparison_goes_on() {
        // Where Rosenbrock's F overflows: no method can take a step.
        set_start(QStringLiteral("1E1300"), QStringLiteral("0"));
        act(w().function_command(rosenbrock));
        act(w().method_command(steepest_descent));
        comparison_window& form = compared();
        for (const method_run& r : form.comparison()->results()) {
            QCOMPARE(r.end, run_end::fault);
            QCOMPARE(r.steps, 0);
            const QString shown =
                form.model->data(form.model->index(index_of(r.method), comparison_model::end_column))
                    .toString();
            QVERIFY2(shown.startsWith(QStringLiteral("Сбой: ")), qPrintable(shown));
        }
        QVERIFY(script().messages.empty());  // in the table, not in message boxes
        QVERIFY(w().command("run_compare")->isEnabled());
    }

    void cancel_ends_the_comparison_at_once_and_keeps_what_finished() {
        // Steepest descent runs to the step limit along the valley: cancel
        // while it runs, after its first progress report.
        chosen(rosenbrock, newton);
        w().task().set_stop_tolerance(1e-30L);
        act(w().command("run_step"));
        const int steps_before = w().task().steps_taken();
        // What the windows offer while the comparison runs, and the click.
        bool clicked = false, compare_enabled = true, complete_enabled = true, cancel_enabled = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            comparison_window* form = w().comparison();
            if (clicked || !form || !form->running() ||
                form->progress->text().endsWith(QStringLiteral(": 0")))
                return;
            compare_enabled = w().command("run_compare")->isEnabled();
            complete_enabled = w().command("run_complete")->isEnabled();
            cancel_enabled = form->cancel_button->isEnabled();
            QTest::mouseClick(form->cancel_button, Qt::LeftButton);
            clicked = true;
        });
        poll.start(20);
        comparison_window& form = compared();
        poll.stop();
        QVERIFY(clicked);
        QVERIFY(!compare_enabled);
        QVERIFY(!complete_enabled);
        QVERIFY(cancel_enabled);
        QVERIFY(form.comparison()->cancelled());
        const method_comparison& comparison = *form.comparison();
        QCOMPARE(comparison.result(steepest_descent).end, run_end::cancelled);
        QVERIFY(comparison.result(steepest_descent).steps > 0);
        for (int m = 1; m < method_count; ++m)
            QCOMPARE(comparison.result(method_kinds[m]).end, run_end::none);
        QCOMPARE(form.model->data(form.model->index(index_of(steepest_descent), comparison_model::end_column))
                     .toString(),
                 QStringLiteral("Прервано"));
        QCOMPARE(
            form.model->data(form.model->index(index_of(newton), comparison_model::end_column)).toString(),
            QStringLiteral("Не запускался"));
        QCOMPARE(form.progress->text(), QStringLiteral("Сравнение прервано"));
        QVERIFY(!form.cancel_button->isEnabled());
        // The run in the main window is where it was, and everything is
        // available again.
        QCOMPARE(w().task().steps_taken(), steps_before);
        w().update_controls();
        QVERIFY(w().command("run_compare")->isEnabled());
        QVERIFY(w().command("run_complete")->isEnabled());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lab_application app(argc, argv);
    compare_window_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "compare_window_uitest.moc"
