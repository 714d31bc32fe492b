/*
 * Tests the number-to-text and text-to-number routines. format_general is checked against a fixed
 * table and against printf rounding on random values. format_exact is checked against
 * std::to_chars text and must read back through parse_real to the same value and sign. parse_real
 * and parse_int32 are checked against accepted and rejected inputs. Random cases use fixed seeds,
 * so any failure repeats with the same numbers.
 */
#include "task/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace contourlab {
namespace {

// A long double with a random 64-bit significand and a random binary
// exponent from `lowest` to `lowest + span - 1`.
long double random_real(std::mt19937_64& random, int lowest, int span) {
    // Setting the top bit puts m in [2^63, 2^64), so m / 2^63 lies in [1, 2) and the result lies
    // in [2^e, 2^(e+1)) for the drawn e; with lowest -40 and span 120, e runs from -40 to 79.
    const std::uint64_t m = random() | std::uint64_t{1} << 63;
    return std::ldexp(static_cast<long double>(m),
                      lowest + static_cast<int>(random() % static_cast<unsigned>(span)) - 63);
}

// Copies the first eight bytes of the long double's storage; the value is used only as a hex tag
// in failure messages.
std::uint64_t significand_of(long double x) {
    std::uint64_t m;
    std::memcpy(&m, &x, sizeof m);
    return m;
}

struct general_case {
    long double x;
    char point;
    int digits;
    const char* text;
};

TEST(NumberText, GeneralFormat) {
    // The table shows the switch between layouts: 0.0001 stays fixed while 1e-5 turns to E
    // notation, and 12346 needs five digits so with 4 it becomes 1.235E4; -0.0 prints without a
    // sign.
    const general_case cases[] = {
        {0.0L, '.', 15, "0"},
        {-0.0L, '.', 15, "0"},
        {1.5L, ',', 15, "1,5"},
        {-2.7L, '.', 15, "-2.7"},
        {15.0L, '.', 15, "15"},
        {10000.0L, '.', 15, "10000"},
        {0.0001L, '.', 15, "0.0001"},
        {1e-5L, '.', 15, "1E-5"},
        {-1.25e-7L, ',', 15, "-1,25E-7"},
        {1e15L, '.', 15, "1E15"},
        {123456789012345.0L, '.', 15, "123456789012345"},
        {0.1L, '.', 15, "0.1"},
        {1.0L / 3, '.', 15, "0.333333333333333"},
        {2.0L / 3, '.', 15, "0.666666666666667"},
        {9.9999999999999999L, '.', 15, "10"},
        {1234.51L, '.', 4, "1235"},
        {12346.0L, '.', 4, "1.235E4"},
        {std::numeric_limits<long double>::infinity(), '.', 15, "INF"},
        {-std::numeric_limits<long double>::infinity(), '.', 15, "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), '.', 15, "NAN"},
        // Exactly half way: to the even neighbour.
        {2.5L, '.', 1, "2"},
        {3.5L, '.', 1, "4"},
        {0.125L, '.', 2, "0.12"},
        {0.375L, '.', 2, "0.38"},
        {-1.25e-3L, ',', 2, "-0,0012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_general(c.x, c.point, c.digits), c.text) << "digits " << c.digits;
}

// The rounding to `digits` digits agrees with the C library's printf (the
// layout aside: both texts read back as the same number).
TEST(NumberText, GeneralFormatRoundsLikeTheCLibrary) {
    const std::uint64_t seed = 77;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 100000; ++i) {
        long double x = random_real(random, -40, 120);
        // Every third value is k/64 with k below 100000, so it has at most six binary fraction
        // digits and often lies exactly halfway between decimals; for example 1/64 = 0.015625 at 4
        // digits is a tie.
        if (i % 3 == 0) x = static_cast<long double>(random() % 100000) / 64;  // short binary fractions: ties
        if (random() % 2) x = -x;
        const int digits = 1 + static_cast<int>(random() % 18);
        char reference[64];
        // A precision of digits - 1 in %Le gives digits significant digits; for example digits 3
        // gives "%.2Le".
        std::snprintf(reference, sizeof reference, "%.*Le", digits - 1, x);
        const std::string text = format_general(x, '.', digits);
        // Both texts are read back and compared as numbers, so the comma or E layout and fixed
        // notation do not matter; only the rounded value does.
        const auto back = parse_real(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, std::strtold(reference, nullptr))
            << text << " vs " << reference << " (" << digits << " digits)";
    }
}

// What the exact format must give: the text of std::to_chars (the shortest
// digits that read back, nearest to x, the shorter of fixed and scientific
// notation), which reads back as exactly x.
void expect_exact(long double x) {
    char expected[128];
    const auto end = std::to_chars(expected, expected + sizeof expected, x).ptr;
    const std::string text = format_exact(x);
    ASSERT_EQ(text, std::string(expected, end)) << "significand " << std::hex << significand_of(x);
    // Infinities and NaN are checked only as text, since NaN never compares equal to itself.
    if (!std::isfinite(x)) return;
    const auto back = parse_real(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(*back, x) << text;
    // -0.0 compares equal to 0.0, so the sign bit is checked separately.
    ASSERT_EQ(std::signbit(*back), std::signbit(x)) << text;
}

TEST(NumberText, ExactFormatOfChosenValues) {
    const long double values[] = {0.0L,
                                  -0.0L,
                                  0.1L,
                                  -0.1L,
                                  1.0L / 3,
                                  1,
                                  -1,
                                  2,
                                  10,
                                  1e4L,
                                  1e5L,
                                  123456789012345678.0L,
                                  9223372036854775807.0L,  // 2^63 - 1 rounds to 2^63
                                  0x1p63L,
                                  0x1p64L,
                                  0x1p-17L,
                                  0x1.fffffffffffffffep-18L,
                                  0x1.fffffffffffffffep62L,
                                  1e-5L,
                                  1.5e-5L,
                                  0.0001L,
                                  0.00012345L,  // fixed and scientific around 1e-5
                                  7.5L,
                                  -7.5L,
                                  15.0L / 10000,
                                  -7.5L + 15.0L / 10000 * 3,  // abscissae of the level lines
                                  1.2345678901234567891L,
                                  0x1.0000000000000002p0L,
                                  0x1.fffffffffffffffep0L,
                                  std::numeric_limits<long double>::max(),
                                  std::numeric_limits<long double>::lowest(),
                                  std::numeric_limits<long double>::min(),
                                  std::numeric_limits<long double>::denorm_min(),
                                  -1e-4000L,
                                  std::numeric_limits<long double>::infinity(),
                                  -std::numeric_limits<long double>::infinity(),
                                  std::numeric_limits<long double>::quiet_NaN()};
    for (long double x : values) expect_exact(x);
}

// Random significands over a range of exponents wider than the fast path on
// both sides, decimal fractions, and the neighbours of powers of two and ten.
TEST(NumberText, ExactFormatOfManyValuesReadsBack) {
    const std::uint64_t seed = 20240611;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 100000; ++i) {
        const long double x = random_real(random, -40, 120);
        expect_exact(random() % 2 ? x : -x);
        // An ASSERT inside expect_exact returns only from that helper, so the loop stops here
        // instead of reporting thousands of failures.
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < 20000; ++i) {
        // k * 10^(n - 15) with n from 0 to 29 spans k * 10^-15 to k * 10^14; k can be 0, and then
        // its upward neighbour is denorm_min.
        const long double x = static_cast<long double>(random() % 1000000) *
                              std::pow(10.0L, static_cast<int>(random() % 30) - 15);
        for (long double y : {x, std::nextafter(x, 0.0L), std::nextafter(x, 1e30L)}) expect_exact(y);
        if (HasFatalFailure()) return;
    }
    for (int p = -30; p <= 70; ++p) {
        // p / 3 truncates toward zero, so the powers of ten run from 10^-10 to 10^23, with 10^0
        // repeated for p from -2 to 2.
        for (long double base : {std::ldexp(1.0L, p), std::pow(10.0L, p / 3)})
            for (long double y : {base, std::nextafter(base, 0.0L), std::nextafter(base, 1e4000L)})
                expect_exact(y);
    }
}

TEST(NumberText, ParseReal) {
    // Spaces around the text are ignored, and the decimal point is given by the second argument.
    EXPECT_EQ(parse_real(" 2,5 ", ','), 2.5L);
    EXPECT_EQ(parse_real("-1e-5"), -1e-5L);
    EXPECT_EQ(parse_real("+3"), 3.0L);
    EXPECT_EQ(parse_real("3."), 3.0L);
    EXPECT_EQ(parse_real(",5", ','), 0.5L);
    // Overflow reads as infinity and underflow as zero rather than as a failure.
    EXPECT_EQ(parse_real("1E5000"), std::numeric_limits<long double>::infinity());
    EXPECT_EQ(parse_real("1E-6000"), 0.0L);
    // With no point argument "2,5" is refused, and forms such as "inf", "nan" and "0x10" are
    // refused as well.
    for (const char* bad : {"", " ", "2.5x", "2,5", "1e", "--1", "0x10", "inf", "nan", ".", "1.2.3", "1 2"})
        EXPECT_FALSE(parse_real(bad).has_value()) << bad;
    EXPECT_FALSE(parse_real("2.5", ',').has_value());
}

TEST(NumberText, ParseInt32) {
    EXPECT_EQ(parse_int32(" 10000 "), 10000);
    // INT32_MIN is accepted, while "2147483648", one past INT32_MAX, is in the rejected list
    // below.
    EXPECT_EQ(parse_int32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parse_int32("+7"), 7);
    for (const char* bad : {"", "2,5", "2.5", "2147483648", "1e3", "-", "+-1", "12a"})
        EXPECT_FALSE(parse_int32(bad).has_value()) << bad;
}

}  // namespace
}  // namespace contourlab
