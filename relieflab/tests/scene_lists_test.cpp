// The surfaces as draw lists: every vertex of a built surface lies on the
// graph of its function, empty ring points are left out, the grid faces
// cover the cells with surface without cracks, and the Rosenbrock band
// keeps out of the seams between its arcs.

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

struct Point3 {
    double x, y, z;
};

Point3 at(const draw_list& list, int i) {
    const auto& v = list.vertices();
    return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

double grid_value(const surface_samples& surface, int r, int s) {
    return surface.grid[r + grid_centre][s + grid_centre];
}

// Grid cell (r, s) lies in the grid and holds surface at its four corners.
bool cell_holds(const surface_samples& surface, int r, int s) {
    if (r < -grid_centre || r >= grid_centre || s < -grid_centre || s >= grid_centre) return false;
    return grid_value(surface, r, s) != 0.0 && grid_value(surface, r + 1, s) != 0.0 &&
           grid_value(surface, r, s + 1) != 0.0 && grid_value(surface, r + 1, s + 1) != 0.0;
}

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
                                           function_kind::rosenbrock),
                         [](const ::testing::TestParamInfo<function_kind>& info) {
                             return std::to_string(row_of(info.param));
                         });

// The grid faces of the biquadratic and Rosenbrock surfaces, outlined cell
// by cell or filled with the nearly flat parts merged: either way they
// cover exactly the cells whose four corners hold surface, no face vertex
// lies inside another face's edge (where a crack would open), and merged
// faces stay close to every grid value they span.
struct GridCase {
    function_kind func;
    bool wireframe;
    // Filled, the merged faces are this few: right-triangle bisection alone
    // needs about 0.34 faces a cell for the biquadratic and 0.92 for
    // Rosenbrock's valley; collapsing edges halves that.
    double most_faces_per_cell = 2.0;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << (c.func == function_kind::biquadratic ? "biquadratic" : "Rosenbrock")
        << (c.wireframe ? " outlined" : " filled");
}

class GridFacesTest : public SceneListsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridFacesTest, CoverTheCellsWithSurfaceWithoutCracks) {
    const GridCase c = GetParam();
    build(c.func);
    const bool biquadratic = c.func == function_kind::biquadratic;
    const int half = biquadratic ? grid_centre : rosenbrock_grid_half;  // cells -half..half-1 in x1
    const double y_scale = biquadratic ? 2.0 : 3.0;
    int cells = 0;
    for (int r = -half; r < half; ++r)
        for (int s = -grid_centre; s < grid_centre; ++s) cells += cell_holds(surface, r, s);
    ASSERT_GT(cells, 1000);

    // The faces as triangles in grid indices (r, s).
    struct Index {
        int r, s;
        bool operator<(const Index& o) const { return r != o.r ? r < o.r : s < o.s; }
    };
    std::vector<std::array<Index, 3>> triangles;
    const draw_list list = surface_list(surface, problem.function, c.wireframe);
    const int band_vertices =
        biquadratic ? 0 : 4 * (ring_last_point - 4);  // the Rosenbrock band ends the list
    auto index = [&](int i) {
        const Point3 p = at(list, i);
        const double r = p.x / surface.grid_step, s = p.y / (y_scale * surface.grid_step);
        EXPECT_NEAR(r, std::round(r), 1e-3);
        EXPECT_NEAR(s, std::round(s), 1e-3);
        return Index{int(std::lround(r)), int(std::lround(s))};
    };
    for (const draw_batch& b : list.batches()) {
        if (b.primitive == primitive_kind::triangles) {
            for (int i = b.first; i < b.first + b.count; i += 3)
                triangles.push_back({index(i), index(i + 1), index(i + 2)});
        } else if (b.primitive == primitive_kind::quads) {
            const int end = b.first + b.count == list.vertex_count() ? b.first + b.count - band_vertices
                                                                     : b.first + b.count;
            for (int i = b.first; i < end; i += 4) {
                triangles.push_back({index(i), index(i + 1), index(i + 2)});
                triangles.push_back({index(i), index(i + 2), index(i + 3)});
            }
        }
    }
    if (c.wireframe) {
        EXPECT_EQ(int(triangles.size()), 2 * cells);
    } else {
        EXPECT_LT(double(triangles.size()), c.most_faces_per_cell * cells);
    }

    std::set<Index> vertices;
    for (const auto& t : triangles) vertices.insert(t.begin(), t.end());
    double area = 0.0;
    for (const auto& t : triangles) {
        const double ar = t[1].r - t[0].r, as = t[1].s - t[0].s, br = t[2].r - t[0].r, bs = t[2].s - t[0].s;
        area += std::fabs(ar * bs - as * br) / 2.0;
        // The centroid lies in a cell with surface.
        const double cr = (t[0].r + t[1].r + t[2].r) / 3.0, cs = (t[0].s + t[1].s + t[2].s) / 3.0;
        ASSERT_TRUE(cell_holds(surface, int(std::floor(cr)), int(std::floor(cs)))) << cr << ", " << cs;
        for (int e = 0; e < 3; ++e) {
            const Index a = t[e], b = t[(e + 1) % 3];
            const int steps = std::gcd(std::abs(b.r - a.r), std::abs(b.s - a.s));
            for (int k = 1; k < steps; ++k) {
                const Index inside{a.r + k * (b.r - a.r) / steps, a.s + k * (b.s - a.s) / steps};
                ASSERT_FALSE(vertices.count(inside)) << "crack at " << inside.r << ", " << inside.s;
            }
        }
        // Every grid value the face spans lies near its plane.
        const int r_lo = std::min({t[0].r, t[1].r, t[2].r}), r_hi = std::max({t[0].r, t[1].r, t[2].r});
        const int s_lo = std::min({t[0].s, t[1].s, t[2].s}), s_hi = std::max({t[0].s, t[1].s, t[2].s});
        const double det = ar * bs - as * br;
        for (int r = r_lo; r <= r_hi; ++r) {
            for (int s = s_lo; s <= s_hi; ++s) {
                const double u = ((r - t[0].r) * bs - (s - t[0].s) * br) / det;
                const double v = (ar * (s - t[0].s) - as * (r - t[0].r)) / det;
                if (u < -1e-9 || v < -1e-9 || u + v > 1 + 1e-9) continue;
                const double z0 = grid_value(surface, t[0].r, t[0].s);
                const double plane = z0 + u * (grid_value(surface, t[1].r, t[1].s) - z0) +
                                     v * (grid_value(surface, t[2].r, t[2].s) - z0);
                ASSERT_LE(std::fabs(grid_value(surface, r, s) - plane), simplex_lift / 2) << r << ", " << s;
            }
        }
    }
    EXPECT_DOUBLE_EQ(area, cells);
}

INSTANTIATE_TEST_SUITE_P(OutlinedAndFilled, GridFacesTest,
                         ::testing::Values(GridCase{function_kind::biquadratic, true},
                                           GridCase{function_kind::biquadratic, false, 0.2},
                                           GridCase{function_kind::rosenbrock, true},
                                           GridCase{function_kind::rosenbrock, false, 0.55}));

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

using Polyline = std::vector<std::array<double, 3>>;

double segment_distance(const std::array<double, 3>& p, const std::array<double, 3>& a,
                        const std::array<double, 3>& b) {
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ab2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    double t = 0.0;
    if (ab2 > 0.0)
        t = std::clamp(((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1] + (p[2] - a[2]) * ab[2]) / ab2, 0.0,
                       1.0);
    return std::hypot(p[0] - a[0] - t * ab[0], p[1] - a[1] - t * ab[1], p[2] - a[2] - t * ab[2]);
}

struct ThinCase {
    const char* name;
    Polyline points;
    double tolerance;
    std::vector<int> must_keep;  // besides the ends
    int at_most_kept;
};

void PrintTo(const ThinCase& c, std::ostream* os) { *os << c.name; }

Polyline circle(int n, double radius, double z) {
    Polyline p;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * M_PI * k / (n - 1);
        p.push_back({radius * std::cos(a), radius * std::sin(a), z});
    }
    return p;
}

// A straight run along x with one point lifted by `lift` in z at index 5.
Polyline spike(double lift) {
    Polyline p;
    for (int k = 0; k <= 10; ++k) p.push_back({0.1 * k, 0.0, k == 5 ? lift : 0.0});
    return p;
}

Polyline with_gap() {
    Polyline p = spike(0.0);
    p[4] = {NAN, NAN, NAN};
    return p;
}

class ThinPolylineTest : public ::testing::TestWithParam<ThinCase> {};

// The ends, the named points and every non-finite point stay; every point
// left out lies within the tolerance of the segment between the kept points
// around it, so the thinned line stays within the tolerance of the full one.
TEST_P(ThinPolylineTest, DroppedPointsLieWithinTheToleranceOfTheKeptLine) {
    const ThinCase& c = GetParam();
    const std::vector<bool> keep = thin_polyline(c.points, c.tolerance);
    ASSERT_EQ(keep.size(), c.points.size());
    const int n = static_cast<int>(keep.size());
    EXPECT_TRUE(keep.front());
    EXPECT_TRUE(keep.back());
    for (const int i : c.must_keep) EXPECT_TRUE(keep[i]) << "point " << i;
    for (int i = 0; i < n; ++i) {
        const auto& p = c.points[i];
        if (!std::isfinite(p[0])) {
            EXPECT_TRUE(keep[i]) << "point " << i;
        }
        if (keep[i]) continue;
        int a = i, b = i;
        while (!keep[a]) --a;
        while (!keep[b]) ++b;
        EXPECT_LE(segment_distance(p, c.points[a], c.points[b]), c.tolerance) << "point " << i;
    }
    EXPECT_LE(std::count(keep.begin(), keep.end(), true), c.at_most_kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinPolylineTest,
                         ::testing::Values(
                             // Chords of a circle of radius 1 sag by about a^2 / 8 over an angle
                             // a: at least every other point of 241 can go.
                             ThinCase{"circle", circle(241, 1.0, 0.5), 1e-3, {}, 121},
                             ThinCase{"spike above the tolerance", spike(2e-3), 1e-3, {5}, 5},
                             ThinCase{"spike below the tolerance", spike(0.5e-3), 1e-3, {}, 2},
                             ThinCase{
                                 "run broken by a point that is not finite", with_gap(), 1e-3, {3, 4, 5}, 5},
                             ThinCase{"no tolerance", circle(20, 1.0, 0.0), 0.0, {}, 20},
                             ThinCase{"a single point", Polyline{{1.0, 2.0, 3.0}}, 1e-3, {}, 1}),
                         [](const ::testing::TestParamInfo<ThinCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return name;
                         });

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
