// The problem dialogs: what they show when opened, what "Закрыть" writes
// back, and that a field that is not a number changes nothing.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstring>
#include <memory>

#include "dialogs/koef.h"
#include "dialogs/nx0.h"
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
// then presses "Закрыть"; true when the dialog closed.
template <typename Dialog, typename Edit>
bool OpenEditClose(Dialog& dialog, Edit edit) {
    dialog.show();
    edit(dialog);
    dialog.CloseButton()->click();
    return !dialog.isVisible();
}

// After a refused close: still open, the focus on the bad field with its
// text selected for retyping. Then closed without applying.
bool StaysOnTheBadField(QDialog& dialog, QLineEdit* field) {
    const bool ok =
        dialog.isVisible() && dialog.focusWidget() == field && field->selectedText() == field->text();
    dialog.hide();
    return ok;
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
        QVERIFY(OpenEditClose(dialog, [](TFKoef& d) {
            QCOMPARE(d.kk(4)->text(), QStringLiteral("8,944"));
            QCOMPARE(d.kb(3)->text(), QStringLiteral("3"));
            QCOMPARE(d.kr(2)->text(), QStringLiteral("-1"));
            d.kk(1)->setText(QStringLiteral("7,5"));
            d.kr(5)->setText(QStringLiteral("-2"));
        }));
        QCOMPARE(QuadCoef[0], 7.5);
        QCOMPARE(RosenCoef[4], -2.0);
        QCOMPARE(BiquadCoef[2], 3.0);
        QVERIFY(interaction_->warnings.isEmpty());
    }

    // A field that is not a usable number changes nothing, says why, and keeps
    // the dialog open on that field.
    void coefficientsWithABadFieldChangeNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("letters") << QStringLiteral("два") << QStringLiteral("«два» не является числом");
        QTest::newRow("nan") << QStringLiteral("nan") << QStringLiteral("«nan» не является конечным числом");
        QTest::newRow("inf") << QStringLiteral("-inf")
                             << QStringLiteral("«-inf» не является конечным числом");
        QTest::newRow("too large") << QStringLiteral("1e400")
                                   << QStringLiteral("«1e400»: число слишком велико по модулю");
        QTest::newRow("too small") << QStringLiteral("1e-400")
                                   << QStringLiteral("«1e-400»: число слишком близко к нулю");
    }
    void coefficientsWithABadFieldChangeNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        TFKoef dialog;
        QVERIFY(!OpenEditClose(dialog, [&](TFKoef& d) {
            d.kk(1)->setText(QStringLiteral("1"));
            d.kb(2)->setText(typed);
            d.kr(1)->setText(QStringLiteral("5"));
        }));
        QCOMPARE(interaction_->warnings, QStringList{reason});
        QVERIFY(StaysOnTheBadField(dialog, dialog.kb(2)));
        QCOMPARE(QuadCoef, StartQuadCoef);
        QCOMPARE(BiquadCoef, StartBiquadCoef);
        QCOMPARE(RosenCoef, StartRosenCoef);
    }

    // Both decimal separators are read in every dialog, whatever the locale.
    void bothDecimalSeparators() {
        for (const QLocale& locale :
             {QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::English)}) {
            QLocale::setDefault(locale);
            ResetState();
            TFKoef koef;
            QVERIFY(OpenEditClose(koef, [](TFKoef& d) {
                d.kk(1)->setText(QStringLiteral("1.5"));
                d.kk(2)->setText(QStringLiteral("2,25"));
            }));
            QCOMPARE(QuadCoef[0], 1.5);
            QCOMPARE(QuadCoef[1], 2.25);
            TFWwod wwod;
            QVERIFY(OpenEditClose(wwod, [](TFWwod& d) { d.Edit1()->setText(QStringLiteral("0.005")); }));
            QCOMPARE(Epsilon, 0.005);
            TFoomin oomin;
            QVERIFY(OpenEditClose(oomin, [](TFoomin& d) { d.Edit(2)->setText(QStringLiteral("0,0005")); }));
            QCOMPARE(LineSearchStep[2], 0.0005);
            TFOgr ogr;
            QVERIFY(OpenEditClose(ogr, [](TFOgr& d) {
                d.CheckBox(4)->setChecked(true);
                d.Edit(30)->setText(QStringLiteral("-0.5"));
            }));
            QCOMPARE(X1Bound.C, -0.5);
            Tfnx0 start;
            start.show();
            start.Edit1()->setText(QStringLiteral("1,5"));
            start.Edit2()->setText(QStringLiteral("-2.5"));
            start.OkButton()->click();
            QCOMPARE(start.result(), int(QDialog::Accepted));
            QCOMPARE(start.X1(), 1.5);
            QCOMPARE(start.X2(), -2.5);
        }
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(interaction_->warnings.isEmpty());
    }

    void startPointDialogStaysOnABadField() {
        Tfnx0 dialog;
        dialog.show();
        dialog.Edit1()->setText(QStringLiteral("0,5"));
        dialog.Edit2()->setText(QStringLiteral("inf"));
        dialog.OkButton()->click();
        QCOMPARE(interaction_->warnings, QStringList{QStringLiteral("«inf» не является конечным числом")});
        QVERIFY(StaysOnTheBadField(dialog, dialog.Edit2()));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void defaultLoadsTheSecondSetAtOnce() {
        TFKoef dialog;
        QVERIFY(!OpenEditClose(dialog, [](TFKoef& d) {
            d.DefaultButton()->click();
            QCOMPARE(d.kk(1)->text(), QStringLiteral("0,6"));
            d.kk(2)->setText(QStringLiteral("x"));  // the close then fails
        }));
        dialog.hide();
        QCOMPARE(QuadCoef, DefaultQuadCoef);
        QCOMPARE(BiquadCoef, DefaultBiquadCoef);
        QCOMPARE(RosenCoef, DefaultRosenCoef);
    }

    void toleranceShownAndWrittenBack() {
        TFWwod dialog;
        Epsilon = 0.25;
        QVERIFY(OpenEditClose(dialog, [](TFWwod& d) {
            QCOMPARE(d.Edit1()->text(), QStringLiteral("0,25"));
            d.Edit1()->setText(QStringLiteral(" 1e-5 "));
        }));
        QCOMPARE(Epsilon, 1e-5);
        // A tolerance of 0 or below would never be met.
        QVERIFY(!OpenEditClose(dialog, [](TFWwod& d) { d.Edit1()->setText(QStringLiteral("0")); }));
        QCOMPARE(interaction_->warnings, QStringList{QStringLiteral("Погрешность должна быть больше нуля")});
        QVERIFY(StaysOnTheBadField(dialog, dialog.Edit1()));
        QCOMPARE(Epsilon, 1e-5);
    }

    void lineSearchShowsTheCurrentKind() {
        TFoomin dialog;
        QVERIFY(dialog.RadioButton(1)->isChecked());  // as created
        LineSearchStep = {0.01, 0.02, 0.03};
        QVERIFY(OpenEditClose(dialog, [](TFoomin& d) {
            QVERIFY(d.RadioButton(3)->isChecked());  // kind 0 when shown
            QCOMPARE(d.Edit(3)->text(), QStringLiteral("0,01"));
            QCOMPARE(d.Edit(1)->text(), QStringLiteral("0,02"));
            QCOMPARE(d.Edit(2)->text(), QStringLiteral("0,03"));
            d.RadioButton(2)->setChecked(true);
            d.Edit(2)->setText(QStringLiteral("0,0001"));
        }));
        QCOMPARE(LineSearchKind, 2);
        QCOMPARE(LineSearchStep[2], 0.0001);
        QVERIFY(!OpenEditClose(dialog, [](TFoomin& d) {
            d.RadioButton(1)->setChecked(true);
            d.Edit(3)->setText(QStringLiteral("?"));
        }));
        QVERIFY(StaysOnTheBadField(dialog, dialog.Edit(3)));
        QCOMPARE(LineSearchKind, 2);  // unchanged after the bad field
        QCOMPARE(LineSearchStep[0], 0.01);
    }

    // A step too small for its walking search to end in bounded time.
    void lineSearchRefusesTooSmallSteps() {
        TFoomin dialog;
        QVERIFY(!OpenEditClose(dialog, [](TFoomin& d) { d.Edit(1)->setText(QStringLiteral("1e-9")); }));
        QCOMPARE(interaction_->warnings.size(), 1);
        QVERIFY2(interaction_->warnings[0].startsWith(QStringLiteral("Равномерой итерации: шаг слишком мал")),
                 qPrintable(interaction_->warnings[0]));
        QVERIFY(StaysOnTheBadField(dialog, dialog.Edit(1)));
        QCOMPARE(LineSearchStep[1], 0.001);
    }

    void constraintsRebuildFlagsRecordsAndTheLineTable() {
        TFOgr dialog;
        QVERIFY(OpenEditClose(dialog, [](TFOgr& d) {
            QCOMPARE(d.Edit(10)->text(), QStringLiteral("10"));
            QCOMPARE(d.Edit(8)->text(), QStringLiteral("-6"));
            d.CheckBox(1)->setChecked(true);  // linear, "="
            d.CheckBox(2)->setChecked(true);  // quadratic, typed "=>"
            d.ComboBox(2)->setEditText(QStringLiteral("=>"));
            d.CheckBox(5)->setChecked(true);  // bound on x2, any other text
            d.ComboBox(4)->setEditText(QStringLiteral("<"));
            d.Edit(31)->setText(QStringLiteral("2,5"));
        }));
        QCOMPARE(int(ConstraintFlags), LinearFlag | QuadFlag | X2BoundFlag);
        QCOMPARE(int(ConstraintIsEquality[LinearSlot]), 1);
        QCOMPARE(int(ConstraintIsEquality[QuadSlot]), 0);
        QCOMPARE(int(ConstraintIsEquality[X2BoundSlot]), 0);
        QCOMPARE(X2Bound.C, 2.5);
        QCOMPARE(ConstraintLineTable[12][0], -1.0);
        QCOMPARE(ConstraintLineTable[12][1], -1.0 / 3.0);

        // Unticked: the flag goes, the record stays and is shown again.
        QVERIFY(OpenEditClose(dialog, [](TFOgr& d) { d.CheckBox(5)->setChecked(false); }));
        QCOMPARE(int(ConstraintFlags), LinearFlag | QuadFlag);
        QCOMPARE(X2Bound.C, 2.5);
        QVERIFY(OpenEditClose(dialog, [](TFOgr& d) { QCOMPARE(d.Edit(31)->text(), QStringLiteral("2,5")); }));
    }

    void constraintsWithABadFieldChangeNothing() {
        TFOgr dialog;
        QVERIFY(OpenEditClose(dialog, [](TFOgr& d) { d.CheckBox(4)->setChecked(true); }));
        QCOMPARE(int(ConstraintFlags), X1BoundFlag);
        double table[LineTableRows][3];
        std::memcpy(table, ConstraintLineTable, sizeof table);
        QVERIFY(!OpenEditClose(dialog, [](TFOgr& d) {
            d.CheckBox(1)->setChecked(true);
            d.Edit(13)->setText(QStringLiteral("7"));
            d.Edit(10)->setText(QStringLiteral("a"));
        }));
        QCOMPARE(interaction_->warnings,
                 QStringList{QStringLiteral("Введите правильное значение: «a» не является числом")});
        QVERIFY(StaysOnTheBadField(dialog, dialog.Edit(10)));
        QCOMPARE(int(ConstraintFlags), X1BoundFlag);
        QCOMPARE(LinearConstraint.B, StartLinearConstraint.B);
        QCOMPARE(std::memcmp(table, ConstraintLineTable, sizeof table), 0);
        // Opened again, the dialog shows the constraints in force, not the
        // ticks of the dialog that was left without applying them.
        dialog.show();
        QVERIFY(!dialog.CheckBox(1)->isChecked());
        QVERIFY(dialog.CheckBox(4)->isChecked());
        dialog.hide();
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
