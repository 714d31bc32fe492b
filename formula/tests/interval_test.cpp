// Interval enclosures: every value sampled in a box lies in the enclosure
// (random boxes, fixed seed), undefined parts are reported, and the
// enclosures are as tight as the monotonic pieces allow.

#include "formula/interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "formula/evaluator.h"

namespace formula {
namespace {

// The formulas include parts undefined over the sampled boxes: ln, sqrt, log10, division by x2 -
// 0.5, tan, asin, acos and powers with negative bases.
const char* const soundness_formulas[] = {
    "(1-x1)^2 + 100*(x2-x1^2)^2",
    "x1*x2 - x2/3 + 0.1*x1^3*x2^2",
    "sin(x1)*cos(x2) + sin(3*x1*x2)",
    "20 + x1^2 - 10*cos(2*pi*x1) + x2^2 - 10*cos(2*pi*x2)",
    "exp(x1 - x2^2) - sinh(x1) + cosh(x2) - tanh(x1*x2)",
    "ln(x1) + sqrt(x2)",
    "log10(x1*x2) - 1/x1",
    "x1/(x2 - 0.5) + abs(x1 + x2)",
    "tan(x1) + atan(x2)",
    "asin(x1/2) - acos(x2/3)",
    "x1^x2",
    "x1^2.5 + x2^(1/3) + (x1 - x2)^-2",
    "(x1^2 + x2^2)^(x1/4)",
    "e^(x1*x2) - pi*x2^4",
    "sqrt(x1^2 - x2) / (1 + x2^2)",
};

template <class T>
class IntervalTest : public ::testing::Test {};

using precisions = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(IntervalTest, precisions);

TYPED_TEST(IntervalTest, SampledValuesLieInTheEnclosure) {
    using T = TypeParam;
    const unsigned seed = 7031;
    std::mt19937 random(seed);
    // Centres in [-3, 3] and widths 10^u with u in [-6, 0.7], from 1e-6 up to about 5, so a box
    // can reach about 8.
    std::uniform_real_distribution<double> centre(-3, 3), width_exponent(-6, 0.7), unit(0, 1);
    for (const char* text : soundness_formulas) {
        SCOPED_TRACE(std::string(text) + " (seed " + std::to_string(seed) + ")");
        const expression e = parse_or_throw(text);
        interval_evaluator<T> enclose(e);
        // The reference point values are computed in long double whatever the interval precision.
        evaluator<long double> point(e);
        for (int b = 0; b < 150; ++b) {
            const double c1 = centre(random), c2 = centre(random);
            const double w1 = std::pow(10.0, width_exponent(random)),
                         w2 = std::pow(10.0, width_exponent(random));
            const box<T> region{{T(c1), T(c1 + w1)}, {T(c2), T(c2 + w2)}};
            const enclosure<T> r = enclose.value_gradient(region);
            for (int s = 0; s < 40; ++s) {
                // The corners first, then inside.
                const long double x1 = s < 4 ? (s & 1 ? region.x1.hi : region.x1.lo)
                                             : region.x1.lo + (region.x1.hi - region.x1.lo) * unit(random);
                const long double x2 = s < 4 ? (s & 2 ? region.x2.hi : region.x2.lo)
                                             : region.x2.lo + (region.x2.hi - region.x2.lo) * unit(random);
                const auto v = point.value_gradient(x1, x2);
                const long double values[] = {v.value, v.gradient[0], v.gradient[1]};
                const interval<T> enclosures[] = {r.value, r.gradient[0], r.gradient[1]};
                for (int k = 0; k < 3; ++k) {
                    // A non-finite point value must be matched by the undefined flag; no enclosure
                    // is checked for it.
                    if (!std::isfinite(values[k])) {
                        EXPECT_TRUE(r.may_be_undefined)
                            << "undefined at " << double(x1) << ", " << double(x2);
                        continue;
                    }
                    // The point evaluation's own rounding, in long double.
                    const long double slack = 1e-15L * (1 + std::fabs(values[k]));
                    // Each of value, dF/dx1 and dF/dx2 must lie within its enclosure, widened by
                    // the slack.
                    EXPECT_TRUE(enclosures[k].lo - slack <= values[k] &&
                                values[k] <= enclosures[k].hi + slack)
                        << "part " << k << ": " << double(values[k]) << " outside ["
                        << double(enclosures[k].lo) << ", " << double(enclosures[k].hi) << "] at "
                        << double(x1) << ", " << double(x2) << " in box " << c1 << " + " << w1 << ", " << c2
                        << " + " << w2;
                }
            }
        }
    }
}

TYPED_TEST(IntervalTest, UndefinedPartsAreReported) {
    using T = TypeParam;
    const T inf = std::numeric_limits<T>::infinity();
    auto f = [](const char* text, T a, T b, T c, T d) {
        // Only the value is enclosed here; the box is [a, b] by [c, d].
        return interval_evaluator<T>(parse_or_throw(text)).value({{a, b}, {c, d}});
    };
    // Outside the domain everywhere: empty, undefined.
    auto r = f("ln(x1)", -2, -1, 0, 1);
    EXPECT_TRUE(r.value.is_empty());
    EXPECT_TRUE(r.may_be_undefined);
    r = f("sqrt(x1) + x2", -2, -1, 0, 1);
    EXPECT_TRUE(r.value.is_empty());
    r = f("x2/x1", 0, 0, 1, 2);
    EXPECT_TRUE(r.value.is_empty());
    // Partly: the defined part, flagged.
    r = f("ln(x1)", -1, 2, 0, 1);
    EXPECT_TRUE(r.may_be_undefined);
    // ln on [-1, 2] is defined on (0, 2], which gives a lower bound of -infinity and an upper one
    // of at least ln 2.
    EXPECT_EQ(r.value.lo, -inf);
    EXPECT_GE(r.value.hi, std::log(T(2)));
    r = f("1/x1", 0, 1, 0, 1);
    EXPECT_TRUE(r.may_be_undefined);
    // 1/x1 on [0, 1] is defined on (0, 1], so the values run from 1 to infinity.
    EXPECT_LE(r.value.lo, 1);
    EXPECT_EQ(r.value.hi, inf);
    r = f("1/x1", -1, 1, 0, 1);
    EXPECT_EQ(r.value, interval<T>::whole());
    // [1.5, 1.6] holds the pole of tan at pi/2, about 1.5708, so only the whole line encloses it.
    r = f("tan(x1)", 1.5, 1.6, 0, 1);
    EXPECT_TRUE(r.may_be_undefined);
    EXPECT_EQ(r.value, interval<T>::whole());
    r = f("x1^0.5", -1, 4, 0, 1);
    EXPECT_TRUE(r.may_be_undefined);
    // x1^0.5 on [-1, 4] is defined on [0, 4], so the lower bound is 0.
    EXPECT_EQ(r.value.lo, 0);
    // Defined everywhere: not flagged, 0 included where it is in the domain.
    r = f("sqrt(x1) + ln(x2)", 0, 4, 1, 2);
    EXPECT_FALSE(r.may_be_undefined);
    // sqrt at 0 is in its domain, so the closed box's end gives no flag.
    EXPECT_EQ(r.value.lo, 0);
    r = f("x1^3 + 1/(x2^2 + 1)", -1, 1, -1, 1);
    EXPECT_FALSE(r.may_be_undefined);
    // (-8)^x2 is defined only at integers: the integer 1 lies in [0.5, 1.5].
    r = f("(x1 - 9)^x2", 1, 1, 0.5, 1.5);
    EXPECT_TRUE(r.may_be_undefined);
    EXPECT_TRUE(r.value.contains(-8));
}

TYPED_TEST(IntervalTest, EnclosuresAreTight) {
    using T = TypeParam;
    auto f = [](const char* text, T a, T b) {
        // The x2 range [0, 0] leaves x1 the only variable.
        return interval_evaluator<T>(parse_or_throw(text)).value({{a, b}, {0, 0}}).value;
    };
    // The enclosure must hold [lo, hi] and exceed it by at most 64 units in the last place,
    // relative to the bound's size.
    auto within = [](interval<T> got, T lo, T hi) {
        const T tolerance = 64 * std::numeric_limits<T>::epsilon();
        return got.lo <= lo && got.hi >= hi && got.lo >= lo - tolerance * (1 + std::fabs(lo)) &&
               got.hi <= hi + tolerance * (1 + std::fabs(hi));
    };
    // [0, 4] rather than the [-2, 4] that multiplying the interval by itself would give.
    EXPECT_TRUE(within(f("x1^2", -1, 2), 0, 4));
    EXPECT_TRUE(within(f("x1^3", -1, 2), -1, 8));
    EXPECT_TRUE(within(f("sin(x1)", 0, T(0.5)), 0, std::sin(T(0.5))));
    // cos has its maximum 1 at 0 inside [-0.1, 0.2]; the minimum is at the farther end, 0.2.
    EXPECT_TRUE(within(f("cos(x1)", -T(0.1), T(0.2)), std::cos(T(0.2)), 1));
    // [1, 2] holds pi/2, where sin reaches 1.
    EXPECT_TRUE(within(f("sin(x1)", 1, 2), std::sin(T(1)), 1));
    // [3, 4] holds pi, where cos is -1; cos(4), about -0.65, is above cos(3), about -0.99, so it
    // gives the upper bound.
    EXPECT_TRUE(within(f("cos(x1)", 3, 4), -1, std::cos(T(4))));
    // exp gives [e^-1, e] and abs gives [0, 1]; their sum is exactly the stated [e^-1, e + 1].
    EXPECT_TRUE(within(f("exp(x1) + abs(x1)", -1, 1), std::exp(T(-1)), std::exp(T(1)) + 1));
    // cosh has its minimum 1 at 0 and its maximum at the wider end, 2.
    EXPECT_TRUE(within(f("cosh(x1)", -1, 2), 1, std::cosh(T(2))));
    // Constants are enclosed by their neighbours.
    const interval<T> pi = f("pi", 0, 0);
    // pi is enclosed by two neighbouring numbers one unit apart, one of them the rounded pi.
    EXPECT_TRUE(pi.lo == std::numbers::pi_v<T> || pi.hi == std::numbers::pi_v<T>);
    EXPECT_EQ(std::nextafter(pi.lo, T(4)), pi.hi);
    const interval<T> tenth = f("0.1", 0, 0);
    EXPECT_EQ(std::nextafter(tenth.lo, T(1)), tenth.hi);
    // 0.1 has no exact binary value, so it too lies between neighbours.
    EXPECT_TRUE(tenth.lo == T(0.1L) || tenth.hi == T(0.1L));
    const interval<T> two = f("2", 0, 0);
    // An exact integer is a point interval.
    EXPECT_EQ(two, interval<T>::point(2));
}

}  // namespace
}  // namespace formula
