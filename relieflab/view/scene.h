#pragma once
// The OpenGL scene: axes with tick marks, the surface of the problem's function
// from the builders' arrays, and the overlays of the last run (simplices,
// path above and below the surface, constraint walls), then the start
// marker on top.
//
// OpenGL 1.1, no lighting: every primitive is drawn in the current colour.
// The pictures are draw lists that the core builds (view/mesh); each is
// compiled into a display list when its content changes, and a frame only
// calls the lists. The projection, the fixed translation and the rotations
// live in one matrix that this class keeps on the CPU, behind a lens that
// keeps the aspect ratio and zooms about the centre; the projection matrix
// stays the identity. The frame scales x1, x2 and the value by the surface's
// extent_x1, extent_x2 and top_level so that it fits about -1..1 on every
// axis; the axes are drawn before that scaling.
//
// The frames are drawn into a native OpenGL window embedded in this widget,
// so that a frame goes to the screen straight from the renderer instead of
// being composed with the rest of the main window through textures (under
// a software renderer that composition costs more than the whole scene).
// The window hands its pointer and wheel events to this widget, where the
// main window's event filter sees them as before; keys reach the widget
// through the ordinary focus chain. GL calls happen only in the window's
// initialisation, resize and paint. What lies under the pointer is
// computed on the CPU from the same matrix.

#include <QImage>
#include <QMatrix4x4>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "numeric/session.h"
#include "view/mesh/draw_list.h"
#include "view/mesh/lens.h"
#include "view/mesh/pick.h"
#include "view/view_state.h"

namespace relieflab {

class SceneWindow;

class scene_view final : public QWidget {
    Q_OBJECT
public:
    // The session it draws and the window's view state: not owned, they
    // must outlive the view.
    scene_view(const session* session, const view_state* state, QWidget* parent = nullptr);

    // The problem, the log or the view state may have changed: rebuilds the
    // pictures whose content changed and asks for a frame when anything
    // drawn did. Every such change reaches the scene through here
    // (main_window::Repaint); a frame on its own only replays what was built.
    void refresh();

    // The view set-up: the unrotated projection of the current mode (a
    // perspective frustum moved back by 5.7, or the flat orthographic view of
    // -1.5..1.5) at zoom 1.
    void reset_view();
    // One rotation step: `dx` degrees about the model axis (0, 1, 0), then
    // `dy` degrees about (1, 0, 0), on top of the current matrix.
    void rotate(double dx, double dy);
    // Zooms by `factor` about the centre of the view, within the lens's
    // limits.
    void zoom(double factor);
    double zoom_factor() const { return lens_.zoom(); }
    // The whole transform from unit coordinates to clip coordinates: the
    // lens, then the projection, translation and rotations.
    const QMatrix4x4& model_view() const { return frame_; }

    // The surface point under widget pixel (x, y), if the pointer is over the
    // surface.
    std::optional<surface_point> surface_at(int x, int y) const;
    // Surface coordinates (x1, x2) for the pointer readout: the surface point
    // under the pointer, or where the pointer meets the far plane; false
    // before a surface is built.
    bool unproject(int x, int y, double& x1, double& x2) const;

    // Frames drawn so far.
    int frames_drawn() const { return frames_; }
    // The native window the frames are drawn in, where the pointer's events
    // arrive.
    QWindow* surface_window() const;
    // A frame drawn now and read back, at the view's size; a null image
    // while the view has never been on the screen.
    QImage grab_framebuffer();

signals:
    // A frame reached the screen.
    void frame_swapped();

protected:
    // The view follows the widget's size at once; the native window follows
    // it a little later.
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SceneWindow;
    enum picture { axes, surface, overlays, marker, pictures };

    // The view set-up without touching the zoom.
    void set_up_view();
    void update_frame_matrix();
    // Replaces picture `which` when `fresh` differs; true if it did.
    bool replace(picture which, draw_list fresh);
    pointer_ray ray_at(int x, int y) const;
    // Asks the window for a frame.
    void request_frame();
    void initialize_gl();
    void paint_gl(int w, int h, double ratio);
    void draw_start_marker(int width, int height, double ratio);

    const session* session_;   // not owned
    const view_state* state_;  // not owned
    SceneWindow* window_;      // owned by its container, a child of this view
    QMatrix4x4 view_;          // projection, translation, rotations
    lens lens_;
    QMatrix4x4 frame_;  // lens * view_
    std::array<draw_list, pictures> pictures_;
    std::vector<std::uint64_t> surface_inputs_;  // what pictures_[surface] was built from
    std::array<bool, pictures> compiled_ = {};
    unsigned lists_ = 0;                   // first of pictures display lists; 0 before initializeGL
    std::array<bool, 2> axes_for_ = {};    // perspective and wireframe of the axes list
    std::array<double, 3> divisors_ = {};  // extent_x1, extent_x2, top_level drawn
    bool marker_shown_ = false;
    std::array<double, 3> marker_at_ = {};  // the start display drawn
    int frames_ = 0;
};

}  // namespace relieflab
