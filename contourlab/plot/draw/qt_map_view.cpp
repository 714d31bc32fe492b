#include "plot/draw/qt_map_view.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "task/optimization_task.h"
#include "task/truncate_digits.h"
#include "ui/dialogs.h"

namespace contourlab {

namespace {

constexpr QColor axis_colour(0, 255, 0);
constexpr QColor marker_colour(255, 0, 0);

}  // namespace

qt_map_view::qt_map_view(int side) : side_(side > 0 ? side : default_side()) {
    drawer_.set_picture_size(side_);
    drawer_.set_pending_events_hook([] { QCoreApplication::processEvents(); });
    map_bitmap_ = QImage(side_, side_, QImage::Format_RGB32);
    map_bitmap_.fill(drawer_.background_colour());
    picture_ = map_bitmap_.copy();
}

qt_map_view::~qt_map_view() = default;

int qt_map_view::default_side() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->size().width() : 0;
    return width >= 2 ? width / 2 : 960;
}

void qt_map_view::set_pending_events_hook(std::function<void()> hook) {
    drawer_.set_pending_events_hook(std::move(hook));
}

pixel qt_map_view::to_pixel(long double x1, long double x2) const { return drawer_.to_pixel(x1, x2); }

void qt_map_view::set_function(const function_descriptor& descriptor) { drawer_.set_function(descriptor); }
void qt_map_view::set_area_size(long double size) { drawer_.set_area_size(size); }
void qt_map_view::set_grid_size(std::int32_t size) { drawer_.set_grid_size(size); }
void qt_map_view::set_level_steps(std::int32_t steps) { drawer_.set_level_steps(steps); }
void qt_map_view::set_offset(long double x1, long double x2) { drawer_.set_offset(x1, x2); }

void qt_map_view::clear_picture() { picture_.fill(drawer_.background_colour()); }

void qt_map_view::restore_map() {
    QPainter painter(&picture_);
    painter.drawImage(0, 0, map_bitmap_);
}

void qt_map_view::draw_cross(pixel at, const QColor& colour) {
    // Two bars of five pixels centred on the pixel; the 64-bit arithmetic
    // keeps a marker at the edge of the 32-bit range from wrapping.
    QPainter painter(&picture_);
    const std::int64_t x = at.x, y = at.y;
    const QRect bounds = picture_.rect();
    const auto fill = [&](std::int64_t left, std::int64_t top, int w, int h) {
        if (left + w <= bounds.left() || left > bounds.right() || top + h <= bounds.top() || top > bounds.bottom())
            return;
        painter.fillRect(QRect(static_cast<int>(left), static_cast<int>(top), w, h), colour);
    };
    fill(x - 2, y, 5, 1);
    fill(x, y - 2, 1, 5);
}

void qt_map_view::draw_start_marker(pixel at, bool erase_previous) {
    if (erase_previous) draw_cross(marker_, drawer_.background_colour());
    marker_ = at;
    draw_cross(at, marker_colour);
}

void qt_map_view::draw_segment(pixel from, pixel to, rgb_colour colour) {
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(colour.red, colour.green, colour.blue), 1, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

bool qt_map_view::draw_map() {
    if (drawer_.needs_render()) {
        drawer_.cancel_flag() = false;
        std::unique_ptr<Tcancel_form> dialog;
        if (dialog_parent_) {
            dialog = std::make_unique<Tcancel_form>(dialog_parent_);
            dialog->show_for(drawer_.cancel_flag());
        }
        const bool ok = drawer_.render(map_bitmap_);
        dialog.reset();  // also on an exception, by unwinding
        if (!ok) {
            clear_picture();
            return false;
        }
    }
    {
        const int w = map_bitmap_.width();
        QPainter painter(&map_bitmap_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(axis_colour, 1, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(w / 2, 0, w / 2, w - 1);
        painter.drawLine(0, w / 2, w - 1, w / 2);
    }
    restore_map();
    if (task_) task_->show_start_point(false);
    return true;
}

point2 qt_map_view::pixel_to_point(int x, int y, int shown_side) const {
    if (shown_side <= 0) return {};
    const std::int64_t w = shown_side;
    const long double s = drawer_.area_size();
    const long double x1 = s * static_cast<long double>(x - w / 2) / w;
    const long double x2 = s * static_cast<long double>(w / 2 - y) / w;
    return {truncate_digits(4, x1), truncate_digits(4, x2)};
}

void qt_map_view::set_zoom(int zoom) { zoom_ = std::clamp(zoom, min_zoom, max_zoom); }

}  // namespace contourlab
