#pragma once
// The programs' three built-in functions written as formula texts with
// given coefficients, so that a test can type a built-in as a formula and
// compare it with its closed form:
//
//   quadratic    a*x1^2 + b*x2^2 + c*x1*x2 + d*x1 + e*x2 + f
//   biquadratic  a*x1^4 + b*x1^2*x2^2 + c*x2^4 + d*x1^2 + e*x2^2 + f
//   Rosenbrock   a*(x1^2 + b*x2)^2 + c*(d*x1 + e)^2
//
// (relieflab's coefficient order; contourlab's quadratic
// a0 x1^2 + a1 x1 x2 + a2 x2^2 + a3 x1 + a4 x2 + a5 is quadratic_text(a0, a2,
// a1, a3, a4, a5), and its Rosenbrock a0 (x1^2 - a2 x2)^2 + (x1 - a1)^2 is
// rosenbrock_text(a0, -a2, 1, 1, -a1).)
//
// Each coefficient is written in the shortest decimal that reads back as
// the same number of its type, so the formula's exact coefficients round
// to the given ones. Terms with a zero coefficient are left out, a
// coefficient 1 is not written, and a negative one becomes a subtraction:
// quadratic_text(6, 3, -4, 0, 1, 22) is "6*x1^2 + 3*x2^2 - 4*x1*x2 + x2 + 22".
// Coefficients must be finite.

#include <string>

namespace formula {

template <class T>
std::string quadratic_text(T a, T b, T c, T d, T e, T f);
template <class T>
std::string biquadratic_text(T a, T b, T c, T d, T e, T f);
template <class T>
std::string rosenbrock_text(T a, T b, T c, T d, T e);

// The shortest decimal of x that reads back as x in T ("0.1", "1e+22").
template <class T>
std::string number_text(T x);

extern template std::string quadratic_text<double>(double, double, double, double, double, double);
extern template std::string quadratic_text<long double>(long double, long double, long double, long double,
                                                        long double, long double);
extern template std::string biquadratic_text<double>(double, double, double, double, double, double);
extern template std::string biquadratic_text<long double>(long double, long double, long double, long double,
                                                          long double, long double);
extern template std::string rosenbrock_text<double>(double, double, double, double, double);
extern template std::string rosenbrock_text<long double>(long double, long double, long double, long double,
                                                         long double);
extern template std::string number_text<double>(double);
extern template std::string number_text<long double>(long double);

}  // namespace formula
