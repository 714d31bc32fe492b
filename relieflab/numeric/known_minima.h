#pragma once
// The minima of the problem's function that are known in closed form for the
// current coefficients, for measuring how far a run ended from the answer
// and how far its values are above the least one.
//
//   quadratic    positive definite (a > 0, 4ab > c^2): the one minimum
//                m = ((c e - 2 b d), (c d - 2 a e)) / (4ab - c^2).
//   biquadratic  f = q(u, v) with u = x1^2, v = x2^2 and the quadratic
//                q = a u^2 + b u v + c v^2 + d u + e v + f over u, v >= 0.
//                When q grows in every direction of that quadrant
//                (a > 0, c > 0, b > -2 sqrt(ac)) its least value lies at one
//                of the points where the gradient of q vanishes inside the
//                quadrant, along one of its edges, or at the corner; the
//                lowest of those that lie in the quadrant is (u*, v*), and
//                the minima of f are (+-sqrt u*, +-sqrt v*): up to four.
//   Rosenbrock   a > 0, c > 0, b != 0, d != 0: f >= 0 with f = 0 exactly at
//                x1 = -e/d, x2 = -x1^2/b.
// Other coefficient sets (unbounded below, or minima along a whole curve)
// and a problem without a function have no known minimum. Nothing here is
// counted as an evaluation of the function.

#include <array>

#include "numeric/problem.h"
#include "numeric/vectors.h"

namespace relieflab {

struct known_minima {
    int count = 0;  // 0: none known
    std::array<double, 4> x1{};
    std::array<double, 4> x2{};
    double value = 0;  // the least value of f, shared by all of them
};

known_minima function_minima(const problem& p);

// The stationary point of the quadratic function (its minimum when it is
// positive definite): the formula above, whatever the coefficients.
fixed_vector quadratic_stationary_point(const problem& p);

// 4ab > c^2: the quadratic form a x1^2 + c x1 x2 + b x2^2 is definite (and
// positive definite with a > 0). Tested without under- or overflow: 4ab of
// 1e-300 and 1e-300 is 0 in double, yet the form is positive definite.
bool definite_form(double a, double b, double c);

// The distance from (x1, x2) to the nearest of the minima; NaN when none is
// known.
double distance_to_nearest(const known_minima& minima, double x1, double x2);

}  // namespace relieflab
