/*
 * Implements conjugate gradients, DFP and BFGS, each handing a direction to line_search and then
 * updating its own state from the new gradient. DFP and BFGS share search_along_estimate, which
 * searches along -H g and returns the differences s and y that each uses to update the estimate
 * h_.
 */
#include "methods/gradient_methods.h"

#include "resources/translation.h"

namespace contourlab {

// ---- conjugate gradients ---------------------------------------------------

conjugate_gradients_method::conjugate_gradients_method(std::uint8_t dimension)
    : line_search_method(dimension), d_(dimension, 1), g_(dimension, 1) {}

void conjugate_gradients_method::restart(const matrix& x) {
    function_.gradient(x, g_);
    // The first direction after a start or a restart is -g, the steepest descent.
    d_.assign(g_);
    d_.scale(-1);
    since_reset_ = 0;
}

void conjugate_gradients_method::start(const matrix& x0) {
    minimization_method::start(x0);
    restart(x0);
}

long double conjugate_gradients_method::step(matrix& x) {
    const long double a = dot(g_, g_);
    note_.clear();
    long double r = 0;
    // A zero gradient skips the search and gives measure 0, but the restart count still advances.
    if (a != 0) {
        line_search(x, d_);
        function_.gradient(x, g_);
        const long double b = dot(g_, g_);
        // a was taken before the search, so b/a is the ratio of the new squared gradient length to
        // the old.
        d_.scale(b / a);
        d_.subtract(g_);
        r = d_.norm();
    }
    // With dimension 2 the count goes 0, 1, 2 over steps 1 and 2 and equals 2 at step 3, which
    // restarts and resets it; r still reports the direction from before the restart.
    if (since_reset_ == dimension_) {
        restart(x);
        note_ = LAB_TR("methods", "Сброс");
    } else {
        ++since_reset_;
    }
    return r;
}

// ---- quasi-Newton ----------------------------------------------------------

quasi_newton_method::quasi_newton_method(std::uint8_t dimension)
    : line_search_method(dimension), h_(dimension, dimension), g_(dimension, 1) {}

void quasi_newton_method::start(const matrix& x0) {
    minimization_method::start(x0);
    for (int i = 1; i <= dimension_; ++i)
        for (int j = 1; j <= dimension_; ++j) h_.set(i, j, i == j ? 1 : 0);
    function_.gradient(x0, g_);
}

long double quasi_newton_method::search_along_estimate(matrix& x, matrix& s, matrix& y) {
    s.assign(x);
    s.scale(-1);                         // -x_old, later s = x_new - x_old
    matrix p = matrix::product(h_, g_);  // the direction -H g
    p.scale(-1);
    // a copies x_old before the search moves x; x_old - x_new has the same length as the move.
    matrix a(x);  // x_old, later the move
    line_search(x, p);
    a.subtract(x);
    const long double r = a.norm();

    s.add(x);
    // y holds g_old, then g_old - g_new, which is negated; from here on g_ is the new gradient.
    y.assign(g_);
    function_.gradient(x, g_);
    y.subtract(g_);
    y.scale(-1);  // y = g_new - g_old
    return r;
}

// ---- DFP -------------------------------------------------------------------

davidon_fletcher_powell_method::davidon_fletcher_powell_method(std::uint8_t dimension)
    : quasi_newton_method(dimension) {}

long double davidon_fletcher_powell_method::step(matrix& x) {
    matrix s(dimension_, 1), p(dimension_, 1);
    const long double r = search_along_estimate(x, s, p);  // p = y

    matrix st = matrix::transposed(s);
    const long double sigma = st.trace_product(p);  // s^T y
    // x has already moved here; returning 0 with H unchanged lets the caller's tolerance end the
    // run.
    if (sigma == 0) return 0;
    // s is turned in place into s s^T / sigma, and p from y into y y^T, so no new matrices are
    // needed for those terms.
    s.multiply(st);  // s s^T
    s.scale(1 / sigma);
    const matrix a = matrix::transposed(p);                           // y^T
    const long double tau = matrix::product(h_, p).trace_product(a);  // y^T H y
    if (tau == 0) return 0;
    p.multiply(a);  // y y^T
    matrix d = matrix::product(h_, p);
    d.multiply(h_);  // H y y^T H
    d.scale(1 / tau);
    h_.add(s);
    h_.subtract(d);
    return r;
}

// ---- BFGS ------------------------------------------------------------------

bfgs_method::bfgs_method(std::uint8_t dimension) : quasi_newton_method(dimension) {}

long double bfgs_method::step(matrix& x) {
    note_.clear();
    matrix s(dimension_, 1), y(dimension_, 1);
    search_along_estimate(x, s, y);
    const long double sigma = dot(s, y);
    // The negated test also catches a NaN sigma; x and g_ have moved even though H is kept.
    if (!(sigma > 0)) {
        note_ = LAB_TR("methods", "sᵀy ≤ 0: H та же");
        return g_.norm();
    }
    const matrix hy = matrix::product(h_, y);
    const long double tau = dot(y, hy);  // y^T H y
    const matrix st = matrix::transposed(s);
    matrix ss = matrix::product(s, st);  // s s^T
    // The coefficient (sigma + tau)/sigma^2 of s s^T in the expanded BFGS formula.
    ss.scale((sigma + tau) / (sigma * sigma));
    matrix cross = matrix::product(hy, st);  // H y s^T
    cross.add(matrix::transposed(cross));    // + s y^T H (H symmetric)
    cross.scale(1 / sigma);
    h_.add(ss);
    h_.subtract(cross);
    return g_.norm();
}

}  // namespace contourlab
