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
#include "surface_fixture.h"
#include "view/mesh/surface.h"

namespace relieflab {
namespace {

using MeshTest = testing::SurfaceState;

double Value(double x1, double x2) { return TargetValue(MakeVector(2, x1, x2)); }

bool IsEmpty(const TVector& p) { return p(1) == 0.0 && p(2) == 0.0; }

// Tolerance for a value that should equal `level`.
double Tol(double level) { return 1e-6 * std::max(1.0, std::fabs(level)); }

// Every finite root that LevelRoot returns lies on the level it was asked for.
struct RootCase {
    std::uint8_t func;
    std::uint8_t kind;
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << "f" << int(c.func) << " kind " << int(c.kind); }

class LevelRootTest : public MeshTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(LevelRootTest, RootsLieOnTheLevel) {
    const RootCase c = GetParam();
    FuncKind = c.func;
    int checked = 0;
    for (const double level : {23.0, 40.0, 100.0, 364.0}) {
        for (double coord = -4.0; coord <= 4.0; coord += 0.25) {
            const double root = LevelRoot(c.kind, coord, level);
            if (!std::isfinite(root) || (c.func == FuncBiquadratic && root == 0.0)) continue;
            // Quadratic kind 2 solves for x1 at the given x2; all other cases for x2.
            const bool solves_x1 = c.func == FuncQuadratic && c.kind == 2;
            const double f = solves_x1 ? Value(root, coord) : Value(coord, root);
            EXPECT_NEAR(f, level, 1e-7 * std::max(1.0, std::fabs(level)))
                << "func " << int(c.func) << " kind " << int(c.kind) << " coord " << coord;
            EXPECT_GE(LevelDiscriminant(c.kind, coord, level), 0.0);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(EveryFunctionAndKind, LevelRootTest,
                         ::testing::Values(RootCase{0, 1}, RootCase{0, 2}, RootCase{1, 1}, RootCase{1, 2},
                                           RootCase{2, 1}, RootCase{2, 2}));

TEST_F(MeshTest, RootsThatDoNotExist) {
    FuncKind = FuncQuadratic;  // far from the minimum no x2 reaches the level
    EXPECT_LT(LevelDiscriminant(1, 50.0, 30.0), 0.0);
    EXPECT_TRUE(std::isnan(LevelRoot(1, 50.0, 30.0)));
    FuncKind = FuncBiquadratic;  // the biquadratic function gives 0, never NaN
    EXPECT_EQ(LevelRoot(1, 50.0, 30.0), 0.0);
    EXPECT_EQ(LevelRoot(2, 50.0, 30.0), 0.0);
    FuncKind = FuncNone;
    EXPECT_TRUE(std::isnan(LevelRoot(1, 1.0, 1.0)));
}

TEST_F(MeshTest, QuadraticRingsAreClosedLoopsOnTheirLevels) {
    FuncKind = FuncQuadratic;
    BuildQuadraticSurface();
    ASSERT_EQ(RingCount, 10);
    EXPECT_EQ(GridStep, 1.0);
    // The centre is where the conjugate-gradient run stopped: the minimum
    // near (-sqrt 5, -2 sqrt 5).
    EXPECT_NEAR(MeshCentre.X1, -std::sqrt(5.0), 1e-2);
    EXPECT_NEAR(MeshCentre.X2, -2.0 * std::sqrt(5.0), 1e-2);
    EXPECT_EQ(MeshCentre.X1, StepLog[StepCount].X1);
    for (int k = 0; k <= 120; ++k) {
        EXPECT_EQ(RingPoints[0][k](1), MeshCentre.X1);
        EXPECT_EQ(RingPoints[0][k](2), MeshCentre.X2);
        EXPECT_EQ(RingPoints[0][k].Count, 2);
    }
    for (int d = 1; d <= 10; ++d) {
        const double level = Value(MeshCentre.X1 + d, MeshCentre.X2 + d);
        EXPECT_NEAR(RingPoints[d][120](1), RingPoints[d][0](1), 1e-12) << "ring " << d;
        EXPECT_NEAR(RingPoints[d][120](2), RingPoints[d][0](2), 1e-12) << "ring " << d;
        for (int k = 0; k <= 120; ++k) {
            ASSERT_TRUE(std::isfinite(RingPoints[d][k](1))) << d << "/" << k;
            // Points 0..59 are roots; the rest are their reflections through a
            // centre that the run found only to its tolerance.
            EXPECT_NEAR(RingValues[d][k], level, k < 60 ? Tol(level) : 1e-3 * std::fabs(level))
                << d << "/" << k;
            EXPECT_EQ(RingValues[d][k], Value(RingPoints[d][k](1), RingPoints[d][k](2)));
        }
        // Point reflection through the centre.
        for (int k = 1; k <= 60; ++k) {
            EXPECT_NEAR(RingPoints[d][k + 60](1), 2 * MeshCentre.X1 - RingPoints[d][k](1), 1e-12);
            EXPECT_NEAR(RingPoints[d][k + 60](2), 2 * MeshCentre.X2 - RingPoints[d][k](2), 1e-12);
        }
    }
    // The divisors come from the outermost ring: its farthest point on the walk right.
    EXPECT_EQ(TopLevel, Value(MeshCentre.X1 + 10, MeshCentre.X2 + 10));
    EXPECT_EQ(ExtentX1, std::fabs(RingPoints[10][30](1)));
    EXPECT_EQ(ExtentX2, ExtentX1);
    // Points beyond 120 are not written by the quadratic builder.
    EXPECT_TRUE(IsEmpty(RingPoints[5][121]));
}

TEST_F(MeshTest, BiquadraticRingsGridAndDivisors) {
    FuncKind = FuncBiquadratic;
    BuildBiquadraticSurface();
    ASSERT_EQ(RingCount, 15);
    const double m1 = MeshCentre.X1, m2 = MeshCentre.X2;
    EXPECT_GT(m1, 0.0);
    EXPECT_GT(m2, 0.0);
    const double f0 = Value(m1, m2);
    EXPECT_EQ(ExtentX1, 1.5 * m1);
    EXPECT_EQ(ExtentX2, ExtentX1);
    EXPECT_DOUBLE_EQ(TopLevel, f0 + 14.98 * 14.98);
    for (int k = 0; k < kRingPoints; ++k) EXPECT_EQ(RingValues[0][k], f0);

    auto check_ring = [&](const TVector(&ring)[kRingPoints], const double(&values)[kRingPoints], double level,
                          const char* what, int i) {
        int on_level = 0;
        for (int k = 0; k < kRingPoints; ++k) {
            const TVector& p = ring[k];
            ASSERT_FALSE(std::isnan(p(1)) || std::isnan(p(2))) << what << i << "/" << k;
            if (IsEmpty(p)) {
                EXPECT_EQ(values[k], Value(0, 0));
                continue;
            }
            EXPECT_NEAR(values[k], level, Tol(level)) << what << i << "/" << k;
            ++on_level;
        }
        EXPECT_GT(on_level, 0) << what << i;
    };
    for (int i = 1; i <= 15; ++i) check_ring(RingPoints[i], RingValues[i], f0 + i * i, "ring ", i);
    for (int i = 1; i <= 49; ++i) {
        const double s = 14 + i / 50.0;
        check_ring(FineRingPoints[i - 1], FineRingValues[i - 1], f0 + s * s, "fine ring ", i);
    }
    // 120 GridStep is the first multiple of 0.01 on the diagonal above TopLevel.
    const double g = 120 * GridStep;
    EXPECT_GT(Value(g, g), TopLevel);
    EXPECT_LE(Value(g - 0.01, g - 0.01), TopLevel);
    for (int r = -120; r <= 120; r += 7) {
        for (int s = -120; s <= 120; s += 5) {
            const double v = Value(r * GridStep, 2 * s * GridStep);
            EXPECT_EQ(SurfaceGrid[r + 120][s + 120], v > TopLevel ? 0.0 : v) << r << "," << s;
        }
    }
}

TEST_F(MeshTest, RosenbrockWithTheStartCoefficients) {
    FuncKind = FuncRosenbrock;
    BuildRosenbrockSurface();
    ASSERT_EQ(RingCount, 12);
    ASSERT_NEAR(MeshCentre.X1, 1.0, 1e-6);
    ASSERT_NEAR(MeshCentre.X2, 1.0, 1e-6);
    EXPECT_NEAR(ExtentX1, 3.0, 1e-5);
    EXPECT_EQ(ExtentX2, ExtentX1);
    EXPECT_NEAR(TopLevel, 364.0, 1e-3);
    EXPECT_EQ(GridStep, 0.05);
    for (int i = 1; i <= 12; ++i) {
        const double level = Value(i * MeshCentre.X1 / 4, i * MeshCentre.X1 / 4);
        for (int k = 0; k < kRingPoints; ++k) {
            const TVector& p = RingPoints[i][k];
            ASSERT_FALSE(std::isnan(p(1)) || std::isnan(p(2))) << i << "/" << k;
            if (!IsEmpty(p)) {
                EXPECT_NEAR(RingValues[i][k], level, Tol(level)) << i << "/" << k;
            }
        }
    }
    // Rows 60..180 hold x1 = -3..3, x2 = -18..18; the rest of the grid is untouched.
    EXPECT_EQ(SurfaceGrid[120][120], Value(0, 0));
    EXPECT_EQ(SurfaceGrid[140][130], Value(1.0, 1.5));
    EXPECT_EQ(SurfaceGrid[180][240], 0.0);  // f(3, 18) lies above the last ring
    EXPECT_EQ(SurfaceGrid[59][120], 0.0);
    // A cell whose value is exactly 0 (the minimum (1, 1)) reads as no surface.
    EXPECT_EQ(Value(1.0, 1.0), 0.0);
}

TEST_F(MeshTest, BuildingTwiceGivesTheSameArrays) {
    for (const std::uint8_t func : {FuncQuadratic, FuncBiquadratic, FuncRosenbrock}) {
        FuncKind = func;
        BuildSurface(func);
        std::vector<double> first(&RingValues[0][0], &RingValues[0][0] + kRingSlots * kRingPoints);
        std::vector<double> grid(&SurfaceGrid[0][0], &SurfaceGrid[0][0] + kGridSize * kGridSize);
        const double top = TopLevel, extent = ExtentX1;
        BuildSurface(func);
        EXPECT_EQ(0, std::memcmp(first.data(), &RingValues[0][0], first.size() * sizeof(double)))
            << int(func);
        EXPECT_EQ(0, std::memcmp(grid.data(), &SurfaceGrid[0][0], grid.size() * sizeof(double))) << int(func);
        EXPECT_EQ(top, TopLevel);
        EXPECT_EQ(extent, ExtentX1);
    }
}

TEST_F(MeshTest, NoFunctionBuildsNothing) {
    BuildSurface(FuncNone);
    EXPECT_EQ(RingCount, 0);
    EXPECT_EQ(TopLevel, 0.0);
    EXPECT_EQ(ExtentX1, 0.0);
}

// The quadratic rings for random positive definite coefficient sets, every
// orientation of the ellipses included: each ring is a closed loop of finite
// points that goes once around the centre, its arcs (points 0..59) lie on
// the ring's level and the rest are their reflections through the centre.
TEST_F(MeshTest, QuadraticRingsForRandomPositiveDefiniteSets) {
    constexpr std::uint32_t kSeed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    FuncKind = FuncQuadratic;
    for (int trial = 0; trial < 60; ++trial) {
        // a, b in (0.05, 20) on a log scale, c anywhere inside 4ab > c^2;
        // every fifth set axis-parallel (c = 0), and circles among them.
        const double a = 0.05 * std::pow(400.0, (unit(rng) + 1) / 2);
        const double b = trial % 10 == 0 ? a : 0.05 * std::pow(400.0, (unit(rng) + 1) / 2);
        const double c = trial % 5 == 0 ? 0.0 : 0.999 * unit(rng) * 2 * std::sqrt(a * b);
        QuadCoef = {a, b, c, 10 * unit(rng), 10 * unit(rng), 10 * unit(rng)};
        SCOPED_TRACE(::testing::PrintToString(QuadCoef));
        ASSERT_TRUE(SurfaceProblem(FuncQuadratic).empty());
        ASSERT_TRUE(BuildQuadraticSurface());
        ASSERT_EQ(RingCount, 10);
        EXPECT_TRUE(std::isfinite(ExtentX1) && ExtentX1 > 0.0);
        EXPECT_EQ(ExtentX2, ExtentX1);
        EXPECT_EQ(TopLevel, Value(MeshCentre.X1 + 10, MeshCentre.X2 + 10));
        for (int d = 1; d <= 10; ++d) {
            const double level = Value(MeshCentre.X1 + d, MeshCentre.X2 + d);
            EXPECT_NEAR(RingPoints[d][120](1), RingPoints[d][0](1),
                        1e-9 * (1 + std::fabs(RingPoints[d][0](1))));
            EXPECT_NEAR(RingPoints[d][120](2), RingPoints[d][0](2),
                        1e-9 * (1 + std::fabs(RingPoints[d][0](2))));
            double turned = 0.0;  // total angle around the centre along the ring
            for (int k = 0; k <= 120; ++k) {
                const TVector& p = RingPoints[d][k];
                ASSERT_TRUE(std::isfinite(p(1)) && std::isfinite(p(2))) << "ring " << d << " point " << k;
                if (k < 60) {
                    EXPECT_NEAR(RingValues[d][k], level, 1e-7 * std::fabs(level) + 1e-9) << d << "/" << k;
                }
                if (k == 0) continue;
                const TVector& q = RingPoints[d][k - 1];
                const double step = std::atan2(p(2) - MeshCentre.X2, p(1) - MeshCentre.X1) -
                                    std::atan2(q(2) - MeshCentre.X2, q(1) - MeshCentre.X1);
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
    FuncKind = FuncQuadratic;
    BuildSurface(FuncQuadratic);  // a surface of the start coefficients
    const double top = TopLevel;
    const TVector ring_point = RingPoints[4][17];
    StepLog[0].X1 = 12345.0;  // a log the refused build must leave alone
    StepCount = 0;
    QuadCoef = GetParam().coef;
    const std::string problem = BuildSurface(FuncQuadratic);
    EXPECT_NE(problem.find("не замкнуты"), std::string::npos) << problem;
    EXPECT_FALSE(BuildQuadraticSurface());
    EXPECT_EQ(TopLevel, top);
    EXPECT_EQ(RingPoints[4][17](1), ring_point(1));
    EXPECT_EQ(StepLog[0].X1, 12345.0);
}

const double kNaN = std::nan("");

INSTANTIATE_TEST_SUITE_P(Cases, OpenLevelCurves,
                         ::testing::Values(OpenCase{"Saddle", {1, -1, 0, 0, 0, 0}},
                                           OpenCase{"NoX2Square", {6, 0, -4, 8.944, 17.889, 22}},
                                           OpenCase{"ParabolicCylinder", {1, 1, 2, 0, 0, 0}},
                                           OpenCase{"Maximum", {-6, -3, 4, 0, 0, 0}},
                                           OpenCase{"Plane", {0, 0, 0, 1, 1, 0}},
                                           OpenCase{"NaN", {kNaN, 3, -4, 8.944, 17.889, 22}},
                                           OpenCase{"Infinite", {6, 3, -4, HUGE_VAL, 17.889, 22}}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) {
                             return std::string(info.param.name);
                         });

// The surface is the graph of f: with constraints active the builders
// still centre it on the minimum of f, and keep the constraints.
TEST_F(MeshTest, ConstraintsDoNotMoveTheSurface) {
    std::vector<double> plain[3];
    for (const std::uint8_t func : {FuncQuadratic, FuncBiquadratic, FuncRosenbrock}) {
        FuncKind = func;
        BuildSurface(func);
        plain[func] = {MeshCentre.X1, MeshCentre.X2, TopLevel, ExtentX1};
    }
    const ConstraintEntry wall{LinearFlag, {10, 5, 10, 0}, true};
    SetConstraints({&wall, 1});
    for (const std::uint8_t func : {FuncQuadratic, FuncBiquadratic, FuncRosenbrock}) {
        FuncKind = func;
        BuildSurface(func);
        EXPECT_EQ(plain[func], (std::vector<double>{MeshCentre.X1, MeshCentre.X2, TopLevel, ExtentX1}))
            << int(func);
    }
    EXPECT_EQ(ConstraintFlags, LinearFlag);
}

// Coefficients for which roots are missing or everything is NaN: each
// build still returns, and the biquadratic rings hold empty points rather
// than NaN.
struct OddCase {
    const char* name;
    std::uint8_t func;
    std::array<double, 6> coef;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class OddCoefficientsTest : public MeshTest, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddCoefficientsTest, BuildCompletes) {
    const OddCase c = GetParam();
    FuncKind = c.func;
    if (c.func == FuncBiquadratic) BiquadCoef = c.coef;
    if (c.func == FuncRosenbrock) RosenCoef = {c.coef[0], c.coef[1], c.coef[2], c.coef[3], c.coef[4]};
    EXPECT_EQ(BuildSurface(c.func), "");
    EXPECT_GT(RingCount, 0);
    if (c.func == FuncBiquadratic) {
        for (int i = 1; i <= RingCount; ++i)
            for (int k = 0; k < kRingPoints; ++k)
                EXPECT_FALSE(std::isnan(RingPoints[i][k](1)) || std::isnan(RingPoints[i][k](2)))
                    << i << "/" << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddCoefficientsTest,
    ::testing::Values(OddCase{"DefaultBiquadratic", FuncBiquadratic, {0.6, -0.4, 0.3, -0.1, -0.2, -0.2}},
                      OddCase{"NoQuarticTerms", FuncBiquadratic, {0, 0, 0, -1, -1, 0}},
                      OddCase{"NaNBiquadratic", FuncBiquadratic, {6, -4, kNaN, -8.944, -17.889, 22}},
                      OddCase{"RosenbrockWithoutB", FuncRosenbrock, {10, 0, 1, 1, -1, 0}},
                      OddCase{"NaNRosenbrock", FuncRosenbrock, {kNaN, -1, 1, 1, -1, 0}}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace relieflab
