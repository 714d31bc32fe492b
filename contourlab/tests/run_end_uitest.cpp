// The main window explaining how a run ended, driven as a student drives
// it (the shortcuts, the menus' commands, a scripted user answering the
// dialogs): the progress measure in the step table and in the convergence
// plot with the tolerance line drawn for it, the diagnosis of the end point
// in the status bar, numbers rounded with their whole values in the
// tooltips, columns fitted again for a new run, the status bar and the
// method box at small window sizes, and settings refused as the runner
// refuses them.

#include "methods/line_search_method.h"
#include "methods/simplex_methods.h"
#include "scripted_user.h"
#include "task/number_text.h"
#include "ui/application.h"
#include "ui/convergence_plot.h"
#include "ui/main_window.h"
#include "ui/method_settings_dialogs.h"
#include "ui/results_model.h"
#include "ui/results_view.h"
#include "ui/status_panels.h"
#include "window_fixture.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QChart>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <cmath>

using namespace contourlab;
using contourlab::testing::message;
using contourlab::testing::point_answer;
using enum contourlab::function_kind;
using enum contourlab::method_kind;

namespace {

constexpr int map_side = 400;

QPushButton* button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// How many pixels of a widget's picture have this colour.
int count_colour(const QImage& image, QColor colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) n += (rgb.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
    return n;
}

}  // namespace

class run_end_test : public QObject {
    Q_OBJECT

    contourlab::testing::window_fixture fixture_;

    main_window& w() { return fixture_.window(); }
    contourlab::testing::scripted_user& script() { return fixture_.script(); }
    void act(QAction* action) { fixture_.act(action); }
    QString cell(int row, int column) { return w().model().data(w().model().index(row, column)).toString(); }
    QString tooltip(int row, int column) {
        return w().model().data(w().model().index(row, column), Qt::ToolTipRole).toString();
    }

    // A shortcut typed into the window, active again after any dialog.
    void press(QKeySequence key) {
        w().update_controls();
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QTest::keySequence(&w(), key);
        QCoreApplication::processEvents();
        w().update_controls();
    }
    // The function and the method from their menus, the start point through
    // its dialog (Ctrl+T), the map drawn (F6) and the run taken to its end
    // (F5), as a student takes it.
    void run_to_the_end(function_kind function, method_kind method, const QString& x1, const QString& x2) {
        if (w().task().map_shown()) press(QKeySequence(Qt::Key_F6));  // the map away: the function may change
        act(w().function_command(function));
        act(w().method_command(method));
        script().dialog_steps.push_back(point_answer(x1, x2));
        press(QKeySequence(Qt::CTRL | Qt::Key_T));
        press(QKeySequence(Qt::Key_F6));
        QVERIFY(w().task().map_shown());
        press(QKeySequence(Qt::Key_F5));
        QVERIFY(w().task().finished());
    }

private slots:
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }
    void init() { QVERIFY(fixture_.open(map_side)); }
    void cleanup() { fixture_.close(); }

    // Runs that all end as "Точность достигнута", told apart by what their
    // end point is.
    void status_bar_says_what_the_end_point_is_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("x1");
        QTest::addColumn<QString>("x2");
        QTest::addColumn<QString>("diagnosis");
        QTest::addColumn<bool>("warning");
        QTest::newRow("regular simplex, Rosenbrock")
            << int(rosenbrock) << int(regular_simplex) << "-1,2"
            << "1"
            << "не стационарная точка: |∇F| ≫ ε; до минимума 0,2663" << true;
        QTest::newRow("Nelder-Mead, Rosenbrock")
            << int(rosenbrock) << int(nelder_mead) << "-1,2"
            << "1"
            << "не стационарная точка: |∇F| ≫ ε; до минимума 1,426" << true;
        QTest::newRow("steepest descent, biquadratic") << int(biquadratic) << int(steepest_descent) << "0,3"
                                                       << "0,2"
                                                       << "максимум; F выросла; до минимума 2,59" << true;
        QTest::newRow("generalized Newton, biquadratic")
            << int(biquadratic) << int(generalized_newton) << "0,3"
            << "0,2"
            << "не стационарная точка: |∇F| ≫ ε; до минимума 2,257" << true;
        QTest::newRow("Newton on the axis, biquadratic") << int(biquadratic) << int(newton) << "0"
                                                         << "1"
                                                         << "седловая точка; до минимума 1,545" << true;
        QTest::newRow("BFGS, Rosenbrock") << int(rosenbrock) << int(bfgs) << "-1,2"
                                          << "1"
                                          << "минимум" << false;
        QTest::newRow("DFP, biquadratic") << int(biquadratic) << int(davidon_fletcher_powell) << "0,3"
                                          << "0,2"
                                          << "минимум" << false;
    }
    void status_bar_says_what_the_end_point_is() {
        QFETCH(int, function);
        QFETCH(int, method);
        QFETCH(QString, x1);
        QFETCH(QString, x2);
        QFETCH(QString, diagnosis);
        QFETCH(bool, warning);
        QLabel* shown = w().status().diagnosis;
        run_to_the_end(function_kind(function), method_kind(method), x1, x2);
        QVERIFY(w().status().status->text().startsWith(QStringLiteral("Вычисление закончено, шагов: ")));
        QCOMPARE(shown->text(), diagnosis);
        QVERIFY(shown->isVisible());
        // Red for an end that is not a clean minimum, green for one that is.
        const QColor ink = shown->palette().color(QPalette::WindowText);
        QCOMPARE(ink.red() > ink.green(), warning);
        // The eigenvalues in the tooltip.
        QVERIFY(shown->toolTip().contains(QStringLiteral("собственные числа")));
        // A new run has no diagnosis until it ends.
        press(QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(shown->text(), QString());
    }

    // The measure the run stops on: a column of the table before the
    // notes, and a curve of the plot with the tolerance line in its colour;
    // the run ends at the first step whose measure is not above the line.
    void the_stop_rule_is_in_the_table_and_the_plot() {
        run_to_the_end(rosenbrock, nelder_mead, QStringLiteral("-1,2"), QStringLiteral("1"));
        const int measure = results_table::measure_column;
        QHeaderView& header = *w().table().horizontalHeader();
        QCOMPARE(w().model().headerData(measure, Qt::Horizontal).toString(), QStringLiteral("Мера"));
        QCOMPARE(header.visualIndex(measure), 5);  // before the note, which stays last
        QCOMPARE(header.visualIndex(5), 6);

        const run_rows& rows = w().rows();
        const int steps = w().task().steps_taken();
        QCOMPARE(int(rows.size()), steps + 1);
        QCOMPARE(cell(0, measure), QString());  // the start row has none
        for (int r = 1; r <= steps; ++r) {
            const long double m = *rows.rows()[std::size_t(r)].values.measure;
            QCOMPARE(cell(r, measure), QString::fromStdString(format_general(m, ',', 4)));
            QCOMPARE(m <= w().task().stop_tolerance(), r == steps);
        }

        convergence_plot& plot = w().convergence();
        QVERIFY(w().convergence_dock()->isVisible());
        const QList<QPointF> curve = plot.drawn_points(2);
        QCOMPARE(int(curve.size()), steps);  // one point a step, none for the start
        for (const QPointF& p : curve)
            QCOMPARE(p.y(), run_log::log10_of(*rows.rows()[std::size_t(p.x())].values.measure));
        QCOMPARE(plot.tolerance_level(), std::log10(1e-5));
        QVERIFY(curve.back().y() <= plot.tolerance_level());
        QVERIFY(curve[curve.size() - 2].y() > plot.tolerance_level());
        // The line is drawn in the measure's colour, and both are on screen;
        // lg (F - F*) keeps far above it.
        const QColor colour = plot.tolerance_colour();
        QCOMPARE(colour, QColor(44, 160, 44));
        QVERIFY(count_colour(plot.grab().toImage(), colour) > 100);
        for (const QPointF& p : plot.drawn_points(1)) QVERIFY(p.y() > plot.tolerance_level() + 1);
    }

    // Rounded to their digits: x1 = 1 on both sides of 1 (DFP's steps 31 and
    // 32 on Rosenbrock's function), F = -28 at the biquadratic's minimum;
    // the whole value in the cell's tooltip.
    void numbers_are_rounded_and_whole_in_the_tooltip() {
        run_to_the_end(rosenbrock, davidon_fletcher_powell, QStringLiteral("-1,2"), QStringLiteral("1"));
        QCOMPARE(w().task().steps_taken(), 32);
        const run_rows& rows = w().rows();
        for (int r : {31, 32}) {
            const long double x1 = rows.rows()[std::size_t(r)].values.x1;
            QCOMPARE(cell(r, 1), QStringLiteral("1"));
            QCOMPARE(tooltip(r, 1), QString::fromStdString(format_exact(x1)).replace(u'.', u','));
            QVERIFY(tooltip(r, 1) != QStringLiteral("1"));
        }
        QVERIFY(rows.rows()[31].values.x1 > 1 && rows.rows()[32].values.x1 < 1);
        // The note column, which has no number, shows its text as tooltip.
        QCOMPARE(tooltip(1, 5), cell(1, 5));

        press(QKeySequence(Qt::CTRL | Qt::Key_R));
        run_to_the_end(biquadratic, davidon_fletcher_powell, QStringLiteral("0,3"), QStringLiteral("0,2"));
        const int last = w().task().steps_taken();
        QCOMPARE(cell(last, 3), QStringLiteral("-28"));
        QVERIFY(rows.rows()[std::size_t(last)].values.value != -28);
    }

    // A run with long numbers widens the columns; the next run starts at
    // the widths the table opened with.
    void restart_fits_the_columns_again() {
        results_view& table = w().table();
        std::array<int, results_view::column_count> first{};
        for (int c = 0; c < results_view::column_count; ++c) first[std::size_t(c)] = table.columnWidth(c);
        run_to_the_end(quadratic, newton, QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY2(cell(w().task().steps_taken(), 4).contains(u'E'), qPrintable(cell(2, 4)));
        QVERIFY(table.columnWidth(4) > first[4]);
        press(QKeySequence(Qt::CTRL | Qt::Key_R));
        for (int c : {0, 1, 2, 3, 4, results_table::measure_column})
            QCOMPARE(table.columnWidth(c), first[std::size_t(c)]);
    }

    // After a whole Nelder-Mead run on Rosenbrock's function, whose notes
    // are the longest and whose numbers grow their columns, every cell of
    // the table shows its text whole at the window's first size.
    void every_cell_whole_after_a_long_run() {
        run_to_the_end(rosenbrock, nelder_mead, QStringLiteral("-2"), QStringLiteral("4"));
        results_view& table = w().table();
        const QFontMetrics metrics(table.font());
        const int last = w().task().steps_taken();
        for (int r = 1; r <= last; ++r)
            for (int c = 0; c < results_view::column_count; ++c) {
                const QString text = cell(r, c);
                QVERIFY2(metrics.horizontalAdvance(text) + 6 <= table.columnWidth(c),
                         qPrintable(QStringLiteral("row %1, column %2: %3").arg(r).arg(c).arg(text)));
            }
    }

    // The counts belong to the current method: a method chosen after a
    // first step that failed shows its own zeros.
    void counts_start_at_zero_for_the_method_chosen() {
        act(w().function_command(rosenbrock));
        act(w().method_command(conjugate_gradients));
        script().dialog_steps.push_back(point_answer(QStringLiteral("1E500"), QStringLiteral("1E500")));
        press(QKeySequence(Qt::CTRL | Qt::Key_T));
        press(QKeySequence(Qt::Key_F6));
        press(QKeySequence(Qt::Key_F7));  // the first line search overflows
        QCOMPARE(script().messages.size(), std::size_t(1));
        QCOMPARE(w().task().steps_taken(), 0);
        QVERIFY(w().status().counts->text() != QStringLiteral("F: 0  ∇F: 0  ∇²F: 0"));
        w().method_box()->setCurrentIndex(index_of(newton));
        QCoreApplication::processEvents();
        w().update_controls();
        QCOMPARE(w().status().counts->text(), QStringLiteral("F: 0  ∇F: 0  ∇²F: 0"));
        script().messages.clear();
    }

    // At the default size and at 1024 x 768 and 800 x 600 the status texts
    // stand apart, each whole, and the method box is on the tool bar.
    void status_texts_and_method_box_at_small_sizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize();
        QTest::newRow("1024 x 768") << QSize(1024, 768);
        QTest::newRow("800 x 600") << QSize(800, 600);
    }
    void status_texts_and_method_box_at_small_sizes() {
        QFETCH(QSize, size);
        QVERIFY(fixture_.reopen(0, size));
        if (size.isValid()) QCOMPARE(w().size(), size);
        run_to_the_end(rosenbrock, nelder_mead, QStringLiteral("-1,2"), QStringLiteral("1"));
        w().show_mouse_point(3, 3);
        QCoreApplication::processEvents();
        status_panels& s = w().status();
        const QList<QLabel*> labels = {s.status, s.diagnosis, s.counts, s.mouse};
        QStatusBar* bar = w().statusBar();
        for (QLabel* a : labels) {
            QVERIFY2(a->fontMetrics().horizontalAdvance(a->text()) <= a->contentsRect().width(),
                     qPrintable(a->text()));
            const QRect ra(a->mapTo(bar, QPoint(0, 0)), a->size());
            QVERIFY(bar->rect().contains(ra));
            for (QWidget* b : {static_cast<QWidget*>(s.status), static_cast<QWidget*>(s.diagnosis),
                               static_cast<QWidget*>(s.counts), s.formula, static_cast<QWidget*>(s.mouse)})
                if (b != a)
                    QVERIFY2(!ra.intersects(QRect(b->mapTo(bar, QPoint(0, 0)), b->size())),
                             qPrintable(a->text()));
        }
        // The method box whole on the bar, and it still opens its list.
        QComboBox* box = w().method_box();
        QVERIFY(box->isVisible());
        const QRect on_window(box->mapTo(&w(), QPoint(0, 0)), box->size());
        QVERIFY2(w().rect().contains(on_window),
                 qPrintable(QStringLiteral("%1 %2").arg(on_window.right()).arg(w().width())));
        QVERIFY(box->view()->minimumWidth() >= box->view()->sizeHintForColumn(0));
    }

    // Line-search tolerances of 0 and below, negative Nelder-Mead
    // coefficients: refused in the dialog, with the rule, and the dialog
    // stays open; a simplex side with which the first simplex overflows is
    // refused after the dialog, and the old side stays.
    void settings_the_runner_refuses_are_refused() {
        act(w().function_command(rosenbrock));
        act(w().method_command(conjugate_gradients));
        auto& search = dynamic_cast<line_search_method&>(*w().task().method());
        QStringList refused;
        script().dialog_steps.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<line_search_dialog&>(d);
            dialog.kind->button(1)->click();  // the golden section, which uses the tolerance
            for (const char* text : {"-1", "0"}) {
                dialog.tolerance->setText(QString::fromLatin1(text));
                button(d, "ok")->click();
                if (!d.isVisible() && d.result() == QDialog::Accepted) refused << QStringLiteral("accepted");
            }
            dialog.tolerance->setText(QStringLiteral("0,01"));
            button(d, "ok")->click();
            return d.result();
        });
        act(w().command("method_settings"));
        QVERIFY(refused.isEmpty());
        QCOMPARE(script().texts(),
                 QStringList(2, QStringLiteral("Погрешность поиска должна быть больше нуля.")));
        QVERIFY(search.settings().tolerance == 0.01L);
        script().messages.clear();

        act(w().method_command(nelder_mead));
        QString limits;
        script().dialog_steps.push_back([&](QDialog& d) -> int {
            auto& dialog = dynamic_cast<nelder_mead_dialog&>(d);
            limits = dialog.findChild<QLabel*>(QStringLiteral("limits"))->text();
            for (real_edit* box : {dialog.alpha_box, dialog.beta_box, dialog.gamma_box}) {
                const QString kept = box->text();
                box->setText(QStringLiteral("-0,5"));
                button(d, "ok")->click();
                box->setText(kept);
            }
            button(d, "cancel")->click();
            return d.result();
        });
        act(w().command("method_settings"));
        QVERIFY2(limits.startsWith(QStringLiteral("α, β, γ ≥ 0")), qPrintable(limits));
        QCOMPARE(script().texts(),
                 QStringList(3, QStringLiteral("Коэффициенты α, β и γ не могут быть отрицательными.")));
        script().messages.clear();

        // The side: refused after the dialog, since only then the start point
        // and the function decide.
        act(w().method_command(regular_simplex));
        auto& simplex = dynamic_cast<regular_simplex_method&>(*w().task().method());
        script().answers.push_back(QStringLiteral("1E300"));
        act(w().command("method_settings"));

        QCOMPARE(script().messages.size(), std::size_t(1));
        QCOMPARE(script().messages[0].kind, message::warning);
        QVERIFY2(script().messages[0].text.startsWith(
                     QStringLiteral("С такими параметрами метод не может начать из точки (0; 0): ")),
                 qPrintable(script().messages[0].text));
        QVERIFY(simplex.side() == 2);
        script().messages.clear();
        script().answers.push_back(QStringLiteral("1E3"));  // large, but it starts
        act(w().command("method_settings"));
        QVERIFY(script().messages.empty());
        QVERIFY(simplex.side() == 1000);
    }

    // The convergence dock pulled down to its smallest height keeps room for
    // its upright axis title, which the chart would otherwise elide.
    void the_plot_dock_keeps_its_titles_at_its_smallest() {
        run_to_the_end(rosenbrock, bfgs, QStringLiteral("-1,2"), QStringLiteral("1"));
        w().resizeDocks({w().convergence_dock()}, {1}, Qt::Vertical);
        QCoreApplication::processEvents();
        convergence_plot& plot = w().convergence();
        QCOMPARE(plot.height(), plot.minimumHeight());
        QAbstractAxis* axis = plot.chart()->axes(Qt::Vertical).value(0);
        QVERIFY(axis);
        QVERIFY2(plot.chart()->plotArea().height() >=
                     QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText()),
                 qPrintable(QString::number(plot.chart()->plotArea().height())));
    }

    // The shortcuts of the run's commands, shown in the menus.
    void run_commands_have_shortcuts_in_the_menus() {
        const std::pair<const char*, QKeySequence> keys[] = {
            {"run_step", QKeySequence(Qt::Key_F7)},
            {"run_complete", QKeySequence(Qt::Key_F5)},
            {"run_restart", QKeySequence(Qt::CTRL | Qt::Key_R)},
            {"map_draw", QKeySequence(Qt::Key_F6)},
            {"run_compare", QKeySequence(Qt::CTRL | Qt::Key_M)},
            {"run_start_point", QKeySequence(Qt::CTRL | Qt::Key_T)},
        };
        QList<QKeySequence> all;
        for (QAction* a : w().findChildren<QAction*>())
            if (!a->shortcut().isEmpty()) all << a->shortcut();
        for (const auto& [name, key] : keys) {
            QAction* a = w().command(name);
            QCOMPARE(a->shortcut(), key);
            QVERIFY(!a->associatedObjects().isEmpty());  // in a menu, which shows the key
            QCOMPARE(all.count(key), 1);
        }
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lab_application app(argc, argv);  // the error box of escaping exceptions
    run_end_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "run_end_uitest.moc"
