/*
 * Shows the level-line map plus the overlays a minimisation run draws on it. The drawer renders
 * the lines into map_bitmap_, which gets axes added. picture_ is that bitmap plus overlays, in
 * drawing order, plus the trust-region circle; under_region_ holds the picture beneath the circle.
 * to_pixel keeps a ring of recently mapped pixels with their world points. Overlays and the circle
 * record world points from that ring, so refresh_map can put them back where those points lie
 * after the region changes. The shown side may differ from side_, and shown_pixel rescales every
 * stored pixel.
 */
#include "plot/draw/qt_map_view.h"

#include "algebra/float_faults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace contourlab {

namespace {

constexpr QColor axis_colour(0, 255, 0);
constexpr QColor marker_colour(255, 0, 0);

// How far back an overlay is looked for before it is recorded again: a run
// that has come to rest draws the same simplex and segment step after step.
constexpr std::size_t repeat_window = 8;

// floor(a / b) for b > 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// A side of zero or less falls back to half the screen width.
qt_map_view::qt_map_view(int side) : side_(side > 0 ? side : default_side()) {
    drawer_.set_picture_size(side_);
    // While the drawer computes, its pending-events hook lets Qt process events.
    drawer_.set_pending_events_hook([] { QCoreApplication::processEvents(); });
    map_bitmap_ = QImage(side_, side_, QImage::Format_RGB32);
    map_bitmap_.fill(drawer_.background_colour());
    // The picture starts as a blank copy of the empty map.
    picture_ = map_bitmap_.copy();
}

qt_map_view::~qt_map_view() = default;

int qt_map_view::default_side() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->size().width() : 0;
    // Half the primary screen's width, or 960 without a screen.
    return width >= 2 ? width / 2 : 960;
}

void qt_map_view::set_pending_events_hook(std::function<void()> hook) {
    drawer_.set_pending_events_hook(std::move(hook));
}

void qt_map_view::set_computation_hooks(std::function<void(bool&)> started, std::function<void()> ended) {
    computing_started_ = std::move(started);
    computing_ended_ = std::move(ended);
}

map_transform qt_map_view::transform() const {
    return {side_, drawer_.area_size(), drawer_.offset(), drawer_.centre()};
}

pixel qt_map_view::to_pixel(long double x1, long double x2) const {
    const pixel at = transform().to_pixel(x1, x2);
    // The newest mapping overwrites the oldest slot once all recent_count are used.
    recent_[recent_next_] = {at, {x1, x2}};
    recent_next_ = (recent_next_ + 1) % recent_count;
    recent_used_ = std::min(recent_used_ + 1, recent_count);
    return at;
}

std::optional<point2> qt_map_view::world_of(pixel at, int skip, int* which) const {
    // Searched newest first: k = 1 is the slot written last.
    for (int k = 1; k <= recent_used_; ++k) {
        const int i = (recent_next_ - k + recent_count) % recent_count;
        // skip leaves out one slot. Two ends that map to the same pixel can then still get
        // different world points.
        if (i == skip || !(recent_[i].first == at)) continue;
        if (which) *which = i;
        return recent_[i].second;
    }
    return std::nullopt;
}

pixel qt_map_view::pixel_or_off(point2 p) const {
    try {
        return transform().to_pixel(p.x1, p.x2);
    } catch (const e_invalid_op&) {
        return off_picture;
    }
}

void qt_map_view::set_region(long double side, point2 centre) {
    drawer_.set_area_size(side);
    drawer_.set_centre(centre.x1, centre.x2);
}

point2 qt_map_view::pixel_to_point(int x, int y, int shown_side) const {
    return transform().to_point(x, y, shown_side);
}

void qt_map_view::set_function(const function_descriptor& descriptor) { drawer_.set_function(descriptor); }
void qt_map_view::set_area_size(long double size) { drawer_.set_area_size(size); }
void qt_map_view::set_grid_size(std::int32_t size) { drawer_.set_grid_size(size); }
void qt_map_view::set_level_steps(std::int32_t steps) { drawer_.set_level_steps(steps); }
void qt_map_view::set_offset(long double x1, long double x2) { drawer_.set_offset(x1, x2); }

void qt_map_view::clear_picture() {
    forget_region();
    picture_.fill(drawer_.background_colour());
    overlays_.clear();
    map_on_picture_ = false;
}

void qt_map_view::restore_map() {
    forget_region();
    QPainter painter(&picture_);
    painter.drawImage(0, 0, map_bitmap_);
    overlays_.clear();
    map_on_picture_ = true;
}

pixel qt_map_view::shown_pixel(pixel at) const {
    // The nearest pixel of the shown side (halves up); clamped pixels stay
    // far outside.
    const std::int64_t n = side_, w = picture_.width();
    if (w == n) return at;
    const auto scale = [&](std::int32_t v) {
        // Nearest pixel with halves rounded up, via floor((2 v w + n) / (2 n)). Example: n = 1000,
        // w = 500, v = 3 gives floor(4000/2000) = 2 for 1.5. floor_div keeps negative v rounding
        // the same way.
        return static_cast<std::int32_t>(floor_div(2 * std::int64_t{v} * w + n, 2 * n));
    };
    return {scale(at.x), scale(at.y)};
}

void qt_map_view::draw_on(QImage& image, const overlay& o) const {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const pixel from = shown_pixel(o.from);
    if (o.kind == overlay::segment) {
        const pixel to = shown_pixel(o.to);
        painter.setPen(QPen(o.colour, 1, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
        return;
    }
    // Two bars of five pixels centred on the pixel, whatever the side; the
    // 64-bit arithmetic keeps a marker at the edge of the 32-bit range from
    // wrapping.
    const QColor colour = o.kind == overlay::marker ? o.colour : drawer_.background_colour();
    const std::int64_t x = from.x, y = from.y;
    const QRect bounds = image.rect();
    const auto fill = [&](std::int64_t left, std::int64_t top, int w, int h) {
        // Bars lying wholly outside the image are skipped before the 64-bit values are narrowed to
        // int.
        if (left + w <= bounds.left() || left > bounds.right() || top + h <= bounds.top() ||
            top > bounds.bottom())
            return;
        painter.fillRect(QRect(static_cast<int>(left), static_cast<int>(top), w, h), colour);
    };
    fill(x - 2, y, 5, 1);
    fill(x, y - 2, 1, 5);
}

void qt_map_view::draw(const overlay& o) {
    draw_on(picture_, o);
    // The overlay also goes into the saved picture under the circle, so removing the circle keeps
    // it.
    if (region_) draw_on(under_region_, o);
    if (o.kind == overlay::segment) {
        // Drawing a segment again changes nothing unless a marker was erased
        // since; such a repeat is not recorded.
        const std::size_t n = overlays_.size();
        // At most repeat_window recent entries are searched, newest first. An erase_marker ends
        // the search because it may have wiped the earlier drawing.
        for (std::size_t i = n; i > 0 && n - i < repeat_window; --i) {
            const overlay& before = overlays_[i - 1];
            if (before.kind == overlay::erase_marker) break;
            if (before.kind == overlay::segment && before.from == o.from && before.to == o.to &&
                before.colour == o.colour)
                return;
        }
    }
    overlays_.push_back(o);
}

void qt_map_view::draw_start_marker(pixel at, bool erase_previous) {
    // The erase is recorded as an overlay so replays cover the old marker in the same order.
    if (erase_previous) draw({overlay::erase_marker, marker_, {}, {}, marker_world_, {}});
    marker_ = at;
    marker_world_ = world_of(at);
    focus_ = at;
    draw({overlay::marker, at, {}, marker_colour, marker_world_, {}});
}

void qt_map_view::draw_segment(pixel from, pixel to, rgb_colour colour) {
    // Only path-coloured segments move the focus, to their end.
    if (colour == path_colour) focus_ = to;
    // The segment's end is the newer point; its start another one.
    int end = -1;
    const std::optional<point2> to_world = world_of(to, -1, &end);
    const std::optional<point2> from_world = world_of(from, end);
    // World points are kept only when both ends were found. Otherwise the segment stays at its
    // pixels on refresh.
    draw({overlay::segment, from, to, QColor(colour.red, colour.green, colour.blue),
          to_world ? from_world : std::nullopt, from_world ? to_world : std::nullopt});
}

QRect qt_map_view::region_bounds() const {
    if (!region_) return {};
    const pixel centre = shown_pixel(region_->first);
    // The radius in shown pixels is the distance from the shown centre to the shown point radius
    // pixels to its right.
    const std::int64_t r =
        std::int64_t{shown_pixel({region_->first.x + region_->second, region_->first.y}).x} - centre.x;
    const std::int64_t reach = std::abs(r) + 2;
    const auto clamp = [this](std::int64_t v) {
        // Values are clamped just past the picture before narrowing to int, and the rectangle is
        // then cut to the picture.
        return int(std::clamp<std::int64_t>(v, -1, std::int64_t{picture_.width()} + 1));
    };
    return QRect(QPoint(clamp(centre.x - reach), clamp(centre.y - reach)),
                 QPoint(clamp(centre.x + reach), clamp(centre.y + reach)))
        .intersected(picture_.rect());
}

void qt_map_view::draw_region_on(QPainter& painter) const {
    if (!region_) return;
    const pixel centre = shown_pixel(region_->first);
    const double r = double(std::abs(
        std::int64_t{shown_pixel({region_->first.x + region_->second, region_->first.y}).x} - centre.x));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(region_colour.red, region_colour.green, region_colour.blue), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(centre.x, centre.y), r, r);
    painter.restore();
}

void qt_map_view::forget_region() {
    // Puts back the pixels saved under the circle, only inside its bounds.
    if (region_) {
        const QRect bounds = region_bounds();
        QPainter painter(&picture_);
        painter.drawImage(bounds.topLeft(), under_region_, bounds);
    }
    region_.reset();
    region_world_.reset();
    under_region_ = QImage();
}

void qt_map_view::show_region(pixel centre, std::int32_t radius) {
    if (region_) {
        // The picture under the old circle comes back.
        const QRect bounds = region_bounds();
        QPainter painter(&picture_);
        painter.drawImage(bounds.topLeft(), under_region_, bounds);
    } else {
        // First circle: the whole picture is saved before the circle covers part of it.
        under_region_ = picture_.copy();
    }
    region_ = std::pair{centre, radius};
    const std::optional<point2> centre_world = world_of(centre);
    const std::optional<point2> edge_world = world_of({centre.x + radius, centre.y});
    region_world_.reset();
    // The circle follows region changes only when both its centre and edge pixels were handed out
    // by to_pixel.
    if (centre_world && edge_world) region_world_ = std::pair{*centre_world, *edge_world};
    QPainter painter(&picture_);
    draw_region_on(painter);
}

void qt_map_view::draw_axes(QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw_axes(painter, image.width());
}

void qt_map_view::draw_axes(QPainter& painter, int w) {
    painter.setPen(QPen(axis_colour, 1, Qt::SolidLine, Qt::FlatCap));
    // Both axes run through the middle pixel, w/2, across the full side.
    painter.drawLine(w / 2, 0, w / 2, w - 1);
    painter.drawLine(0, w / 2, w - 1, w / 2);
}

QPoint qt_map_view::axes_at(int d) const {
    const point2 c = drawer_.centre();
    // A map centred on the origin has its axes in the middle, as draw_axes draws them.
    if (c.x1 == 0 && c.x2 == 0) return {d / 2, d / 2};
    const pixel origin = [&] {
        try {
            return transform().with_side(d).to_pixel(0, 0);
        } catch (const e_invalid_op&) {
            return off_picture;
        }
    }();
    // An axis whose pixel falls outside the picture gets -1, and put_axes leaves it out.
    const auto on = [d](std::int32_t v) { return v >= 0 && v < d ? int(v) : -1; };
    return {on(origin.x), on(origin.y)};
}

void qt_map_view::put_axes(QImage& image) const {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    put_axes(painter, image.width());
}

void qt_map_view::put_axes(QPainter& painter, int d) const {
    const point2 c = drawer_.centre();
    if (c.x1 == 0 && c.x2 == 0) {
        draw_axes(painter, d);
        return;
    }
    const QPoint at = axes_at(d);
    painter.setPen(QPen(axis_colour, 1, Qt::SolidLine, Qt::FlatCap));
    if (at.x() >= 0) painter.drawLine(at.x(), 0, at.x(), d - 1);
    if (at.y() >= 0) painter.drawLine(0, at.y(), d - 1, at.y());
}

void qt_map_view::paint_vector(QPainter& painter) const {
    const int d = picture_.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, d, d), drawer_.background_colour());
    if (map_on_picture_ && map_drawn_) {
        // With stale lines there is no replay to draw, so the bitmap, axes included, is used as it
        // is.
        if (drawer_.dirty()) {
            painter.drawImage(0, 0, map_bitmap_);
        } else {
            // A bitmap's one-pixel line covers the pixel to the right of and
            // below its point: the vector line runs through the middle.
            painter.save();
            painter.translate(0.5, 0.5);
            painter.setPen(QPen(drawer_.line_colour(), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            drawer_.for_each_piece(d, [&painter](std::span<const QPoint> piece) {
                // Vector chains are drawn as polylines, and a single pixel as a point.
                if (piece.size() == 1) painter.drawPoint(piece.front());
                else if (!piece.empty()) painter.drawPolyline(piece.data(), int(piece.size()));
            });
            put_axes(painter, d);
            painter.restore();
        }
    }
    for (const overlay& o : overlays_) {
        const pixel from = shown_pixel(o.from);
        if (o.kind == overlay::segment) {
            const pixel to = shown_pixel(o.to);
            painter.save();
            painter.translate(0.5, 0.5);
            painter.setPen(QPen(o.colour, 1, Qt::SolidLine, Qt::SquareCap));
            painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
            painter.restore();
            continue;
        }
        // The marker's two bars, as draw_on fills them; far-out markers
        // (clamped pixels) are left out.
        const QRect bounds(0, 0, d, d);
        // Only markers within two pixels of the picture are drawn. The clamp keeps far-out values
        // from wrapping when narrowed to int.
        if (!bounds.adjusted(-2, -2, 2, 2)
                 .contains(QPoint(int(std::clamp<std::int64_t>(from.x, -4, d + 4)),
                                  int(std::clamp<std::int64_t>(from.y, -4, d + 4)))))
            continue;
        const QColor colour = o.kind == overlay::marker ? o.colour : drawer_.background_colour();
        painter.fillRect(QRect(from.x - 2, from.y, 5, 1), colour);
        painter.fillRect(QRect(from.x, from.y - 2, 1, 5), colour);
    }
    painter.save();
    painter.translate(0.5, 0.5);
    // The circle is drawn last so that overlays never cover it.
    draw_region_on(painter);
    painter.restore();
    painter.restore();
}

bool qt_map_view::render_map() {
    // A current map needs no computation and fires no hooks.
    if (!drawer_.needs_render()) return true;
    // The flag is cleared so a cancel from an earlier run does not stop this one. The started hook
    // receives it by reference.
    drawer_.cancel_flag() = false;
    if (computing_started_) computing_started_(drawer_.cancel_flag());
    // The guard's destructor calls the ended hook on every way out, including an exception from
    // render.
    struct ended {
        const std::function<void()>& hook;
        ~ended() {
            if (hook) hook();
        }
    } guard{computing_ended_};
    return drawer_.render(map_bitmap_);
}

bool qt_map_view::draw_map() {
    // Without a map the picture is blanked and the overlays are dropped.
    if (!render_map()) {
        clear_picture();
        return false;
    }
    put_axes(map_bitmap_);
    map_drawn_ = true;
    // The picture becomes the fresh map, and all earlier overlays and the circle are discarded.
    restore_map();
    if (drawn_) drawn_();
    return true;
}

bool qt_map_view::refresh_map() {
    // The overlays where their world points lie in the present region;
    // those without world points stay at their pixels.
    for (overlay& o : overlays_) {
        // Overlays with world points move to where those points now lie; the rest keep their
        // pixels.
        if (o.from_world) o.from = pixel_or_off(*o.from_world);
        if (o.to_world) o.to = pixel_or_off(*o.to_world);
    }
    if (marker_world_) marker_ = pixel_or_off(*marker_world_);
    focus_ = marker_;
    // The focus ends at the last marker-coloured segment's end, or stays on the marker if there is
    // none.
    for (const overlay& o : overlays_)
        if (o.kind == overlay::segment && o.colour == marker_colour) focus_ = o.to;
    if (region_world_) {
        const pixel centre = pixel_or_off(region_world_->first);
        const pixel edge = pixel_or_off(region_world_->second);
        // The radius is the edge's x distance from the centre in the new mapping.
        region_ = std::pair{centre, edge.x - centre.x};
    } else {
        region_.reset();
    }
    if (!render_map()) {
        clear_picture();
        return false;
    }
    put_axes(map_bitmap_);
    map_drawn_ = true;
    map_on_picture_ = true;
    // The picture is rebuilt from the map, and the overlays are replayed in order so erasures
    // cover what came before them.
    picture_ = map_bitmap_.copy();
    for (const overlay& o : overlays_) draw_on(picture_, o);
    if (region_) {
        // The picture is saved before the circle goes on, so the circle can be removed later.
        under_region_ = picture_.copy();
        QPainter painter(&picture_);
        draw_region_on(painter);
    }
    return true;
}

void qt_map_view::set_shown_side(int side) {
    // The shown side is kept between 1 and max_shown_factor times side_.
    const int d = std::clamp(side, 1, max_shown_factor * side_);
    if (d == picture_.width()) return;
    drawer_.set_picture_size(d);
    // The lines drawn again at the new side when the map bitmap holds them
    // (and they are still current); the picture from it and its overlays.
    map_drawn_ = map_drawn_ && !drawer_.dirty() && drawer_.render(map_bitmap_);
    if (map_drawn_) {
        put_axes(map_bitmap_);
    } else {
        // A blank bitmap of the new side stands in for the map.
        map_bitmap_ = QImage(d, d, QImage::Format_RGB32);
        map_bitmap_.fill(drawer_.background_colour());
    }
    picture_ = QImage(d, d, QImage::Format_RGB32);
    if (map_on_picture_ && map_drawn_) {
        QPainter painter(&picture_);
        painter.drawImage(0, 0, map_bitmap_);
    } else {
        picture_.fill(drawer_.background_colour());
    }
    for (const overlay& o : overlays_) draw_on(picture_, o);
    if (region_) {
        under_region_ = picture_.copy();
        QPainter painter(&picture_);
        draw_region_on(painter);
    }
}

// The zoom is clamped to [min_zoom, max_zoom].
void qt_map_view::set_zoom(int zoom) { zoom_ = std::clamp(zoom, min_zoom, max_zoom); }

}  // namespace contourlab
