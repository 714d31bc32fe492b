#include "view/formula_text.h"

#include "dialogs/number_text.h"
#include "numeric/problem.h"

namespace relieflab {

namespace {

QString SignPrefix(double v) { return v > 0 ? QStringLiteral("+") : QString(); }

// Terms c_i * literal_i; the first one without a sign prefix.
template <std::size_t N>
QString Polynomial(const std::array<double, N>& coef, const char* const (&literals)[N]) {
    QString text;
    for (std::size_t i = 0; i < N; ++i) {
        if (coef[i] == 0.0) continue;
        if (i > 0) text += SignPrefix(coef[i]);
        text += GeneralText(coef[i]) + QString::fromLatin1(literals[i]);
    }
    return text;
}

QString Rosenbrock(const RosenCoefs& k) {
    const double a = k[0], b = k[1], c = k[2], d = k[3], e = k[4];
    QString text;
    if (a != 0.0) {
        text += GeneralText(a);
        if (b != 0.0) text += "*(x1^2" + SignPrefix(b) + GeneralText(b) + "*x2)^2";
        else text += "*(x1^2)^2";
    }
    if (c != 0.0) {
        if (d != 0.0 && e != 0.0)
            text += SignPrefix(c) + GeneralText(c) + "*(" + GeneralText(d) + "*x1" + SignPrefix(e) +
                    GeneralText(e) + ")^2";
        else if (d != 0.0) text += SignPrefix(c) + GeneralText(c) + "*(" + GeneralText(d) + "*x1)^2";
        else if (e != 0.0) text += SignPrefix(c) + GeneralText(c) + "*(" + GeneralText(e) + ")^2";
    }
    return text;
}

}  // namespace

QString FormulaOf(std::uint8_t func_kind) {
    switch (func_kind) {
        case FuncQuadratic: {
            static const char* const kLiterals[6] = {"*x1^2", "*x2^2", "*x1*x2", "*x1", "*x2", ""};
            return Polynomial(QuadCoef, kLiterals);
        }
        case FuncBiquadratic: {
            static const char* const kLiterals[6] = {"*x1^4", "*x1^2*x2^2", "*x2^4", "*x1^2", "*x2^2", ""};
            return Polynomial(BiquadCoef, kLiterals);
        }
        case FuncRosenbrock: return Rosenbrock(RosenCoef);
        default: return {};
    }
}

}  // namespace relieflab
