#pragma once
// Where the tests of the main window start: the Russian locale and settings
// of the tests' own, a scripted user answering every exchange, and a main
// window shown on the screen as at a first start; a command given as a
// student gives it, with the event loop running around it.
//
//   window_fixture f;
//   initTestCase: window_fixture::prepare();
//   init:         QVERIFY(f.open(map_side));
//   cleanup:      f.close();   // no exchange the script did not foresee

#include "scripted_user.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLocale>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace contourlab::testing {

// A new main window with a map picture of side `map_side`, resized to
// `size` when one is given, shown on the screen; false when it never
// appeared.
inline bool show_window(std::unique_ptr<main_window>& window, int map_side, QSize size = {}) {
    window = std::make_unique<main_window>(map_side);
    if (size.isValid()) window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

class window_fixture {
public:
    // The Russian locale, and settings of the tests' own (QStandardPaths'
    // test mode), cleared.
    static void prepare() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
    }

    // The settings cleared and a new scripted user, no window yet.
    void start() {
        QSettings().clear();
        window_.reset();
        user_.reset();  // the one before gives back what it replaced first
        user_ = std::make_unique<scripted_session>();
    }
    // That, and a window as at a first start; false when the window never
    // appeared.
    bool open(int map_side, QSize size = {}) {
        start();
        return reopen(map_side, size);
    }
    // A new window as the next start opens it: what the last one kept in
    // the settings is kept; the same scripted user.
    bool reopen(int map_side, QSize size = {}) {
        window_.reset();
        if (!show_window(window_, map_side, size)) return false;
        QCoreApplication::processEvents();
        return true;
    }
    // The window closed as the student closes it, so that it saves what it
    // keeps, and gone.
    void close_window() {
        window_->close();
        QCoreApplication::processEvents();
        window_.reset();
    }
    // The window gone without closing it: it saves nothing.
    void drop_window() { window_.reset(); }
    // After a test: the script foresaw every exchange; window and user gone.
    void close() {
        QCOMPARE(script().unexpected, 0);
        discard();
    }
    // Window and user gone, whatever the script saw.
    void discard() {
        window_.reset();
        user_.reset();
    }

    main_window& window() const { return *window_; }
    scripted_user& script() const { return **user_; }

    // A student's command: the idle refresh has run before it, the event
    // loop after it; the command must be enabled.
    void act(QAction* action) {
        window_->update_controls();
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        action->trigger();
        QCoreApplication::processEvents();
        window_->update_controls();
    }

private:
    std::unique_ptr<scripted_session> user_;
    std::unique_ptr<main_window> window_;
};

}  // namespace contourlab::testing
