#include "ui/application.h"

#include "algebra/float_faults.h"
#include "ui/interaction.h"

#include <exception>

namespace contourlab {

lab_application::lab_application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(display_title());
    setApplicationName(QStringLiteral("contourlab"));
    // Where QSettings keeps what the window remembers between starts.
    if (organizationName().isEmpty()) setOrganizationName(QStringLiteral("minimization-labs"));
}

QString display_title() {
    return QCoreApplication::translate("contourlab::lab_application", "Минимизация функций двух переменных");
}

QString exception_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("contourlab::lab_application", "Неизвестная ошибка");
    }
}

void process_pending_events() {
    const float_faults_kept keep;
    QCoreApplication::processEvents();
}

bool lab_application::notify(QObject* receiver, QEvent* event) {
    // Also an event sent in the middle of a computation (a repaint, a
    // nested dialog's click) leaves that computation's flags as they were.
    const float_faults_kept keep;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        current_interaction().error(exception_text(std::current_exception()));
        return false;
    }
}

}  // namespace contourlab
