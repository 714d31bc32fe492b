/*
 * Builds the status-bar text of a problem's function from its kind and coefficient array:
 * formula_of picks the shape by the function kind, polynomial pairs each coefficient with a fixed
 * term literal, and rosenbrock spells out a*(x1^2+b*x2)^2+c*(d*x1+e)^2. Numbers are written by
 * general_text, while sign_prefix adds only "+", so a minus has to come from general_text's own
 * text, as in the header's "-4*x1*x2".
 */
#include "view/formula_text.h"

#include "dialogs/number_text.h"

namespace relieflab {

namespace {

QString sign_prefix(double v) { return v > 0 ? QStringLiteral("+") : QString(); }

// Terms c_i * literal_i; the first one without a sign prefix.
template <std::size_t N>
QString polynomial(const std::array<double, N>& coef, const char* const (&literals)[N]) {
    QString text;
    for (std::size_t i = 0; i < N; ++i) {
        // The "+" test goes by index, not by the first term written: with coef {0, 3, ...} the
        // text starts "+3*x2^2".
        if (coef[i] == 0.0) continue;
        if (i > 0) text += sign_prefix(coef[i]);
        text += general_text(coef[i]) + QString::fromLatin1(literals[i]);
    }
    return text;
}

QString rosenbrock(const std::array<double, 5>& k) {
    const double a = k[0], b = k[1], c = k[2], d = k[3], e = k[4];
    QString text;
    if (a != 0.0) {
        text += general_text(a);
        // With b zero the x2 part is dropped but the square stays, giving e.g. "2*(x1^2)^2".
        if (b != 0.0) text += "*(x1^2" + sign_prefix(b) + general_text(b) + "*x2)^2";
        else text += "*(x1^2)^2";
    }
    if (c != 0.0) {
        // With both d and e zero the whole c term is left out, even when c is not zero.
        if (d != 0.0 && e != 0.0)
            text += sign_prefix(c) + general_text(c) + "*(" + general_text(d) + "*x1" + sign_prefix(e) +
                    general_text(e) + ")^2";
        else if (d != 0.0) text += sign_prefix(c) + general_text(c) + "*(" + general_text(d) + "*x1)^2";
        else if (e != 0.0) text += sign_prefix(c) + general_text(c) + "*(" + general_text(e) + ")^2";
    }
    return text;
}

}  // namespace

QString formula_of(const problem& p) {
    // A problem without a function yields the empty string.
    if (!p.function) return {};
    switch (*p.function) {
        case function_kind::quadratic: {
            static const char* const literals[6] = {"*x1^2", "*x2^2", "*x1*x2", "*x1", "*x2", ""};
            return polynomial(p.coefficients.quadratic, literals);
        }
        case function_kind::biquadratic: {
            static const char* const literals[6] = {"*x1^4", "*x1^2*x2^2", "*x2^4", "*x1^2", "*x2^2", ""};
            return polynomial(p.coefficients.biquadratic, literals);
        }
        case function_kind::rosenbrock: return rosenbrock(p.coefficients.rosenbrock);
    }
    // Reached only for a function kind outside the cases above.
    return {};
}

}  // namespace relieflab
