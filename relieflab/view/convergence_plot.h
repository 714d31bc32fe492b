#pragma once
// The convergence plot of the logged run: against the step number,
// log10 |grad f| (blue) and log10 (F - F*) (green, with a gap where F - F*
// is not positive or no minimum is known), the tolerance as a dashed
// horizontal line, and a red marker at the playback position: a vertical
// line with a dot on each curve.
//
// The series keep every step (convergence_of_log); only what is drawn is
// thinned to about two points per pixel column (decimate), so a log of
// 100,000 steps costs a few hundred drawn points.

#include <QChartView>
#include <cstdint>

#include "numeric/convergence.h"

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace relieflab {

class convergence_plot final : public QChartView {
    Q_OBJECT
public:
    explicit convergence_plot(QWidget* parent = nullptr);

    // Plots `series` (a log of series.log_grad.size() - 1 steps); an empty
    // series (no log) leaves the axes without curves.
    void set_series(convergence_series series);
    // Moves the marker to step `position` (clamped to the log).
    void set_position(std::int32_t position);

    const convergence_series& series() const { return series_; }
    std::int32_t position() const { return position_; }
    // Points handed to the chart for both curves together.
    std::size_t drawn_points() const { return drawn_points_; }

    // The pen colours, for tests that look for them on the screen.
    static const QColor grad_colour;
    static const QColor gap_colour;
    static const QColor tolerance_colour;
    static const QColor marker_colour;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void place_marker();
    QLineSeries* add_line(const QColor& colour, Qt::PenStyle style, const QString& name);

    convergence_series series_;
    std::int32_t position_ = 0;
    std::size_t drawn_points_ = 0;
    int drawn_width_ = -1;  // plot width the curves were thinned for
    // Owned by the chart.
    QChart* chart_ = nullptr;
    QValueAxis* axis_x_ = nullptr;
    QValueAxis* axis_y_ = nullptr;
    QLineSeries* marker_line_ = nullptr;
    QScatterSeries* marker_dots_ = nullptr;
};

}  // namespace relieflab
