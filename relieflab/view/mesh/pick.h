#pragma once
// What lies under the pointer: the pointer's ray through the scene meets
// the surface of the problem's function where the ray's height equals the
// function's value. The scene's unit coordinates are the function's
// divided by the built surface's extent_x1, extent_x2 and top_level, as the
// renderer scales them.

#include <optional>

#include "numeric/problem.h"
#include "numeric/surface.h"

namespace relieflab {

// The points of the scene (unit coordinates) that one pixel shows, from its
// point on the near plane to its point on the far plane.
struct pointer_ray {
    double near[3] = {};
    double far[3] = {};
};

struct surface_point {
    double x1 = 0.0;
    double x2 = 0.0;
    double value = 0.0;
};

// The first point of the ray, going from the near plane, that lies on the
// graph of the problem's function within the height band the built surface
// covers (up to its top level); nothing when the ray passes the surface
// (the background), or before a surface is built. The crossing is found
// among pick_samples even steps along the ray and refined by bisection.
std::optional<surface_point> pick_surface(const problem& p, const surface_samples& surface,
                                          const pointer_ray& ray);
inline constexpr int pick_samples = 4096;

// The function coordinates of the ray's far end, where the pointer meets
// the background.
surface_point far_point(const problem& p, const surface_samples& surface, const pointer_ray& ray);

}  // namespace relieflab
