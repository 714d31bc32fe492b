#pragma once
// Number texts of contourlab: the one place where 80-bit reals are written
// and read, independent of the C library's locale. The decimal point is a
// parameter, so the window passes its locale's separator and the runner '.'.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contourlab {

// General format: rounded to `digits` significant digits (1..18), trailing
// zeros dropped; scientific ("1,5E20", "1E-5") when the decimal exponent is
// below -4 or at least `digits`, fixed otherwise. "NAN", "INF", "-INF" for
// the special values; zero of either sign is "0". Ties round to even, as the
// C library's printf rounds.
std::string format_general(long double x, char decimal_point = '.', int digits = 15);

// The shortest text that reads back as exactly the same long double ('.'):
// the digits and the choice of fixed or scientific notation are those of
// std::to_chars(first, last, x), which is also the path for values outside
// the common range.
std::string format_exact(long double x);

// The same text written at `first`, which must have room for
// exact_text_room characters; returns one past the last character written.
inline constexpr std::size_t exact_text_room = 64;
char* write_exact(char* first, long double x);

// A real written with the given decimal point: optional blanks, an optional
// sign, digits with at most one decimal point, an optional exponent
// (E or e, optional sign, digits), optional blanks. Nothing else.
std::optional<long double> parse_real(std::string_view text, char decimal_point = '.');

// A decimal signed 32-bit integer with optional blanks around it.
std::optional<std::int32_t> parse_int32(std::string_view text);

}  // namespace contourlab
