#include "view/mesh/scene_lists.h"

#include <algorithm>

namespace relieflab {

namespace {

void SurfaceColour(DrawList& list) { list.Colour(0.5f, 1.025f, 1.5f); }
void OutlineColour(DrawList& list) { list.Colour(1.0f, 0.4f, 1.0f); }

bool IsEmpty(const TVector& p) { return p(1) == 0.0 && p(2) == 0.0; }

// The outermost ring the arrays hold, whatever RingCount says.
int LastRing() { return std::clamp<int>(RingCount, 0, kRingSlots - 1); }

using RingArray = TVector[kRingPoints];
using RingValueArray = double[kRingPoints];

void RingVertex(DrawList& list, const RingArray& points, const RingValueArray& values, int k,
                double sx = 1.0, double sy = 1.0) {
  list.Vertex(sx * points[k](1), sy * points[k](2), values[k]);
}

// One ring as a line strip through points `from`..`to` (either direction),
// x1 and x2 multiplied by the signs; empty points are left out and the
// strip goes on with the next point that is not.
void RingStrip(DrawList& list, const RingArray& points, const RingValueArray& values, int from,
               int to, double sx, double sy) {
  const int dir = from <= to ? 1 : -1;
  list.Begin(Primitive::LineStrip);
  for (int k = from;; k += dir) {
    if (!IsEmpty(points[k])) RingVertex(list, points, values, k, sx, sy);
    if (k == to) break;
  }
  list.End();
}

// The biquadratic rings were built in the first quadrant: where the inner
// branch ends (the next point is empty), its end is joined to its
// reflection across the x1 axis, on both sides of the x2 axis.
void ClosingSegments(DrawList& list, const RingArray& points, const RingValueArray& values) {
  for (int k = kHalfRing; k <= kRingLastPoint; ++k) {
    const TVector& p = points[k - 1];
    if (!IsEmpty(points[k]) || p(1) == 0.0 || p(2) == 0.0) continue;
    const double v = values[k - 1];
    list.Begin(Primitive::Lines);
    list.Vertex(p(1), p(2), v);
    list.Vertex(p(1), -p(2), v);
    list.Vertex(-p(1), p(2), v);
    list.Vertex(-p(1), -p(2), v);
    list.End();
  }
}

double Grid(int r, int s) { return SurfaceGrid[r + kGridCentre][s + kGridCentre]; }

// Grid cells r in [r0, r1), s in [-kGridCentre, kGridCentre) at
// x = r g, y = y_scale s g; a cell with a zero corner holds no surface.
void GridFaces(DrawList& list, int r0, int r1, double y_scale) {
  const double g = GridStep;
  list.Begin(Primitive::Quads);
  for (int r = r0; r < r1; ++r) {
    for (int s = -kGridCentre; s < kGridCentre; ++s) {
      const double v00 = Grid(r, s), v10 = Grid(r + 1, s);
      const double v11 = Grid(r + 1, s + 1), v01 = Grid(r, s + 1);
      if (v00 == 0.0 || v10 == 0.0 || v11 == 0.0 || v01 == 0.0) continue;
      list.Vertex(r * g, y_scale * s * g, v00);
      list.Vertex((r + 1) * g, y_scale * s * g, v10);
      list.Vertex((r + 1) * g, y_scale * (s + 1) * g, v11);
      list.Vertex(r * g, y_scale * (s + 1) * g, v01);
    }
  }
  list.End();
}

void QuadraticSurface(DrawList& list, bool wireframe) {
  list.LineWidth(2.0f);
  OutlineColour(list);
  for (int d = 0; d <= kQuadraticRings; ++d) {
    list.Begin(Primitive::LineStrip);
    for (int k = 0; k <= kHalfRing; ++k) RingVertex(list, RingPoints[d], RingValues[d], k);
    list.End();
  }
  if (wireframe) {
    list.SetFaces(Faces::Outline);
    list.LineWidth(2.0f);
    OutlineColour(list);
  } else {
    list.SetFaces(Faces::Filled);
    SurfaceColour(list);
    list.LineWidth(1.0f);
  }
  auto vertex = [&list](int d, int k) { RingVertex(list, RingPoints[d], RingValues[d], k); };
  // The centre fan, then the bands between neighbouring rings.
  list.Begin(Primitive::Triangles);
  for (int k = 0; k < kHalfRing; ++k) {
    vertex(0, k);
    vertex(1, k);
    vertex(1, k + 1);
  }
  list.End();
  list.Begin(Primitive::Quads);
  for (int d = 1; d < LastRing(); ++d) {
    for (int k = 0; k < kHalfRing; ++k) {
      vertex(d, k);
      vertex(d + 1, k);
      vertex(d + 1, k + 1);
      vertex(d, k + 1);
    }
  }
  list.End();
}

// The builder stored the first quadrant only: every ring is drawn four
// times, reflected across the axes.
void BiquadraticSurface(DrawList& list) {
  const int last = LastRing();
  list.LineWidth(2.0f);
  OutlineColour(list);
  static const double kRingSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (const auto& sign : kRingSigns)
    for (int d = 0; d <= last; ++d)
      RingStrip(list, RingPoints[d], RingValues[d], 0, kRingLastPoint, sign[0], sign[1]);
  for (int d = kFirstClosedRing; d <= last; ++d) ClosingSegments(list, RingPoints[d], RingValues[d]);

  SurfaceColour(list);
  list.LineWidth(1.0f);
  constexpr int kFineRings = kFineRingSlots - 1;  // slots 0..48
  static const double kFineSigns[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const auto& sign : kFineSigns)
    for (int d = 0; d < kFineRings; ++d)
      RingStrip(list, FineRingPoints[d], FineRingValues[d], 0, kRingLastPoint, sign[0], sign[1]);
  for (int d = 0; d < kFineRings; ++d) ClosingSegments(list, FineRingPoints[d], FineRingValues[d]);
  GridFaces(list, -kGridCentre, kGridCentre, 2.0);
}

void RosenbrockSurface(DrawList& list) {
  const int last = LastRing();
  list.LineWidth(3.0f);
  OutlineColour(list);
  for (int d = 0; d <= last; ++d) {
    const RingArray& p = RingPoints[d];
    const RingValueArray& v = RingValues[d];
    RingStrip(list, p, v, 0, kQuarterRing, 1, 1);
    RingStrip(list, p, v, kQuarterRing + 1, kHalfRing - 2, 1, 1);
    RingStrip(list, p, v, kRingLastPoint, kThreeQuarterRing + 1, 1, 1);
    RingStrip(list, p, v, kThreeQuarterRing, kHalfRing, 1, 1);
  }
  SurfaceColour(list);
  GridFaces(list, -kRosenbrockGridHalf, kRosenbrockGridHalf, 3.0);
  if (last < 1) return;
  // The outer band between the last two rings, except across the seams
  // between the four arcs.
  const RingArray& inner = RingPoints[last - 1];
  const RingArray& outer = RingPoints[last];
  const RingValueArray& inner_v = RingValues[last - 1];
  const RingValueArray& outer_v = RingValues[last];
  list.Begin(Primitive::Quads);
  for (int k = 0; k < kRingLastPoint; ++k) {
    if (k == kQuarterRing || k == kHalfRing - 1 || k == kHalfRing || k == kThreeQuarterRing) continue;
    RingVertex(list, inner, inner_v, k);
    RingVertex(list, outer, outer_v, k);
    RingVertex(list, outer, outer_v, k + 1);
    RingVertex(list, inner, inner_v, k + 1);
  }
  list.End();
}

}  // namespace

DrawList AxesList(bool is3d, bool wireframe) {
  DrawList list;
  list.SetFaces(wireframe ? Faces::Outline : Faces::Filled);
  constexpr double kAxisEnd = 1.6;
  constexpr double kTick = 0.02;  // half length of a tick mark
  constexpr int kTicks = 15;      // ticks at i/10, i = -15..15
  const double z0 = is3d ? 0.0 : 0.8;
  list.LineWidth(2.0f);
  list.Colour(1.0f, 1.0f, 0.0f);
  list.Begin(Primitive::Lines);
  list.Vertex(-kAxisEnd, 0.0, z0);
  list.Vertex(kAxisEnd, 0.0, z0);
  list.Vertex(0.0, -kAxisEnd, z0);
  list.Vertex(0.0, kAxisEnd, z0);
  list.End();
  list.Colour(1.0f, 0.0f, 0.0f);
  list.Begin(Primitive::Lines);
  if (is3d) {
    list.Vertex(0.0, 0.0, -kAxisEnd);
    list.Vertex(0.0, 0.0, kAxisEnd);
  }
  for (int i = -kTicks; i <= kTicks; ++i) {
    const double t = i / 10.0;
    list.Vertex(t, -kTick, z0);
    list.Vertex(t, kTick, z0);
    list.Vertex(-kTick, t, z0);
    list.Vertex(kTick, t, z0);
    if (is3d) {
      list.Vertex(-kTick, 0.0, t);
      list.Vertex(kTick, 0.0, t);
    }
  }
  list.End();
  return list;
}

DrawList SurfaceList(std::uint8_t func, bool wireframe) {
  DrawList list;
  switch (func) {
    case 0: QuadraticSurface(list, wireframe); break;
    case 1: BiquadraticSurface(list); break;
    case 2: RosenbrockSurface(list); break;
    default: break;
  }
  return list;
}

}  // namespace relieflab
