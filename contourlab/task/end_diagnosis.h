#pragma once
// What the point where a run ended is, independent of why the run ended.
// A method stops on its own progress measure (a step length, a simplex's
// spread of values, |grad F|), and a small measure does not make the point
// a minimum: a step may be short because the line search found nothing
// better, a simplex may shrink on a slope, and a gradient method started at
// a maximum does not move at all. The diagnosis looks at the end point
// itself:
//
// - the Hessian's eigenvalues l_low <= l_high classify it: both positive, a
//   minimum; both negative, a maximum; of opposite signs, a saddle point;
//   degenerate when |l| <= degenerate_share * max(|l_low|, |l_high|) for
//   either of them (a zero Hessian included). The test functions'
//   Hessians are polynomials evaluated with a relative error of about
//   10^-18, far below that share, while the weakest genuine curvature of
//   the catalogue (Rosenbrock's valley, l_low / l_high = 4e-4 at (1, 1)) is
//   far above it;
// - F rose over the run: F at the end above F at the start;
// - |grad F| far above the tolerance: more than gradient_far_factor = 10^4
//   times it, i.e. not a stationary point by any reading of the tolerance.
//   The factor is that large because the simplex methods stop on the
//   spread of F over the simplex, not on the gradient: near a minimum with
//   curvature H a simplex of side h has a spread of about H h^2 and a
//   gradient of about H h, so an ordinary end there has |grad F| near
//   sqrt(H * tolerance), a few thousand times the tolerance on Rosenbrock's
//   walls (H about 1000);
// - the distance to the nearest known minimum (task/known_minima.h).
//
// The classification is the second-order test of a stationary point; at a
// point that is not stationary (|grad F| far above the tolerance) it only
// says how the function curves there, which is why both are reported.

#include <cstdint>
#include <optional>
#include <string>

#include "functions/objective_function.h"

namespace contourlab {

enum class end_point_kind : std::uint8_t { minimum, saddle, maximum, degenerate };

struct end_diagnosis {
    // None when the Hessian cannot be computed at the end point (a
    // floating-point fault, a point that is not finite).
    std::optional<end_point_kind> kind;
    long double low_eigenvalue = 0;  // of the Hessian there, low <= high
    long double high_eigenvalue = 0;
    long double start_value = 0;  // F at the start point
    long double end_value = 0;    // F at the end point
    long double gradient_norm = 0;
    long double tolerance = 0;
    bool value_rose = false;    // end_value > start_value
    bool gradient_far = false;  // gradient_norm > gradient_far_factor * tolerance
    bool has_minimum = false;   // a known minimum exists
    long double distance = 0;   // to the nearest known minimum

    // Nothing to warn of: a minimum, F did not rise, |grad F| not far above
    // the tolerance.
    bool clean() const { return kind == end_point_kind::minimum && !value_rose && !gradient_far; }
};

inline constexpr long double degenerate_share = 1e-6L;
inline constexpr long double gradient_far_factor = 10000;

// The eigenvalues of the symmetric 2x2 matrix [a b; b c], low first. The
// one of larger magnitude comes from the mean and the radius of the
// spectrum, the other as det / that one, so a small eigenvalue keeps its
// relative precision.
struct eigenvalue_pair {
    long double low = 0;
    long double high = 0;
};
eigenvalue_pair symmetric_eigenvalues(long double a, long double b, long double c);

// The class of a point with these Hessian eigenvalues.
end_point_kind classify_eigenvalues(long double low, long double high);

// The diagnosis of a run that went from F = start_value to `end`, where F
// is end_value and |grad F| gradient_norm, with this stop tolerance. The
// Hessian is evaluated through `function` (bound; counted if its descriptor
// counts, so pass an uncounted one); the caller's floating-point flags are
// kept.
end_diagnosis diagnose_end(const function_descriptor& function, point2 end, long double start_value,
                           long double end_value, long double gradient_norm, long double tolerance);

// "minimum", "saddle", "maximum", "degenerate": the runner's word.
std::string end_point_key(end_point_kind kind);
// "минимум", "седловая точка", "максимум", "вырожденная точка".
std::string end_point_text(end_point_kind kind);

// The diagnosis as the window says it, short: the kind of a stationary
// point ("минимум", "седловая точка; F выросла; до минимума 0,48") or, when
// |grad F| is far above the tolerance, that the point is not stationary
// ("не стационарная точка: |∇F| ≫ ε; до минимума 1,426"); numbers with the
// given decimal point. Without the distance where it stands beside it (the
// comparison's own column).
std::string diagnosis_text(const end_diagnosis& d, char decimal_point, bool with_distance = true);
// The same in full for a tooltip: the eigenvalues, F at both ends, |grad F|
// against the tolerance, one statement a line.
std::string diagnosis_details(const end_diagnosis& d, char decimal_point);
// The runner's English notice, one line: "the end point is a saddle point
// (Hessian eigenvalues -2 and 5); F rose from 20.5 to 22; ...", or "the end
// point is not a stationary point: |grad F| = 7.125 is far above the
// tolerance 1e-05 (...)". Empty for a clean diagnosis.
std::string diagnosis_notice(const end_diagnosis& d);

}  // namespace contourlab
