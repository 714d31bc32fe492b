#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

class ConstraintsTest : public testing::NumericState {
protected:
    void SetUp() override {
        NumericState::SetUp();
        FuncKind = FuncQuadratic;
    }
};

TEST_F(ConstraintsTest, OnlyQuadraticKeepsItsFixedPosition) {
    ConstraintFlags = QuadFlag;
    const TVector p = ConstraintSetup(MakeVector(2, 1.5, -0.5));
    EXPECT_EQ(p.Count, 3);
    EXPECT_EQ(p(1), 1.5);
    EXPECT_EQ(p(2), -0.5);
    EXPECT_EQ(p(6), 1.0);  // the start multiplier, beyond Count
    EXPECT_EQ(p(3), 0.0);
    EXPECT_EQ(PackedIndex[6], 3);
    for (int k : {3, 4, 5, 7, 8, 9, 10}) EXPECT_EQ(PackedIndex[k], NotPacked) << k;

    const TVector packed = PackPoint(p);
    EXPECT_EQ(packed.Count, 3);
    EXPECT_EQ(packed(3), 1.0);

    const TVector moved = AddPacked(p, MakeVector(3, 0.25, 0.5));
    TVector d = MakeVector(3, 0.25, 0.5);
    d(3) = 2;
    const TVector moved2 = AddPacked(p, d);
    EXPECT_EQ(moved2.Count, 3);
    EXPECT_EQ(moved2(1), 1.75);
    EXPECT_EQ(moved2(2), 0.0);
    EXPECT_EQ(moved2(6), 3.0);
    for (int k = 3; k <= 5; ++k) EXPECT_EQ(moved2(k), 0.0) << k;
    EXPECT_EQ(moved(6), 1.0);
    EXPECT_EQ(SubtractPacked(p, d)(6), -1.0);
    EXPECT_EQ(ActiveA[QuadSlot], 1.0);
    EXPECT_EQ(ActiveB[QuadSlot], -6.0);
    EXPECT_EQ(ActiveC[QuadSlot], -2.0);
}

TEST_F(ConstraintsTest, AllFourInSlotOrder) {
    ConstraintFlags = LinearFlag | QuadFlag | X1BoundFlag | X2BoundFlag;
    X1Bound = {2, 0, 3, 0};
    X2Bound = {-1, 0, 4, 0};
    const TVector p = ConstraintSetup(MakeVector(2, 0, 0));
    EXPECT_EQ(p.Count, 6);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(PackedIndex[k], k);
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(p(k), 1.0);
    // x1 bound: A x1 - C; x2 bound: A x2 - C, its coefficient moved to B
    EXPECT_EQ(ActiveA[X1BoundSlot], 2.0);
    EXPECT_EQ(ActiveB[X1BoundSlot], 0.0);
    EXPECT_EQ(ActiveC[X1BoundSlot], -3.0);
    EXPECT_EQ(ActiveA[X2BoundSlot], 0.0);
    EXPECT_EQ(ActiveB[X2BoundSlot], -1.0);
    EXPECT_EQ(ActiveC[X2BoundSlot], -4.0);
    EXPECT_EQ(ActiveA[LinearSlot], 10.0);
}

TEST_F(ConstraintsTest, BoundsWithoutLinearPackAfterTheVariables) {
    ConstraintFlags = X2BoundFlag | QuadFlag;
    const TVector p = ConstraintSetup(MakeVector(2, 0, 0));
    EXPECT_EQ(p.Count, 4);
    EXPECT_EQ(PackedIndex[5], 3);
    EXPECT_EQ(PackedIndex[6], 4);
    EXPECT_EQ(PackedIndex[3], NotPacked);
    EXPECT_EQ(PackedIndex[4], NotPacked);
}

TEST_F(ConstraintsTest, EqualityResidualVanishesOnlyAtTheConstrainedStationaryPoint) {
    ConstraintFlags = LinearFlag;
    ConstraintIsEquality[LinearSlot] = 1;
    const TVector s = testing::LinearEqualitySolution();
    TVector p = ConstraintSetup(MakeVector(2, s(1), s(2)));
    p(3) = s(3);
    EXPECT_NEAR(10 * s(1) + 5 * s(2) + 10, 0.0, 1e-12);
    EXPECT_NEAR(LagrangeResidual(p), 0.0, 1e-20);
    EXPECT_NEAR(VecNorm(LagrangeResidualGradient(p)), 0.0, 1e-9);
    EXPECT_NEAR(VecNorm(LagrangeGradient(p)), 0.0, 1e-12);
    // Elsewhere on the line (with the best multiplier or not) R is positive.
    TVector q = p;
    q(1) += 0.5;
    q(2) -= 1.0;
    EXPECT_GT(LagrangeResidual(q), 0.1);
    TVector r = p;
    r(3) += 0.1;
    EXPECT_GT(LagrangeResidual(r), 0.0);
}

TEST_F(ConstraintsTest, InequalityWithZeroMultiplierAddsNothing) {
    ConstraintFlags = LinearFlag;
    ConstraintIsEquality[LinearSlot] = 0;
    TVector p = ConstraintSetup(MakeVector(2, 3, -2));
    p(3) = 0.0;
    const TVector g = TargetGradient(MakeVector(2, 3, -2));
    EXPECT_DOUBLE_EQ(LagrangeResidual(p), Sqr(g(1)) + Sqr(g(2)));
    // As an equality the violated constraint (g = 30 - 10 + 10) counts.
    ConstraintIsEquality[LinearSlot] = 1;
    EXPECT_DOUBLE_EQ(LagrangeResidual(p), Sqr(g(1)) + Sqr(g(2)) + 900.0);
}

TEST_F(ConstraintsTest, UncheckedConstraintAddsNothing) {
    const TVector x = MakeVector(2, 0.3, 0.7);
    ConstraintFlags = X1BoundFlag;
    ConstraintIsEquality[LinearSlot] = 1;  // left over from an earlier check
    const TVector p = ConstraintSetup(x);
    const double withLeftover = LagrangeResidual(p);
    ConstraintIsEquality[LinearSlot] = 0;
    LinearConstraint = {1e6, 1e6, 1e6, 0};
    EXPECT_EQ(LagrangeResidual(ConstraintSetup(x)), withLeftover);
}

// Each constraint as the user states it, and points on and off its
// boundary: g_k (read through the Newton system's row w_k g_k of an
// equality) vanishes exactly on the stated boundary, Z and a bound's value
// included.
struct RuleCase {
    const char* name;
    std::uint16_t flag;
    TConstraint record;
    TVector onBoundary, offBoundary;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ConstraintRule : public ConstraintsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ConstraintRule, ZeroExactlyOnTheStatedBoundary) {
    const RuleCase& c = GetParam();
    const ConstraintEntry entry{c.flag, c.record, true};
    SetConstraints({&entry, 1});
    const auto g = [](const TVector& x) { return LagrangeGradient(ConstraintSetup(x))(3); };
    EXPECT_NEAR(g(c.onBoundary), 0.0, 1e-12);
    EXPECT_GT(std::fabs(g(c.offBoundary)), 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConstraintRule,
    ::testing::Values(
        // 2 x1 - x2 + 1 = 4 at (2, 1); without Z the line would pass (0, 1)
        RuleCase{"Linear", LinearFlag, {2, -1, 1, 4}, MakeVector(2, 2, 1), MakeVector(2, 0, 1)},
        // 1 x1 = 1 at x1 = 1, not at -1
        RuleCase{"BoundX1", X1BoundFlag, {1, 0, 1, 0}, MakeVector(2, 1, 7), MakeVector(2, -1, 7)},
        // -2 x2 = 3 at x2 = -1.5, not at 1.5
        RuleCase{"BoundX2", X2BoundFlag, {-2, 0, 3, 0}, MakeVector(2, 4, -1.5), MakeVector(2, 4, 1.5)},
        // x1^2 - 6 x2 - 2 = 4 at (6, 5); without Z the curve would pass (0, -1/3)
        RuleCase{"Quadratic", QuadFlag, {1, -6, -2, 4}, MakeVector(2, 6, 5), MakeVector(2, 0, -1.0 / 3.0)}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(ConstraintsTest, ZeroRightHandSidesKeepTheConstantsAsEntered) {
    // With Z = 0 and bound values 0 the active constants are exactly the
    // records' C (bounds: +0), bit for bit.
    const ConstraintEntry entries[] = {{LinearFlag, {10, 5, 10, 0}, true},
                                       {X1BoundFlag, {3, 0, 0, 0}, false},
                                       {X2BoundFlag, {-1, 0, 0, 0}, true},
                                       {QuadFlag, {1, -6, -2, 0}, false}};
    SetConstraints(entries);
    ConstraintSetup(MakeVector(2, 0, 0));
    EXPECT_EQ(ActiveC[LinearSlot], 10.0);
    EXPECT_EQ(ActiveC[QuadSlot], -2.0);
    for (int slot : {X1BoundSlot, X2BoundSlot}) {
        EXPECT_EQ(ActiveC[slot], 0.0);
        EXPECT_FALSE(std::signbit(ActiveC[slot]));
    }
}

TEST_F(ConstraintsTest, SetConstraintsActivatesExactlyTheListedOnes) {
    ConstraintIsEquality = {0, 1, 1, 1, 1};
    const ConstraintEntry first[] = {{LinearFlag, {1, 2, 3, 4}, true}, {X2BoundFlag, {5, 9, 6, 9}, false}};
    SetConstraints(first);
    EXPECT_EQ(ConstraintFlags, LinearFlag | X2BoundFlag);
    EXPECT_EQ(LinearConstraint.Z, 4.0);
    EXPECT_EQ(X2Bound.A, 5.0);
    EXPECT_EQ(X2Bound.C, 6.0);
    EXPECT_EQ(X2Bound.B, 0.0);  // a bound has no B and no Z
    EXPECT_EQ(X2Bound.Z, 0.0);
    EXPECT_EQ(ConstraintIsEquality[LinearSlot], 1);
    EXPECT_EQ(ConstraintIsEquality[X2BoundSlot], 0);
    EXPECT_DOUBLE_EQ(ConstraintLineTable[12][0], (4.0 - 3.0) / 1.0);  // x1 of the line at x2 = 0

    // Listed no more: inactive, record and relation kept.
    const ConstraintEntry second[] = {{QuadFlag, {1, -6, -2, 0}, true}};
    SetConstraints(second);
    EXPECT_EQ(ConstraintFlags, QuadFlag);
    EXPECT_EQ(LinearConstraint.C, 3.0);
    EXPECT_EQ(ConstraintIsEquality[LinearSlot], 1);
    EXPECT_EQ(ConstraintLineTable[12][0], 0.0);
    SetConstraints({});
    EXPECT_EQ(ConstraintFlags, 0);
}

TEST_F(ConstraintsTest, LineTableFromTheDialogStartValues) {
    ConstraintFlags = LinearFlag | QuadFlag;
    BuildConstraintLineTable();
    EXPECT_DOUBLE_EQ(ConstraintLineTable[12][0], -1.0);
    EXPECT_DOUBLE_EQ(ConstraintLineTable[12][1], -1.0 / 3.0);
    // i = -12: x1 = (0 + 60 - 10)/10; t = -1728/250, x2 = (0 - t^2 + 2)/(-6)
    EXPECT_DOUBLE_EQ(ConstraintLineTable[0][0], 5.0);
    const double t = -1728 / 250.0;
    EXPECT_DOUBLE_EQ(ConstraintLineTable[0][1], (2 - t * t) / -6.0);
    EXPECT_DOUBLE_EQ(ConstraintLineTable[24][0], (-60 - 10) / 10.0);
    for (const auto& row : ConstraintLineTable) EXPECT_EQ(row[2], 0.0);

    ConstraintFlags = X1BoundFlag;  // neither line: the table goes back to 0
    BuildConstraintLineTable();
    for (const auto& row : ConstraintLineTable) {
        EXPECT_EQ(row[0], 0.0);
        EXPECT_EQ(row[1], 0.0);
    }
}

TEST_F(ConstraintsTest, LineTableWithZeroDivisorHoldsNonFiniteValues) {
    ConstraintFlags = LinearFlag | QuadFlag;
    LinearConstraint.A = 0;
    QuadConstraint.B = 0;
    BuildConstraintLineTable();
    EXPECT_TRUE(std::isinf(ConstraintLineTable[0][0]));
    EXPECT_FALSE(std::isfinite(ConstraintLineTable[12][1]));  // 2/0
}

// The residual gradient against central differences of the residual, and the
// Jacobian against central differences of the Newton system, in the packed
// variables, for a table of constraint sets and relations, on each of the
// three functions.
struct ConstraintSet {
    const char* name;
    std::uint16_t flags;
    std::array<std::uint8_t, 5> equality;
};

void PrintTo(const ConstraintSet& c, std::ostream* os) { *os << c.name; }

class PackedDerivatives : public ConstraintsTest, public ::testing::WithParamInterface<ConstraintSet> {};

TEST_P(PackedDerivatives, MatchCentralDifferences) {
    const ConstraintSet& set = GetParam();
    ConstraintFlags = set.flags;
    ConstraintIsEquality = set.equality;
    LinearConstraint = {1.5, -2, 0.5, 0.7};
    X1Bound = {0.8, 0, -0.4, 0};
    X2Bound = {-1.2, 0, 0.3, 0};
    QuadConstraint = {0.7, -1.1, 0.2, -0.4};
    LoadDefaultCoefficients();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-2, 2);
    const double eps = std::numeric_limits<double>::epsilon();
    for (int trial = 0; trial < 30; ++trial) {
        FuncKind = static_cast<std::uint8_t>(trial % 3);
        TVector p = ConstraintSetup(MakeVector(2, u(rng), u(rng)));
        for (int k = 3; k <= 6; ++k)
            if (PackedIndex[k] != NotPacked) p(k) = u(rng);
        const int n = p.Count;
        const TVector rg = LagrangeResidualGradient(p);
        const TVector g = LagrangeGradient(p);
        const TMatrix j = LagrangeHessian(p);
        ASSERT_EQ(rg.Count, n);
        ASSERT_EQ(j.Rows, n);
        const TVector packed = PackPoint(p);
        for (int i = 1; i <= n; ++i) {
            const double step = std::cbrt(eps) * std::max(1.0, std::fabs(packed(i)));
            TVector unit;
            unit.Count = p.Count;
            unit(i) = step;
            const TVector plus = AddPacked(p, unit), minus = SubtractPacked(p, unit);
            const double dr = (LagrangeResidual(plus) - LagrangeResidual(minus)) / (2 * step);
            EXPECT_NEAR(rg(i), dr, 1e-6 * std::max({1.0, std::fabs(dr), LagrangeResidual(p)}))
                << set.name << " f" << int(FuncKind) << " trial " << trial << " dR/dv" << i;
            const TVector dg =
                VecScale(VecSub(LagrangeGradient(plus), LagrangeGradient(minus)), 1 / (2 * step));
            for (int r = 1; r <= n; ++r)
                EXPECT_NEAR(j(r, i), dg(r), 1e-6 * std::max({1.0, std::fabs(dg(r)), VecNorm(g)}))
                    << set.name << " f" << int(FuncKind) << " trial " << trial << " J" << r << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackedDerivatives,
    ::testing::Values(ConstraintSet{"LinearEq", LinearFlag, {0, 1, 0, 0, 0}},
                      ConstraintSet{"LinearIneq", LinearFlag, {0, 0, 0, 0, 0}},
                      ConstraintSet{"QuadEq", QuadFlag, {0, 0, 0, 0, 1}},
                      ConstraintSet{"QuadIneq", QuadFlag, {0, 0, 0, 0, 0}},
                      ConstraintSet{"BoundsMixed", X1BoundFlag | X2BoundFlag, {0, 0, 1, 0, 0}},
                      ConstraintSet{"AllEq", 15, {0, 1, 1, 1, 1}},
                      ConstraintSet{"AllIneq", 15, {0, 0, 0, 0, 0}},
                      ConstraintSet{"LinearEqQuadIneq", LinearFlag | QuadFlag, {0, 1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ConstraintSet>& info) { return std::string(info.param.name); });

TEST_F(ConstraintsTest, EqualityRowsHaveZeroDiagonal) {
    ConstraintFlags = LinearFlag | QuadFlag;
    ConstraintIsEquality = {0, 1, 0, 0, 0};
    const TVector p = ConstraintSetup(MakeVector(2, 1, 2));
    const TMatrix j = LagrangeHessian(p);
    EXPECT_EQ(j(3, 3), 0.0);                    // linear equality
    EXPECT_EQ(j(4, 4), 1.0 * 1 - 6.0 * 2 - 2);  // quadratic inequality: A x1^2 + B x2 + C - Z
}

}  // namespace
}  // namespace relieflab
