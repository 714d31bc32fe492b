// contourlab: the window program. The application's error box catches what
// escapes a handler; the window lives until it is closed.

#include "ui/application.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
    contourlab::lab_application app(argc, argv);
    contourlab::T_main_form window;
    window.show();
    return app.exec();
}
