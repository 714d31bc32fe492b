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

#include "dialogs/dialog_parts.h"
#include "dialogs/koef.h"
#include "dialogs/number_text.h"
#include "dialogs/nx0.h"
#include "dialogs/ogran.h"
#include "dialogs/oomin.h"
#include "dialogs/wwod.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "scripted_interaction.h"
#include "view/main_window.h"
#include "view/mesh/surface.h"
#include "view/scene.h"
#include "view/step_table.h"

using namespace relieflab;

namespace {

QString Cell(const TfrmGl& w, int grid_row, int col) {
    // Grid row 1 is the start point, row i + 1 step i; row 0 is the heading.
    return w.Table()->index(grid_row - 1, col).data().toString();
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() {
        window_ = std::make_unique<TfrmGl>();
        interaction_ = std::make_unique<testing::ScriptedInteraction>();
    }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    void startState() {
        TfrmGl& w = *window_;
        QCOMPARE(FuncKind, FuncNone);
        QCOMPARE(w.ComboBox1()->currentIndex(), -1);
        QCOMPARE(w.ComboBox2()->currentIndex(), -1);
        QCOMPARE(w.ComboBox1()->count(), 3);
        QCOMPARE(w.ComboBox2()->itemText(6), QStringLiteral("Деформируемого многогранника"));
        QCOMPARE(w.Label4()->text(), QStringLiteral("0"));
        QCOMPARE(w.Label7()->text(), QStringLiteral("0"));
        QCOMPARE(w.Table()->GridRowCount(), 2);
        QCOMPARE(w.Table()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("-|grad(X)|"));
        QVERIFY(w.State().Is3D);
        // The next run starts from the default start point, and row 1 says so.
        QCOMPARE(w.State().StartPoint.Count, 2);
        QCOMPARE(Cell(w, 1, 1), QStringLiteral("-2,0000"));
        QCOMPARE(Cell(w, 1, 2), QStringLiteral("1,0000"));
        QCOMPARE(w.size(), QSize(924, 703));
    }

    void formulaText_data() {
        QTest::addColumn<int>("func");
        QTest::addColumn<QVector<double>>("coef");
        QTest::addColumn<QString>("formula");
        QTest::newRow("quadratic start set") << 0 << QVector<double>{6, 3, -4, 8.944, 17.889, 22}
                                             << "6*x1^2+3*x2^2-4*x1*x2+8,944*x1+17,889*x2+22";
        QTest::newRow("zero terms; positive term first gets +")
            << 0 << QVector<double>{0, 3, 0, -1.5, 0, 0} << "+3*x2^2-1,5*x1";
        QTest::newRow("biquadratic start set") << 1 << QVector<double>{6, -4, 3, -8.944, -17.889, 22}
                                               << "6*x1^4-4*x1^2*x2^2+3*x2^4-8,944*x1^2-17,889*x2^2+22";
        QTest::newRow("Rosenbrock start set")
            << 2 << QVector<double>{10, -1, 1, 1, -1} << "10*(x1^2-1*x2)^2+1*(1*x1-1)^2";
        QTest::newRow("Rosenbrock b = 0, e = 0")
            << 2 << QVector<double>{2, 0, 0.5, 3, 0} << "2*(x1^2)^2+0,5*(3*x1)^2";
        QTest::newRow("Rosenbrock a = 0, d = 0") << 2 << QVector<double>{0, 1, 4, 0, -2} << "+4*(-2)^2";
    }
    void formulaText() {
        QFETCH(int, func);
        QFETCH(QVector<double>, coef);
        QFETCH(QString, formula);
        for (int i = 0; i < coef.size(); ++i) {
            if (func == 0) QuadCoef[i] = coef[i];
            if (func == 1) BiquadCoef[i] = coef[i];
            if (func == 2) RosenCoef[i] = coef[i];
        }
        window_->ChooseFunction(func);
        QCOMPARE(FuncKind, std::uint8_t(func));
        QCOMPARE(window_->FormulaText(), "  f(X)=" + formula);
        QCOMPARE(window_->StatusText(), "  f(X)=" + formula);
    }

    void numberTexts_data() {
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
    void numberTexts() {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(FixedText(value, precision, decimals), text);
    }

    void numbersReadInTheLocale() {
        double v = 0;
        QVERIFY(ReadNumber(QStringLiteral(" -1,25 "), v).isEmpty());
        QCOMPARE(v, -1.25);
        QVERIFY(ReadNumber(QStringLiteral("1.5"), v).isEmpty());  // a point too
        QCOMPARE(v, 1.5);
        QCOMPARE(ReadNumber(QStringLiteral(""), v), QStringLiteral("«» не является числом"));
        QCOMPARE(v, 1.5);
        QCOMPARE(GeneralText(17.889), QStringLiteral("17,889"));
        QCOMPARE(GeneralText(1234567.125), QStringLiteral("1234567,125"));  // no group separator
    }

    void buildWithNothingChosen() {
        window_->Button1Click();
        QCOMPARE(FuncKind, FuncNoneChosen);
        QCOMPARE(window_->StatusText(), QStringLiteral("  f(X)="));
    }

    void automaticRunShowsTheWholeLog() {
        TfrmGl& w = *window_;
        RunOnQuadratic(0);
        const int k = StepCount;
        QVERIFY(k > 3);
        QCOMPARE(w.State().CurrentStep, k);
        QVERIFY(w.State().ShowPath);
        QCOMPARE(w.Label4()->text(), QString::number(k));
        QCOMPARE(w.Label7()->text(), QString::number(k));
        QCOMPARE(w.Table()->GridRowCount(), k + 2);
        QVERIFY(w.Panel3()->text().startsWith(QStringLiteral(" Число тактов: ")));
        // Start row and the last step, in the fixed formats with a comma.
        QCOMPARE(Cell(w, 1, 0), QString());
        QCOMPARE(Cell(w, 1, 1), QStringLiteral("-2,0000"));
        QCOMPARE(Cell(w, 1, 2), QStringLiteral("1,0000"));
        QCOMPARE(Cell(w, 1, 3), QStringLiteral("57,00100000"));
        QCOMPARE(Cell(w, k + 1, 0), QString::number(k));
        QCOMPARE(Cell(w, k + 1, 1), QLocale().toString(StepLog[k].X1, 'f', 4));
        QCOMPARE(Cell(w, k + 1, 3), QLocale().toString(StepLog[k].F, 'f', 6));
        // The last row is selected.
        QCOMPARE(w.SG1()->selectionModel()->selectedRows().value(0).row(), k);
    }

    void stepPlaybackWrapsAfterTheLastStep() {
        TfrmGl& w = *window_;
        RunOnQuadratic(0);
        const int k = StepCount;
        w.SpeedButton6Click();  // restart
        QCOMPARE(w.State().CurrentStep, 0);
        QVERIFY(w.State().ShowPath);
        for (int n = 1; n <= k; ++n) {
            w.SpeedButton5Click();
            QCOMPARE(w.State().CurrentStep, n);
            QCOMPARE(w.Table()->GridRowCount(), n + 2);
            QCOMPARE(w.Label7()->text(), QString::number(n));
            QCOMPARE(Cell(w, n + 1, 0), QString::number(n));
        }
        w.SpeedButton5Click();
        QCOMPARE(w.State().CurrentStep, 1);
        QCOMPARE(w.Table()->GridRowCount(), 3);
    }

    void firstStepBeforeAnyRun() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);  // the build leaves the centring run's log behind
        w.ComboBox2()->setCurrentIndex(0);
        ClearStepLog();
        w.SpeedButton5Click();
        QCOMPARE(w.State().CurrentStep, 1);
        QVERIFY(w.State().ShowPath);
    }

    // The table lists exactly the steps the path shows: restart goes back to
    // the start row; a build drops the log, and row 1 still shows the start
    // point of the next run, at the new function's value.
    void restartAndBuildCutTheTable() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        SetStart(-2, 1);
        w.ChooseMethodAndRun(1);
        QCOMPARE(w.ComboBox2()->currentIndex(), 1);
        QCOMPARE(MethodKind, 1);
        QVERIFY(w.Table()->GridRowCount() > 2);
        w.SpeedButton6Click();
        QCOMPARE(w.Table()->GridRowCount(), 2);
        QCOMPARE(w.Label7()->text(), QStringLiteral("0"));
        QVERIFY(w.State().ShowPath);
        w.ChooseFunction(2);
        QCOMPARE(w.Table()->GridRowCount(), 2);
        QVERIFY(!w.State().ShowPath);
        QCOMPARE(Cell(w, 1, 1), QStringLiteral("-2,0000"));
        QCOMPARE(Cell(w, 1, 2), QStringLiteral("1,0000"));
        QCOMPARE(Cell(w, 1, 3), FixedText(TargetValue(MakeVector(2, -2, 1)), 10, 8));
        QCOMPARE(w.Label4()->text(), QStringLiteral("0"));
    }

    void anotherMethodResetsThePlayback() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        SetStart(-2, 1);
        w.ChooseMethodAndRun(0);
        QVERIFY(w.State().CurrentStep > 0);
        w.ComboBox2()->setCurrentIndex(4);
        emit w.ComboBox2()->activated(4);
        QCOMPARE(w.State().CurrentStep, 0);
        QCOMPARE(w.Label7()->text(), QStringLiteral("0"));
    }

    void startPointDialog() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        interaction_->script = [](QDialog& d) {
            auto& dialog = static_cast<Tfnx0&>(d);
            dialog.Edit1()->setText(QStringLiteral("1,5"));
            dialog.Edit2()->setText(QStringLiteral("-0.5"));
            dialog.OkButton()->click();
            return dialog.result();
        };
        w.N17Click();
        QCOMPARE(interaction_->dialogs, QStringList{QStringLiteral("Установка Х0")});
        QCOMPARE(w.State().StartPoint.Count, 2);
        QCOMPARE(w.State().StartDisplay.X1, 1.5);
        QCOMPARE(w.State().StartDisplay.X2, -0.5);
        QCOMPARE(w.State().StartDisplay.Value, TargetValue(MakeVector(2, 1.5, -0.5)));
        QCOMPARE(Cell(w, 1, 1), QStringLiteral("1,5000"));

        // Closed otherwise, or left after a bad field: nothing changes.
        interaction_->script = [](QDialog& d) {
            static_cast<Tfnx0&>(d).Edit1()->setText(QStringLiteral("7"));
            return int(QDialog::Rejected);
        };
        w.N17Click();
        QCOMPARE(w.State().StartDisplay.X1, 1.5);
        interaction_->script = [](QDialog& d) {
            auto& dialog = static_cast<Tfnx0&>(d);
            dialog.Edit1()->setText(QStringLiteral("1,5x"));
            dialog.OkButton()->click();  // refused: the dialog stays open
            return d.isVisible() ? int(QDialog::Rejected) : dialog.result();
        };
        w.N17Click();
        QCOMPARE(w.State().StartDisplay.X1, 1.5);
        QCOMPARE(interaction_->warnings, QStringList{QStringLiteral("«1,5x» не является числом")});
    }

    void singularMatrixIsReported() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        QuadCoef = {0, 0, 0, 1, 1, 0};  // a plane: the Hessian is zero
        SetStart(1, 1);
        w.ChooseMethodAndRun(2);
        QCOMPARE(interaction_->notices, QStringList{QStringLiteral("матрица вырождена")});
    }

    void menusAndDialogsOpenThroughTheInteraction() {
        TfrmGl& w = *window_;
        const char* const items[][2] = {
            {"Ограничения", "Список ограничений"},
            {"Коэффициенты", "Коэффициенты при функциях"},
            {"Погрешность", "Погрешность"},
            {"Методы одномерной минимизации", "Выберите метод одномерной минимизации"},
            {"Начальная точка", "Установка Х0"},
            {"О программе", "О программе"}};
        for (const auto& item : items) {
            QAction* action = w.Action(QString::fromUtf8(item[0]));
            QVERIFY2(action, item[0]);
            action->trigger();
            QCOMPARE(interaction_->dialogs.last(), QString::fromUtf8(item[1]));
        }
        // The view menu items do nothing; the functions menu builds.
        w.Action(QStringLiteral("Масштаб"))->trigger();
        w.Action(QStringLiteral("Розенброка"))->trigger();
        QCOMPARE(FuncKind, FuncRosenbrock);
        QCOMPARE(w.ComboBox1()->currentIndex(), 2);
    }

    // Every listed cell and heading fits its column: no sign, leading digit or
    // letter is ever cut, even for large coordinates, values and step counts.
    void stepTableShowsEveryTextWhole() {
        TfrmGl& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ChooseFunction(0);
        SetStart(14.93, -15.12);  // f = 2811.29...
        w.ComboBox2()->setCurrentIndex(6);
        emit w.ComboBox2()->activated(6);
        w.Action(QStringLiteral("Автоматический расчет"))->trigger();
        QTest::qWait(50);
        ExpectCellsWhole(w);
        QCOMPARE(Cell(w, 1, 3), QStringLiteral("2811,29124000"));
        // Notes and numbers of an ordinary run fit the panel beside the
        // vertical scroll bar: nothing hides behind a sideways scroll.
        SetStart(-2, 1);
        w.Action(QStringLiteral("Автоматический расчет"))->trigger();
        QTest::qWait(50);
        QVERIFY(w.SG1()->verticalScrollBar()->isVisible());
        int total = 0;
        for (int c = 0; c < 6; ++c) total += w.SG1()->columnWidth(c);
        QVERIFY2(total <= w.SG1()->viewport()->width(), qPrintable(QString::number(total)));
        ExpectCellsWhole(w);
        // New constant terms: the log goes, then the start row's value grows.
        for (const QString& f : {QStringLiteral("-1"), QStringLiteral("-123456789")}) {
            Answer([f](QDialog& d) { static_cast<TFKoef&>(d).kk(6)->setText(f); });
            w.Action(QStringLiteral("Коэффициенты"))->trigger();
        }
        QVERIFY(Cell(w, 1, 3).startsWith(QStringLiteral("-123456")));
        ExpectCellsWhole(w);
    }

    // A change of the problem after a run drops the log at once; the next
    // start/step runs afresh from step 1.
    void staleLogIsDropped_data() {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"tolerance", "line search", "coefficients", "constraints", "start point", "method"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void staleLogIsDropped() {
        QFETCH(QString, change);
        TfrmGl& w = *window_;
        RunOnQuadratic(0);
        w.SpeedButton6Click();
        for (int i = 0; i < 4; ++i) w.SpeedButton5Click();
        QCOMPARE(w.Label7()->text(), QStringLiteral("4"));
        if (change == "tolerance") {
            Answer([](QDialog& d) { static_cast<TFWwod&>(d).Edit1()->setText(QStringLiteral("0,1")); });
            w.Action(QStringLiteral("Погрешность"))->trigger();
        } else if (change == "line search") {
            Answer([](QDialog& d) { static_cast<TFoomin&>(d).RadioButton(2)->setChecked(true); });
            w.Action(QStringLiteral("Методы одномерной минимизации"))->trigger();
        } else if (change == "coefficients") {
            Answer([](QDialog& d) { static_cast<TFKoef&>(d).kk(3)->setText(QStringLiteral("4")); });
            w.Action(QStringLiteral("Коэффициенты"))->trigger();
        } else if (change == "constraints") {
            Answer([](QDialog& d) { static_cast<TFOgr&>(d).CheckBox(1)->setChecked(true); });
            w.Action(QStringLiteral("Ограничения"))->trigger();
        } else if (change == "start point") {
            SetStart(1, 1);
        } else {
            w.ComboBox2()->setCurrentIndex(1);
            emit w.ComboBox2()->activated(1);
        }
        QTest::qWait(10);
        QCOMPARE(w.Table()->GridRowCount(), 2);
        QCOMPARE(w.Label4()->text(), QStringLiteral("0"));
        QCOMPARE(w.Label7()->text(), QStringLiteral("0"));
        QVERIFY(!w.State().ShowPath);
        w.SpeedButton5Click();
        QCOMPARE(w.Label7()->text(), QStringLiteral("1"));
        QCOMPARE(w.Label4()->text(), QString::number(StepCount));
        QCOMPARE(w.Table()->GridRowCount(), 3);
        QCOMPARE(Cell(w, 2, 1), FixedText(StepLog[1].X1, 6, 4));
    }

    // Closing a dialog without a change keeps the log.
    void unchangedProblemKeepsTheLog() {
        TfrmGl& w = *window_;
        RunOnQuadratic(1);
        const QString steps = w.Label4()->text();
        Answer([](QDialog&) {});
        w.Action(QStringLiteral("Погрешность"))->trigger();
        w.Action(QStringLiteral("Коэффициенты"))->trigger();
        QCOMPARE(w.Label4()->text(), steps);
        QCOMPARE(w.Label7()->text(), steps);
    }

    // Without a start point of their own the runs start from the default one:
    // real rows, never rows of zeros.
    void stepsBeforeAnyStartPoint() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        w.ComboBox2()->setCurrentIndex(0);
        for (int i = 0; i < 3; ++i) w.Action(QStringLiteral("Старт/шаг"))->trigger();
        QCOMPARE(w.Label7()->text(), QStringLiteral("3"));
        QCOMPARE(w.Label4()->text(), QStringLiteral("17"));
        for (int row = 2; row <= 4; ++row) QVERIFY(Cell(w, row, 3) != FixedText(0.0, 8, 6));
        QCOMPARE(StepLog[0].X1, -2.0);
    }

    // Commands that cannot run say what is missing.
    void runWithoutFunctionOrMethodSaysWhy() {
        TfrmGl& w = *window_;
        w.ComboBox2()->setCurrentIndex(0);
        w.Action(QStringLiteral("Старт/шаг"))->trigger();
        QVERIFY(w.NoticeText().startsWith(QStringLiteral("Сначала постройте функцию")));
        QCOMPARE(w.Table()->GridRowCount(), 2);
        w.ChooseFunction(0);
        w.ComboBox2()->setCurrentIndex(-1);
        w.Action(QStringLiteral("Автоматический расчет"))->trigger();
        QCOMPARE(w.NoticeText(), QStringLiteral("Выберите метод в списке «Метод»"));
        QCOMPARE(w.Label4()->text(), QStringLiteral("0"));
    }

    // A run from the methods menu after stepping shows its whole log.
    void menuRunAfterSteppingShowsTheWholeLog() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        w.ComboBox2()->setCurrentIndex(1);
        w.SpeedButton5Click();
        w.SpeedButton5Click();
        w.Action(QStringLiteral("Наискорейшего спуска"))->trigger();
        QCOMPARE(w.ComboBox2()->currentIndex(), 0);
        QCOMPARE(w.Label4()->text(), QString::number(StepCount));
        QCOMPARE(w.Label7()->text(), QString::number(StepCount));
        QCOMPARE(w.Table()->GridRowCount(), StepCount + 2);
        QCOMPARE(w.State().CurrentStep, StepCount);
    }

    // The status bar tells when a run stopped at its step limit or ignored
    // the constraints, and forgets it with the log.
    void noticesInTheStatusBar() {
        TfrmGl& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ChooseFunction(0);
        Answer([](QDialog& d) { static_cast<TFOgr&>(d).CheckBox(1)->setChecked(true); });
        w.Action(QStringLiteral("Ограничения"))->trigger();
        w.ComboBox2()->setCurrentIndex(5);
        w.SpeedButton4Click();
        QCOMPARE(w.NoticeText(),
                 QStringLiteral("Остановлено по пределу в 999 шагов: точность не достигнута"));
        QCOMPARE(w.Label4()->text(), QStringLiteral("998"));
        w.ComboBox2()->setCurrentIndex(6);
        emit w.ComboBox2()->activated(6);
        QCOMPARE(w.NoticeText(), QString());
        w.SpeedButton4Click();
        QCOMPARE(w.NoticeText(), QStringLiteral("Метод не учитывает ограничения"));
        QTRY_VERIFY(StatusBarShows(w, w.NoticeText()));
    }

    // Steepest descent lists the step that met the tolerance, with its own
    // gradient norm; Nelder-Mead at its step limit lists no row it did not
    // compute.
    void lastRowsAreComputedSteps() {
        TfrmGl& w = *window_;
        RunOnQuadratic(0);
        const int k = StepCount;
        double last_norm = 0;
        QVERIFY(QLocale().toDouble(Cell(w, k + 1, 4), nullptr) < 0.001);
        last_norm = VecNorm(TargetGradient(MakeVector(2, StepLog[k].X1, StepLog[k].X2)));
        QCOMPARE(Cell(w, k + 1, 4), FixedText(last_norm, 8, 6));
        Answer([](QDialog& d) { static_cast<TFWwod&>(d).Edit1()->setText(QStringLiteral("1e-300")); });
        w.Action(QStringLiteral("Погрешность"))->trigger();
        w.ComboBox2()->setCurrentIndex(6);
        w.SpeedButton4Click();
        QCOMPARE(w.Label4()->text(), QStringLiteral("99998"));
        const int rows = w.Table()->GridRowCount();
        QCOMPARE(rows, 99998 + 2);
        QVERIFY(Cell(w, rows - 1, 1) != FixedText(0.0, 6, 4) || Cell(w, rows - 1, 2) != FixedText(0.0, 6, 4));
        QVERIFY(w.NoticeText().startsWith(QStringLiteral("Остановлено по пределу в 99999 шагов")));
        // The counters keep their room: the window does not grow.
        QCOMPARE(w.width(), 924);
        QVERIFY(w.Label4()->width() >= w.Label4()->sizeHint().width());
    }

    // A quadratic without closed level curves gets no surface, and a message.
    void buildRefusedForOpenLevelCurves() {
        TfrmGl& w = *window_;
        Answer([](QDialog& d) { static_cast<TFKoef&>(d).kk(3)->setText(QStringLiteral("9")); });
        w.Action(QStringLiteral("Коэффициенты"))->trigger();
        w.Action(QStringLiteral("Квадратичная"))->trigger();
        QCOMPARE(interaction_->warnings.size(), 1);
        QVERIFY(interaction_->warnings[0].contains(QStringLiteral("не замкнуты")));
        QCOMPARE(TopLevel, 0.0);
        QCOMPARE(FuncKind, FuncQuadratic);
    }

    // Cosmetics: whole method names, a view switch that looks enabled, a
    // label for the step counter, a whole line-search heading, and commands
    // that do nothing greyed out.
    void controlsShowWhatTheyDo() {
        TfrmGl& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int i = 0; i < w.ComboBox2()->count(); ++i) {
            w.ComboBox2()->setCurrentIndex(i);
            QLineEdit* edit = w.ComboBox2()->lineEdit();
            QVERIFY2(edit->width() >= edit->fontMetrics().horizontalAdvance(edit->text()) + 4,
                     qPrintable(edit->text()));
        }
        QToolButton* toggle = nullptr;
        for (QToolButton* button : w.findChildren<QToolButton*>())
            if (button->defaultAction() == w.Action(QStringLiteral("2D/3D"))) toggle = button;
        QVERIFY(toggle);
        QVERIFY(toggle->isEnabled());
        QCOMPARE(toggle->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QVERIFY(LabelBefore(w.Label7(), QStringLiteral("шаг:")));
        QVERIFY(LabelBefore(w.Label4(), QStringLiteral("Кол-во итераций:")));
        Answer([](QDialog& d) {
            for (QLabel* label : d.findChildren<QLabel*>())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        });
        w.Action(QStringLiteral("Методы одномерной минимизации"))->trigger();
        for (const char* inert : {"Создать", "Результаты", "Масштаб", "Панель инструментов", "Строка статуса",
                                  "Ньютона обобщенный", "Деформируемого многогранника"})
            QVERIFY2(!w.Action(QString::fromUtf8(inert))->isEnabled(), inert);
        QVERIFY(w.Action(QStringLiteral("Ньютона"))->isEnabled());
    }

    void escapeClosesTheWindow() {
        TfrmGl& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(w.Scene(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

private:
    void SetStart(double x1, double x2) { testing::SetStartThroughDialog(*window_, *interaction_, x1, x2); }

    // The next dialog: `edit` changes its fields, then "Закрыть" is pressed.
    void Answer(std::function<void(QDialog&)> edit) {
        testing::AnswerNextDialog(*interaction_, std::move(edit));
    }

    // Every listed cell and every heading of the step table fits its column
    // (the text and the margins the style puts around it).
    static void ExpectCellsWhole(TfrmGl& w) {
        QTableView& view = *w.SG1();
        const QFontMetrics metrics(view.font());
        const int margin =
            2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
        for (int col = 0; col < 6; ++col) {
            QVERIFY(view.columnWidth(col) >= view.horizontalHeader()->sectionSizeHint(col));
            for (int row = 0; row < w.Table()->rowCount(); ++row) {
                const QString text = w.Table()->CellText(row, col);
                QVERIFY2(view.columnWidth(col) >= metrics.horizontalAdvance(text) + margin,
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(col).arg(text)));
            }
        }
    }

    static bool StatusBarShows(TfrmGl& w, const QString& text) {
        for (QLabel* label : w.statusBar()->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text && label->width() >= label->sizeHint().width())
                return true;
        return false;
    }

    // A label with `text` stands just before `widget` in the tool bar.
    static bool LabelBefore(QWidget* widget, const QString& text) {
        for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>())
            if (label->text() == text)
                return label->x() < widget->x() && widget->x() - label->geometry().right() < 12;
        return false;
    }
    void RunOnQuadratic(int method) { testing::RunOnQuadratic(*window_, *interaction_, method); }

    std::unique_ptr<TfrmGl> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(WindowTest)
#include "window_uitest.moc"
