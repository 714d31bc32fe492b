#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "numeric/number_format.h"

namespace relieflab {
namespace {

struct FixedCase {
    double value;
    int precision, decimals;
    const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.text; }

class FixedTexts : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTexts, RoundToSignificantDigitsThenShowTheDecimals) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(FixedNumberText(c.value, c.precision, c.decimals), c.text);
}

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

TEST(FullPrecisionTexts, ReadBackToTheSameDouble) {
    for (double v : {0.1, -1.0 / 3.0, 1e-310, 6.02214076e23, -28.001432091528134}) {
        const std::string text = FullPrecisionText(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
    EXPECT_EQ(FullPrecisionText(NAN).substr(FullPrecisionText(NAN).size() - 3), "nan");
    EXPECT_EQ(FullPrecisionText(-INFINITY), "-inf");
}

// Typed numbers: "." and "," both separate the decimals; blanks around the
// number are fine; anything else, non-finite values and magnitudes beyond
// the doubles are refused with their reason, leaving the target alone.
struct TypedCase {
    const char* text;
    NumberError error;
    double value;  // when accepted
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TypedNumbers : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumbers, ReadOrRefusedWithTheReason) {
    const TypedCase& c = GetParam();
    double v = -7.25;
    EXPECT_EQ(ParseUserNumber(c.text, v), c.error);
    EXPECT_EQ(v, c.error == NumberError::None ? c.value : -7.25);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedNumbers,
    ::testing::Values(
        TypedCase{"1.5", NumberError::None, 1.5}, TypedCase{"1,5", NumberError::None, 1.5},
        TypedCase{" -0,25\t", NumberError::None, -0.25}, TypedCase{"+2", NumberError::None, 2},
        TypedCase{",5", NumberError::None, 0.5}, TypedCase{"1e-5", NumberError::None, 1e-5},
        TypedCase{"2,5E+3", NumberError::None, 2500}, TypedCase{"1e-310", NumberError::None, 1e-310},
        TypedCase{"", NumberError::NotANumber, 0}, TypedCase{"  ", NumberError::NotANumber, 0},
        TypedCase{"1,5.2", NumberError::NotANumber, 0}, TypedCase{"1.5x", NumberError::NotANumber, 0},
        TypedCase{"1 000", NumberError::NotANumber, 0}, TypedCase{"+-1", NumberError::NotANumber, 0},
        TypedCase{"0x10", NumberError::NotANumber, 0}, TypedCase{"два", NumberError::NotANumber, 0},
        TypedCase{"nan", NumberError::NotFinite, 0}, TypedCase{"-INF", NumberError::NotFinite, 0},
        TypedCase{"Infinity", NumberError::NotFinite, 0}, TypedCase{"1e400", NumberError::TooLarge, 0},
        TypedCase{"-1,5e309", NumberError::TooLarge, 0}, TypedCase{"1e99999", NumberError::TooLarge, 0},
        TypedCase{"1e-400", NumberError::TooSmall, 0}, TypedCase{"-1e-99999", NumberError::TooSmall, 0}));

}  // namespace
}  // namespace relieflab
