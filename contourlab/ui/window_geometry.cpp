#include "ui/window_geometry.h"

#include <QSettings>
#include <QWidget>

namespace contourlab {

void save_window_geometry(const QWidget& window, const QString& key) {
    QSettings().setValue(key, window.saveGeometry());
}

void restore_window_geometry(QWidget& window, const QString& key) {
    // restoreGeometry() itself brings a window kept where no screen is now
    // back within the available screen.
    const QByteArray kept = QSettings().value(key).toByteArray();
    if (!kept.isEmpty()) window.restoreGeometry(kept);
}

}  // namespace contourlab
