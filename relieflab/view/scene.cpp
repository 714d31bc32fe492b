#include "view/scene.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QOpenGLWindow>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QVector4D>
#include <algorithm>
#include <memory>

#include "numeric/problem.h"
#include "view/mesh/overlays.h"
#include "view/mesh/scene_lists.h"
#include "view/mesh/surface.h"

namespace relieflab {

namespace {

GLenum Mode(Primitive primitive) {
    switch (primitive) {
        case Primitive::Points: return GL_POINTS;
        case Primitive::Lines: return GL_LINES;
        case Primitive::LineStrip: return GL_LINE_STRIP;
        case Primitive::Triangles: return GL_TRIANGLES;
        case Primitive::Quads: return GL_QUADS;
    }
    return GL_POINTS;
}

// Replays a draw list: the state of each batch, then its vertices from the
// list's array.
void Submit(const DrawList& list) {
    if (list.VertexCount() > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, list.Vertices().data());
    }
    for (const DrawBatch& batch : list.Batches()) {
        if (batch.faces != Faces::Keep)
            glPolygonMode(GL_FRONT_AND_BACK, batch.faces == Faces::Outline ? GL_LINE : GL_FILL);
        if (batch.sets_colour) glColor3f(batch.colour.r, batch.colour.g, batch.colour.b);
        if (batch.line_width > 0.0f) glLineWidth(batch.line_width);
        if (batch.count > 0) glDrawArrays(Mode(batch.primitive), batch.first, batch.count);
    }
    if (list.VertexCount() > 0) glDisableClientState(GL_VERTEX_ARRAY);
}

bool Scaled() { return ExtentX1 != 0.0 && ExtentX2 != 0.0 && TopLevel != 0.0; }

}  // namespace

// The native window the frames are drawn in. It never takes the keyboard
// focus; pointer and wheel events go on to the view as if they had reached
// it directly (the window covers the view exactly, so the positions agree).
// Keys reach this window when no window of the program holds the keyboard
// (a press here gives the view the focus, but the window system may not
// have made the main window active): they go on to the view as well, as if
// it had the keyboard.
class SceneWindow final : public QOpenGLWindow {
public:
    explicit SceneWindow(SceneView* view) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), view_(view) {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        setFormat(format);
        setFlag(Qt::WindowDoesNotAcceptFocus);
    }

    // Has a frame drawn as soon as the event loop comes round: an update
    // request posted at once instead of QWindow::requestUpdate(), which
    // under X11 without vsync waits the platform's update interval (5 ms)
    // first. Requests made before the frame is drawn share it; a window that
    // is not exposed draws when it is.
    void RequestFrame() {
        if (frame_posted_ || !isExposed()) return;
        frame_posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
    }

protected:
    void initializeGL() override { view_->InitializeGl(); }
    void paintGL() override {
        const double ratio = devicePixelRatio();
        view_->PaintGl(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), ratio);
    }

    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::UpdateRequest: frame_posted_ = false; return QOpenGLWindow::event(event);
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                if (event->type() == QEvent::MouseButtonPress) view_->setFocus(Qt::MouseFocusReason);
                const std::unique_ptr<QEvent> copy(event->clone());
                QCoreApplication::sendEvent(view_, copy.get());
                return true;
            }
            default: return QOpenGLWindow::event(event);
        }
    }

private:
    SceneView* view_;
    bool frame_posted_ = false;  // an update request waits in the event queue
};

SceneView::SceneView(const ViewState* state, QWidget* parent)
    : QWidget(parent), state_(state), window_(new SceneWindow(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* container = QWidget::createWindowContainer(window_, this);
    container->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(container);
    connect(window_, &QOpenGLWindow::frameSwapped, this, &SceneView::frameSwapped);
    pictures_[kMarker] = StartMarker();
    SetUpView();
}

QImage SceneView::grabFramebuffer() {
    if (!window_->isValid()) return {};
    window_->makeCurrent();
    const double ratio = window_->devicePixelRatio();
    const int w = static_cast<int>(window_->width() * ratio);
    const int h = static_cast<int>(window_->height() * ratio);
    PaintGl(w, h, ratio);
    // Blue, green, red, alpha bytes are the layout of QImage's 32-bit
    // formats in memory and of the renderer's window, so nothing is
    // converted on the way.
    QImage frame(w, h, QImage::Format_RGB32);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame.bits());
    window_->doneCurrent();
    // OpenGL rows run from the bottom up.
    return frame.mirrored();
}

QWindow* SceneView::Surface() const { return window_; }

void SceneView::RequestFrame() { window_->RequestFrame(); }

void SceneView::Refresh() {
    const ViewState& s = *state_;
    // The surface list is rebuilt only when what it is built from changed.
    bool changed = false;
    std::vector<std::uint64_t> surface_inputs = SurfaceInputs(FuncKind, s.Wireframe);
    if (surface_inputs != surface_inputs_) {
        surface_inputs_ = std::move(surface_inputs);
        changed = Replace(kSurface, SurfaceList(FuncKind, s.Wireframe));
    }
    OverlayInput in;
    in.method = MethodKind;
    in.steps = s.CurrentStep;
    in.show_path = s.ShowPath;
    in.wireframe = s.Wireframe;
    in.start_x1 = s.StartDisplay.X1;
    in.start_x2 = s.StartDisplay.X2;
    in.start_value = s.StartDisplay.Value;
    changed |= Replace(kOverlays, OverlayList(in));
    const std::array<double, 3> divisors = {ExtentX1, ExtentX2, TopLevel};
    const std::array<double, 3> start = {in.start_x1, in.start_x2, in.start_value};
    const bool marker = s.StartPoint.Count > 0;
    if (divisors != divisors_ || marker != marker_shown_ || (marker && start != marker_at_)) {
        divisors_ = divisors;
        marker_shown_ = marker;
        marker_at_ = start;
        changed = true;
    }
    if (changed) RequestFrame();
}

bool SceneView::Replace(Picture which, DrawList fresh) {
    if (fresh == pictures_[which]) return false;
    pictures_[which] = std::move(fresh);
    compiled_[which] = false;
    return true;
}

void SceneView::SetUpView() {
    QMatrix4x4 view;
    if (state_->Is3D) {
        view.frustum(-1.0f, 1.0f, -1.0f, 1.0f, 3.0f, 10.0f);
        view.translate(0.0f, 0.0f, -5.7f);
    } else {
        view.ortho(-1.5f, 1.5f, -1.5f, 1.5f, -1.0f, 1.0f);
    }
    view_ = view;
    UpdateFrameMatrix();
}

void SceneView::UpdateFrameMatrix() {
    QMatrix4x4 frame;
    frame.scale(static_cast<float>(lens_.ScaleX()), static_cast<float>(lens_.ScaleY()), 1.0f);
    frame *= view_;
    if (frame == frame_) return;
    frame_ = frame;
    RequestFrame();
}

void SceneView::ResetView() {
    lens_.ResetZoom();
    SetUpView();
}

void SceneView::Rotate(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    view_.rotate(static_cast<float>(dx), 0.0f, 1.0f, 0.0f);
    view_.rotate(static_cast<float>(dy), 1.0f, 0.0f, 0.0f);
    UpdateFrameMatrix();
}

void SceneView::Zoom(double factor) {
    lens_.ZoomBy(factor);
    UpdateFrameMatrix();
}

PointerRay SceneView::RayAt(int x, int y) const {
    // Normalised device coordinates of the pixel's centre.
    const float nx = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(std::max(width(), 1)) - 1.0f;
    const float ny = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(height(), 1));
    const QMatrix4x4 inverse = frame_.inverted();
    PointerRay ray;
    const QVector4D ends[2] = {inverse.map(QVector4D(nx, ny, -1.0f, 1.0f)),
                               inverse.map(QVector4D(nx, ny, 1.0f, 1.0f))};
    double* out[2] = {ray.near, ray.far};
    for (int e = 0; e < 2; ++e)
        for (int i = 0; i < 3; ++i)
            out[e][i] = static_cast<double>(ends[e][i]) / static_cast<double>(ends[e].w());
    return ray;
}

std::optional<SurfacePoint> SceneView::SurfaceAt(int x, int y) const { return PickSurface(RayAt(x, y)); }

bool SceneView::Unproject(int x, int y, double& x1, double& x2) const {
    if (!Scaled()) return false;
    const PointerRay ray = RayAt(x, y);
    const SurfacePoint p = PickSurface(ray).value_or(FarPoint(ray));
    x1 = p.x1;
    x2 = p.x2;
    return true;
}

void SceneView::InitializeGl() {
    // A new context holds none of the pictures.
    lists_ = glGenLists(kPictures);
    compiled_ = {};
    glEnable(GL_DEPTH_TEST);
    glPointSize(5.0f);
    // Every primitive has one colour at all its vertices, so nothing needs
    // to be interpolated across it.
    glShadeModel(GL_FLAT);
}

void SceneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lens_.SetSize(width(), height());
    SetUpView();
}

void SceneView::PaintGl(int w, int h, double ratio) {
    ++frames_;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(frame_.constData());
    if (lists_ == 0) return;  // no display lists in this context
    // The axes follow the view mode and the frame's polygon mode at once.
    const std::array<bool, 2> axes_for = {state_->Is3D, state_->Wireframe};
    if (axes_for != axes_for_ || pictures_[kAxes].Empty()) {
        Replace(kAxes, AxesList(axes_for[0], axes_for[1]));
        axes_for_ = axes_for;
    }
    for (int i = 0; i < kPictures; ++i) {
        if (compiled_[i]) continue;
        glNewList(lists_ + i, GL_COMPILE);
        Submit(pictures_[i]);
        glEndList();
        compiled_[i] = true;
    }

    glCallList(lists_ + kAxes);
    // Until a surface is built the divisors are 0: only the axes show.
    if (!Scaled()) return;
    glPushMatrix();
    glScaled(1.0 / ExtentX1, 1.0 / ExtentX2, 1.0 / TopLevel);
    glCallList(lists_ + kSurface);
    // The surface, by far the largest picture, goes to the renderer now: a
    // software renderer fills it on its own threads while this one passes
    // the overlays and the marker.
    glFlush();
    glCallList(lists_ + kOverlays);
    glPopMatrix();
    if (marker_shown_) DrawStartMarker(w, h, ratio);
}

// The marker keeps its size in pixels: it is drawn around the projected
// start point with the depth test off, after everything else.
void SceneView::DrawStartMarker(int width, int height, double ratio) {
    const QVector4D clip = frame_.map(QVector4D(static_cast<float>(marker_at_[0] / ExtentX1),
                                                static_cast<float>(marker_at_[1] / ExtentX2),
                                                static_cast<float>(marker_at_[2] / TopLevel), 1.0f));
    if (!(clip.w() > 0.0f)) return;  // behind the viewer
    glLoadIdentity();
    glTranslatef(clip.x() / clip.w(), clip.y() / clip.w(), 0.0f);
    glScalef(static_cast<float>(2.0 * ratio / width), static_cast<float>(2.0 * ratio / height), 1.0f);
    glDisable(GL_DEPTH_TEST);
    glCallList(lists_ + kMarker);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace relieflab
