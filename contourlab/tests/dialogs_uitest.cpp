// The point dialog, the cancel dialog and the methods' settings dialogs,
// driven through their widgets with a scripted user answering.

#include "scripted_user.h"
#include "ui/dialogs.h"
#include "ui/method_settings_dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace contourlab;
using contourlab::testing::message;
using contourlab::testing::scripted_session;

namespace {

// Looks up a dialog's push button by its object name, such as "ok", "defaults" or "cancel";
// findChild returns null when no child has that name.
QPushButton* button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Shows the dialog as the active window, so focus moves like a user's.
void show_active(QDialog& dialog) {
    // Focus and keyboard tests need a real active window, because focus only moves inside the
    // window that is active. Showing the dialog alone does not make it active, so it is also set
    // active and then waited for.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

}  // namespace

class dialogs_test : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before every other slot. It sets the Russian default locale, so the dialogs write
    // and read numbers with a decimal comma. The cases below depend on that: "1,5" is accepted,
    // "1.5" is refused, and 1/3 shows as "0,333333333333333".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void point_dialog_outcomes() {
        // Describes one case: the texts typed into both boxes, the button answer, whether
        // edit_point reports a change, the coordinates expected afterwards and the notices
        // expected.
        struct point_case {
            const char* name;
            QString x1, x2;
            int result;
            bool changed;
            double want1, want2;
            QStringList notices;
        };
        const QString bad = QStringLiteral("Введен недопустимый символ!");
        // Wherever one box holds text that cannot be read, neither coordinate changes. In the
        // "abc" case x1 is typed as a valid "1,5", yet it stays 3.
        const point_case cases[] = {
            {"OK with a decimal comma", "1,5", "-2", QDialog::Accepted, true, 1.5, -2, {}},
            {"OK with one text that is not a number", "1,5", "abc", QDialog::Accepted, false, 3, 4, {bad}},
            {"OK with a decimal point in a comma locale", "1.5", "2", QDialog::Accepted, false, 3, 4, {bad}},
            {"OK with a number beyond the extended range",
             "1E5000",
             "2",
             QDialog::Accepted,
             false,
             3,
             4,
             {bad}},
            {"Cancel after editing both", "7", "8", QDialog::Rejected, false, 3, 4, {}},
        };
        for (const point_case& c : cases) {
            // Each case gets a fresh session, so dialog steps, messages and titles from one case
            // never count in the next.
            scripted_session user;
            QString shown1, shown2;
            // The step runs when edit_point opens its dialog. It records what the boxes showed
            // before editing, types the case's texts, and returns the case's result in place of a
            // user's click.
            user->dialog_steps.push_back([&](QDialog& d) {
                auto& form = dynamic_cast<start_point_dialog&>(d);
                shown1 = form.x1->text();
                shown2 = form.x2->text();
                form.x1->setText(c.x1);
                form.x2->setText(c.x2);
                return c.result;
            });
            // Starting with 3 and 4 lets the test check two things: the values shown before
            // editing, and the values left behind when the dialog is cancelled or a text is
            // refused.
            long double x1 = 3, x2 = 4;
            QCOMPARE(edit_point(std::nullopt, x1, x2), c.changed);
            QVERIFY2(shown1 == u"3" && shown2 == u"4", c.name);
            QVERIFY2(double(x1) == c.want1 && double(x2) == c.want2, c.name);
            QVERIFY2(user->texts() == c.notices, c.name);
            // Any message shown, if there is one, must be a notice and not another kind.
            for (const auto& m : user->messages) QVERIFY2(m.kind == message::notice, c.name);
            QVERIFY2(user->dialog_titles == QStringList{QStringLiteral("Установка начальных координат")},
                     c.name);
        }
    }

    // With a caption passed in, that caption becomes the window title. A long double 1/3 is shown
    // to 15 significant digits with a comma.
    void point_dialog_takes_a_caption_and_shows_full_precision() {
        scripted_session user;
        QString title, shown;
        user->dialog_steps.push_back([&](QDialog& d) {
            title = d.windowTitle();
            shown = dynamic_cast<start_point_dialog&>(d).x1->text();
            return int(QDialog::Rejected);
        });
        long double x1 = 1.0L / 3, x2 = 0;
        edit_point(QStringLiteral("Смещение"), x1, x2);
        QCOMPARE(title, QStringLiteral("Смещение"));
        QCOMPARE(shown, QStringLiteral("0,333333333333333"));
    }

    // The wrong button only shows the notice "Да не эту!", leaving the flag false and the dialog
    // open. Escape sets the flag and hides the dialog. show_for can then be called again with
    // another flag, and the cancel button sets that one.
    void cancel_dialog_sets_its_flag_only_from_the_cancel_button() {
        scripted_session user;
        bool cancel = false;
        cancel_dialog form;
        form.show_for(cancel);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("Я думаю..."));

        form.wrong_button->click();
        QVERIFY(!cancel);
        QVERIFY(form.isVisible());
        QCOMPARE(user->texts(), QStringList{QStringLiteral("Да не эту!")});
        QCOMPARE(user->messages[0].kind, message::notice);

        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(cancel);
        QVERIFY(!form.isVisible());

        bool second = false;
        form.show_for(second);
        form.cancel_button->click();
        QVERIFY(second);
        QVERIFY(!form.isVisible());
    }

    // Fit is judged with font metrics. A label's text ends at its x plus the text's horizontal
    // advance, which assumes the text starts at the label's left edge.
    void texts_fit_their_dialogs() {
        // Each label ends before the box beside it and shows its whole text.
        start_point_dialog point;
        for (const auto& [label_text, edit] : {std::pair{"X1:", point.x1}, std::pair{"X2:", point.x2}}) {
            QLabel* label = nullptr;
            for (QLabel* l : point.findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(label_text)) label = l;
            QVERIFY(label);
            const int text_right = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(text_right < edit->x(), label_text);
            QVERIFY(edit->geometry().right() < point.width());
        }
        // The cancel dialog's text in full lines above its button.
        cancel_dialog cancel;
        // heightForWidth at the label's current width gives the height its wrapped text needs. If
        // that is no more than the height the label has, every line is shown whole.
        QVERIFY(cancel.message->heightForWidth(cancel.message->width()) <= cancel.message->height());
        QVERIFY(cancel.message->geometry().bottom() < cancel.cancel_button->y());
        QVERIFY(cancel.cancel_button->geometry().bottom() < cancel.height());
        // Every line of the about box whole.
        about_box about;
        // Labels without text are skipped. Each other label must be as wide as its text and must
        // end inside the about box.
        for (QLabel* l : about.findChildren<QLabel*>())
            if (!l->text().isEmpty())
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width() &&
                             l->geometry().right() < about.width(),
                         qPrintable(l->text()));
    }

    void line_search_dialog_enables_boxes_by_kind() {
        // Default settings select kind 2.
        line_search_dialog dialog(line_search_settings{});
        QCOMPARE(dialog.kind->checkedId(), 2);
        struct enabling {
            int kind;
            bool segments, tolerance;
        };
        // Kind 0 enables only the segments, kind 1 only the tolerance, and kind 2 both, with each
        // label following its box. Clicking 0, 1 and then 2 shows that enabling is redone on every
        // change of kind, not just when the dialog is built.
        for (const enabling e :
             {enabling{0, true, false}, enabling{1, false, true}, enabling{2, true, true}}) {
            dialog.kind->button(e.kind)->click();
            QCOMPARE(dialog.segments->isEnabled(), e.segments);
            QCOMPARE(dialog.segments_label->isEnabled(), e.segments);
            QCOMPARE(dialog.tolerance->isEnabled(), e.tolerance);
            QCOMPARE(dialog.tolerance_label->isEnabled(), e.tolerance);
        }
        QCOMPARE(dialog.segments->minimum(), 10);
        QCOMPARE(dialog.segments->maximum(), 1000);
        QCOMPARE(dialog.segments->singleStep(), 10);
    }

    // Only OK writes the edited values back into the settings passed in.
    void line_search_dialog_results() {
        qt_method_dialogs dialogs;
        {  // OK takes the kind, the segments and the tolerance read with a comma
            scripted_session user;
            // The step clicks OK itself and then returns d.result(). That way the dialog's own
            // accept handling, including reading the tolerance text, decides the outcome.
            user->dialog_steps.push_back([](QDialog& d) {
                auto& dialog = dynamic_cast<line_search_dialog&>(d);
                dialog.kind->button(1)->click();
                dialog.segments->setValue(40);
                dialog.tolerance->setText(QStringLiteral("2,5E-3"));
                button(d, "ok")->click();
                return d.result();
            });
            line_search_settings s;
            QCOMPARE(dialogs.edit_line_search(s), dialog_result::confirmed);
            QCOMPARE(int(s.search_kind), 1);
            QCOMPARE(s.segments, 40);
            // "2,5E-3" is read with both a comma and an exponent. The result is compared exactly
            // with the long double literal.
            QVERIFY(s.tolerance == 2.5e-3L);
            QCOMPARE(user->dialog_titles, QStringList{QStringLiteral("Выбор метода одномерного поиска")});
        }
        // Defaults and Cancel both leave the settings untouched: the 500 typed into the dialog is
        // not copied back, and s keeps 70. Only the returned result tells the two buttons apart.
        for (const char* name : {"defaults", "cancel"}) {  // neither hands back edited values
            scripted_session user;
            user->dialog_steps.push_back([name](QDialog& d) {
                dynamic_cast<line_search_dialog&>(d).segments->setValue(500);
                button(d, name)->click();
                return d.result();
            });
            line_search_settings s;
            s.segments = 70;
            const dialog_result r = dialogs.edit_line_search(s);
            QCOMPARE(r, QByteArray(name) == "defaults" ? dialog_result::defaults : dialog_result::cancelled);
            QCOMPARE(s.segments, 70);
        }
    }

    // Leaving the box with Tab checks its text. A malformed text draws one notice and keeps the
    // focus in the box.
    void malformed_tolerance_keeps_the_focus_and_the_dialog_open() {
        scripted_session user;
        line_search_dialog dialog(line_search_settings{});
        show_active(dialog);
        dialog.tolerance->setFocus();
        QVERIFY(dialog.tolerance->hasFocus());
        dialog.tolerance->setText(QStringLiteral("1e-3x"));
        QTest::keyClick(dialog.tolerance, Qt::Key_Tab);  // leaving the box
        QCOMPARE(user->texts(), QStringList{QStringLiteral("Некорректный символ!")});
        QCOMPARE(user->messages[0].kind, message::notice);
        QVERIFY(dialog.tolerance->hasFocus());

        // Pressing OK checks the text again. Since it is still malformed, a second notice appears
        // and the dialog stays open.
        button(dialog, "ok")->click();  // still malformed: refused again, not closed
        QVERIFY(dialog.isVisible());
        QCOMPARE(user->messages.size(), size_t(2));

        // Once the text is a valid comma number, OK accepts, and settings() reads 0.01 from the
        // box.
        dialog.tolerance->setText(QStringLiteral("0,01"));
        button(dialog, "ok")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.settings().tolerance == 0.01L);
    }

    void nelder_mead_dialog_results() {
        qt_method_dialogs dialogs;
        scripted_session user;
        QStringList shown;
        // The defaults show as 1, 0,5, 2 and 2. The first OK is refused because the side is not a
        // number. The second is refused because alpha at 1E5000 overflows, which gives two
        // identical notices in all. The beta of 0,45 typed first survives both refusals, because a
        // refusal does not reset the boxes.
        user->dialog_steps.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<nelder_mead_dialog&>(d);
            for (auto* box : {dialog.alpha_box, dialog.beta_box, dialog.gamma_box, dialog.side_box})
                shown << box->text();
            dialog.beta_box->setText(QStringLiteral("0,45"));
            dialog.side_box->setText(QStringLiteral("oops"));
            button(d, "ok")->click();  // refused: the side is not a number
            dialog.alpha_box->setText(QStringLiteral("1E5000"));
            dialog.side_box->setText(QStringLiteral("3"));
            button(d, "ok")->click();  // refused: alpha would be infinite
            dialog.alpha_box->setText(QStringLiteral("1"));
            dialog.side_box->setText(QStringLiteral("3"));
            button(d, "ok")->click();
            return d.result();
        });
        nelder_mead_settings s;
        QCOMPARE(dialogs.edit_nelder_mead(s), dialog_result::confirmed);
        QCOMPARE(shown, (QStringList{"1", "0,5", "2", "2"}));
        QVERIFY(s.alpha == 1 && s.beta == 0.45L && s.gamma == 2 && s.side == 3);
        QCOMPARE(user->texts(), QStringList(2, QStringLiteral("Некорректный символ!")));
        QCOMPARE(user->dialog_titles, QStringList{QStringLiteral("Коэффициенты метода Нелдера-Мида")});
    }

    // The newer methods' dialogs: what they show, and values that do not go
    // together refused with the rule, the dialog left open.
    void newer_methods_dialogs_results() {
        qt_method_dialogs dialogs;
        {
            scripted_session user;
            QStringList shown;
            // An initial radius of 5 above a largest radius of 2 is refused with one notice
            // stating the whole rule. After that, a largest radius of 50 and η of 0,1 are
            // accepted.
            user->dialog_steps.push_back([&](QDialog& d) {
                auto& dialog = dynamic_cast<trust_region_dialog&>(d);
                for (auto* box : {dialog.initial_radius_box, dialog.max_radius_box, dialog.eta_box})
                    shown << box->text();
                dialog.initial_radius_box->setText(QStringLiteral("5"));
                dialog.max_radius_box->setText(QStringLiteral("2"));
                button(d, "ok")->click();  // refused: the initial radius above the largest
                dialog.max_radius_box->setText(QStringLiteral("50"));
                dialog.eta_box->setText(QStringLiteral("0,1"));
                button(d, "ok")->click();
                return d.result();
            });
            trust_region_settings s;
            QCOMPARE(dialogs.edit_trust_region(s), dialog_result::confirmed);
            QCOMPARE(shown, (QStringList{"1", "100", "0,25"}));
            QVERIFY(s.initial_radius == 5 && s.max_radius == 50 && s.eta == 0.1L);
            QCOMPARE(
                user->texts(),
                QStringList{QStringLiteral("Нужно: 0 < начальный радиус ≤ наибольший радиус, 0 ≤ η < 1.")});
            QCOMPARE(user->dialog_titles, QStringList{QStringLiteral("Параметры доверительной области")});
        }
        for (const bool with_momentum : {false, true}) {
            scripted_session user;
            // The momentum box exists only when momentum is asked for. If that does not match, the
            // step returns Rejected, and the comparison with confirmed fails. A rate of 0 draws
            // exactly one notice. Without momentum, s.momentum keeps the 0.9 it started with.
            user->dialog_steps.push_back([with_momentum](QDialog& d) {
                auto& dialog = dynamic_cast<fixed_step_dialog&>(d);
                if ((dialog.momentum_box != nullptr) != with_momentum) return int(QDialog::Rejected);
                dialog.rate_box->setText(QStringLiteral("0"));
                button(d, "ok")->click();  // refused: no step
                dialog.rate_box->setText(QStringLiteral("0,02"));
                if (with_momentum) dialog.momentum_box->setText(QStringLiteral("0,5"));
                button(d, "ok")->click();
                return d.result();
            });
            fixed_step_settings s;
            QCOMPARE(dialogs.edit_fixed_step(s, with_momentum), dialog_result::confirmed);
            QVERIFY(s.rate == 0.02L);
            QVERIFY(s.momentum == (with_momentum ? 0.5L : 0.9L));
            QCOMPARE(user->texts().size(), 1);
            QCOMPARE(user->dialog_titles, QStringList{QStringLiteral("Параметры шага")});
        }
        {
            scripted_session user;
            QStringList shown;
            // A β₂ of 1 is refused with the rule text. The boxes showed s's rate of 0,3 and an ε
            // written in exponent form. Pressing Defaults then returns defaults without writing
            // anything back, so s.rate is still 0.3.
            user->dialog_steps.push_back([&](QDialog& d) {
                auto& dialog = dynamic_cast<adam_dialog&>(d);
                for (auto* box : {dialog.rate_box, dialog.beta1_box, dialog.beta2_box, dialog.epsilon_box})
                    shown << box->text();
                dialog.beta2_box->setText(QStringLiteral("1"));
                button(d, "ok")->click();  // refused: the mean of the square would never forget
                dialog.beta2_box->setText(QStringLiteral("0,99"));
                button(d, "defaults")->click();
                return d.result();
            });
            adam_settings s;
            s.rate = 0.3L;
            QCOMPARE(dialogs.edit_adam(s), dialog_result::defaults);
            QCOMPARE(shown, (QStringList{"0,3", "0,9", "0,999", "1E-8"}));
            QVERIFY(s.rate == 0.3L);  // the method restores its defaults itself
            QCOMPARE(user->texts(),
                     QStringList{QStringLiteral("Нужно: α > 0, 0 ≤ β₁ < 1, 0 ≤ β₂ < 1, ε > 0.")});
        }
    }

    void simplex_side_prompt_uses_the_positive_real_prompt() {
        qt_method_dialogs dialogs;
        scripted_session user;
        // Answers are used in order. The -1 draws the "must be positive" notice. The 0 is accepted
        // and written into side, so only one notice appears.
        user->answers = {QStringLiteral("-1"), QStringLiteral("0")};
        long double side = 2;
        QVERIFY(dialogs.ask_positive_real("Введите размер строны симплекса", 2, side));
        QVERIFY(side == 0);
        // The default value is added to the prompt in parentheses.
        QCOMPARE(user->queries[0].prompt, QStringLiteral("Введите размер строны симплекса (2)"));
        QCOMPARE(user->texts(), QStringList{QStringLiteral("Значение должно быть положительным!")});
    }
};

// QTEST_MAIN creates the application and runs each private slot in the order it is declared. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(dialogs_test)
#include "dialogs_uitest.moc"
