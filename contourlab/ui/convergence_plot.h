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

class QAbstractAxis;
class QLineSeries;
class QLogValueAxis;
class QMouseEvent;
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
    // The tolerance line's legend entry and colour: the curve the tolerance
    // applies to (the progress measure the run stops on) names it and lends
    // it its colour, dashed. By default a grey "Погрешность".
    void set_tolerance_style(const QString& name, const QColor& colour);
    QColor tolerance_colour() const;
    // Whether the step axis reaches the end of the longest curve (the
    // default) or, with many curves of very different lengths, only twice
    // the median length, where most of them change; the longer ones then
    // leave the plot on the right. Drawn at the next refresh.
    void set_all_steps(bool all);
    bool all_steps() const { return all_steps_; }
    // A logarithmic step axis: one slow method then no longer squeezes the
    // others into a line at step 0. Step k is drawn at k + 1 (the start,
    // step 0, has no logarithm). Drawn at the next refresh.
    void set_log_steps(bool on);
    bool log_steps() const { return log_steps_; }
    // Whether the chart's own legend is shown (a window that lists the
    // curves beside the plot hides it).
    void set_legend_shown(bool shown);
    // Reads the logs again when one of them changed since the last refresh.
    void refresh();
    // Back to the whole of every curve, after zooming in.
    void show_everything();
    // The last step the step axis shows.
    double steps_shown() const;

    // The smallest height at which the axis titles and labels are drawn
    // whole: the value axis's title stands upright beside the plot area.
    int whole_titles_height() const;

    // The points of curve i as they are drawn, all its pieces in order.
    QList<QPointF> drawn_points(int curve) const;
    // The height of the tolerance line (NaN without one).
    double tolerance_level() const { return tolerance_level_; }

protected:
    // The right button shows everything again (QChartView's own zooms out
    // by a factor of two only).
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLineSeries* new_series(const QString& name, const QPen& pen, bool in_legend);
    // The axis that the series take along the steps.
    QAbstractAxis* step_axis() const;

    std::vector<curve> curves_;
    std::vector<std::vector<QLineSeries*>> pieces_;  // per curve; owned by the chart
    std::vector<std::size_t> seen_revisions_;
    QLineSeries* tolerance_line_ = nullptr;    // owned by the chart
    QValueAxis* steps_axis_ = nullptr;         // owned by the chart
    QLogValueAxis* log_steps_axis_ = nullptr;  // owned by the chart while shown, else by the plot
    QValueAxis* log_axis_ = nullptr;           // owned by the chart
    double tolerance_level_;
    bool all_steps_ = true;
    bool log_steps_ = false;
    bool stale_ = true;
};

}  // namespace contourlab
