// The known minima of the three functions, the comparison of all seven
// methods, and putting the log back after runs that must not replace it.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numeric/compare.h"
#include "numeric/constraints.h"
#include "numeric/known_minima.h"
#include "numeric/runs.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

struct MinimaCase {
    const char* name;
    std::uint8_t function;
    std::vector<double> coefficients;             // empty: the start set
    int count;                                    // 0: none known
    std::vector<std::array<double, 2>> expected;  // some of the minima, to 1e-9
};

void PrintTo(const MinimaCase& c, std::ostream* os) { *os << c.name; }

void SetCoefficients(std::uint8_t function, const std::vector<double>& k) {
    FuncKind = function;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (function == FuncQuadratic) QuadCoef[i] = k[i];
        if (function == FuncBiquadratic) BiquadCoef[i] = k[i];
        if (function == FuncRosenbrock) RosenCoef[i] = k[i];
    }
}

class Minima : public testing::NumericState, public ::testing::WithParamInterface<MinimaCase> {};

// Each known minimum is a stationary point at the least value, which no
// point of a wide sample undercuts.
TEST_P(Minima, AreTheLeastPoints) {
    const MinimaCase& c = GetParam();
    SetCoefficients(c.function, c.coefficients);
    const KnownMinima m = FunctionMinima();
    ASSERT_EQ(m.Count, c.count);
    for (const auto& e : c.expected) {
        bool found = false;
        for (int k = 0; k < m.Count; ++k)
            found = found || (std::fabs(m.X1[k] - e[0]) < 1e-9 && std::fabs(m.X2[k] - e[1]) < 1e-9);
        EXPECT_TRUE(found) << e[0] << ", " << e[1];
    }
    for (int k = 0; k < m.Count; ++k) {
        const TVector x = MakeVector(2, m.X1[k], m.X2[k]);
        EXPECT_NEAR(TargetValue(x), m.Value, 1e-12 * (1 + std::fabs(m.Value))) << k;
        EXPECT_LT(VecNorm(TargetGradient(x)), 1e-9) << k;
        EXPECT_EQ(DistanceToNearest(m, m.X1[k], m.X2[k]), 0.0);
    }
    if (m.Count == 0) {
        EXPECT_TRUE(std::isnan(DistanceToNearest(m, 1, 2)));
        return;
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int i = 0; i < 5000; ++i) {
        const double x1 = u(rng), x2 = u(rng);
        ASSERT_GE(TargetValue(MakeVector(2, x1, x2)), m.Value - 1e-12 * (1 + std::fabs(m.Value)))
            << x1 << ", " << x2;
    }
}

const double R5 = std::sqrt(5.0);

INSTANTIATE_TEST_SUITE_P(
    Table, Minima,
    ::testing::Values(
        // 12 x1 - 4 x2 = -8.944, -4 x1 + 6 x2 = -17.889
        MinimaCase{"QuadraticStartSet",
                   FuncQuadratic,
                   {},
                   1,
                   {{(-8.944 * 6 - 4 * 17.889) / 56, (-12 * 17.889 - 4 * 8.944) / 56}}},
        MinimaCase{"QuadraticOpenLevelCurves", FuncQuadratic, {6, 3, 9, 0, 0, 0}, 0, {}},
        MinimaCase{"QuadraticDegenerate", FuncQuadratic, {1, 1, 2, 1, 0, 0}, 0, {}},
        // x1^2 = 2.23607, x2^2 = 4.47221 (u, v of 12u - 4v = 8.944, -4u + 6v = 17.889)
        MinimaCase{"BiquadraticStartSet",
                   FuncBiquadratic,
                   {},
                   4,
                   {{std::sqrt(125.22 / 56), std::sqrt(250.444 / 56)},
                    {-std::sqrt(125.22 / 56), -std::sqrt(250.444 / 56)}}},
        MinimaCase{"BiquadraticDefaultSet",
                   FuncBiquadratic,
                   {0.6, -0.4, 0.3, -0.1, -0.2, -0.2},
                   4,
                   {{0.5, std::sqrt(0.5)}, {-0.5, std::sqrt(0.5)}}},
        // Inside the quadrant q has no stationary point: the least point
        // of the edge x1 = 0.
        MinimaCase{"BiquadraticOnAnEdge", FuncBiquadratic, {1, 0, 1, 1, -2, 0}, 2, {{0, 1}, {0, -1}}},
        MinimaCase{"BiquadraticAtTheOrigin", FuncBiquadratic, {1, 3, 1, 1, 1, 5}, 1, {{0, 0}}},
        MinimaCase{"BiquadraticUnboundedAlongTheDiagonal", FuncBiquadratic, {1, -3, 1, 0, 0, 0}, 0, {}},
        MinimaCase{"BiquadraticNegativeQuartic", FuncBiquadratic, {-1, 0, 1, 0, 0, 0}, 0, {}},
        MinimaCase{"RosenbrockStartSet", FuncRosenbrock, {}, 1, {{1, 1}}},
        MinimaCase{"RosenbrockShifted", FuncRosenbrock, {2, 0.5, 3, 2, -1}, 1, {{0.5, -0.5}}},
        MinimaCase{"RosenbrockValleyWithoutBottom", FuncRosenbrock, {1, 0, 1, 1, -1}, 0, {}},
        MinimaCase{"NoFunction", FuncNone, {}, 0, {}}),
    [](const ::testing::TestParamInfo<MinimaCase>& info) { return std::string(info.param.name); });

TEST(MinimaFormula, QuadraticStationaryPointIsTheStartSetsMinimum) {
    ResetState();
    const TVector m = QuadraticStationaryPoint();
    EXPECT_NEAR(m(1), -R5, 1e-3);
    EXPECT_NEAR(m(2), -2 * R5, 1e-3);
}

// The comparison's rows against runs of each method by itself.
struct Problem {
    const char* name;
    void (*setUp)();
    TVector start;
};

void PrintTo(const Problem& p, std::ostream* os) { *os << p.name; }

class Comparison : public testing::NumericState, public ::testing::WithParamInterface<Problem> {};

TEST_P(Comparison, EachRowIsThatMethodRunAlone) {
    const Problem& p = GetParam();
    p.setUp();
    MethodKind = 4;
    const std::vector<MethodResult> rows = CompareMethods(p.start);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(MethodKind, 4);  // as it was
    const KnownMinima minima = FunctionMinima();
    for (std::uint8_t m = 0; m < 7; ++m) {
        const MethodResult& r = rows[m];
        MethodKind = m;
        RunMethod(m, p.start);
        EXPECT_EQ(r.Method, m);
        EXPECT_EQ(r.Steps, StepCount) << int(m);
        EXPECT_EQ(r.X1, StepLog[StepCount].X1) << int(m);  // bit for bit
        EXPECT_EQ(r.X2, StepLog[StepCount].X2) << int(m);
        EXPECT_EQ(r.F, StepLog[StepCount].F) << int(m);
        EXPECT_EQ(r.Counts, LogCounts) << int(m);
        EXPECT_EQ(r.Stop, LogStop) << int(m);
        EXPECT_TRUE(r.Fault.empty());
        EXPECT_EQ(r.GradNorm, VecNorm(TargetGradient(MakeVector(2, r.X1, r.X2))));
        EXPECT_EQ(r.Distance, DistanceToNearest(minima, r.X1, r.X2));
        EXPECT_EQ(r.IgnoredConstraints, m == 6 && ConstraintFlags != 0);
        EXPECT_GE(r.Seconds, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Comparison,
    ::testing::Values(Problem{"Quadratic", [] { FuncKind = FuncQuadratic; }, MakeVector(2, -1.2, 1)},
                      Problem{"Biquadratic", [] { FuncKind = FuncBiquadratic; }, MakeVector(2, -1.2, 1)},
                      Problem{"Rosenbrock", [] { FuncKind = FuncRosenbrock; }, MakeVector(2, -1.2, 1)},
                      Problem{"RosenbrockDichotomyTightTolerance",
                              [] {
                                  FuncKind = FuncRosenbrock;
                                  LineSearchKind = 2;
                                  Epsilon = 1e-6;
                              },
                              MakeVector(2, 2, -1)},
                      Problem{"QuadraticOnAWall",
                              [] {
                                  FuncKind = FuncQuadratic;
                                  const ConstraintEntry wall{LinearFlag, {10, 5, 10, 0}, true};
                                  SetConstraints({&wall, 1});
                              },
                              MakeVector(2, -2, 1)}),
    [](const ::testing::TestParamInfo<Problem>& info) { return std::string(info.param.name); });

TEST(ComparisonAtTheDefaults, NewtonEndsAtTheMinimum) {
    ResetState();
    FuncKind = FuncQuadratic;
    const std::vector<MethodResult> rows = CompareMethods(MakeVector(2, -1.2, 1));
    EXPECT_LT(rows[2].Distance, 1e-12);
    EXPECT_EQ(rows[2].Stop, RunStop::Tolerance);
    EXPECT_EQ(rows[2].Counts, (TEvalCounts{0, 2, 2}));
    for (const MethodResult& r : rows) EXPECT_LT(r.Distance, 0.05) << int(r.Method);
}

// Newton meets a singular Hessian at the start: its two rows say so, the
// hook hears nothing (and is still installed), and every other method runs.
// Coefficients that are not numbers end every run.
TEST(ComparisonWithFaults, RecordedInTheirRowsAndTheComparisonGoesOn) {
    ResetState();
    FuncKind = FuncRosenbrock;
    int reports = 0;
    SetSingularMatrixHook([&](std::string_view) { ++reports; });
    // 12 a x1^2 + 4 a b x2 + 2 c d^2 = -40 * 0.05 + 2 = 0 at x1 = 0: the
    // Hessian's first row and column vanish.
    const std::vector<MethodResult> rows = CompareMethods(MakeVector(2, 0, 0.05));
    EXPECT_EQ(reports, 0);
    for (const MethodResult& r : rows) {
        if (r.Method == 2 || r.Method == 3) {
            EXPECT_EQ(r.Stop, RunStop::SingularMatrix) << int(r.Method);
            EXPECT_EQ(r.Steps, 0);
            EXPECT_EQ(r.X1, 0.0);
            EXPECT_EQ(r.X2, 0.05);
        } else {
            EXPECT_TRUE(r.Stop == RunStop::Tolerance || r.Stop == RunStop::StepLimit) << int(r.Method);
            EXPECT_GT(r.Steps, 0) << int(r.Method);
        }
    }
    ASSERT_TRUE(SingularMatrixHook());
    SingularMatrixHook()("");
    EXPECT_EQ(reports, 1);
    SetSingularMatrixHook(nullptr);

    QuadCoef = {std::nan(""), 1, 0, 0, 0, 0};
    FuncKind = FuncQuadratic;
    for (const MethodResult& r : CompareMethods(MakeVector(2, -1.2, 1))) {
        EXPECT_TRUE(r.Stop == RunStop::NotFinite || r.Stop == RunStop::SingularMatrix) << int(r.Method);
        EXPECT_TRUE(std::isnan(r.Distance));
    }
}

// A saved log comes back exactly: every record, the triangles, how its run
// ended and what it cost.
TEST(SavedLogTest, RestoresTheLogExactly) {
    ResetState();
    FuncKind = FuncQuadratic;
    MethodKind = 6;
    RunMethod(6, MakeVector(2, 3, -2));
    const std::vector<TStepRecord> records(StepLog.begin(), StepLog.end());
    const std::vector<TEvalCounts> recordCounts(StepCounts.begin(), StepCounts.begin() + StepCount + 1);
    const std::vector<TSimplex> triangles(SimplexLog.begin(), SimplexLog.begin() + SimplexCount);
    const std::int32_t steps = StepCount, simplices = SimplexCount;
    const TEvalCounts counts = LogCounts;
    const RunStop stop = LogStop;
    const SavedLog saved;
    Epsilon = -1;  // a longer log of another method
    MethodKind = 0;
    RunMethod(0, MakeVector(2, -2, 1));
    ASSERT_GT(StepCount, steps);
    saved.Restore();
    EXPECT_EQ(StepCount, steps);
    EXPECT_EQ(SimplexCount, simplices);
    EXPECT_EQ(LogCounts, counts);
    EXPECT_EQ(LogStop, stop);
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(std::memcmp(&StepLog[i], &records[i], offsetof(TStepRecord, Note)), 0) << i;
        ASSERT_EQ(StepLog[i].Note, records[i].Note) << i;
    }
    for (std::size_t i = 0; i < recordCounts.size(); ++i) ASSERT_EQ(StepCounts[i], recordCounts[i]) << i;
    for (std::size_t i = 0; i < triangles.size(); ++i)
        for (int v = 0; v < 3; ++v)
            ASSERT_EQ(std::memcmp(&SimplexLog[i][v], &triangles[i][v], sizeof(TVector)), 0);
}

}  // namespace
}  // namespace relieflab
