#include "dialogs/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace relieflab {

namespace {

class screen_interaction final : public interaction {
public:
    void warn(QWidget* parent, const QString& text) override {
        QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
    }
    void inform(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
    }
    int run_dialog(QDialog& dialog) override { return dialog.exec(); }
    QString ask_save_file_name(QWidget* parent, const QString& caption, const QString& suggested,
                               const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }
};

screen_interaction screen_interaction;
interaction* installed = nullptr;  // not owned

}  // namespace

interaction& current_interaction() { return installed ? *installed : screen_interaction; }

void install_interaction(interaction* interaction) { installed = interaction; }

}  // namespace relieflab
