/*
 * Each step takes the gradient and a fresh Hessian at x and inverts the Hessian. A failed
 * inversion ends the step with 0 and leaves x unmoved.
 */
#include "methods/newton_methods.h"

namespace contourlab {

newton_method::newton_method(std::uint8_t dimension) : minimization_method(dimension), g_(dimension, 1) {}

long double newton_method::step(matrix& x) {
    function_.gradient(x, g_);
    matrix h(dimension_, dimension_);
    function_.hessian(x, h);
    // A measure of 0 is at or below any non-negative tolerance, so a singular Hessian makes the
    // caller stop.
    if (!h.invert()) return 0;
    h.multiply(g_);  // H^-1 g
    h.scale(-1);
    x.add(h);
    return h.norm();
}

generalized_newton_method::generalized_newton_method(std::uint8_t dimension)
    : line_search_method(dimension), g_(dimension, 1), x_old_(dimension, 1) {}

long double generalized_newton_method::step(matrix& x) {
    function_.gradient(x, g_);
    matrix h(dimension_, dimension_);
    function_.hessian(x, h);
    x_old_.assign(x);
    // x_old_ is copied before the inversion test, so the early return leaves it set but unused.
    if (!h.invert()) return 0;
    h.multiply(g_);
    h.scale(-1);  // the Newton step
    line_search(x, h);
    // x_old_ becomes the old point minus the new one; for example, (1,1) to (0.5,1) gives (0.5,0),
    // and its norm is returned.
    x_old_.subtract(x);
    return x_old_.norm();
}

}  // namespace contourlab
