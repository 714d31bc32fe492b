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
    void SetUp() override {
        NumericState::SetUp();
        func_kind = func_quadratic;
    }
    static void Run(std::uint8_t method, fixed_vector start) {
        method_kind = method;
        run_method(method, start);
    }
    static fixed_vector point(int i) { return make_vector(2, step_log[i].x1, step_log[i].x2); }
    static const fixed_vector start;
};

const fixed_vector RunsTest::start = make_vector(2, -2, 1);

void expect_cleared(int i) {
    const step_record& r = step_log[i];
    EXPECT_EQ(r.x1, 0.0) << "record " << i;
    EXPECT_EQ(r.x2, 0.0) << "record " << i;
    EXPECT_EQ(r.f, 0.0) << "record " << i;
    EXPECT_TRUE(r.note.empty()) << "record " << i;
}

// Steepest descent, conjugate gradients and Newton from (-2, 1) on the
// quadratic with the start coefficients, Epsilon 0.001, sequential search
// with step 0.001: the minimum near (-sqrt 5, -2 sqrt 5) after 17, 4 and 1
// steps.
TEST_F(RunsTest, SteepestDescentNeedsSeventeenSteps) {
    Run(0, start);
    EXPECT_EQ(step_count, 17);  // the last record is the one that met the tolerance
    EXPECT_EQ(step_log[0].note, "0");
    EXPECT_NEAR(step_log[0].f, 57.001, 1e-12);
    // Each record carries the norm at its own point.
    for (int i = 0; i <= 17; ++i)
        EXPECT_DOUBLE_EQ(step_log[i].grad_norm, vec_norm(target_gradient(point(i)))) << i;
    for (int i = 0; i < 17; ++i) EXPECT_GE(step_log[i].grad_norm, epsilon) << i;
    EXPECT_LT(step_log[17].grad_norm, epsilon);
    EXPECT_NEAR(step_log[17].x1, -root5, 1e-3);
    EXPECT_NEAR(step_log[17].x2, -2 * root5, 1e-3);
    EXPECT_EQ(log_stop, run_stop::tolerance);
    expect_cleared(18);
}

TEST_F(RunsTest, ConjugateGradientsNeedFourSteps) {
    Run(1, start);
    EXPECT_EQ(step_count, 4);
    EXPECT_EQ(step_log[0].grad_norm, 0.0);
    // First step: 0.09 along the antigradient (19.056, -31.889).
    EXPECT_NEAR(step_log[1].x1, -2 + 0.09 * 19.056, 1e-12);
    EXPECT_NEAR(step_log[1].x2, 1 - 0.09 * 31.889, 1e-12);
    EXPECT_NEAR(step_log[4].x1, -root5, 1e-4);
    EXPECT_NEAR(step_log[4].x2, -2 * root5, 1e-4);
    EXPECT_LE(vec_norm(target_gradient(point(4))), epsilon);
    expect_cleared(5);
}

TEST_F(RunsTest, NewtonTakesOneFullStep) {
    Run(2, start);
    EXPECT_EQ(step_count, 1);
    EXPECT_DOUBLE_EQ(step_log[1].grad_norm, vec_norm(target_gradient(start)));
    // 12 x1 - 4 x2 = -8.944, -4 x1 + 6 x2 = -17.889
    EXPECT_NEAR(step_log[1].x1, (-8.944 * 6 - 4 * 17.889) / 56, 1e-12);
    EXPECT_NEAR(step_log[1].x2, (-12 * 17.889 - 4 * 8.944) / 56, 1e-12);
    expect_cleared(2);
}

TEST_F(RunsTest, GeneralizedNewtonSearchesAlongTheNewtonStep) {
    Run(3, start);
    // The value falls all the way to the full step: 999 of 1000 is taken.
    const double x1 = (-8.944 * 6 - 4 * 17.889) / 56;
    EXPECT_NEAR(step_log[1].x1, -2 + 0.999 * (x1 + 2), 1e-12);
    EXPECT_EQ(step_count, 2);
}

TEST_F(RunsTest, DfpReachesTheMinimumAndLogsTheNewNorm) {
    Run(4, start);
    ASSERT_GE(step_count, 2);
    for (int i = 1; i <= step_count; ++i)
        EXPECT_DOUBLE_EQ(step_log[i].grad_norm, vec_norm(target_gradient(point(i))));
    EXPECT_LT(step_log[step_count].grad_norm, epsilon);
    EXPECT_NEAR(step_log[step_count].x1, -root5, 1e-3);
}

TEST_F(RunsTest, ConjugateDirectionsFinishTheQuadraticInTwoSearches) {
    // With a near-exact search, H-conjugate directions (conjugate gradients)
    // and the Davidon-Fletcher-Powell update reach the minimum of a
    // quadratic in two variables after two line searches.
    line_search_kind = 2;
    line_search_step[2] = 1e-10;
    for (std::uint8_t method : {std::uint8_t{1}, std::uint8_t{4}}) {
        Run(method, start);
        EXPECT_EQ(step_count, 2) << int(method);
        EXPECT_NEAR(step_log[2].x1, (-8.944 * 6 - 4 * 17.889) / 56, 1e-6) << int(method);
        EXPECT_NEAR(step_log[2].x2, (-12 * 17.889 - 4 * 8.944) / 56, 1e-6) << int(method);
    }
}

TEST_F(RunsTest, ConjugateGradientsRestartEveryTenSteps) {
    func_kind = func_rosenbrock;
    epsilon = 1e-9;
    Run(1, start);
    ASSERT_GE(step_count, 13);
    // Record 11 logs the antigradient's norm at its point and the step to
    // record 12 follows that antigradient.
    EXPECT_DOUBLE_EQ(step_log[11].grad_norm, vec_norm(target_gradient(point(11))));
    EXPECT_NE(step_log[10].grad_norm, vec_norm(target_gradient(point(10))));
    const fixed_vector step = vec_sub(point(12), point(11)), anti = anti_gradient(point(11));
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
    void (*set_up)();
    std::uint8_t method;
    fixed_vector start;
    std::int32_t steps;  // 0: the counts follow from the steps (per-step costs below)
    eval_counts counts;
    eval_counts per_step;  // with steps 0: counts = perStep * steps + counts
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountedRuns : public RunsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountedRuns, CountEveryEvaluationOfTheMethod) {
    const CountCase& c = GetParam();
    c.set_up();
    Run(c.method, c.start);
    eval_counts expected = c.counts;
    if (c.steps != 0) {
        EXPECT_EQ(step_count, c.steps);
    } else {
        ASSERT_GT(step_count, 1);
        expected.values += c.per_step.values * step_count;
        expected.gradients += c.per_step.gradients * step_count;
        expected.hessians += c.per_step.hessians * step_count;
    }
    EXPECT_EQ(log_counts.values, expected.values);
    EXPECT_EQ(log_counts.gradients, expected.gradients);
    EXPECT_EQ(log_counts.hessians, expected.hessians);
    EXPECT_EQ(step_counts[step_count], log_counts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountedRuns,
    ::testing::Values(
        CountCase{"Newton", [] {}, 2, make_vector(2, -2, 1), 1, {0, 2, 2}, {}},
        CountCase{"GeneralizedNewtonWholeWalks", [] {}, 3, make_vector(2, -2, 1), 2, {2 * 2 * 999, 3, 3}, {}},
        CountCase{"GeneralizedNewtonDichotomy",
                  [] { line_search_kind = 2; },
                  3,
                  make_vector(2, -2, 1),
                  0,
                  {0, 1, 1},
                  {20, 1, 1}},
        CountCase{"SteepestDescentOnePieceOfWalk",
                  [] { quad_coef = {1, 1, 0, 0, 0, 0}; },
                  0,
                  make_vector(2, 0.3, 0.4),
                  1,
                  {2 * 501, 2, 0},
                  {}},
        CountCase{"ConstrainedNewton",
                  [] {
                      constraint_flags = linear_flag;
                      constraint_is_equality[linear_slot] = 1;
                  },
                  2,
                  make_vector(2, -2, 1),
                  1,
                  {0, 2, 2},
                  {}},
        // The regular simplex orders its vertices by value (3 values) and
        // compares the gradient norms of the reflected and the worst vertex
        // (2 gradients) besides its test at the best vertex (1 gradient) at
        // every step, and tests once more at the end.
        CountCase{"RegularSimplex", [] {}, 5, make_vector(2, -2, 1), 0, {0, 1, 0}, {3, 3, 0}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Nelder-Mead per step: its test at the best vertex (1 gradient), the
// ordering (3 values), the reflected point against the best (2 values), then
// either the expanded against the reflected or the reflected against the
// second (2 values); a contraction compares the worst with the reflected and
// the contracted with the reflected (4 values more), whether it ends in a
// contraction or a reduction. What the log shows is not counted.
TEST_F(RunsTest, NelderMeadCountsEachKindOfStep) {
    for (const std::uint8_t function : {func_quadratic, func_rosenbrock}) {
        func_kind = function;
        Run(6, start);
        ASSERT_EQ(log_stop, run_stop::tolerance);
        std::int64_t values = 0;
        int contractions = 0;
        for (int i = 0; i < step_count; ++i) {
            const bool contracted =
                step_log[i].note == note_contraction || step_log[i].note == note_reduction;
            values += contracted ? 11 : 7;
            contractions += contracted;
        }
        EXPECT_GT(contractions, 0);
        EXPECT_EQ(log_counts.values, values) << int(function);
        EXPECT_EQ(log_counts.gradients, step_count + 1) << int(function);
        EXPECT_EQ(log_counts.hessians, 0) << int(function);
    }
}

// A record holds the evaluations made when it was written; the last one the
// run's totals.
TEST_F(RunsTest, RecordsCarryTheCountsSoFar) {
    Run(2, start);
    EXPECT_EQ(step_counts[0], eval_counts{});  // logged before any evaluation
    EXPECT_EQ(step_counts[1], (eval_counts{0, 2, 2}));
    quad_coef = {1, 1, 0, 0, 0, 0};
    Run(0, make_vector(2, 0.3, 0.4));
    EXPECT_EQ(step_counts[0], (eval_counts{0, 1, 0}));  // the antigradient at the start
    // Methods that run nothing leave the log and its counts alone.
    run_method(7, start);
    EXPECT_EQ(log_counts, (eval_counts{1002, 2, 0}));
}

// What each constrained quantity costs in evaluations of f.
TEST_F(RunsTest, LagrangeQuantitiesCountTheDerivativesOfF) {
    constraint_flags = linear_flag | quad_flag;
    const fixed_vector p = constraint_setup(start);
    struct Cost {
        const char* name;
        void (*evaluate)(const fixed_vector&);
        eval_counts counts;
    };
    const Cost costs[] = {
        {"residual", [](const fixed_vector& x) { lagrange_residual(x); }, {0, 1, 0}},
        {"residual gradient", [](const fixed_vector& x) { lagrange_residual_gradient(x); }, {0, 1, 1}},
        {"antigradient", [](const fixed_vector& x) { anti_gradient(x); }, {0, 1, 1}},
        {"Newton system", [](const fixed_vector& x) { lagrange_gradient(x); }, {0, 1, 0}},
        {"its Jacobian", [](const fixed_vector& x) { lagrange_hessian(x); }, {0, 0, 1}},
    };
    for (const Cost& cost : costs) {
        eval_counter = {};
        cost.evaluate(p);
        EXPECT_EQ(eval_counter, cost.counts) << cost.name;
    }
}

// A start point whose gradient norm is already below Epsilon, and a start
// point with no elements (the origin with a zero gradient): record 0 only.
struct ConvergedCase {
    std::uint8_t method;
    std::int32_t step_count;
};

void PrintTo(const ConvergedCase& c, std::ostream* os) { *os << "method " << int(c.method); }

class ConvergedStart : public RunsTest, public ::testing::WithParamInterface<ConvergedCase> {};

TEST_P(ConvergedStart, LogsTheStartOnly) {
    const ConvergedCase c = GetParam();
    epsilon = 1e6;
    Run(c.method, start);
    EXPECT_EQ(step_count, c.step_count);
    EXPECT_EQ(step_log[0].x1, -2.0);
    EXPECT_EQ(step_log[0].x2, 1.0);
    EXPECT_NEAR(step_log[0].f, 57.001, 1e-12);
    expect_cleared(1);
}

TEST_P(ConvergedStart, StartWithoutElementsIsTheOrigin) {
    const ConvergedCase c = GetParam();
    Run(c.method, fixed_vector{});
    EXPECT_EQ(step_count, c.step_count);
    EXPECT_EQ(step_log[0].x1, 0.0);
    EXPECT_EQ(step_log[0].x2, 0.0);
    EXPECT_EQ(step_log[0].f, 22.0);
    expect_cleared(1);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, ConvergedStart,
                         ::testing::Values(ConvergedCase{0, 0}, ConvergedCase{1, 0}, ConvergedCase{2, 0},
                                           ConvergedCase{3, 0}, ConvergedCase{4, 0}, ConvergedCase{5, 0},
                                           ConvergedCase{6, 0}));

TEST_F(RunsTest, SingularHessianIsReportedAndEndsTheRun) {
    quad_coef = {1, 1, 2, 1, 0, 0};  // (x1 + x2)^2 + x1: H = [[2, 2], [2, 2]]
    std::vector<std::string> messages;
    set_singular_matrix_hook([&](std::string_view m) { messages.emplace_back(m); });
    Run(2, start);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "матрица вырождена");
    EXPECT_EQ(step_count, 0);
    EXPECT_EQ(step_log[0].x1, -2.0);
    expect_cleared(1);

    set_singular_matrix_hook(nullptr);  // nothing installed: the run still ends quietly
    Run(3, start);
    EXPECT_EQ(step_count, 0);
}

TEST_F(RunsTest, EveryRunReplacesTheLog) {
    Run(6, start);
    ASSERT_GT(step_count, 5);
    ASSERT_GT(simplex_count, 5);
    Run(2, start);
    EXPECT_EQ(step_count, 1);
    EXPECT_EQ(simplex_count, 0);
    for (int i = 2; i < 10; ++i) expect_cleared(i);
}

TEST_F(RunsTest, NonFiniteValuesEndTheRunsWithoutFault) {
    quad_coef = {NAN, 1, 0, 0, 0, 0};
    for (std::uint8_t m = 0; m < 7; ++m) {
        Run(m, start);
        EXPECT_GE(step_count, -1) << int(m);
        EXPECT_LE(step_count, 1) << int(m);  // a NaN norm fails every test
    }
}

// The constrained problem: the quadratic on the line 10 x1 + 5 x2 + 10 = 0
// (the constraints dialog's start values) as an equality.
class ConstrainedRuns : public RunsTest {
protected:
    void SetUp() override {
        RunsTest::SetUp();
        constraint_flags = linear_flag;
        constraint_is_equality[linear_slot] = 1;
    }
    static fixed_vector solution() { return testing::linear_equality_solution(); }
};

TEST_F(ConstrainedRuns, NewtonSolvesTheLinearSystemInOneStep) {
    Run(2, start);
    EXPECT_EQ(step_count, 1);
    const fixed_vector s = solution();
    EXPECT_NEAR(step_log[1].x1, s(1), 1e-12);
    EXPECT_NEAR(step_log[1].x2, s(2), 1e-12);
    // F is the plain function value at the point.
    EXPECT_DOUBLE_EQ(step_log[1].f, target_value(point(1)));
}

struct GradientCase {
    std::uint8_t method;
    double tolerance;
};

void PrintTo(const GradientCase& c, std::ostream* os) { *os << "method " << int(c.method); }

class ConstrainedGradientRuns : public ConstrainedRuns, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(ConstrainedGradientRuns, ReachTheConstrainedPoint) {
    const GradientCase c = GetParam();
    Run(c.method, start);
    const fixed_vector s = solution();
    ASSERT_GT(step_count, 1);
    ASSERT_LT(step_count, gradient_step_limit - 1);
    EXPECT_NEAR(step_log[step_count].x1, s(1), c.tolerance);
    EXPECT_NEAR(step_log[step_count].x2, s(2), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Methods, ConstrainedGradientRuns,
                         ::testing::Values(GradientCase{0, 1e-3}, GradientCase{1, 1e-4},
                                           GradientCase{4, 1e-4}));

TEST_F(ConstrainedRuns, RegularSimplexMovesAMultiplierBeyondTheCount) {
    // Only the quadratic constraint: Count 3, its multiplier at element 6.
    constraint_flags = quad_flag;
    Run(5, start);
    ASSERT_GT(simplex_count, 2);
    EXPECT_EQ(simplex_log[0][0].count, 3);
    bool moved = false;
    for (int i = 0; i < simplex_count; ++i)
        for (const fixed_vector& v : simplex_log[i]) {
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

std::vector<fixed_vector> sorted_start_triangle(fixed_vector x0, double (*order)(const fixed_vector&)) {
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
            const auto v = sorted_start_triangle(x0, [](const fixed_vector& p) { return target_value(p); });
            Run(5, x0);
            ASSERT_GT(step_count, 0);
            const std::string at = "start (" + std::to_string(x1) + ", " + std::to_string(x2) + ")";
            expect_same_point(simplex_log[0][0], v[0], at);
            const fixed_vector reflected = vec_sub(vec_add(v[0], v[1]), v[2]);
            const auto norm = [](const fixed_vector& p) { return vec_norm(target_gradient(p)); };
            if (norm(reflected) < norm(v[2])) {
                ++reflections;
                EXPECT_EQ(step_log[0].note, "") << at;
                expect_same_point(point(0), reflected, at);
                expect_same_point(simplex_log[0][1], v[1], at);
            } else {
                ++reductions;
                EXPECT_EQ(step_log[0].note, "редукция") << at;
                expect_same_point(point(0), vec_scale(vec_add(v[0], v[2]), 0.5), at);
                expect_same_point(simplex_log[0][1], vec_scale(vec_add(v[0], v[1]), 0.5), at);
            }
            expect_same_point(simplex_log[0][2], point(0), at);
            EXPECT_DOUBLE_EQ(step_log[0].grad_norm, vec_norm(target_gradient(point(0))));
        }
    EXPECT_GT(reflections, 0);
    EXPECT_GT(reductions, 0);
}

TEST_F(RunsTest, NelderMeadFirstStep) {
    std::map<std::string, int> seen;
    for (double x1 = -4; x1 <= 4; x1 += 0.5)
        for (double x2 = -4; x2 <= 4; x2 += 0.5) {
            const fixed_vector x0 = make_vector(2, x1, x2);
            const auto f = [](const fixed_vector& p) { return target_value(p); };
            const auto v = sorted_start_triangle(x0, [](const fixed_vector& p) { return target_value(p); });
            Run(6, x0);
            ASSERT_GT(step_count, 0);
            const std::string at = "start (" + std::to_string(x1) + ", " + std::to_string(x2) + ")";
            const fixed_vector mid = vec_scale(vec_add(v[0], v[1]), 0.5);
            const fixed_vector xr = vec_sub(vec_scale(mid, 2), v[2]);
            std::string kind;
            fixed_vector expected;
            if (f(xr) < f(v[0])) {
                const fixed_vector xe = vec_add(vec_scale(mid, -1), vec_scale(xr, 2));
                kind = f(xe) < f(xr) ? "expanded" : "expansion rejected";
                expected = f(xe) < f(xr) ? xe : xr;
                EXPECT_EQ(step_log[0].note, "растяжение") << at;
            } else if (f(xr) <= f(v[1])) {
                kind = "reflected";
                expected = xr;
                EXPECT_EQ(step_log[0].note, "") << at;
            } else {
                const fixed_vector toward = f(v[2]) < f(xr) ? v[2] : xr;
                const fixed_vector xc = vec_add(vec_scale(mid, 0.5), vec_scale(toward, 0.5));
                if (f(xc) < f(xr)) {
                    kind = "contracted";
                    expected = xc;
                    EXPECT_EQ(step_log[0].note, "сжатие") << at;
                } else {
                    kind = "reduced";
                    expected = vec_scale(vec_add(v[0], v[2]), 0.5);
                    EXPECT_EQ(step_log[0].note, "редукция") << at;
                }
            }
            ++seen[kind];
            expect_same_point(point(0), expected, at + " " + kind);
            expect_same_point(simplex_log[0][0], v[0], at);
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
    quad_coef = {0, 0, 0, 1, 0, 0};
    const simplex v = {make_vector(2, c.r1, 1), make_vector(2, c.r2, 2), make_vector(2, c.r3, 3)};
    for (const simplex& sorted : {sort_simplex(v), sort_simplex_by_value(v)}) {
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
    constraint_flags = linear_flag;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    int differ = 0;
    for (int trial = 0; trial < 50; ++trial) {
        simplex v;
        for (fixed_vector& p : v) {
            p = constraint_setup(make_vector(2, u(rng), u(rng)));
            p(3) = u(rng);
        }
        auto by_norm = v;
        std::sort(by_norm.begin(), by_norm.end(), [](const fixed_vector& a, const fixed_vector& b) {
            return vec_norm(anti_gradient(a)) < vec_norm(anti_gradient(b));
        });
        const simplex sorted = sort_simplex(v), by_value = sort_simplex_by_value(v);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sorted[i](1), by_norm[i](1)) << trial;
        differ += sorted[0](1) != by_value[0](1);
    }
    EXPECT_GT(differ, 0);
}

TEST_F(RunsTest, SimplexRunsEndWithTheBestVertex) {
    for (std::uint8_t m : {std::uint8_t{5}, std::uint8_t{6}}) {
        Run(m, start);
        ASSERT_GT(step_count, 0);
        EXPECT_EQ(simplex_count, step_count);  // no entry for the final record
        expect_same_point(point(step_count), simplex_log[step_count - 1][0], "method " + std::to_string(m));
        EXPECT_LE(step_log[step_count].grad_norm, epsilon);
        EXPECT_TRUE(step_log[step_count].note.empty());
        expect_cleared(step_count + 1);
    }
}

TEST_F(RunsTest, RegularSimplexStopsAt999Steps) {
    epsilon = -1;  // never met
    Run(5, start);
    EXPECT_EQ(step_count, 998);
    EXPECT_EQ(simplex_count, 999);
    EXPECT_NE(step_log[998].x1, 0.0);
    expect_cleared(999);
}

TEST_F(RunsTest, NelderMeadStopsAt99999Steps) {
    epsilon = -1;
    Run(6, start);
    EXPECT_EQ(step_count, 99998);  // the last record, as for the regular simplex
    EXPECT_EQ(simplex_count, 99999);
    EXPECT_FALSE(step_log[99998].note.empty() && step_log[99998].f == 0.0 && step_log[99998].x1 == 0.0);
    EXPECT_EQ(log_stop, run_stop::step_limit);
    expect_cleared(99999);
}

struct LimitCase {
    std::uint8_t method;
    std::int32_t step_count;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "method " << int(c.method); }

class StepLimits : public RunsTest, public ::testing::WithParamInterface<LimitCase> {};

// Steepest descent on a plane, whose gradient never vanishes, and Newton with
// a tolerance no norm can meet end at their step limits.
TEST_P(StepLimits, EndAtTheLimit) {
    const LimitCase c = GetParam();
    if (c.method == 0) {
        quad_coef = {0, 0, 0, 1, 1, 0};
        line_search_kind = 2;  // a short search: the walks would cost 2000 values a step
    } else {
        epsilon = -1;
    }
    Run(c.method, start);
    EXPECT_EQ(step_count, c.step_count);
    EXPECT_NE(step_log[step_count].x1, 0.0);
    EXPECT_EQ(log_stop, run_stop::step_limit);
    expect_cleared(step_count + 1);
}

INSTANTIATE_TEST_SUITE_P(GradientMethods, StepLimits,
                         ::testing::Values(LimitCase{0, 9999}, LimitCase{2, 999}, LimitCase{3, 999}));

TEST_F(RunsTest, SteepestDescentStopsAtTheLimitForAnyTolerance) {
    // The limit sets the norm to 0, which a tolerance of 0 or below would let
    // through: the run still ends there.
    for (double eps : {0.0, -1.0}) {
        epsilon = eps;
        quad_coef = {0, 0, 0, 1, 1, 0};
        line_search_kind = 2;
        Run(0, start);
        EXPECT_EQ(step_count, 9999) << eps;
        expect_cleared(10000);
    }
}

// Newton's method under one equality constraint, stated with a nonzero
// right-hand side: the run ends on the constraint as the dialog states it
// (where its wall stands), at a stationary point of the Lagrange function of
// the active function: its gradient is normal to the constraint.
struct WallCase {
    const char* name;
    std::uint8_t function;
    constraint_entry constraint;
    double (*violation)(double x1, double x2);              // stated left minus right side
    std::array<double, 2> (*normal)(double x1, double x2);  // of the constraint's curve
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class NewtonOnTheWall : public RunsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(NewtonOnTheWall, EndsOnTheStatedConstraint) {
    const WallCase& c = GetParam();
    func_kind = c.function;
    set_constraints({&c.constraint, 1});
    epsilon = 1e-10;  // Newton then ends on the solution to rounding
    Run(2, start);
    ASSERT_GT(step_count, 0);
    ASSERT_EQ(log_stop, run_stop::tolerance);
    const double x1 = step_log[step_count].x1, x2 = step_log[step_count].x2;
    EXPECT_NEAR(c.violation(x1, x2), 0.0, 1e-9) << x1 << ", " << x2;
    const fixed_vector g = target_gradient(make_vector(2, x1, x2));
    const auto n = c.normal(x1, x2);
    EXPECT_NEAR(g(1) * n[1] - g(2) * n[0], 0.0, 1e-6 * (1 + vec_norm(g)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewtonOnTheWall,
    ::testing::Values(WallCase{"Linear",
                               func_quadratic,
                               {linear_flag, {10, 5, 10, 5}, true},
                               [](double x1, double x2) { return 10 * x1 + 5 * x2 + 10 - 5; },
                               [](double, double) {
                                   return std::array<double, 2>{10, 5};
                               }},
                      WallCase{"BoundX1",
                               func_quadratic,
                               {x1_bound_flag, {1, 0, 1, 0}, true},
                               [](double x1, double) { return x1 - 1; },
                               [](double, double) {
                                   return std::array<double, 2>{1, 0};
                               }},
                      WallCase{"BoundX2",
                               func_quadratic,
                               {x2_bound_flag, {2, 0, -3, 0}, true},
                               [](double, double x2) { return 2 * x2 + 3; },
                               [](double, double) {
                                   return std::array<double, 2>{0, 2};
                               }},
                      WallCase{"Quadratic",
                               func_quadratic,
                               {quad_flag, {1, -6, -2, 3}, true},
                               [](double x1, double x2) { return x1 * x1 - 6 * x2 - 2 - 3; },
                               [](double x1, double) {
                                   return std::array<double, 2>{2 * x1, -6};
                               }},
                      // The other two functions: their own Lagrange functions, not the
                      // quadratic's.
                      WallCase{"BiquadraticOnTheDiagonal",
                               func_biquadratic,
                               {linear_flag, {1, -1, 0, 0}, true},
                               [](double x1, double x2) { return x1 - x2; },
                               [](double, double) {
                                   return std::array<double, 2>{1, -1};
                               }},
                      WallCase{"BiquadraticOnTheParabola",
                               func_biquadratic,
                               {quad_flag, {1, -6, -2, 0}, true},
                               [](double x1, double x2) { return x1 * x1 - 6 * x2 - 2; },
                               [](double x1, double) {
                                   return std::array<double, 2>{2 * x1, -6};
                               }},
                      WallCase{"RosenbrockOnALine",
                               func_rosenbrock,
                               {linear_flag, {1, 1, 0, -1}, true},
                               [](double x1, double x2) { return x1 + x2 + 1; },
                               [](double, double) {
                                   return std::array<double, 2>{1, 1};
                               }},
                      WallCase{"RosenbrockBoundX2",
                               func_rosenbrock,
                               {x2_bound_flag, {1, 0, 2, 0}, true},
                               [](double, double x2) { return x2 - 2; },
                               [](double, double) {
                                   return std::array<double, 2>{0, 1};
                               }}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

// How each run ended, and what the window and the runner are told.
TEST_F(RunsTest, RunsTellHowTheyEnded) {
    Run(1, start);
    EXPECT_EQ(log_stop, run_stop::tolerance);
    EXPECT_EQ(run_notice(1), "");

    quad_coef = {1, 1, 2, 1, 0, 0};  // singular Hessian
    Run(2, start);
    EXPECT_EQ(log_stop, run_stop::singular_matrix);

    quad_coef = {NAN, 1, 0, 0, 0, 0};
    Run(4, start);
    EXPECT_EQ(log_stop, run_stop::not_finite);
    EXPECT_EQ(run_notice(4), "Вычисление прервано: получено нечисловое значение");

    quad_coef = start_quad_coef;
    epsilon = -1;
    Run(5, start);
    EXPECT_EQ(log_stop, run_stop::step_limit);
    EXPECT_EQ(run_notice(5), "Остановлено по пределу в 999 шагов: точность не достигнута");
}

TEST_F(RunsTest, NelderMeadSaysItIgnoresTheConstraints) {
    const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
    set_constraints({&wall, 1});
    Run(6, start);
    EXPECT_TRUE(ignores_constraints(6));
    EXPECT_EQ(run_notice(6), "Метод не учитывает ограничения");
    EXPECT_FALSE(ignores_constraints(5));
    set_constraints({});
    EXPECT_FALSE(ignores_constraints(6));
    EXPECT_EQ(run_notice(6), "");
}

}  // namespace
}  // namespace relieflab
