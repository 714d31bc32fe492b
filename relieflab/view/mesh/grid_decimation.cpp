#include "view/mesh/grid_decimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace relieflab {

namespace {

// The merged faces of append_merged_grid_faces. The grid is a square of
// grid_side x grid_side cells (grid index + grid_offset). Whether a
// triangle is cut is recorded at the middle point of its hypotenuse, which
// it shares with its neighbour across it, so that the two are cut
// together; the levels are marked from the smallest triangles up, which
// carries every cut up to the triangles that hold the cut halves.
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

    double z(int i, int j) const { return grid_value(surface_, i - grid_offset, j - grid_offset); }
    bool holds_surface(int i, int j) const {
        const int r = i - grid_offset, s = j - grid_offset;
        return std::abs(r) <= grid_centre && std::abs(s) <= grid_centre && grid_value(surface_, r, s) != 0.0;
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

}  // namespace

double grid_value(const surface_samples& surface, int r, int s) {
    return surface.grid[r + grid_centre][s + grid_centre];
}

bool cell_holds_surface(const surface_samples& surface, int r, int s) {
    return grid_value(surface, r, s) != 0.0 && grid_value(surface, r + 1, s) != 0.0 &&
           grid_value(surface, r + 1, s + 1) != 0.0 && grid_value(surface, r, s + 1) != 0.0;
}

bool face_cover::hides(double xa, double ya, double xb, double yb) const {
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

// Grid cells r in [r0, r1), s in [-grid_centre, grid_centre) at
// x = r g, y = y_scale s g; a cell with a zero corner holds no surface.
void append_grid_cells(draw_list& list, const surface_samples& surface, int r0, int r1, double y_scale) {
    const double g = surface.grid_step;
    list.begin(primitive_kind::quads);
    for (int r = r0; r < r1; ++r) {
        for (int s = -grid_centre; s < grid_centre; ++s) {
            if (!cell_holds_surface(surface, r, s)) continue;
            list.vertex(r * g, y_scale * s * g, grid_value(surface, r, s));
            list.vertex((r + 1) * g, y_scale * s * g, grid_value(surface, r + 1, s));
            list.vertex((r + 1) * g, y_scale * (s + 1) * g, grid_value(surface, r + 1, s + 1));
            list.vertex(r * g, y_scale * (s + 1) * g, grid_value(surface, r, s + 1));
        }
    }
    list.end();
}

void append_merged_grid_faces(draw_list& list, const surface_samples& surface, int r0, int r1, double y_scale,
                              double tolerance) {
    bisected_grid(surface, r0, r1, y_scale, tolerance).draw(list);
}

}  // namespace relieflab
