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

namespace relieflab {

namespace {

GLenum mode(primitive_kind primitive) {
    switch (primitive) {
        case primitive_kind::points: return GL_POINTS;
        case primitive_kind::lines: return GL_LINES;
        case primitive_kind::line_strip: return GL_LINE_STRIP;
        case primitive_kind::triangles: return GL_TRIANGLES;
        case primitive_kind::quads: return GL_QUADS;
    }
    return GL_POINTS;
}

// Replays a draw list: the state of each batch, then its vertices from the
// list's array.
void submit(const draw_list& list) {
    if (list.vertex_count() > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, list.vertices().data());
    }
    for (const draw_batch& batch : list.batches()) {
        if (batch.faces != face_mode::keep)
            glPolygonMode(GL_FRONT_AND_BACK, batch.faces == face_mode::outline ? GL_LINE : GL_FILL);
        if (batch.sets_colour) glColor3f(batch.colour.r, batch.colour.g, batch.colour.b);
        if (batch.line_width > 0.0f) glLineWidth(batch.line_width);
        if (batch.count > 0) glDrawArrays(mode(batch.primitive), batch.first, batch.count);
    }
    if (list.vertex_count() > 0) glDisableClientState(GL_VERTEX_ARRAY);
}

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
    explicit SceneWindow(scene_view* view) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), view_(view) {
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
    void request_frame() {
        if (frame_posted_ || !isExposed()) return;
        frame_posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
    }

protected:
    void initializeGL() override { view_->initialize_gl(); }
    void paintGL() override {
        const double ratio = devicePixelRatio();
        view_->paint_gl(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), ratio);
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
    scene_view* view_;
    bool frame_posted_ = false;  // an update request waits in the event queue
};

scene_view::scene_view(const session* session, const view_state* state, QWidget* parent)
    : QWidget(parent), session_(session), state_(state), window_(new SceneWindow(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* container = QWidget::createWindowContainer(window_, this);
    container->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(container);
    connect(window_, &QOpenGLWindow::frameSwapped, this, &scene_view::frame_swapped);
    pictures_[marker] = start_marker();
    set_up_view();
}

QImage scene_view::grab_framebuffer() {
    if (!window_->isValid()) return {};
    window_->makeCurrent();
    const double ratio = window_->devicePixelRatio();
    const int w = static_cast<int>(window_->width() * ratio);
    const int h = static_cast<int>(window_->height() * ratio);
    paint_gl(w, h, ratio);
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

QWindow* scene_view::surface_window() const { return window_; }

void scene_view::request_frame() { window_->request_frame(); }

void scene_view::refresh() {
    const view_state& s = *state_;
    const surface_samples& built = session_->surface();
    const std::optional<function_kind> function = session_->problem.function;
    // The surface list is rebuilt only when what it is built from changed.
    bool changed = false;
    std::vector<std::uint64_t> surface_inputs = surface_inputs_of(built, function, s.wireframe);
    if (surface_inputs != surface_inputs_) {
        surface_inputs_ = std::move(surface_inputs);
        changed = replace(surface, surface_list(built, function, s.wireframe));
    }
    overlay_input in;
    in.method = session_->playback.shown_settings().method;
    in.steps = s.current_step;
    in.show_path = s.show_path;
    in.wireframe = s.wireframe;
    in.start_x1 = s.start_display.x1;
    in.start_x2 = s.start_display.x2;
    in.start_value = s.start_display.value;
    changed |= replace(overlays, overlay_list(*session_, in));
    const std::array<double, 3> divisors = {built.extent_x1, built.extent_x2, built.top_level};
    const std::array<double, 3> start = {in.start_x1, in.start_x2, in.start_value};
    const bool marker = session_->start.count > 0;
    if (divisors != divisors_ || marker != marker_shown_ || (marker && start != marker_at_)) {
        divisors_ = divisors;
        marker_shown_ = marker;
        marker_at_ = start;
        changed = true;
    }
    if (changed) request_frame();
}

bool scene_view::replace(picture which, draw_list fresh) {
    if (fresh == pictures_[which]) return false;
    pictures_[which] = std::move(fresh);
    compiled_[which] = false;
    return true;
}

void scene_view::set_up_view() {
    QMatrix4x4 view;
    if (state_->perspective) {
        view.frustum(-1.0f, 1.0f, -1.0f, 1.0f, 3.0f, 10.0f);
        view.translate(0.0f, 0.0f, -5.7f);
    } else {
        view.ortho(-1.5f, 1.5f, -1.5f, 1.5f, -1.0f, 1.0f);
    }
    view_ = view;
    update_frame_matrix();
}

void scene_view::update_frame_matrix() {
    QMatrix4x4 frame;
    frame.scale(static_cast<float>(lens_.scale_x()), static_cast<float>(lens_.scale_y()), 1.0f);
    frame *= view_;
    if (frame == frame_) return;
    frame_ = frame;
    request_frame();
}

void scene_view::reset_view() {
    lens_.reset_zoom();
    set_up_view();
}

void scene_view::rotate(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    view_.rotate(static_cast<float>(dx), 0.0f, 1.0f, 0.0f);
    view_.rotate(static_cast<float>(dy), 1.0f, 0.0f, 0.0f);
    update_frame_matrix();
}

void scene_view::zoom(double factor) {
    lens_.zoom_by(factor);
    update_frame_matrix();
}

pointer_ray scene_view::ray_at(int x, int y) const {
    // Normalised device coordinates of the pixel's centre.
    const float nx = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(std::max(width(), 1)) - 1.0f;
    const float ny = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(height(), 1));
    const QMatrix4x4 inverse = frame_.inverted();
    pointer_ray ray;
    const QVector4D ends[2] = {inverse.map(QVector4D(nx, ny, -1.0f, 1.0f)),
                               inverse.map(QVector4D(nx, ny, 1.0f, 1.0f))};
    double* out[2] = {ray.near, ray.far};
    for (int e = 0; e < 2; ++e)
        for (int i = 0; i < 3; ++i)
            out[e][i] = static_cast<double>(ends[e][i]) / static_cast<double>(ends[e].w());
    return ray;
}

std::optional<surface_point> scene_view::surface_at(int x, int y) const {
    return pick_surface(session_->problem, session_->surface(), ray_at(x, y));
}

bool scene_view::unproject(int x, int y, double& x1, double& x2) const {
    const surface_samples& built = session_->surface();
    if (!built.scaled()) return false;
    const pointer_ray ray = ray_at(x, y);
    const surface_point p =
        pick_surface(session_->problem, built, ray).value_or(far_point(session_->problem, built, ray));
    x1 = p.x1;
    x2 = p.x2;
    return true;
}

void scene_view::initialize_gl() {
    // A new context holds none of the pictures.
    lists_ = glGenLists(pictures);
    compiled_ = {};
    glEnable(GL_DEPTH_TEST);
    glPointSize(5.0f);
    // Every primitive has one colour at all its vertices, so nothing needs
    // to be interpolated across it.
    glShadeModel(GL_FLAT);
}

void scene_view::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lens_.set_size(width(), height());
    set_up_view();
}

void scene_view::paint_gl(int w, int h, double ratio) {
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
    const std::array<bool, 2> axes_for = {state_->perspective, state_->wireframe};
    if (axes_for != axes_for_ || pictures_[axes].empty()) {
        replace(axes, axes_list(axes_for[0], axes_for[1]));
        axes_for_ = axes_for;
    }
    for (int i = 0; i < pictures; ++i) {
        if (compiled_[i]) continue;
        glNewList(lists_ + i, GL_COMPILE);
        submit(pictures_[i]);
        glEndList();
        compiled_[i] = true;
    }

    glCallList(lists_ + axes);
    // Until a surface is built the divisors are 0: only the axes show.
    const surface_samples& built = session_->surface();
    if (!built.scaled()) return;
    glPushMatrix();
    glScaled(1.0 / built.extent_x1, 1.0 / built.extent_x2, 1.0 / built.top_level);
    glCallList(lists_ + surface);
    // The surface, by far the largest picture, goes to the renderer now: a
    // software renderer fills it on its own threads while this one passes
    // the overlays and the marker.
    glFlush();
    glCallList(lists_ + overlays);
    glPopMatrix();
    if (marker_shown_) draw_start_marker(w, h, ratio);
}

// The marker keeps its size in pixels: it is drawn around the projected
// start point with the depth test off, after everything else.
void scene_view::draw_start_marker(int width, int height, double ratio) {
    const surface_samples& built = session_->surface();
    const QVector4D clip = frame_.map(QVector4D(static_cast<float>(marker_at_[0] / built.extent_x1),
                                                static_cast<float>(marker_at_[1] / built.extent_x2),
                                                static_cast<float>(marker_at_[2] / built.top_level), 1.0f));
    if (!(clip.w() > 0.0f)) return;  // behind the viewer
    glLoadIdentity();
    glTranslatef(clip.x() / clip.w(), clip.y() / clip.w(), 0.0f);
    glScalef(static_cast<float>(2.0 * ratio / width), static_cast<float>(2.0 * ratio / height), 1.0f);
    glDisable(GL_DEPTH_TEST);
    glCallList(lists_ + marker);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace relieflab
