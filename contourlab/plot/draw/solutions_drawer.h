#pragma once
// The level lines drawn into a square bitmap of side N.
//
// World point (x1, x2) in the region of side S centred on the offset
// (o1, o2) maps to the pixel
//     x = N / S * (S / 2 + x1 + o1),   y = N / S * (S / 2 - x2 + o2),
// rounded to the nearest integer (halves to even): x1 grows to the right,
// x2 upwards, the origin sits in the middle.
//
// A line's points, head to tail, become pixels (a pixel equal to the one
// before is dropped) and are drawn as a chain of cubic Bezier curves in
// which the points themselves serve as control points: pixel 0 starts the
// chain and each following group of three is (control, control, end). A
// remainder of one or two pixels is covered by one more curve through the
// last four; two or three pixels make a polyline, a single one a ".".
// Functions symmetric in x1 are sampled on the left half only and each line
// is drawn again mirrored (x -> N - 1 - x); symmetric in x2, mirrored
// top to bottom (y -> N - y); with both, four times.
//
// The rendered lines are cached in the drawer's own bitmap; `render`
// recomputes and redraws only when the lines are stale or N changed, and
// draws each line as soon as its level is computed.

#include <QColor>
#include <QImage>
#include <QPoint>

#include <span>
#include <vector>

#include "plot/solutions_produccer.h"
#include "task/map_view.h"

class QPainter;

namespace contourlab {

class solutions_drawer : public solutions_produccer {
public:
    // Lines in the palette's window-text colour on its window colour.
    solutions_drawer();

    // N, the side of the bitmap in pixels. A new value makes the bitmap
    // stale (it is resized at once, its contents undefined until rendered).
    void set_picture_size(int n);
    int picture_size() const { return picture_size_; }

    // The lines are stale or N changed since the last rendering.
    bool needs_render() const { return dirty() || size_changed_; }

    // Computes and draws the lines when `needs_render`, then copies the
    // drawer's bitmap into target (N x N). Returns false, leaving target
    // untouched, when N < 1 or the settings are not `ready`; false also when
    // nothing had to be redrawn; true after a (possibly cancelled) redraw.
    // Each line is drawn as soon as its level is computed. The
    // pending-events hook is called once per level and once per line, and
    // within long levels and lines after a bounded amount of work; a cancel
    // stops computing and drawing at the next call: the picture shows the
    // lines finished before it (`lines` may hold one more, computed but not
    // drawn). Exceptions of `produce` and of the function's level_roots
    // propagate; the lines then stay stale.
    bool render(QImage& target);

    // The pixel of a world point, keeping the low 32 bits of the rounded
    // coordinates. Throws e_invalid_op when a coordinate is not a number or
    // its pixel lies outside the 64-bit integers.
    pixel to_pixel(long double x1, long double x2) const;

    // The cached rendering.
    const QImage& bitmap() const { return bitmap_; }
    QColor background_colour() const { return window_; }
    QColor line_colour() const { return window_text_; }

    // Draws pixels as the line chain described above, with the painter's pen.
    static void draw_line_points(QPainter& painter, std::span<const QPoint> pixels);

private:
    // Adds the points the left-half sampling cannot see (at x1 = 0) and the
    // joint on the x1 axis, as the function's symmetries ask.
    void complete_line(hyper_surface& line);
    // The line's points as pixels, consecutive duplicates dropped, into
    // pixels_. A line of a fine grid holds millions of points: the
    // pending-events hook is called after every columns_per_event of them,
    // and a cancel seen there ends the conversion: false.
    bool to_pixels(const points_list& points);

    int picture_size_ = 0;
    bool size_changed_ = true;
    QImage bitmap_;
    QColor window_;
    QColor window_text_;
    std::vector<QPoint> pixels_;  // reused between lines
};

}  // namespace contourlab
