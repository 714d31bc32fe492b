#pragma once
// Number texts with "." as the decimal point, for the step table's columns
// and for machine-readable output. A caller that shows them to a user swaps
// the point for the locale's separator.

#include <string>
#include <string_view>

namespace relieflab {

// Fixed-point text: the value rounded to `precision` significant digits and
// written with `decimals` digits after the point. A value with more integer
// digits than the precision allows is written in scientific notation with
// `precision` significant digits. Non-finite values read "NAN", "INF",
// "-INF".
std::string fixed_number_text(double v, int precision, int decimals);

// The shortest round-trip-safe text: 17 significant digits, general format
// ("nan" for every NaN, "inf", "-inf" for the infinities).
std::string full_precision_text(double v);

// printf's %g with `digits` significant digits ("nan" for any NaN).
std::string general_number_text(double v, int digits);

// `text` with every control character written as an escape (\n, \t, \r,
// \\ for a backslash, \xHH for the rest), so that it prints on one line.
std::string printable(const std::string& text);

// Why a typed text is not a usable number.
enum class number_error {
    none,          // a finite number
    not_a_number,  // not a number at all (or something left over after it)
    not_finite,    // "nan", "inf", "infinity" in any case, with a sign or not
    too_large,     // beyond the largest double
    too_small,     // a nonzero number below the smallest double
};

// Reads a number as a user types it: blanks around it are allowed, "." and
// "," both serve as the decimal separator (no group separators), a sign
// and an exponent may be given. `out` is written only on success.
number_error parse_user_number(std::string_view text, double& out);

}  // namespace relieflab
