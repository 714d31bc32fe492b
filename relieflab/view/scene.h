#pragma once
// The OpenGL scene: axes with tick marks, the surface of the active function
// from the builders' arrays, and the overlays of the last run (simplices,
// start point, path above and below the surface, constraint walls).
//
// OpenGL 1.1 immediate mode, no lighting: every primitive is drawn in the
// current colour. The projection, the fixed translation and the rotations
// all live in one model-view matrix, which this class keeps on the CPU and
// loads at the start of each frame; the projection matrix stays the
// identity. The frame scales x1, x2 and the value by ExtentX1, ExtentX2 and
// TopLevel so that the built surface fits about -1..1 on every axis; the
// axes are drawn before that scaling.
//
// GL calls happen only in initializeGL, resizeGL and paintGL. Each frame
// keeps a copy of its depth buffer and matrices, from which the pointer is
// unprojected to surface coordinates.

#include <QMatrix4x4>
#include <QOpenGLWidget>
#include <functional>
#include <vector>

#include "view/view_state.h"

namespace relieflab {

class SceneView final : public QOpenGLWidget {
  Q_OBJECT
 public:
  // `state` is not owned and must outlive the view.
  explicit SceneView(const ViewState* state, QWidget* parent = nullptr);

  // Which constraint walls to draw (the ticks of the constraints dialog).
  void SetWallBoxes(std::function<WallBoxes()> boxes) { wall_boxes_ = std::move(boxes); }

  // The view set-up: the unrotated projection of the current mode (a
  // perspective frustum moved back by 5.7, or the flat orthographic view of
  // -1.5..1.5); discards every rotation, asking for a frame when that
  // changes the view.
  void ResetView();
  // One rotation step: `dx` degrees about the model axis (0, 1, 0), then
  // `dy` degrees about (1, 0, 0), on top of the current matrix.
  void Rotate(double dx, double dy);
  const QMatrix4x4& ModelView() const { return model_view_; }

  // Surface coordinates (x1, x2) under the pointer at widget pixel (x, y),
  // from the depth of the last frame; false before the first frame.
  bool Unproject(int x, int y, double& x1, double& x2) const;
  // Depth (0 near .. 1 far) of the last frame at widget pixel (x, y); 1
  // outside the view or before the first frame.
  float DepthAt(int x, int y) const;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;

 private:
  void DrawAxes() const;
  void DrawQuadraticSurface() const;
  void DrawBiquadraticSurface() const;
  void DrawRosenbrockSurface() const;
  void DrawOverlays() const;
  void DrawWalls() const;
  void KeepDepth();

  const ViewState* state_;  // not owned
  std::function<WallBoxes()> wall_boxes_;
  QMatrix4x4 model_view_;
  // Copy of the last frame for unprojection.
  std::vector<float> depth_;
  int depth_width_ = 0;
  int depth_height_ = 0;
  double frame_model_view_[16] = {};
};

}  // namespace relieflab
