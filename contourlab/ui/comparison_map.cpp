#include "ui/comparison_map.h"

#include "methods/method_catalogue.h"
#include "plot/draw/qt_map_view.h"
#include "ui/comparison_model.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace contourlab {

namespace {

// The parts of a polyline inside `area` (Liang-Barsky on each segment): a
// vector device does not clip, so the lines are cut at the map's edge
// before they are drawn.
std::vector<QPolygonF> clipped(const QPolygon& line, const QRectF& area) {
    std::vector<QPolygonF> parts;
    bool open = false;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        double t0 = 0, t1 = 1;
        bool inside = true;
        const double p[] = {-dx, dx, -dy, dy};
        const double q[] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(),
                            area.bottom() - a.y()};
        for (int k = 0; k < 4 && inside; ++k) {
            if (p[k] == 0) {
                inside = q[k] >= 0;
            } else {
                const double t = q[k] / p[k];
                if (p[k] < 0) t0 = std::max(t0, t);
                else t1 = std::min(t1, t);
                inside = t0 <= t1;
            }
        }
        if (!inside) {
            open = false;
            continue;
        }
        const QPointF from = a + (b - a) * t0, to = a + (b - a) * t1;
        if (!open || t0 > 0) parts.push_back(QPolygonF{from});
        parts.back() << to;
        open = t1 == 1;
    }
    return parts;
}

}  // namespace

comparison_map::comparison_map(QWidget* parent) : QWidget(parent), paths_(method_count) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void comparison_map::set_map(const QImage& map, const map_transform& transform, std::vector<QPolygon> lines) {
    map_ = map;
    lines_ = std::move(lines);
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
    // Far-out points overflow on their way to the clamp (the flags go with
    // the event that brought the runs).
    const map_transform::line_mapping to_pixel = transform_.for_lines();
    for (std::size_t m = 0; m < paths_.size(); ++m) {
        QPolygon& path = paths_[m];
        path.clear();
        if (!runs_ || m >= runs_->size()) continue;
        const run_log& log = (*runs_)[m].log;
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
    paint_map(painter, false);
}

void comparison_map::paint_map(QPainter& painter, bool vector) const {
    // Lines and paths that leave the map stop at its edge (the legend is
    // drawn below it).
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), map_.size()));
    if (vector && !lines_.empty()) {
        // The map's colours: the lines in the palette's window text on its
        // window colour, as the main map draws them.
        const QColor background = palette().color(QPalette::Window);
        const QColor ink = palette().color(QPalette::WindowText);
        painter.fillRect(QRect(QPoint(0, 0), map_.size()), background);
        painter.save();
        painter.translate(0.5, 0.5);  // through the middle of the bitmap's pixels
        painter.setPen(QPen(ink, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QRectF area(0, 0, map_.width(), map_.height());
        for (const QPolygon& line : lines_) {
            if (line.size() == 1) {
                if (area.contains(line.front())) painter.drawPoint(line.front());
            } else {
                for (const QPolygonF& part : clipped(line, area)) painter.drawPolyline(part);
            }
        }
        qt_map_view::draw_axes(painter, map_.width());
        painter.restore();
    } else {
        painter.drawImage(0, 0, map_);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const method_kind m : method_kinds) {
        const QPolygon& drawn = path(m);
        if (drawn.isEmpty()) continue;
        const QColor colour = comparison_model::colour(m);
        QPen pen = comparison_model::pen(m, 2);
        if (pen.style() == Qt::SolidLine) pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (drawn.size() > 1 && vector)
            for (const QPolygonF& part : clipped(drawn, QRectF(0, 0, map_.width(), map_.height())))
                painter.drawPolyline(part);
        else if (drawn.size() > 1) painter.drawPolyline(drawn);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(drawn.back()), 3.5, 3.5);
    }
    // The start point: a black ring with a cross.
    const pixel s = transform_.for_lines()(start_.x1, start_.x2);
    const QPointF at(s.x, s.y);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(at, 6, 6);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(at - QPointF(9, 0), at + QPointF(9, 0));
    painter.drawLine(at - QPointF(0, 9), at + QPointF(0, 9));
    painter.restore();
    painter.restore();
}

int comparison_map::legend_height() const {
    const int rows = (method_count + 1) / 2;
    return rows * (fontMetrics().height() + 4) + 8;
}

QSize comparison_map::export_size() const { return {map_.width(), map_.height() + legend_height()}; }

QImage comparison_map::export_image() const {
    QImage image(export_size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paint_export(painter, false);
    return image;
}

void comparison_map::paint_export(QPainter& painter, bool vector) const {
    const QSize size = export_size();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    if (map_.isNull()) return;
    paint_map(painter, vector);
    // The legend: a stroke of each method's colour and its name, in two columns.
    painter.save();
    painter.setFont(font());
    const int row_height = fontMetrics().height() + 4, column_width = size.width() / 2;
    for (const method_kind m : method_kinds) {
        const int i = index_of(m);
        const int x = 8 + (i % 2) * column_width, y = map_.height() + 4 + (i / 2) * row_height;
        painter.setPen(comparison_model::pen(m, 2));
        painter.drawLine(x, y + row_height / 2, x + 24, y + row_height / 2);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 30, y, column_width - 38, row_height), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(method_short_name(m)));
    }
    painter.restore();
}

}  // namespace contourlab
