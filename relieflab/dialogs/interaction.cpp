/*
 * Implements the exchanges with the user through Qt's message boxes, QDialog::exec and Qt's
 * non-native file dialog, and keeps the current implementation in one function-local static.
 * current_interaction hands that object out. install_interaction swaps it and returns the old one,
 * and when it is given null it installs a new Qt implementation, so the slot always holds an
 * object.
 */
#include "dialogs/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace relieflab {

namespace {

// Every box and dialog here is parented on the window that is active when the call is made, or on
// null when no window is active.
QWidget* dialog_parent() { return QApplication::activeWindow(); }

class qt_interaction final : public interaction {
public:
    void warn(const QString& text) override {
        QMessageBox::warning(dialog_parent(), QApplication::applicationDisplayName(), text);
    }
    void inform(const QString& text) override {
        QMessageBox::information(dialog_parent(), QApplication::applicationDisplayName(), text);
    }
    // The program goes on after it, as after any warning.
    void error(const QString& text) override { warn(text); }
    int run_dialog(QDialog& dialog) override { return dialog.exec(); }
    std::optional<save_choice> ask_save_path(const QString& caption, const QString& suggested,
                                             const QStringList& filters, const QString& filter) override {
        // Qt's own dialog, not the desktop's: it speaks the window's language
        // (Qt's translations follow it), where a desktop's dialog would speak
        // the desktop's.
        const QFileInfo place(suggested);
        QFileDialog dialog(dialog_parent(), caption, place.absolutePath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filter);
        dialog.selectFile(place.fileName());
        // A cancelled dialog and one accepted with no file both yield nothing, as does an empty
        // path below.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (path.isEmpty()) return std::nullopt;
        // The filter is returned as it was selected, so ask_export_target can match it against the
        // filters it offered.
        return save_choice{path, dialog.selectedNameFilter()};
    }
};

std::unique_ptr<interaction>& installed() {
    // The Qt implementation is created on first use, when something first asks for an interaction.
    static std::unique_ptr<interaction> current = make_qt_interaction();
    return current;
}

}  // namespace

interaction& current_interaction() { return *installed(); }

std::unique_ptr<interaction> install_interaction(std::unique_ptr<interaction> next) {
    // The old object is moved out before the new one goes in, so the caller gets it back intact.
    std::unique_ptr<interaction> previous = std::move(installed());
    installed() = next ? std::move(next) : make_qt_interaction();
    return previous;
}

std::unique_ptr<interaction> make_qt_interaction() { return std::make_unique<qt_interaction>(); }

}  // namespace relieflab
