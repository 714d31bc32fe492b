// The grid faces of the biquadratic and Rosenbrock surfaces, outlined cell
// by cell or merged where the surface is nearly flat.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

#include "numeric/problem.h"
#include "numeric/surface.h"
#include "surface_fixture.h"
#include "view/mesh/grid_decimation.h"
#include "view/mesh/overlays.h"
#include "view/mesh/scene_lists.h"

namespace relieflab {
namespace {

using testing::at;
using testing::cell_holds;
using testing::Point3;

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

class GridFacesTest : public testing::SurfaceState, public ::testing::WithParamInterface<GridCase> {};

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

}  // namespace
}  // namespace relieflab
