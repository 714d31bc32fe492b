// What the window shows of a run's cost and convergence, and the comparison
// of all seven methods: the counts beside the timing, the convergence plot
// of the log with its playback marker, the comparison window (rows, faults,
// stopping, taking a method) and that the comparison leaves the log alone.

#include <QAction>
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
#include "dialogs/wwod.h"
#include "numeric/compare.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "scripted_interaction.h"
#include "view/compare_window.h"
#include "view/convergence_plot.h"
#include "view/main_window.h"
#include "view/step_table.h"

using namespace relieflab;

namespace {

// Pixels of `colour` in the columns x of `image` (all of them for x < 0).
int CountColour(const QImage& image, const QColor& colour, int x = -1) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int c = x < 0 ? 0 : x; c < (x < 0 ? image.width() : x + 1); ++c)
            n += image.pixelColor(c, y) == colour;
    return n;
}

// The column of the marker: the one with the most marker pixels.
int MarkerColumn(const QImage& image) {
    int best = -1, most = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int n = CountColour(image, ConvergencePlot::kMarkerColour, x);
        if (n > most) most = n, best = x;
    }
    return best;
}

// The log as it is, to compare it after the comparison.
struct LogCopy {
    std::vector<TStepRecord> records;
    std::int32_t steps = 0;
    TEvalCounts counts;
    static LogCopy Take() {
        return {std::vector<TStepRecord>(StepLog.begin(), StepLog.begin() + StepCount + 1), StepCount,
                LogCounts};
    }
    bool Same() const {
        if (StepCount != steps || !(LogCounts == counts)) return false;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (std::memcmp(&records[i], &StepLog[i], offsetof(TStepRecord, Note)) != 0 ||
                records[i].Note != StepLog[i].Note)
                return false;
        return true;
    }
};

}  // namespace

class CompareTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() {
        window_ = std::make_unique<TfrmGl>();
        interaction_ = std::make_unique<testing::ScriptedInteraction>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    // The counts of the run shown stand beside its timing, whole, and go
    // with its log.
    void countsOfTheRunShown() {
        TfrmGl& w = *window_;
        QVERIFY(w.CountsLabel()->text().isEmpty());
        testing::RunOnQuadratic(w, *interaction_, 2);  // Newton: 2 gradients, 2 Hessians
        QCOMPARE(w.CountsLabel()->text(), QStringLiteral("Вычислений  F: 0   ∇F: 2   ∇²F: 2"));
        w.ComboBox2()->setCurrentIndex(0);
        w.Action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(w.CountsLabel()->text(), QStringLiteral("Вычислений  F: %1   ∇F: %2   ∇²F: 0")
                                              .arg(LogCounts.Values)
                                              .arg(LogCounts.Gradients));
        QVERIFY(LogCounts.Values > 1000);
        // Stepping re-runs the method: the same counts.
        w.Action(QStringLiteral("Рестарт"))->trigger();
        w.Action(QStringLiteral("Старт/шаг"))->trigger();
        QCOMPARE(w.CountsLabel()->text(), QStringLiteral("Вычислений  F: %1   ∇F: %2   ∇²F: 0")
                                              .arg(LogCounts.Values)
                                              .arg(LogCounts.Gradients));
        QTest::qWait(20);
        QVERIFY(w.CountsLabel()->isVisible());
        QVERIFY(w.CountsLabel()->width() >= w.CountsLabel()->sizeHint().width());
        QVERIFY(w.CountsLabel()->geometry().right() < w.width());
        // A new start point drops the log and its counts.
        testing::SetStartThroughDialog(w, *interaction_, 1, 1);
        QVERIFY(w.CountsLabel()->text().isEmpty());
    }

    // The plot's series are those of the log, and the marker follows every
    // playback command on the screen.
    void plotFollowsTheLogAndThePlayback() {
        TfrmGl& w = *window_;
        testing::RunOnQuadratic(w, *interaction_, 0);
        const ConvergenceSeries& s = w.Plot()->Series();
        QCOMPARE(int(s.LogGrad.size()), StepCount + 1);
        QVERIFY(s.GapKnown);
        QCOMPARE(s.LogTolerance, -3.0);
        const double fStar = -28.001432107142854;  // at the minimum of the start set
        for (int k = 1; k <= StepCount; ++k) {
            const TVector x = MakeVector(2, StepLog[k].X1, StepLog[k].X2);
            QCOMPARE(s.LogGrad[k], std::log10(VecNorm(TargetGradient(x))));
            QVERIFY(std::fabs(s.LogGap[k] - std::log10(StepLog[k].F - fStar)) < 1e-6);
        }
        QCOMPARE(w.Plot()->Position(), StepCount);

        QTest::qWait(50);
        QImage image = w.Plot()->grab().toImage();
        QVERIFY(CountColour(image, ConvergencePlot::kGradColour) > 100);
        QVERIFY(CountColour(image, ConvergencePlot::kGapColour) > 100);
        QVERIFY(CountColour(image, ConvergencePlot::kToleranceColour) > 50);
        const int atTheEnd = MarkerColumn(image);
        QVERIFY(CountColour(image, ConvergencePlot::kMarkerColour, atTheEnd) > 50);

        w.Action(QStringLiteral("Рестарт"))->trigger();
        QCOMPARE(w.Plot()->Position(), 0);
        QTest::qWait(50);
        const int atTheStart = MarkerColumn(w.Plot()->grab().toImage());
        QVERIFY2(atTheStart < atTheEnd - 100,
                 qPrintable(QStringLiteral("%1 %2").arg(atTheStart).arg(atTheEnd)));
        int before = atTheStart;
        for (int n = 1; n <= 3; ++n) {
            w.Action(QStringLiteral("Старт/шаг"))->trigger();
            QCOMPARE(w.Plot()->Position(), n);
            QTest::qWait(30);
            const int now = MarkerColumn(w.Plot()->grab().toImage());
            QVERIFY2(now > before,
                     qPrintable(QStringLiteral("step %1: %2 after %3").arg(n).arg(now).arg(before)));
            before = now;
        }

        // The student hides the plot and shows it again.
        QAction* toggle = w.Action(QStringLiteral("График сходимости"));
        QVERIFY(toggle);
        QVERIFY(w.PlotDock()->isVisible());
        toggle->trigger();
        QTRY_VERIFY(!w.PlotDock()->isVisible());
        toggle->trigger();
        QTRY_VERIFY(w.PlotDock()->isVisible());

        // Without a log: no curves.
        w.Action(QStringLiteral("Розенброка"))->trigger();
        QVERIFY(w.Plot()->Series().LogGrad.empty());
        QTest::qWait(30);
        QCOMPARE(CountColour(w.Plot()->grab().toImage(), ConvergencePlot::kGradColour), 0);
    }

    // 100,000 steps: every step in the series, a few hundred drawn.
    void longLogsAreThinnedForDrawing() {
        TfrmGl& w = *window_;
        w.Action(QStringLiteral("Квадратичная"))->trigger();
        testing::AnswerNextDialog(*interaction_, [](QDialog& d) {
            static_cast<TFWwod&>(d).Edit1()->setText(QStringLiteral("1e-300"));
        });
        w.Action(QStringLiteral("Погрешность"))->trigger();
        w.ComboBox2()->setCurrentIndex(6);
        w.Action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(StepCount, 99998);
        QCOMPARE(int(w.Plot()->Series().LogGrad.size()), 99999);
        QVERIFY(w.Plot()->DrawnPoints() > 100);
        QVERIFY2(w.Plot()->DrawnPoints() <= std::size_t(8 * w.Plot()->width()),
                 qPrintable(QString::number(w.Plot()->DrawnPoints())));
        QTest::qWait(50);
        QVERIFY(CountColour(w.Plot()->grab().toImage(), ConvergencePlot::kGradColour) > 100);
    }

    // The comparison: seven rows, each the method's own run, while the log,
    // the table, the counters and the plot of the main window stay as they
    // were; then a method taken from the table runs in the main window.
    void comparisonLeavesTheLogAndTakesAMethod() {
        TfrmGl& w = *window_;
        QVERIFY(!w.Action(QStringLiteral("Сравнить методы"))->isEnabled());  // no function yet
        w.Action(QStringLiteral("Розенброка"))->trigger();
        QVERIFY(w.Action(QStringLiteral("Сравнить методы"))->isEnabled());
        testing::SetStartThroughDialog(w, *interaction_, -1.2, 1);
        w.ComboBox2()->setCurrentIndex(4);
        w.Action(QStringLiteral("Автоматический расчет"))->trigger();
        w.Action(QStringLiteral("Рестарт"))->trigger();
        for (int i = 0; i < 3; ++i) w.Action(QStringLiteral("Старт/шаг"))->trigger();
        const LogCopy log = LogCopy::Take();
        const QString counts = w.CountsLabel()->text(), steps = w.Label4()->text();
        const std::vector<double> grad = w.Plot()->Series().LogGrad;
        const int rows = w.Table()->rowCount();
        const QString lastRow = w.Table()->CellText(rows - 1, 1);

        w.Action(QStringLiteral("Сравнить методы"))->trigger();
        CompareWindow& c = *w.Comparison();
        QVERIFY(c.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!c.Running(), 20000);
        QCOMPARE(c.Model().rowCount(), 7);
        QVERIFY(c.Status()->text().startsWith(QStringLiteral("Готово")));
        QVERIFY(c.Caption()->text().contains(QStringLiteral("Розенброка")));
        QVERIFY(log.Same());
        QCOMPARE(w.Label4()->text(), steps);
        QCOMPARE(w.Label7()->text(), QStringLiteral("3"));
        QCOMPARE(w.CountsLabel()->text(), counts);
        QCOMPARE(w.Table()->rowCount(), rows);
        QCOMPARE(w.Table()->CellText(rows - 1, 1), lastRow);
        QVERIFY(w.Plot()->Series().LogGrad == grad);
        QCOMPARE(w.Plot()->Position(), 3);
        QCOMPARE(MethodKind, 4);
        // What the cells say.
        QCOMPARE(c.Model().CellText(2, CompareTableModel::Method), QStringLiteral("Ньютона"));
        QCOMPARE(c.Model().CellText(2, CompareTableModel::Hessians),
                 QString::number(c.Model().Rows()[2].Counts.Hessians));
        QCOMPARE(c.Model().CellText(2, CompareTableModel::Ended), QStringLiteral("точность достигнута"));
        QCOMPARE(c.Model().CellText(5, CompareTableModel::Ended), QStringLiteral("предел шагов"));
        QCOMPARE(c.Model().CellText(1, CompareTableModel::X1), FixedText(c.Model().Rows()[1].X1, 6, 4));
        QVERIFY(c.Model().CellText(0, CompareTableModel::Distance).contains(QLatin1Char(',')));

        // Taking a method: the table's row, then the button.
        QVERIFY(!c.TakeButton()->isEnabled());
        QTableView* table = c.Table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(2, 1)).center());
        QVERIFY(c.TakeButton()->isEnabled());
        QTest::mouseClick(c.TakeButton(), Qt::LeftButton);
        QCOMPARE(w.ComboBox2()->currentIndex(), 2);
        QCOMPARE(w.Label4()->text(), QString::number(c.Model().Rows()[2].Steps));
        QCOMPARE(StepLog[StepCount].X1, c.Model().Rows()[2].X1);
        QCOMPARE(int(w.Plot()->Series().LogGrad.size()), StepCount + 1);

        // Each row is that method run alone: steps and final point bit for bit.
        const std::vector<MethodResult> results = c.Model().Rows();
        for (std::uint8_t m = 0; m < 7; ++m) {
            MethodKind = m;
            RunMethod(m, MakeVector(2, -1.2, 1));
            QCOMPARE(results[m].Steps, StepCount);
            QCOMPARE(results[m].X1, StepLog[StepCount].X1);
            QCOMPARE(results[m].X2, StepLog[StepCount].X2);
            QVERIFY(results[m].Counts == LogCounts);
        }
    }

    // Newton meets a singular Hessian at the start point: its rows say so,
    // no message box interrupts the comparison, the other methods run.
    void faultingMethodsAreRecorded() {
        TfrmGl& w = *window_;
        w.Action(QStringLiteral("Розенброка"))->trigger();
        testing::SetStartThroughDialog(w, *interaction_, 0, 0.05);
        w.Action(QStringLiteral("Сравнить методы"))->trigger();
        CompareWindow& c = *w.Comparison();
        QTRY_VERIFY_WITH_TIMEOUT(!c.Running(), 20000);
        QCOMPARE(c.Model().rowCount(), 7);
        QVERIFY(interaction_->notices.isEmpty());
        for (int m : {2, 3})
            QCOMPARE(c.Model().CellText(m, CompareTableModel::Ended), QStringLiteral("матрица вырождена"));
        for (int m : {0, 1, 4, 6})
            QCOMPARE(c.Model().CellText(m, CompareTableModel::Ended), QStringLiteral("точность достигнута"));
        // The main window still reports a singular matrix of its own run.
        w.ComboBox2()->setCurrentIndex(2);
        w.Action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(interaction_->notices, QStringList{QStringLiteral("матрица вырождена")});
    }

    // The runs go one per turn of the event loop: the window goes on with
    // its events between them, "Остановить" ends the comparison after the
    // run in progress, and a change of the problem stops it too.
    void comparisonRunsBesideTheEventLoop() {
        TfrmGl& w = *window_;
        w.Action(QStringLiteral("Квадратичная"))->trigger();
        CompareWindow& c = *w.Comparison();
        int ticks = 0;
        QTimer clock;
        connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(1);
        std::vector<int> ticksAtRow;
        const auto rowsSeen =
            connect(&c.Model(), &QAbstractItemModel::rowsInserted, [&] { ticksAtRow.push_back(ticks); });
        w.Action(QStringLiteral("Сравнить методы"))->trigger();
        QVERIFY(c.Running());
        QVERIFY(c.StopButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!c.Running(), 20000);
        QCOMPARE(int(ticksAtRow.size()), 7);
        QVERIFY2(ticksAtRow.back() > ticksAtRow.front(), "no event between the runs");
        disconnect(rowsSeen);

        // Stopped by the button as soon as the first row is in.
        const auto stopper = connect(&c.Model(), &QAbstractItemModel::rowsInserted, [&] {
            if (c.StopButton()->isEnabled()) QTest::mouseClick(c.StopButton(), Qt::LeftButton);
        });
        w.Action(QStringLiteral("Сравнить методы"))->trigger();
        QTRY_VERIFY(!c.Running());
        QCOMPARE(c.Model().rowCount(), 1);
        QCOMPARE(c.Status()->text(), QStringLiteral("Остановлено: выполнено методов 1 из 7"));
        disconnect(stopper);

        // A new tolerance while it runs: the rest would belong to another
        // problem.
        const auto changer = connect(&c.Model(), &QAbstractItemModel::rowsInserted, [&] { Epsilon = 0.01; });
        w.Action(QStringLiteral("Сравнить методы"))->trigger();
        QTRY_VERIFY(!c.Running());
        disconnect(changer);
        QCOMPARE(c.Model().rowCount(), 1);
        QVERIFY(c.Status()->text().startsWith(QStringLiteral("Задача изменилась")));
        clock.stop();
    }

private:
    std::unique_ptr<TfrmGl> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(CompareTest)
#include "compare_uitest.moc"
