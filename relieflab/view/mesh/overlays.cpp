#include "view/mesh/overlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace relieflab {

namespace {

double value(const problem& p, double x1, double x2) { return target_value(p, make_vector(2, x1, x2)); }

// Steps of the log that exist: the playback position within its run.
std::int32_t logged_steps(const step_log& log, std::int32_t steps) {
    return std::clamp<std::int32_t>(steps, 0, std::clamp<std::int32_t>(log.step_count, 0, step_log_size - 1));
}

// The wall rows between `low` and `high`: the band's ends and, between
// them, every multiple of the top level, so that the lattice of a wall
// keeps its lines at the heights of whole surface heights.
std::vector<double> wall_rows(const height_band& band, double top_level) {
    std::vector<double> rows{band.low};
    constexpr int max_rows = 2 * line_table_half;
    double spacing = std::fabs(top_level);
    if (!(spacing > 0.0) || (band.high - band.low) / spacing > max_rows)
        spacing = (band.high - band.low) / max_rows;
    if (spacing > 0.0) {
        for (double z = (std::floor(band.low / spacing) + 1.0) * spacing; z < band.high; z += spacing)
            if (z > band.low) rows.push_back(z);
    }
    rows.push_back(band.high);
    return rows;
}

// A wall through the boundary points (x[i], y[i]), i = 0..n-1, as one
// quadrilateral per boundary piece and row, corners in the order
// (bottom, next bottom, next top, top) or, for the bound walls,
// (bottom, top, next top, next bottom).
void wall_quads(draw_list& list, const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>& rows, bool bound_order) {
    list.begin(primitive_kind::quads);
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
            const double z0 = rows[j], z1 = rows[j + 1];
            if (bound_order) {
                list.vertex(x[i], y[i], z0);
                list.vertex(x[i], y[i], z1);
                list.vertex(x[i + 1], y[i + 1], z1);
                list.vertex(x[i + 1], y[i + 1], z0);
            } else {
                list.vertex(x[i], y[i], z0);
                list.vertex(x[i + 1], y[i + 1], z0);
                list.vertex(x[i + 1], y[i + 1], z1);
                list.vertex(x[i], y[i], z1);
            }
        }
    }
    list.end();
}

// The style of a wall in one of the two passes: outlines in the first pass
// (and in both when faces are wireframes), filled faces otherwise.
void wall_style(draw_list& list, int pass, bool wireframe, rgb line, rgb fill) {
    if (pass == 0 || wireframe) {
        list.set_faces(face_mode::outline);
        list.line_width(2.0f);
        list.colour(line.r, line.g, line.b);
    } else {
        list.set_faces(face_mode::filled);
        list.colour(fill.r, fill.g, fill.b);
        list.line_width(1.0f);
    }
}

// Where the wall of a bound A x = C stands: x = C / A; none for A = 0.
bool bound_position(const constraint_record& bound, double& at) {
    at = bound.c / bound.a;
    return std::isfinite(at);
}

}  // namespace

void append_simplices(draw_list& list, const problem& p, const step_log& log, method_kind method,
                      std::int32_t steps) {
    const std::int32_t last = std::min(steps, log.simplex_count - 1);
    const bool simplex_method = method == method_kind::regular_simplex || method == method_kind::nelder_mead;
    if (!simplex_method || steps <= 0 || last < 0) return;
    list.colour(1.0f, 0.0f, 0.0f);
    list.line_width(2.0f);
    list.set_faces(face_mode::outline);  // stays so for the rest of the frame
    for (const double lift : {simplex_lift, -simplex_lift}) {
        list.begin(primitive_kind::triangles);
        for (std::int32_t j = 0; j <= last; ++j)
            for (const fixed_vector& v : log.simplices[static_cast<std::size_t>(j)])
                list.vertex(v(1), v(2), target_value(p, v) + lift);
        list.end();
    }
}

void append_path(draw_list& list, const problem& p, const step_log& log, const overlay_input& in) {
    list.colour(0.0f, 1.0f, 0.0f);
    if (!in.show_path) return;
    const std::int32_t steps = logged_steps(log, in.steps);
    const auto& records = log.records;
    for (const double lift : {path_lift, -path_lift}) {
        list.begin(primitive_kind::line_strip);
        list.vertex(in.start_x1, in.start_x2, in.start_value);
        for (std::int32_t i = 1; i <= steps; ++i) {
            const step_record& a = records[static_cast<std::size_t>(i - 1)];
            const step_record& b = records[static_cast<std::size_t>(i)];
            for (int t = 0; t <= path_pieces; ++t) {
                const double share = static_cast<double>(t) / path_pieces;
                const double q1 = a.x1 + share * (b.x1 - a.x1);
                const double q2 = a.x2 + share * (b.x2 - a.x2);
                list.vertex(q1, q2, value(p, q1, q2) + lift);
            }
        }
        list.end();
    }
    list.colour(0.0f, 0.0f, 0.0f);
    list.line_width(3.0f);
    list.begin(primitive_kind::points);
    for (const double lift : {path_lift, -path_lift})
        for (std::int32_t i = 1; i <= steps; ++i) {
            const step_record& r = records[static_cast<std::size_t>(i)];
            list.vertex(r.x1, r.x2, value(p, r.x1, r.x2) + lift);
        }
    list.end();
}

void append_trust_region(draw_list& list, const problem& p, const step_log& log, const overlay_input& in) {
    if (!in.show_path || in.method != method_kind::trust_region) return;
    const std::int32_t at = logged_steps(log, in.steps);
    if (at >= log.region_count) return;
    const double radius = log.regions[static_cast<std::size_t>(at)];
    const step_record& centre = log.records[static_cast<std::size_t>(at)];
    if (!(radius > 0.0) || !std::isfinite(radius)) return;
    list.colour(ring_colour.r, ring_colour.g, ring_colour.b);
    list.line_width(2.0f);
    constexpr double turn = 6.283185307179586476925;
    for (const double lift : {path_lift, -path_lift}) {
        list.begin(primitive_kind::line_strip);
        for (int k = 0; k <= ring_pieces; ++k) {
            // The last point is the first again: the angle from the index,
            // not summed up.
            const double angle = turn * (k % ring_pieces) / ring_pieces;
            const double q1 = centre.x1 + radius * std::cos(angle);
            const double q2 = centre.x2 + radius * std::sin(angle);
            list.vertex(q1, q2, value(p, q1, q2) + lift);
        }
        list.end();
    }
    // What the path leaves for the elements after it.
    list.colour(0.0f, 0.0f, 0.0f);
    list.line_width(3.0f);
}

height_band wall_band(const surface_samples& surface) {
    if (surface.top_level == 0.0) return {};
    const double top = surface.top_level;
    double low = surface.ring_values[0][0];  // the value at the minimum
    if (!std::isfinite(low) || low > top) low = std::min(0.0, top);
    return {low, top + (top - low) / 10.0};
}

void append_walls(draw_list& list, const constraint_set& constraints, const surface_samples& surface,
                  bool wireframe) {
    const std::uint16_t active = constraints.active;
    if (active == 0) return;
    const std::vector<double> rows = wall_rows(wall_band(surface), surface.top_level);
    const constraint_line_table table = line_table_of(constraints);
    std::vector<double> line_x, line_y, curve_x, curve_y;
    for (int i = -line_table_half; i <= line_table_half; ++i) {
        line_x.push_back(table[static_cast<std::size_t>(i + line_table_half)][0]);
        line_y.push_back(i);
        curve_x.push_back((i * i * i) / 250.0);
        curve_y.push_back(table[static_cast<std::size_t>(i + line_table_half)][1]);
    }
    std::vector<double> across_x2, across_x1, x1_at, x2_at;
    double b1 = 0.0, b2 = 0.0;
    const bool x1_wall = bound_position(constraints.x1_bound, b1);
    const bool x2_wall = bound_position(constraints.x2_bound, b2);
    for (int i = -bound_wall_half; i <= bound_wall_half; ++i) {
        across_x2.push_back(i * surface.extent_x2);
        across_x1.push_back(i * surface.extent_x1);
        x1_at.push_back(b1);
        x2_at.push_back(b2);
    }
    for (int pass = 0; pass <= 1; ++pass) {
        if (active & linear_flag) {
            wall_style(list, pass, wireframe, {0.0f, 0.5f, 1.0f}, {0.9f, 0.5f, 0.7f});
            wall_quads(list, line_x, line_y, rows, false);
        }
        if (active & quadratic_flag) {
            wall_style(list, pass, wireframe, {0.2f, 0.2f, 0.2f}, {0.4f, 0.5f, 1.0f});
            wall_quads(list, curve_x, curve_y, rows, false);
        }
        if ((active & x1_bound_flag) && x1_wall) {
            wall_style(list, pass, wireframe, {0.8f, 0.3f, 0.1f}, {1.0f, 0.5f, 0.3f});
            wall_quads(list, x1_at, across_x2, rows, true);
        }
        // The bound on x2 keeps the style that the element before it left.
        if ((active & x2_bound_flag) && x2_wall) wall_quads(list, across_x1, x2_at, rows, true);
    }
}

draw_list overlay_list(const session& s, const overlay_input& in) {
    draw_list list;
    append_simplices(list, s.problem, s.log(), in.method, in.steps);
    // The start point's colour and width stay for what follows it.
    list.colour(0.0f, 0.0f, 0.0f);
    list.line_width(3.0f);
    append_path(list, s.problem, s.log(), in);
    append_trust_region(list, s.problem, s.log(), in);
    append_walls(list, s.constraints, s.surface(), in.wireframe);
    return list;
}

draw_list start_marker() {
    draw_list list;
    const double arm = marker_arm;
    auto cross = [&list](double a) {
        list.begin(primitive_kind::lines);
        list.vertex(-a, -a, 0.0);
        list.vertex(a, a, 0.0);
        list.vertex(-a, a, 0.0);
        list.vertex(a, -a, 0.0);
        list.end();
    };
    list.colour(1.0f, 1.0f, 1.0f);
    list.line_width(6.0f);
    cross(arm + 1.0);
    list.colour(0.0f, 0.0f, 0.0f);
    list.line_width(3.0f);
    cross(arm);
    return list;
}

}  // namespace relieflab
