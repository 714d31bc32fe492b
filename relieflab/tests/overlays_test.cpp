// What a run leaves on the surface, as draw lists: the path and its step
// ends above and below the surface, the simplices of the current run only,
// and the walls of exactly the active constraints within the height band
// of the built surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "surface_fixture.h"
#include "view/mesh/overlays.h"
#include "view/mesh/surface.h"

namespace relieflab {
namespace {

struct Point3 {
    double x, y, z;
};

double Value(double x1, double x2) { return TargetValue(MakeVector(2, x1, x2)); }

// The vertices of the batches of one kind of primitive.
std::vector<std::vector<Point3>> Primitives(const DrawList& list, Primitive primitive) {
    std::vector<std::vector<Point3>> out;
    const auto& v = list.Vertices();
    for (const DrawBatch& b : list.Batches()) {
        if (b.primitive != primitive || b.count == 0) continue;
        out.emplace_back();
        for (int i = b.first; i < b.first + b.count; ++i)
            out.back().push_back({v[3 * i], v[3 * i + 1], v[3 * i + 2]});
    }
    return out;
}

// Float vertices against double values.
double Tol(double v) { return 2e-6 * std::max(1.0, std::fabs(v)); }

class OverlaysTest : public testing::SurfaceState {
protected:
    void SetUp() override {
        SurfaceState::SetUp();
        FuncKind = FuncQuadratic;
    }

    OverlayInput Input(std::uint8_t method, std::int32_t steps, bool show_path) const {
        OverlayInput in;
        in.method = method;
        in.steps = steps;
        in.show_path = show_path;
        in.start_x1 = -2.0;
        in.start_x2 = 1.0;
        in.start_value = Value(-2.0, 1.0);
        return in;
    }
};

TEST_F(OverlaysTest, PathPiecesAboveAndBelowTheSurface) {
    RunSteepestDescent(MakeVector(2, -2.0, 1.0));
    const int k = StepCount;
    ASSERT_GT(k, 2);
    // A playback position beyond the log draws the log, never records
    // past its end.
    for (const int steps : {k, k + 5}) {
        const DrawList list = OverlayList(Input(0, steps, true));
        const auto strips = Primitives(list, Primitive::LineStrip);
        ASSERT_EQ(strips.size(), 2u);
        for (int s = 0; s < 2; ++s) {
            const double lift = s == 0 ? kPathLift : -kPathLift;
            const auto& strip = strips[s];
            ASSERT_EQ(int(strip.size()), 1 + (kPathPieces + 1) * k);
            EXPECT_FLOAT_EQ(strip[0].x, -2.0);  // from the start point on the surface
            EXPECT_FLOAT_EQ(strip[0].z, Value(-2.0, 1.0));
            for (int i = 1; i <= k; ++i) {
                const TStepRecord& a = StepLog[i - 1];
                const TStepRecord& b = StepLog[i];
                for (int t = 0; t <= kPathPieces; ++t) {
                    const Point3& p = strip[1 + (i - 1) * (kPathPieces + 1) + t];
                    const double share = double(t) / kPathPieces;
                    const double q1 = a.X1 + share * (b.X1 - a.X1), q2 = a.X2 + share * (b.X2 - a.X2);
                    EXPECT_NEAR(p.x, q1, Tol(q1));
                    EXPECT_NEAR(p.y, q2, Tol(q2));
                    EXPECT_NEAR(p.z, Value(q1, q2) + lift, Tol(p.z));
                }
            }
        }
        const auto points = Primitives(list, Primitive::Points);
        ASSERT_EQ(points.size(), 1u);
        ASSERT_EQ(int(points[0].size()), 2 * k);
        EXPECT_NEAR(points[0][k - 1].z, StepLog[k].F + kPathLift, Tol(StepLog[k].F));
        EXPECT_NEAR(points[0][2 * k - 1].z, StepLog[k].F - kPathLift, Tol(StepLog[k].F));
    }
    // Without the path nothing of it is drawn.
    const DrawList hidden = OverlayList(Input(0, k, false));
    EXPECT_TRUE(Primitives(hidden, Primitive::LineStrip).empty());
    EXPECT_TRUE(Primitives(hidden, Primitive::Points).empty());
}

TEST_F(OverlaysTest, SimplicesOfTheCurrentRunOnly) {
    RunRegularSimplex(MakeVector(2, -2.0, 1.0));
    const int written = SimplexCount;
    ASSERT_GT(written, 3);
    auto triangles = [&](std::uint8_t method, std::int32_t steps) {
        const auto batches = Primitives(OverlayList(Input(method, steps, true)), Primitive::Triangles);
        std::size_t n = 0;
        for (const auto& b : batches) n += b.size() / 3;
        return int(n);
    };
    EXPECT_EQ(triangles(5, 3), 2 * 4);  // entries 0..3, above and below
    EXPECT_EQ(triangles(5, 0), 0);
    // A position beyond what the run wrote draws the entries it wrote.
    EXPECT_EQ(triangles(5, written + 10), 2 * written);
    const auto above = Primitives(OverlayList(Input(5, 1, true)), Primitive::Triangles).front();
    for (int i = 0; i < 3; ++i) {
        const TVector& v = SimplexLog[0][i];
        EXPECT_NEAR(above[i].z, TargetValue(v) + kSimplexLift, Tol(TargetValue(v)));
    }
    // A gradient run writes no simplices: none are drawn from an earlier run.
    RunSteepestDescent(MakeVector(2, -2.0, 1.0));
    EXPECT_EQ(triangles(5, 3), 0);
}

// One set of active constraints and what its walls must look like.
struct WallCase {
    const char* name;
    std::uint16_t flags;
    int pieces;  // boundary pieces of all its walls: 24 a curve, 20 a bound
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallTest : public OverlaysTest, public ::testing::WithParamInterface<WallCase> {};

// Each active constraint gets its wall, standing on its boundary curve in
// the x1-x2 plane and reaching from the surface's minimum to a little above
// its top level, twice (outlines, then faces); no other wall is drawn.
TEST_P(WallTest, WallsOfTheActiveConstraintsWithinTheSurfaceBand) {
    const WallCase c = GetParam();
    BuildSurface(FuncQuadratic);
    LinearConstraint = {10, 5, 10, 3};  // 10 x1 + 5 x2 + 10 = 3
    QuadConstraint = {1, -6, -2, 1};    // x1^2 - 6 x2 - 2 = 1
    X1Bound = {2, 0, 3, 0};             // 2 x1 = 3
    X2Bound = {-1, 0, 0.5, 0};          // -x2 = 0.5
    ConstraintFlags = c.flags;
    BuildConstraintLineTable();

    using OnWall = std::function<bool(const Point3&)>;
    const std::vector<std::pair<std::uint16_t, OnWall>> boundaries = {
        {LinearFlag, [](const Point3& p) { return std::fabs(10 * p.x + 5 * p.y + 10 - 3) < 1e-4; }},
        {QuadFlag, [](const Point3& p) { return std::fabs(p.x * p.x - 6 * p.y - 2 - 1) < 1e-4; }},
        {X1BoundFlag, [](const Point3& p) { return std::fabs(p.x - 1.5) < 1e-6; }},
        {X2BoundFlag, [](const Point3& p) { return std::fabs(p.y + 0.5) < 1e-6; }}};

    DrawList list;
    AppendWalls(list, false);
    const HeightBand band = WallBand();
    EXPECT_DOUBLE_EQ(band.low, RingValues[0][0]);
    EXPECT_GT(band.high, TopLevel);
    EXPECT_LE(band.high, TopLevel + 0.1 * (TopLevel - band.low) + 1e-9);

    // Rows from the band's bottom to its top, broken at whole multiples of
    // the top level.
    int rows = 1;
    for (int j = -100; j <= 100; ++j) rows += j * TopLevel > band.low && j * TopLevel < band.high;
    const auto quads = Primitives(list, Primitive::Quads);
    std::size_t vertices = 0;
    for (const auto& batch : quads) vertices += batch.size();
    EXPECT_EQ(int(vertices), 2 * 4 * rows * c.pieces);
    std::vector<int> hits(boundaries.size(), 0);
    double low = INFINITY, high = -INFINITY;
    for (const auto& wall : quads) {
        for (const Point3& p : wall) {
            bool on_some = false;
            for (std::size_t k = 0; k < boundaries.size(); ++k) {
                if ((c.flags & boundaries[k].first) && boundaries[k].second(p)) {
                    on_some = true;
                    ++hits[k];
                }
            }
            ASSERT_TRUE(on_some) << p.x << ", " << p.y;
            low = std::min(low, p.z);
            high = std::max(high, p.z);
        }
    }
    for (std::size_t k = 0; k < boundaries.size(); ++k)
        EXPECT_EQ(hits[k] > 0, (c.flags & boundaries[k].first) != 0) << "constraint " << k;
    if (c.pieces > 0) {
        EXPECT_NEAR(low, band.low, Tol(band.low));
        EXPECT_NEAR(high, band.high, Tol(band.high));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ConstraintSets, WallTest,
    ::testing::Values(WallCase{"none", 0, 0}, WallCase{"linear", LinearFlag, 24},
                      WallCase{"quadratic", QuadFlag, 24}, WallCase{"x1 bound", X1BoundFlag, 20},
                      WallCase{"x2 bound", X2BoundFlag, 20},
                      WallCase{"all four", LinearFlag | QuadFlag | X1BoundFlag | X2BoundFlag, 88}));

// Newton's method under one equality constraint ends on the constraint as
// the dialog states it; the wall of that constraint must stand there: the
// end point lies on one of its quads (on the boundary piece in the x1-x2
// plane, the curve's chord within its sag) and within its height.
struct RunEndCase {
    const char* name;
    ConstraintEntry constraint;
    double across;  // how far the end point may lie from the wall's piece
};

void PrintTo(const RunEndCase& c, std::ostream* os) { *os << c.name; }

class WallAtRunEnd : public OverlaysTest, public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(WallAtRunEnd, TheWallHoldsTheEndOfAConstrainedNewtonRun) {
    const RunEndCase& c = GetParam();
    BuildSurface(FuncQuadratic);
    SetConstraints({&c.constraint, 1});
    Epsilon = 1e-10;
    MethodKind = 2;
    RunMethod(2, MakeVector(2, -2.0, 1.0));
    ASSERT_EQ(LogStop, RunStop::Tolerance);
    const Point3 end{StepLog[StepCount].X1, StepLog[StepCount].X2, StepLog[StepCount].F};

    DrawList list;
    AppendWalls(list, false);
    const auto walls = Primitives(list, Primitive::Quads);
    ASSERT_FALSE(walls.empty());
    double nearest = INFINITY;
    bool within_height = false;
    for (const auto& batch : walls) {
        for (std::size_t q = 0; q + 3 < batch.size(); q += 4) {
            // Every quad of a wall is vertical: two distinct points in the plane,
            // each at two heights.
            Point3 a = batch[q], b = batch[q];
            double low = batch[q].z, high = batch[q].z;
            for (std::size_t k = q; k < q + 4; ++k) {
                if (std::hypot(batch[k].x - a.x, batch[k].y - a.y) > 1e-9) b = batch[k];
                low = std::min(low, batch[k].z);
                high = std::max(high, batch[k].z);
            }
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            if (len2 == 0.0) continue;
            const double t = std::clamp(((end.x - a.x) * dx + (end.y - a.y) * dy) / len2, 0.0, 1.0);
            const double d = std::hypot(end.x - a.x - t * dx, end.y - a.y - t * dy);
            if (d <= c.across) within_height |= end.z >= low && end.z <= high;
            nearest = std::min(nearest, d);
        }
    }
    EXPECT_LE(nearest, c.across) << "end point " << end.x << ", " << end.y;
    EXPECT_TRUE(within_height) << "value " << end.z;
}

INSTANTIATE_TEST_SUITE_P(StatedConstraints, WallAtRunEnd,
                         ::testing::Values(RunEndCase{"Linear", {LinearFlag, {10, 5, 10, 5}, true}, 1e-5},
                                           RunEndCase{"BoundX1", {X1BoundFlag, {2, 0, 1, 0}, true}, 1e-6},
                                           RunEndCase{"BoundX2", {X2BoundFlag, {2, 0, -3, 0}, true}, 1e-6},
                                           // x2 = (x1^2 - 5) / 6 drawn as chords between x1 = i^3/250
                                           RunEndCase{"Quadratic", {QuadFlag, {1, -6, -2, 3}, true}, 0.03}),
                         [](const ::testing::TestParamInfo<RunEndCase>& info) {
                             return std::string(info.param.name);
                         });

// Outlines first, then faces (outlines again in wireframe); the wall of
// the bound on x2 has no style of its own and keeps whatever came before.
TEST_F(OverlaysTest, WallStylesByPass) {
    BuildSurface(FuncQuadratic);
    for (const bool wire : {false, true}) {
        ConstraintFlags = X1BoundFlag | X2BoundFlag;
        DrawList both;
        AppendWalls(both, wire);
        std::vector<Faces> faces;
        for (const DrawBatch& b : both.Batches())
            if (b.faces != Faces::Keep) faces.push_back(b.faces);
        EXPECT_EQ(faces, (std::vector<Faces>{Faces::Outline, wire ? Faces::Outline : Faces::Filled}));

        ConstraintFlags = X2BoundFlag;
        DrawList alone;
        AppendWalls(alone, wire);
        ASSERT_FALSE(alone.Empty());
        for (const DrawBatch& b : alone.Batches()) {
            EXPECT_EQ(b.faces, Faces::Keep);
            EXPECT_FALSE(b.sets_colour);
            EXPECT_EQ(b.line_width, 0.0f);
        }
    }
}

}  // namespace
}  // namespace relieflab
