#pragma once
// The seven minimization runs. Each one starts with clear_step_log, runs the
// whole minimization from the start point and leaves every step in step_log
// (and, for the two simplex methods, simplex_log). A start point with Count 0
// (no point set yet) is the origin with a zero gradient in a plain run. While
// constraints are active the gradient methods and the regular simplex
// minimize the Lagrange residual over the extended point (the regular
// simplex combines its vertices in the packed layout, so every multiplier
// moves) and Newton's method solves the Lagrange system; Nelder-Mead ignores
// the constraints and tests the gradient of f.
//
// Method list items and their runs, with their step limits and step_count at
// the end (L = index of the last record written):
//   0 run_steepest_descent      x += s d, d = antigradient, s by line_search.
//                             Stops when |d| < Epsilon. Logs the norm at
//                             each record's own point; record 0 note "0".
//                             Limit 9999; step_count = L.
//   1 run_conjugate_gradients   d = r + beta d with beta making d conjugate to
//                             the previous direction with respect to the
//                             Hessian (Polak-Ribiere-like with constraints);
//                             restarts with the antigradient every 10 steps.
//                             Stops when |r| <= Epsilon. Logs |d|.
//                             Limit 9999; step_count = L.
//   2 run_newton               x -= H^-1 g (full step); stops when
//                             |g| < Epsilon or H is singular (the hook
//                             below is told). Logs the norm before the step.
//                             Limit 999; step_count = L.
//   3 run_newton               the same with the step length along the Newton
//                             direction chosen by line_search on [0, 1].
//   4 run_dfp                  quasi-Newton with the Davidon-Fletcher-Powell
//                             update of the inverse Hessian H (start: I).
//                             Stops when |r| < Epsilon. Logs the norm at the
//                             new point. Limit 9999; step_count = L.
//   5 run_regular_simplex       reflects the worst vertex of a triangle with
//                             side 2 through the other two, keeps it when its
//                             gradient norm (residual with constraints) is
//                             smaller, otherwise halves the triangle toward
//                             the best vertex ("редукция"). Stops when the
//                             best vertex's antigradient norm is <= Epsilon.
//                             Limit 999 steps; step_count = L.
//   6 run_nelder_mead           reflection 1, expansion 2 ("растяжение"),
//                             contraction 0.5 ("сжатие"), reduction 0.5
//                             ("редукция") of a triangle with side 2, ordered
//                             by f. Stops when the best vertex's gradient norm
//                             is <= Epsilon. Limit 99999; step_count = L.
// The simplex runs have no start record: record i is the vertex step i
// produced, simplex_log[i] the triangle after it; a run that meets the
// tolerance ends with a record of the best vertex, which has no triangle.
//
// After every run step_count is the index of the last record written,
// simplex_count the number of triangles written, and log_stop tells how the
// run ended (the tolerance, the step limit, a singular matrix, or a NaN).
//
// Parameters (program-wide state, with the window's start values):
//   Epsilon 0.001            the stopping tolerance of every run
//   line_search_kind 0,        the search that chooses the step length of
//   line_search_step 0.001     methods 0, 1, 3 and 4 (see line_search)
//   method_kind               2 or 3 selects the Newton variant
// Fixed: simplex edge 2, reduction factor 0.5; Nelder-Mead reflection 1,
// expansion 2, contraction 0.5.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "numeric/step_log.h"
#include "numeric/texts.h"
#include "numeric/vectors.h"

namespace relieflab {

constexpr std::string_view singular_matrix_message =
    RELIEFLAB_TR_NOOP("relieflab::Messages", "матрица вырождена");

// Told when Newton's method meets a singular matrix, before the run ends.
// Installed by the program (a message box, a line on standard error);
// without one nothing is reported. Not part of the problem state: reset_state
// leaves it alone.
using message_hook = std::function<void(std::string_view message)>;
void set_singular_matrix_hook(message_hook hook);
// The hook installed now (empty when none).
const message_hook& singular_matrix_hook();

void run_steepest_descent(fixed_vector start);
void run_conjugate_gradients(fixed_vector start);
void run_newton(fixed_vector start);  // reads method_kind: 3 selects the line-search variant
void run_dfp(fixed_vector start);
void run_regular_simplex(fixed_vector start);
void run_nelder_mead(fixed_vector start);

// The three vertices ordered best, second, worst. sort_simplex orders by
// target_value in a plain run and by the norm of anti_gradient while
// constraints are active; sort_simplex_by_value always by target_value. With
// ordering values r1, r2, r3: b = 1 if r1 <= r2 else 2; if r_b > r3 the
// order is 3, b, other; otherwise b first, then 3 before the other of 1 and 2
// only when that one's value is greater than r3.
simplex sort_simplex(simplex v);
simplex sort_simplex_by_value(simplex v);

// Runs method list item `method` (0..6, 2 and 3 both run_newton) from start;
// any other value runs nothing. Does not change method_kind. Afterwards
// log_counts and the Counts of the last record hold the evaluations of the
// function, the gradient and the Hessian that the run made (see below).
//
// What counts: every evaluation the method makes to find its way, each call
// of target_value, target_gradient or target_hessian at a point counted as one,
// also where it evaluates a point it has evaluated before (the methods keep
// no values between their tests: the walking line searches evaluate both
// ends of every piece of the walk, the simplex methods order their vertices
// by evaluating all three at every step). Line searches count with the
// method that calls them. In a constrained run the methods evaluate the
// Lagrange quantities, which count the derivatives of f they need (see
// constraints.h): a residual one gradient, its gradient one gradient and one
// Hessian. What a run writes into its log only for the table (the F of
// every record, the norm column of the simplex methods) is not counted.
void run_method(std::uint8_t method, fixed_vector start);

// The start point of a run when the user has chosen none (the start point
// dialog's first values).
constexpr double default_start_x1 = -2.0;
constexpr double default_start_x2 = 1.0;

// How a run ends whose loop test failed on `measure`: not_finite for a NaN,
// otherwise Tolerance.
run_stop ended_by(double measure);

// The step limit of method list item `method` (0 for any other value).
std::int32_t step_limit_of(std::uint8_t method);
// True when `method` does not take the active constraints into account
// (Nelder-Mead while any constraint is active).
bool ignores_constraints(std::uint8_t method);
// What the user should know about the last run of `method`, empty when it
// met its tolerance: that it stopped at its step limit, that it ignored
// the active constraints, or that its arithmetic broke down. Several
// notices are joined with ". ".
std::string run_notice(std::uint8_t method);

// The step at which each run stops at the latest.
constexpr std::int32_t gradient_step_limit = 9999;
constexpr std::int32_t newton_step_limit = 999;
constexpr std::int32_t regular_simplex_step_limit = 999;
constexpr std::int32_t nelder_mead_step_limit = 99999;

}  // namespace relieflab
