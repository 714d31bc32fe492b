#include "numeric/problem.h"

#include "numeric/constraints.h"

namespace relieflab {

std::uint8_t FuncKind = FuncNone;
std::uint8_t MethodKind = 0;
QuadCoefs QuadCoef = StartQuadCoef;
BiquadCoefs BiquadCoef = StartBiquadCoef;
RosenCoefs RosenCoef = StartRosenCoef;
double Epsilon = 0.001;
std::uint8_t LineSearchKind = 0;
std::array<double, 3> LineSearchStep = {0.001, 0.001, 0.001};

namespace {

constexpr std::string_view FunctionNames[] = {"Квадратичная", "Биквадратичная", "Розенброка"};
constexpr std::string_view MethodNames[] = {
    "Наискорейшего спуска", "Сопряженных градиентов", "Ньютона", "Ньютона обобщенный",
    "Девидона-Флетчера-Пауэла", "Регулярного симплекса", "Деформируемого многогранника"};

}  // namespace

std::string_view FunctionName(int kind) {
    return kind >= 0 && kind < 3 ? FunctionNames[kind] : std::string_view();
}

std::string_view MethodName(int kind) {
    return kind >= 0 && kind < 7 ? MethodNames[kind] : std::string_view();
}

void LoadDefaultCoefficients() {
    QuadCoef = DefaultQuadCoef;
    BiquadCoef = DefaultBiquadCoef;
    RosenCoef = DefaultRosenCoef;
}

double TargetValue(TVector x) {
    const double x1 = x(1), x2 = x(2);
    switch (FuncKind) {
    case FuncQuadratic: {
        const auto& [a, b, c, d, e, f] = QuadCoef;
        return a * x1 * x1 + b * x2 * x2 + c * x1 * x2 + d * x1 + e * x2 + f;
    }
    case FuncBiquadratic: {
        const auto& [a, b, c, d, e, f] = BiquadCoef;
        const double s1 = x1 * x1, s2 = x2 * x2;
        return a * s1 * s1 + b * s1 * s2 + c * s2 * s2 + d * s1 + e * s2 + f;
    }
    case FuncRosenbrock: {
        const auto& [a, b, c, d, e] = RosenCoef;
        const double inner = x1 * x1 + b * x2;
        const double linear = d * x1 + e;
        return a * Sqr(inner) + c * Sqr(linear);
    }
    default:
        return 0.0;
    }
}

TVector TargetGradient(TVector x) {
    TVector g;
    g.Count = x.Count;
    const double x1 = x(1), x2 = x(2);
    double g1 = 0, g2 = 0;
    switch (FuncKind) {
    case FuncQuadratic: {
        const auto& [a, b, c, d, e, f] = QuadCoef;
        g1 = 2 * a * x1 + c * x2 + d;
        g2 = 2 * b * x2 + c * x1 + e;
        break;
    }
    case FuncBiquadratic: {
        const auto& [a, b, c, d, e, f] = BiquadCoef;
        g1 = 4 * a * x1 * x1 * x1 + 2 * b * x1 * x2 * x2 + 2 * d * x1;
        g2 = 4 * c * x2 * x2 * x2 + 2 * b * x1 * x1 * x2 + 2 * e * x2;
        break;
    }
    case FuncRosenbrock: {
        const auto& [a, b, c, d, e] = RosenCoef;
        g1 = 4 * a * x1 * x1 * x1 + 4 * a * b * x1 * x2 + 2 * c * d * d * x1 + 2 * c * d * e;
        g2 = 2 * a * b * x1 * x1 + 2 * a * b * b * x2;
        break;
    }
    default:
        break;
    }
    // Only the active block is written: a point with Count 0 (no start
    // point yet) has the zero vector as its gradient.
    if (x.Count >= 1) g(1) = g1;
    if (x.Count >= 2) g(2) = g2;
    return g;
}

TMatrix TargetHessian(TVector x) {
    TMatrix h;
    h.Rows = h.Cols = x.Count;
    const double x1 = x(1), x2 = x(2);
    double h11 = 0, h12 = 0, h22 = 0;
    switch (FuncKind) {
    case FuncQuadratic: {
        const auto& [a, b, c, d, e, f] = QuadCoef;
        h11 = 2 * a;
        h12 = c;
        h22 = 2 * b;
        break;
    }
    case FuncBiquadratic: {
        const auto& [a, b, c, d, e, f] = BiquadCoef;
        h11 = 12 * a * x1 * x1 + 2 * b * x2 * x2 + 2 * d;
        h12 = 4 * b * x1 * x2;
        h22 = 12 * c * x2 * x2 + 2 * b * x1 * x1 + 2 * e;
        break;
    }
    case FuncRosenbrock: {
        const auto& [a, b, c, d, e] = RosenCoef;
        h11 = 12 * a * x1 * x1 + 4 * a * b * x2 + 2 * c * d * d;
        h12 = 4 * a * b * x1;
        h22 = 2 * a * b * b;
        break;
    }
    default:
        break;
    }
    if (x.Count >= 1) h(1, 1) = h11;
    if (x.Count >= 2) {
        h(1, 2) = h(2, 1) = h12;
        h(2, 2) = h22;
    }
    return h;
}

TVector AntiGradient(TVector x) {
    if (ConstraintFlags == 0) return VecScale(TargetGradient(x), -1.0);
    return VecScale(LagrangeResidualGradient(x), -1.0);
}

}  // namespace relieflab
