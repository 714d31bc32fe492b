#pragma once
// The application object. Whatever exception escapes an event handler is
// caught in `notify`, its message is shown in the error box, and the event
// loop goes on.

#include <QApplication>

namespace contourlab {

class lab_application : public QApplication {
public:
    lab_application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Lets the application handle all pending events in the middle of a
// computation. The floating-point status flags are kept as they were: the
// toolkit's own arithmetic while painting may raise them, and the
// computation tests them afterwards to detect its own faults.
void process_pending_events();

// The text shown for an exception caught by the error box.
QString exception_text(const std::exception_ptr& failure);

}  // namespace contourlab
