#include "view/mesh/scene_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "view/mesh/overlays.h"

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

// A line strip through the points `ks` of a ring, x1 and x2 multiplied by
// the signs, thinned within kRingTolerance of the unit cube.
void ThinnedStrip(DrawList& list, const RingArray& points, const RingValueArray& values,
                  const std::vector<int>& ks, double sx, double sy) {
  // Before the divisors are set nothing is drawn: no thinning is needed.
  const bool scaled = ExtentX1 != 0.0 && ExtentX2 != 0.0 && TopLevel != 0.0;
  std::vector<std::array<double, 3>> unit;
  unit.reserve(ks.size());
  for (const int k : ks) {
    if (scaled)
      unit.push_back({sx * points[k](1) / ExtentX1, sy * points[k](2) / ExtentX2, values[k] / TopLevel});
    else
      unit.push_back({0.0, 0.0, 0.0});
  }
  const std::vector<bool> keep = ThinPolyline(unit, scaled ? kRingTolerance : 0.0);
  list.Begin(Primitive::LineStrip);
  for (std::size_t i = 0; i < ks.size(); ++i)
    if (keep[i]) RingVertex(list, points, values, ks[i], sx, sy);
  list.End();
}

// One ring as a line strip through points `from`..`to` (either direction),
// x1 and x2 multiplied by the signs; empty points are left out and the
// strip goes on with the next point that is not.
void RingStrip(DrawList& list, const RingArray& points, const RingValueArray& values, int from,
               int to, double sx, double sy) {
  const int dir = from <= to ? 1 : -1;
  std::vector<int> ks;
  for (int k = from;; k += dir) {
    if (!IsEmpty(points[k])) ks.push_back(k);
    if (k == to) break;
  }
  ThinnedStrip(list, points, values, ks, sx, sy);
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

bool CellHoldsSurface(int r, int s) {
  return Grid(r, s) != 0.0 && Grid(r + 1, s) != 0.0 && Grid(r + 1, s + 1) != 0.0 && Grid(r, s + 1) != 0.0;
}

// Grid cells r in [r0, r1), s in [-kGridCentre, kGridCentre) at
// x = r g, y = y_scale s g; a cell with a zero corner holds no surface.
void GridFaces(DrawList& list, int r0, int r1, double y_scale) {
  const double g = GridStep;
  list.Begin(Primitive::Quads);
  for (int r = r0; r < r1; ++r) {
    for (int s = -kGridCentre; s < kGridCentre; ++s) {
      if (!CellHoldsSurface(r, s)) continue;
      list.Vertex(r * g, y_scale * s * g, Grid(r, s));
      list.Vertex((r + 1) * g, y_scale * s * g, Grid(r + 1, s));
      list.Vertex((r + 1) * g, y_scale * (s + 1) * g, Grid(r + 1, s + 1));
      list.Vertex(r * g, y_scale * (s + 1) * g, Grid(r, s + 1));
    }
  }
  list.End();
}

// The same faces with the nearly flat parts merged: the grid is cut into
// blocks of kMergeBlock x kMergeBlock cells and each block into quarters. A
// block (or else a quarter) whose grid points all hold surface and lie
// within `tolerance` of the two triangles through its corners is drawn as
// those triangles; the rest cell by cell. Where a merged block borders
// smaller faces it takes their corners on the common edge into its
// outline, drawn as a fan from its centre, so that no crack opens between
// them. The faces cover exactly the cells that hold surface.
class MergedGrid {
 public:
  MergedGrid(int r0, int r1, double y_scale, double tolerance)
      : r0_(r0), r1_(r1), y_scale_(y_scale), tolerance_(tolerance) {}

  void Draw(DrawList& list) {
    for (int r = r0_; r < r1_; r += kMergeBlock)
      for (int s = -kGridCentre; s < kGridCentre; s += kMergeBlock) Split(r, s, kMergeBlock);
    for (const Element& e : elements_) {
      MarkCorner(e.r, e.s);
      MarkCorner(e.r + e.n, e.s);
      MarkCorner(e.r + e.n, e.s + e.n);
      MarkCorner(e.r, e.s + e.n);
    }
    list.Begin(Primitive::Triangles);
    for (const Element& e : elements_)
      if (e.n > 1) Merged(list, e);
    list.End();
    list.Begin(Primitive::Quads);
    for (const Element& e : elements_) {
      if (e.n > 1) continue;
      Vertex(list, e.r, e.s);
      Vertex(list, e.r + 1, e.s);
      Vertex(list, e.r + 1, e.s + 1);
      Vertex(list, e.r, e.s + 1);
    }
    list.End();
  }

 private:
  struct Element {
    int r, s, n;  // lowest corner and size in cells
  };

  void Split(int r, int s, int n) {
    if (n == 1) {
      if (r < r1_ && CellHoldsSurface(r, s)) elements_.push_back({r, s, 1});
      return;
    }
    if (r + n <= r1_ && Flat(r, s, n)) {
      elements_.push_back({r, s, n});
      return;
    }
    const int h = n / 2;
    for (const auto& [dr, ds] : {std::pair{0, 0}, {h, 0}, {0, h}, {h, h}}) Split(r + dr, s + ds, h);
  }

  // Every grid point of the block holds surface and lies within the
  // tolerance of the triangles (r, s)-(r+n, s)-(r+n, s+n) and
  // (r, s)-(r+n, s+n)-(r, s+n).
  bool Flat(int r, int s, int n) const {
    const double z00 = Grid(r, s), z10 = Grid(r + n, s), z11 = Grid(r + n, s + n), z01 = Grid(r, s + n);
    for (int i = 0; i <= n; ++i) {
      for (int j = 0; j <= n; ++j) {
        const double z = Grid(r + i, s + j);
        if (z == 0.0) return false;
        const double u = static_cast<double>(i) / n, v = static_cast<double>(j) / n;
        const double plane = j <= i ? z00 + u * (z10 - z00) + v * (z11 - z10)
                                    : z00 + v * (z01 - z00) + u * (z11 - z01);
        if (!(std::fabs(z - plane) <= tolerance_)) return false;
      }
    }
    return true;
  }

  void MarkCorner(int r, int s) { corner_[r + kGridCentre][s + kGridCentre] = true; }
  bool IsCorner(int r, int s) const { return corner_[r + kGridCentre][s + kGridCentre]; }

  void Vertex(DrawList& list, int r, int s) const {
    list.Vertex(r * GridStep, y_scale_ * s * GridStep, Grid(r, s));
  }

  void Merged(DrawList& list, const Element& e) const {
    // The outline, counterclockwise in (r, s) from the lowest corner, with
    // the corners of smaller neighbours on the way.
    std::vector<std::pair<int, int>> outline;
    for (int i = 0; i < e.n; ++i)
      if (i == 0 || IsCorner(e.r + i, e.s)) outline.push_back({e.r + i, e.s});
    for (int j = 0; j < e.n; ++j)
      if (j == 0 || IsCorner(e.r + e.n, e.s + j)) outline.push_back({e.r + e.n, e.s + j});
    for (int i = e.n; i > 0; --i)
      if (i == e.n || IsCorner(e.r + i, e.s + e.n)) outline.push_back({e.r + i, e.s + e.n});
    for (int j = e.n; j > 0; --j)
      if (j == e.n || IsCorner(e.r, e.s + j)) outline.push_back({e.r, e.s + j});
    if (outline.size() == 4) {
      for (const int k : {0, 1, 2, 0, 2, 3}) Vertex(list, outline[k].first, outline[k].second);
      return;
    }
    const int rc = e.r + e.n / 2, sc = e.s + e.n / 2;
    for (std::size_t k = 0; k < outline.size(); ++k) {
      const auto& a = outline[k];
      const auto& b = outline[(k + 1) % outline.size()];
      Vertex(list, rc, sc);
      Vertex(list, a.first, a.second);
      Vertex(list, b.first, b.second);
    }
  }

  static constexpr int kMergeBlock = 4;
  const int r0_, r1_;
  const double y_scale_;
  const double tolerance_;
  std::vector<Element> elements_;
  std::vector<std::array<bool, kGridSize>> corner_ = std::vector<std::array<bool, kGridSize>>(kGridSize);
};

// How far merged faces may leave the surface: a quarter of a percent of
// the surface's height (less than a pixel at zoom 1), and never more than
// half the lift of the simplices, the overlay nearest to the surface.
double MergeTolerance() {
  const double band = std::fabs(TopLevel - RingValues[0][0]);
  return std::min(0.0025 * band, kSimplexLift / 2.0);
}

// Filled faces merge where the surface is nearly flat; outlined faces show
// every cell.
void SurfaceFaces(DrawList& list, bool wireframe, int r0, int r1, double y_scale) {
  if (wireframe) {
    GridFaces(list, r0, r1, y_scale);
  } else {
    MergedGrid(r0, r1, y_scale, MergeTolerance()).Draw(list);
  }
}

void QuadraticSurface(DrawList& list, bool wireframe) {
  list.LineWidth(2.0f);
  OutlineColour(list);
  std::vector<int> ring(kHalfRing + 1);
  std::iota(ring.begin(), ring.end(), 0);
  for (int d = 0; d <= kQuadraticRings; ++d) ThinnedStrip(list, RingPoints[d], RingValues[d], ring, 1, 1);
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
void BiquadraticSurface(DrawList& list, bool wireframe) {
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
  SurfaceFaces(list, wireframe, -kGridCentre, kGridCentre, 2.0);
}

void RosenbrockSurface(DrawList& list, bool wireframe) {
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
  SurfaceFaces(list, wireframe, -kRosenbrockGridHalf, kRosenbrockGridHalf, 3.0);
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

bool Finite(const std::array<double, 3>& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

double DistanceToSegment(const std::array<double, 3>& p, const std::array<double, 3>& a,
                         const std::array<double, 3>& b) {
  double ab[3], ap[3];
  double ab2 = 0.0, dot = 0.0;
  for (int i = 0; i < 3; ++i) {
    ab[i] = b[i] - a[i];
    ap[i] = p[i] - a[i];
    ab2 += ab[i] * ab[i];
    dot += ab[i] * ap[i];
  }
  const double t = ab2 > 0.0 ? std::clamp(dot / ab2, 0.0, 1.0) : 0.0;
  double d2 = 0.0;
  for (int i = 0; i < 3; ++i) d2 += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
  return std::sqrt(d2);
}

// Thins points first..last, both finite and kept, as do all between them.
void ThinRun(const std::vector<std::array<double, 3>>& points, int first, int last, double tolerance,
             std::vector<bool>& keep) {
  for (int i = first + 1; i < last; ++i) keep[i] = false;
  std::vector<std::pair<int, int>> pending = {{first, last}};
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    int farthest = -1;
    double worst = tolerance;
    for (int i = a + 1; i < b; ++i) {
      const double d = DistanceToSegment(points[i], points[a], points[b]);
      if (d > worst) {
        worst = d;
        farthest = i;
      }
    }
    if (farthest < 0) continue;
    keep[farthest] = true;
    pending.push_back({a, farthest});
    pending.push_back({farthest, b});
  }
}

template <typename T>
void AppendBits(std::vector<std::uint64_t>& out, const T& value) {
  out.push_back(std::bit_cast<std::uint64_t>(static_cast<double>(value)));
}

}  // namespace

std::vector<bool> ThinPolyline(const std::vector<std::array<double, 3>>& points, double tolerance) {
  const int n = static_cast<int>(points.size());
  std::vector<bool> keep(points.size(), true);
  if (!(tolerance > 0.0)) return keep;
  for (int first = 0; first < n;) {
    if (!Finite(points[first])) {
      ++first;
      continue;
    }
    int last = first;
    while (last + 1 < n && Finite(points[last + 1])) ++last;
    ThinRun(points, first, last, tolerance, keep);
    first = last + 1;
  }
  return keep;
}

std::vector<std::uint64_t> SurfaceInputs(std::uint8_t func, bool wireframe) {
  std::vector<std::uint64_t> out;
  out.reserve(8 + kRingPoints * 3 * (kRingSlots + kFineRingSlots) + kGridSize * kGridSize);
  for (const double v : {static_cast<double>(func), wireframe ? 1.0 : 0.0, static_cast<double>(RingCount),
                         GridStep, ExtentX1, ExtentX2, TopLevel})
    AppendBits(out, v);
  auto rings = [&out](const auto& points, const auto& values) {
    for (std::size_t d = 0; d < std::size(points); ++d) {
      for (int k = 0; k < kRingPoints; ++k) {
        AppendBits(out, points[d][k](1));
        AppendBits(out, points[d][k](2));
        AppendBits(out, values[d][k]);
      }
    }
  };
  rings(RingPoints, RingValues);
  rings(FineRingPoints, FineRingValues);
  for (const auto& row : SurfaceGrid)
    for (const double v : row) AppendBits(out, v);
  return out;
}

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
    case 1: BiquadraticSurface(list, wireframe); break;
    case 2: RosenbrockSurface(list, wireframe); break;
    default: break;
  }
  return list;
}

}  // namespace relieflab
