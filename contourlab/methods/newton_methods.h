#pragma once
// Second-order methods with the exact Hessian, inverted by matrix::invert.

#include "algebra/matrix.h"
#include "methods/line_search_method.h"

namespace contourlab {

// Newton's method.
//
// Algorithm: x := x - H(x)^-1 g(x), the minimiser (or other stationary
// point) of the local quadratic model. A Hessian that is not positive
// definite is inverted all the same, so the step may lead to a maximum or
// a saddle.
// Progress measure: the length of the Newton step; 0 (and no move) when
// the Hessian is singular.
// Stop rule: the measure at or below the caller's tolerance.
// Parameters: none.
class newton_method : public minimization_method {
public:
    explicit newton_method(std::uint8_t dimension);

    long double step(matrix& x) override;

private:
    matrix g_;  // gradient
};

// Generalised Newton method.
//
// Algorithm: the Newton step p = -H(x)^-1 g(x) is a search direction; the
// line search minimises f on the segment [x, x + p].
// Progress measure: the length of the move; 0 (and no move) when the
// Hessian is singular.
// Stop rule: the measure at or below the caller's tolerance, or the
// caller's cycle check.
// Parameters: those of the line search (segments 20, tolerance 0.0001,
// uniform iteration).
class generalized_newton_method : public line_search_method {
public:
    explicit generalized_newton_method(std::uint8_t dimension);

    long double step(matrix& x) override;

private:
    matrix g_;      // gradient
    matrix x_old_;  // the point before the step, then the move
};

}  // namespace contourlab
