// The main window's mouse, wheel and keys over the scene: turning and
// zooming it, picking the start point, and the pointer readout.

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <optional>

#include "dialogs/number_text.h"
#include "view/main_window.h"
#include "view/mesh/lens.h"
#include "view/mesh/pick.h"
#include "view/scene.h"

namespace relieflab {

void main_window::mouse_pressed(Qt::MouseButton button, int x, int y) {
    if (button == Qt::RightButton) {
        // Only a point of the surface becomes the start point.
        const std::optional<surface_point> hit = scene_->surface_at(x, y);
        if (!hit) {
            notice_ = tr("Под указателем нет поверхности: начальная точка не изменена");
            notice_label_->setText(notice_);
            return;
        }
        notice_.clear();
        set_start_point(hit->x1, hit->x2);
    } else if (button == Qt::LeftButton || button == Qt::MiddleButton) {
        // A drag turns the scene by the pointer's movement from here on.
        rotate_drag_ = true;
        last_pointer_x_ = x;
        last_pointer_y_ = y;
    }
}

void main_window::mouse_moved(int x, int y) {
    if (rotate_drag_ && state_.perspective) {
        scene_->rotate(x - last_pointer_x_, y - last_pointer_y_);
        last_pointer_x_ = x;
        last_pointer_y_ = y;
        return;
    }
    double x1 = 0.0, x2 = 0.0;
    if (!scene_->unproject(x, y, x1, x2)) return;
    const double v = target_value(session_.problem, make_vector(2, x1, x2));
    set_status_text(formula_text_ + QStringLiteral("          x1:") + fixed_text(x1, 6, 4) +
                    QStringLiteral("  x2:") + fixed_text(x2, 6, 4) + QStringLiteral("   F(X)=") +
                    fixed_text(v, 6, 4));
}

void main_window::mouse_released() { rotate_drag_ = false; }

void main_window::key_pressed(int key) {
    switch (key) {
        case 27: close(); return;
        case 101: scene_->reset_view(); return;  // keypad 5: unrotated, zoom 1
        case 107:
        case 187: scene_->zoom(zoom_step); return;  // + on the keypad or the main keyboard
        case 109:
        case 189: scene_->zoom(1.0 / zoom_step); return;  // -
        default: break;
    }
    if (!state_.perspective) return;
    // Keypad 4 and 6 turn about the model's y axis, 8 and 2 about its x
    // axis, the diagonal keys about both, each by the rotation step.
    int dx = 0, dy = 0;
    switch (key) {
        case 100: dx = -rotation_step; break;
        case 102: dx = rotation_step; break;
        case 104: dy = -rotation_step; break;
        case 98: dy = rotation_step; break;
        case 103:
            dx = -rotation_step;
            dy = -rotation_step;
            break;
        case 99:
            dx = rotation_step;
            dy = rotation_step;
            break;
        case 105:
            dx = rotation_step;
            dy = -rotation_step;
            break;
        case 97:
            dx = -rotation_step;
            dy = rotation_step;
            break;
        default: return;
    }
    scene_->rotate(dx, dy);
}

void main_window::wheel_turned(int angle_delta) {
    // One notch of a common wheel is 120 eighths of a degree.
    if (angle_delta != 0) scene_->zoom(std::pow(zoom_step, angle_delta / 120.0));
}

int main_window::virtual_key(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Escape) return 27;
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key == Qt::Key_Plus) return keypad ? 107 : 187;
    if (key == Qt::Key_Minus) return keypad ? 109 : 189;
    if (key == Qt::Key_Equal) return 187;  // the main keyboard's + without Shift
    if (!keypad) return key == Qt::Key_Space ? 32 : -1;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    switch (key) {  // the keypad with Num Lock off
        case Qt::Key_End: return 97;
        case Qt::Key_Down: return 98;
        case Qt::Key_PageDown: return 99;
        case Qt::Key_Left: return 100;
        case Qt::Key_Clear: return 101;
        case Qt::Key_Right: return 102;
        case Qt::Key_Home: return 103;
        case Qt::Key_Up: return 104;
        case Qt::Key_PageUp: return 105;
        default: return -1;
    }
}

bool main_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scene_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(event);
            mouse_pressed(e->button(), int(e->position().x()), int(e->position().y()));
            return true;
        }
        case QEvent::MouseMove: {
            const auto* e = static_cast<QMouseEvent*>(event);
            mouse_moved(int(e->position().x()), int(e->position().y()));
            return true;
        }
        case QEvent::MouseButtonRelease: mouse_released(); return true;
        case QEvent::KeyPress: {
            const int key = virtual_key(*static_cast<QKeyEvent*>(event));
            if (key == 32) {
                toggle_wireframe();
            } else if (key >= 0) {
                key_pressed(key);
            }
            return key >= 0;
        }
        case QEvent::Wheel: wheel_turned(static_cast<QWheelEvent*>(event)->angleDelta().y()); return true;
        default: return QMainWindow::eventFilter(watched, event);
    }
}

}  // namespace relieflab
