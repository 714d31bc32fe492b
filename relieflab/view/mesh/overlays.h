#pragma once
// What a run leaves on the surface, as draw lists in function coordinates
// (x1, x2, value), drawn after the surface in this order:
//   simplices of the two simplex methods, red outlines of width 2, each
//     triangle 1 above and then 1 below the surface at its vertices;
//   the start point's colour and width (black, 3), which the elements
//     after it inherit; the start point itself is the marker below;
//   the path up to the playback position in green, 2 above and then 2
//     below the surface, each step as ten straight pieces whose ends lie at
//     the function's own height, and the step ends as black points;
//   the trust region of a trust-region run around the point at the
//     playback position: a magenta ring of width 2 with the radius the log
//     keeps for that record, 2 above and then 2 below the surface, each
//     ring of ring_pieces straight pieces; then the path's last colour and
//     width again (black, 3), which the elements after it inherit;
//   the walls of the active constraints, each standing vertically through
//     the constraint's boundary in the x1-x2 plane across the height band of
//     the built surface: outlines in the first pass, filled faces (outlines
//     again in wireframe) in the second.
// The start marker is drawn last, in pixels on the screen around the
// projected start point, so that it keeps its size at every zoom.

#include <cstdint>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/session.h"
#include "numeric/step_log.h"
#include "numeric/surface.h"
#include "view/mesh/draw_list.h"

namespace relieflab {

// Path pieces per logged step.
inline constexpr int path_pieces = 10;
// Heights above the surface in function units: the path (and, negated,
// below it) and the simplices.
inline constexpr double path_lift = 2.0;
inline constexpr double simplex_lift = 1.0;

// Lines of the constraints' line table: i = -12..12 for the linear and quadratic
// walls' boundary; the bound walls span -10..10 extents sideways.
inline constexpr int line_table_half = 12;
inline constexpr int bound_wall_half = 10;

// What the window shows of the log: the path up to the playback position
// (when it shows the path), the simplices of the method that wrote it.
struct overlay_input {
    method_kind method = method_kind::steepest_descent;  // of the run in the log
    std::int32_t steps = 0;                              // playback position; limited to the log
    bool show_path = false;
    bool wireframe = false;
    double start_x1 = 0.0, start_x2 = 0.0, start_value = 0.0;  // the start display
};

// Simplices 0..steps of the log, only those its run wrote; heights from
// the problem's function.
void append_simplices(draw_list& list, const problem& p, const step_log& log, method_kind method,
                      std::int32_t steps);
// The path of the log's steps 1..steps from the start point, and the step
// ends.
void append_path(draw_list& list, const problem& p, const step_log& log, const overlay_input& in);

// Straight pieces of the trust region's ring.
inline constexpr int ring_pieces = 72;
inline constexpr rgb ring_colour = {1.0f, 0.0f, 1.0f};
// The ring of the trust region at the playback position (of a trust-region
// run whose path is shown; nothing otherwise).
void append_trust_region(draw_list& list, const problem& p, const step_log& log, const overlay_input& in);

// The height band that the constraint walls span: from the lowest value of
// the built surface (the minimum it is centred on) to a tenth of the band
// above its top level. Empty (low == high == 0) before a build.
struct height_band {
    double low = 0.0;
    double high = 0.0;
};
height_band wall_band(const surface_samples& surface);
// The walls of the active constraints.
void append_walls(draw_list& list, const constraint_set& constraints, const surface_samples& surface,
                  bool wireframe);

// All overlays of a session in their order.
draw_list overlay_list(const session& s, const overlay_input& in);

// The start marker around the origin in pixels (x right, y up): a cross
// with a white outline around black arms.
draw_list start_marker();
inline constexpr int marker_arm = 9;  // pixels from the centre to an arm's end

}  // namespace relieflab
