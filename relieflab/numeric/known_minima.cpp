#include "numeric/known_minima.h"

#include <cmath>
#include <limits>

namespace relieflab {

namespace {

bool all_finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

known_minima one(double x1, double x2, double value) {
    known_minima m;
    m.count = 1;
    m.x1[0] = x1;
    m.x2[0] = x2;
    m.value = value;
    return m;
}

// The products 4ab and c^2 of the form's determinant are normal doubles
// (or exact zeros): computed in double they lose nothing but rounding.
// Otherwise (coefficients far from 1) the determinant and what divides by it
// are computed in extended precision, whose range holds the product of any
// two doubles; the results are those of before wherever double sufficed.
bool double_determinant_suffices(double a, double b, double c) {
    const auto normal = [](double product, bool zero_factor) {
        return zero_factor || std::isnormal(product);
    };
    return normal(4.0 * a * b, a == 0.0 || b == 0.0) && normal(c * c, c == 0.0);
}

known_minima quadratic_minima(const problem& p) {
    const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
    if (!all_finite({a, b, c, d, e, f}) || !(a > 0.0) || !definite_form(a, b, c)) return {};
    const fixed_vector m = quadratic_stationary_point(p);
    return one(m(1), m(2), target_value(p, m));
}

known_minima biquadratic_minima(const problem& p) {
    const auto& [a, b, c, d, e, f] = p.coefficients.biquadratic;
    if (!all_finite({a, b, c, d, e, f}) || !(a > 0.0) || !(c > 0.0) || !(b > -2.0 * std::sqrt(a * c)))
        return {};
    auto q = [&](double u, double v) { return a * u * u + b * u * v + c * v * v + d * u + e * v + f; };
    // The candidates in the quadrant u, v >= 0: the corner, the least
    // points of the two edges, the stationary point inside.
    double best_u = 0.0, best_v = 0.0, best = q(0.0, 0.0);
    auto consider = [&](double u, double v) {
        if (!(u >= 0.0 && v >= 0.0) || !std::isfinite(u) || !std::isfinite(v)) return;
        const double value = q(u, v);
        if (value < best) best = value, best_u = u, best_v = v;
    };
    consider(0.0, -e / (2.0 * c));
    consider(-d / (2.0 * a), 0.0);
    const double det = 4.0 * a * c - b * b;
    if (det != 0.0) consider((b * e - 2.0 * c * d) / det, (b * d - 2.0 * a * e) / det);

    const double r1 = std::sqrt(best_u), r2 = std::sqrt(best_v);
    known_minima m;
    for (const double s1 : {1.0, -1.0}) {
        if (s1 < 0 && r1 == 0.0) continue;
        for (const double s2 : {1.0, -1.0}) {
            if (s2 < 0 && r2 == 0.0) continue;
            m.x1[m.count] = s1 * r1;
            m.x2[m.count] = s2 * r2;
            ++m.count;
        }
    }
    m.value = target_value(p, make_vector(2, r1, r2));
    return m;
}

known_minima rosenbrock_minima(const problem& p) {
    const auto& [a, b, c, d, e] = p.coefficients.rosenbrock;
    if (!all_finite({a, b, c, d, e}) || !(a > 0.0) || !(c > 0.0) || b == 0.0 || d == 0.0) return {};
    const double x1 = -e / d;
    return one(x1, -(x1 * x1) / b, 0.0);
}

}  // namespace

fixed_vector quadratic_stationary_point(const problem& p) {
    const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
    if (double_determinant_suffices(a, b, c)) {
        const double det4 = 4.0 * a * b - c * c;
        return make_vector(2, (c * e - 2.0 * b * d) / det4, (c * d - 2.0 * a * e) / det4);
    }
    using extended = long double;
    const extended det4 = 4.0L * a * b - extended(c) * c;
    return make_vector(2, static_cast<double>((extended(c) * e - 2.0L * b * d) / det4),
                       static_cast<double>((extended(c) * d - 2.0L * a * e) / det4));
}

bool definite_form(double a, double b, double c) {
    if (double_determinant_suffices(a, b, c)) return 4.0 * a * b - c * c > 0.0;
    return 4.0L * a * b - static_cast<long double>(c) * c > 0.0L;
}

known_minima function_minima(const problem& p) {
    if (!p.function) return {};
    switch (*p.function) {
        case function_kind::quadratic: return quadratic_minima(p);
        case function_kind::biquadratic: return biquadratic_minima(p);
        case function_kind::rosenbrock: return rosenbrock_minima(p);
    }
    return {};
}

double distance_to_nearest(const known_minima& minima, double x1, double x2) {
    if (minima.count == 0) return std::numeric_limits<double>::quiet_NaN();
    double nearest = std::numeric_limits<double>::infinity();
    for (int k = 0; k < minima.count; ++k) {
        const double distance = std::hypot(x1 - minima.x1[k], x2 - minima.x2[k]);
        if (std::isnan(distance)) return distance;  // a point that is not a number
        if (distance < nearest) nearest = distance;
    }
    return nearest;
}

}  // namespace relieflab
