#include "ui/comparison_map.h"

#include "algebra/float_faults.h"
#include "methods/method_abstract.h"
#include "ui/comparison_model.h"

#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace contourlab {

comparison_map::comparison_map(QWidget* parent) : QWidget(parent), paths_(method_count) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void comparison_map::set_map(const QImage& map, const map_transform& transform) {
    map_ = map;
    transform_ = transform;
    setFixedSize(map_.size());
    refresh();
}

void comparison_map::set_runs(point2 start, const std::vector<method_run>* runs) {
    start_ = start;
    runs_ = runs;
    refresh();
}

void comparison_map::refresh() {
    const float_faults_kept keep;  // far-out points overflow on their way to the clamp
    const map_transform::line_mapping to_pixel = transform_.for_lines();
    for (int m = 0; m < method_count; ++m) {
        QPolygon& path = paths_[std::size_t(m)];
        path.clear();
        if (!runs_ || std::size_t(m) >= runs_->size()) continue;
        const run_log& log = (*runs_)[std::size_t(m)].log;
        for (const run_sample& s : log.samples()) {
            if (std::isnan(s.x1) || std::isnan(s.x2)) break;  // a point that is not a point ends the path
            const pixel p = to_pixel(s.x1, s.x2);
            const QPoint q(p.x, p.y);
            if (path.isEmpty() || path.back() != q) path.append(q);
        }
    }
    update();
}

void comparison_map::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (map_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, map_);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int m = 0; m < method_count; ++m) {
        const QPolygon& path = paths_[std::size_t(m)];
        if (path.isEmpty()) continue;
        const QColor colour = comparison_model::colour(m);
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        if (path.size() > 1) painter.drawPolyline(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(path.back()), 3.5, 3.5);
    }
    // The start point: a black ring with a cross.
    const float_faults_kept keep;
    const pixel s = transform_.for_lines()(start_.x1, start_.x2);
    const QPointF at(s.x, s.y);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(at, 6, 6);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(at - QPointF(9, 0), at + QPointF(9, 0));
    painter.drawLine(at - QPointF(0, 9), at + QPointF(0, 9));
}

}  // namespace contourlab
