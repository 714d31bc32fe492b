#include "numeric/known_minima.h"

#include <cmath>
#include <limits>

#include "numeric/problem.h"

namespace relieflab {

namespace {

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

KnownMinima One(double x1, double x2, double value) {
    KnownMinima m;
    m.Count = 1;
    m.X1[0] = x1;
    m.X2[0] = x2;
    m.Value = value;
    return m;
}

KnownMinima QuadraticMinima() {
    const auto& [a, b, c, d, e, f] = QuadCoef;
    if (!AllFinite({a, b, c, d, e, f}) || !(a > 0.0) || !(4.0 * a * b - c * c > 0.0)) return {};
    const TVector m = QuadraticStationaryPoint();
    const UncountedEvaluations uncounted;
    return One(m(1), m(2), TargetValue(m));
}

KnownMinima BiquadraticMinima() {
    const auto& [a, b, c, d, e, f] = BiquadCoef;
    if (!AllFinite({a, b, c, d, e, f}) || !(a > 0.0) || !(c > 0.0) || !(b > -2.0 * std::sqrt(a * c)))
        return {};
    auto q = [&](double u, double v) { return a * u * u + b * u * v + c * v * v + d * u + e * v + f; };
    // The candidates in the quadrant u, v >= 0: the corner, the least
    // points of the two edges, the stationary point inside.
    double bestU = 0.0, bestV = 0.0, best = q(0.0, 0.0);
    auto consider = [&](double u, double v) {
        if (!(u >= 0.0 && v >= 0.0) || !std::isfinite(u) || !std::isfinite(v)) return;
        const double value = q(u, v);
        if (value < best) best = value, bestU = u, bestV = v;
    };
    consider(0.0, -e / (2.0 * c));
    consider(-d / (2.0 * a), 0.0);
    const double det = 4.0 * a * c - b * b;
    if (det != 0.0) consider((b * e - 2.0 * c * d) / det, (b * d - 2.0 * a * e) / det);

    const double r1 = std::sqrt(bestU), r2 = std::sqrt(bestV);
    KnownMinima m;
    for (const double s1 : {1.0, -1.0}) {
        if (s1 < 0 && r1 == 0.0) continue;
        for (const double s2 : {1.0, -1.0}) {
            if (s2 < 0 && r2 == 0.0) continue;
            m.X1[m.Count] = s1 * r1;
            m.X2[m.Count] = s2 * r2;
            ++m.Count;
        }
    }
    const UncountedEvaluations uncounted;
    m.Value = TargetValue(MakeVector(2, r1, r2));
    return m;
}

KnownMinima RosenbrockMinima() {
    const auto& [a, b, c, d, e] = RosenCoef;
    if (!AllFinite({a, b, c, d, e}) || !(a > 0.0) || !(c > 0.0) || b == 0.0 || d == 0.0) return {};
    const double x1 = -e / d;
    return One(x1, -(x1 * x1) / b, 0.0);
}

}  // namespace

TVector QuadraticStationaryPoint() {
    const auto& [a, b, c, d, e, f] = QuadCoef;
    const double det4 = 4.0 * a * b - c * c;
    return MakeVector(2, (c * e - 2.0 * b * d) / det4, (c * d - 2.0 * a * e) / det4);
}

KnownMinima FunctionMinima() {
    switch (FuncKind) {
        case FuncQuadratic: return QuadraticMinima();
        case FuncBiquadratic: return BiquadraticMinima();
        case FuncRosenbrock: return RosenbrockMinima();
        default: return {};
    }
}

double DistanceToNearest(const KnownMinima& minima, double x1, double x2) {
    if (minima.Count == 0) return std::numeric_limits<double>::quiet_NaN();
    double nearest = std::numeric_limits<double>::infinity();
    for (int k = 0; k < minima.Count; ++k) {
        const double distance = std::hypot(x1 - minima.X1[k], x2 - minima.X2[k]);
        if (std::isnan(distance)) return distance;  // a point that is not a number
        if (distance < nearest) nearest = distance;
    }
    return nearest;
}

}  // namespace relieflab
