// The compiled evaluation: IEEE faults raised as hand-written code raises
// them, constants folded without hiding them, exact constants correctly
// rounded, powers as products, and the three entry points agreeing.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "formula/evaluator.h"
#include "formula/expression.h"

namespace formula {
namespace {

constexpr int faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

struct FaultCase {
    const char* text;
    double x1, x2;
    int flag;  // the fault the value raises, 0 for none
};

template <class T>
class EvaluationTest : public ::testing::Test {};

using precisions = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(EvaluationTest, precisions);

TYPED_TEST(EvaluationTest, FaultsRaiseTheirFlagsAndNothingThrows) {
    using T = TypeParam;
    const FaultCase cases[] = {
        {"x1*x2 + sin(x1) - ln(x2)", 0.5, 2, 0},
        {"ln(x1)", -1, 0, FE_INVALID},
        {"sqrt(x1 - x2)", 0, 1, FE_INVALID},
        {"asin(x2)", 0, 2, FE_INVALID},
        {"x1^x2", -2, 0.5, FE_INVALID},
        {"1/x1", 0, 0, FE_DIVBYZERO},
        {"ln(abs(x1))", 0, 0, FE_DIVBYZERO},
        {"x2^-2", 0, 0, FE_DIVBYZERO},
        {"exp(x1)", 1e5, 0, FE_OVERFLOW},
        {"x1^64", 1e300, 0, T(1e300) * T(1e300) > 1e308 ? FE_OVERFLOW : 0},
        // Constant parts that fault are not folded away: every call faults.
        {"x1 + exp(100000)", 1, 0, FE_OVERFLOW},
        {"x1 + asin(2)", 1, 0, FE_INVALID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        evaluator<T> f(parse_or_throw(c.text));
        for (int call = 0; call < 2; ++call) {
            std::feclearexcept(FE_ALL_EXCEPT);
            const T v = f.value(T(c.x1), T(c.x2));
            const int raised = std::fetestexcept(faults);
            EXPECT_EQ(raised, c.flag) << "call " << call << " value " << double(v);
            EXPECT_EQ(std::isfinite(v), c.flag == 0) << double(v);
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Evaluation, ExactConstantsBeyondTheTypeOverflowWhenUsed) {
    // d/dx1 of 1e200*1e200*x1 is the exact 1e400: beyond double, within
    // long double. F itself multiplies at run time.
    const expression e = parse_or_throw("1e200*1e200*x1");
    evaluator<double> d(e);
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto r = d.value_gradient(1, 1);
    EXPECT_TRUE(std::isinf(r.gradient[0]));
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    evaluator<long double> l(e);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(l.value_gradient(1, 1).gradient[0], 1e400L);
    EXPECT_FALSE(std::fetestexcept(faults));
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Evaluation, BuildingAnEvaluatorKeepsTheCallersFlags) {
    const expression e = parse_or_throw("x1 + exp(100000) + 2*pi + ln(0.5)");
    std::feclearexcept(FE_ALL_EXCEPT);
    evaluator<double> a(e);
    EXPECT_FALSE(std::fetestexcept(faults)) << "folding left a flag";
    std::feraiseexcept(FE_DIVBYZERO);
    evaluator<long double> b(e);
    EXPECT_EQ(std::fetestexcept(faults), FE_DIVBYZERO) << "folding lost the caller's flag";
    std::feclearexcept(FE_ALL_EXCEPT);
}

TYPED_TEST(EvaluationTest, EntryPointsAgreeToTheLastBit) {
    using T = TypeParam;
    evaluator<T> f(parse_or_throw("sin(x1*x2)^2 + exp(x1 - x2)/(1 + x1^2) - sqrt(x2^2 + 1)"));
    for (T x1 : {T(-1.25), T(0.5), T(2)}) {
        for (T x2 : {T(-0.75), T(0.3)}) {
            const T v = f.value(x1, x2);
            const auto g = f.value_gradient(x1, x2);
            const auto h = f.value_gradient_hessian(x1, x2);
            EXPECT_EQ(v, g.value);
            EXPECT_EQ(v, h.value);
            EXPECT_EQ(g.gradient, h.gradient);
        }
    }
}

TYPED_TEST(EvaluationTest, PowersAreProductsAndRootsAsWritten) {
    using T = TypeParam;
    auto value = [](const char* text, T x) { return evaluator<T>(parse_or_throw(text)).value(x, 0); };
    for (T x : {T(0.7), T(-1.9), T(3.3)}) {
        EXPECT_EQ(value("x1^2", x), x * x);
        EXPECT_EQ(value("x1^3", x), x * (x * x));
        EXPECT_EQ(value("x1^-2", x), T(1) / (x * x));
        EXPECT_EQ(value("e^x1", x), std::exp(x));
        EXPECT_EQ(value("x1^0", x), T(1));
        if (x > 0) {
            EXPECT_EQ(value("x1^0.5", x), std::sqrt(x));
            EXPECT_EQ(value("x1^1.5", x), std::sqrt(x) * (std::sqrt(x) * std::sqrt(x)));
            EXPECT_EQ(value("x1^0.3", x), std::pow(x, static_cast<T>(0.3L)));
        }
    }
}

TEST(Evaluation, TypedNumbersAreCorrectlyRounded) {
    // The exact decimal rounded once, as strtod and strtold do, for random
    // numbers of up to 25 digits, subnormal doubles included.
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> digit(0, 9), digits(1, 25), exponent(-330, 330);
    for (int i = 0; i < 300; ++i) {
        std::string text;
        const int n = digits(random);
        for (int k = 0; k < n; ++k) text += char('0' + digit(random));
        text.insert(std::size_t(digit(random)) % text.size(), ".");
        text += "e" + std::to_string(exponent(random));
        SCOPED_TRACE(text + " (seed " + std::to_string(seed) + ")");
        const expression e = parse_or_throw(text);
        EXPECT_EQ(evaluator<double>(e).value(0, 0), std::strtod(text.c_str(), nullptr));
        EXPECT_EQ(evaluator<long double>(e).value(0, 0), std::strtold(text.c_str(), nullptr));
        // The same value reached through the exact arithmetic of a derivative.
        const expression d = parse_or_throw(text + "*x1");
        EXPECT_EQ(evaluator<double>(d).value_gradient(0, 0).gradient[0], std::strtod(text.c_str(), nullptr));
        EXPECT_EQ(evaluator<long double>(d).value_gradient(0, 0).gradient[0],
                  std::strtold(text.c_str(), nullptr));
    }
    // A fraction the derivative keeps exact: d/dx1 of x1^2/3 is 2/3 x1.
    EXPECT_EQ(evaluator<double>(parse_or_throw("x1^2/3")).value_gradient_hessian(0, 0).hessian[0], 2.0 / 3.0);
    EXPECT_EQ(evaluator<long double>(parse_or_throw("x1^2/3")).value_gradient_hessian(0, 0).hessian[0],
              2.0L / 3.0L);
}

TEST(Evaluation, CommonPartsAreComputedOnce) {
    // Rosenbrock's function as typed is seven operations; its gradient and
    // Hessian reuse x1^2 and x2 - x1^2 instead of computing them again.
    evaluator<double> f(parse_or_throw("(1-x1)^2+100*(x2-x1^2)^2"));
    const auto counts = f.instruction_counts();
    EXPECT_EQ(counts[0], 7);
    EXPECT_LT(counts[1], counts[2]);
    EXPECT_LE(counts[2], 20);
}

}  // namespace
}  // namespace formula
