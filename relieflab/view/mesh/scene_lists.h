#pragma once
// The fixed part of the 3-D picture as draw lists: the axes with their tick
// marks, and the surface of the problem's function from the built arrays
// (numeric/surface.h). Surface vertices are in function coordinates (x1,
// x2, value); the renderer divides them by the surface's extent_x1,
// extent_x2 and top_level. The axes are drawn in the unit coordinates
// themselves.
//
// Colours, line widths and the order of drawing:
//   x and y axes (1, 1, 0), z axis and ticks (1, 0, 0), width 2
//   ring outlines (1, 0.4, 1), width 2 (Rosenbrock 3)
//   faces and the biquadratic fine rings (0.5, 1.025, 1.5), which shows as
//   (0.5, 1, 1); the quadratic faces as outlines are (1, 0.4, 1), width 2.

#include <cstdint>
#include <optional>
#include <vector>

#include "numeric/problem.h"
#include "numeric/surface.h"
#include "view/mesh/draw_list.h"

namespace relieflab {

// point indices of a ring of ring_point_count points (0..240). The quadratic
// ring is points 0..half_ring, its last point equal to its first. The
// biquadratic ring holds its outer branch up to half_ring and its inner
// branch from there on; the Rosenbrock ring holds four arcs of a quarter
// each, meeting at quarter_ring, half_ring and three_quarter_ring.
inline constexpr int ring_last_point = ring_point_count - 1;        // 240
inline constexpr int half_ring = ring_last_point / 2;               // 120
inline constexpr int quarter_ring = ring_last_point / 4;            // 60
inline constexpr int three_quarter_ring = 3 * ring_last_point / 4;  // 180
// The quadratic surface: rings 0..10.
inline constexpr int quadratic_rings = 10;
// The biquadratic rings from this one outwards are closed across the x1
// axis where their inner branch ends.
inline constexpr int first_closed_ring = 6;
// grid cells -grid_centre..grid_centre-1 in each direction; the
// Rosenbrock grid spans half of that in x1.
inline constexpr int rosenbrock_grid_half = grid_centre / 2;  // 60

// Ring polylines are thinned before they are drawn: a vertex is left out
// where the polyline without it stays within this distance of it, measured
// in the unit cube that the scene scales the surface into (x1 / extent_x1,
// x2 / extent_x2, value / top_level). A unit of that cube spans at most about
// 410 pixels at 1920 x 1080 and zoom 1, so the thinned line lies within
// half a pixel of the full one.
inline constexpr double ring_tolerance = 1e-3;

// Polygon mode of the whole frame (outlines when `wireframe`), then the
// axes: x and y at height 0 (flat view: 0.8); the z axis and its ticks only
// in the perspective view.
draw_list axes_list(bool perspective, bool wireframe);

// The surface of `function` (none draws nothing) as `surface` holds it
// now. `wireframe` turns the quadratic faces into pink outlines; the other
// faces keep the frame's polygon mode. Filled, the grid faces of the biquadratic and Rosenbrock
// surfaces are merged where the surface is nearly flat (within a quarter
// of a percent of its height, and half the simplices' lift): the same
// cells covered, with far fewer triangles; and the biquadratic fine rings,
// which share the faces' colour, are drawn only where they leave the cells
// the faces cover. Outlined, every cell and every fine ring shows.
draw_list surface_list(const surface_samples& surface, std::optional<function_kind> function, bool wireframe);

// Everything that surface_list(surface, function, wireframe) reads, bit for
// bit: while it compares equal, a fresh list would equal the one built
// before, so a view may keep that one.
std::vector<std::uint64_t> surface_inputs_of(const surface_samples& surface,
                                             std::optional<function_kind> function, bool wireframe);

}  // namespace relieflab
