#pragma once
// The curves of a comparison: for every method compared so far, lg |grad f|
// against the step number (the plain function's gradient at each record of
// its run, as the convergence plot of one run shows it), each method in a
// colour of its own (the six newer methods dashed) and the tolerance as a
// grey dotted line. The chart draws no legend of its own: thirteen names do
// not fit beside a plot of this height, so the window puts make_legend's
// list beside the plot, where it never covers a curve.
//
// The fast methods end within a few steps, the fixed-step ones take
// thousands: the step axis reaches twice the median length of the runs, or
// with all_steps to the end of the longest run.

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <array>
#include <vector>

#include "numeric/convergence.h"
#include "numeric/problem.h"

class QChart;
class QLineSeries;
class QValueAxis;

namespace relieflab {

class comparison_plot final : public QChartView {
    Q_OBJECT
public:
    explicit comparison_plot(QWidget* parent = nullptr);

    // No curves; the tolerance line at lg `tolerance` (none when it is NaN).
    void clear(double log_tolerance);
    // The curve of `method` from the series of its run (thinned for the
    // screen).
    void add_curve(method_kind method, const convergence_series& series);
    void set_all_steps(bool all);
    bool all_steps() const { return all_steps_; }

    // The methods with a curve, in the order they came.
    std::vector<method_kind> curves() const;
    // The points of a method's curve as the chart holds them; empty without one.
    std::vector<QPointF> curve_points(method_kind method) const;
    // The end of the step axis.
    double step_axis_end() const;

    // The pen of each method's curve.
    static QColor colour(method_kind method);
    static bool dashed(method_kind method);
    // A list of every method's stroke with its name, and the tolerance's.
    static QWidget* make_legend(QWidget* parent);

private:
    void fit_axes();

    bool all_steps_ = false;
    double log_tolerance_ = 0;
    std::vector<method_kind> methods_;
    std::vector<std::int32_t> lengths_;  // steps of each run
    // Owned by the chart.
    QChart* chart_ = nullptr;
    QValueAxis* axis_x_ = nullptr;
    QValueAxis* axis_y_ = nullptr;
    QLineSeries* tolerance_ = nullptr;
    std::array<QLineSeries*, method_count> series_{};
};

}  // namespace relieflab
