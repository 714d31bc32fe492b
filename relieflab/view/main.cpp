// relieflab: the window program.

#include <QApplication>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <cfenv>
#include <exception>

#include "dialogs/interaction.h"
#include "view/main_window.h"

namespace {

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
  // Every floating-point fault yields an infinity or a NaN and runs on.
  std::fenv_t environment;
  std::feholdexcept(&environment);
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
  Application app(argc, argv);
  app.setApplicationDisplayName(QStringLiteral("relieflab"));
  relieflab::TfrmGl window;
  window.show();
  return app.exec();
}
