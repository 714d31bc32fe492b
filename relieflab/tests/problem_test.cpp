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
    func_kind = 1;
    method_kind = 4;
    quad_coef[0] = 99;
    epsilon = 1;
    line_search_kind = 2;
    line_search_step[1] = 0.5;
    load_default_coefficients();
    reset_state();
    EXPECT_EQ(func_kind, 100);
    EXPECT_EQ(method_kind, 0);
    EXPECT_EQ(quad_coef, (quad_coefs{6, 3, -4, 8.944, 17.889, 22}));
    EXPECT_EQ(biquad_coef, (biquad_coefs{6, -4, 3, -8.944, -17.889, 22}));
    EXPECT_EQ(rosen_coef, (rosen_coefs{10, -1, 1, 1, -1}));
    EXPECT_EQ(epsilon, 0.001);
    EXPECT_EQ(line_search_kind, 0);
    EXPECT_EQ(line_search_step, (std::array<double, 3>{0.001, 0.001, 0.001}));
}

TEST_F(ProblemTest, DefaultCommandLoadsTheSecondSet) {
    load_default_coefficients();
    EXPECT_EQ(quad_coef, (quad_coefs{0.6, 0.3, -0.4, 0.1, 0.2, 0.4}));
    EXPECT_EQ(biquad_coef, (biquad_coefs{0.6, -0.4, 0.3, -0.1, -0.2, -0.2}));
    EXPECT_EQ(rosen_coef, (rosen_coefs{1, -1, 1, 1, -1}));
}

TEST_F(ProblemTest, QuadraticAtTheStartPoint) {
    func_kind = func_quadratic;
    // 24 + 3 + 8 - 17.888 + 17.889 + 22
    EXPECT_NEAR(target_value(make_vector(2, -2, 1)), 57.001, 1e-12);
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
    if (c.defaults) load_default_coefficients();
    func_kind = c.kind;
    EXPECT_NEAR(target_value(make_vector(2, c.x1, c.x2)), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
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
        func_kind = kind;
        const fixed_vector x = make_vector(2, 1.5, -2);
        EXPECT_EQ(target_value(x), 0.0);
        const fixed_vector g = target_gradient(x);
        EXPECT_EQ(g.count, 2);
        EXPECT_EQ(vec_norm(g), 0.0);
        const fixed_matrix h = target_hessian(x);
        EXPECT_EQ(h.rows, 2);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) EXPECT_EQ(h(i, j), 0.0);
    }
}

TEST_F(ProblemTest, GradientKeepsTheCountOfTheExtendedPoint) {
    for (std::uint8_t kind = 0; kind < 3; ++kind) {
        func_kind = kind;
        fixed_vector x = make_vector(4, 0.7, -1.3);
        x(3) = 5;
        x(4) = -5;
        const fixed_vector g = target_gradient(x);
        EXPECT_EQ(g.count, 4);
        EXPECT_EQ(g(3), 0.0);
        EXPECT_EQ(g(4), 0.0);
        EXPECT_NE(g(1), 0.0);
        const fixed_matrix h = target_hessian(x);
        EXPECT_EQ(h.rows, 4);
        EXPECT_EQ(h.cols, 4);
        EXPECT_EQ(h(3, 3), 0.0);
        EXPECT_EQ(h(1, 4), 0.0);
    }
}

TEST_F(ProblemTest, PointWithoutElementsHasZeroGradient) {
    // The window passes a start point with Count 0 before one is set.
    func_kind = func_quadratic;
    const fixed_vector g = target_gradient(fixed_vector{});
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(vec_norm(g), 0.0);
    EXPECT_EQ(g(1), 0.0);
    EXPECT_EQ(g(2), 0.0);
    EXPECT_EQ(target_value(fixed_vector{}), 22.0);  // f at the origin
}

// Central differences of the value against the gradient and of the gradient
// against the Hessian, over a grid of points, for every function and for the
// start set, the "Default" set and random sets.
struct CoefSet {
    std::string name;
    quad_coefs quad;
    biquad_coefs biquad;
    rosen_coefs rosen;
};

std::vector<CoefSet> coef_sets() {
    std::vector<CoefSet> sets = {{"start", start_quad_coef, start_biquad_coef, start_rosen_coef},
                                 {"default", default_quad_coef, default_biquad_coef, default_rosen_coef}};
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
    const CoefSet set = coef_sets()[static_cast<std::size_t>(setIndex)];
    quad_coef = set.quad;
    biquad_coef = set.biquad;
    rosen_coef = set.rosen;
    func_kind = static_cast<std::uint8_t>(kind);
    const double eps = std::numeric_limits<double>::epsilon();
    for (double x1 = -3; x1 <= 3; x1 += 0.75) {
        for (double x2 = -3; x2 <= 3; x2 += 0.75) {
            const fixed_vector x = make_vector(2, x1, x2);
            const fixed_vector g = target_gradient(x);
            const fixed_matrix h = target_hessian(x);
            EXPECT_EQ(h(1, 2), h(2, 1));
            for (int i = 1; i <= 2; ++i) {
                const double step = std::cbrt(eps) * std::max(1.0, std::fabs(x(i)));
                fixed_vector plus = x, minus = x;
                plus(i) += step;
                minus(i) -= step;
                const double scale = std::max({1.0, std::fabs(target_value(x)), std::fabs(g(i))});
                EXPECT_NEAR(g(i), (target_value(plus) - target_value(minus)) / (2 * step), 1e-6 * scale)
                    << set.name << " f" << kind << " at (" << x1 << ", " << x2 << ") d/dx" << i;
                const fixed_vector dg =
                    vec_scale(vec_sub(target_gradient(plus), target_gradient(minus)), 1 / (2 * step));
                for (int j = 1; j <= 2; ++j)
                    EXPECT_NEAR(h(j, i), dg(j), 1e-6 * std::max({1.0, std::fabs(h(j, i)), vec_norm(g)}))
                        << set.name << " f" << kind << " at (" << x1 << ", " << x2 << ") H" << j << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FunctionsAndSets, DerivativeCheck,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Range(0, 5)));

TEST_F(ProblemTest, AntiGradientIsMinusTheGradientWithoutConstraints) {
    func_kind = func_rosenbrock;
    const fixed_vector x = make_vector(2, 0.3, -1.1);
    const fixed_vector a = anti_gradient(x), g = target_gradient(x);
    EXPECT_EQ(a(1), -g(1));
    EXPECT_EQ(a(2), -g(2));
}

TEST_F(ProblemTest, AntiGradientFollowsTheResidualWithConstraints) {
    func_kind = func_quadratic;
    constraint_flags = linear_flag;
    const fixed_vector p = constraint_setup(make_vector(2, 0.5, 0.25));
    const fixed_vector a = anti_gradient(p), r = lagrange_residual_gradient(p);
    ASSERT_EQ(a.count, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(a(i), -r(i));
}

TEST(ProblemNames, FunctionsAndMethods) {
    EXPECT_EQ(function_name(0), "Квадратичная");
    EXPECT_EQ(function_name(2), "Розенброка");
    EXPECT_EQ(function_name(3), "");
    EXPECT_EQ(method_name(3), "Ньютона обобщенный");
    EXPECT_EQ(method_name(6), "Деформируемого многогранника");
    EXPECT_EQ(method_name(-1), "");
}

}  // namespace
}  // namespace relieflab
