#include "numeric/problem.h"

#include "numeric/constraints.h"
#include "numeric/texts.h"

namespace relieflab {

std::uint8_t FuncKind = FuncNone;
std::uint8_t MethodKind = 0;
QuadCoefs QuadCoef = StartQuadCoef;
BiquadCoefs BiquadCoef = StartBiquadCoef;
RosenCoefs RosenCoef = StartRosenCoef;
double Epsilon = 0.001;
std::uint8_t LineSearchKind = 0;
std::array<double, 3> LineSearchStep = {0.001, 0.001, 0.001};
TEvalCounts EvalCounts;

namespace {

constexpr std::string_view FunctionNames[] = {RELIEFLAB_TR_NOOP("relieflab::Names", "Квадратичная"),
                                              RELIEFLAB_TR_NOOP("relieflab::Names", "Биквадратичная"),
                                              RELIEFLAB_TR_NOOP("relieflab::Names", "Розенброка")};
constexpr std::string_view MethodNames[] = {
    RELIEFLAB_TR_NOOP("relieflab::Names", "Наискорейшего спуска"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Сопряженных градиентов"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Ньютона"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Ньютона обобщенный"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Девидона-Флетчера-Пауэла"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Регулярного симплекса"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Деформируемого многогранника")};

}  // namespace

constexpr std::string_view LineSearchNames[] = {
    RELIEFLAB_TR_NOOP("relieflab::Names", "Последовательного поиска"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Равномерой итерации"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Дихтомии")};

std::string_view FunctionName(int kind) {
    return kind >= 0 && kind < 3 ? FunctionNames[kind] : std::string_view();
}

std::string_view MethodName(int kind) {
    return kind >= 0 && kind < 7 ? MethodNames[kind] : std::string_view();
}

std::string_view LineSearchName(int kind) {
    return kind >= 0 && kind < 3 ? LineSearchNames[kind] : std::string_view();
}

void LoadDefaultCoefficients() {
    QuadCoef = DefaultQuadCoef;
    BiquadCoef = DefaultBiquadCoef;
    RosenCoef = DefaultRosenCoef;
}

double TargetValue(TVector x) {
    ++EvalCounts.Values;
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
        default: return 0.0;
    }
}

TPartials1 GradientAt(double x1, double x2) {
    ++EvalCounts.Gradients;
    switch (FuncKind) {
        case FuncQuadratic: {
            const auto& [a, b, c, d, e, f] = QuadCoef;
            return {2 * a * x1 + c * x2 + d, 2 * b * x2 + c * x1 + e};
        }
        case FuncBiquadratic: {
            const auto& [a, b, c, d, e, f] = BiquadCoef;
            return {4 * a * x1 * x1 * x1 + 2 * b * x1 * x2 * x2 + 2 * d * x1,
                    4 * c * x2 * x2 * x2 + 2 * b * x1 * x1 * x2 + 2 * e * x2};
        }
        case FuncRosenbrock: {
            const auto& [a, b, c, d, e] = RosenCoef;
            return {4 * a * x1 * x1 * x1 + 4 * a * b * x1 * x2 + 2 * c * d * d * x1 + 2 * c * d * e,
                    2 * a * b * x1 * x1 + 2 * a * b * b * x2};
        }
        default: return {};
    }
}

TPartials2 HessianAt(double x1, double x2) {
    ++EvalCounts.Hessians;
    switch (FuncKind) {
        case FuncQuadratic: {
            const auto& [a, b, c, d, e, f] = QuadCoef;
            return {2 * a, c, 2 * b};
        }
        case FuncBiquadratic: {
            const auto& [a, b, c, d, e, f] = BiquadCoef;
            return {12 * a * x1 * x1 + 2 * b * x2 * x2 + 2 * d, 4 * b * x1 * x2,
                    12 * c * x2 * x2 + 2 * b * x1 * x1 + 2 * e};
        }
        case FuncRosenbrock: {
            const auto& [a, b, c, d, e] = RosenCoef;
            return {12 * a * x1 * x1 + 4 * a * b * x2 + 2 * c * d * d, 4 * a * b * x1, 2 * a * b * b};
        }
        default: return {};
    }
}

TVector TargetGradient(TVector x) {
    const TPartials1 p = GradientAt(x(1), x(2));
    TVector g;
    g.Count = x.Count;
    // Only the active block is written: a point with Count 0 (no start
    // point yet) has the zero vector as its gradient.
    if (x.Count >= 1) g(1) = p.G1;
    if (x.Count >= 2) g(2) = p.G2;
    return g;
}

TMatrix TargetHessian(TVector x) {
    const TPartials2 p = HessianAt(x(1), x(2));
    TMatrix h;
    h.Rows = h.Cols = x.Count;
    if (x.Count >= 1) h(1, 1) = p.H11;
    if (x.Count >= 2) {
        h(1, 2) = h(2, 1) = p.H12;
        h(2, 2) = p.H22;
    }
    return h;
}

TVector AntiGradient(TVector x) {
    if (ConstraintFlags == 0) return VecScale(TargetGradient(x), -1.0);
    return VecScale(LagrangeResidualGradient(x), -1.0);
}

}  // namespace relieflab
