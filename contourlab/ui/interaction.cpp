#include "ui/interaction.h"

#include "algebra/float_faults.h"
#include "ui/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace contourlab {

namespace {

QWidget* dialog_parent() { return QApplication::activeWindow(); }

// Every exchange runs a modal event loop in the middle of a command: the
// command's floating-point flags are kept out of it and put back afterwards,
// so that what the toolkit raises meanwhile does not fail the command's
// next check (ui/application.h).
template <typename Exchange>
auto modal(Exchange exchange) {
    const float_faults_kept keep;
    return exchange();
}

class qt_interaction final : public interaction {
public:
    void warn(const QString& text) override { message(QMessageBox::Warning, text); }
    void inform(const QString& text) override { message(QMessageBox::NoIcon, text); }
    void error(const QString& text) override { message(QMessageBox::Critical, text); }
    std::optional<QString> ask_text(const QString& caption, const QString& prompt,
                                    const QString& text) override {
        QInputDialog query(dialog_parent());
        query.setWindowTitle(caption);
        query.setLabelText(prompt);
        query.setTextValue(text);
        query.setOkButtonText(QStringLiteral("OK"));
        query.setCancelButtonText(QCoreApplication::translate("contourlab::interaction", "Отмена"));
        // A prompt for a method's setting (the simplex side) opens its page on F1.
        if (const std::string page = help_topic::current(); !page.empty())
            add_help_key(query, [page] { return page; });
        if (run_dialog(query) != QDialog::Accepted) return std::nullopt;
        return query.textValue();
    }
    int run_dialog(QDialog& dialog) override {
        return modal([&dialog] { return dialog.exec(); });
    }
    std::optional<save_choice> ask_save_path(const QString& caption, const QString& suggested,
                                             const QStringList& filters, const QString& filter) override {
        // Qt's own dialog, not the desktop's: it speaks the window's language
        // (Qt's translations follow the language menu), where a desktop's
        // dialog would speak the desktop's.
        const QFileInfo place(suggested);
        QFileDialog dialog(dialog_parent(), caption, place.absolutePath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filter);
        dialog.selectFile(place.fileName());
        if (run_dialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (path.isEmpty()) return std::nullopt;
        return save_choice{path, dialog.selectedNameFilter()};
    }

private:
    void message(QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, dialog_parent());
        run_dialog(box);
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

}  // namespace contourlab
