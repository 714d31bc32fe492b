#include "task/truncate_digits.h"

#include <cmath>

namespace contourlab {

namespace {

// 10^k by repeated squaring of 10 and, for k < 0, the reciprocal of 10^-k,
// so that b = 0.01 is 1/100 rounded once (0.5 / b then gives 50, not 49.99..).
// Squares only as often as a remaining bit needs, so no spurious overflow.
long double power_of_ten(int k) {
    unsigned a = k < 0 ? static_cast<unsigned>(-k) : static_cast<unsigned>(k);
    long double result = 1;
    long double base = 10;
    while (a != 0) {
        if (a & 1u) result *= base;
        a >>= 1;
        if (a != 0) base *= base;
    }
    return k < 0 ? 1 / result : result;
}

// Largest k for which 10^k is a finite long double.
constexpr int max_decimal_exponent = 4931;

}  // namespace

long double truncate_digits(int n, long double x) {
    if (x == 0 || !std::isfinite(x)) return x;
    const int e = static_cast<int>(std::trunc(std::log10(std::fabs(x))));
    const int k = e - n + 1;
    if (k > max_decimal_exponent || -k > max_decimal_exponent) return x;
    const long double b = power_of_ten(k);
    return std::trunc(x / b) * b;
}

}  // namespace contourlab
