// contourlab: the window program.

#include "ui/application.h"

int main(int argc, char** argv) {
    contourlab::lab_application app(argc, argv);
    return app.exec();
}
