#include "ui/map_widget.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace contourlab {

map_widget::map_widget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void map_widget::set_picture(const QImage* picture) {
    picture_ = picture;
    update();
}

void map_widget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!picture_ || picture_->isNull()) {
        painter.fillRect(event->rect(), palette().base());
        return;
    }
    if (picture_->size() == size()) {
        painter.drawImage(event->rect(), *picture_, event->rect());
        return;
    }
    // Larger than the picture: nearest-neighbour scaling keeps every line
    // whole, each map pixel one sharp block.
    painter.drawImage(rect(), *picture_);
}

void map_widget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit mouse_moved(at.x(), at.y());
}

void map_widget::contextMenuEvent(QContextMenuEvent* event) {
    emit mouse_moved(event->pos().x(), event->pos().y());
    if (popup_) popup_->popup(event->globalPos());
}

}  // namespace contourlab
