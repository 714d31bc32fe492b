#pragma once
// Answers the window's message boxes and dialogs in place of a person:
// messages are recorded, a dialog is shown (so that its on-show handler
// runs), handed to the test's script, and hidden again.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "view/interaction.h"

namespace relieflab::testing {

class ScriptedInteraction final : public Interaction {
 public:
  ScriptedInteraction() { InstallInteraction(this); }
  ~ScriptedInteraction() override { InstallInteraction(nullptr); }

  void Warn(QWidget*, const QString& text) override { warnings << text; }
  void Inform(QWidget*, const QString& text) override { notices << text; }
  int RunDialog(QDialog& dialog) override {
    dialogs << dialog.windowTitle();
    dialog.show();
    const int result = script ? script(dialog) : int(QDialog::Rejected);
    dialog.hide();
    return result;
  }

  QStringList warnings;
  QStringList notices;
  QStringList dialogs;  // titles of the dialogs opened, in order
  // What the person does in the dialog; returns the dialog's result.
  std::function<int(QDialog&)> script;
};

}  // namespace relieflab::testing
