#pragma once
// The one-dimensional searches that choose the step length of the gradient
// methods along a direction.

#include <cstdint>
#include <string>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/vectors.h"

namespace relieflab {

// Step length along d from x on the interval [a, b] by the problem's line
// search with h = its step:
//   sequential: walk x + i h d, i = 1..n, n = trunc((b - a)/h), until the
//     value rises; returns (i - 1) h, at least h, n h when it never rises.
//   uniform: a coarse walk with step 10 h finds the first rise at
//     i = M/10 + 1, then a fine walk with step h from M h to 10 M h; returns
//     the last point before the fine rise, h when there is none.
//   dichotomy: halves [a, b] comparing f at the midpoint -/+ h until the
//     interval is shorter than h (or cannot shrink any more); returns its
//     midpoint.
// The quotients that set the walk lengths are truncated from 80-bit
// extended precision (1/0.001 gives 999); a step that allows no walk (0,
// negative, NaN) gives the single step h. Every walk stops after
// max_walk_points points, which bounds the work of one search (a step that
// would walk further is refused by check_line_step). The walks compare
// the Lagrange residual while constraints are active, the dichotomy always
// compares f. Trial points move with add_packed in a constrained run. A
// search outside the catalogue returns 0.
double line_search(const objective& f, const fixed_vector& x, const fixed_vector& d, double a, double b);

// The most points one sequential or uniform search may compare. The walks
// of a search never go beyond it, and check_line_step refuses the steps
// that would need more, so that a run of up to 9999 steps ends in seconds
// however small a step is typed (about ten on this project's machines when
// every search walks its whole length).
constexpr std::int64_t max_walk_points = 10000;
// The smallest steps of the sequential and uniform searches: a step is
// refused exactly when it is below its search's limit. On [0, 1] the
// sequential walk compares trunc(1/h) points (9999 at h = 1e-4) and the
// uniform one trunc(1/(10 h)) coarse and up to 90 times as many fine points
// (8920 at h = 1e-3), both within max_walk_points; the steps just below
// the limits would be too (a walk passes the bound only below 1/10001 and
// about 0.000901), but one plain limit is what the student reads and types.
constexpr double min_walk_step[2] = {1e-4, 1e-3};

// Whether `step` suits search `kind` on [0, 1].
enum class line_step_fault : std::uint8_t {
    none,
    not_positive,  // 0, negative, infinite or NaN
    too_small,     // a walking search's step below min_walk_step
};
// The dichotomy takes any positive finite tolerance: its halving ends when
// the interval stops shrinking.
line_step_fault check_line_step(line_search_kind kind, double step);
// The window's words for check_line_step's answer: empty when the step
// suits the search, otherwise why not (naming the smallest step allowed,
// written with `decimal_point`).
std::string line_step_problem(line_search_kind kind, double step, char decimal_point = '.');

}  // namespace relieflab
