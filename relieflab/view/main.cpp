// relieflab: the window program.

#include <QApplication>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <cfenv>
#include <exception>
#include <iostream>

#include "dialogs/interaction.h"
#include "numeric/program_info.h"
#include "view/language.h"
#include "view/main_window.h"

namespace {

const char* const Help =
    "usage: relieflab [--lang en|ru] [--help | --version]\n"
    "\n"
    "Opens the relieflab window: a test function of two variables as an OpenGL\n"
    "surface turned with the mouse and the keypad, optional constraints, a whole\n"
    "minimization run played back step by step. Qt's own options\n"
    "(-platform NAME, -style NAME, ...) are accepted too.\n"
    "\n"
    "  --lang en|ru  the window in English or in Russian for this start only; the\n"
    "                language chosen in the window's menu (View > Language) is\n"
    "                remembered and shown from the next start on. Without either\n"
    "                the window is in Russian.\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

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
            relieflab::CurrentInteraction().Warn(activeWindow(),
                                                 translate("relieflab::Application", "Ошибка"));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application exists, so no window opens.
    if (const auto status =
            relieflab::AnswerProgramInfo(argc, argv, {"relieflab", LABS_VERSION, Help}, std::cout))
        return *status;
    const relieflab::LanguageOption language = relieflab::ParseLanguageOption(argc, argv);
    if (!language.error.empty()) {
        std::cerr << "relieflab: " << language.error << '\n';
        return 2;
    }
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
    if (!relieflab::ApplyLanguage(language.language.value_or(relieflab::RememberedLanguage())))
        std::cerr << "relieflab: the English translation could not be loaded; the window stays in Russian\n";
    relieflab::TfrmGl window;
    window.RememberBetweenStarts();
    window.show();
    return app.exec();
}
