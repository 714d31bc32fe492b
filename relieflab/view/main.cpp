// relieflab: the window program.

#include <QApplication>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <cfenv>
#include <exception>
#include <iostream>

#include "dialogs/interaction.h"
#include "numeric/program_info.h"
#include "view/main_window.h"

namespace {

const char* const Help =
    "usage: relieflab [--help | --version]\n"
    "\n"
    "Opens the relieflab window: a test function of two variables as an OpenGL\n"
    "surface turned with the mouse and the keypad, optional constraints, a whole\n"
    "minimization run played back step by step. Qt's own options\n"
    "(-platform NAME, -style NAME, ...) are accepted too.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Whatever escapes an event handler is shown and the program goes on.
class Application final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      relieflab::CurrentInteraction().Warn(activeWindow(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
      relieflab::CurrentInteraction().Warn(activeWindow(), QStringLiteral("Ошибка"));
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Answered before the application exists, so no window opens.
  if (const auto status = relieflab::AnswerProgramInfo(argc, argv, {"relieflab", LABS_VERSION, Help}, std::cout))
    return *status;
  // Every floating-point fault yields an infinity or a NaN and runs on.
  std::fenv_t environment;
  std::feholdexcept(&environment);
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
  Application app(argc, argv);
  app.setApplicationDisplayName(QStringLiteral("relieflab"));
  app.setApplicationName(QStringLiteral("relieflab"));
  // Where QSettings keeps what the window remembers between starts.
  if (app.organizationName().isEmpty()) app.setOrganizationName(QStringLiteral("minimization-labs"));
  relieflab::TfrmGl window;
  window.show();
  return app.exec();
}
