#pragma once
// The iteration log that every run fills and the window plays back, and the
// one-dimensional searches the gradient methods use for their step length.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/problem.h"
#include "numeric/texts.h"
#include "numeric/vectors.h"

namespace relieflab {

// Notes of the steps.
constexpr std::string_view note_start = "0";
constexpr std::string_view note_reduction = RELIEFLAB_TR_NOOP("relieflab::Names", "редукция");
constexpr std::string_view note_expansion = RELIEFLAB_TR_NOOP("relieflab::Names", "растяжение");
constexpr std::string_view note_contraction = RELIEFLAB_TR_NOOP("relieflab::Names", "сжатие");

struct step_record {
    double x1 = 0;
    double x2 = 0;
    double f = 0;          // target_value of the point (the plain function)
    double grad_norm = 0;  // the norm column; which norm depends on the method
    // Non-owning: always one of the Note* literals above or empty.
    std::string_view note;
};

using simplex = std::array<fixed_vector, 3>;  // best, second, vertex changed by the step

constexpr int step_log_size = 100001;  // indices 0..100000

// How the last run ended.
enum class run_stop {
    none,             // no run since the log was cleared
    tolerance,        // the progress measure met Epsilon
    step_limit,       // the run's step limit ended it first
    singular_matrix,  // Newton's matrix could not be inverted
    not_finite,       // the measure became NaN: the arithmetic broke down
};

// One instance each for the life of the program.
extern std::array<step_record, step_log_size> step_log;
// After a run: the index of the last record it wrote (records 0..step_count).
extern std::int32_t step_count;
// step_counts[i]: the evaluations the run had made when it wrote record i
// (the last record of a run holds the run's totals, see run_method). Kept
// beside the records, not in them, so that clearing the whole log costs no
// more than it did; like the records, entries 0..step_count are the run's.
extern std::array<eval_counts, step_log_size> step_counts;
extern std::array<simplex, step_log_size> simplex_log;
// Number of simplex_log entries (0..simplex_count-1) the last run wrote; 0
// after a run of a gradient method. clear_step_log resets it; simplex_log
// itself is not cleared.
extern std::int32_t simplex_count;
extern run_stop log_stop;  // how the run that wrote the log ended
// The evaluations of the function, its gradient and its Hessian that the
// run which wrote the log made (set by run_method).
extern eval_counts log_counts;

// Zeroes every record (numbers 0, empty note) and the counts of the records
// the last run wrote, step_count := 0, simplex_count := 0, log_stop := None,
// log_counts := 0; the run that clears the log counts its evaluations from
// zero (eval_counter := 0).
void clear_step_log();

// step_log[index], or a scratch record that is no part of the log when index
// lies outside 0..step_log_size-1: no computed index reaches past the array.
step_record& step_record_at(std::int32_t index);
// step_counts[index], or a scratch entry outside the array.
eval_counts& step_counts_at(std::int32_t index);

// Writes x at step_count: X1, X2, F = target_value(x), the given norm and the
// evaluations counted so far. F is written for the table only and is not
// counted. The note of the record is kept.
void log_step(const fixed_vector& x, double grad_norm);

// Step length along d from x on the interval [a, b] by the search `kind`
// with h = line_search_step[kind]:
//   0 sequential: walk x + i h d, i = 1..n, n = trunc((b - a)/h), until the
//     value rises; returns (i - 1) h, at least h, n h when it never rises.
//   1 uniform: a coarse walk with step 10 h finds the first rise at
//     i = M/10 + 1, then a fine walk with step h from M h to 10 M h; returns
//     the last point before the fine rise, h when there is none.
//   2 dichotomy: halves [a, b] comparing f at the midpoint -/+ h until the
//     interval is shorter than h (or cannot shrink any more); returns its
//     midpoint.
// The quotients that set the walk lengths are truncated from 80-bit
// extended precision (1/0.001 gives 999); a step that allows no walk (0,
// negative, NaN) gives the single step h. Every walk stops after
// max_walk_points points, which bounds the work of one search (a step that
// would walk further is refused by line_step_problem). Kinds 0 and 1 compare the
// Lagrange residual while constraints are active, kind 2 always compares f.
// Trial points move with add_packed in a constrained run. Any other kind
// returns 0.
double line_search(fixed_vector x, fixed_vector d, std::uint8_t kind, double a, double b);

// The most points one sequential or uniform search may compare. The walks
// of a search never go beyond it, and line_step_problem refuses the steps
// that would need more, so that a run of up to 9999 steps ends in seconds
// however small a step is typed (about ten on this project's machines when
// every search walks its whole length).
constexpr std::int64_t max_walk_points = 10000;
// The smallest steps of the sequential (kind 0) and uniform (kind 1)
// searches on [0, 1] within that bound: the sequential walk compares 1/h
// points, the uniform one up to 1/(10 h) coarse and about 9/h fine points.
constexpr double min_walk_step[2] = {1e-4, 1e-3};
// Empty when `step` suits search `kind` on [0, 1]; otherwise a message that
// says why not: not a positive number, or (kinds 0 and 1) a step whose walk
// would need more than max_walk_points points. The dichotomy takes any
// positive tolerance: its halving ends when the interval stops shrinking.
std::string line_step_problem(std::uint8_t kind, double step);

}  // namespace relieflab
