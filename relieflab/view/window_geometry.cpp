/*
 * Stores a window's geometry under a settings key and restores it; a restored frame that no screen
 * shows enough of is fitted to the primary screen's free area and centred.
 */
#include "view/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace relieflab {

namespace {

// Enough of a window's title bar to catch it with the pointer.
constexpr int kReachableWidth = 100;
constexpr int kReachableHeight = 30;

// Needs 100 by 30 visible pixels on one screen, or the whole side when the frame is smaller.
bool Reachable(const QRect& frame) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = frame.intersected(screen->availableGeometry());
        if (seen.width() >= std::min(kReachableWidth, frame.width()) &&
            seen.height() >= std::min(kReachableHeight, frame.height()))
            return true;
    }
    return false;
}

}  // namespace

void SaveWindowGeometry(const QWidget& window, const QString& key) {
    QSettings().setValue(key, window.saveGeometry());
}

bool RestoreWindowGeometry(QWidget& window, const QString& key) {
    const QByteArray saved = QSettings().value(key).toByteArray();
    if (saved.isEmpty() || !window.restoreGeometry(saved)) return false;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && !Reachable(window.frameGeometry())) {
        const QRect area = primary->availableGeometry();
        // Shrinking first keeps the centred window inside the area: a 1200-wide window on a
        // 1000-wide area becomes 1000 wide.
        window.resize(window.size().boundedTo(area.size()));
        window.move(area.center() - window.rect().center());
    }
    return true;
}

}  // namespace relieflab
