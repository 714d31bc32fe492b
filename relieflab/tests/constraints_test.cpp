/*
 * Tests how constraint_setup turns the active constraints and a point x into a full vector and a
 * layout, and how the packing and Lagrange functions then read that layout. The full vector holds
 * x1 and x2 at positions 1 and 2 and one multiplier per constraint at positions 3 to 6, in slot
 * order: linear, x1 bound, x2 bound, quadratic. layout.packed_index maps each full position to its
 * packed position, or to not_packed if the constraint is off. pack_point, add_packed and
 * subtract_packed convert between the two indexings, and the residual, gradient and Hessian are
 * indexed in packed variables. Every test calls constraint_setup before these functions, because
 * they work from the layout it writes. Other tests cover set_constraints, which replaces the
 * active set, and line_table_of, which samples the linear and quadratic boundaries.
 */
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

// Every test starts on the quadratic target; the central-difference test switches function on each
// trial.
class ConstraintsTest : public testing::NumericState {
protected:
    void SetUp() override { problem.function = function_kind::quadratic; }
};

// With only the quadratic flag, its multiplier keeps full position 6 but is packed directly after
// x1 and x2, as packed position 3.
TEST_F(ConstraintsTest, OnlyQuadraticKeepsItsFixedPosition) {
    constraints.active = quadratic_flag;
    const fixed_vector p = constraint_setup(constraints, make_vector(2, 1.5, -0.5), layout);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p(1), 1.5);
    EXPECT_EQ(p(2), -0.5);
    EXPECT_EQ(p(6), 1.0);  // the start multiplier, beyond Count
    // The linear slot is off, so its position stays zero.
    EXPECT_EQ(p(3), 0.0);
    // Only position 6 is packed; the other multiplier positions, and positions 7 to 10 past them,
    // are all not_packed.
    EXPECT_EQ(layout.packed_index[6], 3);
    for (int k : {3, 4, 5, 7, 8, 9, 10}) EXPECT_EQ(layout.packed_index[k], not_packed) << k;

    // pack_point gathers only packed positions, so its third entry is the quadratic multiplier
    // 1.0.
    const fixed_vector packed = pack_point(layout, p);
    EXPECT_EQ(packed.count, 3);
    EXPECT_EQ(packed(3), 1.0);

    // moved(6) still being 1.0 below shows that the unset third entry of this step adds nothing.
    const fixed_vector moved = add_packed(layout, p, make_vector(3, 0.25, 0.5));
    fixed_vector d = make_vector(3, 0.25, 0.5);
    d(3) = 2;
    // add_packed scatters packed entry 3 back to position 6 (1.0 + 2 = 3.0) and moves x to (1.5 +
    // 0.25, -0.5 + 0.5) = (1.75, 0).
    const fixed_vector moved2 = add_packed(layout, p, d);
    EXPECT_EQ(moved2.count, 3);
    EXPECT_EQ(moved2(1), 1.75);
    EXPECT_EQ(moved2(2), 0.0);
    EXPECT_EQ(moved2(6), 3.0);
    // Unpacked positions 3 to 5 stay zero after the move.
    for (int k = 3; k <= 5; ++k) EXPECT_EQ(moved2(k), 0.0) << k;
    EXPECT_EQ(moved(6), 1.0);
    // Subtraction goes through the same mapping: 1.0 - 2 = -1.0.
    EXPECT_EQ(subtract_packed(layout, p, d)(6), -1.0);
    // The layout holds the fixture's starting quadratic record, with the constant -2 unchanged.
    EXPECT_EQ(layout.a[quadratic_slot], 1.0);
    EXPECT_EQ(layout.b[quadratic_slot], -6.0);
    EXPECT_EQ(layout.c[quadratic_slot], -2.0);
}

// With all four flags on, each multiplier position k maps to packed k and starts at 1.0, so 6
// packed variables.
TEST_F(ConstraintsTest, AllFourInSlotOrder) {
    constraints.active = linear_flag | quadratic_flag | x1_bound_flag | x2_bound_flag;
    constraints.x1_bound = {2, 0, 3, 0};
    constraints.x2_bound = {-1, 0, 4, 0};
    const fixed_vector p = constraint_setup(constraints, make_vector(2, 0, 0), layout);
    EXPECT_EQ(p.count, 6);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(layout.packed_index[k], k);
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(p(k), 1.0);
    // x1 bound: A x1 - C; x2 bound: A x2 - C, its coefficient moved to B
    EXPECT_EQ(layout.a[x1_bound_slot], 2.0);
    EXPECT_EQ(layout.b[x1_bound_slot], 0.0);
    EXPECT_EQ(layout.c[x1_bound_slot], -3.0);
    // Worked: the x2 record {-1, 0, 4, 0} gives a = 0, b = -1, c = -4.
    EXPECT_EQ(layout.a[x2_bound_slot], 0.0);
    EXPECT_EQ(layout.b[x2_bound_slot], -1.0);
    EXPECT_EQ(layout.c[x2_bound_slot], -4.0);
    // The linear coefficient comes from the fixture's starting record, 10.
    EXPECT_EQ(layout.a[linear_slot], 10.0);
}

// Without linear, the x2 bound (position 5) takes packed 3 and the quadratic (position 6) takes
// packed 4, so no packed gaps remain.
TEST_F(ConstraintsTest, BoundsWithoutLinearPackAfterTheVariables) {
    constraints.active = x2_bound_flag | quadratic_flag;
    const fixed_vector p = constraint_setup(constraints, make_vector(2, 0, 0), layout);
    EXPECT_EQ(p.count, 4);
    EXPECT_EQ(layout.packed_index[5], 3);
    EXPECT_EQ(layout.packed_index[6], 4);
    EXPECT_EQ(layout.packed_index[3], not_packed);
    EXPECT_EQ(layout.packed_index[4], not_packed);
}

// The residual is a sum of squared rows, so its 1e-20 bound allows about 1e-10 per row, matching
// the gradient checks.
TEST_F(ConstraintsTest, EqualityResidualVanishesOnlyAtTheConstrainedStationaryPoint) {
    constraints.active = linear_flag;
    constraints.is_equality[linear_slot] = 1;
    const fixed_vector s = testing::linear_equality_solution(problem);
    // constraint_setup starts the multiplier at 1.0, so the solution's multiplier must be copied
    // in afterwards.
    fixed_vector p = constraint_setup(constraints, make_vector(2, s(1), s(2)), layout);
    p(3) = s(3);
    EXPECT_NEAR(10 * s(1) + 5 * s(2) + 10, 0.0, 1e-12);
    EXPECT_NEAR(lagrange_residual(f, p), 0.0, 1e-20);
    EXPECT_NEAR(vec_norm(lagrange_residual_gradient(f, p)), 0.0, 1e-9);
    EXPECT_NEAR(vec_norm(lagrange_gradient(f, p)), 0.0, 1e-12);
    // Elsewhere on the line (with the best multiplier or not) R is positive.
    fixed_vector q = p;
    // The step (+0.5, -1.0) changes 10 x1 + 5 x2 by 5 - 5 = 0, so q stays on the line and only
    // stationarity fails.
    q(1) += 0.5;
    q(2) -= 1.0;
    EXPECT_GT(lagrange_residual(f, q), 0.1);
    fixed_vector r = p;
    // Changing only the multiplier leaves x feasible but breaks the gradient balance.
    r(3) += 0.1;
    EXPECT_GT(lagrange_residual(f, r), 0.0);
}

// An inequality with multiplier 0 leaves only the target's own gradient, so the residual is
// |grad|^2 at (3, -2).
TEST_F(ConstraintsTest, InequalityWithZeroMultiplierAddsNothing) {
    constraints.active = linear_flag;
    constraints.is_equality[linear_slot] = 0;
    fixed_vector p = constraint_setup(constraints, make_vector(2, 3, -2), layout);
    p(3) = 0.0;
    // target_gradient takes the plain point x, not the packed vector.
    const fixed_vector g = target_gradient(problem, make_vector(2, 3, -2));
    EXPECT_DOUBLE_EQ(lagrange_residual(f, p), sqr(g(1)) + sqr(g(2)));
    // As an equality the violated constraint (g = 30 - 10 + 10) counts.
    layout.is_equality[linear_slot] = true;
    // Worked: g = 10·3 + 5·(-2) + 10 = 30, which adds 30^2 = 900.
    EXPECT_DOUBLE_EQ(lagrange_residual(f, p), sqr(g(1)) + sqr(g(2)) + 900.0);
}

// An inactive slot's relation flag and record must not change the residual, however large the
// record is.
TEST_F(ConstraintsTest, UncheckedConstraintAddsNothing) {
    const fixed_vector x = make_vector(2, 0.3, 0.7);
    constraints.active = x1_bound_flag;
    constraints.is_equality[linear_slot] = 1;  // left over from an earlier check
    const fixed_vector p = constraint_setup(constraints, x, layout);
    const double with_leftover = lagrange_residual(f, p);
    constraints.is_equality[linear_slot] = 0;
    constraints.linear = {1e6, 1e6, 1e6, 0};
    // Exact equality is expected: the inactive slot contributes nothing at all, not just something
    // small.
    EXPECT_EQ(lagrange_residual(f, constraint_setup(constraints, x, layout)), with_leftover);
}

// Each constraint as the user states it, and points on and off its
// boundary: g_k (read through the Newton system's row w_k g_k of an
// equality) vanishes exactly on the stated boundary, Z and a bound's value
// included.
struct RuleCase {
    const char* name;
    std::uint16_t flag;
    // Fields A, B, C, Z as in the table below: linear A x1 + B x2 + C = Z, bound A x = C,
    // quadratic A x1^2 + B x2 + C = Z.
    constraint_record record;
    fixed_vector on_boundary, off_boundary;
};

// Lets gtest print a case by its name.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ConstraintRule : public ConstraintsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ConstraintRule, ZeroExactlyOnTheStatedBoundary) {
    const RuleCase& c = GetParam();
    // The last field true makes this an equality, so the multiplier's row of the gradient is g_k
    // itself.
    const constraint_entry entry{c.flag, c.record, true};
    set_constraints(constraints, {&entry, 1});
    const auto g = [&](const fixed_vector& x) {
        // With one active constraint its multiplier is always packed at 3, so component 3 is that
        // constraint's row.
        return lagrange_gradient(f, constraint_setup(constraints, x, layout))(3);
    };
    EXPECT_NEAR(g(c.on_boundary), 0.0, 1e-12);
    // Each off point is where g would vanish if Z or the bound value were dropped (or, for bounds,
    // a sign flip), so a clear nonzero shows they are used.
    EXPECT_GT(std::fabs(g(c.off_boundary)), 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConstraintRule,
    ::testing::Values(
        // 2 x1 - x2 + 1 = 4 at (2, 1); without Z the line would pass (0, 1)
        RuleCase{"Linear", linear_flag, {2, -1, 1, 4}, make_vector(2, 2, 1), make_vector(2, 0, 1)},
        // 1 x1 = 1 at x1 = 1, not at -1
        RuleCase{"BoundX1", x1_bound_flag, {1, 0, 1, 0}, make_vector(2, 1, 7), make_vector(2, -1, 7)},
        // -2 x2 = 3 at x2 = -1.5, not at 1.5
        RuleCase{"BoundX2", x2_bound_flag, {-2, 0, 3, 0}, make_vector(2, 4, -1.5), make_vector(2, 4, 1.5)},
        // x1^2 - 6 x2 - 2 = 4 at (6, 5); without Z the curve would pass (0, -1/3)
        RuleCase{"Quadratic",
                 quadratic_flag,
                 {1, -6, -2, 4},
                 make_vector(2, 6, 5),
                 make_vector(2, 0, -1.0 / 3.0)}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(ConstraintsTest, ZeroRightHandSidesKeepTheConstantsAsEntered) {
    // With Z = 0 and bound values 0 the active constants are exactly the
    // records' C (bounds: +0), bit for bit.
    const constraint_entry entries[] = {{linear_flag, {10, 5, 10, 0}, true},
                                        {x1_bound_flag, {3, 0, 0, 0}, false},
                                        {x2_bound_flag, {-1, 0, 0, 0}, true},
                                        {quadratic_flag, {1, -6, -2, 0}, false}};
    // All four are listed, so all four become active with these records.
    set_constraints(constraints, entries);
    constraint_setup(constraints, make_vector(2, 0, 0), layout);
    EXPECT_EQ(layout.c[linear_slot], 10.0);
    EXPECT_EQ(layout.c[quadratic_slot], -2.0);
    for (int slot : {x1_bound_slot, x2_bound_slot}) {
        EXPECT_EQ(layout.c[slot], 0.0);
        // EXPECT_EQ treats -0.0 and +0.0 as equal, so signbit is what checks for a positive zero.
        EXPECT_FALSE(std::signbit(layout.c[slot]));
    }
}

TEST_F(ConstraintsTest, SetConstraintsActivatesExactlyTheListedOnes) {
    // Every slot starts as an equality, so the entry marked false must clear the x2 bound's flag.
    constraints.is_equality = {0, 1, 1, 1, 1};
    const constraint_entry first[] = {{linear_flag, {1, 2, 3, 4}, true},
                                      {x2_bound_flag, {5, 9, 6, 9}, false}};
    set_constraints(constraints, first);
    EXPECT_EQ(constraints.active, linear_flag | x2_bound_flag);
    EXPECT_EQ(constraints.linear.z, 4.0);
    EXPECT_EQ(constraints.x2_bound.a, 5.0);
    EXPECT_EQ(constraints.x2_bound.c, 6.0);
    EXPECT_EQ(constraints.x2_bound.b, 0.0);  // a bound has no B and no Z
    EXPECT_EQ(constraints.x2_bound.z, 0.0);
    EXPECT_EQ(constraints.is_equality[linear_slot], 1);
    EXPECT_EQ(constraints.is_equality[x2_bound_slot], 0);
    EXPECT_DOUBLE_EQ(line_table_of(constraints)[12][0], (4.0 - 3.0) / 1.0);  // x1 of the line at x2 = 0

    // Listed no more: inactive, record and relation kept.
    const constraint_entry second[] = {{quadratic_flag, {1, -6, -2, 0}, true}};
    // Linear is no longer listed, so it goes inactive; its record and relation stay, but its table
    // column drops to 0.
    set_constraints(constraints, second);
    EXPECT_EQ(constraints.active, quadratic_flag);
    EXPECT_EQ(constraints.linear.c, 3.0);
    EXPECT_EQ(constraints.is_equality[linear_slot], 1);
    EXPECT_EQ(line_table_of(constraints)[12][0], 0.0);
    // An empty list clears every flag.
    set_constraints(constraints, {});
    EXPECT_EQ(constraints.active, 0);
}

// Uses the fixture's starting records, linear {10, 5, 10} and quadratic {1, -6, -2}; row 12 is i =
// 0, which gives x1 = (0 - 10)/10 = -1 and x2 = (0 - 0 + 2)/(-6) = -1/3.
TEST_F(ConstraintsTest, LineTableFromTheDialogStartValues) {
    constraints.active = linear_flag | quadratic_flag;
    const constraint_line_table table = line_table_of(constraints);
    EXPECT_DOUBLE_EQ(table[12][0], -1.0);
    EXPECT_DOUBLE_EQ(table[12][1], -1.0 / 3.0);
    // i = -12: x1 = (0 + 60 - 10)/10; t = -1728/250, x2 = (0 - t^2 + 2)/(-6)
    EXPECT_DOUBLE_EQ(table[0][0], 5.0);
    const double t = -1728 / 250.0;
    EXPECT_DOUBLE_EQ(table[0][1], (2 - t * t) / -6.0);
    // Row 24 is i = 12: x1 = (0 - 5·12 - 10)/10 = -7.
    EXPECT_DOUBLE_EQ(table[24][0], (-60 - 10) / 10.0);
    // The third column is zero in every row for these constraints.
    for (const auto& row : table) EXPECT_EQ(row[2], 0.0);

    constraints.active = x1_bound_flag;  // neither line: the table goes back to 0
    for (const auto& row : line_table_of(constraints)) {
        EXPECT_EQ(row[0], 0.0);
        EXPECT_EQ(row[1], 0.0);
    }
}

TEST_F(ConstraintsTest, LineTableWithZeroDivisorHoldsNonFiniteValues) {
    constraints.active = linear_flag | quadratic_flag;
    constraints.linear.a = 0;
    constraints.quadratic.b = 0;
    const constraint_line_table table = line_table_of(constraints);
    // Row 0 of the linear column divides (0 + 60 - 10) by A = 0.
    EXPECT_TRUE(std::isinf(table[0][0]));
    EXPECT_FALSE(std::isfinite(table[12][1]));  // 2/0
}

// The residual gradient against central differences of the residual, and the
// Jacobian against central differences of the Newton system, in the packed
// variables, for a table of constraint sets and relations, on each of the
// three functions.
struct ConstraintSet {
    const char* name;
    std::uint16_t flags;
    std::array<bool, 5> equality;
};

void PrintTo(const ConstraintSet& c, std::ostream* os) { *os << c.name; }

class PackedDerivatives : public ConstraintsTest, public ::testing::WithParamInterface<ConstraintSet> {};

TEST_P(PackedDerivatives, MatchCentralDifferences) {
    const ConstraintSet& set = GetParam();
    constraints.active = set.flags;
    constraints.is_equality = set.equality;
    constraints.linear = {1.5, -2, 0.5, 0.7};
    constraints.x1_bound = {0.8, 0, -0.4, 0};
    constraints.x2_bound = {-1.2, 0, 0.3, 0};
    constraints.quadratic = {0.7, -1.1, 0.2, -0.4};
    // Derivatives are checked with the default coefficients, not the fixture's.
    problem.coefficients = default_coefficients;
    // A fixed seed makes the 30 trials repeatable.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-2, 2);
    const double eps = std::numeric_limits<double>::epsilon();
    for (int trial = 0; trial < 30; ++trial) {
        // Cycles through the three target functions, ten trials each.
        problem.function = function_at(trial % 3);
        fixed_vector p = constraint_setup(constraints, make_vector(2, u(rng), u(rng)), layout);
        // Packed multipliers are drawn from [-2, 2], so inequality rows are also checked with
        // negative multipliers.
        for (int k = 3; k <= 6; ++k)
            if (layout.packed_index[k] != not_packed) p(k) = u(rng);
        const int n = p.count;
        const fixed_vector rg = lagrange_residual_gradient(f, p);
        const fixed_vector g = lagrange_gradient(f, p);
        const fixed_matrix j = lagrange_hessian(f, p);
        ASSERT_EQ(rg.count, n);
        ASSERT_EQ(j.rows, n);
        const fixed_vector packed = pack_point(layout, p);
        for (int i = 1; i <= n; ++i) {
            // The step scales eps^(1/3) by the coordinate's size: central-difference truncation
            // O(h^2) then balances rounding eps/h, both near eps^(2/3).
            const double step = std::cbrt(eps) * std::max(1.0, std::fabs(packed(i)));
            fixed_vector unit;
            unit.count = p.count;
            unit(i) = step;
            // The one-coordinate step is given in packed indexing, so add_packed and
            // subtract_packed place it at the right full position.
            const fixed_vector plus = add_packed(layout, p, unit), minus = subtract_packed(layout, p, unit);
            const double dr = (lagrange_residual(f, plus) - lagrange_residual(f, minus)) / (2 * step);
            // The tolerance grows with the derivative and the residual, so large values are
            // compared relatively.
            EXPECT_NEAR(rg(i), dr, 1e-6 * std::max({1.0, std::fabs(dr), lagrange_residual(f, p)}))
                << set.name << " f" << trial % 3 << " trial " << trial << " dR/dv" << i;
            const fixed_vector dg =
                vec_scale(vec_sub(lagrange_gradient(f, plus), lagrange_gradient(f, minus)), 1 / (2 * step));
            for (int r = 1; r <= n; ++r)
                EXPECT_NEAR(j(r, i), dg(r), 1e-6 * std::max({1.0, std::fabs(dg(r)), vec_norm(g)}))
                    << set.name << " f" << trial % 3 << " trial " << trial << " J" << r << i;
        }
    }
}

// Each equality array gives the relation per slot, in the same positions as is_equality.
INSTANTIATE_TEST_SUITE_P(
    Table, PackedDerivatives,
    ::testing::Values(ConstraintSet{"LinearEq", linear_flag, {0, 1, 0, 0, 0}},
                      ConstraintSet{"LinearIneq", linear_flag, {0, 0, 0, 0, 0}},
                      ConstraintSet{"QuadEq", quadratic_flag, {0, 0, 0, 0, 1}},
                      ConstraintSet{"QuadIneq", quadratic_flag, {0, 0, 0, 0, 0}},
                      ConstraintSet{"BoundsMixed", x1_bound_flag | x2_bound_flag, {0, 0, 1, 0, 0}},
                      ConstraintSet{"AllEq", 15, {0, 1, 1, 1, 1}},
                      ConstraintSet{"AllIneq", 15, {0, 0, 0, 0, 0}},
                      ConstraintSet{"LinearEqQuadIneq", linear_flag | quadratic_flag, {0, 1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ConstraintSet>& info) { return std::string(info.param.name); });

// At x = (1, 2), each multiplier's diagonal entry shows how its row depends on that multiplier.
TEST_F(ConstraintsTest, EqualityRowsHaveZeroDiagonal) {
    constraints.active = linear_flag | quadratic_flag;
    constraints.is_equality = {0, 1, 0, 0, 0};
    const fixed_vector p = constraint_setup(constraints, make_vector(2, 1, 2), layout);
    const fixed_matrix j = lagrange_hessian(f, p);
    // An equality row is g_k alone, so it does not depend on its own multiplier.
    EXPECT_EQ(j(3, 3), 0.0);                    // linear equality
    // Worked: 1 - 12 - 2 = -13, so an inequality row's diagonal is the constraint value g itself.
    EXPECT_EQ(j(4, 4), 1.0 * 1 - 6.0 * 2 - 2);  // quadratic inequality: A x1^2 + B x2 + C - Z
}

}  // namespace
}  // namespace relieflab
