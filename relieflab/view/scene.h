#pragma once
// The OpenGL scene: axes with tick marks, the surface of the active function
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
// stays the identity. The frame scales x1, x2 and the value by ExtentX1,
// ExtentX2 and TopLevel so that the built surface fits about -1..1 on every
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

#include "view/mesh/draw_list.h"
#include "view/mesh/lens.h"
#include "view/mesh/pick.h"
#include "view/view_state.h"

namespace relieflab {

class SceneWindow;

class SceneView final : public QWidget {
    Q_OBJECT
public:
    // `state` is not owned and must outlive the view.
    explicit SceneView(const ViewState* state, QWidget* parent = nullptr);

    // The problem, the log or the view state may have changed: rebuilds the
    // pictures whose content changed and asks for a frame when anything
    // drawn did. Every such change reaches the scene through here
    // (TfrmGl::Repaint); a frame on its own only replays what was built.
    void Refresh();

    // The view set-up: the unrotated projection of the current mode (a
    // perspective frustum moved back by 5.7, or the flat orthographic view of
    // -1.5..1.5) at zoom 1.
    void ResetView();
    // One rotation step: `dx` degrees about the model axis (0, 1, 0), then
    // `dy` degrees about (1, 0, 0), on top of the current matrix.
    void Rotate(double dx, double dy);
    // Zooms by `factor` about the centre of the view, within the lens's
    // limits.
    void Zoom(double factor);
    double ZoomFactor() const { return lens_.Zoom(); }
    // The whole transform from unit coordinates to clip coordinates: the
    // lens, then the projection, translation and rotations.
    const QMatrix4x4& ModelView() const { return frame_; }

    // The surface point under widget pixel (x, y), if the pointer is over the
    // surface.
    std::optional<SurfacePoint> SurfaceAt(int x, int y) const;
    // Surface coordinates (x1, x2) for the pointer readout: the surface point
    // under the pointer, or where the pointer meets the far plane; false
    // before a surface is built.
    bool Unproject(int x, int y, double& x1, double& x2) const;

    // Frames drawn so far.
    int FramesDrawn() const { return frames_; }
    // The native window the frames are drawn in, where the pointer's events
    // arrive.
    QWindow* Surface() const;
    // A frame drawn now and read back, at the view's size; a null image
    // while the view has never been on the screen.
    QImage grabFramebuffer();

signals:
    // A frame reached the screen.
    void frameSwapped();

protected:
    // The view follows the widget's size at once; the native window follows
    // it a little later.
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SceneWindow;
    enum Picture { kAxes, kSurface, kOverlays, kMarker, kPictures };

    // The view set-up without touching the zoom.
    void SetUpView();
    void UpdateFrameMatrix();
    // Replaces picture `which` when `fresh` differs; true if it did.
    bool Replace(Picture which, DrawList fresh);
    PointerRay RayAt(int x, int y) const;
    // Asks the window for a frame.
    void RequestFrame();
    void InitializeGl();
    void PaintGl(int w, int h, double ratio);
    void DrawStartMarker(int width, int height, double ratio);

    const ViewState* state_;  // not owned
    SceneWindow* window_;     // owned by its container, a child of this view
    QMatrix4x4 view_;         // projection, translation, rotations
    Lens lens_;
    QMatrix4x4 frame_;  // lens * view_
    std::array<DrawList, kPictures> pictures_;
    std::vector<std::uint64_t> surface_inputs_;  // what pictures_[kSurface] was built from
    std::array<bool, kPictures> compiled_ = {};
    unsigned lists_ = 0;                   // first of kPictures display lists; 0 before initializeGL
    std::array<bool, 2> axes_for_ = {};    // Is3D, Wireframe of the axes list
    std::array<double, 3> divisors_ = {};  // ExtentX1, ExtentX2, TopLevel drawn
    bool marker_shown_ = false;
    std::array<double, 3> marker_at_ = {};  // the start display drawn
    int frames_ = 0;
};

}  // namespace relieflab
