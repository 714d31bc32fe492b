#include "ui/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace contourlab {

namespace {

QWidget* dialog_parent() { return QApplication::activeWindow(); }

class qt_interaction final : public interaction {
public:
    void warn(const QString& text) override {
        QMessageBox::warning(dialog_parent(), display_title(), text, QMessageBox::Ok);
    }
    void inform(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, display_title(), text, QMessageBox::Ok, dialog_parent());
        box.exec();
    }
    void error(const QString& text) override {
        QMessageBox::critical(dialog_parent(), display_title(), text, QMessageBox::Ok);
    }
    std::optional<QString> ask_text(const QString& caption, const QString& prompt,
                                    const QString& text) override {
        bool ok = false;
        QString answer =
            QInputDialog::getText(dialog_parent(), caption, prompt, QLineEdit::Normal, text, &ok);
        if (!ok) return std::nullopt;
        return answer;
    }
    int run_dialog(QDialog& dialog) override { return dialog.exec(); }
};

std::unique_ptr<interaction>& installed() {
    static std::unique_ptr<interaction> current = make_qt_interaction();
    return current;
}

}  // namespace

interaction& user() { return *installed(); }

std::unique_ptr<interaction> install_interaction(std::unique_ptr<interaction> next) {
    std::unique_ptr<interaction> previous = std::move(installed());
    installed() = next ? std::move(next) : make_qt_interaction();
    return previous;
}

std::unique_ptr<interaction> make_qt_interaction() { return std::make_unique<qt_interaction>(); }

QString display_title() { return QStringLiteral("Минимизация функций двух переменных"); }

}  // namespace contourlab
