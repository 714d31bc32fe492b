#pragma once
// The convergence plot: curves of run logs (task/run_log.h) against the
// step number, each a logarithm to base ten, with the stop tolerance as a
// horizontal dashed line. Drawn with Qt Charts on value axes over the
// logarithms: the logs are computed from 80-bit values and reach far below
// the range of double, and a gap (no logarithm) must stay a gap, which a
// logarithmic axis over the raw values cannot give.
//
// A curve with gaps is a chain of line series of one colour, of which only
// the first has a legend entry. The curves are read from their logs only by
// refresh(), which does nothing when no log changed, and are thinned to a
// bounded number of points (curve_segments), so a run of any length draws
// as fast as a short one.

#include "task/run_log.h"

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class QLineSeries;
class QValueAxis;

namespace contourlab {

class convergence_plot : public QChartView {
    Q_OBJECT
public:
    struct curve {
        const run_log* log;  // not owned; must outlive the plot or be replaced
        log_quantity quantity;
        QString name;
        QColor colour;
        Qt::PenStyle style = Qt::SolidLine;
    };

    // At most this many points of a curve are drawn.
    static constexpr std::size_t max_points = 1500;

    explicit convergence_plot(QWidget* parent = nullptr);

    // The curves to draw, in legend order; drawn at the next refresh.
    void set_curves(std::vector<curve> curves);
    // The horizontal line at log10 of the tolerance (none for a tolerance
    // that has no logarithm); drawn at the next refresh.
    void set_tolerance(long double tolerance);
    // Whether the step axis reaches the end of the longest curve (the
    // default) or, with many curves of very different lengths, only twice
    // the median length, where most of them change; the longer ones then
    // leave the plot on the right. Drawn at the next refresh.
    void set_all_steps(bool all);
    bool all_steps() const { return all_steps_; }
    // Reads the logs again when one of them changed since the last refresh.
    void refresh();
    // The last step the step axis shows.
    double steps_shown() const;

    // The points of curve i as they are drawn, all its pieces in order.
    QList<QPointF> drawn_points(int curve) const;
    // The height of the tolerance line (NaN without one).
    double tolerance_level() const { return tolerance_level_; }

private:
    QLineSeries* new_series(const QString& name, const QPen& pen, bool in_legend);

    std::vector<curve> curves_;
    std::vector<std::vector<QLineSeries*>> pieces_;  // per curve; owned by the chart
    std::vector<std::size_t> seen_revisions_;
    QLineSeries* tolerance_line_ = nullptr;  // owned by the chart
    QValueAxis* steps_axis_ = nullptr;       // owned by the chart
    QValueAxis* log_axis_ = nullptr;         // owned by the chart
    double tolerance_level_;
    bool all_steps_ = true;
    bool stale_ = true;
};

}  // namespace contourlab
