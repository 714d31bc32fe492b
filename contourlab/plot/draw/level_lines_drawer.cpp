/*
 * Renders level lines into a cached square bitmap. render lets the base class produce the lines
 * one level at a time and draws each at once. complete_line first adds the points on the axes, and
 * line_pieces maps the world points to pixel chains, mirrors included, for draw_line_points to
 * draw. drawn_lines_ records how many lines were drawn. draw_lines and for_each_piece replay just
 * those at another side without computing anything. go_on checks between chunks of work let a
 * cancel take effect within a level or a line.
 */
#include "plot/draw/level_lines_drawer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "algebra/float_faults.h"

namespace contourlab {

// The colours are read from the application palette once, here.
level_lines_drawer::level_lines_drawer()
    : window_(QGuiApplication::palette().color(QPalette::Window)),
      window_text_(QGuiApplication::palette().color(QPalette::WindowText)) {}

void level_lines_drawer::set_picture_size(int n) {
    // An unchanged side keeps the cached bitmap current.
    if (n == picture_size_) return;
    size_changed_ = true;
    // A side of zero or less leaves a null image.
    bitmap_ = n > 0 ? QImage(n, n, QImage::Format_RGB32) : QImage();
    picture_size_ = n;
}

void level_lines_drawer::complete_line(level_line& line) {
    // Only the first chain of a level_line is used.
    point_chain& points = *line.get_line(0);
    const std::uint8_t traits = descriptor().traits;
    // The points on x1 = 0 join a line to its mirror image where the
    // sampling starts there (it always does about the centre (0, 0)).
    const bool from_axis = !abscissae().empty() && abscissae().front() == 0;
    if ((traits & trait_mirror_x1) && from_axis) {
        const level_solution r = descriptor().level_roots(0, line.level());
        // A single root at x1 = 0 goes to the chain's head (ends 0), its tail (ends 1) or both
        // (ends 2).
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

void level_lines_drawer::draw_line_points(QPainter& painter, std::span<const QPoint> pixels) {
    const std::size_t m = pixels.size();
    if (m == 0) return;
    if (m == 1) {
        const QPoint p = pixels[0];
        // A single pixel is shown as the text "." with its box's top-left at the pixel.
        painter.drawText(QRect(p, QSize(64, 64)), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("."));
        return;
    }
    if (m <= 3) {
        painter.drawPolyline(pixels.data(), static_cast<int>(m));
        return;
    }
    QPainterPath path;
    // Example with m = 6: rest = 2, so the extra curve runs through pixels 2 to 5 and the loop
    // draws only 1, 2, 3 after pixel 0. With m = 7: rest = 0, and the curves are 1-3 and 4-6.
    const std::size_t rest = (m - 1) % 3;
    if (rest != 0) {
        path.moveTo(pixels[m - 4]);
        path.cubicTo(pixels[m - 3], pixels[m - 2], pixels[m - 1]);
    }
    path.moveTo(pixels[0]);
    // The loop covers only the m - rest pixels that form whole groups of three.
    for (std::size_t i = 1; i + 2 < m - rest; i += 3) path.cubicTo(pixels[i], pixels[i + 1], pixels[i + 2]);
    painter.drawPath(path);
}

bool level_lines_drawer::draw_line(QPainter& painter, int n, const level_line& line,
                                   std::vector<QPoint>& pixels, const std::function<bool()>& go_on) const {
    return line_pieces(
        n, line, pixels, [&painter](std::span<const QPoint> piece) { draw_line_points(painter, piece); },
        go_on);
}

bool level_lines_drawer::line_pieces(int n, const level_line& line, std::vector<QPoint>& pixels,
                                     const std::function<void(std::span<const QPoint>)>& piece,
                                     const std::function<bool()>& go_on) const {
    const map_transform::line_mapping map = transform().with_side(n).for_lines();
    pixels.clear();
    const auto all = line.get_line(0)->points();
    // go_on is consulted between chunks, never before the first, so a short line is never
    // interrupted.
    for (std::size_t begin = 0; begin < all.size(); begin += columns_per_event) {
        if (begin > 0 && go_on && !go_on()) return false;
        for (const plot_point& p : all.subspan(begin, std::min(columns_per_event, all.size() - begin))) {
            const pixel at = map(p.x1, p.x2);
            const QPoint q(at.x, at.y);
            // Points that land on the pixel before them are dropped.
            if (pixels.empty() || pixels.back() != q) pixels.push_back(q);
        }
    }
    const std::uint8_t traits = descriptor().traits;
    // The chain as sampled is handed over first; the mirror images follow.
    piece(pixels);
    const bool mirror_x1 = traits & trait_mirror_x1, mirror_x2 = traits & trait_mirror_x2;
    if (!mirror_x1 && !mirror_x2) return true;
    const point2 centre = this->centre();
    if (centre.x1 == 0 && centre.x2 == 0) {
        // About the middle of the picture the images are pixel reflections.
        if (mirror_x1) {
            // Horizontal mirror about the middle: x -> n - 1 - x.
            for (QPoint& p : pixels) p.setX(n - 1 - p.x());
            piece(pixels);
            if (mirror_x2) {
                // Flipping the already mirrored chain gives the image mirrored both ways. Flipping
                // x back then gives the image mirrored in y only. This is the same order as the
                // world-point images below.
                for (QPoint& p : pixels) p.setY(n - p.y());
                piece(pixels);
                for (QPoint& p : pixels) p.setX(n - 1 - p.x());
                piece(pixels);
            }
        } else {
            for (QPoint& p : pixels) p.setY(n - p.y());
            piece(pixels);
        }
        return true;
    }
    // About another centre the images are mapped as the world points
    // (-x1, x2), (-x1, -x2) and (x1, -x2), in that order.
    const auto image = [&](long double s1, long double s2) {
        // Away from the centre a pixel reflection would be wrong, so every world point is mapped
        // again with its signs flipped.
        pixels.clear();
        for (const plot_point& p : all) {
            const pixel at = map(s1 * p.x1, s2 * p.x2);
            const QPoint q(at.x, at.y);
            if (pixels.empty() || pixels.back() != q) pixels.push_back(q);
        }
        piece(pixels);
    };
    if (mirror_x1) image(-1, 1);
    if (mirror_x1 && mirror_x2) image(-1, -1);
    if (mirror_x2) image(1, -1);
    return true;
}

namespace {

// The lines' pen and brush on a bitmap.
void prepare(QPainter& painter, const QColor& lines) {
    // Antialiasing is off, so a line covers whole pixels only.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(lines, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
}

}  // namespace

bool level_lines_drawer::render(QImage& target) {
    if (picture_size_ < 1 || !ready()) return false;
    bool result = false;
    // Only the side changed: the stored lines are drawn again without computing.
    if (!dirty() && size_changed_) {
        // Only the side changed: the lines are current and drawn again.
        draw_lines(bitmap_);
        result = true;
        size_changed_ = false;
    } else if (needs_render()) {
        bitmap_.fill(window_);
        // Reset before drawing, so that after a cancel it counts only the lines that were actually
        // drawn.
        drawn_lines_ = 0;
        QPainter painter(&bitmap_);
        prepare(painter, window_text_);
        const std::function<bool()> go_on = [this] {
            handle_pending_events();
            return !cancel_requested();
        };
        // Each line is drawn as soon as its level is computed, so that a
        // cancel leaves nothing more to do than the line in hand: the lines
        // drawn are those finished before it. The picture is the same as
        // when all lines are computed first.
        produce_lines([&](level_line& line) {
            if (!go_on()) return false;
            // Empty lines are counted but have nothing to draw.
            if (line.line_count() != 0 && !line.get_line(0)->empty()) {
                complete_line(line);
                // A cancel inside the line makes produce_lines stop too.
                if (!draw_line(painter, picture_size_, line, pixels_, go_on)) return false;
            }
            ++drawn_lines_;
            return true;
        });
        // Pixel arithmetic on far-out points may overflow; such points were
        // clamped, and the flags must not fail a later computation.
        clear_float_faults();
        if (cancel_requested()) {
            release_sampling();
            // Small line sets are kept for replay; large ones are freed, and the map is marked
            // stale.
            if (line_bytes() > kept_after_cancel_) {
                clear_lines();
                invalidate(true);
            }
        }
        result = true;
        size_changed_ = false;
    }
    // The bitmap is copied out even when nothing was redrawn.
    target = bitmap_;
    return result;
}

void level_lines_drawer::draw_lines(QImage& target) const {
    const float_faults_kept keep;
    target.fill(window_);
    if (area_size() == 0) return;
    QPainter painter(&target);
    prepare(painter, window_text_);
    std::vector<QPoint> pixels;
    const auto& all = lines();
    // Only the lines drawn in the last rendering are replayed, so one computed after a cancel
    // stays out.
    for (std::size_t i = 0; i < drawn_lines_ && i < all.size(); ++i) {
        const level_line& line = *all[i];
        if (line.line_count() == 0 || line.get_line(0)->empty()) continue;
        // The side is taken from target, and no go_on is passed, so the replay cannot be
        // cancelled.
        draw_line(painter, target.width(), line, pixels);
    }
}

void level_lines_drawer::for_each_piece(int n,
                                        const std::function<void(std::span<const QPoint>)>& piece) const {
    const float_faults_kept keep;
    if (area_size() == 0) return;
    std::vector<QPoint> pixels;
    const auto& all = lines();
    for (std::size_t i = 0; i < drawn_lines_ && i < all.size(); ++i) {
        const level_line& line = *all[i];
        if (line.line_count() == 0 || line.get_line(0)->empty()) continue;
        // Same chains and order as draw_lines, with no cancellation.
        line_pieces(n, line, pixels, piece);
    }
}

}  // namespace contourlab
