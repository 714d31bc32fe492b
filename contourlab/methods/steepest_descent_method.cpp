/*
 * Takes one steepest-descent step from x. The gradient is normalised to the unit antigradient d
 * and scaled by s = -(d.g)/(d^T H d). That step is added to x, and the step's length is returned.
 */
#include "methods/steepest_descent_method.h"

#include "algebra/float_faults.h"

namespace contourlab {

steepest_descent_method::steepest_descent_method(std::uint8_t dimension)
    : minimization_method(dimension), g_(dimension, 1), h_(dimension, dimension), g0_(dimension, 1) {}

long double steepest_descent_method::step(matrix& x) {
    function_.hessian(x, h_);
    function_.gradient(x, g_);
    g0_.assign(g_);
    const long double m = g_.norm();
    if (m == 0) return 0;
    g_.scale(-1 / m);
    long double t = 0;  // directional derivative d.g
    long double q = 0;  // curvature d^T H d
    for (int i = 1; i <= dimension_; ++i) {
        t += g_.get(i, 1) * g0_.get(i, 1);
        for (int j = 1; j <= dimension_; ++j) q += h_.get(i, j) * g_.get(i, 1) * g_.get(j, 1);
    }
    check_float_faults();
    if (t == 0 || q == 0) return 0;
    g_.scale(-t / q);
    // g0_ takes the old x, so old minus new leaves the displacement, whose norm is the step
    // length.
    g0_.assign(x);
    x.add(g_);
    g0_.subtract(x);
    return g0_.norm();
}

}  // namespace contourlab
