/*
 * Table-driven GoogleTest cases for the number-format routines: fixed_number_text rounds to a
 * number of significant digits and then pads to a fixed count of decimals, full_precision_text
 * must read back through strtod to the identical double, and parse_user_number either stores a
 * value or returns the reason for refusing the text. Each table row is one parameterised case, and
 * the PrintTo overloads make a failing row show its text.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "numeric/number_format.h"

namespace relieflab {
namespace {

// Expected text for value rounded to precision significant digits and shown with decimals digits
// after the point: 123.456789 at 6 digits rounds to 123.457, then pads to "123.4570".
struct FixedCase {
    double value;
    int precision, decimals;
    const char* text;
};

// Found by argument-dependent lookup, so GoogleTest names a failing row by its expected text
// instead of raw bytes.
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.text; }

class FixedTexts : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTexts, RoundToSignificantDigitsThenShowTheDecimals) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(fixed_number_text(c.value, c.precision, c.decimals), c.text);
}

// Scientific notation keeps precision significant digits: 1234567 at 6 gives 1.23457, and -1e300
// at 8 gives 1.0000000.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedTexts,
    ::testing::Values(FixedCase{-2, 6, 4, "-2.0000"}, FixedCase{-0.28496, 6, 4, "-0.2850"},
                      FixedCase{57.001, 8, 6, "57.001000"},
                      // six significant digits leave two decimals, padded to four
                      FixedCase{123.456789, 6, 4, "123.4570"}, FixedCase{99999.96, 6, 4, "100000.0000"},
                      FixedCase{0.000123456789, 8, 6, "0.000123"}, FixedCase{0, 8, 6, "0.000000"},
                      // more integer digits than the precision: scientific notation
                      FixedCase{1234567.0, 6, 4, "1.23457E+06"}, FixedCase{-1e300, 8, 6, "-1.0000000E+300"},
                      FixedCase{NAN, 6, 4, "NAN"}, FixedCase{INFINITY, 6, 4, "INF"},
                      FixedCase{-INFINITY, 8, 6, "-INF"}));

// Exact equality after strtod covers a subnormal (1e-310) and a value needing all seventeen
// digits.
TEST(FullPrecisionTexts, ReadBackToTheSameDouble) {
    for (double v : {0.1, -1.0 / 3.0, 1e-310, 6.02214076e23, -28.001432091528134}) {
        const std::string text = full_precision_text(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
    // Only the last three characters of the NaN text are checked, so any prefix before "nan"
    // passes.
    EXPECT_EQ(full_precision_text(NAN).substr(full_precision_text(NAN).size() - 3), "nan");
    EXPECT_EQ(full_precision_text(-INFINITY), "-inf");
}

// Typed numbers: "." and "," both separate the decimals; blanks around the
// number are fine; anything else, non-finite values and magnitudes beyond
// the doubles are refused with their reason, leaving the target alone.
struct TypedCase {
    const char* text;
    number_error error;
    double value;  // when accepted
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TypedNumbers : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumbers, ReadOrRefusedWithTheReason) {
    const TypedCase& c = GetParam();
    // The sentinel shows whether the target was written: a refused text must leave -7.25, an
    // accepted one replaces it with c.value.
    double v = -7.25;
    EXPECT_EQ(parse_user_number(c.text, v), c.error);
    EXPECT_EQ(v, c.error == number_error::none ? c.value : -7.25);
}

// "1e-310" is accepted as a subnormal, while "1e-400" lies below every nonzero double and is
// refused as too_small.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedNumbers,
    ::testing::Values(
        TypedCase{"1.5", number_error::none, 1.5}, TypedCase{"1,5", number_error::none, 1.5},
        TypedCase{" -0,25\t", number_error::none, -0.25}, TypedCase{"+2", number_error::none, 2},
        TypedCase{",5", number_error::none, 0.5}, TypedCase{"1e-5", number_error::none, 1e-5},
        TypedCase{"2,5E+3", number_error::none, 2500}, TypedCase{"1e-310", number_error::none, 1e-310},
        TypedCase{"", number_error::not_a_number, 0}, TypedCase{"  ", number_error::not_a_number, 0},
        TypedCase{"1,5.2", number_error::not_a_number, 0}, TypedCase{"1.5x", number_error::not_a_number, 0},
        TypedCase{"1 000", number_error::not_a_number, 0}, TypedCase{"+-1", number_error::not_a_number, 0},
        TypedCase{"0x10", number_error::not_a_number, 0}, TypedCase{"два", number_error::not_a_number, 0},
        TypedCase{"nan", number_error::not_finite, 0}, TypedCase{"-INF", number_error::not_finite, 0},
        TypedCase{"Infinity", number_error::not_finite, 0}, TypedCase{"1e400", number_error::too_large, 0},
        TypedCase{"-1,5e309", number_error::too_large, 0}, TypedCase{"1e99999", number_error::too_large, 0},
        TypedCase{"1e-400", number_error::too_small, 0}, TypedCase{"-1e-99999", number_error::too_small, 0}));

}  // namespace
}  // namespace relieflab
