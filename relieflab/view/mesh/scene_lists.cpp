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

void surface_colour(draw_list& list) { list.colour(0.5f, 1.025f, 1.5f); }
void outline_colour(draw_list& list) { list.colour(1.0f, 0.4f, 1.0f); }

bool is_empty(const fixed_vector& p) { return p(1) == 0.0 && p(2) == 0.0; }

// The outermost ring the arrays hold, whatever ring_count says.
int last_ring(const surface_samples& surface) {
    return std::clamp<int>(surface.ring_count, 0, ring_slot_count - 1);
}

using ring_array = fixed_vector[ring_point_count];
using ring_value_array = double[ring_point_count];

void ring_vertex(draw_list& list, const ring_array& points, const ring_value_array& values, int k,
                 double sx = 1.0, double sy = 1.0) {
    list.vertex(sx * points[k](1), sy * points[k](2), values[k]);
}

double grid(const surface_samples& surface, int r, int s) {
    return surface.grid[r + grid_centre][s + grid_centre];
}

bool cell_holds_surface(const surface_samples& surface, int r, int s) {
    return grid(surface, r, s) != 0.0 && grid(surface, r + 1, s) != 0.0 &&
           grid(surface, r + 1, s + 1) != 0.0 && grid(surface, r, s + 1) != 0.0;
}

// Where the filled grid faces hide a line drawn in their own colour on the
// surface: over cells that all hold surface the faces lie on the surface
// too (within the merge tolerance, well under a pixel), so such a line
// shows nothing that the faces do not, from any side.
class face_cover {
public:
    face_cover(const surface_samples& surface, double y_scale) : surface_(surface), y_scale_(y_scale) {}

    // Every cell that the bounding box of the segment (xa, ya)-(xb, yb)
    // meets holds surface; a corner on a cell edge meets the cells on both
    // sides of it.
    bool hides(double xa, double ya, double xb, double yb) const {
        const double g = surface_.grid_step;
        const double r_lo = std::min(xa, xb) / g, r_hi = std::max(xa, xb) / g;
        const double s_lo = std::min(ya, yb) / (y_scale_ * g), s_hi = std::max(ya, yb) / (y_scale_ * g);
        // Also false for NaN.
        if (!(r_lo > -grid_centre && r_hi < grid_centre && s_lo > -grid_centre && s_hi < grid_centre))
            return false;
        for (int r = static_cast<int>(std::ceil(r_lo)) - 1; r <= static_cast<int>(std::floor(r_hi)); ++r)
            for (int s = static_cast<int>(std::ceil(s_lo)) - 1; s <= static_cast<int>(std::floor(s_hi)); ++s)
                if (!cell_holds_surface(surface_, r, s)) return false;
        return true;
    }

private:
    const surface_samples& surface_;
    const double y_scale_;
};

// A line strip through the points `ks` of a ring, x1 and x2 multiplied by
// the signs, thinned within ring_tolerance of the unit cube. With `cover`
// the segments that the faces hide are left out, and the strip breaks
// where they were.
void thinned_strip(draw_list& list, const surface_samples& surface, const ring_array& points,
                   const ring_value_array& values, const std::vector<int>& ks, double sx, double sy,
                   const face_cover* cover) {
    // Before the divisors are set nothing is drawn: no thinning is needed.
    const bool scaled = surface.scaled();
    std::vector<std::array<double, 3>> unit;
    unit.reserve(ks.size());
    for (const int k : ks) {
        if (scaled)
            unit.push_back({sx * points[k](1) / surface.extent_x1, sy * points[k](2) / surface.extent_x2,
                            values[k] / surface.top_level});
        else unit.push_back({0.0, 0.0, 0.0});
    }
    const std::vector<bool> keep = thin_polyline(unit, scaled ? ring_tolerance : 0.0);
    if (!cover) {
        list.begin(primitive_kind::line_strip);
        for (std::size_t i = 0; i < ks.size(); ++i)
            if (keep[i]) ring_vertex(list, points, values, ks[i], sx, sy);
        list.end();
        return;
    }
    std::vector<int> kept;
    for (std::size_t i = 0; i < ks.size(); ++i)
        if (keep[i]) kept.push_back(ks[i]);
    auto hidden = [&](std::size_t i) {
        const fixed_vector& a = points[kept[i]];
        const fixed_vector& b = points[kept[i + 1]];
        return cover->hides(sx * a(1), sy * a(2), sx * b(1), sy * b(2));
    };
    for (std::size_t i = 0; i + 1 < kept.size();) {
        if (hidden(i)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;  // the strip runs i..end
        while (end + 1 < kept.size() && !hidden(end)) ++end;
        list.begin(primitive_kind::line_strip);
        for (std::size_t j = i; j <= end; ++j) ring_vertex(list, points, values, kept[j], sx, sy);
        list.end();
        i = end;
    }
}

// One ring as a line strip through points `from`..`to` (either direction),
// x1 and x2 multiplied by the signs; empty points are left out and the
// strip goes on with the next point that is not.
void ring_strip(draw_list& list, const surface_samples& surface, const ring_array& points,
                const ring_value_array& values, int from, int to, double sx, double sy,
                const face_cover* cover = nullptr) {
    const int dir = from <= to ? 1 : -1;
    std::vector<int> ks;
    for (int k = from;; k += dir) {
        if (!is_empty(points[k])) ks.push_back(k);
        if (k == to) break;
    }
    thinned_strip(list, surface, points, values, ks, sx, sy, cover);
}

// The biquadratic rings were built in the first quadrant: where the inner
// branch ends (the next point is empty), its end is joined to its
// reflection across the x1 axis, on both sides of the x2 axis.
void closing_segments(draw_list& list, const ring_array& points, const ring_value_array& values) {
    for (int k = half_ring; k <= ring_last_point; ++k) {
        const fixed_vector& p = points[k - 1];
        if (!is_empty(points[k]) || p(1) == 0.0 || p(2) == 0.0) continue;
        const double v = values[k - 1];
        list.begin(primitive_kind::lines);
        list.vertex(p(1), p(2), v);
        list.vertex(p(1), -p(2), v);
        list.vertex(-p(1), p(2), v);
        list.vertex(-p(1), -p(2), v);
        list.end();
    }
}

// Grid cells r in [r0, r1), s in [-grid_centre, grid_centre) at
// x = r g, y = y_scale s g; a cell with a zero corner holds no surface.
void grid_faces(draw_list& list, const surface_samples& surface, int r0, int r1, double y_scale) {
    const double g = surface.grid_step;
    list.begin(primitive_kind::quads);
    for (int r = r0; r < r1; ++r) {
        for (int s = -grid_centre; s < grid_centre; ++s) {
            if (!cell_holds_surface(surface, r, s)) continue;
            list.vertex(r * g, y_scale * s * g, grid(surface, r, s));
            list.vertex((r + 1) * g, y_scale * s * g, grid(surface, r + 1, s));
            list.vertex((r + 1) * g, y_scale * (s + 1) * g, grid(surface, r + 1, s + 1));
            list.vertex(r * g, y_scale * (s + 1) * g, grid(surface, r, s + 1));
        }
    }
    list.end();
}

// The same faces with the nearly flat parts merged, by bisection of right
// triangles, then by collapsing edges. The grid is taken as a square of
// grid_side x grid_side cells (grid index + grid_offset, points outside the grid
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
// (see collapse).
class bisected_grid {
public:
    bisected_grid(const surface_samples& surface, int r0, int r1, double y_scale, double tolerance)
        : surface_(surface),
          r0_(r0),
          r1_(r1),
          y_scale_(y_scale),
          tolerance_(tolerance),
          cut_(grid_points * grid_points, false) {}

    void draw(draw_list& list) {
        for (int level = half_cell_level - 1; level >= 0; --level)
            for (const triangle& root : roots) mark(root, 0, level);
        std::vector<triangle> faces;
        for (const triangle& root : roots) emit(faces, root, 0);
        collapse(faces);
        list.begin(primitive_kind::triangles);
        for (const triangle& t : faces) {
            vertex(list, t.a);
            vertex(list, t.b);
            vertex(list, t.c);
        }
        list.end();
    }

private:
    static constexpr int grid_side = 256;  // the smallest power of two >= 2 grid_centre
    static constexpr int grid_offset = grid_side / 2;
    static constexpr int grid_points = grid_side + 1;
    // Each level halves the area: a triangle of level 2 log2(grid_side) is half
    // a cell.
    static constexpr int half_cell_level = 16;
    static_assert(grid_side == 1 << (half_cell_level / 2) && grid_side >= 2 * grid_centre);

    struct point {
        int i, j;
    };
    struct triangle {
        point a, b;  // the hypotenuse
        point c;     // the right angle
    };
    static constexpr triangle roots[2] = {{{0, 0}, {grid_side, grid_side}, {grid_side, 0}},
                                          {{grid_side, grid_side}, {0, 0}, {0, grid_side}}};

    static point middle(const triangle& t) { return {(t.a.i + t.b.i) / 2, (t.a.j + t.b.j) / 2}; }
    // The halves, each with its right angle at the middle of the hypotenuse.
    static triangle first_half(const triangle& t) { return {t.c, t.a, middle(t)}; }
    static triangle second_half(const triangle& t) { return {t.b, t.c, middle(t)}; }

    double z(int i, int j) const { return grid(surface_, i - grid_offset, j - grid_offset); }
    bool holds_surface(int i, int j) const {
        const int r = i - grid_offset, s = j - grid_offset;
        return std::abs(r) <= grid_centre && std::abs(s) <= grid_centre && grid(surface_, r, s) != 0.0;
    }
    // The cell whose diagonal is a half cell's hypotenuse.
    bool half_cell_holds_surface(const triangle& t) const {
        const int r = std::min(t.a.i, t.b.i) - grid_offset, s = std::min(t.a.j, t.b.j) - grid_offset;
        return r >= r0_ && r < r1_ && s >= -grid_centre && s < grid_centre &&
               cell_holds_surface(surface_, r, s);
    }
    std::vector<bool>::reference cut_flag(const point& p) { return cut_[p.i * grid_points + p.j]; }
    bool cut_flag(const point& p) const { return cut_[p.i * grid_points + p.j]; }

    // A half that cannot be drawn whole: cut, or a half cell without surface.
    bool must_cut(const triangle& half, int level) const {
        return level == half_cell_level ? !half_cell_holds_surface(half) : cut_flag(middle(half));
    }

    // Marks the triangles of `level` under `t` (of level `at`) that must be cut.
    void mark(const triangle& t, int at, int level) {
        if (at < level) {
            mark(first_half(t), at + 1, level);
            mark(second_half(t), at + 1, level);
            return;
        }
        auto cut = cut_flag(middle(t));
        if (cut) return;  // its neighbour was cut
        if (must_cut(first_half(t), level + 1) || must_cut(second_half(t), level + 1) || !flat(t)) cut = true;
    }

    // The plane through a triangle's corners at their grid values, with the
    // triangle's edges from corner a for barycentric coordinates.
    struct plane {
        point a;
        int bi, bj, ci, cj;  // the edges a->b and a->c
        int area;            // the doubled area, > 0 unless the triangle is flat
        int sign;            // +1 when a, b, c turn counter-clockwise
        double za, dzb, dzc;
    };
    enum class fit { outside, near, off };

    plane plane_of(const triangle& t) const {
        plane p{t.a, t.b.i - t.a.i, t.b.j - t.a.j, t.c.i - t.a.i, t.c.j - t.a.j, 0, 1, z(t.a.i, t.a.j), 0.0,
                0.0};
        const int det = p.bi * p.cj - p.bj * p.ci;
        p.sign = det > 0 ? 1 : -1;
        p.area = std::abs(det);
        p.dzb = z(t.b.i, t.b.j) - p.za;
        p.dzc = z(t.c.i, t.c.j) - p.za;
        return p;
    }

    // Where grid point (i, j) lies: outside the triangle, or on it with or
    // without surface within the tolerance of the plane.
    fit fit_at(const plane& p, int i, int j) const {
        // Barycentric coordinates towards b and c, times the doubled area.
        const int pi = i - p.a.i, pj = j - p.a.j;
        const int u = (pi * p.cj - pj * p.ci) * p.sign;
        const int v = (p.bi * pj - p.bj * pi) * p.sign;
        if (u < 0 || v < 0 || u + v > p.area) return fit::outside;
        if (!holds_surface(i, j)) return fit::off;
        const double plane = p.za + (u * p.dzb + v * p.dzc) / p.area;
        return std::fabs(z(i, j) - plane) <= tolerance_ ? fit::near : fit::off;  // NaN is off
    }

    // Every grid point on the triangle holds surface within the tolerance of
    // the plane through its corners.
    bool flat(const triangle& t) const {
        const plane p = plane_of(t);
        const int i0 = std::min({t.a.i, t.b.i, t.c.i}), i1 = std::max({t.a.i, t.b.i, t.c.i});
        const int j0 = std::min({t.a.j, t.b.j, t.c.j}), j1 = std::max({t.a.j, t.b.j, t.c.j});
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                if (fit_at(p, i, j) == fit::off) return false;
        return true;
    }

    // A quick test before flat(): the plane leaves a curved surface farthest
    // away from the corners, so a triangle that is not flat mostly fails at
    // the grid point next to its centroid.
    bool centre_fits(const triangle& t) const {
        return fit_at(plane_of(t), (t.a.i + t.b.i + t.c.i) / 3, (t.a.j + t.b.j + t.c.j) / 3) != fit::off;
    }

    static int area2(const point& a, const point& b, const point& c) {
        return (b.i - a.i) * (c.j - a.j) - (b.j - a.j) * (c.i - a.i);
    }

    // v lies on the segment from a to b, between its ends.
    static bool straight(const point& a, const point& v, const point& b) {
        return area2(a, v, b) == 0 && (v.i - a.i) * (b.i - v.i) + (v.j - a.j) * (b.j - v.j) > 0;
    }

    // The faces as corners shared between them, for the edge collapse.
    class face_mesh {
    public:
        explicit face_mesh(const std::vector<triangle>& faces) : alive_(faces.size(), true) {
            std::vector<int> id(grid_points * grid_points, -1);
            corners_.reserve(faces.size());
            for (const triangle& t : faces) {
                std::array<int, 3> corners{};
                const point ps[3] = {t.a, t.b, t.c};
                for (int k = 0; k < 3; ++k) {
                    int& slot = id[ps[k].i * grid_points + ps[k].j];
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

        int vertex_count() const { return static_cast<int>(points_.size()); }
        const point& at(int v) const { return points_[v]; }
        const std::vector<int>& faces_at(int v) const { return around_[v]; }
        bool has_corner(int face, int v) const {
            return std::find(corners_[face].begin(), corners_[face].end(), v) != corners_[face].end();
        }
        triangle face_at(int face) const { return corners(corners_[face]); }
        // The face with corner v moved onto point u.
        triangle moved(int face, int v, int u) const {
            std::array<int, 3> c = corners_[face];
            std::replace(c.begin(), c.end(), v, u);
            return corners(c);
        }

        // The vertices next to v, each with the number of v's faces it is a
        // corner of: 2 across an inner edge, 1 along the border of the faces.
        void neighbours(int v, std::vector<std::pair<int, int>>& out) const {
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
        void move(int v, int u) {
            for (const int face : around_[v]) {
                std::array<int, 3>& c = corners_[face];
                if (has_corner(face, u)) {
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

        std::vector<triangle> faces() const {
            std::vector<triangle> out;
            for (std::size_t face = 0; face < corners_.size(); ++face)
                if (alive_[face]) out.push_back(face_at(static_cast<int>(face)));
            return out;
        }

    private:
        triangle corners(const std::array<int, 3>& c) const {
            return {points_[c[0]], points_[c[1]], points_[c[2]]};
        }

        std::vector<point> points_;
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
    void collapse(std::vector<triangle>& faces) const {
        face_mesh mesh(faces);
        std::vector<bool> untried(mesh.vertex_count(), true);
        std::vector<std::pair<int, int>> neighbours;
        std::vector<int> targets;  // where v may move
        for (bool again = true; again;) {
            again = false;
            for (int v = 0; v < mesh.vertex_count(); ++v) {
                if (!untried[v]) continue;
                untried[v] = false;
                mesh.neighbours(v, neighbours);
                // Inner, v may move onto any neighbour; on the border, only onto
                // one of the two next to it along the border, where that runs
                // straight through v.
                targets.clear();
                for (const auto& n : neighbours)
                    if (n.second == 1) targets.push_back(n.first);
                if (targets.empty()) {
                    for (const auto& n : neighbours) targets.push_back(n.first);
                } else if (targets.size() != 2 ||
                           !straight(mesh.at(targets[0]), mesh.at(v), mesh.at(targets[1]))) {
                    continue;
                }
                const auto onto =
                    std::find_if(targets.begin(), targets.end(), [&](int u) { return may_move(mesh, v, u); });
                if (onto == targets.end()) continue;
                mesh.move(v, *onto);
                for (const auto& n : neighbours) untried[n.first] = true;
                again = true;
            }
        }
        faces = mesh.faces();
    }

    // Every face at v that does not have u for a corner keeps its
    // orientation and stays flat with u in v's place.
    bool may_move(const face_mesh& mesh, int v, int u) const {
        std::vector<triangle> moved;
        for (const int face : mesh.faces_at(v)) {
            if (mesh.has_corner(face, u)) continue;
            const triangle before = mesh.face_at(face);
            const triangle after = mesh.moved(face, v, u);
            const int area_before = area2(before.a, before.b, before.c);
            const int area_after = area2(after.a, after.b, after.c);
            if (area_after == 0 || (area_after > 0) != (area_before > 0) || !centre_fits(after)) return false;
            moved.push_back(after);
        }
        return std::all_of(moved.begin(), moved.end(), [this](const triangle& t) { return flat(t); });
    }

    void vertex(draw_list& list, const point& p) const {
        const double g = surface_.grid_step;
        list.vertex((p.i - grid_offset) * g, y_scale_ * (p.j - grid_offset) * g, z(p.i, p.j));
    }

    void emit(std::vector<triangle>& faces, const triangle& t, int level) const {
        if (level == half_cell_level) {
            if (!half_cell_holds_surface(t)) return;
        } else if (cut_flag(middle(t))) {
            emit(faces, first_half(t), level + 1);
            emit(faces, second_half(t), level + 1);
            return;
        }
        faces.push_back(t);
    }

    const surface_samples& surface_;
    const int r0_, r1_;
    const double y_scale_;
    const double tolerance_;
    std::vector<bool> cut_;  // by hypotenuse middle point, i * grid_points + j
};

// How far merged faces may leave the surface: a quarter of a percent of
// the surface's height (less than a pixel at zoom 1), and never more than
// half the lift of the simplices, the overlay nearest to the surface.
double merge_tolerance(const surface_samples& surface) {
    const double band = std::fabs(surface.top_level - surface.ring_values[0][0]);
    return std::min(0.0025 * band, simplex_lift / 2.0);
}

// Filled faces merge where the surface is nearly flat; outlined faces show
// every cell.
void surface_faces(draw_list& list, const surface_samples& surface, bool wireframe, int r0, int r1,
                   double y_scale) {
    if (wireframe) {
        grid_faces(list, surface, r0, r1, y_scale);
    } else {
        bisected_grid(surface, r0, r1, y_scale, merge_tolerance(surface)).draw(list);
    }
}

void quadratic_surface(draw_list& list, const surface_samples& surface, bool wireframe) {
    const auto& ring_points = surface.ring_points;
    const auto& ring_values = surface.ring_values;
    list.line_width(2.0f);
    outline_colour(list);
    std::vector<int> ring(half_ring + 1);
    std::iota(ring.begin(), ring.end(), 0);
    for (int d = 0; d <= quadratic_rings; ++d)
        thinned_strip(list, surface, ring_points[d], ring_values[d], ring, 1, 1, nullptr);
    if (wireframe) {
        list.set_faces(face_mode::outline);
        list.line_width(2.0f);
        outline_colour(list);
    } else {
        list.set_faces(face_mode::filled);
        surface_colour(list);
        list.line_width(1.0f);
    }
    auto vertex = [&](int d, int k) { ring_vertex(list, ring_points[d], ring_values[d], k); };
    // The centre fan, then the bands between neighbouring rings.
    list.begin(primitive_kind::triangles);
    for (int k = 0; k < half_ring; ++k) {
        vertex(0, k);
        vertex(1, k);
        vertex(1, k + 1);
    }
    list.end();
    list.begin(primitive_kind::quads);
    for (int d = 1; d < last_ring(surface); ++d) {
        for (int k = 0; k < half_ring; ++k) {
            vertex(d, k);
            vertex(d + 1, k);
            vertex(d + 1, k + 1);
            vertex(d, k + 1);
        }
    }
    list.end();
}

// The builder stored the first quadrant only: every ring is drawn four
// times, reflected across the axes.
void biquadratic_surface(draw_list& list, const surface_samples& surface, bool wireframe) {
    const auto& ring_points = surface.ring_points;
    const auto& ring_values = surface.ring_values;
    const int last = last_ring(surface);
    list.line_width(2.0f);
    outline_colour(list);
    static const double ring_signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& sign : ring_signs)
        for (int d = 0; d <= last; ++d)
            ring_strip(list, surface, ring_points[d], ring_values[d], 0, ring_last_point, sign[0], sign[1]);
    for (int d = first_closed_ring; d <= last; ++d) closing_segments(list, ring_points[d], ring_values[d]);

    // The fine rings share the faces' colour: filled, only where they run
    // beyond the cells that the faces cover do they show, rounding off the
    // faces' stepped edge.
    surface_colour(list);
    list.line_width(1.0f);
    constexpr int fine_rings = fine_ring_slot_count - 1;  // slots 0..48
    static const double fine_signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const face_cover cover(surface, 2.0);
    for (const auto& sign : fine_signs)
        for (int d = 0; d < fine_rings; ++d)
            ring_strip(list, surface, surface.fine_ring_points[d], surface.fine_ring_values[d], 0,
                       ring_last_point, sign[0], sign[1], wireframe ? nullptr : &cover);
    for (int d = 0; d < fine_rings; ++d)
        closing_segments(list, surface.fine_ring_points[d], surface.fine_ring_values[d]);
    surface_faces(list, surface, wireframe, -grid_centre, grid_centre, 2.0);
}

void rosenbrock_surface(draw_list& list, const surface_samples& surface, bool wireframe) {
    const auto& ring_points = surface.ring_points;
    const auto& ring_values = surface.ring_values;
    const int last = last_ring(surface);
    list.line_width(3.0f);
    outline_colour(list);
    for (int d = 0; d <= last; ++d) {
        const ring_array& p = ring_points[d];
        const ring_value_array& v = ring_values[d];
        ring_strip(list, surface, p, v, 0, quarter_ring, 1, 1);
        ring_strip(list, surface, p, v, quarter_ring + 1, half_ring - 2, 1, 1);
        ring_strip(list, surface, p, v, ring_last_point, three_quarter_ring + 1, 1, 1);
        ring_strip(list, surface, p, v, three_quarter_ring, half_ring, 1, 1);
    }
    surface_colour(list);
    surface_faces(list, surface, wireframe, -rosenbrock_grid_half, rosenbrock_grid_half, 3.0);
    if (last < 1) return;
    // The outer band between the last two rings, except across the seams
    // between the four arcs.
    const ring_array& inner = ring_points[last - 1];
    const ring_array& outer = ring_points[last];
    const ring_value_array& inner_v = ring_values[last - 1];
    const ring_value_array& outer_v = ring_values[last];
    list.begin(primitive_kind::quads);
    for (int k = 0; k < ring_last_point; ++k) {
        if (k == quarter_ring || k == half_ring - 1 || k == half_ring || k == three_quarter_ring) continue;
        ring_vertex(list, inner, inner_v, k);
        ring_vertex(list, outer, outer_v, k);
        ring_vertex(list, outer, outer_v, k + 1);
        ring_vertex(list, inner, inner_v, k + 1);
    }
    list.end();
}

bool finite_point(const std::array<double, 3>& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

double distance_to_segment(const std::array<double, 3>& p, const std::array<double, 3>& a,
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
void thin_run(const std::vector<std::array<double, 3>>& points, int first, int last, double tolerance,
              std::vector<bool>& keep) {
    for (int i = first + 1; i < last; ++i) keep[i] = false;
    std::vector<std::pair<int, int>> pending = {{first, last}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        int farthest = -1;
        double worst = tolerance;
        for (int i = a + 1; i < b; ++i) {
            const double d = distance_to_segment(points[i], points[a], points[b]);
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
void append_bits(std::vector<std::uint64_t>& out, const T& value) {
    out.push_back(std::bit_cast<std::uint64_t>(static_cast<double>(value)));
}

}  // namespace

std::vector<bool> thin_polyline(const std::vector<std::array<double, 3>>& points, double tolerance) {
    const int n = static_cast<int>(points.size());
    std::vector<bool> keep(points.size(), true);
    if (!(tolerance > 0.0)) return keep;
    for (int first = 0; first < n;) {
        if (!finite_point(points[first])) {
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < n && finite_point(points[last + 1])) ++last;
        thin_run(points, first, last, tolerance, keep);
        first = last + 1;
    }
    return keep;
}

std::vector<std::uint64_t> surface_inputs_of(const surface_samples& surface,
                                             std::optional<function_kind> function, bool wireframe) {
    std::vector<std::uint64_t> out;
    out.reserve(8 + ring_point_count * 3 * (ring_slot_count + fine_ring_slot_count) + grid_size * grid_size);
    const double kind = function ? static_cast<double>(row_of(*function)) : -1.0;
    for (const double v : {kind, wireframe ? 1.0 : 0.0, static_cast<double>(surface.ring_count),
                           surface.grid_step, surface.extent_x1, surface.extent_x2, surface.top_level})
        append_bits(out, v);
    auto rings = [&out](const auto& points, const auto& values) {
        for (std::size_t d = 0; d < std::size(points); ++d) {
            for (int k = 0; k < ring_point_count; ++k) {
                append_bits(out, points[d][k](1));
                append_bits(out, points[d][k](2));
                append_bits(out, values[d][k]);
            }
        }
    };
    rings(surface.ring_points, surface.ring_values);
    rings(surface.fine_ring_points, surface.fine_ring_values);
    for (const auto& row : surface.grid)
        for (const double v : row) append_bits(out, v);
    return out;
}

draw_list axes_list(bool is3d, bool wireframe) {
    draw_list list;
    list.set_faces(wireframe ? face_mode::outline : face_mode::filled);
    constexpr double axis_end = 1.6;
    constexpr double tick = 0.02;  // half length of a tick mark
    constexpr int ticks = 15;      // ticks at i/10, i = -15..15
    const double z0 = is3d ? 0.0 : 0.8;
    list.line_width(2.0f);
    list.colour(1.0f, 1.0f, 0.0f);
    list.begin(primitive_kind::lines);
    list.vertex(-axis_end, 0.0, z0);
    list.vertex(axis_end, 0.0, z0);
    list.vertex(0.0, -axis_end, z0);
    list.vertex(0.0, axis_end, z0);
    list.end();
    list.colour(1.0f, 0.0f, 0.0f);
    list.begin(primitive_kind::lines);
    if (is3d) {
        list.vertex(0.0, 0.0, -axis_end);
        list.vertex(0.0, 0.0, axis_end);
    }
    for (int i = -ticks; i <= ticks; ++i) {
        const double t = i / 10.0;
        list.vertex(t, -tick, z0);
        list.vertex(t, tick, z0);
        list.vertex(-tick, t, z0);
        list.vertex(tick, t, z0);
        if (is3d) {
            list.vertex(-tick, 0.0, t);
            list.vertex(tick, 0.0, t);
        }
    }
    list.end();
    return list;
}

draw_list surface_list(const surface_samples& surface, std::optional<function_kind> function,
                       bool wireframe) {
    draw_list list;
    if (!function) return list;
    switch (*function) {
        case function_kind::quadratic: quadratic_surface(list, surface, wireframe); break;
        case function_kind::biquadratic: biquadratic_surface(list, surface, wireframe); break;
        case function_kind::rosenbrock: rosenbrock_surface(list, surface, wireframe); break;
    }
    return list;
}

}  // namespace relieflab
