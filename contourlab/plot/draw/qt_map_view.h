#pragma once
// The map as the window shows it: level lines, axes and the run's overlays,
// as the optimization task and the main window ask for them.
//
// The task speaks in the pixels of a square picture of side N, fixed at
// construction (task/map_transform.h). The window shows the map at another
// side D (half the screen is seldom what the window has room for, and
// zooming multiplies it); scaling an N x N bitmap down to D would break its
// one-pixel lines into dashes. So the view's bitmaps have the shown side D:
// the drawer's own (the rendered lines, a cache), the map bitmap (a copy of
// it plus the green axes through the middle: the clean map) and the picture
// (a copy of the map plus the start marker, the red path, the blue
// simplex and the trust region's circle: what the window shows). A new D draws the cached lines again
// (no recomputation) and every overlay since the picture was last cleared,
// its pixels scaled from N to D, the start marker at its five-pixel size.
// D is capped at max_shown_factor * N; beyond it the window scales the
// picture up, which keeps lines whole. Until the window sets it, D = N.
//
// Use from the window:
//   qt_map_view view(side);                  // side <= 0: default_side()
//   view.set_computation_hooks(show, hide);  // the cancel dialog around a computation
//   view.set_drawn_hook(f);                  // after the map is drawn (the start marker)
//   view.set_shown_side(w);                  // the side the window shows
//   widget shows view.picture()              // a stable reference; repaint after commands
//   view.draw_map();                         // the draw command; false: nothing to show
//   view.pixel_to_point(x, y, shown_side)    // mouse position -> world point
//   view.set_region(side, centre);          // a zoomed or panned region
//   view.refresh_map();                      // its lines, the run's overlays kept
// The run's overlays follow a new region: the view remembers the world
// point behind each pixel it hands out (to_pixel) and the overlays drawn
// at those pixels keep their world points, so refresh_map draws them
// again where they now lie.
// While draw_map computes it calls the pending-events hook (by default
// QCoreApplication::processEvents) once per level and once per line, so the
// cancel dialog's button can stop it; the window must keep other commands
// away meanwhile.

#include <QImage>

class QPainter;

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "functions/objective_function.h"
#include "plot/draw/level_lines_drawer.h"
#include "task/map_transform.h"
#include "task/map_view.h"

namespace contourlab {

class qt_map_view : public map_view {
public:
    // The shown picture is drawn at most at this multiple of N.
    static constexpr int max_shown_factor = 2;

    // N = side, or default_side() when side <= 0. The bitmaps start blank,
    // at side N until set_shown_side.
    explicit qt_map_view(int side = 0);
    ~qt_map_view() override;

    // Half the primary screen's width; 960 when there is no screen.
    static int default_side();

    // --- map_view (the task), in pixels of the N x N picture ---
    // The transform's pixel: clamped, e_invalid_op beyond the 64-bit integers.
    pixel to_pixel(long double x1, long double x2) const override;
    void set_function(const function_descriptor& descriptor) override;
    void set_area_size(long double size) override;
    void set_grid_size(std::int32_t size) override;
    void set_level_steps(std::int32_t steps) override;
    void set_offset(long double x1, long double x2) override;
    // The region about a centre (the map's settings keep the side; the
    // lines become stale when either changes).
    void set_region(long double side, point2 centre);
    point2 centre() const { return drawer_.centre(); }
    // The level spacing, and the values the path spacing uses.
    void set_spacing(level_spacing spacing) { drawer_.set_spacing(spacing); }
    void set_path_levels(std::vector<long double> levels) { drawer_.set_path_levels(std::move(levels)); }
    // The picture becomes the window colour.
    void clear_picture() override;
    // The picture becomes the clean map.
    void restore_map() override;
    // A red cross of two five-pixel bars centred on the pixel; with
    // erase_previous the previous cross is first painted in the window colour.
    void draw_start_marker(pixel at, bool erase_previous) override;
    // A one-pixel line on the picture, both end pixels included (scaled to
    // the shown side).
    void draw_segment(pixel from, pixel to, rgb_colour colour) override;
    // The circle on the picture; the picture under the circle shown before
    // comes back first.
    void show_region(pixel centre, std::int32_t radius) override;

    // --- the window ---
    // The draw command. When the lines are stale: clears the cancel flag,
    // calls the computation-started hook with it, renders into the map
    // bitmap and calls the computation-ended hook, also when rendering
    // throws (the exception propagates). A rendering that cannot run
    // (a zero setting, no function) clears the picture and returns false.
    // Then the axes go onto the map bitmap, the picture becomes a copy of
    // it, and the drawn hook runs. Returns true.
    bool draw_map();

    // The map again after a new region or spacing, during a run: computes
    // stale lines as draw_map does (hooks included), then the picture is
    // the new map with every overlay since the picture was last cleared or
    // restored drawn where its world points now lie, the trust region too.
    // The drawn hook is not called. Returns false (the picture cleared)
    // when the lines cannot be rendered.
    bool refresh_map();

    // The world point under (x, y) of the picture shown with side
    // `shown_side` (map_transform::to_point).
    point2 pixel_to_point(int x, int y, int shown_side) const;
    // The mapping of the current settings onto the N x N picture.
    map_transform transform() const;

    // The display magnification, 1..8; the window sizes its picture widget
    // as max(client width, client height) * zoom.
    int zoom() const override { return zoom_; }
    void set_zoom(int zoom);
    void zoom_larger() { set_zoom(zoom_ + 1); }
    void zoom_smaller() { set_zoom(zoom_ - 1); }

    // The side W at which the window shows the picture; the bitmaps are
    // drawn again at D = min(W, max_shown_factor * N) when D changes.
    void set_shown_side(int side);
    // A pixel of the N x N picture on the D x D bitmaps.
    pixel shown_pixel(pixel at) const;

    // N.
    int side() const { return side_; }
    // What the window shows (D x D); the reference stays valid for the
    // view's life.
    const QImage& picture() const { return picture_; }
    const QImage& map_bitmap() const { return map_bitmap_; }
    const level_lines_drawer& drawer() const { return drawer_; }
    level_lines_drawer& drawer() { return drawer_; }
    // The pixel of the last start marker.
    pixel start_marker() const { return marker_; }
    // The current region's centre and radius (N x N pixels), if one is shown.
    std::optional<std::pair<pixel, std::int32_t>> region() const { return region_; }
    // Where the run stands on the picture: the end of the last path
    // segment, or the start marker when it was drawn since.
    pixel focus() const { return focus_; }

    // Called with the cancel flag before stale lines are computed (the
    // window shows its cancel dialog bound to it), and after the computation
    // (the window closes it), also when the computation throws. Either may
    // be empty.
    void set_computation_hooks(std::function<void(bool& cancel_flag)> started, std::function<void()> ended);
    // Called at the end of a successful draw_map (the window has the task
    // draw its start marker again). May be empty.
    void set_drawn_hook(std::function<void()> hook) { drawn_ = std::move(hook); }
    // Called while draw_map computes and draws; empty: no event handling.
    void set_pending_events_hook(std::function<void()> hook);

    // The green axes through the middle of a square picture.
    static void draw_axes(QImage& image);
    static void draw_axes(QPainter& painter, int side);
    // Where the map's axes lie on a picture of side d: the column of x1 = 0
    // and the row of x2 = 0; about the centre (0, 0) the middle, as
    // draw_axes draws them, otherwise where the origin's pixel is (-1 for
    // an axis off the picture).
    QPoint axes_at(int d) const;
    // The picture holds the map (lines and axes), not the blank window colour.
    bool shows_map() const { return map_on_picture_ && map_drawn_; }

    // The picture (D x D) as vector graphics for a painter on a device of
    // that size: the window colour, each piece of the level lines as a
    // polyline through its pixels' centres (a single pixel as a point), the
    // axes, and the start marker, path and simplex as the picture has them.
    // Lines that no longer fit the settings (changed since they were drawn)
    // go in as the map bitmap.
    void paint_vector(QPainter& painter) const;

private:
    // One overlay drawn since the picture was last cleared or restored,
    // with the world points of its pixels when the view handed them out.
    struct overlay {
        enum kind_t { marker, erase_marker, segment } kind;
        pixel from, to;
        QColor colour;
        std::optional<point2> from_world, to_world;
    };
    // The world point to_pixel last gave this pixel for, except the one
    // numbered `skip`; its number goes to `which`.
    std::optional<point2> world_of(pixel at, int skip = -1, int* which = nullptr) const;
    // The pixel of a world point, off_picture when it has none.
    pixel pixel_or_off(point2 p) const;
    // Computes and renders stale lines into the map bitmap within the
    // computation hooks; false when rendering cannot run.
    bool render_map();
    // The axes where axes_at puts them.
    void put_axes(QImage& image) const;
    void put_axes(QPainter& painter, int d) const;
    // Draws an overlay on the picture and records it.
    void draw(const overlay& o);
    void draw_on(QImage& image, const overlay& o) const;
    // The region's circle at the shown side, and the pixels it covers.
    void draw_region_on(QPainter& painter) const;
    QRect region_bounds() const;
    // The picture without the region from under_region_, and no region.
    void forget_region();

    int side_;
    level_lines_drawer drawer_;
    QImage map_bitmap_;
    QImage picture_;
    bool map_drawn_ = false;       // the map bitmap holds lines and axes
    bool map_on_picture_ = false;  // the picture holds the clean map, not the window colour
    std::vector<overlay> overlays_;
    std::optional<std::pair<pixel, std::int32_t>> region_;
    QImage under_region_;  // the picture without the region, while one is shown
    // The trust region's centre and the point on its circle to the right,
    // in the world.
    std::optional<std::pair<point2, point2>> region_world_;
    std::optional<point2> marker_world_;
    // The last pixels to_pixel handed out with their world points (a ring).
    static constexpr int recent_count = 16;
    mutable std::pair<pixel, point2> recent_[recent_count]{};
    mutable int recent_used_ = 0;
    mutable int recent_next_ = 0;
    int zoom_ = min_zoom;
    pixel marker_;
    pixel focus_;
    std::function<void(bool&)> computing_started_;
    std::function<void()> computing_ended_;
    std::function<void()> drawn_;
};

}  // namespace contourlab
