#include "ui/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace contourlab {

namespace {

// Whether the strip along the window's top, where its title bar is, lies
// on one of the screens there are now.
bool title_on_a_screen(const QRect& frame) {
    const QRect title(frame.left(), frame.top(), frame.width(), 24);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(title);
        if (seen.width() >= std::min(100, frame.width()) && seen.height() > 0) return true;
    }
    return false;
}

}  // namespace

void save_window_geometry(const QWidget& window, const QString& key) {
    QSettings().setValue(key, window.saveGeometry());
}

void restore_window_geometry(QWidget& window, const QString& key) {
    const QByteArray kept = QSettings().value(key).toByteArray();
    if (kept.isEmpty()) return;
    const QByteArray before = window.saveGeometry();
    if (!window.restoreGeometry(kept) || !title_on_a_screen(window.frameGeometry())) window.restoreGeometry(before);
}

}  // namespace contourlab
