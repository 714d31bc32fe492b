#include "ui/map_area.h"

#include "plot/draw/qt_map_view.h"
#include "ui/map_widget.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace contourlab {

namespace {

// The legend's own widget in the margin beside the map.
class legend_box : public QWidget {
public:
    explicit legend_box(QWidget* parent) : QWidget(parent) { setFont(map_widget::legend_font(font())); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        map_widget::paint_legend_box(painter, rect(), palette().window().color());
    }
};

}  // namespace

map_area::map_area(qt_map_view& view, QWidget* parent) : QScrollArea(parent), view_(view) {
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::CrossCursor);
    picture_ = new map_widget;
    // Where the student scrolls to (the position the action gives the bar,
    // before the bar takes it on).
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    connect(h, &QScrollBar::actionTriggered, this,
            [this, h, v] { remember_centre(h->sliderPosition(), v->value()); });
    connect(v, &QScrollBar::actionTriggered, this,
            [this, h, v] { remember_centre(h->value(), v->sliderPosition()); });
    for (QScrollBar* bar : {h, v}) connect(bar, &QScrollBar::rangeChanged, this, &map_area::keep_centre);
    setWidget(picture_);
    legend_ = new legend_box(viewport());
    legend_->hide();
    connect(picture_, &map_widget::legend_changed, this, &map_area::place_legend);
    picture_->installEventFilter(this);
}

bool map_area::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == picture_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place_legend();
    return handled;
}

void map_area::place_legend() {
    const QSize size = map_widget::legend_size(legend_->fontMetrics());
    const QRect seen = viewport()->rect();
    const int right = picture_->x() + picture_->width();
    const bool beside = right + 6 + size.width() <= seen.width() && size.height() + 8 <= seen.height();
    picture_->set_legend_beside(beside);
    legend_->setVisible(beside && picture_->legend_shown());
    if (beside) legend_->setGeometry(QRect(QPoint(right + 6, std::max(0, picture_->y()) + 4), size));
}

void map_area::reset() {
    view_.set_zoom(1);
    centre_x_ = centre_y_ = 0.5;
    fit_picture();
}

void map_area::zoom_to(int zoom) {
    const int old_side = picture_->width();
    view_.set_zoom(zoom);
    const int new_side = side();
    const pixel at = view_.focus();
    const QSize seen_size = viewport()->size();
    if (view_.transform().on_picture(at) && old_side > 0) {
        const double fx = (at.x + 0.5) / view_.side(), fy = (at.y + 0.5) / view_.side();
        // Where it is seen: the picture stands at -scroll when it is larger
        // than the view, in the view's middle when it is smaller.
        const int seen_x = int(fx * old_side) + picture_->x();
        const int seen_y = int(fy * old_side) + picture_->y();
        if (seen_x >= 0 && seen_y >= 0 && seen_x < seen_size.width() && seen_y < seen_size.height()) {
            centre_x_ = fx + (seen_size.width() / 2.0 - seen_x) / new_side;
            centre_y_ = fy + (seen_size.height() / 2.0 - seen_y) / new_side;
        }
    }
    fit_picture();
}

// Before the scroll area lays out its bars for the new size.
bool map_area::event(QEvent* event) {
    if (event->type() == QEvent::Resize) fit_picture();
    const bool handled = QScrollArea::event(event);
    // After the scroll area has put the picture in its place.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) place_legend();
    return handled;
}

// The smaller side of the client area as if no scroll bar were shown, so that the side does not
// depend on whether the previous side needed scroll bars.
int map_area::side() const {
    const QSize client = maximumViewportSize();
    return std::max(1, std::min(client.width(), client.height())) * view_.zoom();
}

void map_area::fit_picture() {
    const int new_side = side();
    picture_->setFixedSize(new_side, new_side);
    view_.set_shown_side(new_side);
    keep_centre();
}

void map_area::keep_centre() {
    const int shown = picture_->width();
    const QSize seen_size = viewport()->size();
    horizontalScrollBar()->setValue(int(std::lround(centre_x_ * shown - seen_size.width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(centre_y_ * shown - seen_size.height() / 2.0)));
    place_legend();
}

void map_area::remember_centre(int x, int y) {
    const int shown = picture_->width();
    if (shown <= 0) return;
    const QSize seen_size = viewport()->size();
    centre_x_ = std::clamp((x + seen_size.width() / 2.0) / shown, 0.0, 1.0);
    centre_y_ = std::clamp((y + seen_size.height() / 2.0) / shown, 0.0, 1.0);
}

}  // namespace contourlab
