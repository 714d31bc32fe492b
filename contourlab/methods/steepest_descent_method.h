#pragma once
// Steepest descent with the step of the local quadratic model.
//
// Algorithm: at x take the gradient g and the Hessian H, the unit
// antigradient d = -g/|g|, and step to x + s d with s = -(d.g)/(d^T H d),
// the minimiser of the second-order model along d. The sign of the
// curvature d^T H d is not checked: where f curves downward along d the
// step goes uphill.
// Progress measure: the length of the step taken; 0 (and no move) when the
// gradient vanishes or the model is degenerate (d.g = 0 or d^T H d = 0).
// Stop rule: the caller ends the run when the measure falls to its tolerance.
// Parameters: none. One gradient and one Hessian per step, no values.

#include "algebra/matrix.h"
#include "methods/minimization_method.h"

namespace contourlab {

class steepest_descent_method : public minimization_method {
public:
    explicit steepest_descent_method(std::uint8_t dimension);

    long double step(matrix& x) override;

private:
    matrix g_;   // gradient, then the unit direction, then the step
    matrix h_;   // Hessian
    matrix g0_;  // copy of the gradient, then the displacement
};

}  // namespace contourlab
