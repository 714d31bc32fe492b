#pragma once
// Surface builders: the problem's function sampled into level rings
// f(x1, x2) = L around its minimum (and, for the biquadratic and Rosenbrock
// functions, a rectangular grid of values), stored in the arrays of a
// surface_samples that the 3-D scene draws, together with the three divisors
// that scale the built surface into a unit cube.
//
// The level equation f(x1, x2) = L is quadratic in one unknown z:
//   quadratic    kind 1: x1 given, z = x2;  kind 2: x2 given, z = x1
//   biquadratic  kinds 1, 2: x1 given, z = x2^2 (outer / inner root)
//   Rosenbrock   kinds 1, 2: x1 given, z = x2   (+sqrt(D) / -sqrt(D))
// Every root that does not exist comes out as NaN (or 0 for the
// biquadratic function); nothing here traps on a floating-point fault.

#include <cstdint>
#include <string>

#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/vectors.h"

namespace relieflab {

inline constexpr int ring_slot_count = 16;       // rings 0..15
inline constexpr int ring_point_count = 241;     // points 0..240 of a ring
inline constexpr int fine_ring_slot_count = 50;  // fine rings 0..49 (0..48 used)
inline constexpr int grid_size = 241;            // the grid is 241 x 241
inline constexpr int grid_centre = 120;          // grid index of coordinate 0

// The minimum the last builder centred its rings on.
struct centre_point {
    double x1 = 0.0;
    double x2 = 0.0;
};

// A built surface: about 1.8 MB, so its owner keeps it on the heap. All
// zero until a builder fills it.
struct surface_samples {
    // Ring points (count 2, element 1 = x1, element 2 = x2); ring 0 is the
    // minimum repeated. The point (0, 0) is the empty point: no root there.
    fixed_vector ring_points[ring_slot_count][ring_point_count];
    double ring_values[ring_slot_count][ring_point_count] = {};
    // Extra rings of the biquadratic surface, between its rings 14 and 15.
    fixed_vector fine_ring_points[fine_ring_slot_count][ring_point_count];
    double fine_ring_values[fine_ring_slot_count][ring_point_count] = {};
    // Index of the outermost ring built: 10, 15 or 12.
    std::int32_t ring_count = 0;
    // Values on a grid, first index along x1, second along x2; index 120 is
    // coordinate 0; a value 0 marks a cell without surface.
    double grid[grid_size][grid_size] = {};
    // Spacing unit of the grid.
    double grid_step = 0.0;
    // The scene divides x1, x2 and the function value by these three numbers.
    double extent_x1 = 0.0;
    double extent_x2 = 0.0;
    double top_level = 0.0;
    centre_point centre;

    // The divisors are set: something has been built.
    bool scaled() const { return extent_x1 != 0.0 && extent_x2 != 0.0 && top_level != 0.0; }
};

// Zeroes every array and divisor, as before any build.
void reset_surface(surface_samples& surface);

// D = B^2 - 4AC of the level equation of the problem's function, for the
// given kind (1 or 2), known coordinate and level.
double level_discriminant(const problem& p, std::uint8_t kind, double coord, double level);
// The root of the level equation that the kind selects (see above).
double level_root(const problem& p, std::uint8_t kind, double coord, double level);

// Why a surface was not built.
enum class surface_refusal : std::uint8_t {
    none,
    // The quadratic's level curves are closed ellipses only when its
    // quadratic part is positive definite (a > 0 and 4ab > c^2, every
    // coefficient finite).
    open_level_curves,
    // A figure of the built surface came out as no finite number (the
    // centring run left the range of numbers, the levels overflowed): the
    // first of them in the order the runner prints them.
    centre,
    extent,
    top_level,
    grid_step,
};

// open_level_curves when the coefficients allow no surface, else none.
surface_refusal check_surface(const problem& p);
// The first figure of `surface` that is not a finite number, else none.
surface_refusal check_figures(const surface_samples& surface);
// The window's words for a refusal (empty for none).
std::string surface_refusal_text(surface_refusal refusal);
// surface_refusal_text(check_surface(p)).
std::string surface_problem(const problem& p);

// The three builders. Each runs a minimization of f (without constraints)
// from a fixed start point into `log` to find the centre, so each replaces
// the log.
//
// The quadratic rings: for ring d the level L = f(centre + (d, d)), and four
// arcs of 30 steps between the ends of the ellipse's axes: the upper arc
// from B to A (upper root, evenly in x1), the right arc from A to the
// reflection B' of B through the centre (right root, evenly in x2), and the
// reflections of both. A and B are the axis ends that bound the upper arc,
// found in closed form from the minimum and the axes of the ellipse, for
// every orientation. Returns false, building nothing and running nothing,
// when check_surface refuses the coefficients.
bool build_quadratic_surface(const problem& p, surface_samples& surface, step_log& log);
void build_biquadratic_surface(const problem& p, surface_samples& surface, step_log& log);
// The Rosenbrock centre is found by Newton's method, which tells `hooks`
// when it meets a singular matrix.
void build_rosenbrock_surface(const problem& p, surface_samples& surface, step_log& log,
                              const run_hooks& hooks = {});
// The builder of the problem's function; without one it builds nothing.
// Builds nothing when check_surface refuses the coefficients; a surface
// whose figures check_figures refuses is reset to nothing built. Returns
// why it was refused, or none.
surface_refusal try_build_surface(const problem& p, surface_samples& surface, step_log& log,
                                  const run_hooks& hooks = {});
// The same, with the refusal in the window's words (empty when built).
std::string build_surface(const problem& p, surface_samples& surface, step_log& log,
                          const run_hooks& hooks = {});

}  // namespace relieflab
