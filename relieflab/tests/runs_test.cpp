#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/constraints.h"
#include "numeric/runs.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

constexpr double root5 = 2.2360679774997896964;

class RunsTest : public testing::NumericState {
protected:
    void SetUp() override { problem.function = function_kind::quadratic; }
    fixed_vector point(int i) const { return make_vector(2, log.records[i].x1, log.records[i].x2); }
    void expect_cleared(int i) const {
        const step_record& r = log.records[i];
        EXPECT_EQ(r.x1, 0.0) << "record " << i;
        EXPECT_EQ(r.x2, 0.0) << "record " << i;
        EXPECT_EQ(r.f, 0.0) << "record " << i;
        EXPECT_TRUE(r.note.empty()) << "record " << i;
    }
    const fixed_vector start = make_vector(2, -2, 1);
};

// Steepest descent, conjugate gradients and Newton from (-2, 1) on the
// quadratic with the start coefficients, Epsilon 0.001, sequential search
// with step 0.001: the minimum near (-sqrt 5, -2 sqrt 5) after 17, 4 and 1
// steps.
TEST_F(RunsTest, SteepestDescentNeedsSeventeenSteps) {
    run(method_kind::steepest_descent, start);
    EXPECT_EQ(log.step_count, 17);  // the last record is the one that met the tolerance
    EXPECT_EQ(log.records[0].note, "0");
    EXPECT_NEAR(log.records[0].f, 57.001, 1e-12);
    // Each record carries the norm at its own point.
    for (int i = 0; i <= 17; ++i)
        EXPECT_DOUBLE_EQ(log.records[i].grad_norm, vec_norm(target_gradient(problem, point(i)))) << i;
    for (int i = 0; i < 17; ++i) EXPECT_GE(log.records[i].grad_norm, problem.tolerance) << i;
    EXPECT_LT(log.records[17].grad_norm, problem.tolerance);
    EXPECT_NEAR(log.records[17].x1, -root5, 1e-3);
    EXPECT_NEAR(log.records[17].x2, -2 * root5, 1e-3);
    EXPECT_EQ(log.stop, run_stop::tolerance);
    expect_cleared(18);
}

TEST_F(RunsTest, ConjugateGradientsNeedFourSteps) {
    run(method_kind::conjugate_gradients, start);
    EXPECT_EQ(log.step_count, 4);
    EXPECT_EQ(log.records[0].grad_norm, 0.0);
    // First step: 0.09 along the antigradient (19.056, -31.889).
    EXPECT_NEAR(log.records[1].x1, -2 + 0.09 * 19.056, 1e-12);
    EXPECT_NEAR(log.records[1].x2, 1 - 0.09 * 31.889, 1e-12);
    EXPECT_NEAR(log.records[4].x1, -root5, 1e-4);
    EXPECT_NEAR(log.records[4].x2, -2 * root5, 1e-4);
    EXPECT_LE(vec_norm(target_gradient(problem, point(4))), problem.tolerance);
    expect_cleared(5);
}

TEST_F(RunsTest, NewtonTakesOneFullStep) {
    run(method_kind::newton, start);
    EXPECT_EQ(log.step_count, 1);
    EXPECT_DOUBLE_EQ(log.records[1].grad_norm, vec_norm(target_gradient(problem, start)));
    // 12 x1 - 4 x2 = -8.944, -4 x1 + 6 x2 = -17.889
    EXPECT_NEAR(log.records[1].x1, (-8.944 * 6 - 4 * 17.889) / 56, 1e-12);
    EXPECT_NEAR(log.records[1].x2, (-12 * 17.889 - 4 * 8.944) / 56, 1e-12);
    expect_cleared(2);
}

TEST_F(RunsTest, GeneralizedNewtonSearchesAlongTheNewtonStep) {
    run(method_kind::generalized_newton, start);
    // The value falls all the way to the full step: 999 of 1000 is taken.
    const double x1 = (-8.944 * 6 - 4 * 17.889) / 56;
    EXPECT_NEAR(log.records[1].x1, -2 + 0.999 * (x1 + 2), 1e-12);
    EXPECT_EQ(log.step_count, 2);
}

TEST_F(RunsTest, DfpReachesTheMinimumAndLogsTheNewNorm) {
    run(method_kind::davidon_fletcher_powell, start);
    ASSERT_GE(log.step_count, 2);
    for (int i = 1; i <= log.step_count; ++i)
        EXPECT_DOUBLE_EQ(log.records[i].grad_norm, vec_norm(target_gradient(problem, point(i))));
    EXPECT_LT(log.records[log.step_count].grad_norm, problem.tolerance);
    EXPECT_NEAR(log.records[log.step_count].x1, -root5, 1e-3);
}

// BFGS shares DFP's run: the same first step (H = I: the sequential search
// along the antigradient stops at the grid point 0.09 nearest the line's
// minimum 0.0900768), then its own update from s = x1 - x0 and y = B s.
TEST_F(RunsTest, BfgsFirstTwoStepsByHand) {
    run(method_kind::bfgs, start);
    ASSERT_GE(log.step_count, 2);
    const double x0[2] = {-2, 1};
    const double x1[2] = {-2 + 0.09 * 19.056, 1 - 0.09 * 31.889};  // (-0.28496, -1.87001)
    EXPECT_NEAR(log.records[1].x1, x1[0], 1e-12);
    EXPECT_NEAR(log.records[1].x2, x1[1], 1e-12);
    auto gradient = [](const double x[2]) {
        return std::array<double, 2>{12 * x[0] - 4 * x[1] + 8.944, 6 * x[1] - 4 * x[0] + 17.889};
    };
    const std::array<double, 2> g1 = gradient(x1);
    const double s[2] = {x1[0] - x0[0], x1[1] - x0[1]};
    const double y[2] = {12 * s[0] - 4 * s[1], -4 * s[0] + 6 * s[1]};  // B s
    const double sy = s[0] * y[0] + s[1] * y[1], yy = y[0] * y[0] + y[1] * y[1];
    // H = I + ((s'y + y'y) / (s'y)^2) s s' - (y s' + s y') / s'y
    double h[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            h[i][j] =
                (i == j ? 1 : 0) + (sy + yy) / (sy * sy) * s[i] * s[j] - (y[i] * s[j] + s[i] * y[j]) / sy;
    const double d[2] = {-(h[0][0] * g1[0] + h[0][1] * g1[1]), -(h[1][0] * g1[0] + h[1][1] * g1[1])};
    // The line's minimum -g'd / d'Bd, taken to the search's grid of 0.001.
    const double dbd = 12 * d[0] * d[0] - 8 * d[0] * d[1] + 6 * d[1] * d[1];
    const double length = 0.001 * std::round(-(g1[0] * d[0] + g1[1] * d[1]) / dbd / 0.001);
    EXPECT_NEAR(log.records[2].x1, x1[0] + length * d[0], 1e-9);
    EXPECT_NEAR(log.records[2].x2, x1[1] + length * d[1], 1e-9);
    EXPECT_TRUE(log.records[2].note.empty());
}

// On a quadratic of two variables BFGS with a near-exact search would end in
// two steps; the program's default sequential search (step 0.001) costs
// one more at most.
TEST_F(RunsTest, BfgsReachesTheToleranceOnTheQuadraticInThreeSteps) {
    run(method_kind::bfgs, start);
    EXPECT_LE(log.step_count, 3);
    EXPECT_EQ(log.stop, run_stop::tolerance);
    EXPECT_LT(log.records[log.step_count].grad_norm, problem.tolerance);
    EXPECT_NEAR(log.records[log.step_count].x1, -root5, 1e-4);
    EXPECT_NEAR(log.records[log.step_count].x2, -2 * root5, 1e-4);
}

// Why BFGS replaced DFP: on Rosenbrock's valley, with the same search, it
// needs fewer steps and fewer gradients.
TEST_F(RunsTest, BfgsNeedsLessThanDfpOnRosenbrock) {
    problem.function = function_kind::rosenbrock;
    for (const coefficient_sets& sets : {start_coefficients, coefficient_sets{{}, {}, {100, -1, 1, 1, -1}}}) {
        problem.coefficients.rosenbrock = sets.rosenbrock;
        run(method_kind::davidon_fletcher_powell, make_vector(2, -1.2, 1));
        const std::int32_t dfp_steps = log.step_count;
        const eval_counts dfp = log.counts;
        ASSERT_EQ(log.stop, run_stop::tolerance);
        run(method_kind::bfgs, make_vector(2, -1.2, 1));
        ASSERT_EQ(log.stop, run_stop::tolerance);
        EXPECT_LT(log.step_count, dfp_steps) << sets.rosenbrock[0];
        EXPECT_LT(log.counts.gradients, dfp.gradients) << sets.rosenbrock[0];
        EXPECT_EQ(log.counts.hessians, 0);
    }
}

// Where the step finds no curvature (f = x1^2 - x2^2 along a direction that
// falls for ever: s'y < 0) BFGS keeps its matrix and says so; DFP's update
// has no such test.
TEST_F(RunsTest, BfgsSkipsTheUpdateWithoutCurvature) {
    problem.coefficients.quadratic = {1, -1, 0, 0, 0, 0};
    const fixed_vector from = make_vector(2, -0.1, 1);
    run(method_kind::bfgs, from);
    ASSERT_GE(log.step_count, 2);
    EXPECT_EQ(log.records[1].note, note_update_skipped);
    // H stays I: the second step follows the antigradient at x1 again,
    // the search's whole interval (f falls along all of it).
    const fixed_vector x1 = point(1);
    const fixed_vector g1 = target_gradient(problem, x1);
    EXPECT_NEAR(log.records[2].x1, x1(1) - 0.999 * g1(1), 1e-12);
    EXPECT_NEAR(log.records[2].x2, x1(2) - 0.999 * g1(2), 1e-12);
    run(method_kind::davidon_fletcher_powell, from);
    EXPECT_TRUE(log.records[1].note.empty());
}

TEST_F(RunsTest, ConjugateDirectionsFinishTheQuadraticInTwoSearches) {
    // With a near-exact search, H-conjugate directions (conjugate gradients)
    // and the Davidon-Fletcher-Powell update reach the minimum of a
    // quadratic in two variables after two line searches.
    problem.line_search = line_search_kind::dichotomy;
    problem.line_search_steps[2] = 1e-10;
    for (const method_kind method :
         {method_kind::conjugate_gradients, method_kind::davidon_fletcher_powell}) {
        run(method, start);
        EXPECT_EQ(log.step_count, 2) << row_of(method);
        EXPECT_NEAR(log.records[2].x1, (-8.944 * 6 - 4 * 17.889) / 56, 1e-6) << row_of(method);
        EXPECT_NEAR(log.records[2].x2, (-12 * 17.889 - 4 * 8.944) / 56, 1e-6) << row_of(method);
    }
}

TEST_F(RunsTest, ConjugateGradientsRestartEveryTenSteps) {
    problem.function = function_kind::rosenbrock;
    problem.tolerance = 1e-9;
    run(method_kind::conjugate_gradients, start);
    ASSERT_GE(log.step_count, 13);
    // Record 11 logs the antigradient's norm at its point and the step to
    // record 12 follows that antigradient.
    EXPECT_DOUBLE_EQ(log.records[11].grad_norm, vec_norm(target_gradient(problem, point(11))));
    EXPECT_NE(log.records[10].grad_norm, vec_norm(target_gradient(problem, point(10))));
    const fixed_vector step = vec_sub(point(12), point(11)), anti = anti_gradient(f, point(11));
    // Parallel up to the rounding of the stored points.
    EXPECT_NEAR(step(1) * anti(2) - step(2) * anti(1), 0.0, 1e-14 * vec_norm(anti) * vec_norm(point(12)));
    EXPECT_GT(vec_dot(step, anti), 0.0);
}

// The evaluations of hand-checked runs, from (-2, 1) on the quadratic with
// the start coefficients unless the case says otherwise:
// - Newton: the gradient and the Hessian at the start and at the minimum
//   it reaches in one step; no value.
// - generalized Newton with the sequential search: the value falls all the
//   way along both Newton steps, so each search walks its 999 points,
//   comparing two values at each (2 x 999 values a search).
// - generalized Newton with the dichotomy: 10 halvings of [0, 1] down to
//   0.001, two values each, per step.
// - steepest descent on x1^2 + x2^2 from (0.3, 0.4): the minimum lies at
//   0.5 along the antigradient, the walk rises first at point 501 (2 x 501
//   values), and the gradient is evaluated at the start and at the minimum.
// - Newton under the linear equality: the Lagrange system (one gradient of
//   f each) and its Jacobian (one Hessian each) at the start and at the
//   solution.
struct CountCase {
    const char* name;
    void (*set_up)(session& s);
    method_kind method;
    fixed_vector start;
    std::int32_t steps;  // 0: the counts follow from the steps (per-step costs below)
    eval_counts counts;
    eval_counts per_step;  // with steps 0: counts = perStep * steps + counts
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountedRuns : public RunsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountedRuns, CountEveryEvaluationOfTheMethod) {
    const CountCase& c = GetParam();
    c.set_up(s);
    run(c.method, c.start);
    eval_counts expected = c.counts;
    if (c.steps != 0) {
        EXPECT_EQ(log.step_count, c.steps);
    } else {
        ASSERT_GT(log.step_count, 1);
        expected.values += c.per_step.values * log.step_count;
        expected.gradients += c.per_step.gradients * log.step_count;
        expected.hessians += c.per_step.hessians * log.step_count;
    }
    EXPECT_EQ(log.counts.values, expected.values);
    EXPECT_EQ(log.counts.gradients, expected.gradients);
    EXPECT_EQ(log.counts.hessians, expected.hessians);
    EXPECT_EQ(log.record_counts[log.step_count], log.counts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountedRuns,
    ::testing::Values(
        CountCase{"Newton", [](session&) {}, method_kind::newton, make_vector(2, -2, 1), 1, {0, 2, 2}, {}},
        CountCase{"GeneralizedNewtonWholeWalks",
                  [](session&) {},
                  method_kind::generalized_newton,
                  make_vector(2, -2, 1),
                  2,
                  {2 * 2 * 999, 3, 3},
                  {}},
        CountCase{"GeneralizedNewtonDichotomy",
                  [](session& s) { s.problem.line_search = line_search_kind::dichotomy; },
                  method_kind::generalized_newton,
                  make_vector(2, -2, 1),
                  0,
                  {0, 1, 1},
                  {20, 1, 1}},
        CountCase{"SteepestDescentOnePieceOfWalk",
                  [](session& s) { s.problem.coefficients.quadratic = {1, 1, 0, 0, 0, 0}; },
                  method_kind::steepest_descent,
                  make_vector(2, 0.3, 0.4),
                  1,
                  {2 * 501, 2, 0},
                  {}},
        CountCase{"ConstrainedNewton",
                  [](session& s) {
                      s.constraints.active = linear_flag;
                      s.constraints.is_equality[linear_slot] = 1;
                  },
                  method_kind::newton,
                  make_vector(2, -2, 1),
                  1,
                  {0, 2, 2},
                  {}},
        // The regular simplex orders its vertices by value (3 values) and
        // compares the gradient norms of the reflected and the worst vertex
        // (2 gradients) besides its test at the best vertex (1 gradient) at
        // every step, and tests once more at the end.
        CountCase{"RegularSimplex",
                  [](session&) {},
                  method_kind::regular_simplex,
                  make_vector(2, -2, 1),
                  0,
                  {0, 1, 0},
                  {3, 3, 0}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Nelder-Mead per step: its test at the best vertex (1 gradient), the
// ordering (3 values), the reflected point against the best (2 values), then
// either the expanded against the reflected or the reflected against the
// second (2 values); a contraction compares the worst with the reflected and
// the contracted with the reflected (4 values more), whether it ends in a
// contraction or a reduction. What the log shows is not counted.
TEST_F(RunsTest, NelderMeadCountsEachKindOfStep) {
    for (const function_kind function : {function_kind::quadratic, function_kind::rosenbrock}) {
        problem.function = function;
        run(method_kind::nelder_mead, start);
        ASSERT_EQ(log.stop, run_stop::tolerance);
        std::int64_t values = 0;
        int contractions = 0;
        for (int i = 0; i < log.step_count; ++i) {
            const bool contracted =
                log.records[i].note == note_contraction || log.records[i].note == note_reduction;
            values += contracted ? 11 : 7;
            contractions += contracted;
        }
        EXPECT_GT(contractions, 0);
        EXPECT_EQ(log.counts.values, values) << row_of(function);
        EXPECT_EQ(log.counts.gradients, log.step_count + 1) << row_of(function);
        EXPECT_EQ(log.counts.hessians, 0) << row_of(function);
    }
}

// A record holds the evaluations made when it was written; the last one the
// run's totals.
TEST_F(RunsTest, RecordsCarryTheCountsSoFar) {
    run(method_kind::newton, start);
    EXPECT_EQ(log.record_counts[0], eval_counts{});  // logged before any evaluation
    EXPECT_EQ(log.record_counts[1], (eval_counts{0, 2, 2}));
    problem.coefficients.quadratic = {1, 1, 0, 0, 0, 0};
    run(method_kind::steepest_descent, make_vector(2, 0.3, 0.4));
    EXPECT_EQ(log.record_counts[0], (eval_counts{0, 1, 0}));  // the antigradient at the start
    // Methods that run nothing leave the log and its counts alone.
    run(method_kind(7), start);
    EXPECT_EQ(log.counts, (eval_counts{1002, 2, 0}));
}

// What each constrained quantity costs in evaluations of f.
TEST_F(RunsTest, LagrangeQuantitiesCountTheDerivativesOfF) {
    constraints.active = linear_flag | quadratic_flag;
    const fixed_vector p = constraint_setup(constraints, start, layout);
    struct Cost {
        const char* name;
        void (*evaluate)(const objective&, const fixed_vector&);
        eval_counts counts;
    };
    const Cost costs[] = {
        {"residual", [](const objective& f, const fixed_vector& x) { lagrange_residual(f, x); }, {0, 1, 0}},
        {"residual gradient",
         [](const objective& f, const fixed_vector& x) { lagrange_residual_gradient(f, x); },
         {0, 1, 1}},
        {"antigradient", [](const objective& f, const fixed_vector& x) { anti_gradient(f, x); }, {0, 1, 1}},
        {"Newton system",
         [](const objective& f, const fixed_vector& x) { lagrange_gradient(f, x); },
         {0, 1, 0}},
        {"its Jacobian",
         [](const objective& f, const fixed_vector& x) { lagrange_hessian(f, x); },
         {0, 0, 1}},
    };
    for (const Cost& cost : costs) {
        counted = {};
        cost.evaluate(f, p);
        EXPECT_EQ(counted, cost.counts) << cost.name;
    }
}

// A start point whose gradient norm is already below Epsilon, and a start
// point with no elements (the origin with a zero gradient): record 0 only.
struct ConvergedCase {
    method_kind method;
    std::int32_t step_count;
};

void PrintTo(const ConvergedCase& c, std::ostream* os) { *os << "method " << row_of(c.method); }

class ConvergedStart : public RunsTest, public ::testing::WithParamInterface<ConvergedCase> {};

TEST_P(ConvergedStart, LogsTheStartOnly) {
    const ConvergedCase c = GetParam();
    problem.tolerance = 1e6;
    run(c.method, start);
    EXPECT_EQ(log.step_count, c.step_count);
    EXPECT_EQ(log.records[0].x1, -2.0);
    EXPECT_EQ(log.records[0].x2, 1.0);
    EXPECT_NEAR(log.records[0].f, 57.001, 1e-12);
    expect_cleared(1);
}

TEST_P(ConvergedStart, StartWithoutElementsIsTheOrigin) {
    const ConvergedCase c = GetParam();
    run(c.method, fixed_vector{});
    EXPECT_EQ(log.step_count, c.step_count);
    EXPECT_EQ(log.records[0].x1, 0.0);
    EXPECT_EQ(log.records[0].x2, 0.0);
    EXPECT_EQ(log.records[0].f, 22.0);
    expect_cleared(1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMethod, ConvergedStart,
    ::testing::Values(
        ConvergedCase{method_kind::steepest_descent, 0}, ConvergedCase{method_kind::conjugate_gradients, 0},
        ConvergedCase{method_kind::newton, 0}, ConvergedCase{method_kind::generalized_newton, 0},
        ConvergedCase{method_kind::davidon_fletcher_powell, 0},
        ConvergedCase{method_kind::regular_simplex, 0}, ConvergedCase{method_kind::nelder_mead, 0},
        ConvergedCase{method_kind::bfgs, 0}, ConvergedCase{method_kind::trust_region, 0},
        ConvergedCase{method_kind::gradient_descent, 0}, ConvergedCase{method_kind::momentum, 0},
        ConvergedCase{method_kind::nesterov, 0}, ConvergedCase{method_kind::adam, 0}));

TEST_F(RunsTest, SingularHessianIsReportedAndEndsTheRun) {
    problem.coefficients.quadratic = {1, 1, 2, 1, 0, 0};  // (x1 + x2)^2 + x1: H = [[2, 2], [2, 2]]
    std::vector<std::string> messages;
    const run_hooks hooks{[&](std::string_view m) { messages.emplace_back(m); }};
    run(method_kind::newton, start, hooks);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "матрица вырождена");
    EXPECT_EQ(log.step_count, 0);
    EXPECT_EQ(log.records[0].x1, -2.0);
    expect_cleared(1);

    run(method_kind::generalized_newton, start);  // no hook: the run still ends quietly
    EXPECT_EQ(log.step_count, 0);
}

TEST_F(RunsTest, EveryRunReplacesTheLog) {
    run(method_kind::nelder_mead, start);
    ASSERT_GT(log.step_count, 5);
    ASSERT_GT(log.simplex_count, 5);
    run(method_kind::newton, start);
    EXPECT_EQ(log.step_count, 1);
    EXPECT_EQ(log.simplex_count, 0);
    for (int i = 2; i < 10; ++i) expect_cleared(i);
}

TEST_F(RunsTest, NonFiniteValuesEndTheRunsWithoutFault) {
    problem.coefficients.quadratic = {NAN, 1, 0, 0, 0, 0};
    for (int m = 0; m < method_count; ++m) {
        run(*method_at(m), start);
        EXPECT_GE(log.step_count, -1) << m;
        EXPECT_LE(log.step_count, 1) << m;  // a NaN norm fails every test
    }
}

// The constrained problem: the quadratic on the line 10 x1 + 5 x2 + 10 = 0
// (the constraints dialog's start values) as an equality.
class ConstrainedRuns : public RunsTest {
protected:
    void SetUp() override {
        RunsTest::SetUp();
        constraints.active = linear_flag;
        constraints.is_equality[linear_slot] = 1;
    }
    fixed_vector solution() const { return testing::linear_equality_solution(problem); }
};

TEST_F(ConstrainedRuns, NewtonSolvesTheLinearSystemInOneStep) {
    run(method_kind::newton, start);
    EXPECT_EQ(log.step_count, 1);
    const fixed_vector s = solution();
    EXPECT_NEAR(log.records[1].x1, s(1), 1e-12);
    EXPECT_NEAR(log.records[1].x2, s(2), 1e-12);
    // F is the plain function value at the point.
    EXPECT_DOUBLE_EQ(log.records[1].f, target_value(problem, point(1)));
}

struct GradientCase {
    method_kind method;
    double tolerance;
};

void PrintTo(const GradientCase& c, std::ostream* os) { *os << "method " << row_of(c.method); }

class ConstrainedGradientRuns : public ConstrainedRuns, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(ConstrainedGradientRuns, ReachTheConstrainedPoint) {
    const GradientCase c = GetParam();
    run(c.method, start);
    const fixed_vector s = solution();
    ASSERT_GT(log.step_count, 1);
    ASSERT_LT(log.step_count, gradient_step_limit - 1);
    EXPECT_NEAR(log.records[log.step_count].x1, s(1), c.tolerance);
    EXPECT_NEAR(log.records[log.step_count].x2, s(2), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Methods, ConstrainedGradientRuns,
                         ::testing::Values(GradientCase{method_kind::steepest_descent, 1e-3},
                                           GradientCase{method_kind::conjugate_gradients, 1e-4},
                                           GradientCase{method_kind::davidon_fletcher_powell, 1e-4},
                                           GradientCase{method_kind::bfgs, 1e-4},
                                           GradientCase{method_kind::gradient_descent, 1e-3},
                                           GradientCase{method_kind::momentum, 1e-3},
                                           GradientCase{method_kind::nesterov, 1e-3},
                                           GradientCase{method_kind::adam, 1e-3}));

TEST_F(ConstrainedRuns, RegularSimplexMovesAMultiplierBeyondTheCount) {
    // Only the quadratic constraint: Count 3, its multiplier at element 6.
    constraints.active = quadratic_flag;
    run(method_kind::regular_simplex, start);
    ASSERT_GT(log.simplex_count, 2);
    EXPECT_EQ(log.simplices[0][0].count, 3);
    bool moved = false;
    for (int i = 0; i < log.simplex_count; ++i)
        for (const fixed_vector& v : log.simplices[i]) {
            EXPECT_EQ(v(3), 0.0);
            moved = moved || v(6) != 1.0;
        }
    EXPECT_TRUE(moved);
}

// The first step of each simplex method from a grid of start points,
// checked against the triangle built here: vertex 2 at (x1 + u, x2 + w),
// vertex 3 at (x1 + w, x2 + u), u = (sqrt 3 - 1)/sqrt 2, w = (sqrt 3 + 1)/sqrt 2.
struct FirstStep {
    fixed_vector best, second, worst, produced;
    std::string note;
};

template <typename Order>
std::vector<fixed_vector> sorted_start_triangle(fixed_vector x0, Order order) {
    const double u = (std::sqrt(3.0) - 1) / std::sqrt(2.0), w = (std::sqrt(3.0) + 1) / std::sqrt(2.0);
    std::vector<fixed_vector> v = {x0, make_vector(2, x0(1) + u, x0(2) + w),
                                   make_vector(2, x0(1) + w, x0(2) + u)};
    std::stable_sort(v.begin(), v.end(),
                     [&](const fixed_vector& a, const fixed_vector& b) { return order(a) < order(b); });
    return v;
}

void expect_same_point(const fixed_vector& a, const fixed_vector& b, const std::string& what) {
    EXPECT_NEAR(a(1), b(1), 1e-12) << what;
    EXPECT_NEAR(a(2), b(2), 1e-12) << what;
}

TEST_F(RunsTest, RegularSimplexFirstStep) {
    int reflections = 0, reductions = 0;
    for (double x1 = -4; x1 <= 4; x1 += 1)
        for (double x2 = -4; x2 <= 4; x2 += 1) {
            const fixed_vector x0 = make_vector(2, x1, x2);
            const auto v =
                sorted_start_triangle(x0, [&](const fixed_vector& p) { return target_value(problem, p); });
            run(method_kind::regular_simplex, x0);
            ASSERT_GT(log.step_count, 0);
            const std::string at = "start (" + std::to_string(x1) + ", " + std::to_string(x2) + ")";
            expect_same_point(log.simplices[0][0], v[0], at);
            const fixed_vector reflected = vec_sub(vec_add(v[0], v[1]), v[2]);
            const auto norm = [&](const fixed_vector& p) { return vec_norm(target_gradient(problem, p)); };
            if (norm(reflected) < norm(v[2])) {
                ++reflections;
                EXPECT_EQ(log.records[0].note, "") << at;
                expect_same_point(point(0), reflected, at);
                expect_same_point(log.simplices[0][1], v[1], at);
            } else {
                ++reductions;
                EXPECT_EQ(log.records[0].note, "редукция") << at;
                expect_same_point(point(0), vec_scale(vec_add(v[0], v[2]), 0.5), at);
                expect_same_point(log.simplices[0][1], vec_scale(vec_add(v[0], v[1]), 0.5), at);
            }
            expect_same_point(log.simplices[0][2], point(0), at);
            EXPECT_DOUBLE_EQ(log.records[0].grad_norm, vec_norm(target_gradient(problem, point(0))));
        }
    EXPECT_GT(reflections, 0);
    EXPECT_GT(reductions, 0);
}

TEST_F(RunsTest, NelderMeadFirstStep) {
    std::map<std::string, int> seen;
    for (double x1 = -4; x1 <= 4; x1 += 0.5)
        for (double x2 = -4; x2 <= 4; x2 += 0.5) {
            const fixed_vector x0 = make_vector(2, x1, x2);
            const auto f = [&](const fixed_vector& p) { return target_value(problem, p); };
            const auto v = sorted_start_triangle(x0, f);
            run(method_kind::nelder_mead, x0);
            ASSERT_GT(log.step_count, 0);
            const std::string at = "start (" + std::to_string(x1) + ", " + std::to_string(x2) + ")";
            const fixed_vector mid = vec_scale(vec_add(v[0], v[1]), 0.5);
            const fixed_vector xr = vec_sub(vec_scale(mid, 2), v[2]);
            std::string kind;
            fixed_vector expected;
            if (f(xr) < f(v[0])) {
                const fixed_vector xe = vec_add(vec_scale(mid, -1), vec_scale(xr, 2));
                kind = f(xe) < f(xr) ? "expanded" : "expansion rejected";
                expected = f(xe) < f(xr) ? xe : xr;
                EXPECT_EQ(log.records[0].note, "растяжение") << at;
            } else if (f(xr) <= f(v[1])) {
                kind = "reflected";
                expected = xr;
                EXPECT_EQ(log.records[0].note, "") << at;
            } else {
                const fixed_vector toward = f(v[2]) < f(xr) ? v[2] : xr;
                const fixed_vector xc = vec_add(vec_scale(mid, 0.5), vec_scale(toward, 0.5));
                if (f(xc) < f(xr)) {
                    kind = "contracted";
                    expected = xc;
                    EXPECT_EQ(log.records[0].note, "сжатие") << at;
                } else {
                    kind = "reduced";
                    expected = vec_scale(vec_add(v[0], v[2]), 0.5);
                    EXPECT_EQ(log.records[0].note, "редукция") << at;
                }
            }
            ++seen[kind];
            expect_same_point(point(0), expected, at + " " + kind);
            expect_same_point(log.simplices[0][0], v[0], at);
        }
    EXPECT_GT(seen["expanded"], 0);
    EXPECT_GT(seen["expansion rejected"], 0);
    EXPECT_GT(seen["reflected"], 0);
    EXPECT_GT(seen["contracted"], 0);
}

// Ordering values r1, r2, r3 (here f = x1) and the resulting order of the
// vertices 1, 2, 3 (told apart by x2).
struct SortCase {
    double r1, r2, r3;
    int best, second, worst;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.r1 << " " << c.r2 << " " << c.r3; }

class SortTies : public RunsTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortTies, FollowTheOrderingRule) {
    const SortCase c = GetParam();
    problem.coefficients.quadratic = {0, 0, 0, 1, 0, 0};
    const simplex v = {make_vector(2, c.r1, 1), make_vector(2, c.r2, 2), make_vector(2, c.r3, 3)};
    for (const simplex& sorted : {sort_simplex(f, v), sort_simplex_by_value(f, v)}) {
        EXPECT_EQ(sorted[0](2), c.best);
        EXPECT_EQ(sorted[1](2), c.second);
        EXPECT_EQ(sorted[2](2), c.worst);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SortTies,
                         ::testing::Values(SortCase{1, 2, 3, 1, 2, 3}, SortCase{3, 2, 1, 3, 2, 1},
                                           SortCase{1, 1, 1, 1, 2, 3}, SortCase{2, 1, 1, 2, 3, 1},
                                           SortCase{1, 2, 1, 1, 3, 2}, SortCase{2, 2, 1, 3, 1, 2},
                                           SortCase{NAN, 1, 2, 2, 1, 3}, SortCase{1, NAN, 2, 2, 1, 3}));

TEST_F(RunsTest, SortSimplexUsesTheResidualGradientWithConstraints) {
    constraints.active = linear_flag;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    int differ = 0;
    for (int trial = 0; trial < 50; ++trial) {
        simplex v;
        for (fixed_vector& p : v) {
            p = constraint_setup(constraints, make_vector(2, u(rng), u(rng)), layout);
            p(3) = u(rng);
        }
        auto by_norm = v;
        std::sort(by_norm.begin(), by_norm.end(), [&](const fixed_vector& a, const fixed_vector& b) {
            return vec_norm(anti_gradient(f, a)) < vec_norm(anti_gradient(f, b));
        });
        const simplex sorted = sort_simplex(f, v), by_value = sort_simplex_by_value(f, v);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sorted[i](1), by_norm[i](1)) << trial;
        differ += sorted[0](1) != by_value[0](1);
    }
    EXPECT_GT(differ, 0);
}

TEST_F(RunsTest, SimplexRunsEndWithTheBestVertex) {
    for (const method_kind m : {method_kind::regular_simplex, method_kind::nelder_mead}) {
        run(m, start);
        ASSERT_GT(log.step_count, 0);
        EXPECT_EQ(log.simplex_count, log.step_count);  // no entry for the final record
        expect_same_point(point(log.step_count), log.simplices[log.step_count - 1][0],
                          "method " + std::to_string(row_of(m)));
        EXPECT_LE(log.records[log.step_count].grad_norm, problem.tolerance);
        EXPECT_TRUE(log.records[log.step_count].note.empty());
        expect_cleared(log.step_count + 1);
    }
}

TEST_F(RunsTest, RegularSimplexStopsAt999Steps) {
    problem.tolerance = -1;  // never met
    run(method_kind::regular_simplex, start);
    EXPECT_EQ(log.step_count, 998);
    EXPECT_EQ(log.simplex_count, 999);
    EXPECT_NE(log.records[998].x1, 0.0);
    expect_cleared(999);
}

TEST_F(RunsTest, NelderMeadStopsAt99999Steps) {
    problem.tolerance = -1;
    run(method_kind::nelder_mead, start);
    EXPECT_EQ(log.step_count, 99998);  // the last record, as for the regular simplex
    EXPECT_EQ(log.simplex_count, 99999);
    EXPECT_FALSE(log.records[99998].note.empty() && log.records[99998].f == 0.0 &&
                 log.records[99998].x1 == 0.0);
    EXPECT_EQ(log.stop, run_stop::step_limit);
    expect_cleared(99999);
}

struct LimitCase {
    method_kind method;
    std::int32_t step_count;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "method " << row_of(c.method); }

class StepLimits : public RunsTest, public ::testing::WithParamInterface<LimitCase> {};

// Steepest descent on a plane, whose gradient never vanishes, and Newton with
// a tolerance no norm can meet end at their step limits.
TEST_P(StepLimits, EndAtTheLimit) {
    const LimitCase c = GetParam();
    if (c.method == method_kind::steepest_descent) {
        problem.coefficients.quadratic = {0, 0, 0, 1, 1, 0};
        problem.line_search =
            line_search_kind::dichotomy;  // a short search: the walks would cost 2000 values a step
    } else {
        problem.tolerance = -1;
    }
    run(c.method, start);
    EXPECT_EQ(log.step_count, c.step_count);
    EXPECT_NE(log.records[log.step_count].x1, 0.0);
    EXPECT_EQ(log.stop, run_stop::step_limit);
    expect_cleared(log.step_count + 1);
}

INSTANTIATE_TEST_SUITE_P(GradientMethods, StepLimits,
                         ::testing::Values(LimitCase{method_kind::steepest_descent, 9999},
                                           LimitCase{method_kind::newton, 999},
                                           LimitCase{method_kind::generalized_newton, 999}));

TEST_F(RunsTest, SteepestDescentStopsAtTheLimitForAnyTolerance) {
    // The limit sets the norm to 0, which a tolerance of 0 or below would let
    // through: the run still ends there.
    for (double eps : {0.0, -1.0}) {
        problem.tolerance = eps;
        problem.coefficients.quadratic = {0, 0, 0, 1, 1, 0};
        problem.line_search = line_search_kind::dichotomy;
        run(method_kind::steepest_descent, start);
        EXPECT_EQ(log.step_count, 9999) << eps;
        expect_cleared(10000);
    }
}

// Newton's method under one equality constraint, stated with a nonzero
// right-hand side: the run ends on the constraint as the dialog states it
// (where its wall stands), at a stationary point of the Lagrange function of
// the active function: its gradient is normal to the constraint.
struct WallCase {
    const char* name;
    function_kind function;
    constraint_entry constraint;
    double (*violation)(double x1, double x2);              // stated left minus right side
    std::array<double, 2> (*normal)(double x1, double x2);  // of the constraint's curve
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class NewtonOnTheWall : public RunsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(NewtonOnTheWall, EndsOnTheStatedConstraint) {
    const WallCase& c = GetParam();
    problem.function = c.function;
    set_constraints(constraints, {&c.constraint, 1});
    problem.tolerance = 1e-10;  // Newton then ends on the solution to rounding
    run(method_kind::newton, start);
    ASSERT_GT(log.step_count, 0);
    ASSERT_EQ(log.stop, run_stop::tolerance);
    const double x1 = log.records[log.step_count].x1, x2 = log.records[log.step_count].x2;
    EXPECT_NEAR(c.violation(x1, x2), 0.0, 1e-9) << x1 << ", " << x2;
    const fixed_vector g = target_gradient(problem, make_vector(2, x1, x2));
    const auto n = c.normal(x1, x2);
    EXPECT_NEAR(g(1) * n[1] - g(2) * n[0], 0.0, 1e-6 * (1 + vec_norm(g)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewtonOnTheWall,
    ::testing::Values(WallCase{"Linear",
                               function_kind::quadratic,
                               {linear_flag, {10, 5, 10, 5}, true},
                               [](double x1, double x2) { return 10 * x1 + 5 * x2 + 10 - 5; },
                               [](double, double) {
                                   return std::array<double, 2>{10, 5};
                               }},
                      WallCase{"BoundX1",
                               function_kind::quadratic,
                               {x1_bound_flag, {1, 0, 1, 0}, true},
                               [](double x1, double) { return x1 - 1; },
                               [](double, double) {
                                   return std::array<double, 2>{1, 0};
                               }},
                      WallCase{"BoundX2",
                               function_kind::quadratic,
                               {x2_bound_flag, {2, 0, -3, 0}, true},
                               [](double, double x2) { return 2 * x2 + 3; },
                               [](double, double) {
                                   return std::array<double, 2>{0, 2};
                               }},
                      WallCase{"Quadratic",
                               function_kind::quadratic,
                               {quadratic_flag, {1, -6, -2, 3}, true},
                               [](double x1, double x2) { return x1 * x1 - 6 * x2 - 2 - 3; },
                               [](double x1, double) {
                                   return std::array<double, 2>{2 * x1, -6};
                               }},
                      // The other two functions: their own Lagrange functions, not the
                      // quadratic's.
                      WallCase{"BiquadraticOnTheDiagonal",
                               function_kind::biquadratic,
                               {linear_flag, {1, -1, 0, 0}, true},
                               [](double x1, double x2) { return x1 - x2; },
                               [](double, double) {
                                   return std::array<double, 2>{1, -1};
                               }},
                      WallCase{"BiquadraticOnTheParabola",
                               function_kind::biquadratic,
                               {quadratic_flag, {1, -6, -2, 0}, true},
                               [](double x1, double x2) { return x1 * x1 - 6 * x2 - 2; },
                               [](double x1, double) {
                                   return std::array<double, 2>{2 * x1, -6};
                               }},
                      WallCase{"RosenbrockOnALine",
                               function_kind::rosenbrock,
                               {linear_flag, {1, 1, 0, -1}, true},
                               [](double x1, double x2) { return x1 + x2 + 1; },
                               [](double, double) {
                                   return std::array<double, 2>{1, 1};
                               }},
                      WallCase{"RosenbrockBoundX2",
                               function_kind::rosenbrock,
                               {x2_bound_flag, {1, 0, 2, 0}, true},
                               [](double, double x2) { return x2 - 2; },
                               [](double, double) {
                                   return std::array<double, 2>{0, 1};
                               }}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

// How each run ended, and what the window and the runner are told.
TEST_F(RunsTest, RunsTellHowTheyEnded) {
    run(method_kind::conjugate_gradients, start);
    EXPECT_EQ(log.stop, run_stop::tolerance);
    EXPECT_EQ(run_notice(settings(method_kind::conjugate_gradients, start), log), "");

    problem.coefficients.quadratic = {1, 1, 2, 1, 0, 0};  // singular Hessian
    run(method_kind::newton, start);
    EXPECT_EQ(log.stop, run_stop::singular_matrix);

    problem.coefficients.quadratic = {NAN, 1, 0, 0, 0, 0};
    run(method_kind::davidon_fletcher_powell, start);
    EXPECT_EQ(log.stop, run_stop::not_finite);
    EXPECT_EQ(run_notice(settings(method_kind::davidon_fletcher_powell, start), log),
              "Вычисление прервано: получено нечисловое значение");

    problem.coefficients.quadratic = start_coefficients.quadratic;
    problem.tolerance = -1;
    run(method_kind::regular_simplex, start);
    EXPECT_EQ(log.stop, run_stop::step_limit);
    EXPECT_EQ(run_notice(settings(method_kind::regular_simplex, start), log),
              "Остановлено по пределу в 999 шагов: точность не достигнута");
}

// f = 0 x1^4 + ... is NaN at x1 = 1e300 (0 times an infinity) while every
// partial derivative is 0 there: the gradient meets any tolerance, and yet
// no method has reached a minimum.
TEST_F(RunsTest, ANanValueNeverMeetsTheTolerance) {
    problem.function = function_kind::biquadratic;
    problem.coefficients.biquadratic = {0, 0, 0, 0, 0, 0};
    const fixed_vector far = make_vector(2, 1e300, 1);
    for (int row = 0; row < method_count; ++row) {
        const method_kind method = *method_at(row);
        run(method, far);
        EXPECT_EQ(log.stop, run_stop::not_finite) << row_of(method);
        EXPECT_EQ(run_notice(settings(method, far), log),
                  "Вычисление прервано: получено нечисловое значение");
    }
}

TEST_F(RunsTest, NelderMeadSaysItIgnoresTheConstraints) {
    const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
    set_constraints(constraints, {&wall, 1});
    run(method_kind::nelder_mead, start);
    EXPECT_TRUE(ignores_constraints(method_kind::nelder_mead, constraints));
    EXPECT_EQ(run_notice(settings(method_kind::nelder_mead, start), log), "Метод не учитывает ограничения");
    EXPECT_FALSE(ignores_constraints(method_kind::regular_simplex, constraints));
    set_constraints(constraints, {});
    EXPECT_FALSE(ignores_constraints(method_kind::nelder_mead, constraints));
    EXPECT_EQ(run_notice(settings(method_kind::nelder_mead, start), log), "");
}

}  // namespace
}  // namespace relieflab
