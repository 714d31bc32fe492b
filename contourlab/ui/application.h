#pragma once
// The application object and the entries from the event loop. Every event
// reaches its handler with the floating-point fault flags lowered, and the
// flags the handler leaves are dropped when it returns: a command's
// arithmetic reports only its own faults, never flags raised by the
// toolkit's event handling in between or by an earlier command. The same
// guard (float_faults_kept, algebra/float_faults.h) keeps the flags of a
// computation out of the events it lets run (process_pending_events), of
// every modal dialog (ui/interaction.cpp) and of the idle refresh of the
// main window; the window's code itself never touches the flags. Whatever
// exception escapes an event handler is caught in `notify`, its message is
// shown in the error box, and the event loop goes on.

#include <QApplication>

namespace contourlab {

class lab_application : public QApplication {
public:
    lab_application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Lets the application handle all pending events in the middle of a
// computation. The computation's floating-point flags are kept as they
// were: the events run with the flags lowered and whatever they raise is
// dropped afterwards.
void process_pending_events();

// The text shown for an exception caught by the error box.
QString exception_text(const std::exception_ptr& failure);

// The program's display title, in the current language: the application's
// title, the main window's caption and the caption of the value prompts.
QString display_title();

}  // namespace contourlab
