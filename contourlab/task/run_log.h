#pragma once
// The course of a run, step by step, for the convergence plot and the map
// of a comparison: for step k (0 is the start point) the point the step
// left, log10 |grad F| there, log10 (F - F*), F* being the function's
// known minimum value, and log10 of the progress measure the step returned
// (the quantity the run compares with its tolerance; none for the start). Stored as doubles, which hold the
// logarithm of any 80-bit real exactly enough and a point to far finer than a pixel; a coordinate beyond the
// range of double is kept as an infinity. A logarithm that does not exist (a zero gradient, F - F* <= 0, a
// value that is not finite) is NaN, and the plot leaves a gap there.
//
// Every step of the run is kept: a plot thins out what it draws, never
// what is logged.

#include <cstddef>
#include <vector>

#include "task/optimization_task.h"

namespace contourlab {

struct run_sample {
    double x1 = 0;
    double x2 = 0;
    double log_gradient = 0;  // log10 |grad F|, or NaN
    double log_excess = 0;    // log10 (F - F*), or NaN
    double log_measure = 0;   // log10 of the step's progress measure, or NaN
};

// The two quantities a convergence plot shows.
enum class log_quantity {
    gradient,  // log10 |grad F|
    excess,    // log10 (F - F*)
    measure,   // log10 of the progress measure
};

class run_log {
public:
    // F* := minimum; the log is emptied.
    void reset(long double minimum);
    long double minimum() const { return minimum_; }

    // Takes a row of the run's table as the sample of step row.row - 1. A
    // row at or before the last one logged drops that one and the rest (the
    // run started again) before it is taken; a row past the next one is
    // ignored, so the index is always the step number.
    void add(const task_row_values& row);

    std::size_t size() const { return samples_.size(); }
    bool empty() const { return samples_.empty(); }
    const run_sample& operator[](std::size_t step) const { return samples_[step]; }
    const std::vector<run_sample>& samples() const { return samples_; }
    // Grows on every change, so that a plot can tell whether to draw again.
    std::size_t revision() const { return revision_; }

    // log10 x for 0 < x < infinity, NaN otherwise; raises no floating-point
    // flag.
    static double log10_of(long double x);

    // The logged value of a quantity at a step (NaN for a gap).
    double at(std::size_t step, log_quantity quantity) const {
        const run_sample& s = samples_[step];
        switch (quantity) {
            case log_quantity::gradient: return s.log_gradient;
            case log_quantity::excess: return s.log_excess;
            case log_quantity::measure: return s.log_measure;
        }
        return s.log_excess;
    }

private:
    long double minimum_ = 0;
    std::vector<run_sample> samples_;
    std::size_t revision_ = 0;
};

// A point of a plotted curve: the step number and the logarithm.
struct curve_point {
    double step = 0;
    double value = 0;
    friend bool operator==(const curve_point&, const curve_point&) = default;
};

// The curve of one quantity as a plot draws it: the runs of consecutive
// steps that have a logarithm, each a line of its own (a gap lies between
// two runs). A log of at most max_points steps is drawn point for point.
// A longer one is thinned: its steps go into buckets of equal width, and
// each bucket gives its lowest and its highest point in step order, so the
// drawing keeps every spike; only a bucket without any logarithm breaks the
// line. The result has at most about max_points points, whatever the
// length of the run.
std::vector<std::vector<curve_point>> curve_segments(const run_log& log, log_quantity quantity,
                                                     std::size_t max_points);

}  // namespace contourlab
