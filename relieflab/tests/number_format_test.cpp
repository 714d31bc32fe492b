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

}  // namespace
}  // namespace relieflab
