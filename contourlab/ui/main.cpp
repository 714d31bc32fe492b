// contourlab: the window program. The application's error box catches what
// escapes a handler; the window lives until it is closed.

#include <iostream>

#include "resources/program_info.h"
#include "ui/application.h"
#include "ui/main_form.h"

namespace {

const char* const help =
    "usage: contourlab [--help | --version]\n"
    "\n"
    "Opens the contourlab window: a test function of two variables as a map of\n"
    "level lines, a minimization method stepped over it from a start point, every\n"
    "step in the step table. Qt's own options (-platform NAME, -style NAME, ...)\n"
    "are accepted too.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application exists, so no window opens.
    if (const auto status = contourlab::answer_program_info(argc, argv, {"contourlab", LABS_VERSION, help}, std::cout))
        return *status;
    contourlab::lab_application app(argc, argv);
    contourlab::T_main_form window;
    window.show();
    return app.exec();
}
