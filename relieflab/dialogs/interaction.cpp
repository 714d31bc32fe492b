#include "dialogs/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace relieflab {

namespace {

class ScreenInteraction final : public Interaction {
public:
    void Warn(QWidget* parent, const QString& text) override {
        QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
    }
    void Inform(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
    }
    int RunDialog(QDialog& dialog) override { return dialog.exec(); }
    QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                            const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }
};

ScreenInteraction screen_interaction;
Interaction* installed = nullptr;  // not owned

}  // namespace

Interaction& CurrentInteraction() { return installed ? *installed : screen_interaction; }

void InstallInteraction(Interaction* interaction) { installed = interaction; }

}  // namespace relieflab
