#pragma once
// A top-level window's place and size, kept between starts (QSettings).

#include <QString>

class QWidget;

namespace contourlab {

// Keeps where `window` stands and how large it is under `key`.
void save_window_geometry(const QWidget& window, const QString& key);

// Gives `window` the geometry kept under `key`, if any. A geometry whose
// title bar would lie on no screen now (a monitor since removed, a smaller
// screen) is not taken: the window then keeps the size and place it had.
void restore_window_geometry(QWidget& window, const QString& key);

}  // namespace contourlab
