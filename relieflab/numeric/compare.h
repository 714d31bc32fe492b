#pragma once
// All seven methods run from one start point on the current problem, side
// by side: how many steps each took, what it cost in evaluations of the
// function, its gradient and its Hessian, where it ended and how far from
// the answer, how its run ended, and how long it took.
//
// Each run is exactly the run of that method list item alone (run_method
// with method_kind set to the item, as the window's run command does), so a
// row holds the same steps, final point and counts as a run of that method
// by itself. A run that faults (a singular matrix, values that are not
// numbers, an exception) says so in its row, and the comparison goes on
// with the next method.

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/known_minima.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/vectors.h"

namespace relieflab {

constexpr int method_count = 7;

struct method_result {
    std::uint8_t method = 0;
    std::int32_t steps = 0;  // step_count of the run (0 when it did not start)
    eval_counts counts;
    double x1 = 0, x2 = 0, f = 0;  // the last record: where the run ended
    double grad_norm = 0;          // |grad f| there (the plain function's gradient)
    double distance = 0;           // to the nearest known minimum; NaN when none is known
    run_stop stop = run_stop::none;
    bool ignored_constraints = false;  // Nelder-Mead while constraints are active
    std::string fault;                 // what an exception said; empty when none escaped
    double seconds = 0;                // the run alone
};

// Runs method list item `method` from `start` on the current problem and
// describes the run. method_kind is the item for the run and has its old
// value again afterwards; a singular matrix is recorded, not reported
// through the hook. The log is the run's afterwards.
method_result run_for_comparison(std::uint8_t method, const fixed_vector& start, const known_minima& minima);
// The seven runs in list order; the log is the last one's afterwards.
std::vector<method_result> compare_methods(const fixed_vector& start);

// A copy of the log as it is (its records, triangles, step count, how its
// run ended and its counts), to put back after runs that must leave it as
// it was. Copies only the part of the arrays the run used.
class saved_log {
public:
    saved_log();
    // Makes the log exactly what it was: clear_step_log, then the saved part.
    void restore() const;

private:
    std::vector<step_record> records_;
    std::vector<eval_counts> counts_of_records_;
    std::vector<simplex> simplices_;
    std::int32_t step_count_;
    std::int32_t simplex_count_;
    run_stop stop_;
    eval_counts counts_;
};

}  // namespace relieflab
