#pragma once
// Window places kept in the settings between starts.

#include <QString>

class QWidget;

namespace contourlab {

// Keeps where `window` stands and how large it is under `key`.
void save_window_geometry(const QWidget& window, const QString& key);
// Puts `window` where it stood when it was saved under `key`; false (the
// window unchanged) when nothing is saved there. A place that no screen
// shows any more (a screen taken away, a smaller resolution) is moved onto
// the primary screen, so that the window can always be reached.
bool restore_window_geometry(QWidget& window, const QString& key);

}  // namespace contourlab
