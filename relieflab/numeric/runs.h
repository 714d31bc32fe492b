#pragma once
// The thirteen minimization runs. A run reads only its settings (the problem,
// the constraints, the method and the start point) and writes only the log
// it is given: it clears it, runs the whole minimization from the start
// point and leaves every step in it (and, for the two simplex methods, a
// triangle per step). A start point with count 0 (no point set yet) is the
// origin with a zero gradient in a plain run. While constraints are active
// the gradient methods and the regular simplex minimize the Lagrange
// residual over the extended point (the regular simplex combines its
// vertices in the packed layout, so every multiplier moves) and Newton's
// method solves the Lagrange system; Nelder-Mead and the trust region
// ignore the constraints and test the gradient of f. The gradient methods
// are steepest descent, conjugate gradients, the two quasi-Newton methods
// and the four fixed-step methods (gradient descent, momentum, Nesterov,
// Adam); they follow anti_gradient, which is minus the residual's
// gradient in a constrained run, and move in the packed layout.
//
// The methods, their step limits and step_count at the end (L = index of
// the last record written), eps the problem's tolerance:
//   steepest_descent         x += s d, d = antigradient, s by the line
//                            search. Stops when |d| < eps. Logs the norm at
//                            each record's own point; record 0 note "0".
//                            Limit 9999; step_count = L.
//   conjugate_gradients      d = r + beta d with beta making d conjugate to
//                            the previous direction with respect to the
//                            Hessian (Polak-Ribiere-like with constraints);
//                            restarts with the antigradient every 10 steps.
//                            Stops when |r| <= eps. Logs |d|.
//                            Limit 9999; step_count = L.
//   newton                   x -= H^-1 g (full step); stops when |g| < eps
//                            or H is singular (the hook below is told). Logs
//                            the norm before the step. Limit 999;
//                            step_count = L.
//   generalized_newton       the same with the step length along the Newton
//                            direction chosen by the line search on [0, 1].
//   davidon_fletcher_powell  quasi-Newton with the Davidon-Fletcher-Powell
//                            update of the inverse Hessian H (start: I).
//                            Stops when |r| < eps. Logs the norm at the new
//                            point. Limit 9999; step_count = L.
//   bfgs                     the same run with the Broyden-Fletcher-
//                            Goldfarb-Shanno update of H,
//                              H + ((s'y + y'Hy)/(s'y)^2) s s'
//                                - (H y s' + s y'H)/(s'y),
//                            s the step, y the change of the gradient; the
//                            update is skipped (H kept, note "sᵀy ≤ 0: H та
//                            же") when s'y > 0 fails, which keeps H
//                            positive definite.
//   trust_region             the dogleg step within the radius Delta of the
//                            model f + g'p + p'Bp/2 with the exact Hessian
//                            B (the Cauchy point where B is not positive
//                            definite), and the ratio rho of the actual to
//                            the predicted decrease: accepted when
//                            rho > eta; Delta/4 when rho < 1/4 or rejected,
//                            min(2 Delta, Delta_max) when rho > 3/4 on the
//                            boundary, kept otherwise (notes "принят; Δ↑",
//                            "принят; Δ=", "принят; Δ↓", "отклонен; Δ↓").
//                            Every step writes a record (a rejected one at
//                            the same point). Logs |grad f| at each
//                            record's own point; stops when it is < eps,
//                            or when no step can be made (the model
//                            promises no decrease, or x + p rounds to x:
//                            a last record with the reason as its note,
//                            ended as by the tolerance, or as not_finite
//                            when the prediction is NaN). Plain f only.
//                            log.regions holds the radius at each record.
//                            Limit 9999; step_count = L.
//   gradient_descent         x -= alpha g.
//   momentum                 v = beta v - alpha g, x += v (v = 0 at first).
//   nesterov                 v = beta v - alpha g(x + beta v), x += v.
//   adam                     with t = 1, 2, ..., element by element
//                              m = beta1 m + (1 - beta1) g,
//                              v = beta2 v + (1 - beta2) g^2,
//                              x -= alpha (m / (1 - beta1^t)) /
//                                   (sqrt(v / (1 - beta2^t)) + epsilon).
//                            These four (g the gradient of f, or of the
//                            residual in a constrained run) log the norm at
//                            each record's own point and stop when it is
//                            < eps; a norm or an f that is not finite ends
//                            the run at once (not_finite). Limit 99999;
//                            step_count = L.
//   regular_simplex          reflects the worst vertex of a triangle with
//                            side 2 through the other two, keeps it when its
//                            gradient norm (residual with constraints) is
//                            smaller, otherwise halves the triangle toward
//                            the best vertex ("редукция"). Stops when the
//                            best vertex's antigradient norm is <= eps.
//                            Limit 999 steps; step_count = L.
//   nelder_mead              reflection 1, expansion 2 ("растяжение"),
//                            contraction 0.5 ("сжатие"), reduction 0.5
//                            ("редукция") of a triangle with side 2, ordered
//                            by f. Stops when the best vertex's gradient norm
//                            is <= eps. Limit 99999; step_count = L.
// The simplex runs have no start record: record i is the vertex step i
// produced, simplices[i] the triangle after it; a run that meets the
// tolerance ends with a record of the best vertex, which has no triangle.
//
// After every run step_count is the index of the last record written,
// simplex_count the number of triangles written, and stop tells how the run
// ended (the tolerance, the step limit, a singular matrix, or a NaN).
// Fixed: simplex edge 2, reduction factor 0.5; Nelder-Mead reflection 1,
// expansion 2, contraction 0.5. The trust region and the fixed-step methods
// read their settings from problem.methods.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/texts.h"
#include "numeric/vectors.h"

namespace relieflab {

// Everything a run reads: two runs with equal settings write the same log.
struct run_settings {
    relieflab::problem problem;
    constraint_set constraints;
    method_kind method = method_kind::steepest_descent;
    fixed_vector start;
};

// Equal bit for bit (a NaN setting equals the same NaN).
bool same_settings(const run_settings& a, const run_settings& b);

constexpr std::string_view singular_matrix_message =
    RELIEFLAB_TR_NOOP("relieflab::Messages", "матрица вырождена");

// What a run tells its owner while it runs. An empty hook hears nothing.
struct run_hooks {
    // Newton's method met a singular matrix; told before the run ends.
    std::function<void(std::string_view message)> singular_matrix;
};

void run_steepest_descent(const run_settings& settings, step_log& log);
void run_conjugate_gradients(const run_settings& settings, step_log& log);
// Newton's method, the generalized one when settings.method says so.
void run_newton(const run_settings& settings, step_log& log, const run_hooks& hooks = {});
// Davidon-Fletcher-Powell or BFGS, as settings.method says.
void run_quasi_newton(const run_settings& settings, step_log& log);
void run_trust_region(const run_settings& settings, step_log& log);
// Gradient descent, momentum, Nesterov or Adam, as settings.method says.
void run_fixed_step(const run_settings& settings, step_log& log);
void run_regular_simplex(const run_settings& settings, step_log& log);
void run_nelder_mead(const run_settings& settings, step_log& log);

// The three vertices ordered best, second, worst. sort_simplex orders by
// target_value in a plain run and by the norm of anti_gradient while
// constraints are active; sort_simplex_by_value always by target_value. With
// ordering values r1, r2, r3: b = 1 if r1 <= r2 else 2; if r_b > r3 the
// order is 3, b, other; otherwise b first, then 3 before the other of 1 and 2
// only when that one's value is greater than r3.
simplex sort_simplex(const objective& f, const simplex& v);
simplex sort_simplex_by_value(const objective& f, const simplex& v);

// Runs settings.method into the log; a value outside the catalogue runs
// nothing. Afterwards log.counts and the counts of the last record hold the
// evaluations of the function, the gradient and the Hessian that the run
// made (see below).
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
// Hessian. What a run writes into its log only for the table (the f of
// every record, the norm column of the simplex methods) is not counted.
void run_method(const run_settings& settings, step_log& log, const run_hooks& hooks = {});

// The start point of a run when the user has chosen none (the start point
// dialog's first values).
constexpr double default_start_x1 = -2.0;
constexpr double default_start_x2 = 1.0;

// How a run ends whose loop test failed on `measure` at a point where f is
// `value`: not_finite when either is not a finite number (a NaN fails every
// test; a gradient of 0 where f is NaN meets the tolerance only in
// appearance), otherwise tolerance.
run_stop ended_by(double measure, double value);

// True for the methods with settings of their own in problem.methods (the
// trust region and the four fixed-step methods).
bool has_own_settings(method_kind method);

// The step limit of a method (0 for a value outside the catalogue).
std::int32_t step_limit_of(method_kind method);
// True when `method` does not take the active constraints into account
// (Nelder-Mead and the trust region while any constraint is active).
bool ignores_constraints(method_kind method, const constraint_set& constraints);
// What the user should know about a run of `settings` that wrote `log`,
// empty when it met its tolerance: that it stopped at its step limit, that
// it ignored the active constraints, or that its arithmetic broke down.
// Several notices are joined with ". ".
std::string run_notice(const run_settings& settings, const step_log& log);

// The step at which each run stops at the latest.
constexpr std::int32_t gradient_step_limit = 9999;
constexpr std::int32_t newton_step_limit = 999;
constexpr std::int32_t regular_simplex_step_limit = 999;
constexpr std::int32_t nelder_mead_step_limit = 99999;
constexpr std::int32_t fixed_step_limit = 99999;

}  // namespace relieflab
