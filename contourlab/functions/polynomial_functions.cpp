/*
 * Implements the three test functions as polynomials over a coefficient vector filled by
 * set_defaults. Each level_roots rewrites f(x1, x2) = level as a quadratic in one unknown and
 * hands it to solve_quadratic through roots_into. Both the single and the many-abscissae entry
 * points share roots_into, so the sweep loop can inline it. The biquadratic reuses the quadratic's
 * coefficients and root solver, substituting x1^2 and taking square roots of the results, so its
 * set_defaults must run the quadratic's first.
 */
#include "functions/polynomial_functions.h"

#include <cmath>

#include "algebra/matrix.h"

namespace contourlab {

// ---- quadratic -------------------------------------------------------------

quadratic_function::quadratic_function() { quadratic_function::set_defaults(); }

void quadratic_function::set_defaults() {
    const long double root5 = std::sqrt(5.0L);
    // With these defaults the Hessian is [[12, -4], [-4, 6]] and b = (4√5, 8√5), so the minimum
    // comes out at s = (-√5, -2√5).
    coefficients_ = {6, -4, 3, root5 * 4, root5 * 8, 22};
    const auto& a = coefficients_;
    // The minimum solves H s = -b with H the (constant) Hessian.
    matrix b(2, 1);
    b.set(1, 1, a[3]);
    b.set(2, 1, a[4]);
    matrix h(2, 2);
    h.set(1, 1, a[0] * 2);
    h.set(1, 2, a[1]);
    h.set(2, 1, a[1]);
    h.set(2, 2, a[2] * 2);
    matrix s(2, 1);
    // If H cannot be inverted, s keeps its constructed value and becomes the solution.
    if (h.invert()) {
        h.multiply(b);
        h.scale(-1);
        s.add(h);
    }
    solution_ = {s.get(1, 1), s.get(2, 1)};
}

long double quadratic_function::value(const matrix& p) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    return pow2(x1) * a[0] + x2 * (x1 * a[1]) + pow2(x2) * a[2] + x1 * a[3] + x2 * a[4] + a[5];
}

matrix& quadratic_function::gradient(const matrix& p, matrix& g) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    g.set(1, 1, x1 * (a[0] * 2) + x2 * a[1] + a[3]);
    g.set(2, 1, x1 * a[1] + x2 * (a[2] * 2) + a[4]);
    return g;
}

matrix& quadratic_function::hessian(const matrix&, matrix& h) const {
    const auto& a = coefficients_;
    h.set(1, 1, a[0] * 2);
    h.set(1, 2, a[1]);
    h.set(2, 1, a[1]);
    h.set(2, 2, a[2] * 2);
    return h;
}

inline void quadratic_function::roots_into(level_solution& r, long double x1, long double level) const {
    const auto& a = coefficients_;
    // The quadratic in x2 has A = a2, B = a1 x1 + a4 and C = a0 x1^2 + a3 x1 + a5 - level. Writing
    // straight into roots[1] and roots[2] leaves any entries beyond count holding old data.
    r.count = std::int8_t(solve_quadratic(
        a[2], x1 * a[1] + a[4], pow2(x1) * a[0] + (a[5] - level) + x1 * a[3], r.roots[1], r.roots[2]));
    r.ends = 2;
}

level_solution quadratic_function::level_roots(long double x1, long double level) const {
    level_solution r;
    roots_into(r, x1, level);
    return r;
}

[[gnu::flatten]] void quadratic_function::level_roots_many(std::span<const long double> x1, long double level,
                                                           level_solution* out) const {
    for (std::size_t i = 0; i < x1.size(); ++i) roots_into(out[i], x1[i], level);
}

// ---- biquadratic -----------------------------------------------------------

biquadratic_function::biquadratic_function() { biquadratic_function::set_defaults(); }

void biquadratic_function::set_defaults() {
    // Must run first: it fills coefficients_ and solution_, which the next lines transform.
    quadratic_function::set_defaults();
    // The quadratic's minimum s is at negative coordinates; in t = x^2 the
    // minimum of the biquadratic sits at t = -s.
    solution_ = {std::sqrt(-solution_.x1), std::sqrt(-solution_.x2)};
    // With the linear coefficients negated, the biquadratic in t = (x1^2, x2^2) has its minimum at
    // -s rather than at s.
    coefficients_[3] = -coefficients_[3];
    coefficients_[4] = -coefficients_[4];
}

long double biquadratic_function::value(const matrix& p) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    return pow4(x1) * a[0] + pow2(x1) * a[1] * pow2(x2) + pow4(x2) * a[2] + pow2(x1) * a[3] +
           pow2(x2) * a[4] + a[5];
}

matrix& biquadratic_function::gradient(const matrix& p, matrix& g) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    g.set(1, 1, pow3(x1) * (a[0] * 4) + pow2(x2) * (x1 * (a[1] * 2)) + x1 * (a[3] * 2));
    g.set(2, 1, x2 * (pow2(x1) * (a[1] * 2)) + pow3(x2) * (a[2] * 4) + x2 * (a[4] * 2));
    return g;
}

matrix& biquadratic_function::hessian(const matrix& p, matrix& h) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    const long double h12 = x2 * (x1 * (a[1] * 4));
    h.set(1, 1, pow2(x1) * (a[0] * 12) + pow2(x2) * (a[1] * 2) + a[3] * 2);
    h.set(1, 2, h12);
    h.set(2, 1, h12);
    h.set(2, 2, pow2(x1) * (a[1] * 2) + pow2(x2) * (a[2] * 12) + a[4] * 2);
    return h;
}

inline void biquadratic_function::roots_into(level_solution& r, long double x1, long double level) const {
    // The quadratic's equation with u = x1^2 gives the roots t = x2^2.
    quadratic_function::roots_into(r, pow2(x1), level);
    // Starting at 0 tags a lone x2 = 0 root, no roots and the degenerate count -1 alike.
    r.ends = 0;
    if (r.count == 1) {
        // A single root t must be 0, giving x2 = 0; any other single root throws
        // e_function_description.
        if (r.roots[1] != 0) throw e_function_description();
    } else if (r.count == 2) {
        // With the default A = a2 = 3 > 0, roots[1] is the larger t, so if it is negative both are
        // and no x2 exists. Example: x1 = 0 and level = 22 give 3t^2 - 8√5 t = 0, so t = 16√5/6
        // and 0, hence x2 ≈ 2.442 and 0 with ends 2.
        if (r.roots[1] >= 0) {
            r.roots[1] = std::sqrt(r.roots[1]);
            if (r.roots[2] >= 0) {
                r.roots[2] = std::sqrt(r.roots[2]);
                r.ends = 2;
            } else {
                // Only the larger t is usable: one root x2 = sqrt(t), tagged 1 (append).
                r.count = 1;
                r.ends = 1;
            }
        } else {
            r.count = 0;
        }
    }
}

level_solution biquadratic_function::level_roots(long double x1, long double level) const {
    level_solution r;
    roots_into(r, x1, level);
    return r;
}

[[gnu::flatten]] void biquadratic_function::level_roots_many(std::span<const long double> x1,
                                                             long double level, level_solution* out) const {
    for (std::size_t i = 0; i < x1.size(); ++i) roots_into(out[i], x1[i], level);
}

// ---- Rosenbrock ------------------------------------------------------------

rosenbrock_function::rosenbrock_function() { rosenbrock_function::set_defaults(); }

// f is zero, its minimum, at x1 = a1 and x2 = a1^2/a2, which is (1, 1) here.
void rosenbrock_function::set_defaults() { coefficients_ = {100, 1, 1}; }

long double rosenbrock_function::value(const matrix& p) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    return pow2(pow2(x1) - x2 * a[2]) * a[0] + pow2(x1 - a[1]);
}

matrix& rosenbrock_function::gradient(const matrix& p, matrix& g) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    g.set(1, 1, pow3(x1) * (a[0] * 4) - x2 * (x1 * (a[0] * 4)) * a[2] + x1 * 2 - a[1] * 2);
    g.set(2, 1, (x2 * a[2] - pow2(x1)) * (a[0] * 2) * a[2]);
    return g;
}

matrix& rosenbrock_function::hessian(const matrix& p, matrix& h) const {
    const auto& a = coefficients_;
    const long double x1 = p.get(1, 1), x2 = p.get(2, 1);
    const long double h12 = x1 * (a[0] * -4) * a[2];
    h.set(1, 1, pow2(x1) * (a[0] * 12) - x2 * (a[0] * 4) * a[2] + 2);
    h.set(1, 2, h12);
    h.set(2, 1, h12);
    h.set(2, 2, (a[0] * 2) * a[2] * a[2]);
    return h;
}

inline void rosenbrock_function::roots_into(level_solution& r, long double x1, long double level) const {
    // In y = a2 x2 the level equation is a0 y^2 - 2 a0 x1^2 y + (a0 x1^4 + (x1 - a1)^2 - level) = 0.
    const auto& a = coefficients_;
    // Example with the defaults, x1 = 1 and level = 0: A = 100, B = -200 and C = 100 + 1 - 2 + 1 =
    // 100. The discriminant is 0, so there is one root, y = 1, giving x2 = 1, the minimum.
    r.count = std::int8_t(solve_quadratic(a[0], pow2(x1) * (a[0] * -2),
                                          pow4(x1) * a[0] + pow2(x1) - x1 * (a[1] * 2) + pow2(a[1]) - level,
                                          r.roots[1], r.roots[2]));
    // Converts y back to x2 = y/a2. The loop runs only for count 1 or 2, and zero roots are left
    // as they are.
    for (int i = 1; i <= r.count; ++i)
        if (r.roots[i] != 0) r.roots[i] /= a[2];
    r.ends = 2;
}

level_solution rosenbrock_function::level_roots(long double x1, long double level) const {
    level_solution r;
    roots_into(r, x1, level);
    return r;
}

[[gnu::flatten]] void rosenbrock_function::level_roots_many(std::span<const long double> x1,
                                                            long double level, level_solution* out) const {
    for (std::size_t i = 0; i < x1.size(); ++i) roots_into(out[i], x1[i], level);
}

}  // namespace contourlab
