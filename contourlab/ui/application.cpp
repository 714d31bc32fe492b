#include "ui/application.h"

#include "ui/interaction.h"

#include <cfenv>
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

void process_pending_events() {
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    QCoreApplication::processEvents();
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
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
