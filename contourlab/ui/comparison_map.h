#pragma once
// The map of a comparison: the main map's level lines and axes (drawn
// again at this map's side from the lines already computed), the path of
// every method that ran in its colour, each ending in a dot, and the start
// point as a black ring. A path is the polyline through the points its
// run's log holds, mapped by the main map's transform at this side; points
// that fall on one pixel are drawn once, so a path of any length costs at
// most as many points as it crosses pixels.

#include "task/map_transform.h"
#include "task/method_comparison.h"

#include <QImage>
#include <QPolygon>
#include <QWidget>

#include <vector>

namespace contourlab {

class comparison_map : public QWidget {
    Q_OBJECT
public:
    explicit comparison_map(QWidget* parent = nullptr);

    // The picture under the paths (lines and axes, side x side) and the
    // transform of world points onto it. The widget takes the picture's size.
    // lines: the same level lines as pixel chains at that side, for a
    // vector picture (empty: the picture goes in as a bitmap).
    void set_map(const QImage& map, const map_transform& transform, std::vector<QPolygon> lines = {});
    // The start point and the runs whose paths to draw (not owned; null for
    // none); read again by refresh().
    void set_runs(point2 start, const std::vector<method_run>* runs);
    // The paths read again from the runs' logs.
    void refresh();

    const map_transform& transform() const { return transform_; }
    // The pixels of a method's path as drawn.
    const QPolygon& path(method_kind method) const { return paths_[std::size_t(index_of(method))]; }

    // The map as the widget shows it, with a legend of the methods that ran
    // below it: on a bitmap, or for a vector device with the level lines and
    // axes as polylines. export_size() is the size such a picture needs.
    QSize export_size() const;
    QImage export_image() const;
    void paint_export(QPainter& painter, bool vector) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The map with the paths and the start; vector: the lines as polylines.
    void paint_map(QPainter& painter, bool vector) const;
    int legend_height() const;

    std::vector<QPolygon> lines_;
    QImage map_;
    map_transform transform_;
    point2 start_;
    const std::vector<method_run>* runs_ = nullptr;  // not owned
    std::vector<QPolygon> paths_;                    // in catalogue order
};

}  // namespace contourlab
