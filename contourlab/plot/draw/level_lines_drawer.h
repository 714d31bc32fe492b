#pragma once
// The level lines drawn into a square bitmap of side N.
//
// World points map to pixels as task/map_transform.h describes.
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
// recomputes and redraws only when the lines are stale, and only redraws
// them when just N changed: a picture shown smaller or larger keeps
// one-pixel lines without a new computation. Each line is drawn as soon as
// its level is computed.

#include <QColor>
#include <QImage>
#include <QPoint>

#include <functional>
#include <span>
#include <vector>

#include "plot/level_lines_builder.h"
#include "task/map_transform.h"
#include "task/map_view.h"

class QPainter;

namespace contourlab {

class level_lines_drawer : public level_lines_builder {
public:
    // Lines in the palette's window-text colour on its window colour.
    level_lines_drawer();

    // N, the side of the bitmap in pixels. A new value makes the bitmap
    // stale (it is resized at once, its contents undefined until rendered).
    void set_picture_size(int n);

    // The lines are stale or N changed since the last rendering.
    bool needs_render() const { return dirty() || size_changed_; }

    // Computes and draws the lines when they are stale (draws them again
    // when only N changed), then copies the drawer's bitmap into target
    // (N x N). Returns false, leaving target untouched, when N < 1 or the
    // settings are not `ready`; false also when nothing had to be redrawn;
    // true after a (possibly cancelled) redraw.
    // Each line is drawn as soon as its level is computed. The
    // pending-events hook is called once per level and once per line, and
    // within long levels and lines after a bounded amount of work; a cancel
    // stops computing and drawing at the next call: the picture shows the
    // lines finished before it (`lines` may hold one more, computed but not
    // drawn). Exceptions of `produce` and of the function's level_roots
    // propagate; the lines then stay stale.
    //
    // After a cancel the sampling is given back at once, and lines of more
    // than `kept_after_cancel` bytes too (a fine grid's, which may take
    // gigabytes): the bitmap keeps the partial map, the lines become stale,
    // and drawing again (or at another side) computes them anew.
    bool render(QImage& target);
    // 64 MiB unless set.
    void set_kept_after_cancel(std::size_t bytes) { kept_after_cancel_ = bytes; }

    // Fills target (side x side) with the window colour and draws the lines
    // of the last rendering into it at that side, mirrors included; the
    // lines a cancel kept from being drawn stay out here too. The caller's
    // floating-point flags are kept.
    void draw_lines(QImage& target) const;

    // The mapping of the current settings onto a picture of side N.
    map_transform transform() const { return {picture_size_, area_size(), offset(), centre()}; }

    QColor background_colour() const { return window_; }
    QColor line_colour() const { return window_text_; }

    // The pixel chains of the last rendering's lines at side n, mirror
    // images included, one call each, in the order draw_lines draws them;
    // each chain is what draw_line_points makes a line of. For a vector
    // picture of the same lines.
    void for_each_piece(int n, const std::function<void(std::span<const QPoint>)>& piece) const;

    // Draws pixels as the line chain described above, with the painter's pen.
    static void draw_line_points(QPainter& painter, std::span<const QPoint> pixels);

private:
    // Adds the points the left-half sampling cannot see (at x1 = 0) and the
    // joint on the x1 axis, as the function's symmetries ask.
    void complete_line(level_line& line);
    // Draws one completed line at the painter's picture side n, with its
    // mirror images; `pixels` is scratch space. A line of a fine grid holds
    // millions of points: go_on (when given) is called after every
    // columns_per_event of them, and when it says no nothing is drawn and
    // the result is false.
    bool draw_line(QPainter& painter, int n, const level_line& line, std::vector<QPoint>& pixels,
                   const std::function<bool()>& go_on = {}) const;
    // The same chains handed to `piece` instead of drawn.
    bool line_pieces(int n, const level_line& line, std::vector<QPoint>& pixels,
                     const std::function<void(std::span<const QPoint>)>& piece,
                     const std::function<bool()>& go_on = {}) const;

    std::size_t kept_after_cancel_ = std::size_t{64} << 20;
    int picture_size_ = 0;
    bool size_changed_ = true;
    std::size_t drawn_lines_ = 0;  // lines of the last rendering that were drawn
    QImage bitmap_;
    QColor window_;
    QColor window_text_;
    std::vector<QPoint> pixels_;  // reused between lines
};

}  // namespace contourlab
