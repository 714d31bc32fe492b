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

void RingVertex(DrawList& list, const RingArray& points, const RingValueArray& values, int k, double sx = 1.0,
                double sy = 1.0) {
    list.Vertex(sx * points[k](1), sy * points[k](2), values[k]);
}

double Grid(int r, int s) { return SurfaceGrid[r + kGridCentre][s + kGridCentre]; }

bool CellHoldsSurface(int r, int s) {
    return Grid(r, s) != 0.0 && Grid(r + 1, s) != 0.0 && Grid(r + 1, s + 1) != 0.0 && Grid(r, s + 1) != 0.0;
}

// Where the filled grid faces hide a line drawn in their own colour on the
// surface: over cells that all hold surface the faces lie on the surface
// too (within the merge tolerance, well under a pixel), so such a line
// shows nothing that the faces do not, from any side.
class FaceCover {
public:
    explicit FaceCover(double y_scale) : y_scale_(y_scale) {}

    // Every cell that the bounding box of the segment (xa, ya)-(xb, yb)
    // meets holds surface; a corner on a cell edge meets the cells on both
    // sides of it.
    bool Hides(double xa, double ya, double xb, double yb) const {
        const double g = GridStep;
        const double r_lo = std::min(xa, xb) / g, r_hi = std::max(xa, xb) / g;
        const double s_lo = std::min(ya, yb) / (y_scale_ * g), s_hi = std::max(ya, yb) / (y_scale_ * g);
        // Also false for NaN.
        if (!(r_lo > -kGridCentre && r_hi < kGridCentre && s_lo > -kGridCentre && s_hi < kGridCentre))
            return false;
        for (int r = static_cast<int>(std::ceil(r_lo)) - 1; r <= static_cast<int>(std::floor(r_hi)); ++r)
            for (int s = static_cast<int>(std::ceil(s_lo)) - 1; s <= static_cast<int>(std::floor(s_hi)); ++s)
                if (!CellHoldsSurface(r, s)) return false;
        return true;
    }

private:
    const double y_scale_;
};

// A line strip through the points `ks` of a ring, x1 and x2 multiplied by
// the signs, thinned within kRingTolerance of the unit cube. With `cover`
// the segments that the faces hide are left out, and the strip breaks
// where they were.
void ThinnedStrip(DrawList& list, const RingArray& points, const RingValueArray& values,
                  const std::vector<int>& ks, double sx, double sy, const FaceCover* cover) {
    // Before the divisors are set nothing is drawn: no thinning is needed.
    const bool scaled = ExtentX1 != 0.0 && ExtentX2 != 0.0 && TopLevel != 0.0;
    std::vector<std::array<double, 3>> unit;
    unit.reserve(ks.size());
    for (const int k : ks) {
        if (scaled)
            unit.push_back(
                {sx * points[k](1) / ExtentX1, sy * points[k](2) / ExtentX2, values[k] / TopLevel});
        else unit.push_back({0.0, 0.0, 0.0});
    }
    const std::vector<bool> keep = ThinPolyline(unit, scaled ? kRingTolerance : 0.0);
    if (!cover) {
        list.Begin(Primitive::LineStrip);
        for (std::size_t i = 0; i < ks.size(); ++i)
            if (keep[i]) RingVertex(list, points, values, ks[i], sx, sy);
        list.End();
        return;
    }
    std::vector<int> kept;
    for (std::size_t i = 0; i < ks.size(); ++i)
        if (keep[i]) kept.push_back(ks[i]);
    auto hidden = [&](std::size_t i) {
        const TVector& a = points[kept[i]];
        const TVector& b = points[kept[i + 1]];
        return cover->Hides(sx * a(1), sy * a(2), sx * b(1), sy * b(2));
    };
    for (std::size_t i = 0; i + 1 < kept.size();) {
        if (hidden(i)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;  // the strip runs i..end
        while (end + 1 < kept.size() && !hidden(end)) ++end;
        list.Begin(Primitive::LineStrip);
        for (std::size_t j = i; j <= end; ++j) RingVertex(list, points, values, kept[j], sx, sy);
        list.End();
        i = end;
    }
}

// One ring as a line strip through points `from`..`to` (either direction),
// x1 and x2 multiplied by the signs; empty points are left out and the
// strip goes on with the next point that is not.
void RingStrip(DrawList& list, const RingArray& points, const RingValueArray& values, int from, int to,
               double sx, double sy, const FaceCover* cover = nullptr) {
    const int dir = from <= to ? 1 : -1;
    std::vector<int> ks;
    for (int k = from;; k += dir) {
        if (!IsEmpty(points[k])) ks.push_back(k);
        if (k == to) break;
    }
    ThinnedStrip(list, points, values, ks, sx, sy, cover);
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

// The same faces with the nearly flat parts merged, by bisection of right
// triangles, then by collapsing edges. The grid is taken as a square of
// kSide x kSide cells (grid index + kOffset, points outside the grid
// holding no surface) cut along a diagonal into two right isosceles
// triangles. A triangle is drawn whole if it is flat: every grid point on
// it holds surface within `tolerance` of its plane, and every cell it meets
// holds surface; otherwise it is cut at the middle of its hypotenuse into
// two halves, down to the half cells.
//
// A triangle is cut together with its neighbour across the hypotenuse (the
// two share the hypotenuse's middle point, where the cut is recorded), and
// a triangle is cut whenever one of its halves is, which the levels marked
// from the smallest triangles up carry through. So no vertex of a face lies
// on the edge of another and no crack opens; the faces cover exactly the
// cells that hold surface.
//
// Right isosceles triangles fit a curved surface poorly, so many more are
// cut than its curvature needs. The edge collapse then moves vertices onto
// a neighbour wherever the faces stay flat, which keeps all the above true
// (see Collapse).
class BisectedGrid {
public:
    BisectedGrid(int r0, int r1, double y_scale, double tolerance)
        : r0_(r0), r1_(r1), y_scale_(y_scale), tolerance_(tolerance), cut_(kPoints * kPoints, false) {}

    void Draw(DrawList& list) {
        for (int level = kHalfCellLevel - 1; level >= 0; --level)
            for (const Triangle& root : kRoots) Mark(root, 0, level);
        std::vector<Triangle> faces;
        for (const Triangle& root : kRoots) Emit(faces, root, 0);
        Collapse(faces);
        list.Begin(Primitive::Triangles);
        for (const Triangle& t : faces) {
            Vertex(list, t.a);
            Vertex(list, t.b);
            Vertex(list, t.c);
        }
        list.End();
    }

private:
    static constexpr int kSide = 256;  // the smallest power of two >= 2 kGridCentre
    static constexpr int kOffset = kSide / 2;
    static constexpr int kPoints = kSide + 1;
    // Each level halves the area: a triangle of level 2 log2(kSide) is half
    // a cell.
    static constexpr int kHalfCellLevel = 16;
    static_assert(kSide == 1 << (kHalfCellLevel / 2) && kSide >= 2 * kGridCentre);

    struct Point {
        int i, j;
    };
    struct Triangle {
        Point a, b;  // the hypotenuse
        Point c;     // the right angle
    };
    static constexpr Triangle kRoots[2] = {{{0, 0}, {kSide, kSide}, {kSide, 0}},
                                           {{kSide, kSide}, {0, 0}, {0, kSide}}};

    static Point Middle(const Triangle& t) { return {(t.a.i + t.b.i) / 2, (t.a.j + t.b.j) / 2}; }
    // The halves, each with its right angle at the middle of the hypotenuse.
    static Triangle FirstHalf(const Triangle& t) { return {t.c, t.a, Middle(t)}; }
    static Triangle SecondHalf(const Triangle& t) { return {t.b, t.c, Middle(t)}; }

    double Z(int i, int j) const { return Grid(i - kOffset, j - kOffset); }
    bool HoldsSurface(int i, int j) const {
        const int r = i - kOffset, s = j - kOffset;
        return std::abs(r) <= kGridCentre && std::abs(s) <= kGridCentre && Grid(r, s) != 0.0;
    }
    // The cell whose diagonal is a half cell's hypotenuse.
    bool HalfCellHoldsSurface(const Triangle& t) const {
        const int r = std::min(t.a.i, t.b.i) - kOffset, s = std::min(t.a.j, t.b.j) - kOffset;
        return r >= r0_ && r < r1_ && s >= -kGridCentre && s < kGridCentre && CellHoldsSurface(r, s);
    }
    std::vector<bool>::reference Cut(const Point& p) { return cut_[p.i * kPoints + p.j]; }
    bool Cut(const Point& p) const { return cut_[p.i * kPoints + p.j]; }

    // A half that cannot be drawn whole: cut, or a half cell without surface.
    bool MustCut(const Triangle& half, int level) const {
        return level == kHalfCellLevel ? !HalfCellHoldsSurface(half) : Cut(Middle(half));
    }

    // Marks the triangles of `level` under `t` (of level `at`) that must be cut.
    void Mark(const Triangle& t, int at, int level) {
        if (at < level) {
            Mark(FirstHalf(t), at + 1, level);
            Mark(SecondHalf(t), at + 1, level);
            return;
        }
        auto cut = Cut(Middle(t));
        if (cut) return;  // its neighbour was cut
        if (MustCut(FirstHalf(t), level + 1) || MustCut(SecondHalf(t), level + 1) || !Flat(t)) cut = true;
    }

    // The plane through a triangle's corners at their grid values, with the
    // triangle's edges from corner a for barycentric coordinates.
    struct Plane {
        Point a;
        int bi, bj, ci, cj;  // the edges a->b and a->c
        int area;            // the doubled area, > 0 unless the triangle is flat
        int sign;            // +1 when a, b, c turn counter-clockwise
        double za, dzb, dzc;
    };
    enum class Fit { Outside, Near, Off };

    Plane PlaneOf(const Triangle& t) const {
        Plane p{t.a, t.b.i - t.a.i, t.b.j - t.a.j, t.c.i - t.a.i, t.c.j - t.a.j, 0, 1, Z(t.a.i, t.a.j), 0.0,
                0.0};
        const int det = p.bi * p.cj - p.bj * p.ci;
        p.sign = det > 0 ? 1 : -1;
        p.area = std::abs(det);
        p.dzb = Z(t.b.i, t.b.j) - p.za;
        p.dzc = Z(t.c.i, t.c.j) - p.za;
        return p;
    }

    // Where grid point (i, j) lies: outside the triangle, or on it with or
    // without surface within the tolerance of the plane.
    Fit FitAt(const Plane& p, int i, int j) const {
        // Barycentric coordinates towards b and c, times the doubled area.
        const int pi = i - p.a.i, pj = j - p.a.j;
        const int u = (pi * p.cj - pj * p.ci) * p.sign;
        const int v = (p.bi * pj - p.bj * pi) * p.sign;
        if (u < 0 || v < 0 || u + v > p.area) return Fit::Outside;
        if (!HoldsSurface(i, j)) return Fit::Off;
        const double plane = p.za + (u * p.dzb + v * p.dzc) / p.area;
        return std::fabs(Z(i, j) - plane) <= tolerance_ ? Fit::Near : Fit::Off;  // NaN is off
    }

    // Every grid point on the triangle holds surface within the tolerance of
    // the plane through its corners.
    bool Flat(const Triangle& t) const {
        const Plane p = PlaneOf(t);
        const int i0 = std::min({t.a.i, t.b.i, t.c.i}), i1 = std::max({t.a.i, t.b.i, t.c.i});
        const int j0 = std::min({t.a.j, t.b.j, t.c.j}), j1 = std::max({t.a.j, t.b.j, t.c.j});
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                if (FitAt(p, i, j) == Fit::Off) return false;
        return true;
    }

    // A quick test before Flat: the plane leaves a curved surface farthest
    // away from the corners, so a triangle that is not flat mostly fails at
    // the grid point next to its centroid.
    bool CentreFits(const Triangle& t) const {
        return FitAt(PlaneOf(t), (t.a.i + t.b.i + t.c.i) / 3, (t.a.j + t.b.j + t.c.j) / 3) != Fit::Off;
    }

    static int Area2(const Point& a, const Point& b, const Point& c) {
        return (b.i - a.i) * (c.j - a.j) - (b.j - a.j) * (c.i - a.i);
    }

    // v lies on the segment from a to b, between its ends.
    static bool Straight(const Point& a, const Point& v, const Point& b) {
        return Area2(a, v, b) == 0 && (v.i - a.i) * (b.i - v.i) + (v.j - a.j) * (b.j - v.j) > 0;
    }

    // The faces as corners shared between them, for the edge collapse.
    class FaceMesh {
    public:
        explicit FaceMesh(const std::vector<Triangle>& faces) : alive_(faces.size(), true) {
            std::vector<int> id(kPoints * kPoints, -1);
            corners_.reserve(faces.size());
            for (const Triangle& t : faces) {
                std::array<int, 3> corners{};
                const Point ps[3] = {t.a, t.b, t.c};
                for (int k = 0; k < 3; ++k) {
                    int& slot = id[ps[k].i * kPoints + ps[k].j];
                    if (slot < 0) {
                        slot = static_cast<int>(points_.size());
                        points_.push_back(ps[k]);
                        around_.emplace_back();
                    }
                    corners[k] = slot;
                    around_[slot].push_back(static_cast<int>(corners_.size()));
                }
                corners_.push_back(corners);
            }
        }

        int VertexCount() const { return static_cast<int>(points_.size()); }
        const Point& At(int v) const { return points_[v]; }
        const std::vector<int>& FacesAt(int v) const { return around_[v]; }
        bool HasCorner(int face, int v) const {
            return std::find(corners_[face].begin(), corners_[face].end(), v) != corners_[face].end();
        }
        Triangle Face(int face) const { return Corners(corners_[face]); }
        // The face with corner v moved onto point u.
        Triangle Moved(int face, int v, int u) const {
            std::array<int, 3> c = corners_[face];
            std::replace(c.begin(), c.end(), v, u);
            return Corners(c);
        }

        // The vertices next to v, each with the number of v's faces it is a
        // corner of: 2 across an inner edge, 1 along the border of the faces.
        void Neighbours(int v, std::vector<std::pair<int, int>>& out) const {
            out.clear();
            for (const int face : around_[v]) {
                for (const int w : corners_[face]) {
                    if (w == v) continue;
                    auto it =
                        std::find_if(out.begin(), out.end(), [w](const auto& n) { return n.first == w; });
                    if (it == out.end()) out.push_back({w, 1});
                    else ++it->second;
                }
            }
        }

        // Collapses the edge vu into u: the faces on it go, the others at v
        // take u in its place.
        void Move(int v, int u) {
            for (const int face : around_[v]) {
                std::array<int, 3>& c = corners_[face];
                if (HasCorner(face, u)) {
                    alive_[face] = false;
                    for (const int w : c)
                        if (w != v) std::erase(around_[w], face);
                } else {
                    std::replace(c.begin(), c.end(), v, u);
                    around_[u].push_back(face);
                }
            }
            around_[v].clear();
        }

        std::vector<Triangle> Faces() const {
            std::vector<Triangle> out;
            for (std::size_t face = 0; face < corners_.size(); ++face)
                if (alive_[face]) out.push_back(Face(static_cast<int>(face)));
            return out;
        }

    private:
        Triangle Corners(const std::array<int, 3>& c) const {
            return {points_[c[0]], points_[c[1]], points_[c[2]]};
        }

        std::vector<Point> points_;
        std::vector<std::array<int, 3>> corners_;  // by face
        std::vector<bool> alive_;                  // by face
        std::vector<std::vector<int>> around_;     // the faces at each vertex
    };

    // Edge collapse. A vertex v moves onto a neighbour u: the faces on the
    // edge vu go, and the other faces at v take u in v's place. The move is
    // made only if each of those keeps its orientation and stays flat. The
    // faces at v cover a polygon that u is a corner of; the moved faces fan
    // out from u to the polygon's other edges, and as they all turn the same
    // way round u they cover the polygon once. On the border of the faces v
    // moves only along a straight stretch of it, which the polygon then keeps
    // without v. So the faces still cover exactly the same cells, and no
    // vertex comes to lie on an edge. A vertex is tried again whenever a
    // neighbour has moved since it was last tried.
    void Collapse(std::vector<Triangle>& faces) const {
        FaceMesh mesh(faces);
        std::vector<bool> untried(mesh.VertexCount(), true);
        std::vector<std::pair<int, int>> neighbours;
        std::vector<int> targets;  // where v may move
        for (bool again = true; again;) {
            again = false;
            for (int v = 0; v < mesh.VertexCount(); ++v) {
                if (!untried[v]) continue;
                untried[v] = false;
                mesh.Neighbours(v, neighbours);
                // Inner, v may move onto any neighbour; on the border, only onto
                // one of the two next to it along the border, where that runs
                // straight through v.
                targets.clear();
                for (const auto& n : neighbours)
                    if (n.second == 1) targets.push_back(n.first);
                if (targets.empty()) {
                    for (const auto& n : neighbours) targets.push_back(n.first);
                } else if (targets.size() != 2 ||
                           !Straight(mesh.At(targets[0]), mesh.At(v), mesh.At(targets[1]))) {
                    continue;
                }
                const auto onto =
                    std::find_if(targets.begin(), targets.end(), [&](int u) { return MayMove(mesh, v, u); });
                if (onto == targets.end()) continue;
                mesh.Move(v, *onto);
                for (const auto& n : neighbours) untried[n.first] = true;
                again = true;
            }
        }
        faces = mesh.Faces();
    }

    // Every face at v that does not have u for a corner keeps its
    // orientation and stays flat with u in v's place.
    bool MayMove(const FaceMesh& mesh, int v, int u) const {
        std::vector<Triangle> moved;
        for (const int face : mesh.FacesAt(v)) {
            if (mesh.HasCorner(face, u)) continue;
            const Triangle before = mesh.Face(face);
            const Triangle after = mesh.Moved(face, v, u);
            const int area_before = Area2(before.a, before.b, before.c);
            const int area_after = Area2(after.a, after.b, after.c);
            if (area_after == 0 || (area_after > 0) != (area_before > 0) || !CentreFits(after)) return false;
            moved.push_back(after);
        }
        return std::all_of(moved.begin(), moved.end(), [this](const Triangle& t) { return Flat(t); });
    }

    void Vertex(DrawList& list, const Point& p) const {
        list.Vertex((p.i - kOffset) * GridStep, y_scale_ * (p.j - kOffset) * GridStep, Z(p.i, p.j));
    }

    void Emit(std::vector<Triangle>& faces, const Triangle& t, int level) const {
        if (level == kHalfCellLevel) {
            if (!HalfCellHoldsSurface(t)) return;
        } else if (Cut(Middle(t))) {
            Emit(faces, FirstHalf(t), level + 1);
            Emit(faces, SecondHalf(t), level + 1);
            return;
        }
        faces.push_back(t);
    }

    const int r0_, r1_;
    const double y_scale_;
    const double tolerance_;
    std::vector<bool> cut_;  // by hypotenuse middle point, i * kPoints + j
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
        BisectedGrid(r0, r1, y_scale, MergeTolerance()).Draw(list);
    }
}

void QuadraticSurface(DrawList& list, bool wireframe) {
    list.LineWidth(2.0f);
    OutlineColour(list);
    std::vector<int> ring(kHalfRing + 1);
    std::iota(ring.begin(), ring.end(), 0);
    for (int d = 0; d <= kQuadraticRings; ++d)
        ThinnedStrip(list, RingPoints[d], RingValues[d], ring, 1, 1, nullptr);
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

    // The fine rings share the faces' colour: filled, only where they run
    // beyond the cells that the faces cover do they show, rounding off the
    // faces' stepped edge.
    SurfaceColour(list);
    list.LineWidth(1.0f);
    constexpr int kFineRings = kFineRingSlots - 1;  // slots 0..48
    static const double kFineSigns[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const FaceCover cover(2.0);
    for (const auto& sign : kFineSigns)
        for (int d = 0; d < kFineRings; ++d)
            RingStrip(list, FineRingPoints[d], FineRingValues[d], 0, kRingLastPoint, sign[0], sign[1],
                      wireframe ? nullptr : &cover);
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
