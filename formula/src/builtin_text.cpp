/*
 * Builds formula text in the grammar of expression.h from numeric coefficients. sum_text joins
 * coefficient-times-monomial terms. The quadratic and biquadratic builders feed it fixed monomial
 * lists, and the Rosenbrock builder nests two sums inside squares.
 */
#include "formula/builtin_text.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace formula {

namespace {

// Coefficient * monomial terms joined into a sum; "0" when all vanish.
template <class T>
std::string sum_text(const std::vector<std::pair<T, std::string>>& terms) {
    std::string out;
    for (const auto& [k, monomial] : terms) {
        if (k == 0) continue;
        const bool negative = k < 0;
        const T magnitude = std::fabs(k);
        std::string term;
        // A term with no monomial is a constant and keeps its number even when it is 1; otherwise
        // a unit coefficient is dropped, so {-1, "x2"} becomes "x2" and gets its sign next.
        if (monomial.empty()) term = number_text(magnitude);
        else if (magnitude == 1) term = monomial;
        else term = number_text(magnitude) + "*" + monomial;
        // The sign leads the first term and separates the others: {1, "x1^2"}, {0, "x1"}, {-3,
        // "x2"}, {2.5, ""} gives "x1^2 - 3*x2 + 2.5".
        if (out.empty()) out = negative ? "-" + term : term;
        else out += (negative ? " - " : " + ") + term;
    }
    return out.empty() ? "0" : out;
}

}  // namespace

template <class T>
std::string number_text(T x) {
    char buffer[64];
    // std::to_chars with no format writes the shortest text that reads back as the same value, so
    // 0.1 prints as "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

template <class T>
std::string quadratic_text(T a, T b, T c, T d, T e, T f) {
    return sum_text<T>({{a, "x1^2"}, {b, "x2^2"}, {c, "x1*x2"}, {d, "x1"}, {e, "x2"}, {f, ""}});
}

template <class T>
std::string biquadratic_text(T a, T b, T c, T d, T e, T f) {
    return sum_text<T>({{a, "x1^4"}, {b, "x1^2*x2^2"}, {c, "x2^4"}, {d, "x1^2"}, {e, "x2^2"}, {f, ""}});
}

template <class T>
std::string rosenbrock_text(T a, T b, T c, T d, T e) {
    const std::string first = "(" + sum_text<T>({{T(1), "x1^2"}, {b, "x2"}}) + ")^2";
    const std::string second = "(" + sum_text<T>({{d, "x1"}, {e, ""}}) + ")^2";
    // With a = 100, b = -1, c = 1, d = 1, e = -1 this gives "100*(x1^2 - x2)^2 + (x1 - 1)^2"; an
    // all-zero inner sum becomes "(0)^2".
    return sum_text<T>({{a, first}, {c, second}});
}

template std::string quadratic_text<double>(double, double, double, double, double, double);
template std::string quadratic_text<long double>(long double, long double, long double, long double,
                                                 long double, long double);
template std::string biquadratic_text<double>(double, double, double, double, double, double);
template std::string biquadratic_text<long double>(long double, long double, long double, long double,
                                                   long double, long double);
template std::string rosenbrock_text<double>(double, double, double, double, double);
template std::string rosenbrock_text<long double>(long double, long double, long double, long double,
                                                  long double);
template std::string number_text<double>(double);
template std::string number_text<long double>(long double);

}  // namespace formula
