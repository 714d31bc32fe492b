// The surfaces as draw lists: every vertex of a built surface lies on the
// graph of its function, empty ring points are left out, the rings are
// thinned within their tolerance, and the Rosenbrock band keeps out of the
// seams between its arcs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "numeric/problem.h"
#include "numeric/surface.h"
#include "surface_fixture.h"
#include "view/mesh/overlays.h"
#include "view/mesh/scene_lists.h"

namespace relieflab {
namespace {

using SceneListsTest = testing::SurfaceState;
using testing::at;
using testing::cell_holds;
using testing::Point3;
using testing::segment_distance;

class SurfaceOnTheGraph : public SceneListsTest, public ::testing::WithParamInterface<function_kind> {};

// Ring outlines, fine rings, grid cells and bands all have their corners
// on the surface z = f(x1, x2) (the biquadratic rings reflected into every
// quadrant, where f takes the same values); no ring strip passes through
// an empty point.
TEST_P(SurfaceOnTheGraph, EveryVertexLiesOnTheFunction) {
    build(GetParam());
    const draw_list list = surface_list(surface, problem.function, false);
    ASSERT_GT(list.vertex_count(), 1000);
    for (const draw_batch& b : list.batches()) {
        for (int i = b.first; i < b.first + b.count; ++i) {
            const Point3 p = at(list, i);
            // Vertices are single-precision floats.
            const double tol = 1e-5 * std::max({1.0, std::fabs(p.z), surface.top_level});
            ASSERT_NEAR(p.z, value(p.x, p.y), tol) << "vertex " << i << " at " << p.x << ", " << p.y;
            if (b.primitive == primitive_kind::line_strip) {
                ASSERT_FALSE(p.x == 0.0 && p.y == 0.0) << "vertex " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, SurfaceOnTheGraph,
                         ::testing::Values(function_kind::quadratic, function_kind::biquadratic,
                                           function_kind::rosenbrock));

TEST_F(SceneListsTest, RosenbrockBandLeavesTheSeamsOpen) {
    build(function_kind::rosenbrock);
    const draw_list list = surface_list(surface, problem.function, false);
    // The band's quadrilaterals end the list, one from each point of the
    // inner ring except where an arc ends (the seams 60, 119, 120, 180).
    constexpr int band_quads = ring_last_point - 4;
    const int first = list.vertex_count() - 4 * band_quads;
    for (int q = 0; q < band_quads; ++q) {
        const Point3 inner = at(list, first + 4 * q);
        const fixed_vector& expected =
            surface.ring_points[surface.ring_count - 1][q + (q >= quarter_ring) + 2 * (q >= half_ring - 2) +
                                                        (q >= three_quarter_ring - 3)];
        ASSERT_FLOAT_EQ(inner.x, expected(1)) << "quad " << q;
        ASSERT_FLOAT_EQ(inner.y, expected(2)) << "quad " << q;
    }
}

using Segment = std::array<std::array<double, 3>, 2>;

// The segments of the list's line strips in the unit cube, of the strips
// drawn in `colour` only if one is given.
std::vector<Segment> strip_segments(const surface_samples& surface, const draw_list& list,
                                    const rgb* colour = nullptr) {
    std::vector<Segment> segments;
    rgb current;
    for (const draw_batch& b : list.batches()) {
        if (b.sets_colour) current = b.colour;
        if (b.primitive != primitive_kind::line_strip || (colour && !(current == *colour))) continue;
        std::array<double, 3> prev{};
        for (int i = b.first; i < b.first + b.count; ++i) {
            const Point3 p = at(list, i);
            const std::array<double, 3> q = {p.x / surface.extent_x1, p.y / surface.extent_x2,
                                             p.z / surface.top_level};
            if (i == b.first) segments.push_back({q, q});
            else segments.push_back({prev, q});
            prev = q;
        }
    }
    return segments;
}

// Ring point (x1, x2, value) lies within the thinning tolerance of one of
// the segments (the strips hold single-precision floats).
bool followed(const surface_samples& surface, const std::vector<Segment>& segments, double x1, double x2,
              double value) {
    const double tolerance = ring_tolerance * (1.0 + 1e-3);
    const std::array<double, 3> p = {x1 / surface.extent_x1, x2 / surface.extent_x2,
                                     value / surface.top_level};
    return std::any_of(segments.begin(), segments.end(), [&](const Segment& s) {
        for (int i = 0; i < 3; ++i)
            if (p[i] < std::min(s[0][i], s[1][i]) - tolerance ||
                p[i] > std::max(s[0][i], s[1][i]) + tolerance)
                return false;
        return segment_distance(p, s[0], s[1]) <= tolerance;
    });
}

// The ring outlines as drawn with the faces outlined: every point of a
// ring that the builder made lies within the thinning tolerance of the
// drawn line strips in the unit cube (the rings lie at distinct levels, so
// only its own ring's strips come that close), and the strips hold fewer
// vertices than the rings (the biquadratic rings, fine rings too, drawn in
// every quadrant).
struct RingCase {
    function_kind func;
    double most_drawn;  // of the ring points, at most this share drawn
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << function_name(c.func); }

class ThinnedRingsTest : public SceneListsTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(ThinnedRingsTest, FollowEveryRingPointWithinTheTolerance) {
    const RingCase c = GetParam();
    build(c.func);
    const draw_list list = surface_list(surface, problem.function, true);
    const std::vector<Segment> segments = strip_segments(surface, list);
    int drawn = 0;
    for (const draw_batch& b : list.batches())
        if (b.primitive == primitive_kind::line_strip) drawn += b.count;
    const int last = c.func == function_kind::quadratic ? quadratic_rings : surface.ring_count;
    const int end = c.func == function_kind::quadratic ? half_ring : ring_last_point;
    int followed_points = 0;
    auto check_ring = [&](const fixed_vector* points, const double* values, int end) {
        for (int k = 0; k <= end; ++k) {
            const fixed_vector& q = points[k];
            if (c.func != function_kind::quadratic && q(1) == 0.0 && q(2) == 0.0) continue;
            // The Rosenbrock arcs leave out the point before their middle seam.
            if (c.func == function_kind::rosenbrock && k == half_ring - 1) continue;
            ++followed_points;
            if (!followed(surface, segments, q(1), q(2), values[k])) return k;
        }
        return -1;
    };
    for (int d = 0; d <= last; ++d)
        ASSERT_EQ(check_ring(surface.ring_points[d], surface.ring_values[d], end), -1)
            << "ring " << d << ": the first point not followed";
    if (c.func == function_kind::biquadratic) {
        for (int d = 0; d < fine_ring_slot_count - 1; ++d)
            ASSERT_EQ(check_ring(surface.fine_ring_points[d], surface.fine_ring_values[d], end), -1)
                << "fine ring " << d;
    }
    if (c.func == function_kind::biquadratic) followed_points *= 4;  // drawn in every quadrant
    EXPECT_LT(drawn, c.most_drawn * followed_points);
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, ThinnedRingsTest,
                         ::testing::Values(RingCase{function_kind::quadratic, 0.9},
                                           RingCase{function_kind::biquadratic, 0.5},
                                           RingCase{function_kind::rosenbrock, 0.9}));

// Filled, the biquadratic fine rings (drawn in the faces' colour) are
// drawn only beyond the faces: every fine-ring point in a cell without
// surface, in every quadrant, is still followed by the strips, and no
// drawn segment lies over cells that all hold surface, where the faces
// hide it.
TEST_F(SceneListsTest, FilledBiquadraticDrawsFineRingsOnlyBeyondTheFaces) {
    build(function_kind::biquadratic);
    const rgb surface_colour{0.5f, 1.025f, 1.5f};
    const std::vector<Segment> filled =
        strip_segments(surface, surface_list(surface, problem.function, false), &surface_colour);
    const std::vector<Segment> outlined =
        strip_segments(surface, surface_list(surface, problem.function, true), &surface_colour);
    // The biquadratic grid's cell of a point, y spaced twice as wide as x.
    auto cell = [&](double x1, double x2) {
        return std::pair{int(std::floor(x1 / surface.grid_step)),
                         int(std::floor(x2 / (2.0 * surface.grid_step)))};
    };
    int beyond = 0;
    for (int d = 0; d < fine_ring_slot_count - 1; ++d) {
        for (int k = 0; k <= ring_last_point; ++k) {
            const fixed_vector& q = surface.fine_ring_points[d][k];
            if (q(1) == 0.0 && q(2) == 0.0) continue;
            for (const double sx : {1.0, -1.0}) {
                for (const double sy : {1.0, -1.0}) {
                    const auto [r, s] = cell(sx * q(1), sy * q(2));
                    if (cell_holds(surface, r, s)) continue;
                    ++beyond;
                    ASSERT_TRUE(
                        followed(surface, filled, sx * q(1), sy * q(2), surface.fine_ring_values[d][k]))
                        << "fine ring " << d << " point " << k << " in quadrant " << sx << ", " << sy;
                }
            }
        }
    }
    EXPECT_GT(beyond, 100);
    for (const Segment& seg : filled) {
        if (seg[0] == seg[1]) continue;  // the first point of a strip
        const double x[2] = {seg[0][0] * surface.extent_x1, seg[1][0] * surface.extent_x1};
        const double y[2] = {seg[0][1] * surface.extent_x2, seg[1][1] * surface.extent_x2};
        const auto [r0, s0] = cell(std::min(x[0], x[1]), std::min(y[0], y[1]));
        const auto [r1, s1] = cell(std::max(x[0], x[1]), std::max(y[0], y[1]));
        bool all_hold = true;
        for (int r = r0 - 1; r <= r1 + 1; ++r)
            for (int s = s0 - 1; s <= s1 + 1; ++s) all_hold = all_hold && cell_holds(surface, r, s);
        EXPECT_FALSE(all_hold) << "a hidden segment drawn at " << x[0] << ", " << y[0];
    }
    EXPECT_LT(filled.size(), outlined.size());
}

// What the surface list is built from: unchanged arrays give equal inputs
// (NaN included), and a change to any one of them shows.
TEST_F(SceneListsTest, SurfaceInputsChangeWithEveryArrayTheListReads) {
    const function_kind biquadratic = function_kind::biquadratic;
    build(biquadratic);
    surface.ring_values[3][7] = NAN;
    const auto built = surface_inputs_of(surface, biquadratic, false);
    EXPECT_EQ(surface_inputs_of(surface, biquadratic, false), built);
    EXPECT_NE(surface_inputs_of(surface, function_kind::rosenbrock, false), built);
    EXPECT_NE(surface_inputs_of(surface, biquadratic, true), built);
    struct Change {
        const char* name;
        double* at;
    };
    const Change changes[] = {
        {"ring x1", &surface.ring_points[2][5].elems[0]},
        {"ring x2", &surface.ring_points[surface.ring_count][240].elems[1]},
        {"ring value", &surface.ring_values[0][0]},
        {"fine ring x1", &surface.fine_ring_points[48][0].elems[0]},
        {"fine ring value", &surface.fine_ring_values[10][100]},
        {"grid", &surface.grid[240][3]},
        {"grid step", &surface.grid_step},
        {"extent x1", &surface.extent_x1},
        {"extent x2", &surface.extent_x2},
        {"top level", &surface.top_level},
    };
    for (const Change& change : changes) {
        const double saved = *change.at;
        *change.at = saved == 0.0 ? -0.0 : -saved;
        EXPECT_NE(surface_inputs_of(surface, biquadratic, false), built) << change.name;
        *change.at = saved;
    }
    surface.ring_count -= 1;
    EXPECT_NE(surface_inputs_of(surface, biquadratic, false), built) << "ring count";
    surface.ring_count += 1;
    EXPECT_EQ(surface_inputs_of(surface, biquadratic, false), built);
}

}  // namespace
}  // namespace relieflab
