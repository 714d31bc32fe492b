/*
 * Checks the optimisation problem's numeric core: the start and "Default" coefficient sets, values
 * of the three functions against hand-worked formulas, and gradients and Hessians against central
 * differences. It also checks what happens with no function, with points whose element count is
 * not 2, and when constraints are active. Each fixture test edits the fixture's problem, then
 * calls target_value, target_gradient or target_hessian on points built by make_vector, whose
 * elements are read 1-based. The name and row tests need no fixture: they check the catalogues'
 * labels and row-to-kind mappings, including rows and kinds outside them.
 */
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/session.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

using ProblemTest = testing::NumericState;

// A session starts in the window's start state, whatever another one holds.
TEST_F(ProblemTest, NewSessionsStartInTheStartState) {
    // Every setting below is changed in the fixture's state first, so the fresh session's values
    // can only come from its own construction.
    problem.function = function_kind::biquadratic;
    s.method = method_kind::davidon_fletcher_powell;
    problem.coefficients.quadratic[0] = 99;
    problem.tolerance = 1;
    problem.line_search = line_search_kind::dichotomy;
    problem.line_search_steps[1] = 0.5;
    problem.coefficients = default_coefficients;
    const session fresh;
    EXPECT_FALSE(fresh.problem.function);
    EXPECT_FALSE(fresh.built);
    EXPECT_FALSE(fresh.method);
    // The start set differs from the "Default" set checked in the next test, so a fresh session
    // that copied default_coefficients would fail here.
    EXPECT_EQ(fresh.problem.coefficients.quadratic, (std::array<double, 6>{6, 3, -4, 8.944, 17.889, 22}));
    EXPECT_EQ(fresh.problem.coefficients.biquadratic, (std::array<double, 6>{6, -4, 3, -8.944, -17.889, 22}));
    EXPECT_EQ(fresh.problem.coefficients.rosenbrock, (std::array<double, 5>{10, -1, 1, 1, -1}));
    EXPECT_EQ(fresh.problem.tolerance, 0.001);
    EXPECT_EQ(fresh.problem.line_search, line_search_kind::sequential);
    EXPECT_EQ(fresh.problem.line_search_steps, (std::array<double, 3>{0.001, 0.001, 0.001}));
}

TEST_F(ProblemTest, DefaultCommandLoadsTheSecondSet) {
    problem.coefficients = default_coefficients;
    EXPECT_EQ(problem.coefficients.quadratic, (std::array<double, 6>{0.6, 0.3, -0.4, 0.1, 0.2, 0.4}));
    EXPECT_EQ(problem.coefficients.biquadratic, (std::array<double, 6>{0.6, -0.4, 0.3, -0.1, -0.2, -0.2}));
    EXPECT_EQ(problem.coefficients.rosenbrock, (std::array<double, 5>{1, -1, 1, 1, -1}));
}

TEST_F(ProblemTest, QuadraticAtTheStartPoint) {
    problem.function = function_kind::quadratic;
    // 24 + 3 + 8 - 17.888 + 17.889 + 22
    EXPECT_NEAR(target_value(problem, make_vector(2, -2, 1)), 57.001, 1e-12);
}

struct ValueCase {
    function_kind kind;
    bool defaults;  // the "Default" set instead of the start set
    double x1, x2, value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << "f" << row_of(c.kind) << (c.defaults ? " default" : " start") << " at " << c.x1 << " " << c.x2;
}

class ValueCases : public ProblemTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueCases, MatchesTheFormula) {
    const ValueCase& c = GetParam();
    // Without the flag the fixture's coefficients stay as they are, which the value table takes to
    // be the start set.
    if (c.defaults) problem.coefficients = default_coefficients;
    problem.function = c.kind;
    // The tolerance is relative above magnitude 1: a value of 11 allows 1.1e-11, while values near
    // 0 keep an absolute 1e-12.
    EXPECT_NEAR(target_value(problem, make_vector(2, c.x1, c.x2)), c.value,
                1e-12 * std::max(1.0, std::fabs(c.value)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueCases,
    ::testing::Values(
        // Rosenbrock-type: (x1^2 - x2)^2 + (x1 - 1)^2 and 10 (x1^2 - x2)^2 + (x1 - 1)^2,
        // both 0 at (1, 1)
        ValueCase{function_kind::rosenbrock, true, 1, 1, 0},
        ValueCase{function_kind::rosenbrock, false, 1, 1, 0},
        ValueCase{function_kind::rosenbrock, true, 2, 3, 2},
        ValueCase{function_kind::rosenbrock, false, 2, 3, 11},
        ValueCase{function_kind::rosenbrock, false, -1, 0, 14},
        // biquadratic: 6 x1^4 - 4 x1^2 x2^2 + 3 x2^4 - 8.944 x1^2 - 17.889 x2^2 + 22
        ValueCase{function_kind::biquadratic, false, 1, 1, 6 - 4 + 3 - 8.944 - 17.889 + 22},
        ValueCase{function_kind::biquadratic, false, 0, 0, 22},
        ValueCase{function_kind::biquadratic, true, 2, -1, 0.6 * 16 - 0.4 * 4 + 0.3 - 0.4 - 0.2 - 0.2},
        // quadratic with the "Default" set
        ValueCase{function_kind::quadratic, true, 1, 2, 0.6 + 1.2 - 0.8 + 0.1 + 0.4 + 0.4}));

// No function, or a kind outside the catalogue.
TEST_F(ProblemTest, NoFunctionGivesZeros) {
    // Row 3 lies past the last function row, which is 2 (see RowsOfTheCatalogues), so
    // function_kind(3) stands for an unknown kind.
    for (const std::optional<function_kind> kind :
         {std::optional<function_kind>(), std::optional(function_kind(3))}) {
        problem.function = kind;
        const fixed_vector x = make_vector(2, 1.5, -2);
        EXPECT_EQ(target_value(problem, x), 0.0);
        const fixed_vector g = target_gradient(problem, x);
        // Even with nothing to compute, the gradient keeps the point's two elements and the
        // Hessian is 2 by 2 of zeros, not empty.
        EXPECT_EQ(g.count, 2);
        EXPECT_EQ(vec_norm(g), 0.0);
        const fixed_matrix h = target_hessian(problem, x, counted);
        EXPECT_EQ(h.rows, 2);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) EXPECT_EQ(h(i, j), 0.0);
    }
}

TEST_F(ProblemTest, GradientKeepsTheCountOfTheExtendedPoint) {
    for (const function_kind kind :
         {function_kind::quadratic, function_kind::biquadratic, function_kind::rosenbrock}) {
        problem.function = kind;
        fixed_vector x = make_vector(4, 0.7, -1.3);
        // The third and fourth elements get large values so that any leak of them into the
        // two-variable gradient or Hessian would show.
        x(3) = 5;
        x(4) = -5;
        const fixed_vector g = target_gradient(problem, x);
        EXPECT_EQ(g.count, 4);
        EXPECT_EQ(g(3), 0.0);
        EXPECT_EQ(g(4), 0.0);
        // At (0.7, -1.3) the first partial derivative is nonzero for every kind, so an all-zero
        // result cannot pass.
        EXPECT_NE(g(1), 0.0);
        const fixed_matrix h = target_hessian(problem, x, counted);
        EXPECT_EQ(h.rows, 4);
        EXPECT_EQ(h.cols, 4);
        EXPECT_EQ(h(3, 3), 0.0);
        EXPECT_EQ(h(1, 4), 0.0);
    }
}

TEST_F(ProblemTest, PointWithoutElementsHasZeroGradient) {
    // The window passes a start point with Count 0 before one is set.
    problem.function = function_kind::quadratic;
    const fixed_vector g = target_gradient(problem, fixed_vector{});
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(vec_norm(g), 0.0);
    // Elements 1 and 2 are read past a count of 0 and must still come back as 0.
    EXPECT_EQ(g(1), 0.0);
    EXPECT_EQ(g(2), 0.0);
    // The origin gives the start quadratic its last coefficient, 22.
    EXPECT_EQ(target_value(problem, fixed_vector{}), 22.0);  // f at the origin
}

// Central differences of the value against the gradient and of the gradient
// against the Hessian, over a grid of points, for every function and for the
// start set, the "Default" set and random sets.
struct CoefSet {
    std::string name;
    coefficient_sets coefficients;
};

std::vector<CoefSet> coef_sets() {
    std::vector<CoefSet> sets = {{"start", start_coefficients}, {"default", default_coefficients}};
    // The fixed seed makes each call build the same sets, since every test instance calls
    // coef_sets again and picks one by index.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-4, 4);
    for (int i = 0; i < 3; ++i) {
        CoefSet s{"random" + std::to_string(i), {}};
        for (double& c : s.coefficients.quadratic) c = u(rng);
        for (double& c : s.coefficients.biquadratic) c = u(rng);
        for (double& c : s.coefficients.rosenbrock) c = u(rng);
        sets.push_back(s);
    }
    // Two fixed sets plus three random ones make five, matching Range(0, 5) below.
    return sets;
}

class DerivativeCheck : public ProblemTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DerivativeCheck, GradientAndHessianMatchCentralDifferences) {
    const auto [kind, setIndex] = GetParam();
    const CoefSet set = coef_sets()[static_cast<std::size_t>(setIndex)];
    problem.coefficients = set.coefficients;
    problem.function = function_at(kind);
    const double eps = std::numeric_limits<double>::epsilon();
    // A step of 0.75 is exact in binary, so each axis meets -3 and 3 exactly: 9 values, 81 points
    // per instance.
    for (double x1 = -3; x1 <= 3; x1 += 0.75) {
        for (double x2 = -3; x2 <= 3; x2 += 0.75) {
            const fixed_vector x = make_vector(2, x1, x2);
            const fixed_vector g = target_gradient(problem, x);
            const fixed_matrix h = target_hessian(problem, x, counted);
            EXPECT_EQ(h(1, 2), h(2, 1));
            for (int i = 1; i <= 2; ++i) {
                // The cube root of double epsilon, about 6.06e-6, balances truncation and rounding
                // error for central differences; at |x| = 3 the step grows to about 1.8e-5.
                const double step = std::cbrt(eps) * std::max(1.0, std::fabs(x(i)));
                fixed_vector plus = x, minus = x;
                plus(i) += step;
                minus(i) -= step;
                // The scale keeps the check relative where the value or the derivative is large,
                // and absolute where both stay below 1.
                const double scale = std::max({1.0, std::fabs(target_value(problem, x)), std::fabs(g(i))});
                EXPECT_NEAR(g(i), (target_value(problem, plus) - target_value(problem, minus)) / (2 * step),
                            1e-6 * scale)
                    << set.name << " f" << kind << " at (" << x1 << ", " << x2 << ") d/dx" << i;
                // Dividing the difference of the two gradients by 2 * step estimates column i of
                // the Hessian.
                const fixed_vector dg = vec_scale(
                    vec_sub(target_gradient(problem, plus), target_gradient(problem, minus)), 1 / (2 * step));
                for (int j = 1; j <= 2; ++j)
                    EXPECT_NEAR(h(j, i), dg(j), 1e-6 * std::max({1.0, std::fabs(h(j, i)), vec_norm(g)}))
                        << set.name << " f" << kind << " at (" << x1 << ", " << x2 << ") H" << j << i;
            }
        }
    }
}

// Function rows 0 to 2 combined with set indices 0 to 4 give 15 instances.
INSTANTIATE_TEST_SUITE_P(FunctionsAndSets, DerivativeCheck,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Range(0, 5)));

TEST_F(ProblemTest, AntiGradientIsMinusTheGradientWithoutConstraints) {
    problem.function = function_kind::rosenbrock;
    const fixed_vector x = make_vector(2, 0.3, -1.1);
    const fixed_vector a = anti_gradient(f, x), g = target_gradient(problem, x);
    // Exact equality: without constraints no rounding may come between the gradient and its
    // negation.
    EXPECT_EQ(a(1), -g(1));
    EXPECT_EQ(a(2), -g(2));
}

TEST_F(ProblemTest, AntiGradientFollowsTheResidualWithConstraints) {
    problem.function = function_kind::quadratic;
    constraints.active = linear_flag;
    // A single active linear constraint turns the two coordinates into a point of three elements,
    // as the count check below requires.
    const fixed_vector p = constraint_setup(constraints, make_vector(2, 0.5, 0.25), layout);
    const fixed_vector a = anti_gradient(f, p), r = lagrange_residual_gradient(f, p);
    ASSERT_EQ(a.count, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(a(i), -r(i));
}

TEST(ProblemNames, FunctionsAndMethods) {
    EXPECT_EQ(function_name(function_kind::quadratic), "Квадратичная");
    EXPECT_EQ(function_name(function_kind::rosenbrock), "Розенброка");
    // A kind outside the catalogue gives an empty name, not an error.
    EXPECT_EQ(function_name(function_kind(3)), "");
    EXPECT_EQ(method_name(method_kind::generalized_newton), "Ньютона обобщенный");
    EXPECT_EQ(method_name(method_kind::nelder_mead), "Деформируемого многогранника");
    EXPECT_EQ(method_name(method_kind(255)), "");
}

// The window's lists and the runner's numbers name the catalogues' entries
// by their rows, and nothing outside them.
TEST(ProblemNames, RowsOfTheCatalogues) {
    // Every method row maps to a kind whose row is the same, so lists and run numbers stay in
    // step.
    for (int row = 0; row < method_count; ++row) EXPECT_EQ(row_of(*method_at(row)), row);
    EXPECT_EQ(method_at(3), method_kind::generalized_newton);
    EXPECT_EQ(function_at(2), function_kind::rosenbrock);
    EXPECT_EQ(line_search_at(1), line_search_kind::uniform);
    // Row 13 is rejected along with -1, so method_count can be at most 13.
    for (const int outside : {-1, 13}) EXPECT_FALSE(method_at(outside)) << outside;
    for (const int outside : {-1, 3}) {
        EXPECT_FALSE(function_at(outside)) << outside;
        EXPECT_FALSE(line_search_at(outside)) << outside;
    }
}

}  // namespace
}  // namespace relieflab
