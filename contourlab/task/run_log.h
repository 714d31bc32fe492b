#pragma once
// The course of a run, step by step, for the convergence plot and the map
// of a comparison: for step k (0 is the start point) the point the step
// left, log10 |grad F| there and log10 (F - F*), F* being the function's
// known minimum value. Stored as doubles, which hold the logarithm of any
// 80-bit real exactly enough and a point to far finer than a pixel; a
// coordinate beyond the range of double is kept as an infinity.
// A logarithm that does not exist (a zero gradient, F - F* <= 0, a value
// that is not finite) is NaN, and the plot leaves a gap there.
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

private:
    long double minimum_ = 0;
    std::vector<run_sample> samples_;
    std::size_t revision_ = 0;
};

}  // namespace contourlab
