#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/problem.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

using ProblemTest = testing::NumericState;

TEST_F(ProblemTest, ResetRestoresTheStartState) {
    FuncKind = 1;
    MethodKind = 4;
    QuadCoef[0] = 99;
    Epsilon = 1;
    LineSearchKind = 2;
    LineSearchStep[1] = 0.5;
    LoadDefaultCoefficients();
    ResetState();
    EXPECT_EQ(FuncKind, 100);
    EXPECT_EQ(MethodKind, 0);
    EXPECT_EQ(QuadCoef, (QuadCoefs{6, 3, -4, 8.944, 17.889, 22}));
    EXPECT_EQ(BiquadCoef, (BiquadCoefs{6, -4, 3, -8.944, -17.889, 22}));
    EXPECT_EQ(RosenCoef, (RosenCoefs{10, -1, 1, 1, -1}));
    EXPECT_EQ(Epsilon, 0.001);
    EXPECT_EQ(LineSearchKind, 0);
    EXPECT_EQ(LineSearchStep, (std::array<double, 3>{0.001, 0.001, 0.001}));
}

TEST_F(ProblemTest, DefaultCommandLoadsTheSecondSet) {
    LoadDefaultCoefficients();
    EXPECT_EQ(QuadCoef, (QuadCoefs{0.6, 0.3, -0.4, 0.1, 0.2, 0.4}));
    EXPECT_EQ(BiquadCoef, (BiquadCoefs{0.6, -0.4, 0.3, -0.1, -0.2, -0.2}));
    EXPECT_EQ(RosenCoef, (RosenCoefs{1, -1, 1, 1, -1}));
}

TEST_F(ProblemTest, QuadraticAtTheStartPoint) {
    FuncKind = FuncQuadratic;
    // 24 + 3 + 8 - 17.888 + 17.889 + 22
    EXPECT_NEAR(TargetValue(MakeVector(2, -2, 1)), 57.001, 1e-12);
}

struct ValueCase {
    std::uint8_t kind;
    bool defaults;  // the "Default" set instead of the start set
    double x1, x2, value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << "f" << int(c.kind) << (c.defaults ? " default" : " start") << " at " << c.x1 << " " << c.x2;
}

class ValueCases : public ProblemTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueCases, MatchesTheFormula) {
    const ValueCase& c = GetParam();
    if (c.defaults) LoadDefaultCoefficients();
    FuncKind = c.kind;
    EXPECT_NEAR(TargetValue(MakeVector(2, c.x1, c.x2)), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
}

INSTANTIATE_TEST_SUITE_P(Table, ValueCases,
                         ::testing::Values(
                             // Rosenbrock-type: (x1^2 - x2)^2 + (x1 - 1)^2 and 10 (x1^2 - x2)^2 + (x1 - 1)^2,
                             // both 0 at (1, 1)
                             ValueCase{2, true, 1, 1, 0}, ValueCase{2, false, 1, 1, 0},
                             ValueCase{2, true, 2, 3, 2}, ValueCase{2, false, 2, 3, 11},
                             ValueCase{2, false, -1, 0, 14},
                             // biquadratic: 6 x1^4 - 4 x1^2 x2^2 + 3 x2^4 - 8.944 x1^2 - 17.889 x2^2 + 22
                             ValueCase{1, false, 1, 1, 6 - 4 + 3 - 8.944 - 17.889 + 22},
                             ValueCase{1, false, 0, 0, 22},
                             ValueCase{1, true, 2, -1, 0.6 * 16 - 0.4 * 4 + 0.3 - 0.4 - 0.2 - 0.2},
                             // quadratic with the "Default" set
                             ValueCase{0, true, 1, 2, 0.6 + 1.2 - 0.8 + 0.1 + 0.4 + 0.4}));

TEST_F(ProblemTest, NoFunctionGivesZeros) {
    for (std::uint8_t kind : {std::uint8_t{100}, std::uint8_t{255}, std::uint8_t{3}}) {
        FuncKind = kind;
        const TVector x = MakeVector(2, 1.5, -2);
        EXPECT_EQ(TargetValue(x), 0.0);
        const TVector g = TargetGradient(x);
        EXPECT_EQ(g.Count, 2);
        EXPECT_EQ(VecNorm(g), 0.0);
        const TMatrix h = TargetHessian(x);
        EXPECT_EQ(h.Rows, 2);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) EXPECT_EQ(h(i, j), 0.0);
    }
}

TEST_F(ProblemTest, GradientKeepsTheCountOfTheExtendedPoint) {
    for (std::uint8_t kind = 0; kind < 3; ++kind) {
        FuncKind = kind;
        TVector x = MakeVector(4, 0.7, -1.3);
        x(3) = 5;
        x(4) = -5;
        const TVector g = TargetGradient(x);
        EXPECT_EQ(g.Count, 4);
        EXPECT_EQ(g(3), 0.0);
        EXPECT_EQ(g(4), 0.0);
        EXPECT_NE(g(1), 0.0);
        const TMatrix h = TargetHessian(x);
        EXPECT_EQ(h.Rows, 4);
        EXPECT_EQ(h.Cols, 4);
        EXPECT_EQ(h(3, 3), 0.0);
        EXPECT_EQ(h(1, 4), 0.0);
    }
}

TEST_F(ProblemTest, PointWithoutElementsHasZeroGradient) {
    // The window passes a start point with Count 0 before one is set.
    FuncKind = FuncQuadratic;
    const TVector g = TargetGradient(TVector{});
    EXPECT_EQ(g.Count, 0);
    EXPECT_EQ(VecNorm(g), 0.0);
    EXPECT_EQ(g(1), 0.0);
    EXPECT_EQ(g(2), 0.0);
    EXPECT_EQ(TargetValue(TVector{}), 22.0);  // f at the origin
}

// Central differences of the value against the gradient and of the gradient
// against the Hessian, over a grid of points, for every function and for the
// start set, the "Default" set and random sets.
struct CoefSet {
    std::string name;
    QuadCoefs quad;
    BiquadCoefs biquad;
    RosenCoefs rosen;
};

std::vector<CoefSet> CoefSets() {
    std::vector<CoefSet> sets = {{"start", StartQuadCoef, StartBiquadCoef, StartRosenCoef},
                                 {"default", DefaultQuadCoef, DefaultBiquadCoef, DefaultRosenCoef}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-4, 4);
    for (int i = 0; i < 3; ++i) {
        CoefSet s{"random" + std::to_string(i), {}, {}, {}};
        for (double& c : s.quad) c = u(rng);
        for (double& c : s.biquad) c = u(rng);
        for (double& c : s.rosen) c = u(rng);
        sets.push_back(s);
    }
    return sets;
}

class DerivativeCheck : public ProblemTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DerivativeCheck, GradientAndHessianMatchCentralDifferences) {
    const auto [kind, setIndex] = GetParam();
    const CoefSet set = CoefSets()[static_cast<std::size_t>(setIndex)];
    QuadCoef = set.quad;
    BiquadCoef = set.biquad;
    RosenCoef = set.rosen;
    FuncKind = static_cast<std::uint8_t>(kind);
    const double eps = std::numeric_limits<double>::epsilon();
    for (double x1 = -3; x1 <= 3; x1 += 0.75) {
        for (double x2 = -3; x2 <= 3; x2 += 0.75) {
            const TVector x = MakeVector(2, x1, x2);
            const TVector g = TargetGradient(x);
            const TMatrix h = TargetHessian(x);
            EXPECT_EQ(h(1, 2), h(2, 1));
            for (int i = 1; i <= 2; ++i) {
                const double step = std::cbrt(eps) * std::max(1.0, std::fabs(x(i)));
                TVector plus = x, minus = x;
                plus(i) += step;
                minus(i) -= step;
                const double scale = std::max({1.0, std::fabs(TargetValue(x)), std::fabs(g(i))});
                EXPECT_NEAR(g(i), (TargetValue(plus) - TargetValue(minus)) / (2 * step), 1e-6 * scale)
                    << set.name << " f" << kind << " at (" << x1 << ", " << x2 << ") d/dx" << i;
                const TVector dg =
                    VecScale(VecSub(TargetGradient(plus), TargetGradient(minus)), 1 / (2 * step));
                for (int j = 1; j <= 2; ++j)
                    EXPECT_NEAR(h(j, i), dg(j), 1e-6 * std::max({1.0, std::fabs(h(j, i)), VecNorm(g)}))
                        << set.name << " f" << kind << " at (" << x1 << ", " << x2 << ") H" << j << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FunctionsAndSets, DerivativeCheck,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Range(0, 5)));

TEST_F(ProblemTest, AntiGradientIsMinusTheGradientWithoutConstraints) {
    FuncKind = FuncRosenbrock;
    const TVector x = MakeVector(2, 0.3, -1.1);
    const TVector a = AntiGradient(x), g = TargetGradient(x);
    EXPECT_EQ(a(1), -g(1));
    EXPECT_EQ(a(2), -g(2));
}

TEST_F(ProblemTest, AntiGradientFollowsTheResidualWithConstraints) {
    FuncKind = FuncQuadratic;
    ConstraintFlags = LinearFlag;
    const TVector p = ConstraintSetup(MakeVector(2, 0.5, 0.25));
    const TVector a = AntiGradient(p), r = LagrangeResidualGradient(p);
    ASSERT_EQ(a.Count, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(a(i), -r(i));
}

TEST(ProblemNames, FunctionsAndMethods) {
    EXPECT_EQ(FunctionName(0), "Квадратичная");
    EXPECT_EQ(FunctionName(2), "Розенброка");
    EXPECT_EQ(FunctionName(3), "");
    EXPECT_EQ(MethodName(3), "Ньютона обобщенный");
    EXPECT_EQ(MethodName(6), "Деформируемого многогранника");
    EXPECT_EQ(MethodName(-1), "");
}

}  // namespace
}  // namespace relieflab
