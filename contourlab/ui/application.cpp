#include "ui/application.h"

#include "ui/interaction.h"

#include <exception>

namespace contourlab {

lab_application::lab_application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(display_title());
    setApplicationName(QStringLiteral("contourlab"));
}

QString exception_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

bool lab_application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        user().error(exception_text(std::current_exception()));
        return false;
    }
}

}  // namespace contourlab
