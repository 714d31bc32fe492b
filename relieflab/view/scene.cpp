#include "view/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "view/mesh/surface.h"

namespace relieflab {

namespace {

void Vertex(double x, double y, double z) {
  glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

bool IsEmpty(const TVector& p) { return p(1) == 0.0 && p(2) == 0.0; }

// The outermost ring the arrays hold, whatever RingCount says.
int LastRing() { return std::clamp<int>(RingCount, 0, kRingSlots - 1); }

int PlaybackSteps(const ViewState& s) {
  return std::clamp<int>(s.CurrentStep, 0, StepLogSize - 1);
}

void SurfaceColour() { glColor3f(0.5f, 1.025f, 1.5f); }
void OutlineColour() { glColor3f(1.0f, 0.4f, 1.0f); }

// One ring as a line strip through points [from, to] (either direction),
// with x1, x2 multiplied by the signs; empty points are left out.
void RingStrip(const TVector (&points)[kRingPoints], const double (&values)[kRingPoints],
               int from, int to, double sx, double sy) {
  const int dir = from <= to ? 1 : -1;
  glBegin(GL_LINE_STRIP);
  for (int k = from;; k += dir) {
    const TVector& p = points[k];
    if (!IsEmpty(p)) Vertex(sx * p(1), sy * p(2), values[k]);
    if (k == to) break;
  }
  glEnd();
}

// The biquadratic rings were built in the first quadrant: where the inner
// branch ends (the next point is empty), join its end to its reflection
// across the x1 axis, on both sides.
void ClosingSegments(const TVector (&points)[kRingPoints], const double (&values)[kRingPoints]) {
  for (int k = 120; k <= 240; ++k) {
    const TVector& p = points[k - 1];
    if (!IsEmpty(points[k]) || p(1) == 0.0 || p(2) == 0.0) continue;
    const double v = values[k - 1];
    glBegin(GL_LINES);
    Vertex(p(1), p(2), v);
    Vertex(p(1), -p(2), v);
    Vertex(-p(1), p(2), v);
    Vertex(-p(1), -p(2), v);
    glEnd();
  }
}

double Grid(int r, int s) { return SurfaceGrid[r + kGridCentre][s + kGridCentre]; }

// Grid cells r in [r0, r1), s in [-120, 120) at x = r g, y = y_scale s g;
// a cell with a zero corner holds no surface.
void GridFaces(int r0, int r1, double y_scale) {
  const double g = GridStep;
  glBegin(GL_QUADS);
  for (int r = r0; r < r1; ++r) {
    for (int s = -120; s < 120; ++s) {
      const double v00 = Grid(r, s), v10 = Grid(r + 1, s);
      const double v11 = Grid(r + 1, s + 1), v01 = Grid(r, s + 1);
      if (v00 == 0.0 || v10 == 0.0 || v11 == 0.0 || v01 == 0.0) continue;
      Vertex(r * g, y_scale * s * g, v00);
      Vertex((r + 1) * g, y_scale * s * g, v10);
      Vertex((r + 1) * g, y_scale * (s + 1) * g, v11);
      Vertex(r * g, y_scale * (s + 1) * g, v01);
    }
  }
  glEnd();
}

// The style of a constraint wall in one of the two passes: outlines in the
// first pass (and in both when faces are wireframes), filled faces otherwise.
void WallStyle(int pass, bool wireframe, const float (&line)[3], const float (&fill)[3]) {
  if (pass == 0 || wireframe) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(2.0f);
    glColor3fv(line);
  } else {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3fv(fill);
    glLineWidth(1.0f);
  }
}

}  // namespace

SceneView::SceneView(const ViewState* state, QWidget* parent)
    : QOpenGLWidget(parent), state_(state) {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  ResetView();
}

void SceneView::ResetView() {
  QMatrix4x4 view;
  if (state_->Is3D) {
    view.frustum(-1.0f, 1.0f, -1.0f, 1.0f, 3.0f, 10.0f);
    view.translate(0.0f, 0.0f, -5.7f);
  } else {
    view.ortho(-1.5f, 1.5f, -1.5f, 1.5f, -1.0f, 1.0f);
  }
  if (view == model_view_) return;
  model_view_ = view;
  update();
}

void SceneView::Rotate(double dx, double dy) {
  if (dx == 0.0 && dy == 0.0) return;
  model_view_.rotate(static_cast<float>(dx), 0.0f, 1.0f, 0.0f);
  model_view_.rotate(static_cast<float>(dy), 1.0f, 0.0f, 0.0f);
  update();
}

float SceneView::DepthAt(int x, int y) const {
  const qreal ratio = devicePixelRatioF();
  const int px = static_cast<int>(x * ratio);
  const int row = depth_height_ - static_cast<int>(y * ratio) - 1;
  if (px < 0 || px >= depth_width_ || row < 0 || row >= depth_height_) return 1.0f;
  return depth_[static_cast<std::size_t>(row) * depth_width_ + px];
}

bool SceneView::Unproject(int x, int y, double& x1, double& x2) const {
  if (depth_.empty()) return false;
  const qreal ratio = devicePixelRatioF();
  const int px = static_cast<int>(x * ratio);
  const int row = depth_height_ - static_cast<int>(y * ratio) - 1;
  const float depth = DepthAt(x, y);  // the far plane outside the view
  static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const GLint viewport[4] = {0, 0, depth_width_, depth_height_};
  double ox = 0.0, oy = 0.0, oz = 0.0;
  gluUnProject(px, row, depth, frame_model_view_, kIdentity, viewport, &ox, &oy, &oz);
  x1 = ox * ExtentX1;
  x2 = oy * ExtentX2;
  return true;
}

void SceneView::initializeGL() {
  glEnable(GL_DEPTH_TEST);
  glPointSize(5.0f);
}

void SceneView::resizeGL(int, int) { ResetView(); }

void SceneView::paintGL() {
  const qreal ratio = devicePixelRatioF();
  const int w = static_cast<int>(width() * ratio);
  const int h = static_cast<int>(height() * ratio);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(model_view_.constData());
  for (int i = 0; i < 16; ++i) frame_model_view_[i] = model_view_.constData()[i];
  glPolygonMode(GL_FRONT_AND_BACK, state_->Wireframe ? GL_LINE : GL_FILL);

  glPushMatrix();
  DrawAxes();
  // Until a surface is built the divisors are 0: only the axes show.
  if (ExtentX1 != 0.0 && ExtentX2 != 0.0 && TopLevel != 0.0) {
    glScaled(1.0 / ExtentX1, 1.0 / ExtentX2, 1.0 / TopLevel);
    switch (FuncKind) {
      case FuncQuadratic: DrawQuadraticSurface(); break;
      case FuncBiquadratic: DrawBiquadraticSurface(); break;
      case FuncRosenbrock: DrawRosenbrockSurface(); break;
      default: break;
    }
    DrawOverlays();
  }
  glPopMatrix();
  KeepDepth();
}

void SceneView::KeepDepth() {
  const qreal ratio = devicePixelRatioF();
  depth_width_ = static_cast<int>(width() * ratio);
  depth_height_ = static_cast<int>(height() * ratio);
  depth_.resize(static_cast<std::size_t>(depth_width_) * depth_height_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, depth_width_, depth_height_, GL_DEPTH_COMPONENT, GL_FLOAT, depth_.data());
}

void SceneView::DrawAxes() const {
  const double z0 = state_->Is3D ? 0.0 : 0.8;
  glLineWidth(2.0f);
  glColor3f(1.0f, 1.0f, 0.0f);
  glBegin(GL_LINES);
  Vertex(-1.6, 0.0, z0);
  Vertex(1.6, 0.0, z0);
  Vertex(0.0, -1.6, z0);
  Vertex(0.0, 1.6, z0);
  glEnd();
  glColor3f(1.0f, 0.0f, 0.0f);
  if (state_->Is3D) {
    glBegin(GL_LINES);
    Vertex(0.0, 0.0, -1.6);
    Vertex(0.0, 0.0, 1.6);
    glEnd();
  }
  glBegin(GL_LINES);
  for (int i = -15; i <= 15; ++i) {
    const double t = i / 10.0;
    Vertex(t, -0.02, z0);
    Vertex(t, 0.02, z0);
    Vertex(-0.02, t, z0);
    Vertex(0.02, t, z0);
    if (state_->Is3D) {
      Vertex(-0.02, 0.0, t);
      Vertex(0.02, 0.0, t);
    }
  }
  glEnd();
}

void SceneView::DrawQuadraticSurface() const {
  glLineWidth(2.0f);
  OutlineColour();
  for (int d = 0; d <= 10; ++d) {
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k <= 120; ++k)
      Vertex(RingPoints[d][k](1), RingPoints[d][k](2), RingValues[d][k]);
    glEnd();
  }
  if (state_->Wireframe) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(2.0f);
    OutlineColour();
  } else {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SurfaceColour();
    glLineWidth(1.0f);
  }
  auto ring_vertex = [](int d, int k) {
    Vertex(RingPoints[d][k](1), RingPoints[d][k](2), RingValues[d][k]);
  };
  glBegin(GL_TRIANGLES);
  for (int k = 0; k < 120; ++k) {
    ring_vertex(0, k);
    ring_vertex(1, k);
    ring_vertex(1, k + 1);
  }
  glEnd();
  glBegin(GL_QUADS);
  for (int d = 1; d < LastRing(); ++d) {
    for (int k = 0; k < 120; ++k) {
      ring_vertex(d, k);
      ring_vertex(d + 1, k);
      ring_vertex(d + 1, k + 1);
      ring_vertex(d, k + 1);
    }
  }
  glEnd();
}

void SceneView::DrawBiquadraticSurface() const {
  const int last = LastRing();
  glLineWidth(2.0f);
  OutlineColour();
  static const double kRingSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (const auto& sign : kRingSigns)
    for (int d = 0; d <= last; ++d) RingStrip(RingPoints[d], RingValues[d], 0, 240, sign[0], sign[1]);
  for (int d = 6; d <= last; ++d) ClosingSegments(RingPoints[d], RingValues[d]);

  SurfaceColour();
  glLineWidth(1.0f);
  static const double kFineSigns[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const auto& sign : kFineSigns)
    for (int d = 0; d < kFineRingSlots - 1; ++d)
      RingStrip(FineRingPoints[d], FineRingValues[d], 0, 240, sign[0], sign[1]);
  for (int d = 0; d < kFineRingSlots - 1; ++d) ClosingSegments(FineRingPoints[d], FineRingValues[d]);
  GridFaces(-120, 120, 2.0);
}

void SceneView::DrawRosenbrockSurface() const {
  const int last = LastRing();
  glLineWidth(3.0f);
  OutlineColour();
  for (int d = 0; d <= last; ++d) {
    RingStrip(RingPoints[d], RingValues[d], 0, 60, 1, 1);
    RingStrip(RingPoints[d], RingValues[d], 61, 118, 1, 1);
    RingStrip(RingPoints[d], RingValues[d], 240, 181, 1, 1);
    RingStrip(RingPoints[d], RingValues[d], 180, 120, 1, 1);
  }
  SurfaceColour();
  GridFaces(-60, 60, 3.0);
  if (last < 1) return;
  // The outer band between the last two rings, except across the seams
  // between the four arcs.
  const auto& inner = RingPoints[last - 1];
  const auto& outer = RingPoints[last];
  const auto& inner_v = RingValues[last - 1];
  const auto& outer_v = RingValues[last];
  glBegin(GL_QUADS);
  for (int k = 0; k < 240; ++k) {
    if (k == 60 || k == 119 || k == 120 || k == 180) continue;
    Vertex(inner[k](1), inner[k](2), inner_v[k]);
    Vertex(outer[k](1), outer[k](2), outer_v[k]);
    Vertex(outer[k + 1](1), outer[k + 1](2), outer_v[k + 1]);
    Vertex(inner[k + 1](1), inner[k + 1](2), inner_v[k + 1]);
  }
  glEnd();
}

void SceneView::DrawOverlays() const {
  const ViewState& s = *state_;
  const int steps = PlaybackSteps(s);

  // Simplices of the two simplex methods, 1 above and 1 below the surface.
  if ((MethodKind == 5 || MethodKind == 6) && steps > 0) {
    glColor3f(1.0f, 0.0f, 0.0f);
    glLineWidth(2.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (const double lift : {1.0, -1.0}) {
      glBegin(GL_TRIANGLES);
      for (int j = 0; j <= steps; ++j)
        for (const TVector& v : SimplexLog[j]) Vertex(v(1), v(2), TargetValue(v) + lift);
      glEnd();
    }
  }

  // The start point.
  const TStartDisplay& start = s.StartDisplay;
  glColor3f(0.0f, 0.0f, 0.0f);
  glLineWidth(3.0f);
  glBegin(GL_POINTS);
  Vertex(start.X1, start.X2, start.Value);
  glEnd();

  // The path up to the playback position, 2 above and 2 below the surface:
  // each step as ten pieces, every vertex at the function's own height.
  glColor3f(0.0f, 1.0f, 0.0f);
  if (s.ShowPath) {
    for (const double lift : {2.0, -2.0}) {
      glBegin(GL_LINE_STRIP);
      Vertex(start.X1, start.X2, start.Value);
      for (int i = 1; i <= steps; ++i) {
        const TStepRecord& a = StepLog[i - 1];
        const TStepRecord& b = StepLog[i];
        for (int t = 0; t <= 10; ++t) {
          const double q1 = a.X1 + (t / 10.0) * (b.X1 - a.X1);
          const double q2 = a.X2 + (t / 10.0) * (b.X2 - a.X2);
          Vertex(q1, q2, TargetValue(MakeVector(2, q1, q2)) + lift);
        }
      }
      glEnd();
    }
    glColor3f(0.0f, 0.0f, 0.0f);
    glLineWidth(3.0f);
    glBegin(GL_POINTS);
    for (const double lift : {2.0, -2.0}) {
      for (int i = 1; i <= steps; ++i) {
        const TStepRecord& b = StepLog[i];
        Vertex(b.X1, b.X2, TargetValue(MakeVector(2, b.X1, b.X2)) + lift);
      }
    }
    glEnd();
  }

  if (ConstraintFlags != 0) DrawWalls();
}

// Each ticked constraint stands as a wall through its boundary curve in the
// x1-x2 plane: -12..12 (linear, quadratic) or -10..10 (bounds) in scaled
// height. Drawn twice: outlines, then filled faces (or outlines again).
void SceneView::DrawWalls() const {
  const WallBoxes boxes = wall_boxes_ ? wall_boxes_() : WallBoxes{};
  const double top = TopLevel;
  const bool wire = state_->Wireframe;
  for (int pass = 0; pass <= 1; ++pass) {
    if (boxes.Linear) {
      WallStyle(pass, wire, {0.0f, 0.5f, 1.0f}, {0.9f, 0.5f, 0.7f});
      glBegin(GL_QUADS);
      for (int i = -12; i < 12; ++i) {
        const double x0 = ConstraintLineTable[i + 12][0];
        const double x1 = ConstraintLineTable[i + 13][0];
        for (int j = -12; j < 12; ++j) {
          Vertex(x0, i, j * top);
          Vertex(x1, i + 1, j * top);
          Vertex(x1, i + 1, (j + 1) * top);
          Vertex(x0, i, (j + 1) * top);
        }
      }
      glEnd();
    }
    if (boxes.Quadratic) {
      WallStyle(pass, wire, {0.2f, 0.2f, 0.2f}, {0.4f, 0.5f, 1.0f});
      glBegin(GL_QUADS);
      for (int i = -12; i < 12; ++i) {
        const double t0 = (i * i * i) / 250.0;
        const double t1 = ((i + 1) * (i + 1) * (i + 1)) / 250.0;
        const double y0 = ConstraintLineTable[i + 12][1];
        const double y1 = ConstraintLineTable[i + 13][1];
        for (int j = -12; j < 12; ++j) {
          Vertex(t0, y0, j * top);
          Vertex(t1, y1, j * top);
          Vertex(t1, y1, (j + 1) * top);
          Vertex(t0, y0, (j + 1) * top);
        }
      }
      glEnd();
    }
    if (boxes.X1Bound) {
      WallStyle(pass, wire, {0.8f, 0.3f, 0.1f}, {1.0f, 0.5f, 0.3f});
      const double b = X1Bound.C;
      glBegin(GL_QUADS);
      for (int i = -10; i < 10; ++i) {
        for (int j = -10; j < 10; ++j) {
          Vertex(b, i * ExtentX2, j * top);
          Vertex(b, i * ExtentX2, (j + 1) * top);
          Vertex(b, (i + 1) * ExtentX2, (j + 1) * top);
          Vertex(b, (i + 1) * ExtentX2, j * top);
        }
      }
      glEnd();
    }
    // The bound on x2 keeps the style the previous element left.
    if (boxes.X2Bound) {
      const double b = X2Bound.C;
      glBegin(GL_QUADS);
      for (int i = -10; i < 10; ++i) {
        for (int j = -10; j < 10; ++j) {
          Vertex(i * ExtentX1, b, j * top);
          Vertex(i * ExtentX1, b, (j + 1) * top);
          Vertex((i + 1) * ExtentX1, b, (j + 1) * top);
          Vertex((i + 1) * ExtentX1, b, j * top);
        }
      }
      glEnd();
    }
  }
}

}  // namespace relieflab
