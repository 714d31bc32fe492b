#pragma once
// Digit cutting for every number the step table and the mouse readout show.

namespace contourlab {

// x with its surplus digits cut off toward zero: with e the decimal
// exponent of |x| truncated toward zero and b = 10^(e - n + 1), the result
// is trunc(x / b) * b. Because e is truncated rather than floored, a value
// with 0 < |x| < 1 keeps n - 1 significant digits and |x| >= 1 keeps n:
// truncate_digits(2, 1.57) = 1.5, truncate_digits(2, 0.123) = 0.1.
// Zero, infinities and NaN come back unchanged, as do values so small that
// 1/b would overflow. Raises no floating-point fault.
long double truncate_digits(int n, long double x);

}  // namespace contourlab
