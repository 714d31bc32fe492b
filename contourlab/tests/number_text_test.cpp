#include "task/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace contourlab {
namespace {

struct general_case {
    long double x;
    char point;
    int digits;
    const char* text;
};

TEST(NumberText, GeneralFormat) {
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_general(c.x, c.point, c.digits), c.text) << "digits " << c.digits;
}

TEST(NumberText, ExactFormatReadsBack) {
    const long double values[] = {0.1L, 1.0L / 3, -1e-4000L, 1.2345678901234567891L,
                                  std::numeric_limits<long double>::max(),
                                  std::numeric_limits<long double>::denorm_min()};
    for (long double v : values) {
        auto back = parse_real(format_exact(v));
        ASSERT_TRUE(back.has_value()) << format_exact(v);
        EXPECT_EQ(*back, v) << format_exact(v);
    }
}

TEST(NumberText, ParseReal) {
    EXPECT_EQ(parse_real(" 2,5 ", ','), 2.5L);
    EXPECT_EQ(parse_real("-1e-5"), -1e-5L);
    EXPECT_EQ(parse_real("+3"), 3.0L);
    EXPECT_EQ(parse_real("3."), 3.0L);
    EXPECT_EQ(parse_real(",5", ','), 0.5L);
    EXPECT_EQ(parse_real("1E5000"), std::numeric_limits<long double>::infinity());
    EXPECT_EQ(parse_real("1E-6000"), 0.0L);
    for (const char* bad : {"", " ", "2.5x", "2,5", "1e", "--1", "0x10", "inf", "nan", ".", "1.2.3", "1 2"})
        EXPECT_FALSE(parse_real(bad).has_value()) << bad;
    EXPECT_FALSE(parse_real("2.5", ',').has_value());
}

TEST(NumberText, ParseInt32) {
    EXPECT_EQ(parse_int32(" 10000 "), 10000);
    EXPECT_EQ(parse_int32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parse_int32("+7"), 7);
    for (const char* bad : {"", "2,5", "2.5", "2147483648", "1e3", "-", "+-1", "12a"})
        EXPECT_FALSE(parse_int32(bad).has_value()) << bad;
}

}  // namespace
}  // namespace contourlab
