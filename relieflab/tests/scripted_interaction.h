#pragma once
// Answers the window's message boxes and dialogs in place of a person:
// messages are recorded, a dialog is shown (so that its on-show handler
// runs), handed to the test's script, and hidden again.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

#include "dialogs/dialog_parts.h"
#include "dialogs/interaction.h"
#include "dialogs/start_point_dialog.h"
#include "view/main_window.h"

namespace relieflab::testing {

class ScriptedInteraction final : public interaction {
public:
    ScriptedInteraction() { install_interaction(this); }
    ~ScriptedInteraction() override { install_interaction(nullptr); }

    void warn(QWidget*, const QString& text) override { warnings << text; }
    void inform(QWidget*, const QString& text) override { notices << text; }
    int run_dialog(QDialog& dialog) override {
        dialogs << dialog.windowTitle();
        dialog.show();
        const int result = script ? script(dialog) : int(QDialog::Rejected);
        dialog.hide();
        return result;
    }

    // The save dialog: its caption, suggestion and file types are recorded, and the
    // test's answer (empty: cancelled) is given.
    QString ask_save_file_name(QWidget*, const QString& caption, const QString& suggested,
                               const QString& filter) override {
        save_captions << caption;
        save_suggestions << suggested;
        save_filters << filter;
        return save_answer;
    }

    QStringList warnings;
    QStringList notices;
    QStringList save_captions;
    QStringList save_suggestions;
    QStringList save_filters;
    QString save_answer;
    QStringList dialogs;  // titles of the dialogs opened, in order
    // What the person does in the dialog; returns the dialog's result.
    std::function<int(QDialog&)> script;
};

// Sets the window's start point through its start point dialog, as a person
// typing both coordinates in the user's locale and pressing OK.
inline void set_start_through_dialog(main_window& window, ScriptedInteraction& interaction, double x1,
                                     double x2) {
    interaction.script = [x1, x2](QDialog& d) {
        auto& dialog = static_cast<start_point_dialog&>(d);
        dialog.x1_field()->setText(QLocale().toString(x1));
        dialog.x2_field()->setText(QLocale().toString(x2));
        dialog.ok_button()->click();
        return dialog.result();
    };
    window.ask_start_point();
    interaction.script = nullptr;
}

// The next problem dialog: `edit` changes its fields, then "Закрыть" is
// pressed.
inline void answer_next_dialog(ScriptedInteraction& interaction, std::function<void(QDialog&)> edit) {
    interaction.script = [edit](QDialog& d) {
        edit(d);
        if (auto* problem = qobject_cast<problem_dialog*>(&d)) problem->close_button()->click();
        return d.result();
    };
}

// The common opening of a run: the quadratic surface built, the start point
// (-2, 1) set through its dialog, the method chosen in the box and run.
inline void run_on_quadratic(main_window& window, ScriptedInteraction& interaction, int method) {
    window.choose_function(0);
    set_start_through_dialog(window, interaction, -2, 1);
    window.method_box()->setCurrentIndex(method);
    window.run_method();
}

}  // namespace relieflab::testing
