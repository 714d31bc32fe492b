// The exact derivatives against central differences over a grid of
// points, in both precisions, for every function of the grammar and for
// sums, products, quotients, powers and compositions; and the printed
// derivatives read back as formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "formula/evaluator.h"
#include "formula/expression.h"

namespace formula {
namespace {

// A formula with the rectangle its derivatives are sampled on.
struct DerivativeCase {
    const char* text;
    // The grid spans [lo, hi] in each variable, away from kinks and poles.
    double x1_lo, x1_hi, x2_lo, x2_hi;
};

// The grid points miss the kinks and poles: abs is shifted by 0.123 and 0.271, x2^x1 and the
// negative powers get positive ranges, and log10(3 + x1*x2) on [-1, 1] keeps its argument at least
// 2.
const DerivativeCase derivative_cases[] = {
    {"sqrt(x1^2 + x2^2 + 1) + x1*sqrt(x2^2 + 4)", -2, 2, -2, 2},
    {"exp(x1*x2/3) - exp(-x1)", -2, 2, -2, 2},
    {"ln(x1^2 + x2^2 + 0.5) + log(2 + sin(x1*x2))", -2, 2, -2, 2},
    {"log10(3 + x1*x2) - log10(x1^2 + 1)", -1, 1, -1, 1},
    {"sin(x1)*cos(x2) + tan(x1/3 + x2/5)", -2, 2, -2, 2},
    {"asin(x1/3)*acos(x2/3)", -2, 2, -2, 2},
    {"atan(x1*x2) + atan(x2/(x1 + 3))", -2, 2, -2, 2},
    {"sinh(x1/2)*cosh(x2/2) - tanh(x1 - x2)", -2, 2, -2, 2},
    {"abs(x1 - 0.123)*x2 + abs(x2 + 0.271)^3", -2, 2, -2, 2},
    {"(x1 + 2*x2)^3/(1 + x1^2) - x1^-2*x2", 0.5, 2, -2, 2},
    {"(x1^2 + 1)^(x2/2) + x2^x1", -1, 1, 0.5, 2},
    {"2^x1*sqrt(x2^2 + 1) + e^(x1/3)*pi", -2, 2, -2, 2},
    {"sin(cos(exp(x1/4)))*x2^4 - 1/(2 + cos(x1*x2))", -2, 2, -2, 2},
    {"x1^(1/3) + (x1*x2)^1.5 - x2^-0.5", 0.5, 2, 0.5, 2},
    {"exp(-(x1^2 + x2^2))*ln(1 + x1^2)/x2", -2, 2, 0.5, 2},
    {"-x1^2^0.5 + 3^-x2^2", 0.5, 2, -2, 2},
    {"(1-x1)^2 + 100*(x2-x1^2)^2", -2, 2, -1, 3},
    {"x1*x2/7 - x1/3 + 0.1*x1^3*x2^2 - 1/3", -2, 2, -2, 2},
};

// Midpoints of a 5 by 5 split of the rectangle, so its edges are never sampled: [-2, 2] gives
// -1.6, -0.8, 0, 0.8, 1.6, computed in long double and converted by each caller.
std::vector<std::pair<long double, long double>> grid(const DerivativeCase& c) {
    std::vector<std::pair<long double, long double>> points;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            points.emplace_back(c.x1_lo + (c.x1_hi - c.x1_lo) * (i + 0.5L) / 5,
                                c.x2_lo + (c.x2_hi - c.x2_lo) * (j + 0.5L) / 5);
    return points;
}

template <class T>
class DerivativeTest : public ::testing::Test {};

using precisions = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(DerivativeTest, precisions);

// Central differences with step cbrt(eps) max(1, |x|): the error is about
// eps^(2/3) times the size of the function and its third derivative.
TYPED_TEST(DerivativeTest, ExactDerivativesMatchCentralDifferences) {
    using T = TypeParam;
    const T eps = std::numeric_limits<T>::epsilon();
    // For double, cbrt(eps) is about 6.06e-6, its square about 3.67e-11, and the tolerance about
    // 7.3e-9 times the scale.
    const T tolerance = 200 * std::cbrt(eps) * std::cbrt(eps);
    for (const auto& c : derivative_cases) {
        SCOPED_TRACE(c.text);
        evaluator<T> f(parse_or_throw(c.text));
        for (const auto& [p1, p2] : grid(c)) {
            const T x[2] = {T(p1), T(p2)};
            const auto exact = f.value_gradient_hessian(x[0], x[1]);
            for (int k = 0; k < 2; ++k) {
                // The step grows with |x| so that x + h still differs from x by many units in the
                // last place; near the origin it is cbrt(eps) itself.
                const T h = std::cbrt(eps) * std::max(T(1), std::fabs(x[k]));
                T plus[2] = {x[0], x[1]}, minus[2] = {x[0], x[1]};
                plus[k] += h;
                minus[k] -= h;
                // The divisor is the spread of the rounded points, not 2h, so rounding x + h and x
                // - h does not bias the quotient.
                const T step = plus[k] - minus[k];
                const auto up = f.value_gradient(plus[0], plus[1]);
                const auto down = f.value_gradient(minus[0], minus[1]);
                const T dv = (up.value - down.value) / step;
                // The leading 1 makes the bound absolute where the value and gradient are near
                // zero.
                const T scale =
                    1 + std::fabs(exact.value) + std::fabs(exact.gradient[0]) + std::fabs(exact.gradient[1]);
                EXPECT_NEAR(double(exact.gradient[std::size_t(k)]), double(dv), double(tolerance * scale))
                    << "dF/dx" << k + 1 << " at " << double(x[0]) << ", " << double(x[1]);
                // Row k of the Hessian from the gradient's differences.
                const T hscale = scale + std::fabs(exact.hessian[0]) + std::fabs(exact.hessian[1]) +
                                 std::fabs(exact.hessian[2]);
                // Central differences of the exact gradient approximate row k of the Hessian.
                const T dg1 = (up.gradient[0] - down.gradient[0]) / step;
                const T dg2 = (up.gradient[1] - down.gradient[1]) / step;
                // Row 0 of the symmetric matrix is entries 0 and 1, row 1 is entries 1 and 2, so
                // the mixed entry is checked once from each variable's differences.
                const T h_k1 = k == 0 ? exact.hessian[0] : exact.hessian[1];
                const T h_k2 = k == 0 ? exact.hessian[1] : exact.hessian[2];
                EXPECT_NEAR(double(h_k1), double(dg1), double(tolerance * hscale))
                    << "d2F/dx" << k + 1 << "dx1 at " << double(x[0]) << ", " << double(x[1]);
                EXPECT_NEAR(double(h_k2), double(dg2), double(tolerance * hscale))
                    << "d2F/dx" << k + 1 << "dx2 at " << double(x[0]) << ", " << double(x[1]);
            }
        }
    }
}

TEST(PrintedDerivatives, ParseBackToTheSameFunctions) {
    for (const auto& c : derivative_cases) {
        SCOPED_TRACE(c.text);
        const expression e = parse_or_throw(c.text);
        evaluator<long double> f(e);
        // Two gradient texts followed by three Hessian texts: index k below 2 is gradient k,
        // otherwise Hessian entry k - 2.
        std::vector<std::string> texts(e.gradient_texts().begin(), e.gradient_texts().end());
        texts.insert(texts.end(), e.hessian_texts().begin(), e.hessian_texts().end());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            SCOPED_TRACE(texts[k]);
            // parse returns the error instead of throwing; ASSERT stops this case at the first
            // refused text.
            auto parsed = parse(texts[k]);
            ASSERT_TRUE(std::holds_alternative<expression>(parsed));
            evaluator<long double> d(std::get<expression>(parsed));
            for (const auto& [x1, x2] : grid(c)) {
                const auto exact = f.value_gradient_hessian(x1, x2);
                const long double expected = k < 2 ? exact.gradient[k] : exact.hessian[k - 2];
                const long double got = d.value(x1, x2);
                // Both sides are evaluated in long double, so the 1e-14 relative bound leaves room
                // only for rounding the printed numbers, not for a different function.
                EXPECT_NEAR(double(got), double(expected), 1e-14 * (1 + std::fabs(double(expected))))
                    << "at " << double(x1) << ", " << double(x2);
            }
        }
    }
}

TEST(PrintedDerivatives, AreReadable) {
    // The same operators and names as the grammar, simplified by GiNaC, a
    // sum that is a factor written with a positive leading term.
    const expression rosenbrock = parse_or_throw("(1-x1)^2+100*(x2-x1^2)^2");
    // d/dx1 of (1-x1)^2 + 100*(x2-x1^2)^2 is 2*x1 - 2 - 400*x1*(x2 - x1^2); the factor is printed
    // with its positive leading term as x1^2 - x2, which flips the sign of 400*x1.
    EXPECT_EQ(rosenbrock.gradient_texts()[0], "400*x1*(x1^2 - x2) + 2*x1 - 2");
    EXPECT_EQ(rosenbrock.gradient_texts()[1], "-200*x1^2 + 200*x2");
    // Differentiating 400*x1^3 - 400*x1*x2 + 2*x1 - 2 gives 1200*x1^2 - 400*x2 + 2.
    EXPECT_EQ(rosenbrock.hessian_texts()[0], "1200*x1^2 - 400*x2 + 2");
    EXPECT_EQ(rosenbrock.hessian_texts()[1], "-400*x1");
    EXPECT_EQ(rosenbrock.hessian_texts()[2], "200");

    const expression e = parse_or_throw("ln(x1) + sqrt(x2) + log10(x1*x2) + e^(2*x1) + x1/3");
    // log10(x1*x2) contributes 1/(x1*ln(10)), written with the grammar's own ln and e.
    EXPECT_EQ(e.gradient_texts()[0], "2*e^(2*x1) + 1/(x1*ln(10)) + 1/x1 + 1/3");
    EXPECT_EQ(e.gradient_texts()[1], "0.5/sqrt(x2) + 1/(x2*ln(10))");
}

TEST(PrintedDerivatives, SameTextsAndNumbersFromEveryParse) {
    // GiNaC orders terms by serial numbers of its objects; neither the
    // texts nor the order of the roundings may depend on it.
    const char* text = "sin(x1*x2)*(x1 - x2)^3 + exp(x2 - x1)*(x2 + 3*x1) - x1*x2^2";
    const expression first = parse_or_throw(text);
    for (int i = 0; i < 3; ++i) {
        (void)parse_or_throw("x2*x1 + sin(x2) - cos(x1*x2)");  // other objects in between
        const expression again = parse_or_throw(text);
        EXPECT_EQ(again.gradient_texts(), first.gradient_texts());
        EXPECT_EQ(again.hessian_texts(), first.hessian_texts());
        evaluator<double> a(first), b(again);
        const auto ra = a.value_gradient_hessian(0.3, -1.7), rb = b.value_gradient_hessian(0.3, -1.7);
        // The whole arrays must match bit for bit, so the evaluator must compute the parts in the
        // same order for both parses.
        EXPECT_EQ(ra.gradient, rb.gradient);
        EXPECT_EQ(ra.hessian, rb.hessian);
    }
}

}  // namespace
}  // namespace formula
