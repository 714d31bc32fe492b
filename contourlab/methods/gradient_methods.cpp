#include "methods/gradient_methods.h"

#include "resources/translation.h"

namespace contourlab {

// ---- conjugate gradients ---------------------------------------------------

conjugate_gradients_method::conjugate_gradients_method(std::uint8_t dimension)
    : line_search_method(dimension), d_(dimension, 1), g_(dimension, 1) {}

void conjugate_gradients_method::restart(const matrix& x) {
    function_.gradient(x, g_);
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
    if (a != 0) {
        line_search(x, d_);
        function_.gradient(x, g_);
        const long double b = dot(g_, g_);
        d_.scale(b / a);
        d_.subtract(g_);
        r = d_.norm();
    }
    if (since_reset_ == dimension_) {
        restart(x);
        note_ = LAB_TR("methods", "Сброс");
    } else {
        ++since_reset_;
    }
    return r;
}

// ---- DFP -------------------------------------------------------------------

davidon_fletcher_powell_method::davidon_fletcher_powell_method(std::uint8_t dimension)
    : line_search_method(dimension), h_(dimension, dimension), g_(dimension, 1) {}

void davidon_fletcher_powell_method::start(const matrix& x0) {
    for (int i = 1; i <= dimension_; ++i)
        for (int j = 1; j <= dimension_; ++j) h_.set(i, j, i == j ? 1 : 0);
    function_.gradient(x0, g_);
}

long double davidon_fletcher_powell_method::step(matrix& x) {
    matrix s = matrix::scaled(x, -1);    // -x_old, later s = x_new - x_old
    matrix p = matrix::product(h_, g_);  // the direction -H g, later y
    p.scale(-1);
    matrix a(x);  // x_old, later the move, later y^T
    line_search(x, p);
    a.subtract(x);
    long double r = a.norm();

    s.add(x);
    p.assign(g_);
    function_.gradient(x, g_);
    p.subtract(g_);
    p.scale(-1);  // y = g_new - g_old

    matrix st = matrix::transposed(s);
    const long double sigma = st.trace_product(p);  // s^T y
    if (sigma == 0) return 0;
    s.multiply(st);  // s s^T
    s.scale(1 / sigma);
    a.assign(p);
    a.transpose();                                                    // y^T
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

}  // namespace contourlab
