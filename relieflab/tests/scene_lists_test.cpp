// The surfaces as draw lists: every vertex of a built surface lies on the
// graph of its function, empty ring points are left out, and the grid and
// band faces keep out of the cells without surface and across the seams.

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/problem.h"
#include "numeric_fixture.h"
#include "view/mesh/scene_lists.h"
#include "view/mesh/surface.h"

namespace relieflab {
namespace {

class SceneListsTest : public testing::NumericState {
 protected:
  void SetUp() override {
    NumericState::SetUp();
    ResetSurface();
  }
  void TearDown() override {
    ResetSurface();
    NumericState::TearDown();
  }
};

struct Point3 {
  double x, y, z;
};

Point3 At(const DrawList& list, int i) {
  const auto& v = list.Vertices();
  return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

int CountOf(const DrawList& list, Primitive primitive) {
  int n = 0;
  for (const DrawBatch& b : list.Batches()) n += b.primitive == primitive ? b.count : 0;
  return n;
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

TEST_F(SceneListsTest, GridFacesOnlyWhereAllFourCornersHoldSurface) {
  FuncKind = FuncBiquadratic;
  BuildSurface(FuncKind);
  int cells = 0;
  for (int r = 0; r + 1 < kGridSize; ++r)
    for (int s = 0; s + 1 < kGridSize; ++s)
      cells += SurfaceGrid[r][s] != 0.0 && SurfaceGrid[r + 1][s] != 0.0 && SurfaceGrid[r][s + 1] != 0.0 &&
               SurfaceGrid[r + 1][s + 1] != 0.0;
  ASSERT_GT(cells, 1000);
  ASSERT_LT(cells, (kGridSize - 1) * (kGridSize - 1));  // the corners of the grid hold none
  EXPECT_EQ(CountOf(SurfaceList(FuncKind, false), Primitive::Quads), 4 * cells);
}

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
