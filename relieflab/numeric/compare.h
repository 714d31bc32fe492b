#pragma once
// All thirteen methods run from one start point on the current problem, side
// by side: how many steps each took, what it cost in evaluations of the
// function, its gradient and its Hessian, where it ended and how far from
// the answer, how its run ended, and how long it took.
//
// Each run is exactly the run of that method alone (run_method with the
// same settings), so a row holds the same steps, final point and counts as
// a run of that method by itself. Each runs on its own copy of the problem
// and the constraints, into a log of the comparison's own (33 MB: its
// owner keeps one for all its comparisons). A run that faults (a singular
// matrix, values that are not numbers, an exception) says so in its row,
// and the comparison goes on with the next method.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numeric/constraints.h"
#include "numeric/end_diagnosis.h"
#include "numeric/known_minima.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/vectors.h"

namespace relieflab {

struct method_result {
    method_kind method = method_kind::steepest_descent;
    std::int32_t steps = 0;  // step_count of the run (0 when it did not start)
    eval_counts counts;
    double x1 = 0, x2 = 0, f = 0;  // the last record: where the run ended
    double grad_norm = 0;          // |grad f| there (the plain function's gradient)
    double distance = 0;           // to the nearest known minimum; NaN when none is known
    run_stop stop = run_stop::none;
    bool ignored_constraints = false;  // Nelder-Mead or the trust region under constraints
    std::string fault;                 // what an exception said; empty when none escaped
    double seconds = 0;                // the run alone
    // What the end point is (end_diagnosis.h); none under constraints the
    // method takes into account, or when the run did not start.
    std::optional<end_diagnosis> diagnosis;
};

// Runs `settings` into `log` and describes the run. A singular matrix is
// recorded, not reported.
method_result run_for_comparison(const run_settings& settings, step_log& log, const known_minima& minima);
// The thirteen methods from `start`, in list order, each into `log`, which
// holds the last one's run afterwards.
std::vector<method_result> compare_methods(const problem& problem, const constraint_set& constraints,
                                           const fixed_vector& start, step_log& log);

}  // namespace relieflab
