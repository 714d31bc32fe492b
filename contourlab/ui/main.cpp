// contourlab: the window program. The application's error box catches what
// escapes a handler; the window lives until it is closed.

#include <iostream>
#include <string>

#include "resources/program_info.h"
#include "resources/standard_output.h"
#include "ui/application.h"
#include "ui/language.h"
#include "ui/main_window.h"

namespace {

// Printed by answer_program_info for --help. It describes the one option this file reads itself,
// --lang, and leaves Qt's own options to the application object, which takes them from argc and
// argv.
const char* const help =
    "usage: contourlab [--lang en|ru] [--help | --version]\n"
    "\n"
    "Opens the contourlab window: a test function of two variables as a map of\n"
    "level lines, a minimization method stepped over it from a start point, every\n"
    "step in the step table. Qt's own options (-platform NAME, -style NAME, ...)\n"
    "are accepted too.\n"
    "\n"
    "  --lang LANG  the window's language for this start, not remembered: en\n"
    "               (English) or ru (Russian). Without it the window speaks the\n"
    "               language last chosen in its menu (View > Language, in\n"
    "               Russian Вид > Язык), Russian at first.\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

}  // namespace

// Exit status: 2 for a --lang the option reader refuses, 4 when the --help or --version answer
// could not be written, otherwise the answer's own status or the event loop's result.
int main(int argc, char** argv) {
    // Answered before the application exists, so no window opens.
    contourlab::standard_output output;
    // A status comes back only when the arguments asked for help or the version. The program then
    // ends here, before the application or any window is created.
    if (const auto status = contourlab::answer_program_info(argc, argv, {"contourlab", LABS_VERSION, help},
                                                            output.stream())) {
        // finish reports a failed write to standard output as a non-empty reason. The answer's own
        // status is returned only once its text is really out.
        if (const std::string reason = output.finish(); !reason.empty()) {
            std::cerr << "contourlab: the standard output cannot be written: " << reason << '\n';
            return 4;  // as contourlab-run
        }
        return *status;
    }
    // Read before the application exists, so a refused language ends the program with status 2 and
    // no window ever shows.
    const contourlab::language_option option = contourlab::read_language_option(argc, argv);
    if (!option.error.empty()) {
        std::cerr << "contourlab: " << option.error << '\n';
        return 2;
    }
    // Constructed before the language, the display name and any widget, all of which need a
    // running application.
    contourlab::lab_application app(argc, argv);
    // A failed load is only reported on the error stream; the start goes on and the window still
    // opens.
    if (!contourlab::use_language(contourlab::start_language(option.chosen)))
        std::cerr << "contourlab: the English translation could not be loaded\n";
    // Set after the language is in use and before the first window. Message boxes
    // (interaction.cpp) take their title from this display name.
    app.setApplicationDisplayName(contourlab::display_title());
    contourlab::main_window window;
    window.show();
    return app.exec();
}
