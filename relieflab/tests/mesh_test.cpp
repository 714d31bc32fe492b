// Surface builders: roots of the level equation, the rings, grids and scale
// divisors they store, and builds that meet missing roots or NaN.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/surface.h"
#include "surface_fixture.h"

namespace relieflab {
namespace {

using MeshTest = testing::SurfaceState;

bool is_empty(const fixed_vector& p) { return p(1) == 0.0 && p(2) == 0.0; }

// Tolerance for a value that should equal `level`.
double tol(double level) { return 1e-6 * std::max(1.0, std::fabs(level)); }

// Every finite root that level_root returns lies on the level it was asked for.
struct RootCase {
    function_kind func;
    std::uint8_t kind;
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << "f" << row_of(c.func) << " kind " << int(c.kind); }

class LevelRootTest : public MeshTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(LevelRootTest, RootsLieOnTheLevel) {
    const RootCase c = GetParam();
    problem.function = c.func;
    int checked = 0;
    for (const double level : {23.0, 40.0, 100.0, 364.0}) {
        for (double coord = -4.0; coord <= 4.0; coord += 0.25) {
            const double root = level_root(problem, c.kind, coord, level);
            if (!std::isfinite(root) || (c.func == function_kind::biquadratic && root == 0.0)) continue;
            // Quadratic kind 2 solves for x1 at the given x2; all other cases for x2.
            const bool solves_x1 = c.func == function_kind::quadratic && c.kind == 2;
            const double f = solves_x1 ? value(root, coord) : value(coord, root);
            EXPECT_NEAR(f, level, 1e-7 * std::max(1.0, std::fabs(level)))
                << "func " << row_of(c.func) << " kind " << int(c.kind) << " coord " << coord;
            EXPECT_GE(level_discriminant(problem, c.kind, coord, level), 0.0);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFunctionAndKind, LevelRootTest,
    ::testing::Values(RootCase{function_kind::quadratic, 1}, RootCase{function_kind::quadratic, 2},
                      RootCase{function_kind::biquadratic, 1}, RootCase{function_kind::biquadratic, 2},
                      RootCase{function_kind::rosenbrock, 1}, RootCase{function_kind::rosenbrock, 2}));

TEST_F(MeshTest, RootsThatDoNotExist) {
    problem.function = function_kind::quadratic;  // far from the minimum no x2 reaches the level
    EXPECT_LT(level_discriminant(problem, 1, 50.0, 30.0), 0.0);
    EXPECT_TRUE(std::isnan(level_root(problem, 1, 50.0, 30.0)));
    problem.function = function_kind::biquadratic;  // the biquadratic function gives 0, never NaN
    EXPECT_EQ(level_root(problem, 1, 50.0, 30.0), 0.0);
    EXPECT_EQ(level_root(problem, 2, 50.0, 30.0), 0.0);
    problem.function = std::nullopt;
    EXPECT_TRUE(std::isnan(level_root(problem, 1, 1.0, 1.0)));
}

TEST_F(MeshTest, QuadraticRingsAreClosedLoopsOnTheirLevels) {
    problem.function = function_kind::quadratic;
    build_quadratic_surface(problem, surface, log);
    ASSERT_EQ(surface.ring_count, 10);
    EXPECT_EQ(surface.grid_step, 1.0);
    // The centre is where the conjugate-gradient run stopped: the minimum
    // near (-sqrt 5, -2 sqrt 5).
    EXPECT_NEAR(surface.centre.x1, -std::sqrt(5.0), 1e-2);
    EXPECT_NEAR(surface.centre.x2, -2.0 * std::sqrt(5.0), 1e-2);
    EXPECT_EQ(surface.centre.x1, log.records[log.step_count].x1);
    for (int k = 0; k <= 120; ++k) {
        EXPECT_EQ(surface.ring_points[0][k](1), surface.centre.x1);
        EXPECT_EQ(surface.ring_points[0][k](2), surface.centre.x2);
        EXPECT_EQ(surface.ring_points[0][k].count, 2);
    }
    for (int d = 1; d <= 10; ++d) {
        const double level = value(surface.centre.x1 + d, surface.centre.x2 + d);
        EXPECT_NEAR(surface.ring_points[d][120](1), surface.ring_points[d][0](1), 1e-12) << "ring " << d;
        EXPECT_NEAR(surface.ring_points[d][120](2), surface.ring_points[d][0](2), 1e-12) << "ring " << d;
        for (int k = 0; k <= 120; ++k) {
            ASSERT_TRUE(std::isfinite(surface.ring_points[d][k](1))) << d << "/" << k;
            // Points 0..59 are roots; the rest are their reflections through a
            // centre that the run found only to its tolerance.
            EXPECT_NEAR(surface.ring_values[d][k], level, k < 60 ? tol(level) : 1e-3 * std::fabs(level))
                << d << "/" << k;
            EXPECT_EQ(surface.ring_values[d][k],
                      value(surface.ring_points[d][k](1), surface.ring_points[d][k](2)));
        }
        // point reflection through the centre.
        for (int k = 1; k <= 60; ++k) {
            EXPECT_NEAR(surface.ring_points[d][k + 60](1),
                        2 * surface.centre.x1 - surface.ring_points[d][k](1), 1e-12);
            EXPECT_NEAR(surface.ring_points[d][k + 60](2),
                        2 * surface.centre.x2 - surface.ring_points[d][k](2), 1e-12);
        }
    }
    // The divisors come from the outermost ring: its farthest point on the walk right.
    EXPECT_EQ(surface.top_level, value(surface.centre.x1 + 10, surface.centre.x2 + 10));
    EXPECT_EQ(surface.extent_x1, std::fabs(surface.ring_points[10][30](1)));
    EXPECT_EQ(surface.extent_x2, surface.extent_x1);
    // Points beyond 120 are not written by the quadratic builder.
    EXPECT_TRUE(is_empty(surface.ring_points[5][121]));
}

TEST_F(MeshTest, BiquadraticRingsGridAndDivisors) {
    problem.function = function_kind::biquadratic;
    build_biquadratic_surface(problem, surface, log);
    ASSERT_EQ(surface.ring_count, 15);
    const double m1 = surface.centre.x1, m2 = surface.centre.x2;
    EXPECT_GT(m1, 0.0);
    EXPECT_GT(m2, 0.0);
    const double f0 = value(m1, m2);
    EXPECT_EQ(surface.extent_x1, 1.5 * m1);
    EXPECT_EQ(surface.extent_x2, surface.extent_x1);
    EXPECT_DOUBLE_EQ(surface.top_level, f0 + 14.98 * 14.98);
    for (int k = 0; k < ring_point_count; ++k) EXPECT_EQ(surface.ring_values[0][k], f0);

    auto check_ring = [&](const fixed_vector(&ring)[ring_point_count],
                          const double(&values)[ring_point_count], double level, const char* what, int i) {
        int on_level = 0;
        for (int k = 0; k < ring_point_count; ++k) {
            const fixed_vector& p = ring[k];
            ASSERT_FALSE(std::isnan(p(1)) || std::isnan(p(2))) << what << i << "/" << k;
            if (is_empty(p)) {
                EXPECT_EQ(values[k], value(0, 0));
                continue;
            }
            EXPECT_NEAR(values[k], level, tol(level)) << what << i << "/" << k;
            ++on_level;
        }
        EXPECT_GT(on_level, 0) << what << i;
    };
    for (int i = 1; i <= 15; ++i)
        check_ring(surface.ring_points[i], surface.ring_values[i], f0 + i * i, "ring ", i);
    for (int i = 1; i <= 49; ++i) {
        const double s = 14 + i / 50.0;
        check_ring(surface.fine_ring_points[i - 1], surface.fine_ring_values[i - 1], f0 + s * s, "fine ring ",
                   i);
    }
    // 120 surface.grid_step is the first multiple of 0.01 on the diagonal above surface.top_level.
    const double g = 120 * surface.grid_step;
    EXPECT_GT(value(g, g), surface.top_level);
    EXPECT_LE(value(g - 0.01, g - 0.01), surface.top_level);
    for (int r = -120; r <= 120; r += 7) {
        for (int s = -120; s <= 120; s += 5) {
            const double v = value(r * surface.grid_step, 2 * s * surface.grid_step);
            EXPECT_EQ(surface.grid[r + 120][s + 120], v > surface.top_level ? 0.0 : v) << r << "," << s;
        }
    }
}

TEST_F(MeshTest, RosenbrockWithTheStartCoefficients) {
    problem.function = function_kind::rosenbrock;
    build_rosenbrock_surface(problem, surface, log);
    ASSERT_EQ(surface.ring_count, 12);
    ASSERT_NEAR(surface.centre.x1, 1.0, 1e-6);
    ASSERT_NEAR(surface.centre.x2, 1.0, 1e-6);
    EXPECT_NEAR(surface.extent_x1, 3.0, 1e-5);
    EXPECT_EQ(surface.extent_x2, surface.extent_x1);
    EXPECT_NEAR(surface.top_level, 364.0, 1e-3);
    EXPECT_EQ(surface.grid_step, 0.05);
    for (int i = 1; i <= 12; ++i) {
        const double level = value(i * surface.centre.x1 / 4, i * surface.centre.x1 / 4);
        for (int k = 0; k < ring_point_count; ++k) {
            const fixed_vector& p = surface.ring_points[i][k];
            ASSERT_FALSE(std::isnan(p(1)) || std::isnan(p(2))) << i << "/" << k;
            if (!is_empty(p)) {
                EXPECT_NEAR(surface.ring_values[i][k], level, tol(level)) << i << "/" << k;
            }
        }
    }
    // Rows 60..180 hold x1 = -3..3, x2 = -18..18; the rest of the grid is untouched.
    EXPECT_EQ(surface.grid[120][120], value(0, 0));
    EXPECT_EQ(surface.grid[140][130], value(1.0, 1.5));
    EXPECT_EQ(surface.grid[180][240], 0.0);  // f(3, 18) lies above the last ring
    EXPECT_EQ(surface.grid[59][120], 0.0);
    // A cell whose value is exactly 0 (the minimum (1, 1)) reads as no surface.
    EXPECT_EQ(value(1.0, 1.0), 0.0);
}

TEST_F(MeshTest, BuildingTwiceGivesTheSameArrays) {
    for (const function_kind func :
         {function_kind::quadratic, function_kind::biquadratic, function_kind::rosenbrock}) {
        build(func);
        std::vector<double> first(&surface.ring_values[0][0],
                                  &surface.ring_values[0][0] + ring_slot_count * ring_point_count);
        std::vector<double> grid(&surface.grid[0][0], &surface.grid[0][0] + grid_size * grid_size);
        const double top = surface.top_level, extent = surface.extent_x1;
        build(func);
        EXPECT_EQ(0, std::memcmp(first.data(), &surface.ring_values[0][0], first.size() * sizeof(double)))
            << row_of(func);
        EXPECT_EQ(0, std::memcmp(grid.data(), &surface.grid[0][0], grid.size() * sizeof(double)))
            << row_of(func);
        EXPECT_EQ(top, surface.top_level);
        EXPECT_EQ(extent, surface.extent_x1);
    }
}

TEST_F(MeshTest, NoFunctionBuildsNothing) {
    build(std::nullopt);
    EXPECT_EQ(surface.ring_count, 0);
    EXPECT_EQ(surface.top_level, 0.0);
    EXPECT_EQ(surface.extent_x1, 0.0);
}

// The quadratic rings for random positive definite coefficient sets, every
// orientation of the ellipses included: each ring is a closed loop of finite
// points that goes once around the centre, its arcs (points 0..59) lie on
// the ring's level and the rest are their reflections through the centre.
TEST_F(MeshTest, QuadraticRingsForRandomPositiveDefiniteSets) {
    constexpr std::uint32_t seed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    problem.function = function_kind::quadratic;
    for (int trial = 0; trial < 60; ++trial) {
        // a, b in (0.05, 20) on a log scale, c anywhere inside 4ab > c^2;
        // every fifth set axis-parallel (c = 0), and circles among them.
        const double a = 0.05 * std::pow(400.0, (unit(rng) + 1) / 2);
        const double b = trial % 10 == 0 ? a : 0.05 * std::pow(400.0, (unit(rng) + 1) / 2);
        const double c = trial % 5 == 0 ? 0.0 : 0.999 * unit(rng) * 2 * std::sqrt(a * b);
        problem.coefficients.quadratic = {a, b, c, 10 * unit(rng), 10 * unit(rng), 10 * unit(rng)};
        SCOPED_TRACE(::testing::PrintToString(problem.coefficients.quadratic));
        ASSERT_TRUE(surface_problem(problem).empty());
        ASSERT_TRUE(build_quadratic_surface(problem, surface, log));
        ASSERT_EQ(surface.ring_count, 10);
        EXPECT_TRUE(std::isfinite(surface.extent_x1) && surface.extent_x1 > 0.0);
        EXPECT_EQ(surface.extent_x2, surface.extent_x1);
        EXPECT_EQ(surface.top_level, value(surface.centre.x1 + 10, surface.centre.x2 + 10));
        for (int d = 1; d <= 10; ++d) {
            const double level = value(surface.centre.x1 + d, surface.centre.x2 + d);
            EXPECT_NEAR(surface.ring_points[d][120](1), surface.ring_points[d][0](1),
                        1e-9 * (1 + std::fabs(surface.ring_points[d][0](1))));
            EXPECT_NEAR(surface.ring_points[d][120](2), surface.ring_points[d][0](2),
                        1e-9 * (1 + std::fabs(surface.ring_points[d][0](2))));
            double turned = 0.0;  // total angle around the centre along the ring
            for (int k = 0; k <= 120; ++k) {
                const fixed_vector& p = surface.ring_points[d][k];
                ASSERT_TRUE(std::isfinite(p(1)) && std::isfinite(p(2))) << "ring " << d << " point " << k;
                if (k < 60) {
                    EXPECT_NEAR(surface.ring_values[d][k], level, 1e-7 * std::fabs(level) + 1e-9)
                        << d << "/" << k;
                }
                if (k == 0) continue;
                const fixed_vector& q = surface.ring_points[d][k - 1];
                const double step = std::atan2(p(2) - surface.centre.x2, p(1) - surface.centre.x1) -
                                    std::atan2(q(2) - surface.centre.x2, q(1) - surface.centre.x1);
                const double wrapped = std::remainder(step, 2 * std::numbers::pi);
                EXPECT_LT(wrapped, 0.0) << "ring " << d << " turns back at point " << k;  // clockwise
                turned += wrapped;
            }
            EXPECT_NEAR(turned, -2 * std::numbers::pi, 1e-6) << "ring " << d;
        }
    }
}

// Coefficients whose quadratic has no closed level curves: no surface, no
// run, the arrays and the log as they were, and a message.
struct OpenCase {
    const char* name;
    std::array<double, 6> coef;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenLevelCurves : public MeshTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenLevelCurves, BuildRefused) {
    build(function_kind::quadratic);  // a surface of the start coefficients
    const double top = surface.top_level;
    const fixed_vector ring_point = surface.ring_points[4][17];
    log.records[0].x1 = 12345.0;  // a log the refused build must leave alone
    log.step_count = 0;
    problem.coefficients.quadratic = GetParam().coef;
    const std::string refused = build(function_kind::quadratic);
    EXPECT_NE(refused.find("не замкнуты"), std::string::npos) << refused;
    EXPECT_FALSE(build_quadratic_surface(problem, surface, log));
    EXPECT_EQ(surface.top_level, top);
    EXPECT_EQ(surface.ring_points[4][17](1), ring_point(1));
    EXPECT_EQ(log.records[0].x1, 12345.0);
}

const double quiet_nan = std::nan("");

INSTANTIATE_TEST_SUITE_P(Cases, OpenLevelCurves,
                         ::testing::Values(OpenCase{"Saddle", {1, -1, 0, 0, 0, 0}},
                                           OpenCase{"NoX2Square", {6, 0, -4, 8.944, 17.889, 22}},
                                           OpenCase{"ParabolicCylinder", {1, 1, 2, 0, 0, 0}},
                                           OpenCase{"Maximum", {-6, -3, 4, 0, 0, 0}},
                                           OpenCase{"Plane", {0, 0, 0, 1, 1, 0}},
                                           OpenCase{"NaN", {quiet_nan, 3, -4, 8.944, 17.889, 22}},
                                           OpenCase{"Infinite", {6, 3, -4, HUGE_VAL, 17.889, 22}}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) {
                             return std::string(info.param.name);
                         });

// The surface is the graph of f: with constraints active the builders
// still centre it on the minimum of f, and keep the constraints.
TEST_F(MeshTest, ConstraintsDoNotMoveTheSurface) {
    const function_kind functions[] = {function_kind::quadratic, function_kind::biquadratic,
                                       function_kind::rosenbrock};
    std::vector<double> plain[3];
    for (const function_kind func : functions) {
        build(func);
        plain[row_of(func)] = {surface.centre.x1, surface.centre.x2, surface.top_level, surface.extent_x1};
    }
    const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
    set_constraints(constraints, {&wall, 1});
    for (const function_kind func : functions) {
        build(func);
        EXPECT_EQ(plain[row_of(func)], (std::vector<double>{surface.centre.x1, surface.centre.x2,
                                                            surface.top_level, surface.extent_x1}))
            << row_of(func);
    }
    EXPECT_EQ(constraints.active, linear_flag);
}

// Coefficients for which roots are missing or everything is NaN: each
// build returns; one whose figures come out finite keeps its surface, whose
// biquadratic rings hold empty points rather than NaN, and one whose
// figures are no numbers is refused naming the first of them, and leaves
// nothing built.
struct OddCase {
    const char* name;
    function_kind func;
    std::array<double, 6> coef;
    surface_refusal refused;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class OddCoefficientsTest : public MeshTest, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddCoefficientsTest, BuildCompletesOrIsRefused) {
    const OddCase c = GetParam();
    if (c.func == function_kind::biquadratic) problem.coefficients.biquadratic = c.coef;
    if (c.func == function_kind::rosenbrock)
        problem.coefficients.rosenbrock = {c.coef[0], c.coef[1], c.coef[2], c.coef[3], c.coef[4]};
    EXPECT_EQ(build(c.func), surface_refusal_text(c.refused));
    if (c.refused != surface_refusal::none) {
        EXPECT_FALSE(surface.scaled());
        EXPECT_EQ(surface.ring_count, 0);
        return;
    }
    EXPECT_EQ(check_figures(surface), surface_refusal::none);
    EXPECT_GT(surface.ring_count, 0);
    if (c.func == function_kind::biquadratic) {
        for (int i = 1; i <= surface.ring_count; ++i)
            for (int k = 0; k < ring_point_count; ++k)
                EXPECT_FALSE(std::isnan(surface.ring_points[i][k](1)) ||
                             std::isnan(surface.ring_points[i][k](2)))
                    << i << "/" << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddCoefficientsTest,
    ::testing::Values(
        OddCase{"DefaultBiquadratic",
                function_kind::biquadratic,
                {0.6, -0.4, 0.3, -0.1, -0.2, -0.2},
                surface_refusal::none},
        // -x1^2 - x2^2: the centring run leaves the range of numbers.
        OddCase{"NoQuarticTerms", function_kind::biquadratic, {0, 0, 0, -1, -1, 0}, surface_refusal::centre},
        OddCase{"NaNBiquadratic",
                function_kind::biquadratic,
                {6, -4, quiet_nan, -8.944, -17.889, 22},
                surface_refusal::top_level},
        OddCase{"RosenbrockWithoutB", function_kind::rosenbrock, {10, 0, 1, 1, -1, 0}, surface_refusal::none},
        OddCase{"NaNRosenbrock",
                function_kind::rosenbrock,
                {quiet_nan, -1, 1, 1, -1, 0},
                surface_refusal::top_level}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return std::string(info.param.name); });

// A positive definite quadratic whose 4ab underflows in double is built; a
// proper paraboloid whose minimum lies beyond the range of numbers is not.
TEST_F(MeshTest, QuadraticFormTestedWithoutUnderflow) {
    problem.coefficients.quadratic = {1e-300, 1e-300, 0, 0, 0, 0};
    EXPECT_EQ(check_surface(problem), surface_refusal::none);
    EXPECT_EQ(build(function_kind::quadratic), "");
    EXPECT_TRUE(surface.scaled());
    problem.coefficients.quadratic = {1, 1, 0, 1e300, 0, 0};
    EXPECT_EQ(check_surface(problem), surface_refusal::none);
    problem.function = function_kind::quadratic;
    EXPECT_EQ(try_build_surface(problem, surface, log), surface_refusal::centre);
    EXPECT_FALSE(surface.scaled());
}

}  // namespace
}  // namespace relieflab
