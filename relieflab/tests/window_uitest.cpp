// The main window's commands: build, run, start/step playback, restart,
// the start point, the method choice, the texts of the labels, the status
// bar and the step table.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <cmath>
#include <memory>

#include "dialogs/nx0.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "scripted_interaction.h"
#include "view/main_window.h"
#include "view/number_text.h"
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
    QCOMPARE(w.Label4()->text(), QStringLiteral("1"));
    QCOMPARE(w.Label7()->text(), QStringLiteral("0"));
    QCOMPARE(w.Table()->GridRowCount(), 2);
    QCOMPARE(w.Table()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("-|grad(X)|"));
    QVERIFY(w.State().Is3D);
    QCOMPARE(w.State().StartPoint.Count, 0);
    QCOMPARE(w.size(), QSize(924, 703));
  }

  void formulaText_data() {
    QTest::addColumn<int>("func");
    QTest::addColumn<QVector<double>>("coef");
    QTest::addColumn<QString>("formula");
    QTest::newRow("quadratic start set")
        << 0 << QVector<double>{6, 3, -4, 8.944, 17.889, 22}
        << "6*x1^2+3*x2^2-4*x1*x2+8,944*x1+17,889*x2+22";
    QTest::newRow("zero terms; positive term first gets +")
        << 0 << QVector<double>{0, 3, 0, -1.5, 0, 0} << "+3*x2^2-1,5*x1";
    QTest::newRow("biquadratic start set")
        << 1 << QVector<double>{6, -4, 3, -8.944, -17.889, 22}
        << "6*x1^4-4*x1^2*x2^2+3*x2^4-8,944*x1^2-17,889*x2^2+22";
    QTest::newRow("Rosenbrock start set")
        << 2 << QVector<double>{10, -1, 1, 1, -1} << "10*(x1^2-1*x2)^2+1*(1*x1-1)^2";
    QTest::newRow("Rosenbrock b = 0, e = 0")
        << 2 << QVector<double>{2, 0, 0.5, 3, 0} << "2*(x1^2)^2+0,5*(3*x1)^2";
    QTest::newRow("Rosenbrock a = 0, d = 0")
        << 2 << QVector<double>{0, 1, 4, 0, -2} << "+4*(-2)^2";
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
    QVERIFY(ParseNumber(QStringLiteral(" -1,25 "), v));
    QCOMPARE(v, -1.25);
    QVERIFY(!ParseNumber(QStringLiteral("1.25"), v));
    QVERIFY(!ParseNumber(QStringLiteral(""), v));
    QCOMPARE(v, -1.25);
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

  void restartAndBuildCutTheTable() {
    TfrmGl& w = *window_;
    w.ChooseFunction(0);
    SetStart(-2, 1);
    w.ChooseMethodAndRun(1);
    QCOMPARE(w.ComboBox2()->currentIndex(), 1);
    QCOMPARE(MethodKind, 1);
    const int rows = w.Table()->GridRowCount();
    QVERIFY(rows > 2);
    w.SpeedButton6Click();  // restart keeps the rows already listed
    QCOMPARE(w.Table()->GridRowCount(), rows);
    w.Button1Click();  // a build hides the path and clears the start display
    QCOMPARE(w.Table()->GridRowCount(), 2);
    QVERIFY(!w.State().ShowPath);
    QCOMPARE(w.State().StartDisplay.X1, 0.0);
    QCOMPARE(w.State().StartPoint(1), -2.0);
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
      dialog.Edit2()->setText(QStringLiteral("-0,5"));
      return int(QDialog::Accepted);
    };
    w.N17Click();
    QCOMPARE(interaction_->dialogs, QStringList{QStringLiteral("Установка Х0")});
    QCOMPARE(w.State().StartPoint.Count, 2);
    QCOMPARE(w.State().StartDisplay.X1, 1.5);
    QCOMPARE(w.State().StartDisplay.X2, -0.5);
    QCOMPARE(w.State().StartDisplay.Value, TargetValue(MakeVector(2, 1.5, -0.5)));
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("1,5000"));

    // Closed otherwise, or with a field that is not a number: nothing changes.
    interaction_->script = [](QDialog& d) {
      static_cast<Tfnx0&>(d).Edit1()->setText(QStringLiteral("7"));
      return int(QDialog::Rejected);
    };
    w.N17Click();
    QCOMPARE(w.State().StartDisplay.X1, 1.5);
    interaction_->script = [](QDialog& d) {
      static_cast<Tfnx0&>(d).Edit1()->setText(QStringLiteral("1,5x"));
      return int(QDialog::Accepted);
    };
    w.N17Click();
    QCOMPARE(w.State().StartDisplay.X1, 1.5);
    QCOMPARE(interaction_->warnings.size(), 1);
    QVERIFY(interaction_->warnings[0].contains(QStringLiteral("1,5x")));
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

  void escapeClosesTheWindow() {
    TfrmGl& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(w.Scene(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

 private:
  void SetStart(double x1, double x2) { testing::SetStartThroughDialog(*window_, *interaction_, x1, x2); }
  void RunOnQuadratic(int method) { testing::RunOnQuadratic(*window_, *interaction_, method); }

  std::unique_ptr<TfrmGl> window_;
  std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(WindowTest)
#include "window_uitest.moc"
