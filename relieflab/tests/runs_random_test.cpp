// Every method on every function from random start points, coefficient sets
// and constraint sets (singular ones included). Nothing may fault, every
// record index stays inside the logs and each run ends with StepCount where
// its step rule puts it.

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "numeric/runs.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

constexpr std::uint32_t Seed = 20261216;

class RandomRuns : public testing::NumericState {
protected:
    std::mt19937 rng{Seed};

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A coefficient: mostly moderate, sometimes 0 (degenerate and singular
    // problems), sometimes large.
    double Coefficient() {
        switch (Pick(8)) {
            case 0: return 0.0;
            case 1: return Uniform(-1e3, 1e3);
            default: return Uniform(-6, 6);
        }
    }

    std::string RandomProblem() {
        std::ostringstream d;
        FuncKind = static_cast<std::uint8_t>(Pick(3));
        switch (Pick(3)) {
            case 0: break;  // the start sets
            case 1: LoadDefaultCoefficients(); break;
            default:
                for (double& c : QuadCoef) c = Coefficient();
                for (double& c : BiquadCoef) c = Coefficient();
                for (double& c : RosenCoef) c = Coefficient();
        }
        const double epsilons[] = {1e-1, 1e-2, 1e-3};
        Epsilon = epsilons[Pick(3)];
        LineSearchKind = static_cast<std::uint8_t>(Pick(3));
        LineSearchStep[LineSearchKind] = LineSearchKind == 2 ? Uniform(1e-4, 1e-2) : Uniform(0.02, 0.1);

        ConstraintFlags = Pick(2) ? 0 : static_cast<std::uint16_t>(Pick(16));
        for (int k = 1; k <= 4; ++k) ConstraintIsEquality[k] = static_cast<std::uint8_t>(Pick(2));
        for (TConstraint* c : {&LinearConstraint, &X1Bound, &X2Bound, &QuadConstraint})
            *c = {Coefficient(), Coefficient(), Coefficient(), Coefficient()};
        BuildConstraintLineTable();

        d << "FuncKind " << int(FuncKind) << " Epsilon " << Epsilon << " search " << int(LineSearchKind)
          << " step " << LineSearchStep[LineSearchKind] << " flags " << ConstraintFlags;
        return d.str();
    }

    TVector RandomStart() {
        switch (Pick(6)) {
            case 0: return TVector{};  // no start point set yet
            case 1: return MakeVector(2, Uniform(-1e4, 1e4), Uniform(-1e4, 1e4));
            default: return MakeVector(2, Uniform(-5, 5), Uniform(-5, 5));
        }
    }
};

bool Cleared(std::int32_t i) {
    if (i < 0 || i >= StepLogSize) return true;
    const TStepRecord& r = StepLog[static_cast<std::size_t>(i)];
    return r.X1 == 0 && r.X2 == 0 && r.F == 0 && r.GradNorm == 0 && r.Note.empty();
}

bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The index of the last record each run writes, from StepCount, and the
// range StepCount must lie in.
struct StepRule {
    std::int32_t lowest, highest;
};

StepRule RuleOf(std::uint8_t method) {
    switch (method) {
        case 0:
        case 1:
        case 4: return {0, GradientStepLimit};
        case 2:
        case 3: return {0, NewtonStepLimit};
        case 5: return {0, RegularSimplexStepLimit - 1};
        default: return {0, NelderMeadStepLimit - 1};
    }
}

TEST_F(RandomRuns, EveryMethodEndsWithinItsLog) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    for (int trial = 0; trial < 12; ++trial) {
        const std::string problem = RandomProblem();
        const TVector start = RandomStart();
        for (std::uint8_t method = 0; method < 7; ++method) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " method " + std::to_string(method) + ": " +
                         problem + " start count " + std::to_string(start.Count) + " (" +
                         std::to_string(start(1)) + ", " + std::to_string(start(2)) + ")");
            MethodKind = method;
            RunMethod(method, start);

            const StepRule rule = RuleOf(method);
            ASSERT_GE(StepCount, rule.lowest);
            ASSERT_LE(StepCount, rule.highest);
            // StepCount is the last record of every run.
            const std::int32_t last = StepCount;
            EXPECT_TRUE(Cleared(last + 1)) << "a record after the last one, StepCount " << StepCount;
            EXPECT_NE(LogStop, RunStop::None);
            if (LogStop == RunStop::StepLimit) {
                EXPECT_EQ(StepCount, RuleOf(method).highest);
            }
            // The counts grow record by record up to the run's totals.
            EXPECT_EQ(StepCounts[static_cast<std::size_t>(last)], LogCounts);
            for (std::int32_t i = 0; i <= last; ++i) {
                const TStepRecord& r = StepLog[static_cast<std::size_t>(i)];
                ASSERT_TRUE(SameValue(r.F, TargetValue(MakeVector(2, r.X1, r.X2))))
                    << "record " << i << " of " << last;
                if (i == 0) continue;
                const TEvalCounts& before = StepCounts[static_cast<std::size_t>(i) - 1];
                const TEvalCounts& now = StepCounts[static_cast<std::size_t>(i)];
                ASSERT_TRUE(before.Values <= now.Values && before.Gradients <= now.Gradients &&
                            before.Hessians <= now.Hessians)
                    << "record " << i << " of " << last;
            }
            if (method == 5 || method == 6) {
                // One triangle per step: the final record of the best vertex
                // has none, and the limit leaves no final record.
                const std::int32_t triangles = LogStop == RunStop::StepLimit ? StepCount + 1 : StepCount;
                EXPECT_EQ(SimplexCount, triangles) << StepCount;
            } else {
                EXPECT_EQ(SimplexCount, 0);
            }
        }
    }
}

TEST_F(RandomRuns, SingularConstraintSystemsEndNewton) {
    // Zero coefficients make the Lagrange system singular: Newton must stop
    // with a report, never fault.
    int reports = 0;
    SetSingularMatrixHook([&](std::string_view) { ++reports; });
    FuncKind = FuncQuadratic;
    for (int trial = 0; trial < 20; ++trial) {
        ConstraintFlags = static_cast<std::uint16_t>(1 + Pick(15));
        for (int k = 1; k <= 4; ++k) ConstraintIsEquality[k] = static_cast<std::uint8_t>(Pick(2));
        for (TConstraint* c : {&LinearConstraint, &X1Bound, &X2Bound, &QuadConstraint})
            *c = {Pick(2) ? 0.0 : Uniform(-2, 2), Pick(2) ? 0.0 : Uniform(-2, 2), Uniform(-2, 2), 0.0};
        QuadCoef = {Pick(2) ? 0.0 : 1.0, Pick(2) ? 0.0 : 1.0, 0, 1, 1, 0};
        MethodKind = static_cast<std::uint8_t>(2 + Pick(2));
        RunNewton(MakeVector(2, Uniform(-3, 3), Uniform(-3, 3)));
        ASSERT_GE(StepCount, 0);
        ASSERT_LE(StepCount, NewtonStepLimit);
    }
    EXPECT_GT(reports, 0);
}

}  // namespace
}  // namespace relieflab
