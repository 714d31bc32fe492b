// What the window shows of a run's cost and convergence, and the comparison
// of all thirteen methods: the counts beside the timing, the convergence plot
// of the log with its playback marker, the comparison window (rows, faults,
// stopping, taking a method) and that the comparison leaves the log alone.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/number_text.h"
#include "dialogs/shown_text.h"
#include "dialogs/tolerance_dialog.h"
#include "numeric/compare.h"
#include "numeric/convergence.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "scripted_interaction.h"
#include "shown_window.h"
#include "view/comparison_plot.h"
#include "view/comparison_window.h"
#include "view/convergence_plot.h"
#include "view/main_window.h"
#include "view/step_table.h"

using namespace relieflab;

namespace {

// Pixels of `colour` in the columns x of `image` (all of them for x < 0).
int count_colour(const QImage& image, const QColor& colour, int x = -1) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int c = x < 0 ? 0 : x; c < (x < 0 ? image.width() : x + 1); ++c)
            n += image.pixelColor(c, y) == colour;
    return n;
}

// The column of the marker: the one with the most marker pixels.
int marker_column(const QImage& image) {
    int best = -1, most = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int n = count_colour(image, convergence_plot::marker_colour, x);
        if (n > most) most = n, best = x;
    }
    return best;
}

// A log as it is, to compare it after the comparison.
struct LogCopy {
    std::vector<step_record> records;
    std::int32_t steps = 0;
    eval_counts counts;
    static LogCopy take(const step_log& log) {
        return {std::vector<step_record>(log.records.begin(), log.records.begin() + log.step_count + 1),
                log.step_count, log.counts};
    }
    bool same(const step_log& log) const {
        if (log.step_count != steps || !(log.counts == counts)) return false;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (std::memcmp(&records[i], &log.records[i], offsetof(step_record, note)) != 0 ||
                records[i].note != log.records[i].note)
                return false;
        return true;
    }
};

}  // namespace

class ComparisonTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { QVERIFY(testing::show_fresh_window(window_, interaction_)); }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    // The counts of the run shown stand beside its timing, whole, and go
    // with its log.
    void counts_of_the_run_shown() {
        main_window& w = *window_;
        QVERIFY(w.counts_label()->text().isEmpty());
        testing::run_on_quadratic(w, *interaction_, method_kind::newton);  // 2 gradients, 2 Hessians
        QCOMPARE(w.counts_label()->text(), QStringLiteral("Вычислений  F: 0   ∇F: 2   ∇²F: 2"));
        testing::select_method(w, method_kind::steepest_descent);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        const eval_counts& counts = w.session().log().counts;
        QCOMPARE(
            w.counts_label()->text(),
            QStringLiteral("Вычислений  F: %1   ∇F: %2   ∇²F: 0").arg(counts.values).arg(counts.gradients));
        QVERIFY(counts.values > 1000);
        // Stepping re-runs the method: the same counts.
        w.action(QStringLiteral("Рестарт"))->trigger();
        w.action(QStringLiteral("Старт/шаг"))->trigger();
        QCOMPARE(
            w.counts_label()->text(),
            QStringLiteral("Вычислений  F: %1   ∇F: %2   ∇²F: 0").arg(counts.values).arg(counts.gradients));
        QTest::qWait(20);
        QVERIFY(w.counts_label()->isVisible());
        QVERIFY(w.counts_label()->width() >= w.counts_label()->sizeHint().width());
        QVERIFY(w.counts_label()->geometry().right() < w.width());
        // A new start point drops the log and its counts.
        testing::set_start_through_dialog(w, *interaction_, 1, 1);
        QVERIFY(w.counts_label()->text().isEmpty());
    }

    // The plot's series are those of the log, and the marker follows every
    // playback command on the screen.
    void plot_follows_the_log_and_the_playback() {
        main_window& w = *window_;
        testing::run_on_quadratic(w, *interaction_, method_kind::steepest_descent);
        const step_log& log = w.session().log();
        const convergence_series& s = w.plot()->series();
        QCOMPARE(int(s.log_grad.size()), log.step_count + 1);
        QVERIFY(s.gap_known);
        QCOMPARE(s.log_tolerance, -3.0);
        const double f_star = -28.001432107142854;  // at the minimum of the start set
        for (int k = 1; k <= log.step_count; ++k) {
            const fixed_vector x = make_vector(2, log.records[k].x1, log.records[k].x2);
            QCOMPARE(s.log_grad[k], std::log10(vec_norm(target_gradient(w.session().problem, x))));
            QVERIFY(std::fabs(s.log_gap[k] - std::log10(log.records[k].f - f_star)) < 1e-6);
        }
        QCOMPARE(w.plot()->position(), log.step_count);

        QTest::qWait(50);
        QImage image = w.plot()->grab().toImage();
        QVERIFY(count_colour(image, convergence_plot::grad_colour) > 100);
        QVERIFY(count_colour(image, convergence_plot::gap_colour) > 100);
        QVERIFY(count_colour(image, convergence_plot::tolerance_colour) > 50);
        const int at_the_end = marker_column(image);
        QVERIFY(count_colour(image, convergence_plot::marker_colour, at_the_end) > 50);

        w.action(QStringLiteral("Рестарт"))->trigger();
        QCOMPARE(w.plot()->position(), 0);
        QTest::qWait(50);
        const int at_the_start = marker_column(w.plot()->grab().toImage());
        QVERIFY2(at_the_start < at_the_end - 100,
                 qPrintable(QStringLiteral("%1 %2").arg(at_the_start).arg(at_the_end)));
        int before = at_the_start;
        for (int n = 1; n <= 3; ++n) {
            w.action(QStringLiteral("Старт/шаг"))->trigger();
            QCOMPARE(w.plot()->position(), n);
            QTest::qWait(30);
            const int now = marker_column(w.plot()->grab().toImage());
            QVERIFY2(now > before,
                     qPrintable(QStringLiteral("step %1: %2 after %3").arg(n).arg(now).arg(before)));
            before = now;
        }

        // The student hides the plot and shows it again.
        QAction* toggle = w.action(QStringLiteral("График сходимости"));
        QVERIFY(toggle);
        QVERIFY(w.plot_dock()->isVisible());
        toggle->trigger();
        QTRY_VERIFY(!w.plot_dock()->isVisible());
        toggle->trigger();
        QTRY_VERIFY(w.plot_dock()->isVisible());

        // Without a log: no curves.
        w.action(QStringLiteral("Розенброка"))->trigger();
        QVERIFY(w.plot()->series().log_grad.empty());
        QTest::qWait(30);
        QCOMPARE(count_colour(w.plot()->grab().toImage(), convergence_plot::grad_colour), 0);
    }

    // 100,000 steps: every step in the series, a few hundred drawn.
    void long_logs_are_thinned_for_drawing() {
        main_window& w = *window_;
        w.action(QStringLiteral("Квадратичная"))->trigger();
        testing::answer_next_dialog(*interaction_, [](QDialog& d) {
            static_cast<tolerance_dialog&>(d).field()->setText(QStringLiteral("1e-300"));
        });
        w.action(QStringLiteral("Погрешность"))->trigger();
        testing::select_method(w, method_kind::nelder_mead);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(w.session().log().step_count, 99998);
        QCOMPARE(int(w.plot()->series().log_grad.size()), 99999);
        QVERIFY(w.plot()->drawn_points() > 100);
        QVERIFY2(w.plot()->drawn_points() <= std::size_t(8 * w.plot()->width()),
                 qPrintable(QString::number(w.plot()->drawn_points())));
        QTest::qWait(50);
        QVERIFY(count_colour(w.plot()->grab().toImage(), convergence_plot::grad_colour) > 100);
    }

    // The comparison: thirteen rows, each the method's own run, while the log,
    // the table, the counters and the plot of the main window stay as they
    // were; then a method taken from the table runs in the main window.
    void comparison_leaves_the_log_and_takes_a_method() {
        main_window& w = *window_;
        QVERIFY(!w.action(QStringLiteral("Сравнить методы"))->isEnabled());  // no function yet
        w.action(QStringLiteral("Розенброка"))->trigger();
        QVERIFY(w.action(QStringLiteral("Сравнить методы"))->isEnabled());
        testing::set_start_through_dialog(w, *interaction_, -1.2, 1);
        testing::select_method(w, method_kind::davidon_fletcher_powell);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        w.action(QStringLiteral("Рестарт"))->trigger();
        for (int i = 0; i < 3; ++i) w.action(QStringLiteral("Старт/шаг"))->trigger();
        const step_log& log = w.session().log();
        const LogCopy before = LogCopy::take(log);
        const QString counts = w.counts_label()->text(), steps = w.log_steps_label()->text();
        const std::vector<double> grad = w.plot()->series().log_grad;
        const int rows = w.table()->rowCount();
        const QString last_row = w.table()->cell_text(rows - 1, 1);

        w.action(QStringLiteral("Сравнить методы"))->trigger();
        comparison_window& c = *w.comparison();
        QVERIFY(c.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 20000);
        QCOMPARE(c.model().rowCount(), 13);
        QVERIFY(c.status()->text().startsWith(QStringLiteral("Готово")));
        QVERIFY(c.caption()->text().contains(QStringLiteral("Розенброка")));
        QVERIFY(before.same(log));
        QCOMPARE(w.log_steps_label()->text(), steps);
        QCOMPARE(w.position_label()->text(), QStringLiteral("3"));
        QCOMPARE(w.counts_label()->text(), counts);
        QCOMPARE(w.table()->rowCount(), rows);
        QCOMPARE(w.table()->cell_text(rows - 1, 1), last_row);
        QVERIFY(w.plot()->series().log_grad == grad);
        QCOMPARE(w.plot()->position(), 3);
        QVERIFY(w.session().playback.shown_settings().method == method_kind::davidon_fletcher_powell);
        // What the cells say.
        QCOMPARE(c.model().cell_text(2, comparison_table_model::method), QStringLiteral("Ньютона"));
        QCOMPARE(c.model().cell_text(2, comparison_table_model::hessians),
                 QString::number(c.model().rows()[2].counts.hessians));
        QCOMPARE(c.model().cell_text(2, comparison_table_model::ended),
                 QStringLiteral("точность достигнута"));
        QCOMPARE(c.model().cell_text(5, comparison_table_model::ended), QStringLiteral("предел шагов"));
        QCOMPARE(c.model().cell_text(1, comparison_table_model::x1),
                 fixed_text(c.model().rows()[1].x1, 6, 4));
        QVERIFY(c.model().cell_text(0, comparison_table_model::distance).contains(QLatin1Char(',')));

        // Taking a method: the table's row, then the button.
        QVERIFY(!c.take_button()->isEnabled());
        QTableView* table = c.table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(2, 1)).center());
        QVERIFY(c.take_button()->isEnabled());
        QTest::mouseClick(c.take_button(), Qt::LeftButton);
        QCOMPARE(w.method_box()->currentIndex(), 2);
        QCOMPARE(w.log_steps_label()->text(), QString::number(c.model().rows()[2].steps));
        QCOMPARE(log.records[log.step_count].x1, c.model().rows()[2].x1);
        QCOMPARE(int(w.plot()->series().log_grad.size()), log.step_count + 1);

        // Each row is that method run alone: steps and final point bit for bit.
        const std::vector<method_result> results = c.model().rows();
        session alone;
        alone.problem = w.session().problem;
        for (int m = 0; m < method_count; ++m) {
            run_method({alone.problem, alone.constraints, *method_at(m), make_vector(2, -1.2, 1)},
                       alone.log());
            const step_log& run = alone.log();
            QCOMPARE(results[m].steps, run.step_count);
            QCOMPARE(results[m].x1, run.records[run.step_count].x1);
            QCOMPARE(results[m].x2, run.records[run.step_count].x2);
            QVERIFY(results[m].counts == run.counts);
        }
    }

    // The student builds Rosenbrock's function, sets the classic start and
    // compares: thirteen rows and thirteen curves, each curve the gradient
    // norm of that method's own run, each in its own colour on the screen,
    // the legend beside the plot; "Все шаги" stretches the step axis to the
    // longest run.
    void thirteen_rows_and_curves() {
        main_window& w = *window_;
        w.action(QStringLiteral("Розенброка"))->trigger();
        testing::set_start_through_dialog(w, *interaction_, -1.2, 1);
        w.action(QStringLiteral("Сравнить методы"))->trigger();
        comparison_window& c = *w.comparison();
        QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 20000);
        QCOMPARE(c.model().rowCount(), method_count);
        comparison_plot& plot = *c.plot();
        QCOMPARE(int(plot.curves().size()), method_count);
        session alone;
        alone.problem = w.session().problem;
        std::int32_t longest = 0;
        for (int m = 0; m < method_count; ++m) {
            const method_kind method = *method_at(m);
            QCOMPARE(c.model().cell_text(m, comparison_table_model::method), shown_name(method_name(method)));
            QVERIFY(plot.curves()[m] == method);
            run_method({alone.problem, alone.constraints, method, make_vector(2, -1.2, 1)}, alone.log());
            const convergence_series s =
                convergence_of_log(alone.problem, alone.log(), make_vector(2, -1.2, 1));
            const std::vector<QPointF> points = plot.curve_points(method);
            QVERIFY2(!points.empty(), qPrintable(QString::number(m)));
            QCOMPARE(points.front(), QPointF(0, s.log_grad[0]));
            QCOMPARE(points.back().x(), double(alone.log().step_count));
            QCOMPARE(points.back().y(), s.log_grad.back());
            longest = std::max(longest, alone.log().step_count);
        }
        QVERIFY(plot.step_axis_end() < longest);  // twice the median: the fixed-step runs go beyond

        QTest::qWait(50);
        const QImage image = plot.grab().toImage();
        int coloured = 0;
        for (int m = 0; m < method_count; ++m)
            coloured += count_colour(image, comparison_plot::colour(*method_at(m))) > 20;
        QVERIFY2(coloured >= method_count - 1, qPrintable(QString::number(coloured)));
        // The legend stands beside the plot, not over it, every name whole.
        QWidget& legend = *c.legend();
        QVERIFY(legend.isVisible());
        QVERIFY(!legend.geometry().intersects(plot.geometry()));
        QStringList names;
        for (QLabel* label : legend.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;  // a stroke
            names << label->text();
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY(legend.rect().contains(label->geometry()));
        }
        for (int m = 0; m < method_count; ++m)
            QVERIFY(names.contains(shown_name(method_name(*method_at(m)))));

        // On the box's own square, at the left of its row.
        QTest::mouseClick(c.all_steps_box(), Qt::LeftButton, {}, QPoint(8, c.all_steps_box()->height() / 2));
        QVERIFY(c.all_steps_box()->isChecked());
        QCOMPARE(plot.step_axis_end(), double(longest));
    }

    // Newton meets a singular Hessian at the start point: its rows say so,
    // no message box interrupts the comparison, the other methods run.
    void faulting_methods_are_recorded() {
        main_window& w = *window_;
        w.action(QStringLiteral("Розенброка"))->trigger();
        testing::set_start_through_dialog(w, *interaction_, 0, 0.05);
        w.action(QStringLiteral("Сравнить методы"))->trigger();
        comparison_window& c = *w.comparison();
        QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 20000);
        QCOMPARE(c.model().rowCount(), 13);
        QVERIFY(interaction_->notices.isEmpty());
        for (int m : {2, 3})
            QCOMPARE(c.model().cell_text(m, comparison_table_model::ended),
                     QStringLiteral("матрица вырождена"));
        for (int m : {0, 1, 4, 6})
            QCOMPARE(c.model().cell_text(m, comparison_table_model::ended),
                     QStringLiteral("точность достигнута"));
        // The main window still reports a singular matrix of its own run.
        testing::select_method(w, method_kind::newton);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(interaction_->notices, QStringList{QStringLiteral("матрица вырождена")});
    }

    // The runs go one per turn of the event loop: the window goes on with
    // its events between them, "Остановить" ends the comparison after the
    // run in progress, and a change of the problem stops it too.
    void comparison_runs_beside_the_event_loop() {
        main_window& w = *window_;
        w.action(QStringLiteral("Квадратичная"))->trigger();
        comparison_window& c = *w.comparison();
        int ticks = 0;
        QTimer clock;
        connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(1);
        std::vector<int> ticks_at_row;
        const auto rows_seen =
            connect(&c.model(), &QAbstractItemModel::rowsInserted, [&] { ticks_at_row.push_back(ticks); });
        w.action(QStringLiteral("Сравнить методы"))->trigger();
        QVERIFY(c.running());
        QVERIFY(c.stop_button()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 20000);
        QCOMPARE(int(ticks_at_row.size()), 13);
        QVERIFY2(ticks_at_row.back() > ticks_at_row.front(), "no event between the runs");
        disconnect(rows_seen);

        // Stopped by the button as soon as the first row is in.
        const auto stopper = connect(&c.model(), &QAbstractItemModel::rowsInserted, [&] {
            if (c.stop_button()->isEnabled()) QTest::mouseClick(c.stop_button(), Qt::LeftButton);
        });
        w.action(QStringLiteral("Сравнить методы"))->trigger();
        QTRY_VERIFY(!c.running());
        QCOMPARE(c.model().rowCount(), 1);
        QCOMPARE(c.status()->text(), QStringLiteral("Остановлено: выполнено методов 1 из 13"));
        disconnect(stopper);

        // A new tolerance while it runs: the rest would belong to another
        // problem.
        const auto changer = connect(&c.model(), &QAbstractItemModel::rowsInserted,
                                     [&] { w.session().problem.tolerance = 0.01; });
        w.action(QStringLiteral("Сравнить методы"))->trigger();
        QTRY_VERIFY(!c.running());
        disconnect(changer);
        QCOMPARE(c.model().rowCount(), 1);
        QVERIFY(c.status()->text().startsWith(QStringLiteral("Задача изменилась")));
        clock.stop();
    }

private:
    std::unique_ptr<main_window> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(ComparisonTest)
#include "comparison_uitest.moc"
