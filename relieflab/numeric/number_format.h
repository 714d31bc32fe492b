#pragma once
// Number texts with "." as the decimal point, for the step table's columns
// and for machine-readable output. A caller that shows them to a user swaps
// the point for the locale's separator.

#include <string>

namespace relieflab {

// Fixed-point text: the value rounded to `precision` significant digits and
// written with `decimals` digits after the point. A value with more integer
// digits than the precision allows is written in scientific notation with
// `precision` significant digits. Non-finite values read "NAN", "INF",
// "-INF".
std::string FixedNumberText(double v, int precision, int decimals);

// The shortest round-trip-safe text: 17 significant digits, general format
// ("nan", "inf", "-inf" for non-finite values).
std::string FullPrecisionText(double v);

}  // namespace relieflab
