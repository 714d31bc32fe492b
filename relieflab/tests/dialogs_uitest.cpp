// The problem dialogs: what they show when opened, what "Закрыть" writes
// back, and that a field that is not a number changes nothing.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "dialogs/koef.h"
#include "dialogs/ogran.h"
#include "dialogs/oomin.h"
#include "dialogs/wwod.h"
#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/state.h"
#include "scripted_interaction.h"

using namespace relieflab;

namespace {

// Shows the dialog (its on-show handler runs), lets `edit` change fields,
// then presses "Закрыть".
template <typename Dialog, typename Edit>
void OpenEditClose(Dialog& dialog, Edit edit) {
  dialog.show();
  edit(dialog);
  dialog.CloseButton()->click();
  QVERIFY(!dialog.isVisible());
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void init() {
    ResetState();
    interaction_ = std::make_unique<testing::ScriptedInteraction>();
  }
  void cleanup() { interaction_.reset(); }

  void coefficientsShownAndWrittenBack() {
    TFKoef dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Коэффициенты при функциях"));
    OpenEditClose(dialog, [](TFKoef& d) {
      QCOMPARE(d.kk(4)->text(), QStringLiteral("8,944"));
      QCOMPARE(d.kb(3)->text(), QStringLiteral("3"));
      QCOMPARE(d.kr(2)->text(), QStringLiteral("-1"));
      d.kk(1)->setText(QStringLiteral("7,5"));
      d.kr(5)->setText(QStringLiteral("-2"));
    });
    QCOMPARE(QuadCoef[0], 7.5);
    QCOMPARE(RosenCoef[4], -2.0);
    QCOMPARE(BiquadCoef[2], 3.0);
    QVERIFY(interaction_->warnings.isEmpty());
  }

  void coefficientsWithABadFieldChangeNothing() {
    TFKoef dialog;
    OpenEditClose(dialog, [](TFKoef& d) {
      d.kk(1)->setText(QStringLiteral("1"));
      d.kb(2)->setText(QStringLiteral("два"));
      d.kr(1)->setText(QStringLiteral("5"));
    });
    QCOMPARE(interaction_->warnings.size(), 1);
    QVERIFY(interaction_->warnings[0].contains(QStringLiteral("два")));
    QCOMPARE(QuadCoef, StartQuadCoef);
    QCOMPARE(BiquadCoef, StartBiquadCoef);
    QCOMPARE(RosenCoef, StartRosenCoef);
  }

  void defaultLoadsTheSecondSetAtOnce() {
    TFKoef dialog;
    OpenEditClose(dialog, [](TFKoef& d) {
      d.DefaultButton()->click();
      QCOMPARE(d.kk(1)->text(), QStringLiteral("0,6"));
      d.kk(2)->setText(QStringLiteral("x"));  // the close then fails
    });
    QCOMPARE(QuadCoef, DefaultQuadCoef);
    QCOMPARE(BiquadCoef, DefaultBiquadCoef);
    QCOMPARE(RosenCoef, DefaultRosenCoef);
  }

  void toleranceShownAndWrittenBack() {
    TFWwod dialog;
    Epsilon = 0.25;
    OpenEditClose(dialog, [](TFWwod& d) {
      QCOMPARE(d.Edit1()->text(), QStringLiteral("0,25"));
      d.Edit1()->setText(QStringLiteral(" 1e-5 "));
    });
    QCOMPARE(Epsilon, 1e-5);
    OpenEditClose(dialog, [](TFWwod& d) { d.Edit1()->setText(QStringLiteral("0.5")); });
    QCOMPARE(Epsilon, 1e-5);  // a point is not the decimal separator here
    QCOMPARE(interaction_->warnings.size(), 1);
  }

  void lineSearchShowsTheCurrentKind() {
    TFoomin dialog;
    QVERIFY(dialog.RadioButton(1)->isChecked());  // as created
    LineSearchStep = {0.01, 0.02, 0.03};
    OpenEditClose(dialog, [](TFoomin& d) {
      QVERIFY(d.RadioButton(3)->isChecked());  // kind 0 when shown
      QCOMPARE(d.Edit(3)->text(), QStringLiteral("0,01"));
      QCOMPARE(d.Edit(1)->text(), QStringLiteral("0,02"));
      QCOMPARE(d.Edit(2)->text(), QStringLiteral("0,03"));
      d.RadioButton(2)->setChecked(true);
      d.Edit(2)->setText(QStringLiteral("0,0001"));
    });
    QCOMPARE(LineSearchKind, 2);
    QCOMPARE(LineSearchStep[2], 0.0001);
    OpenEditClose(dialog, [](TFoomin& d) {
      d.RadioButton(1)->setChecked(true);
      d.Edit(3)->setText(QStringLiteral("?"));
    });
    QCOMPARE(LineSearchKind, 2);  // unchanged after the bad field
    QCOMPARE(LineSearchStep[0], 0.01);
  }

  void constraintsRebuildFlagsRecordsAndTheLineTable() {
    TFOgr dialog;
    OpenEditClose(dialog, [](TFOgr& d) {
      QCOMPARE(d.Edit(10)->text(), QStringLiteral("10"));
      QCOMPARE(d.Edit(8)->text(), QStringLiteral("-6"));
      d.CheckBox(1)->setChecked(true);            // linear, "="
      d.CheckBox(2)->setChecked(true);            // quadratic, typed "=>"
      d.ComboBox(2)->setEditText(QStringLiteral("=>"));
      d.CheckBox(5)->setChecked(true);            // bound on x2, any other text
      d.ComboBox(4)->setEditText(QStringLiteral("<"));
      d.Edit(31)->setText(QStringLiteral("2,5"));
    });
    QCOMPARE(int(ConstraintFlags), LinearFlag | QuadFlag | X2BoundFlag);
    QCOMPARE(int(ConstraintIsEquality[LinearSlot]), 1);
    QCOMPARE(int(ConstraintIsEquality[QuadSlot]), 0);
    QCOMPARE(int(ConstraintIsEquality[X2BoundSlot]), 0);
    QCOMPARE(X2Bound.C, 2.5);
    QCOMPARE(ConstraintLineTable[12][0], -1.0);
    QCOMPARE(ConstraintLineTable[12][1], -1.0 / 3.0);
    const WallBoxes boxes = dialog.Boxes();
    QVERIFY(boxes.Linear && boxes.Quadratic && !boxes.X1Bound && boxes.X2Bound);

    // Unticked: the flag goes, the record stays and is shown again.
    OpenEditClose(dialog, [](TFOgr& d) { d.CheckBox(5)->setChecked(false); });
    QCOMPARE(int(ConstraintFlags), LinearFlag | QuadFlag);
    QCOMPARE(X2Bound.C, 2.5);
    OpenEditClose(dialog, [](TFOgr& d) { QCOMPARE(d.Edit(31)->text(), QStringLiteral("2,5")); });
  }

  void constraintsWithABadFieldChangeNothing() {
    TFOgr dialog;
    OpenEditClose(dialog, [](TFOgr& d) { d.CheckBox(4)->setChecked(true); });
    QCOMPARE(int(ConstraintFlags), X1BoundFlag);
    double table[LineTableRows][3];
    std::memcpy(table, ConstraintLineTable, sizeof table);
    OpenEditClose(dialog, [](TFOgr& d) {
      d.CheckBox(1)->setChecked(true);
      d.Edit(13)->setText(QStringLiteral("7"));
      d.Edit(10)->setText(QStringLiteral("a"));
    });
    QCOMPARE(interaction_->warnings, QStringList{QStringLiteral("Введите правильное значение")});
    QCOMPARE(int(ConstraintFlags), X1BoundFlag);
    QCOMPARE(LinearConstraint.B, StartLinearConstraint.B);
    QCOMPARE(std::memcmp(table, ConstraintLineTable, sizeof table), 0);
  }

  void escapeClosesThroughTheCloseButton() {
    TFWwod dialog;
    dialog.show();
    dialog.Edit1()->setText(QStringLiteral("0,5"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Epsilon, 0.5);
  }

 private:
  std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(DialogsTest)
#include "dialogs_uitest.moc"
