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
// would walk further is refused by line_step_problem). The walks compare
// the Lagrange residual while constraints are active, the dichotomy always
// compares f. Trial points move with add_packed in a constrained run. A
// search outside the catalogue returns 0.
double line_search(const objective& f, const fixed_vector& x, const fixed_vector& d, double a, double b);

// The most points one sequential or uniform search may compare. The walks
// of a search never go beyond it, and line_step_problem refuses the steps
// that would need more, so that a run of up to 9999 steps ends in seconds
// however small a step is typed (about ten on this project's machines when
// every search walks its whole length).
constexpr std::int64_t max_walk_points = 10000;
// The smallest steps of the sequential and uniform searches on [0, 1]
// within that bound: the sequential walk compares 1/h points, the uniform
// one up to 1/(10 h) coarse and about 9/h fine points.
constexpr double min_walk_step[2] = {1e-4, 1e-3};
// Empty when `step` suits search `kind` on [0, 1]; otherwise a message that
// says why not: not a positive number, or (the walking searches) a step
// whose walk would need more than max_walk_points points. The dichotomy
// takes any positive tolerance: its halving ends when the interval stops
// shrinking.
std::string line_step_problem(line_search_kind kind, double step);

}  // namespace relieflab
