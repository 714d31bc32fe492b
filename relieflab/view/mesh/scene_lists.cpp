#include "view/mesh/scene_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "view/mesh/grid_decimation.h"
#include "view/mesh/overlays.h"
#include "view/mesh/polyline.h"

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
        append_grid_cells(list, surface, r0, r1, y_scale);
    } else {
        append_merged_grid_faces(list, surface, r0, r1, y_scale, merge_tolerance(surface));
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

template <typename T>
void append_bits(std::vector<std::uint64_t>& out, const T& value) {
    out.push_back(std::bit_cast<std::uint64_t>(static_cast<double>(value)));
}

}  // namespace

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

draw_list axes_list(bool perspective, bool wireframe) {
    draw_list list;
    list.set_faces(wireframe ? face_mode::outline : face_mode::filled);
    constexpr double axis_end = 1.6;
    constexpr double tick = 0.02;  // half length of a tick mark
    constexpr int ticks = 15;      // ticks at i/10, i = -15..15
    const double z0 = perspective ? 0.0 : 0.8;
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
    if (perspective) {
        list.vertex(0.0, 0.0, -axis_end);
        list.vertex(0.0, 0.0, axis_end);
    }
    for (int i = -ticks; i <= ticks; ++i) {
        const double t = i / 10.0;
        list.vertex(t, -tick, z0);
        list.vertex(t, tick, z0);
        list.vertex(-tick, t, z0);
        list.vertex(tick, t, z0);
        if (perspective) {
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
