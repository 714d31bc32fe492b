#pragma once
// How a run converged, step by step, as the plot shows it: against the step
// number k = 0 (the start point) .. step_count (records 1..step_count of the
// log; record 0 of the simplex methods is their first step, not the start,
// so the start point is given),
//   log10 |grad f(x_k)|   the plain function's gradient at the point,
//   log10 (F_k - F*)      F* the least value of the known minima; no value
//                         (NaN) where F_k - F* <= 0 or no minimum is known,
// and the tolerance as log10 of the problem's tolerance. The gradients evaluated here are not
// counted: they are shown, not used by a method.
//
// A plot a few hundred pixels wide cannot show 100,000 steps one by one;
// Decimate keeps, of each run of consecutive steps that falls on one column,
// the lowest and the highest point, in their order, so that the drawn line
// covers the same range as the full one. Gaps (NaN values) stay gaps.

#include <cstddef>
#include <vector>

#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/vectors.h"

namespace relieflab {

struct convergence_series {
    std::vector<double> log_grad;  // index = step number
    std::vector<double> log_gap;   // NaN where there is no value
    bool gap_known = false;        // a minimum is known (the second curve exists)
    double log_tolerance = 0;      // NaN when the tolerance is not positive
};

// The series of records 0..step_count of `log`, a run of `p` from `start`
// (step 0).
convergence_series convergence_of_log(const problem& p, const step_log& log, const fixed_vector& start);

struct plot_point {
    double x = 0, y = 0;
};
// The lines to draw for y[0..n) at x = index: one polyline per stretch
// without a gap, at most about 2 * columns points in all.
std::vector<std::vector<plot_point>> decimate(const std::vector<double>& y, std::size_t columns);

}  // namespace relieflab
