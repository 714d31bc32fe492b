#pragma once
// Exact rational numbers (GiNaC's numeric, on CLN) rounded to binary
// floating point: downwards, to nearest (ties to even) and upwards, in the
// precision and exponent range of double or long double, subnormals
// included. Rounding the exact value once is what a correctly rounded
// decimal conversion (strtold) does for a typed number; for the rationals
// of the exact derivatives (1/3, 1200) it is the best value the type holds.

#include <ginac/ginac.h>

#include "syntax_tree.h"

namespace formula::detail {

template <class T>
struct rounded {
    T down;
    T nearest;
    T up;
};

// q must be a rational number. Beyond the range, nearest and up (down)
// are infinite and down (up) is the largest finite number.
template <class T>
rounded<T> round_exact(const GiNaC::numeric& q);

// The exact value of a decimal number.
GiNaC::numeric exact_value(const decimal_number& d);

// Whether the number is 0 or lies within the normal range of long double;
// decided without building huge numbers.
bool in_range(const decimal_number& d);

// pi and e enclosed: the exact value lies strictly between down and up,
// nearest is the correctly rounded one.
template <class T>
rounded<T> rounded_pi();
template <class T>
rounded<T> rounded_e();

}  // namespace formula::detail
