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
#include <vector>

#include "numeric/problem.h"
#include "surface_fixture.h"
#include "view/mesh/overlays.h"
#include "view/mesh/scene_lists.h"
#include "view/mesh/surface.h"

namespace relieflab {
namespace {

using SceneListsTest = testing::SurfaceState;

struct Point3 {
  double x, y, z;
};

Point3 At(const DrawList& list, int i) {
  const auto& v = list.Vertices();
  return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

double Value(double x1, double x2) { return TargetValue(MakeVector(2, x1, x2)); }

class SurfaceOnTheGraph : public SceneListsTest, public ::testing::WithParamInterface<int> {};

// Ring outlines, fine rings, grid cells and bands all have their corners
// on the surface z = f(x1, x2) (the biquadratic rings reflected into every
// quadrant, where f takes the same values); no ring strip passes through
// an empty point.
TEST_P(SurfaceOnTheGraph, EveryVertexLiesOnTheFunction) {
  FuncKind = static_cast<std::uint8_t>(GetParam());
  BuildSurface(FuncKind);
  const DrawList list = SurfaceList(FuncKind, false);
  ASSERT_GT(list.VertexCount(), 1000);
  for (const DrawBatch& b : list.Batches()) {
    for (int i = b.first; i < b.first + b.count; ++i) {
      const Point3 p = At(list, i);
      // Vertices are single-precision floats.
      const double tol = 1e-5 * std::max({1.0, std::fabs(p.z), TopLevel});
      ASSERT_NEAR(p.z, Value(p.x, p.y), tol) << "vertex " << i << " at " << p.x << ", " << p.y;
      if (b.primitive == Primitive::LineStrip) {
        ASSERT_FALSE(p.x == 0.0 && p.y == 0.0) << "vertex " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, SurfaceOnTheGraph, ::testing::Values(0, 1, 2));

// The grid faces of the biquadratic and Rosenbrock surfaces, outlined cell
// by cell or filled with the nearly flat parts merged: either way they
// cover exactly the cells whose four corners hold surface, no face vertex
// lies inside another face's edge (where a crack would open), and merged
// faces stay close to every grid value they span.
struct GridCase {
  std::uint8_t func;
  bool wireframe;
};

void PrintTo(const GridCase& c, std::ostream* os) {
  *os << (c.func == FuncBiquadratic ? "biquadratic" : "Rosenbrock") << (c.wireframe ? " outlined" : " filled");
}

class GridFacesTest : public SceneListsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridFacesTest, CoverTheCellsWithSurfaceWithoutCracks) {
  const GridCase c = GetParam();
  FuncKind = c.func;
  BuildSurface(FuncKind);
  const bool biquadratic = c.func == FuncBiquadratic;
  const int half = biquadratic ? kGridCentre : kRosenbrockGridHalf;  // cells -half..half-1 in x1
  const double y_scale = biquadratic ? 2.0 : 3.0;
  auto grid = [](int r, int s) { return SurfaceGrid[r + kGridCentre][s + kGridCentre]; };
  auto holds = [&](int r, int s) {
    return grid(r, s) != 0.0 && grid(r + 1, s) != 0.0 && grid(r, s + 1) != 0.0 && grid(r + 1, s + 1) != 0.0;
  };
  int cells = 0;
  for (int r = -half; r < half; ++r)
    for (int s = -kGridCentre; s < kGridCentre; ++s) cells += holds(r, s);
  ASSERT_GT(cells, 1000);

  // The faces as triangles in grid indices (r, s).
  struct Index {
    int r, s;
    bool operator<(const Index& o) const { return r != o.r ? r < o.r : s < o.s; }
  };
  std::vector<std::array<Index, 3>> triangles;
  const DrawList list = SurfaceList(FuncKind, c.wireframe);
  const int band_vertices = biquadratic ? 0 : 4 * (kRingLastPoint - 4);  // the Rosenbrock band ends the list
  auto index = [&](int i) {
    const Point3 p = At(list, i);
    const double r = p.x / GridStep, s = p.y / (y_scale * GridStep);
    EXPECT_NEAR(r, std::round(r), 1e-3);
    EXPECT_NEAR(s, std::round(s), 1e-3);
    return Index{int(std::lround(r)), int(std::lround(s))};
  };
  for (const DrawBatch& b : list.Batches()) {
    if (b.primitive == Primitive::Triangles) {
      for (int i = b.first; i < b.first + b.count; i += 3) triangles.push_back({index(i), index(i + 1), index(i + 2)});
    } else if (b.primitive == Primitive::Quads) {
      const int end = b.first + b.count == list.VertexCount() ? b.first + b.count - band_vertices : b.first + b.count;
      for (int i = b.first; i < end; i += 4) {
        triangles.push_back({index(i), index(i + 1), index(i + 2)});
        triangles.push_back({index(i), index(i + 2), index(i + 3)});
      }
    }
  }
  if (c.wireframe) {
    EXPECT_EQ(int(triangles.size()), 2 * cells);
  } else {
    EXPECT_LT(int(triangles.size()), 2 * cells);
  }

  std::set<Index> vertices;
  for (const auto& t : triangles) vertices.insert(t.begin(), t.end());
  double area = 0.0;
  for (const auto& t : triangles) {
    const double ar = t[1].r - t[0].r, as = t[1].s - t[0].s, br = t[2].r - t[0].r, bs = t[2].s - t[0].s;
    area += std::fabs(ar * bs - as * br) / 2.0;
    // The centroid lies in a cell with surface.
    const double cr = (t[0].r + t[1].r + t[2].r) / 3.0, cs = (t[0].s + t[1].s + t[2].s) / 3.0;
    ASSERT_TRUE(holds(int(std::floor(cr)), int(std::floor(cs)))) << cr << ", " << cs;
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
        const double z0 = grid(t[0].r, t[0].s);
        const double plane = z0 + u * (grid(t[1].r, t[1].s) - z0) + v * (grid(t[2].r, t[2].s) - z0);
        ASSERT_LE(std::fabs(grid(r, s) - plane), kSimplexLift / 2) << r << ", " << s;
      }
    }
  }
  EXPECT_DOUBLE_EQ(area, cells);
}

INSTANTIATE_TEST_SUITE_P(OutlinedAndFilled, GridFacesTest,
                         ::testing::Values(GridCase{FuncBiquadratic, true}, GridCase{FuncBiquadratic, false},
                                           GridCase{FuncRosenbrock, true}, GridCase{FuncRosenbrock, false}));

TEST_F(SceneListsTest, RosenbrockBandLeavesTheSeamsOpen) {
  FuncKind = FuncRosenbrock;
  BuildSurface(FuncKind);
  const DrawList list = SurfaceList(FuncKind, false);
  // The band's quadrilaterals end the list, one from each point of the
  // inner ring except where an arc ends (the seams 60, 119, 120, 180).
  constexpr int kBandQuads = kRingLastPoint - 4;
  const int first = list.VertexCount() - 4 * kBandQuads;
  for (int q = 0; q < kBandQuads; ++q) {
    const Point3 inner = At(list, first + 4 * q);
    const TVector& expected = RingPoints[RingCount - 1][q + (q >= kQuarterRing) + 2 * (q >= kHalfRing - 2) + (q >= kThreeQuarterRing - 3)];
    ASSERT_FLOAT_EQ(inner.x, expected(1)) << "quad " << q;
    ASSERT_FLOAT_EQ(inner.y, expected(2)) << "quad " << q;
  }
}

}  // namespace
}  // namespace relieflab
