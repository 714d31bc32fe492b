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
#include <memory>
#include <optional>

#include "dialogs/dialog_parts.h"
#include "dialogs/interaction.h"
#include "dialogs/start_point_dialog.h"
#include "view/main_window.h"

namespace relieflab::testing {

class ScriptedInteraction {
public:
    // Installs the script in place of the interaction in force, which comes
    // back when the script goes.
    ScriptedInteraction() : previous_(install_interaction(std::make_unique<script_player>(*this))) {}
    ~ScriptedInteraction() { install_interaction(std::move(previous_)); }
    ScriptedInteraction(const ScriptedInteraction&) = delete;
    ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;

    QStringList warnings;  // warnings and the boxes of exceptions that escaped a handler
    QStringList notices;
    QStringList save_captions;
    QStringList save_suggestions;
    QStringList save_filters;
    // The save dialog's answer: the path chosen, empty when cancelled.
    QString save_answer;
    QStringList dialogs;  // titles of the dialogs opened, in order
    // What the person does in the dialog; returns the dialog's result.
    std::function<int(QDialog&)> script;

private:
    // The installed interaction: it records what the program says into the
    // script and answers from it. A dialog is shown (so that its on-show
    // handler runs), handed to the script, and hidden again.
    class script_player final : public interaction {
    public:
        explicit script_player(ScriptedInteraction& script) : s_(script) {}
        void warn(const QString& text) override { s_.warnings << text; }
        void inform(const QString& text) override { s_.notices << text; }
        void error(const QString& text) override { s_.warnings << text; }
        int run_dialog(QDialog& dialog) override {
            s_.dialogs << dialog.windowTitle();
            dialog.show();
            const int result = s_.script ? s_.script(dialog) : int(QDialog::Rejected);
            dialog.hide();
            return result;
        }
        std::optional<save_choice> ask_save_path(const QString& caption, const QString& suggested,
                                                 const QStringList& filters, const QString& filter) override {
            s_.save_captions << caption;
            s_.save_suggestions << suggested;
            s_.save_filters << filters;
            if (s_.save_answer.isEmpty()) return std::nullopt;
            return save_choice{s_.save_answer, filter};
        }

    private:
        ScriptedInteraction& s_;
    };

    std::unique_ptr<interaction> previous_;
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

// `method` set in the window's method list, as the program sets it ...
inline void select_method(main_window& window, method_kind method) {
    window.method_box()->setCurrentIndex(row_of(method));
}

// ... or picked there by the student, which also activates the row.
inline void pick_method(main_window& window, method_kind method) {
    select_method(window, method);
    emit window.method_box()->activated(row_of(method));
}

// The common opening of a run: the quadratic surface built, the start point
// (-2, 1) set through its dialog, the method chosen in the box and run.
inline void run_on_quadratic(main_window& window, ScriptedInteraction& interaction, method_kind method) {
    window.choose_function(function_kind::quadratic);
    set_start_through_dialog(window, interaction, -2, 1);
    select_method(window, method);
    window.run_method();
}

}  // namespace relieflab::testing
