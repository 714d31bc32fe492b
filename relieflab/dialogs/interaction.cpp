#include "dialogs/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace relieflab {

namespace {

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
        QString chosen = filter;
        const QString path = QFileDialog::getSaveFileName(dialog_parent(), caption, suggested,
                                                          filters.join(QStringLiteral(";;")), &chosen);
        if (path.isEmpty()) return std::nullopt;
        return save_choice{path, chosen};
    }
};

std::unique_ptr<interaction>& installed() {
    static std::unique_ptr<interaction> current = make_qt_interaction();
    return current;
}

}  // namespace

interaction& current_interaction() { return *installed(); }

std::unique_ptr<interaction> install_interaction(std::unique_ptr<interaction> next) {
    std::unique_ptr<interaction> previous = std::move(installed());
    installed() = next ? std::move(next) : make_qt_interaction();
    return previous;
}

std::unique_ptr<interaction> make_qt_interaction() { return std::make_unique<qt_interaction>(); }

}  // namespace relieflab
