#include "plot/draw/solutions_drawer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "algebra/float_faults.h"

namespace contourlab {

namespace {

// Pixel coordinates beyond this are clamped while drawing: they lie far
// outside any bitmap, and the painter's fixed-point geometry stays exact.
constexpr long double draw_limit = 1 << 24;

// The nearest integer, halves to even, for |v| <= 2^62 and the default
// rounding: with 2^63 added the 64-bit significand keeps no fraction bits,
// so the addition itself rounds. (The library's nearbyint saves and
// restores the floating-point environment on every call: far too slow for
// every point of every line.)
long double round_half_even(long double v) {
    constexpr long double shift = 0x1p63L;
    return v >= 0 ? (v + shift) - shift : -((-v + shift) - shift);
}

int drawing_coordinate(long double v) {
    if (!(v >= -draw_limit)) return -static_cast<int>(draw_limit);  // NaN too
    if (v > draw_limit) return static_cast<int>(draw_limit);
    return static_cast<int>(round_half_even(v));
}

// Nearest 64-bit integer (halves to even), low 32 bits kept; the range is
// checked before the conversion. The overflow or division flags raised on
// the way to an unusable value belong to this fault and are lowered.
std::int32_t pixel_coordinate(long double v) {
    // 2^63 - 1/2 is a long double and rounds (to even) up to 2^63.
    constexpr long double limit = 0x1p63L;
    if (!(v >= -limit && v < limit - 0.5L)) {
        clear_float_faults();
        throw e_invalid_op();
    }
    const long long n = std::llrint(v);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(n)));
}

}  // namespace

solutions_drawer::solutions_drawer()
    : window_(QGuiApplication::palette().color(QPalette::Window)),
      window_text_(QGuiApplication::palette().color(QPalette::WindowText)) {}

void solutions_drawer::set_picture_size(int n) {
    if (n == picture_size_) return;
    size_changed_ = true;
    bitmap_ = n > 0 ? QImage(n, n, QImage::Format_RGB32) : QImage();
    picture_size_ = n;
}

pixel solutions_drawer::to_pixel(long double x1, long double x2) const {
    const long double s = area_size();
    const long double scale = static_cast<long double>(picture_size_) / s;
    const point2 o = offset();
    const long double x = scale * (s / 2 + x1 + o.x1);
    const long double y = scale * (s / 2 - x2 + o.x2);
    return {pixel_coordinate(x), pixel_coordinate(y)};
}

void solutions_drawer::complete_line(hyper_surface& line) {
    points_list& points = *line.get_line(0);
    const std::uint8_t traits = descriptor().traits;
    if (traits & trait_mirror_x1) {
        const level_solution r = descriptor().level_roots(0, line.level());
        if (r.count == 1) {
            const plot_point p{0, r.roots[1]};
            if (r.ends == 0 || r.ends == 2) points.prepend(p);
            if (r.ends == 1 || r.ends == 2) points.append(p);
        } else if (r.count == 2) {
            points.append({0, r.roots[1]});
            points.prepend({0, r.roots[2]});
        }
    }
    if (traits & trait_mirror_x2) {
        plot_point head{}, tail{};
        points.first(head);
        points.last(tail);
        if (head.x2 > 0 && tail.x1 != head.x1) points.prepend({head.x1, 0});
    }
}

bool solutions_drawer::to_pixels(const points_list& points) {
    const long double k = static_cast<long double>(picture_size_) / area_size();
    const long double hs = area_size() / 2;
    const point2 o = offset();
    const long double left = hs + o.x1;
    const long double top = hs + o.x2;
    pixels_.clear();
    const auto all = points.points();
    for (std::size_t begin = 0; begin < all.size(); begin += columns_per_event) {
        if (begin > 0) {
            handle_pending_events();
            if (cancel_requested()) return false;
        }
        for (const plot_point& p : all.subspan(begin, std::min(columns_per_event, all.size() - begin))) {
            const QPoint q(drawing_coordinate((left + p.x1) * k), drawing_coordinate((-p.x2 + top) * k));
            if (pixels_.empty() || pixels_.back() != q) pixels_.push_back(q);
        }
    }
    return true;
}

void solutions_drawer::draw_line_points(QPainter& painter, std::span<const QPoint> pixels) {
    const std::size_t m = pixels.size();
    if (m == 0) return;
    if (m == 1) {
        const QPoint p = pixels[0];
        painter.drawText(QRect(p, QSize(64, 64)), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("."));
        return;
    }
    if (m <= 3) {
        painter.drawPolyline(pixels.data(), static_cast<int>(m));
        return;
    }
    QPainterPath path;
    const std::size_t rest = (m - 1) % 3;
    if (rest != 0) {
        path.moveTo(pixels[m - 4]);
        path.cubicTo(pixels[m - 3], pixels[m - 2], pixels[m - 1]);
    }
    path.moveTo(pixels[0]);
    for (std::size_t i = 1; i + 2 < m - rest; i += 3) path.cubicTo(pixels[i], pixels[i + 1], pixels[i + 2]);
    painter.drawPath(path);
}

bool solutions_drawer::render(QImage& target) {
    if (picture_size_ < 1 || !ready()) return false;
    bool result = false;
    if (needs_render()) {
        bitmap_.fill(window_);
        QPainter painter(&bitmap_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(window_text_, 1, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        const int n = picture_size_;
        const std::uint8_t traits = descriptor().traits;
        const auto draw = [&] { draw_line_points(painter, pixels_); };

        // Each line is drawn as soon as its level is computed, so that a
        // cancel leaves nothing more to do than the line in hand: the lines
        // drawn are those finished before it. The picture is the same as
        // when all lines are computed first.
        produce_lines([&](hyper_surface& line) {
            handle_pending_events();
            if (cancel_requested()) return false;
            if (line.line_count() == 0 || line.get_line(0)->empty()) return true;
            complete_line(line);
            if (!to_pixels(*line.get_line(0))) return false;
            draw();
            if (traits & trait_mirror_x1) {
                for (QPoint& p : pixels_) p.setX(n - 1 - p.x());
                draw();
                if (traits & trait_mirror_x2) {
                    for (QPoint& p : pixels_) p.setY(n - p.y());
                    draw();
                    for (QPoint& p : pixels_) p.setX(n - 1 - p.x());
                    draw();
                }
            } else if (traits & trait_mirror_x2) {
                for (QPoint& p : pixels_) p.setY(n - p.y());
                draw();
            }
            return true;
        });
        // Pixel arithmetic on far-out points may overflow; such points were
        // clamped, and the flags must not fail a later computation.
        clear_float_faults();
        result = true;
        size_changed_ = false;
    }
    target = bitmap_;
    return result;
}

}  // namespace contourlab
