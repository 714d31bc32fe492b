#pragma once
// The operations of the graph on plain numbers (double, long double): the
// interpreter's inner loop and the folding of constants both use apply().

#include <cmath>
#include <limits>

#include "graph.h"

namespace formula::detail {

// x^n by squaring: x^2 is x*x, x^3 is x*(x*x), x^-n is 1/x^n.
template <class T>
inline T pow_int(T x, int n) {
    unsigned k = n < 0 ? 0u - unsigned(n) : unsigned(n);
    T result = 1;
    T base = x;
    bool first = true;
    while (k != 0) {
        if (k & 1u) {
            result = first ? base : result * base;
            first = false;
        }
        k >>= 1;
        if (k != 0) base *= base;
    }
    return n < 0 ? T(1) / result : result;
}

// n times infinity, raising the overflow flag as an overflowing product does.
template <class T>
inline T overflowed(int sign) {
    volatile T big = std::numeric_limits<T>::max();
    return sign < 0 ? -(big * big) : big * big;
}

template <class T>
inline T apply(op code, T a, T b, int n) {
    switch (code) {
        case op::add: return a + b;
        case op::sub: return a - b;
        case op::mul: return a * b;
        case op::div: return a / b;
        case op::neg: return -a;
        case op::pow_int: return pow_int(a, n);
        case op::pow: return std::pow(a, b);
        case op::sqrt: return std::sqrt(a);
        case op::exp: return std::exp(a);
        case op::ln: return std::log(a);
        case op::log10: return std::log10(a);
        case op::sin: return std::sin(a);
        case op::cos: return std::cos(a);
        case op::tan: return std::tan(a);
        case op::asin: return std::asin(a);
        case op::acos: return std::acos(a);
        case op::atan: return std::atan(a);
        case op::sinh: return std::sinh(a);
        case op::cosh: return std::cosh(a);
        case op::tanh: return std::tanh(a);
        case op::abs: return std::fabs(a);
        case op::overflow: return overflowed<T>(n);
        case op::variable:
        case op::constant: break;
    }
    return a;
}

}  // namespace formula::detail
