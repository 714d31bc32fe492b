#pragma once
// What the point where a run ended is, independent of why the run ended.
// A method stops on its own progress measure (|grad f|, a step length, the
// spread of the simplex's values), and a small measure does not make the
// point a minimum: steepest descent started on a ridge or at a maximum
// does not move, a simplex may shrink on a slope, a line search may find
// nothing better. The diagnosis looks at the end point itself:
//
// - the Hessian's eigenvalues l_low <= l_high classify it: both positive, a
//   minimum; both negative, a maximum; of opposite signs, a saddle point;
//   degenerate when |l| <= degenerate_share * max(|l_low|, |l_high|) for
//   either of them (a zero Hessian included). The test functions' Hessians
//   are evaluated with a relative error of about 1e-16, far below that
//   share;
// - f rose over the run: f at the end above f at the start;
// - |grad f| far above the tolerance: more than gradient_far_factor times
//   it, not a stationary point by any reading of the tolerance. The factor
//   is large because the simplex methods stop on the spread of the values
//   over the simplex, not on the gradient: near a minimum with curvature H
//   a simplex of side h has a spread of about H h^2 and a gradient of about
//   H h, so an ordinary end there has |grad f| near sqrt(H * tolerance);
// - the distance to the nearest known minimum (known_minima.h).
//
// Under constraints that the method takes into account the run looks for a
// minimum on the allowed set, where grad f need not vanish and the Hessian
// of f alone does not decide: no diagnosis is made.

#include <cstdint>
#include <optional>
#include <string>

#include "numeric/known_minima.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"

namespace relieflab {

enum class end_point_kind : std::uint8_t { minimum, saddle, maximum, degenerate };

struct end_diagnosis {
    // None when the Hessian cannot be formed at the end point, or the point,
    // f or its gradient there is not a finite number.
    std::optional<end_point_kind> kind;
    double low_eigenvalue = 0;  // of the Hessian there, low <= high
    double high_eigenvalue = 0;
    double start_value = 0;  // f at the start point
    double end_value = 0;    // f at the end point
    double gradient_norm = 0;
    double tolerance = 0;
    bool value_rose = false;    // end_value > start_value
    bool gradient_far = false;  // gradient_norm > gradient_far_factor * tolerance
    double distance = 0;        // to the nearest known minimum; NaN when none is known

    // Nothing to warn of: a minimum, f did not rise, |grad f| not far above
    // the tolerance.
    bool clean() const { return kind == end_point_kind::minimum && !value_rose && !gradient_far; }
};

inline constexpr double degenerate_share = 1e-6;
inline constexpr double gradient_far_factor = 10000;

// The eigenvalues of the symmetric 2x2 matrix [a b; b c], low first. The
// one of larger magnitude comes from the mean and the radius of the
// spectrum, the other as det / that one, so a small eigenvalue keeps its
// relative precision.
struct eigenvalue_pair {
    double low = 0;
    double high = 0;
};
eigenvalue_pair symmetric_eigenvalues(double a, double b, double c);

// The class of a point with these Hessian eigenvalues.
end_point_kind classify_eigenvalues(double low, double high);

// The diagnosis of the run of `settings` that wrote `log`; none when the
// log holds no run or the run works under constraints it takes into
// account. Nothing is counted as an evaluation.
std::optional<end_diagnosis> diagnose_end(const run_settings& settings, const step_log& log);

// "minimum", "saddle", "maximum", "degenerate": the runner's word.
std::string_view end_point_key(end_point_kind kind);
// "минимум", "седловая точка", "максимум", "вырожденная точка" (translated).
std::string end_point_text(end_point_kind kind);

// The diagnosis as the window says it, short: "седловая точка; f выросла;
// до минимума 0.48", or, when |grad f| is far above the tolerance, "не
// стационарная точка: |grad f| ≫ ε; ..." (translated).
std::string diagnosis_text(const end_diagnosis& d);
// What the window says after a run that met its tolerance at a point that
// is not a clean minimum: "Конечная точка: седловая точка; f выросла; до
// минимума 2.21" (translated); empty otherwise.
std::string end_point_notice(const run_settings& settings, const step_log& log);
// The runner's English notice, one line: "the end point is a saddle point
// (Hessian eigenvalues -2 and 5); f rose from 20.5 to 22; ...". Empty for a
// clean diagnosis.
std::string diagnosis_notice(const end_diagnosis& d);

}  // namespace relieflab
