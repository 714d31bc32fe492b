// relieflab: the window program.

#include <QApplication>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <cfenv>
#include <exception>
#include <iostream>
#include <string>

#include "dialogs/interaction.h"
#include "numeric/program_info.h"
#include "numeric/standard_output.h"
#include "view/language.h"
#include "view/main_window.h"

namespace {

// Printed by answer_program_info for --help; --lang is read by read_language_option, and the Qt
// options are read by QApplication itself.
const char* const help =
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
class application final : public QApplication {
public:
    using QApplication::QApplication;
    // Every event passes through here, so an exception thrown by any handler is caught and shown
    // through current_interaction(), and the event counts as not handled (false) instead of
    // leaving the event loop.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            relieflab::current_interaction().error(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            // Anything not derived from std::exception has no text to show, so a general
            // translated word is shown instead.
            relieflab::current_interaction().error(translate("relieflab::application", "Ошибка"));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application exists, so no window opens.
    relieflab::standard_output output;
    // answer_program_info gives a status only when it has answered --help or --version. output
    // holds that answer, and finish() returns a non-empty reason when writing it failed.
    if (const auto status =
            relieflab::answer_program_info(argc, argv, {"relieflab", LABS_VERSION, help}, output.stream())) {
        if (const std::string reason = output.finish(); !reason.empty()) {
            std::cerr << "relieflab: the standard output cannot be written: " << reason << '\n';
            return 4;  // as relieflab-run
        }
        return *status;
    }
    const relieflab::language_option language = relieflab::read_language_option(argc, argv);
    if (!language.error.empty()) {
        std::cerr << "relieflab: " << language.error << '\n';
        // A malformed --lang ends the start with status 2, before any window exists.
        return 2;
    }
    // Every floating-point fault yields an infinity or a NaN and runs on.
    std::fenv_t environment;
    std::feholdexcept(&environment);
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    // The default format is set before the QApplication is built, so every OpenGL context made
    // later gets the compatibility profile and a 24-bit depth buffer.
    QSurfaceFormat::setDefaultFormat(format);
    application app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("relieflab"));
    app.setApplicationName(QStringLiteral("relieflab"));
    // Where QSettings keeps what the window remembers between starts.
    if (app.organizationName().isEmpty()) app.setOrganizationName(QStringLiteral("minimization-labs"));
    // The language of this start comes from the --lang choice, if one was given. use_language
    // returns false when the translation cannot be loaded.
    if (!relieflab::use_language(relieflab::start_language(language.chosen)))
        std::cerr << "relieflab: the English translation could not be loaded; the window stays in Russian\n";
    relieflab::main_window window;
    // Called before show(), so the window first appears at its saved place.
    window.remember_between_starts();
    window.show();
    return app.exec();
}
