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

constexpr double Root5 = 2.2360679774997896964;

class RunsTest : public testing::NumericState {
protected:
    void SetUp() override {
        NumericState::SetUp();
        FuncKind = FuncQuadratic;
    }
    static void Run(std::uint8_t method, TVector start) {
        MethodKind = method;
        RunMethod(method, start);
    }
    static TVector Point(int i) { return MakeVector(2, StepLog[i].X1, StepLog[i].X2); }
    static const TVector Start;
};

const TVector RunsTest::Start = MakeVector(2, -2, 1);

void ExpectCleared(int i) {
    const TStepRecord& r = StepLog[i];
    EXPECT_EQ(r.X1, 0.0) << "record " << i;
    EXPECT_EQ(r.X2, 0.0) << "record " << i;
    EXPECT_EQ(r.F, 0.0) << "record " << i;
    EXPECT_TRUE(r.Note.empty()) << "record " << i;
}

// Steepest descent, conjugate gradients and Newton from (-2, 1) on the
// quadratic with the start coefficients, Epsilon 0.001, sequential search
// with step 0.001: the minimum near (-sqrt 5, -2 sqrt 5) after 17, 4 and 1
// steps.
TEST_F(RunsTest, SteepestDescentNeedsSeventeenSteps) {
    Run(0, Start);
    EXPECT_EQ(StepCount, 17);  // the last record is the one that met the tolerance
    EXPECT_EQ(StepLog[0].Note, "0");
    EXPECT_NEAR(StepLog[0].F, 57.001, 1e-12);
    // Each record carries the norm at its own point.
    for (int i = 0; i <= 17; ++i)
        EXPECT_DOUBLE_EQ(StepLog[i].GradNorm, VecNorm(TargetGradient(Point(i)))) << i;
    for (int i = 0; i < 17; ++i) EXPECT_GE(StepLog[i].GradNorm, Epsilon) << i;
    EXPECT_LT(StepLog[17].GradNorm, Epsilon);
    EXPECT_NEAR(StepLog[17].X1, -Root5, 1e-3);
    EXPECT_NEAR(StepLog[17].X2, -2 * Root5, 1e-3);
    EXPECT_EQ(LogStop, RunStop::Tolerance);
    ExpectCleared(18);
}

TEST_F(RunsTest, ConjugateGradientsNeedFourSteps) {
    Run(1, Start);
    EXPECT_EQ(StepCount, 4);
    EXPECT_EQ(StepLog[0].GradNorm, 0.0);
    // First step: 0.09 along the antigradient (19.056, -31.889).
    EXPECT_NEAR(StepLog[1].X1, -2 + 0.09 * 19.056, 1e-12);
    EXPECT_NEAR(StepLog[1].X2, 1 - 0.09 * 31.889, 1e-12);
    EXPECT_NEAR(StepLog[4].X1, -Root5, 1e-4);
    EXPECT_NEAR(StepLog[4].X2, -2 * Root5, 1e-4);
    EXPECT_LE(VecNorm(TargetGradient(Point(4))), Epsilon);
    ExpectCleared(5);
}

TEST_F(RunsTest, NewtonTakesOneFullStep) {
    Run(2, Start);
    EXPECT_EQ(StepCount, 1);
    EXPECT_DOUBLE_EQ(StepLog[1].GradNorm, VecNorm(TargetGradient(Start)));
    // 12 x1 - 4 x2 = -8.944, -4 x1 + 6 x2 = -17.889
    EXPECT_NEAR(StepLog[1].X1, (-8.944 * 6 - 4 * 17.889) / 56, 1e-12);
    EXPECT_NEAR(StepLog[1].X2, (-12 * 17.889 - 4 * 8.944) / 56, 1e-12);
    ExpectCleared(2);
}

TEST_F(RunsTest, GeneralizedNewtonSearchesAlongTheNewtonStep) {
    Run(3, Start);
    // The value falls all the way to the full step: 999 of 1000 is taken.
    const double x1 = (-8.944 * 6 - 4 * 17.889) / 56;
    EXPECT_NEAR(StepLog[1].X1, -2 + 0.999 * (x1 + 2), 1e-12);
    EXPECT_EQ(StepCount, 2);
}

TEST_F(RunsTest, DfpReachesTheMinimumAndLogsTheNewNorm) {
    Run(4, Start);
    ASSERT_GE(StepCount, 2);
    for (int i = 1; i <= StepCount; ++i)
        EXPECT_DOUBLE_EQ(StepLog[i].GradNorm, VecNorm(TargetGradient(Point(i))));
    EXPECT_LT(StepLog[StepCount].GradNorm, Epsilon);
    EXPECT_NEAR(StepLog[StepCount].X1, -Root5, 1e-3);
}

TEST_F(RunsTest, ConjugateDirectionsFinishTheQuadraticInTwoSearches) {
    // With a near-exact search, H-conjugate directions (conjugate gradients)
    // and the Davidon-Fletcher-Powell update reach the minimum of a
    // quadratic in two variables after two line searches.
    LineSearchKind = 2;
    LineSearchStep[2] = 1e-10;
    for (std::uint8_t method : {std::uint8_t{1}, std::uint8_t{4}}) {
        Run(method, Start);
        EXPECT_EQ(StepCount, 2) << int(method);
        EXPECT_NEAR(StepLog[2].X1, (-8.944 * 6 - 4 * 17.889) / 56, 1e-6) << int(method);
        EXPECT_NEAR(StepLog[2].X2, (-12 * 17.889 - 4 * 8.944) / 56, 1e-6) << int(method);
    }
}

TEST_F(RunsTest, ConjugateGradientsRestartEveryTenSteps) {
    FuncKind = FuncRosenbrock;
    Epsilon = 1e-9;
    Run(1, Start);
    ASSERT_GE(StepCount, 13);
    // Record 11 logs the antigradient's norm at its point and the step to
    // record 12 follows that antigradient.
    EXPECT_DOUBLE_EQ(StepLog[11].GradNorm, VecNorm(TargetGradient(Point(11))));
    EXPECT_NE(StepLog[10].GradNorm, VecNorm(TargetGradient(Point(10))));
    const TVector step = VecSub(Point(12), Point(11)), anti = AntiGradient(Point(11));
    // Parallel up to the rounding of the stored points.
    EXPECT_NEAR(step(1) * anti(2) - step(2) * anti(1), 0.0, 1e-14 * VecNorm(anti) * VecNorm(Point(12)));
    EXPECT_GT(VecDot(step, anti), 0.0);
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
    void (*setUp)();
    std::uint8_t method;
    TVector start;
    std::int32_t steps;  // 0: the counts follow from the steps (per-step costs below)
    TEvalCounts counts;
    TEvalCounts perStep;  // with steps 0: counts = perStep * steps + counts
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountedRuns : public RunsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountedRuns, CountEveryEvaluationOfTheMethod) {
    const CountCase& c = GetParam();
    c.setUp();
    Run(c.method, c.start);
    TEvalCounts expected = c.counts;
    if (c.steps != 0) {
        EXPECT_EQ(StepCount, c.steps);
    } else {
        ASSERT_GT(StepCount, 1);
        expected.Values += c.perStep.Values * StepCount;
        expected.Gradients += c.perStep.Gradients * StepCount;
        expected.Hessians += c.perStep.Hessians * StepCount;
    }
    EXPECT_EQ(LogCounts.Values, expected.Values);
    EXPECT_EQ(LogCounts.Gradients, expected.Gradients);
    EXPECT_EQ(LogCounts.Hessians, expected.Hessians);
    EXPECT_EQ(StepCounts[StepCount], LogCounts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountedRuns,
    ::testing::Values(
        CountCase{"Newton", [] {}, 2, MakeVector(2, -2, 1), 1, {0, 2, 2}, {}},
        CountCase{"GeneralizedNewtonWholeWalks", [] {}, 3, MakeVector(2, -2, 1), 2, {2 * 2 * 999, 3, 3}, {}},
        CountCase{"GeneralizedNewtonDichotomy",
                  [] { LineSearchKind = 2; },
                  3,
                  MakeVector(2, -2, 1),
                  0,
                  {0, 1, 1},
                  {20, 1, 1}},
        CountCase{"SteepestDescentOnePieceOfWalk",
                  [] { QuadCoef = {1, 1, 0, 0, 0, 0}; },
                  0,
                  MakeVector(2, 0.3, 0.4),
                  1,
                  {2 * 501, 2, 0},
                  {}},
        CountCase{"ConstrainedNewton",
                  [] {
                      ConstraintFlags = LinearFlag;
                      ConstraintIsEquality[LinearSlot] = 1;
                  },
                  2,
                  MakeVector(2, -2, 1),
                  1,
                  {0, 2, 2},
                  {}},
        // The regular simplex orders its vertices by value (3 values) and
        // compares the gradient norms of the reflected and the worst vertex
        // (2 gradients) besides its test at the best vertex (1 gradient) at
        // every step, and tests once more at the end.
        CountCase{"RegularSimplex", [] {}, 5, MakeVector(2, -2, 1), 0, {0, 1, 0}, {3, 3, 0}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Nelder-Mead per step: its test at the best vertex (1 gradient), the
// ordering (3 values), the reflected point against the best (2 values), then
// either the expanded against the reflected or the reflected against the
// second (2 values); a contraction compares the worst with the reflected and
// the contracted with the reflected (4 values more), whether it ends in a
// contraction or a reduction. What the log shows is not counted.
TEST_F(RunsTest, NelderMeadCountsEachKindOfStep) {
    for (const std::uint8_t function : {FuncQuadratic, FuncRosenbrock}) {
        FuncKind = function;
        Run(6, Start);
        ASSERT_EQ(LogStop, RunStop::Tolerance);
        std::int64_t values = 0;
        int contractions = 0;
        for (int i = 0; i < StepCount; ++i) {
            const bool contracted = StepLog[i].Note == NoteContraction || StepLog[i].Note == NoteReduction;
            values += contracted ? 11 : 7;
            contractions += contracted;
        }
        EXPECT_GT(contractions, 0);
        EXPECT_EQ(LogCounts.Values, values) << int(function);
        EXPECT_EQ(LogCounts.Gradients, StepCount + 1) << int(function);
        EXPECT_EQ(LogCounts.Hessians, 0) << int(function);
    }
}

// A record holds the evaluations made when it was written; the last one the
// run's totals.
TEST_F(RunsTest, RecordsCarryTheCountsSoFar) {
    Run(2, Start);
    EXPECT_EQ(StepCounts[0], TEvalCounts{});  // logged before any evaluation
    EXPECT_EQ(StepCounts[1], (TEvalCounts{0, 2, 2}));
    QuadCoef = {1, 1, 0, 0, 0, 0};
    Run(0, MakeVector(2, 0.3, 0.4));
    EXPECT_EQ(StepCounts[0], (TEvalCounts{0, 1, 0}));  // the antigradient at the start
    // Methods that run nothing leave the log and its counts alone.
    RunMethod(7, Start);
    EXPECT_EQ(LogCounts, (TEvalCounts{1002, 2, 0}));
}

// What each constrained quantity costs in evaluations of f.
TEST_F(RunsTest, LagrangeQuantitiesCountTheDerivativesOfF) {
    ConstraintFlags = LinearFlag | QuadFlag;
    const TVector p = ConstraintSetup(Start);
    struct Cost {
        const char* name;
        void (*evaluate)(const TVector&);
        TEvalCounts counts;
    };
    const Cost costs[] = {
        {"residual", [](const TVector& x) { LagrangeResidual(x); }, {0, 1, 0}},
        {"residual gradient", [](const TVector& x) { LagrangeResidualGradient(x); }, {0, 1, 1}},
        {"antigradient", [](const TVector& x) { AntiGradient(x); }, {0, 1, 1}},
        {"Newton system", [](const TVector& x) { LagrangeGradient(x); }, {0, 1, 0}},
        {"its Jacobian", [](const TVector& x) { LagrangeHessian(x); }, {0, 0, 1}},
    };
    for (const Cost& cost : costs) {
        EvalCounts = {};
        cost.evaluate(p);
        EXPECT_EQ(EvalCounts, cost.counts) << cost.name;
    }
}

// A start point whose gradient norm is already below Epsilon, and a start
// point with no elements (the origin with a zero gradient): record 0 only.
struct ConvergedCase {
    std::uint8_t method;
    std::int32_t stepCount;
};

void PrintTo(const ConvergedCase& c, std::ostream* os) { *os << "method " << int(c.method); }

class ConvergedStart : public RunsTest, public ::testing::WithParamInterface<ConvergedCase> {};

TEST_P(ConvergedStart, LogsTheStartOnly) {
    const ConvergedCase c = GetParam();
    Epsilon = 1e6;
    Run(c.method, Start);
    EXPECT_EQ(StepCount, c.stepCount);
    EXPECT_EQ(StepLog[0].X1, -2.0);
    EXPECT_EQ(StepLog[0].X2, 1.0);
    EXPECT_NEAR(StepLog[0].F, 57.001, 1e-12);
    ExpectCleared(1);
}

TEST_P(ConvergedStart, StartWithoutElementsIsTheOrigin) {
    const ConvergedCase c = GetParam();
    Run(c.method, TVector{});
    EXPECT_EQ(StepCount, c.stepCount);
    EXPECT_EQ(StepLog[0].X1, 0.0);
    EXPECT_EQ(StepLog[0].X2, 0.0);
    EXPECT_EQ(StepLog[0].F, 22.0);
    ExpectCleared(1);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, ConvergedStart,
                         ::testing::Values(ConvergedCase{0, 0}, ConvergedCase{1, 0}, ConvergedCase{2, 0},
                                           ConvergedCase{3, 0}, ConvergedCase{4, 0}, ConvergedCase{5, 0},
                                           ConvergedCase{6, 0}));

TEST_F(RunsTest, SingularHessianIsReportedAndEndsTheRun) {
    QuadCoef = {1, 1, 2, 1, 0, 0};  // (x1 + x2)^2 + x1: H = [[2, 2], [2, 2]]
    std::vector<std::string> messages;
    SetSingularMatrixHook([&](std::string_view m) { messages.emplace_back(m); });
    Run(2, Start);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "матрица вырождена");
    EXPECT_EQ(StepCount, 0);
    EXPECT_EQ(StepLog[0].X1, -2.0);
    ExpectCleared(1);

    SetSingularMatrixHook(nullptr);  // nothing installed: the run still ends quietly
    Run(3, Start);
    EXPECT_EQ(StepCount, 0);
}

TEST_F(RunsTest, EveryRunReplacesTheLog) {
    Run(6, Start);
    ASSERT_GT(StepCount, 5);
    ASSERT_GT(SimplexCount, 5);
    Run(2, Start);
    EXPECT_EQ(StepCount, 1);
    EXPECT_EQ(SimplexCount, 0);
    for (int i = 2; i < 10; ++i) ExpectCleared(i);
}

TEST_F(RunsTest, NonFiniteValuesEndTheRunsWithoutFault) {
    QuadCoef = {NAN, 1, 0, 0, 0, 0};
    for (std::uint8_t m = 0; m < 7; ++m) {
        Run(m, Start);
        EXPECT_GE(StepCount, -1) << int(m);
        EXPECT_LE(StepCount, 1) << int(m);  // a NaN norm fails every test
    }
}

// The constrained problem: the quadratic on the line 10 x1 + 5 x2 + 10 = 0
// (the constraints dialog's start values) as an equality.
class ConstrainedRuns : public RunsTest {
protected:
    void SetUp() override {
        RunsTest::SetUp();
        ConstraintFlags = LinearFlag;
        ConstraintIsEquality[LinearSlot] = 1;
    }
    static TVector Solution() { return testing::LinearEqualitySolution(); }
};

TEST_F(ConstrainedRuns, NewtonSolvesTheLinearSystemInOneStep) {
    Run(2, Start);
    EXPECT_EQ(StepCount, 1);
    const TVector s = Solution();
    EXPECT_NEAR(StepLog[1].X1, s(1), 1e-12);
    EXPECT_NEAR(StepLog[1].X2, s(2), 1e-12);
    // F is the plain function value at the point.
    EXPECT_DOUBLE_EQ(StepLog[1].F, TargetValue(Point(1)));
}

struct GradientCase {
    std::uint8_t method;
    double tolerance;
};

void PrintTo(const GradientCase& c, std::ostream* os) { *os << "method " << int(c.method); }

class ConstrainedGradientRuns : public ConstrainedRuns, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(ConstrainedGradientRuns, ReachTheConstrainedPoint) {
    const GradientCase c = GetParam();
    Run(c.method, Start);
    const TVector s = Solution();
    ASSERT_GT(StepCount, 1);
    ASSERT_LT(StepCount, GradientStepLimit - 1);
    EXPECT_NEAR(StepLog[StepCount].X1, s(1), c.tolerance);
    EXPECT_NEAR(StepLog[StepCount].X2, s(2), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Methods, ConstrainedGradientRuns,
                         ::testing::Values(GradientCase{0, 1e-3}, GradientCase{1, 1e-4},
                                           GradientCase{4, 1e-4}));

TEST_F(ConstrainedRuns, RegularSimplexMovesAMultiplierBeyondTheCount) {
    // Only the quadratic constraint: Count 3, its multiplier at element 6.
    ConstraintFlags = QuadFlag;
    Run(5, Start);
    ASSERT_GT(SimplexCount, 2);
    EXPECT_EQ(SimplexLog[0][0].Count, 3);
    bool moved = false;
    for (int i = 0; i < SimplexCount; ++i)
        for (const TVector& v : SimplexLog[i]) {
            EXPECT_EQ(v(3), 0.0);
            moved = moved || v(6) != 1.0;
        }
    EXPECT_TRUE(moved);
}

// The first step of each simplex method from a grid of start points,
// checked against the triangle built here: vertex 2 at (x1 + u, x2 + w),
// vertex 3 at (x1 + w, x2 + u), u = (sqrt 3 - 1)/sqrt 2, w = (sqrt 3 + 1)/sqrt 2.
struct FirstStep {
    TVector best, second, worst, produced;
    std::string note;
};

std::vector<TVector> SortedStartTriangle(TVector x0, double (*order)(const TVector&)) {
    const double u = (std::sqrt(3.0) - 1) / std::sqrt(2.0), w = (std::sqrt(3.0) + 1) / std::sqrt(2.0);
    std::vector<TVector> v = {x0, MakeVector(2, x0(1) + u, x0(2) + w), MakeVector(2, x0(1) + w, x0(2) + u)};
    std::stable_sort(v.begin(), v.end(),
                     [&](const TVector& a, const TVector& b) { return order(a) < order(b); });
    return v;
}

void ExpectSamePoint(const TVector& a, const TVector& b, const std::string& what) {
    EXPECT_NEAR(a(1), b(1), 1e-12) << what;
    EXPECT_NEAR(a(2), b(2), 1e-12) << what;
}

TEST_F(RunsTest, RegularSimplexFirstStep) {
    int reflections = 0, reductions = 0;
    for (double x1 = -4; x1 <= 4; x1 += 1)
        for (double x2 = -4; x2 <= 4; x2 += 1) {
            const TVector x0 = MakeVector(2, x1, x2);
            const auto v = SortedStartTriangle(x0, [](const TVector& p) { return TargetValue(p); });
            Run(5, x0);
            ASSERT_GT(StepCount, 0);
            const std::string at = "start (" + std::to_string(x1) + ", " + std::to_string(x2) + ")";
            ExpectSamePoint(SimplexLog[0][0], v[0], at);
            const TVector reflected = VecSub(VecAdd(v[0], v[1]), v[2]);
            const auto norm = [](const TVector& p) { return VecNorm(TargetGradient(p)); };
            if (norm(reflected) < norm(v[2])) {
                ++reflections;
                EXPECT_EQ(StepLog[0].Note, "") << at;
                ExpectSamePoint(Point(0), reflected, at);
                ExpectSamePoint(SimplexLog[0][1], v[1], at);
            } else {
                ++reductions;
                EXPECT_EQ(StepLog[0].Note, "редукция") << at;
                ExpectSamePoint(Point(0), VecScale(VecAdd(v[0], v[2]), 0.5), at);
                ExpectSamePoint(SimplexLog[0][1], VecScale(VecAdd(v[0], v[1]), 0.5), at);
            }
            ExpectSamePoint(SimplexLog[0][2], Point(0), at);
            EXPECT_DOUBLE_EQ(StepLog[0].GradNorm, VecNorm(TargetGradient(Point(0))));
        }
    EXPECT_GT(reflections, 0);
    EXPECT_GT(reductions, 0);
}

TEST_F(RunsTest, NelderMeadFirstStep) {
    std::map<std::string, int> seen;
    for (double x1 = -4; x1 <= 4; x1 += 0.5)
        for (double x2 = -4; x2 <= 4; x2 += 0.5) {
            const TVector x0 = MakeVector(2, x1, x2);
            const auto f = [](const TVector& p) { return TargetValue(p); };
            const auto v = SortedStartTriangle(x0, [](const TVector& p) { return TargetValue(p); });
            Run(6, x0);
            ASSERT_GT(StepCount, 0);
            const std::string at = "start (" + std::to_string(x1) + ", " + std::to_string(x2) + ")";
            const TVector mid = VecScale(VecAdd(v[0], v[1]), 0.5);
            const TVector xr = VecSub(VecScale(mid, 2), v[2]);
            std::string kind;
            TVector expected;
            if (f(xr) < f(v[0])) {
                const TVector xe = VecAdd(VecScale(mid, -1), VecScale(xr, 2));
                kind = f(xe) < f(xr) ? "expanded" : "expansion rejected";
                expected = f(xe) < f(xr) ? xe : xr;
                EXPECT_EQ(StepLog[0].Note, "растяжение") << at;
            } else if (f(xr) <= f(v[1])) {
                kind = "reflected";
                expected = xr;
                EXPECT_EQ(StepLog[0].Note, "") << at;
            } else {
                const TVector toward = f(v[2]) < f(xr) ? v[2] : xr;
                const TVector xc = VecAdd(VecScale(mid, 0.5), VecScale(toward, 0.5));
                if (f(xc) < f(xr)) {
                    kind = "contracted";
                    expected = xc;
                    EXPECT_EQ(StepLog[0].Note, "сжатие") << at;
                } else {
                    kind = "reduced";
                    expected = VecScale(VecAdd(v[0], v[2]), 0.5);
                    EXPECT_EQ(StepLog[0].Note, "редукция") << at;
                }
            }
            ++seen[kind];
            ExpectSamePoint(Point(0), expected, at + " " + kind);
            ExpectSamePoint(SimplexLog[0][0], v[0], at);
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
    QuadCoef = {0, 0, 0, 1, 0, 0};
    const TSimplex v = {MakeVector(2, c.r1, 1), MakeVector(2, c.r2, 2), MakeVector(2, c.r3, 3)};
    for (const TSimplex& sorted : {SortSimplex(v), SortSimplexByValue(v)}) {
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
    ConstraintFlags = LinearFlag;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    int differ = 0;
    for (int trial = 0; trial < 50; ++trial) {
        TSimplex v;
        for (TVector& p : v) {
            p = ConstraintSetup(MakeVector(2, u(rng), u(rng)));
            p(3) = u(rng);
        }
        auto byNorm = v;
        std::sort(byNorm.begin(), byNorm.end(), [](const TVector& a, const TVector& b) {
            return VecNorm(AntiGradient(a)) < VecNorm(AntiGradient(b));
        });
        const TSimplex sorted = SortSimplex(v), byValue = SortSimplexByValue(v);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sorted[i](1), byNorm[i](1)) << trial;
        differ += sorted[0](1) != byValue[0](1);
    }
    EXPECT_GT(differ, 0);
}

TEST_F(RunsTest, SimplexRunsEndWithTheBestVertex) {
    for (std::uint8_t m : {std::uint8_t{5}, std::uint8_t{6}}) {
        Run(m, Start);
        ASSERT_GT(StepCount, 0);
        EXPECT_EQ(SimplexCount, StepCount);  // no entry for the final record
        ExpectSamePoint(Point(StepCount), SimplexLog[StepCount - 1][0], "method " + std::to_string(m));
        EXPECT_LE(StepLog[StepCount].GradNorm, Epsilon);
        EXPECT_TRUE(StepLog[StepCount].Note.empty());
        ExpectCleared(StepCount + 1);
    }
}

TEST_F(RunsTest, RegularSimplexStopsAt999Steps) {
    Epsilon = -1;  // never met
    Run(5, Start);
    EXPECT_EQ(StepCount, 998);
    EXPECT_EQ(SimplexCount, 999);
    EXPECT_NE(StepLog[998].X1, 0.0);
    ExpectCleared(999);
}

TEST_F(RunsTest, NelderMeadStopsAt99999Steps) {
    Epsilon = -1;
    Run(6, Start);
    EXPECT_EQ(StepCount, 99998);  // the last record, as for the regular simplex
    EXPECT_EQ(SimplexCount, 99999);
    EXPECT_FALSE(StepLog[99998].Note.empty() && StepLog[99998].F == 0.0 && StepLog[99998].X1 == 0.0);
    EXPECT_EQ(LogStop, RunStop::StepLimit);
    ExpectCleared(99999);
}

struct LimitCase {
    std::uint8_t method;
    std::int32_t stepCount;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "method " << int(c.method); }

class StepLimits : public RunsTest, public ::testing::WithParamInterface<LimitCase> {};

// Steepest descent on a plane, whose gradient never vanishes, and Newton with
// a tolerance no norm can meet end at their step limits.
TEST_P(StepLimits, EndAtTheLimit) {
    const LimitCase c = GetParam();
    if (c.method == 0) {
        QuadCoef = {0, 0, 0, 1, 1, 0};
        LineSearchKind = 2;  // a short search: the walks would cost 2000 values a step
    } else {
        Epsilon = -1;
    }
    Run(c.method, Start);
    EXPECT_EQ(StepCount, c.stepCount);
    EXPECT_NE(StepLog[StepCount].X1, 0.0);
    EXPECT_EQ(LogStop, RunStop::StepLimit);
    ExpectCleared(StepCount + 1);
}

INSTANTIATE_TEST_SUITE_P(GradientMethods, StepLimits,
                         ::testing::Values(LimitCase{0, 9999}, LimitCase{2, 999}, LimitCase{3, 999}));

TEST_F(RunsTest, SteepestDescentStopsAtTheLimitForAnyTolerance) {
    // The limit sets the norm to 0, which a tolerance of 0 or below would let
    // through: the run still ends there.
    for (double eps : {0.0, -1.0}) {
        Epsilon = eps;
        QuadCoef = {0, 0, 0, 1, 1, 0};
        LineSearchKind = 2;
        Run(0, Start);
        EXPECT_EQ(StepCount, 9999) << eps;
        ExpectCleared(10000);
    }
}

// Newton's method under one equality constraint, stated with a nonzero
// right-hand side: the run ends on the constraint as the dialog states it
// (where its wall stands), at a stationary point of the Lagrange function of
// the active function: its gradient is normal to the constraint.
struct WallCase {
    const char* name;
    std::uint8_t function;
    ConstraintEntry constraint;
    double (*violation)(double x1, double x2);              // stated left minus right side
    std::array<double, 2> (*normal)(double x1, double x2);  // of the constraint's curve
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class NewtonOnTheWall : public RunsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(NewtonOnTheWall, EndsOnTheStatedConstraint) {
    const WallCase& c = GetParam();
    FuncKind = c.function;
    SetConstraints({&c.constraint, 1});
    Epsilon = 1e-10;  // Newton then ends on the solution to rounding
    Run(2, Start);
    ASSERT_GT(StepCount, 0);
    ASSERT_EQ(LogStop, RunStop::Tolerance);
    const double x1 = StepLog[StepCount].X1, x2 = StepLog[StepCount].X2;
    EXPECT_NEAR(c.violation(x1, x2), 0.0, 1e-9) << x1 << ", " << x2;
    const TVector g = TargetGradient(MakeVector(2, x1, x2));
    const auto n = c.normal(x1, x2);
    EXPECT_NEAR(g(1) * n[1] - g(2) * n[0], 0.0, 1e-6 * (1 + VecNorm(g)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewtonOnTheWall,
    ::testing::Values(WallCase{"Linear",
                               FuncQuadratic,
                               {LinearFlag, {10, 5, 10, 5}, true},
                               [](double x1, double x2) { return 10 * x1 + 5 * x2 + 10 - 5; },
                               [](double, double) {
                                   return std::array<double, 2>{10, 5};
                               }},
                      WallCase{"BoundX1",
                               FuncQuadratic,
                               {X1BoundFlag, {1, 0, 1, 0}, true},
                               [](double x1, double) { return x1 - 1; },
                               [](double, double) {
                                   return std::array<double, 2>{1, 0};
                               }},
                      WallCase{"BoundX2",
                               FuncQuadratic,
                               {X2BoundFlag, {2, 0, -3, 0}, true},
                               [](double, double x2) { return 2 * x2 + 3; },
                               [](double, double) {
                                   return std::array<double, 2>{0, 2};
                               }},
                      WallCase{"Quadratic",
                               FuncQuadratic,
                               {QuadFlag, {1, -6, -2, 3}, true},
                               [](double x1, double x2) { return x1 * x1 - 6 * x2 - 2 - 3; },
                               [](double x1, double) {
                                   return std::array<double, 2>{2 * x1, -6};
                               }},
                      // The other two functions: their own Lagrange functions, not the
                      // quadratic's.
                      WallCase{"BiquadraticOnTheDiagonal",
                               FuncBiquadratic,
                               {LinearFlag, {1, -1, 0, 0}, true},
                               [](double x1, double x2) { return x1 - x2; },
                               [](double, double) {
                                   return std::array<double, 2>{1, -1};
                               }},
                      WallCase{"BiquadraticOnTheParabola",
                               FuncBiquadratic,
                               {QuadFlag, {1, -6, -2, 0}, true},
                               [](double x1, double x2) { return x1 * x1 - 6 * x2 - 2; },
                               [](double x1, double) {
                                   return std::array<double, 2>{2 * x1, -6};
                               }},
                      WallCase{"RosenbrockOnALine",
                               FuncRosenbrock,
                               {LinearFlag, {1, 1, 0, -1}, true},
                               [](double x1, double x2) { return x1 + x2 + 1; },
                               [](double, double) {
                                   return std::array<double, 2>{1, 1};
                               }},
                      WallCase{"RosenbrockBoundX2",
                               FuncRosenbrock,
                               {X2BoundFlag, {1, 0, 2, 0}, true},
                               [](double, double x2) { return x2 - 2; },
                               [](double, double) {
                                   return std::array<double, 2>{0, 1};
                               }}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

// How each run ended, and what the window and the runner are told.
TEST_F(RunsTest, RunsTellHowTheyEnded) {
    Run(1, Start);
    EXPECT_EQ(LogStop, RunStop::Tolerance);
    EXPECT_EQ(RunNotice(1), "");

    QuadCoef = {1, 1, 2, 1, 0, 0};  // singular Hessian
    Run(2, Start);
    EXPECT_EQ(LogStop, RunStop::SingularMatrix);

    QuadCoef = {NAN, 1, 0, 0, 0, 0};
    Run(4, Start);
    EXPECT_EQ(LogStop, RunStop::NotFinite);
    EXPECT_EQ(RunNotice(4), "Вычисление прервано: получено нечисловое значение");

    QuadCoef = StartQuadCoef;
    Epsilon = -1;
    Run(5, Start);
    EXPECT_EQ(LogStop, RunStop::StepLimit);
    EXPECT_EQ(RunNotice(5), "Остановлено по пределу в 999 шагов: точность не достигнута");
}

TEST_F(RunsTest, NelderMeadSaysItIgnoresTheConstraints) {
    const ConstraintEntry wall{LinearFlag, {10, 5, 10, 0}, true};
    SetConstraints({&wall, 1});
    Run(6, Start);
    EXPECT_TRUE(IgnoresConstraints(6));
    EXPECT_EQ(RunNotice(6), "Метод не учитывает ограничения");
    EXPECT_FALSE(IgnoresConstraints(5));
    SetConstraints({});
    EXPECT_FALSE(IgnoresConstraints(6));
    EXPECT_EQ(RunNotice(6), "");
}

}  // namespace
}  // namespace relieflab
