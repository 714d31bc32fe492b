/*
 * Keeps a window's saved geometry under a settings key and restores it. After a successful
 * restore, a frame that no screen shows enough of is shrunk to the primary screen's free area and
 * centred there.
 */
#include "ui/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace contourlab {

namespace {

// Enough of a window's title bar to catch it with the pointer.
constexpr int reachable_width = 100;
constexpr int reachable_height = 30;

// True when some screen's free area shows at least 100 by 30 pixels of the frame, or all of it if
// the frame is smaller. A 60-pixel-wide frame needs all 60 pixels visible.
bool reachable(const QRect& frame) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = frame.intersected(screen->availableGeometry());
        if (seen.width() >= std::min(reachable_width, frame.width()) &&
            seen.height() >= std::min(reachable_height, frame.height()))
            return true;
    }
    return false;
}

}  // namespace

void save_window_geometry(const QWidget& window, const QString& key) {
    QSettings().setValue(key, window.saveGeometry());
}

bool restore_window_geometry(QWidget& window, const QString& key) {
    const QByteArray saved = QSettings().value(key).toByteArray();
    if (saved.isEmpty() || !window.restoreGeometry(saved)) return false;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the restored place stands as it is.
    if (primary && !reachable(window.frameGeometry())) {
        const QRect area = primary->availableGeometry();
        // Shrinking before centring means a window larger than the area is not centred past its
        // edges.
        window.resize(window.size().boundedTo(area.size()));
        window.move(area.center() - window.rect().center());
    }
    return true;
}

}  // namespace contourlab
