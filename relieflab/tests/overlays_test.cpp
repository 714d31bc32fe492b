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
#include "numeric/surface.h"
#include "surface_fixture.h"
#include "view/mesh/overlays.h"

namespace relieflab {
namespace {

struct Point3 {
    double x, y, z;
};

// The vertices of the batches of one kind of primitive.
std::vector<std::vector<Point3>> primitives(const draw_list& list, primitive_kind primitive) {
    std::vector<std::vector<Point3>> out;
    const auto& v = list.vertices();
    for (const draw_batch& b : list.batches()) {
        if (b.primitive != primitive || b.count == 0) continue;
        out.emplace_back();
        for (int i = b.first; i < b.first + b.count; ++i)
            out.back().push_back({v[3 * i], v[3 * i + 1], v[3 * i + 2]});
    }
    return out;
}

// Float vertices against double values.
double tol(double v) { return 2e-6 * std::max(1.0, std::fabs(v)); }

class OverlaysTest : public testing::SurfaceState {
protected:
    void SetUp() override { problem.function = function_kind::quadratic; }

    overlay_input input(method_kind method, std::int32_t steps, bool show_path) const {
        overlay_input in;
        in.method = method;
        in.steps = steps;
        in.show_path = show_path;
        in.start_x1 = -2.0;
        in.start_x2 = 1.0;
        in.start_value = value(-2.0, 1.0);
        return in;
    }
};

// The trust region's ring: around the point at the playback position, with
// the radius of that record, on the surface above and below, closed; drawn
// for a trust-region run only, and only while its path is shown.
TEST_F(OverlaysTest, TrustRegionRingFollowsThePlayback) {
    run(method_kind::trust_region, make_vector(2, -2.0, 1.0));
    ASSERT_GE(log.step_count, 2);
    for (const int at : {0, 1, 2}) {
        const draw_list list = overlay_list(s, input(method_kind::trust_region, at, true));
        const auto strips = primitives(list, primitive_kind::line_strip);
        ASSERT_EQ(strips.size(), 4u) << at;  // the path's two, then the ring's two
        const step_record& centre = log.records[at];
        const double radius = log.regions[static_cast<std::size_t>(at)];
        EXPECT_EQ(radius, std::ldexp(1.0, at));  // 1, 2, 4 on the quadratic
        for (int k = 2; k < 4; ++k) {
            const auto& ring = strips[static_cast<std::size_t>(k)];
            ASSERT_EQ(int(ring.size()), ring_pieces + 1);
            EXPECT_EQ(ring.front().x, ring.back().x);
            EXPECT_EQ(ring.front().y, ring.back().y);
            const double lift = k == 2 ? path_lift : -path_lift;
            for (const Point3& q : ring) {
                EXPECT_NEAR(std::hypot(q.x - centre.x1, q.y - centre.x2), radius, tol(radius));
                // The float coordinates move the value by about |grad f| times their rounding.
                EXPECT_NEAR(q.z, value(q.x, q.y) + lift, 50 * tol(q.z));
            }
        }
        bool magenta = false;
        for (const draw_batch& b : list.batches())
            magenta = magenta || (b.sets_colour && b.colour == ring_colour);
        EXPECT_TRUE(magenta);
    }
    EXPECT_EQ(
        primitives(overlay_list(s, input(method_kind::trust_region, 1, false)), primitive_kind::line_strip)
            .size(),
        0u);
    run(method_kind::newton, make_vector(2, -2.0, 1.0));
    EXPECT_EQ(log.region_count, 0);
    EXPECT_EQ(
        primitives(overlay_list(s, input(method_kind::newton, 1, true)), primitive_kind::line_strip).size(),
        2u);
}

TEST_F(OverlaysTest, PathPiecesAboveAndBelowTheSurface) {
    run(method_kind::steepest_descent, make_vector(2, -2.0, 1.0));
    const int k = log.step_count;
    ASSERT_GT(k, 2);
    // A playback position beyond the log draws the log, never records
    // past its end.
    for (const int steps : {k, k + 5}) {
        const draw_list list = overlay_list(s, input(method_kind::steepest_descent, steps, true));
        const auto strips = primitives(list, primitive_kind::line_strip);
        ASSERT_EQ(strips.size(), 2u);
        for (int s = 0; s < 2; ++s) {
            const double lift = s == 0 ? path_lift : -path_lift;
            const auto& strip = strips[s];
            ASSERT_EQ(int(strip.size()), 1 + (path_pieces + 1) * k);
            EXPECT_FLOAT_EQ(strip[0].x, -2.0);  // from the start point on the surface
            EXPECT_FLOAT_EQ(strip[0].z, value(-2.0, 1.0));
            for (int i = 1; i <= k; ++i) {
                const step_record& a = log.records[i - 1];
                const step_record& b = log.records[i];
                for (int t = 0; t <= path_pieces; ++t) {
                    const Point3& p = strip[1 + (i - 1) * (path_pieces + 1) + t];
                    const double share = double(t) / path_pieces;
                    const double q1 = a.x1 + share * (b.x1 - a.x1), q2 = a.x2 + share * (b.x2 - a.x2);
                    EXPECT_NEAR(p.x, q1, tol(q1));
                    EXPECT_NEAR(p.y, q2, tol(q2));
                    EXPECT_NEAR(p.z, value(q1, q2) + lift, tol(p.z));
                }
            }
        }
        const auto points = primitives(list, primitive_kind::points);
        ASSERT_EQ(points.size(), 1u);
        ASSERT_EQ(int(points[0].size()), 2 * k);
        EXPECT_NEAR(points[0][k - 1].z, log.records[k].f + path_lift, tol(log.records[k].f));
        EXPECT_NEAR(points[0][2 * k - 1].z, log.records[k].f - path_lift, tol(log.records[k].f));
    }
    // Without the path nothing of it is drawn.
    const draw_list hidden = overlay_list(s, input(method_kind::steepest_descent, k, false));
    EXPECT_TRUE(primitives(hidden, primitive_kind::line_strip).empty());
    EXPECT_TRUE(primitives(hidden, primitive_kind::points).empty());
}

TEST_F(OverlaysTest, SimplicesOfTheCurrentRunOnly) {
    const method_kind simplex = method_kind::regular_simplex;
    run(simplex, make_vector(2, -2.0, 1.0));
    const int written = log.simplex_count;
    ASSERT_GT(written, 3);
    auto triangles = [&](method_kind method, std::int32_t steps) {
        const auto batches =
            primitives(overlay_list(s, input(method, steps, true)), primitive_kind::triangles);
        std::size_t n = 0;
        for (const auto& b : batches) n += b.size() / 3;
        return int(n);
    };
    EXPECT_EQ(triangles(simplex, 3), 2 * 4);  // entries 0..3, above and below
    EXPECT_EQ(triangles(simplex, 0), 0);
    // A position beyond what the run wrote draws the entries it wrote.
    EXPECT_EQ(triangles(simplex, written + 10), 2 * written);
    const auto above =
        primitives(overlay_list(s, input(simplex, 1, true)), primitive_kind::triangles).front();
    for (int i = 0; i < 3; ++i) {
        const fixed_vector& v = log.simplices[0][i];
        EXPECT_NEAR(above[i].z, target_value(problem, v) + simplex_lift, tol(target_value(problem, v)));
    }
    // A gradient run writes no simplices: none are drawn from an earlier run.
    run(method_kind::steepest_descent, make_vector(2, -2.0, 1.0));
    EXPECT_EQ(triangles(simplex, 3), 0);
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
    build(function_kind::quadratic);
    constraints.linear = {10, 5, 10, 3};     // 10 x1 + 5 x2 + 10 = 3
    constraints.quadratic = {1, -6, -2, 1};  // x1^2 - 6 x2 - 2 = 1
    constraints.x1_bound = {2, 0, 3, 0};     // 2 x1 = 3
    constraints.x2_bound = {-1, 0, 0.5, 0};  // -x2 = 0.5
    constraints.active = c.flags;

    using OnWall = std::function<bool(const Point3&)>;
    const std::vector<std::pair<std::uint16_t, OnWall>> boundaries = {
        {linear_flag, [](const Point3& p) { return std::fabs(10 * p.x + 5 * p.y + 10 - 3) < 1e-4; }},
        {quadratic_flag, [](const Point3& p) { return std::fabs(p.x * p.x - 6 * p.y - 2 - 1) < 1e-4; }},
        {x1_bound_flag, [](const Point3& p) { return std::fabs(p.x - 1.5) < 1e-6; }},
        {x2_bound_flag, [](const Point3& p) { return std::fabs(p.y + 0.5) < 1e-6; }}};

    draw_list list;
    append_walls(list, constraints, surface, false);
    const height_band band = wall_band(surface);
    EXPECT_DOUBLE_EQ(band.low, surface.ring_values[0][0]);
    EXPECT_GT(band.high, surface.top_level);
    EXPECT_LE(band.high, surface.top_level + 0.1 * (surface.top_level - band.low) + 1e-9);

    // Rows from the band's bottom to its top, broken at whole multiples of
    // the top level.
    int rows = 1;
    for (int j = -100; j <= 100; ++j)
        rows += j * surface.top_level > band.low && j * surface.top_level < band.high;
    const auto quads = primitives(list, primitive_kind::quads);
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
        EXPECT_NEAR(low, band.low, tol(band.low));
        EXPECT_NEAR(high, band.high, tol(band.high));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ConstraintSets, WallTest,
    ::testing::Values(WallCase{"none", 0, 0}, WallCase{"linear", linear_flag, 24},
                      WallCase{"quadratic", quadratic_flag, 24}, WallCase{"x1 bound", x1_bound_flag, 20},
                      WallCase{"x2 bound", x2_bound_flag, 20},
                      WallCase{"all four", linear_flag | quadratic_flag | x1_bound_flag | x2_bound_flag,
                               88}));

// Newton's method under one equality constraint ends on the constraint as
// the dialog states it; the wall of that constraint must stand there: the
// end point lies on one of its quads (on the boundary piece in the x1-x2
// plane, the curve's chord within its sag) and within its height.
struct RunEndCase {
    const char* name;
    constraint_entry constraint;
    double across;  // how far the end point may lie from the wall's piece
};

void PrintTo(const RunEndCase& c, std::ostream* os) { *os << c.name; }

class WallAtRunEnd : public OverlaysTest, public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(WallAtRunEnd, TheWallHoldsTheEndOfAConstrainedNewtonRun) {
    const RunEndCase& c = GetParam();
    build(function_kind::quadratic);
    set_constraints(constraints, {&c.constraint, 1});
    problem.tolerance = 1e-10;
    run(method_kind::newton, make_vector(2, -2.0, 1.0));
    ASSERT_EQ(log.stop, run_stop::tolerance);
    const Point3 end{log.records[log.step_count].x1, log.records[log.step_count].x2,
                     log.records[log.step_count].f};

    draw_list list;
    append_walls(list, constraints, surface, false);
    const auto walls = primitives(list, primitive_kind::quads);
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

INSTANTIATE_TEST_SUITE_P(
    StatedConstraints, WallAtRunEnd,
    ::testing::Values(RunEndCase{"Linear", {linear_flag, {10, 5, 10, 5}, true}, 1e-5},
                      RunEndCase{"BoundX1", {x1_bound_flag, {2, 0, 1, 0}, true}, 1e-6},
                      RunEndCase{"BoundX2", {x2_bound_flag, {2, 0, -3, 0}, true}, 1e-6},
                      // x2 = (x1^2 - 5) / 6 drawn as chords between x1 = i^3/250
                      RunEndCase{"Quadratic", {quadratic_flag, {1, -6, -2, 3}, true}, 0.03}),
    [](const ::testing::TestParamInfo<RunEndCase>& info) { return std::string(info.param.name); });

// Outlines first, then faces (outlines again in wireframe); the wall of
// the bound on x2 has no style of its own and keeps whatever came before.
TEST_F(OverlaysTest, WallStylesByPass) {
    build(function_kind::quadratic);
    for (const bool wire : {false, true}) {
        constraints.active = x1_bound_flag | x2_bound_flag;
        draw_list both;
        append_walls(both, constraints, surface, wire);
        std::vector<face_mode> faces;
        for (const draw_batch& b : both.batches())
            if (b.faces != face_mode::keep) faces.push_back(b.faces);
        EXPECT_EQ(faces, (std::vector<face_mode>{face_mode::outline,
                                                 wire ? face_mode::outline : face_mode::filled}));

        constraints.active = x2_bound_flag;
        draw_list alone;
        append_walls(alone, constraints, surface, wire);
        ASSERT_FALSE(alone.empty());
        for (const draw_batch& b : alone.batches()) {
            EXPECT_EQ(b.faces, face_mode::keep);
            EXPECT_FALSE(b.sets_colour);
            EXPECT_EQ(b.line_width, 0.0f);
        }
    }
}

}  // namespace
}  // namespace relieflab
