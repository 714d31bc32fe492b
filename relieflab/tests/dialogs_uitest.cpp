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

#include "dialogs/coefficients_dialog.h"
#include "dialogs/constraints_dialog.h"
#include "dialogs/line_search_dialog.h"
#include "dialogs/start_point_dialog.h"
#include "dialogs/tolerance_dialog.h"
#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/session.h"
#include "scripted_interaction.h"

using namespace relieflab;

namespace {

// Shows the dialog (its on-show handler runs), lets `edit` change fields,
// then presses "Закрыть"; true when the dialog closed.
template <typename Dialog, typename Edit>
bool open_edit_close(Dialog& dialog, Edit edit) {
    // Showing first lets the dialog's on-show handler load the fields from the session, so `edit`
    // sees the values in force at show time rather than at construction, as
    // line_search_shows_the_current_kind relies on.
    dialog.show();
    edit(dialog);
    // The close button runs the dialog's checks. A refused close leaves it visible, so
    // `!isVisible()` tells an applied close (true) from a refused one (false).
    dialog.close_button()->click();
    return !dialog.isVisible();
}

// After a refused close: still open, the focus on the bad field with its
// text selected for retyping. Then closed without applying.
bool stays_on_the_bad_field(QDialog& dialog, QLineEdit* field) {
    // All three must hold: still shown, keyboard focus on that very field, and the whole text
    // selected, which for an empty field holds trivially since both strings are empty.
    const bool ok =
        dialog.isVisible() && dialog.focusWidget() == field && field->selectedText() == field->text();
    // hide() skips the close button, so nothing typed reaches the session; the later comparisons
    // against the start values depend on that.
    dialog.hide();
    return ok;
}

}  // namespace

// Qt Test runs each private slot as a test. initTestCase runs once, and init and cleanup run
// around every slot.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The expected field texts such as "8,944" and "0,25" are written with this locale's decimal
    // comma. Set once here, it is restored by both_decimal_separators after that slot changes it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() {
        // A fresh session per slot gives every test the start coefficients, tolerance and
        // constraints. A fresh interaction gives an empty warnings list, which tests compare as a
        // whole.
        session_ = std::make_unique<session>();
        interaction_ = std::make_unique<testing::ScriptedInteraction>();
    }
    void cleanup() {
        // Released in the reverse order of creation.
        interaction_.reset();
        session_.reset();
    }

    void coefficients_shown_and_written_back() {
        coefficients_dialog dialog(problem());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Коэффициенты при функциях"));
        QVERIFY(open_edit_close(dialog, [](coefficients_dialog& d) {
            // Field accessors count from 1 while the arrays count from 0: quadratic_field(4) shows
            // quadratic[3].
            QCOMPARE(d.quadratic_field(4)->text(), QStringLiteral("8,944"));
            QCOMPARE(d.biquadratic_field(3)->text(), QStringLiteral("3"));
            QCOMPARE(d.rosenbrock_field(2)->text(), QStringLiteral("-1"));
            // quadratic_field(1) becomes quadratic[0] = 7.5 and rosenbrock_field(5) becomes
            // rosenbrock[4] = -2 once the close succeeds. "7,5" is read with the comma.
            d.quadratic_field(1)->setText(QStringLiteral("7,5"));
            d.rosenbrock_field(5)->setText(QStringLiteral("-2"));
        }));
        QCOMPARE(coefficients().quadratic[0], 7.5);
        QCOMPARE(coefficients().rosenbrock[4], -2.0);
        QCOMPARE(coefficients().biquadratic[2], 3.0);
        // A good close raises no warning.
        QVERIFY(interaction_->warnings.isEmpty());
    }

    // A field that is not a usable number changes nothing, says why, and keeps
    // the dialog open on that field.
    void coefficients_with_a_bad_field_change_nothing_data() {
        // Each row pairs the text typed into one field with the one exact warning that text must
        // produce.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("letters") << QStringLiteral("два") << QStringLiteral("«два» не является числом");
        QTest::newRow("nan") << QStringLiteral("nan") << QStringLiteral("«nan» не является конечным числом");
        QTest::newRow("inf") << QStringLiteral("-inf")
                             << QStringLiteral("«-inf» не является конечным числом");
        // 1e400 lies above the largest double and 1e-400 below the smallest positive one, so each
        // gets its own reason.
        QTest::newRow("too large") << QStringLiteral("1e400")
                                   << QStringLiteral("«1e400»: число слишком велико по модулю");
        QTest::newRow("too small") << QStringLiteral("1e-400")
                                   << QStringLiteral("«1e-400»: число слишком близко к нулю");
    }
    void coefficients_with_a_bad_field_change_nothing() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        coefficients_dialog dialog(problem());
        // Valid fields typed before and after the bad one are not written either: the close
        // applies all fields or none, as the three comparisons below check.
        QVERIFY(!open_edit_close(dialog, [&](coefficients_dialog& d) {
            d.quadratic_field(1)->setText(QStringLiteral("1"));
            d.biquadratic_field(2)->setText(typed);
            d.rosenbrock_field(1)->setText(QStringLiteral("5"));
        }));
        // Exactly one warning, for the bad field only.
        QCOMPARE(interaction_->warnings, QStringList{reason});
        QVERIFY(stays_on_the_bad_field(dialog, dialog.biquadratic_field(2)));
        QCOMPARE(coefficients().quadratic, start_coefficients.quadratic);
        QCOMPARE(coefficients().biquadratic, start_coefficients.biquadratic);
        QCOMPARE(coefficients().rosenbrock, start_coefficients.rosenbrock);
    }

    // Both decimal separators are read in every dialog, whatever the locale.
    void both_decimal_separators() {
        // The same inputs with "." and "," are tried under both locales, so reading must not
        // depend on the default locale.
        for (const QLocale& locale :
             {QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::English)}) {
            QLocale::setDefault(locale);
            // A new session per pass keeps the first pass's writes from making the second pass's
            // comparisons pass unchanged. Dialogs are built after this line, from the new session.
            session_ = std::make_unique<session>();
            coefficients_dialog coefficients_editor(problem());
            QVERIFY(open_edit_close(coefficients_editor, [](coefficients_dialog& d) {
                d.quadratic_field(1)->setText(QStringLiteral("1.5"));
                d.quadratic_field(2)->setText(QStringLiteral("2,25"));
            }));
            QCOMPARE(coefficients().quadratic[0], 1.5);
            QCOMPARE(coefficients().quadratic[1], 2.25);
            tolerance_dialog tolerance_editor(problem());
            QVERIFY(open_edit_close(
                tolerance_editor, [](tolerance_dialog& d) { d.field()->setText(QStringLiteral("0.005")); }));
            QCOMPARE(problem().tolerance, 0.005);
            line_search_dialog line_search_editor(problem());
            QVERIFY(open_edit_close(line_search_editor, [](line_search_dialog& d) {
                d.field(line_search_kind::dichotomy)->setText(QStringLiteral("0,0005"));
            }));
            // Steps are kept per kind: sequential in slot 0, uniform in 1, dichotomy in 2, as
            // line_search_shows_the_current_kind shows.
            QCOMPARE(problem().line_search_steps[2], 0.0005);
            constraints_dialog constraints_editor(constraints());
            QVERIFY(open_edit_close(constraints_editor, [](constraints_dialog& d) {
                d.tick(x1_bound_flag)->setChecked(true);
                d.field(x1_bound_flag, 1)->setText(QStringLiteral("-0.5"));
            }));
            QCOMPARE(constraints().x1_bound.c, -0.5);
            // Unlike the others, this dialog edits no session data. It accepts through its OK
            // button and keeps x1 and x2 itself.
            start_point_dialog start;
            start.show();
            start.x1_field()->setText(QStringLiteral("1,5"));
            start.x2_field()->setText(QStringLiteral("-2.5"));
            start.ok_button()->click();
            QCOMPARE(start.result(), int(QDialog::Accepted));
            QCOMPARE(start.x1(), 1.5);
            QCOMPARE(start.x2(), -2.5);
        }
        // Later slots expect the Russian default, which initTestCase does not set again.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(interaction_->warnings.isEmpty());
    }

    void start_point_dialog_stays_on_a_bad_field() {
        start_point_dialog dialog;
        dialog.show();
        dialog.x1_field()->setText(QStringLiteral("0,5"));
        dialog.x2_field()->setText(QStringLiteral("inf"));
        // The valid x1 does not let the click through: the dialog is not accepted, so result()
        // stays Rejected.
        dialog.ok_button()->click();
        QCOMPARE(interaction_->warnings, QStringList{QStringLiteral("«inf» не является конечным числом")});
        QVERIFY(stays_on_the_bad_field(dialog, dialog.x2_field()));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The default button writes default_coefficients into the session at once, not at close. The
    // session keeps them even though the close then fails on "x", and the comparisons below check
    // that.
    void default_loads_the_second_set_at_once() {
        coefficients_dialog dialog(problem());
        QVERIFY(!open_edit_close(dialog, [](coefficients_dialog& d) {
            d.default_button()->click();
            QCOMPARE(d.quadratic_field(1)->text(), QStringLiteral("0,6"));
            d.quadratic_field(2)->setText(QStringLiteral("x"));  // the close then fails
        }));
        // Still visible after the refused close.
        dialog.hide();
        QCOMPARE(coefficients().quadratic, default_coefficients.quadratic);
        QCOMPARE(coefficients().biquadratic, default_coefficients.biquadratic);
        QCOMPARE(coefficients().rosenbrock, default_coefficients.rosenbrock);
    }

    void tolerance_shown_and_written_back() {
        tolerance_dialog dialog(problem());
        // Changed after construction but before showing, and still shown, since fields are filled
        // at show time.
        problem().tolerance = 0.25;
        QVERIFY(open_edit_close(dialog, [](tolerance_dialog& d) {
            QCOMPARE(d.field()->text(), QStringLiteral("0,25"));
            // Surrounding spaces are accepted: " 1e-5 " is read as 1e-5.
            d.field()->setText(QStringLiteral(" 1e-5 "));
        }));
        QCOMPARE(problem().tolerance, 1e-5);
        // A tolerance of 0 or below would never be met.
        QVERIFY(
            !open_edit_close(dialog, [](tolerance_dialog& d) { d.field()->setText(QStringLiteral("0")); }));
        // Zero is a number, so the warning gives the range rule instead of a parse error.
        QCOMPARE(interaction_->warnings, QStringList{QStringLiteral("Погрешность должна быть больше нуля")});
        QVERIFY(stays_on_the_bad_field(dialog, dialog.field()));
        QCOMPARE(problem().tolerance, 1e-5);
    }

    void line_search_shows_the_current_kind() {
        line_search_dialog dialog(problem());
        // Right after construction the uniform choice is ticked. The choice from the problem
        // appears only once shown.
        QVERIFY(dialog.choice(line_search_kind::uniform)->isChecked());  // as created
        problem().line_search_steps = {0.01, 0.02, 0.03};
        QVERIFY(open_edit_close(dialog, [](line_search_dialog& d) {
            QVERIFY(d.choice(line_search_kind::sequential)->isChecked());  // kind 0 when shown
            QCOMPARE(d.field(line_search_kind::sequential)->text(), QStringLiteral("0,01"));
            QCOMPARE(d.field(line_search_kind::uniform)->text(), QStringLiteral("0,02"));
            QCOMPARE(d.field(line_search_kind::dichotomy)->text(), QStringLiteral("0,03"));
            d.choice(line_search_kind::dichotomy)->setChecked(true);
            d.field(line_search_kind::dichotomy)->setText(QStringLiteral("0,0001"));
        }));
        QCOMPARE(problem().line_search, line_search_kind::dichotomy);
        QCOMPARE(problem().line_search_steps[2], 0.0001);
        // A bad text in an unselected kind's field still refuses the close, and the uniform choice
        // made alongside it is not applied.
        QVERIFY(!open_edit_close(dialog, [](line_search_dialog& d) {
            d.choice(line_search_kind::uniform)->setChecked(true);
            d.field(line_search_kind::sequential)->setText(QStringLiteral("?"));
        }));
        QVERIFY(stays_on_the_bad_field(dialog, dialog.field(line_search_kind::sequential)));
        QCOMPARE(problem().line_search, line_search_kind::dichotomy);  // unchanged after the bad field
        QCOMPARE(problem().line_search_steps[0], 0.01);
    }

    // A step too small for its walking search to end in bounded time.
    void line_search_refuses_too_small_steps() {
        line_search_dialog dialog(problem());
        QVERIFY(!open_edit_close(dialog, [](line_search_dialog& d) {
            // 1e-9 parses as a valid number; only the rule on the step size refuses it.
            d.field(line_search_kind::uniform)->setText(QStringLiteral("1e-9"));
        }));
        QCOMPARE(interaction_->warnings.size(), 1);
        // Only the start of the warning is compared. The rest of the text is printed if the check
        // fails.
        QVERIFY2(interaction_->warnings[0].startsWith(QStringLiteral("Равномерой итерации: шаг слишком мал")),
                 qPrintable(interaction_->warnings[0]));
        QVERIFY(stays_on_the_bad_field(dialog, dialog.field(line_search_kind::uniform)));
        // Slot 1 keeps its start value 0.001.
        QCOMPARE(problem().line_search_steps[1], 0.001);
    }

    void constraints_rebuild_flags_records_and_the_line_table() {
        constraints_dialog dialog(constraints());
        // Whether a constraint is an equality follows from its relation text: linear, left as
        // shown, gives is_equality 1, while "=>" and "<" give 0.
        QVERIFY(open_edit_close(dialog, [](constraints_dialog& d) {
            QCOMPARE(d.field(linear_flag, 0)->text(), QStringLiteral("10"));
            QCOMPARE(d.field(quadratic_flag, 1)->text(), QStringLiteral("-6"));
            d.tick(linear_flag)->setChecked(true);     // linear, "="
            d.tick(quadratic_flag)->setChecked(true);  // quadratic, typed "=>"
            d.relation(quadratic_flag)->setEditText(QStringLiteral("=>"));
            d.tick(x2_bound_flag)->setChecked(true);  // bound on x2, any other text
            d.relation(x2_bound_flag)->setEditText(QStringLiteral("<"));
            d.field(x2_bound_flag, 1)->setText(QStringLiteral("2,5"));
        }));
        // active is the bitwise OR of the ticked flags.
        QCOMPARE(int(constraints().active), linear_flag | quadratic_flag | x2_bound_flag);
        QCOMPARE(int(constraints().is_equality[linear_slot]), 1);
        QCOMPARE(int(constraints().is_equality[quadratic_slot]), 0);
        QCOMPARE(int(constraints().is_equality[x2_bound_slot]), 0);
        QCOMPARE(constraints().x2_bound.c, 2.5);
        // The line table is rebuilt from the applied constraints, so it already reflects the x2
        // bound of 2.5.
        QCOMPARE(line_table_of(constraints())[12][0], -1.0);
        QCOMPARE(line_table_of(constraints())[12][1], -1.0 / 3.0);

        // Unticked: the flag goes, the record stays and is shown again.
        QVERIFY(
            open_edit_close(dialog, [](constraints_dialog& d) { d.tick(x2_bound_flag)->setChecked(false); }));
        // Unticking clears only the flag. The x2 bound record keeps c = 2.5 and is shown again on
        // the next open.
        QCOMPARE(int(constraints().active), linear_flag | quadratic_flag);
        QCOMPARE(constraints().x2_bound.c, 2.5);
        QVERIFY(open_edit_close(dialog, [](constraints_dialog& d) {
            QCOMPARE(d.field(x2_bound_flag, 1)->text(), QStringLiteral("2,5"));
        }));
    }

    void constraints_with_a_bad_field_change_nothing() {
        constraints_dialog dialog(constraints());
        QVERIFY(
            open_edit_close(dialog, [](constraints_dialog& d) { d.tick(x1_bound_flag)->setChecked(true); }));
        // The first close applies just the x1 bound, so the refused close below has a known state
        // to keep.
        QCOMPARE(int(constraints().active), x1_bound_flag);
        const constraint_line_table table = line_table_of(constraints());
        // A good field 1 and a bad field 0 on a newly ticked constraint refuse the whole close,
        // tick included.
        QVERIFY(!open_edit_close(dialog, [](constraints_dialog& d) {
            d.tick(linear_flag)->setChecked(true);
            d.field(linear_flag, 1)->setText(QStringLiteral("7"));
            d.field(linear_flag, 0)->setText(QStringLiteral("a"));
        }));
        // This dialog puts its own prefix before the parse reason.
        QCOMPARE(interaction_->warnings,
                 QStringList{QStringLiteral("Введите правильное значение: «a» не является числом")});
        QVERIFY(stays_on_the_bad_field(dialog, dialog.field(linear_flag, 0)));
        QCOMPARE(int(constraints().active), x1_bound_flag);
        QCOMPARE(constraints().linear.b, start_linear_constraint.b);
        const constraint_line_table after = line_table_of(constraints());
        // The rebuilt table is compared byte for byte with the copy taken before the refused
        // close.
        QCOMPARE(std::memcmp(&table, &after, sizeof table), 0);
        // Opened again, the dialog shows the constraints in force, not the
        // ticks of the dialog that was left without applying them.
        dialog.show();
        QVERIFY(!dialog.tick(linear_flag)->isChecked());
        QVERIFY(dialog.tick(x1_bound_flag)->isChecked());
        dialog.hide();
    }

    void escape_closes_through_the_close_button() {
        tolerance_dialog dialog(problem());
        dialog.show();
        dialog.field()->setText(QStringLiteral("0,5"));
        // Escape goes through the close button, so the typed 0,5 is checked and applied, not
        // dropped.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(problem().tolerance, 0.5);
    }

private:
    // The problem and constraints the dialogs edit, as a window starts them.
    relieflab::problem& problem() { return session_->problem; }
    coefficient_sets& coefficients() { return session_->problem.coefficients; }
    constraint_set& constraints() { return session_->constraints; }

    std::unique_ptr<session> session_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

// QTEST_MAIN supplies main, which creates the Qt application the widgets need and runs every
// private slot. The .moc include after it carries the meta-object code Q_OBJECT needs for a class
// defined in this file.
QTEST_MAIN(DialogsTest)
#include "dialogs_uitest.moc"
