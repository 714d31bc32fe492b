// The built-in functions written as formulas agree with their closed forms
// in both precisions, and their coefficients read back exactly.

#include "formula/builtin_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formula/evaluator.h"

namespace formula {
namespace {

// Fixes the printed form: a zero coefficient drops its term, a coefficient of 1 is left out ("x2",
// not "1*x2"), a negative one turns the joining "+" into " - ", and a set with no terms at all
// prints as "0".
TEST(BuiltinText, TextsAreReadable) {
    EXPECT_EQ(quadratic_text<double>(6, 3, -4, 0, 1, 22), "6*x1^2 + 3*x2^2 - 4*x1*x2 + x2 + 22");
    EXPECT_EQ(quadratic_text<double>(0, 0, 0, 0, 0, 0), "0");
    EXPECT_EQ(biquadratic_text<double>(0.6, -0.4, 0.3, -0.1, -0.2, -0.2),
              "0.6*x1^4 - 0.4*x1^2*x2^2 + 0.3*x2^4 - 0.1*x1^2 - 0.2*x2^2 - 0.2");
    // The five coefficients fill k0*(x1^2 + k1*x2)^2 + k2*(k3*x1 + k4)^2: with (10, -1, 1, 1, -1),
    // k1 = -1 gives "- x2", k2 = k3 = 1 are left out and k4 = -1 gives "- 1".
    EXPECT_EQ(rosenbrock_text<double>(10, -1, 1, 1, -1), "10*(x1^2 - x2)^2 + (x1 - 1)^2");
    // The long double version prints an exact integer such as 100 with no extra digits, so both
    // precisions give the same text.
    EXPECT_EQ(rosenbrock_text<long double>(100, -1, 1, 1, -1), "100*(x1^2 - x2)^2 + (x1 - 1)^2");
}

// Empty fixture; it only carries the precision for the typed tests below.
template <class T>
class BuiltinTextTest : public ::testing::Test {};

using precisions = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(BuiltinTextTest, precisions);

TYPED_TEST(BuiltinTextTest, FormulasAgreeWithTheClosedForms) {
    using T = TypeParam;
    // 4*root5 and 8*root5 are not exact decimals, so these sets test that number_text writes
    // enough digits; the second set holds the same values rounded to three decimals.
    const T root5 = std::sqrt(T(5));
    // contourlab's and relieflab's coefficient sets.
    const T quadratic_sets[][6] = {
        {6, 3, -4, 4 * root5, 8 * root5, 22},
        {6, 3, -4, T(8.944), T(17.889), 22},
        {T(0.6), T(0.3), T(-0.4), T(0.1), T(0.2), T(0.4)},
    };
    const T biquadratic_sets[][6] = {
        {6, 3, -4, -4 * root5, -8 * root5, 22},
        {T(0.6), T(-0.4), T(0.3), T(-0.1), T(-0.2), T(-0.2)},
    };
    const T rosenbrock_sets[][5] = {{100, -1, 1, 1, -1}, {10, -1, 1, 1, -1}};
    const T points[][2] = {{T(-1.2), 1}, {T(0.3), T(-2.7)}, {T(2.5), T(0.1)}};
    // Sixteen units in the last place, relative to scale, the sum of the terms' magnitudes, so
    // rounding in the larger terms cannot fail a check on a sum that cancels.
    const T tolerance = 16 * std::numeric_limits<T>::epsilon();
    auto near = [&](T got, T expected, T scale) { return std::fabs(got - expected) <= tolerance * scale; };

    for (const auto& k : quadratic_sets) {
        const std::string text = quadratic_text<T>(k[0], k[1], k[2], k[3], k[4], k[5]);
        SCOPED_TRACE(text);
        evaluator<T> f(parse_or_throw(text));
        for (const auto& p : points) {
            const T x1 = p[0], x2 = p[1];
            const T terms[] = {k[0] * x1 * x1, k[1] * x2 * x2, k[2] * x1 * x2, k[3] * x1, k[4] * x2, k[5]};
            T expected = 0, scale = 0;
            for (T t : terms) expected += t, scale += std::fabs(t);
            // The Hessian holds three entries, d2F/dx1^2, d2F/dx1dx2 and d2F/dx2^2, which the
            // exact checks below rely on.
            const auto r = f.value_gradient_hessian(x1, x2);
            EXPECT_TRUE(near(r.value, expected, scale)) << double(r.value) << " " << double(expected);
            // The exact coefficients come back: the Hessian is 2a, c, 2b exactly.
            EXPECT_EQ(r.hessian[0], 2 * k[0]);
            EXPECT_EQ(r.hessian[1], k[2]);
            EXPECT_EQ(r.hessian[2], 2 * k[1]);
        }
    }
    for (const auto& k : biquadratic_sets) {
        const std::string text = biquadratic_text<T>(k[0], k[1], k[2], k[3], k[4], k[5]);
        SCOPED_TRACE(text);
        evaluator<T> f(parse_or_throw(text));
        for (const auto& p : points) {
            const T u = p[0] * p[0], v = p[1] * p[1];
            const T terms[] = {k[0] * u * u, k[1] * u * v, k[2] * v * v, k[3] * u, k[4] * v, k[5]};
            T expected = 0, scale = 0;
            for (T t : terms) expected += t, scale += std::fabs(t);
            EXPECT_TRUE(near(f.value(p[0], p[1]), expected, scale));
        }
    }
    for (const auto& k : rosenbrock_sets) {
        const std::string text = rosenbrock_text<T>(k[0], k[1], k[2], k[3], k[4]);
        SCOPED_TRACE(text);
        evaluator<T> f(parse_or_throw(text));
        for (const auto& p : points) {
            // For (100, -1, 1, 1, -1) at (-1.2, 1): inner = 1.44 - 1 = 0.44, outer = -2.2,
            // expected = 100*0.1936 + 4.84 = 24.2.
            const T inner = p[0] * p[0] + k[1] * p[1], outer = k[3] * p[0] + k[4];
            const T expected = k[0] * inner * inner + k[2] * outer * outer;
            // The bound uses |x1^2| + |k1*x2| in place of |inner|, so cancellation inside the
            // square cannot shrink it, and the +1 keeps a floor near the minimum.
            const T scale = std::fabs(k[0]) * (p[0] * p[0] + std::fabs(k[1] * p[1])) *
                                (p[0] * p[0] + std::fabs(k[1] * p[1])) +
                            std::fabs(k[2]) * outer * outer + 1;
            EXPECT_TRUE(near(f.value(p[0], p[1]), expected, scale));
        }
    }
}

TYPED_TEST(BuiltinTextTest, NumbersReadBackExactly) {
    using T = TypeParam;
    // The values need the full digit count (0.1, 1/3, 4*sqrt(5)), are large (1e22, max) or are
    // tiny (-2.5e-300, denorm_min).
    for (T x : {T(0.1), T(1) / 3, std::sqrt(T(5)) * 4, T(1e22), T(-2.5e-300), std::numeric_limits<T>::max(),
                std::numeric_limits<T>::denorm_min()}) {
        // The derivative of c*x1 is c, so the gradient read at the origin returns the constant
        // exactly as the text parsed it.
        const std::string text = number_text(x) + "*x1";
        SCOPED_TRACE(text);
        // Of the listed values only denorm_min can be this small; it is always skipped for long
        // double, and for double too wherever long double has no wider range than double.
        if (std::fabs(x) < std::numeric_limits<long double>::min()) continue;  // beyond the grammar's range
        evaluator<T> f(parse_or_throw(text));
        // Checked with EXPECT_EQ: the printed number must read back to the same bits.
        EXPECT_EQ(f.value_gradient(0, 0).gradient[0], x);
    }
}

}  // namespace
}  // namespace formula
