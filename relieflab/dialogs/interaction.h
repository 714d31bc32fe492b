#pragma once
// Every modal exchange with the user goes through one object: message boxes,
// the running of a modal dialog and the save dialog. The Qt implementation is
// installed unless something else is; a test installs a scripted one, so
// nothing ever waits for a person.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QDialog;

namespace relieflab {

class interaction {
public:
    virtual ~interaction() = default;

    // A message box with a warning icon and one OK button.
    virtual void warn(const QString& text) = 0;
    // A plain notice with one OK button.
    virtual void inform(const QString& text) = 0;
    // The application's box for an exception that escaped a handler.
    virtual void error(const QString& text) = 0;
    // Shows the dialog modally and returns its result code
    // (QDialog::Accepted, QDialog::Rejected or a custom code).
    virtual int run_dialog(QDialog& dialog) = 0;
    // The save dialog (Qt's own): caption, the suggested path (folder and
    // name), the name filters ("Рисунки PNG (*.png)") and the one chosen at
    // first. Returns the chosen path and the filter chosen with it, or
    // nothing when cancelled.
    struct save_choice {
        QString path;
        QString filter;
    };
    virtual std::optional<save_choice> ask_save_path(const QString& caption, const QString& suggested,
                                                     const QStringList& filters, const QString& filter) = 0;
};

// The installed interaction (the Qt one unless something else was installed).
interaction& current_interaction();

// Installs `next` and returns the previous one, so a test can put it back.
std::unique_ptr<interaction> install_interaction(std::unique_ptr<interaction> next);

// The Qt implementation: QMessageBox, QDialog::exec, Qt's own QFileDialog,
// each parented on the active window and titled with the application's name.
std::unique_ptr<interaction> make_qt_interaction();

}  // namespace relieflab
