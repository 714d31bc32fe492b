#pragma once
// Every modal exchange with the user (message boxes and modal dialogs) goes
// through this one interface, so that tests can answer it in place of a
// person. The window installs nothing: without an installed interaction the
// real message boxes and dialogs are shown.

#include <QString>

class QDialog;
class QWidget;

namespace relieflab {

class interaction {
public:
    virtual ~interaction() = default;
    // A message box with a warning icon and one OK button.
    virtual void warn(QWidget* parent, const QString& text) = 0;
    // A plain message box with one OK button.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // Shows the dialog modally; returns its result code (QDialog::Accepted or
    // QDialog::Rejected).
    virtual int run_dialog(QDialog& dialog) = 0;
    // The platform's dialog that asks where to save a file, opened on
    // `suggested` (a folder and a file name) with the file types of
    // `filter`; the chosen path, empty when the user cancels.
    virtual QString ask_save_file_name(QWidget* parent, const QString& caption, const QString& suggested,
                                       const QString& filter) = 0;
};

// The interaction in force: the installed one, or the one that shows real
// boxes and dialogs.
interaction& current_interaction();
// Installs `interaction` (not owned; it must outlive its use), or restores
// the real one with nullptr.
void install_interaction(interaction* interaction);

}  // namespace relieflab
