#pragma once
// A top-level window's place and size, kept between starts (QSettings).

#include <QString>

class QWidget;

namespace contourlab {

// Keeps where `window` stands and how large it is under `key`.
void save_window_geometry(const QWidget& window, const QString& key);

// Gives `window` the geometry kept under `key`, if any, within the screens
// there are now (a monitor may have been removed since).
void restore_window_geometry(QWidget& window, const QString& key);

}  // namespace contourlab
