#pragma once
// The map on a square picture of side N: level lines, axes and the run's
// overlays, as the optimization task and the main window ask for them.
//
// Three N x N bitmaps: the drawer's own (the rendered lines, a cache), the
// map bitmap (a copy of it plus the green axes through the middle: the clean
// map) and the picture (a copy of the map plus the start marker, the red
// path and the blue simplex: what the window shows, stretched). N is fixed
// at construction; zooming changes only the displayed side, so it never
// re-renders.
//
// Use from the window:
//   qt_map_view view(side);               // side <= 0: default_side()
//   view.set_task(&task);                 // draw_map re-draws the start marker
//   view.set_cancel_dialog_parent(this);  // draw_map shows the cancel dialog
//   widget shows view.picture()           // a stable reference; repaint after commands
//   view.draw_map();                      // the draw command; false: nothing to show
//   view.pixel_to_point(x, y, shown_side) // mouse position -> world point
// While draw_map computes it calls the pending-events hook (by default
// QCoreApplication::processEvents) once per level and once per line, so the
// cancel dialog's button can stop it; the window must keep other commands
// away meanwhile.

#include <QImage>

#include <functional>

#include "functions/function_abstract.h"
#include "plot/draw/solutions_drawer.h"
#include "task/map_view.h"

class QWidget;

namespace contourlab {

class optimization_task;

class qt_map_view : public map_view {
public:
    static constexpr int min_zoom = 1;
    static constexpr int max_zoom = 8;

    // N = side, or default_side() when side <= 0. The bitmaps start blank.
    explicit qt_map_view(int side = 0);
    ~qt_map_view() override;

    // Half the primary screen's width; 960 when there is no screen.
    static int default_side();

    // --- map_view (the task) ---
    // The drawer's pixel; throws e_invalid_op beyond the 64-bit integers.
    pixel to_pixel(long double x1, long double x2) const override;
    void set_function(const function_descriptor& descriptor) override;
    void set_area_size(long double size) override;
    void set_grid_size(std::int32_t size) override;
    void set_level_steps(std::int32_t steps) override;
    void set_offset(long double x1, long double x2) override;
    // The picture becomes the window colour.
    void clear_picture() override;
    // The picture becomes the clean map.
    void restore_map() override;
    // A red cross of two five-pixel bars centred on the pixel; with
    // erase_previous the previous cross is first painted in the window colour.
    void draw_start_marker(pixel at, bool erase_previous) override;
    // A one-pixel line on the picture, both end pixels included.
    void draw_segment(pixel from, pixel to, rgb_colour colour) override;

    // --- the window ---
    // The draw command. When the lines are stale: clears the cancel flag,
    // shows the cancel dialog (if a parent is set), renders into the map
    // bitmap and closes the dialog, also when rendering throws (the
    // exception propagates). A rendering that cannot run (N < 1, a zero
    // setting, no function) clears the picture and returns false. Then the
    // axes go onto the map bitmap, the picture becomes a copy of it, and the
    // task (if set) re-draws its start marker. Returns true.
    bool draw_map();

    // The world point under (x, y) of the picture shown with side
    // `shown_side`: S (x - W div 2) / W and S (W div 2 - y) / W, each cut to
    // 4 digits; the offset is not applied. (0, 0) when the side is not positive.
    point2 pixel_to_point(int x, int y, int shown_side) const;

    // The display magnification, 1..8; the window sizes its picture widget
    // as max(client width, client height) * zoom.
    int zoom() const { return zoom_; }
    void set_zoom(int zoom);
    void zoom_larger() { set_zoom(zoom_ + 1); }
    void zoom_smaller() { set_zoom(zoom_ - 1); }

    int side() const { return side_; }
    // What the window shows; the reference stays valid for the view's life.
    const QImage& picture() const { return picture_; }
    const QImage& map_bitmap() const { return map_bitmap_; }
    const solutions_drawer& drawer() const { return drawer_; }
    solutions_drawer& drawer() { return drawer_; }
    // The pixel of the last start marker.
    pixel start_marker() const { return marker_; }

    // Not owned; may be null. draw_map calls its show_start_point(false).
    void set_task(optimization_task* task) { task_ = task; }
    // Not owned; may be null (no dialog is shown then).
    void set_cancel_dialog_parent(QWidget* parent) { dialog_parent_ = parent; }
    // Called while draw_map computes and draws; empty: no event handling.
    void set_pending_events_hook(std::function<void()> hook);

private:
    void draw_cross(pixel at, const QColor& colour);

    int side_;
    solutions_drawer drawer_;
    QImage map_bitmap_;
    QImage picture_;
    int zoom_ = min_zoom;
    pixel marker_;
    optimization_task* task_ = nullptr;  // not owned
    QWidget* dialog_parent_ = nullptr;   // not owned
};

}  // namespace contourlab
