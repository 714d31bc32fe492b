#pragma once
// What lies under the pointer: the pointer's ray through the scene meets
// the surface of the active function where the ray's height equals the
// function's value. The scene's unit coordinates are the function's
// divided by ExtentX1, ExtentX2 and TopLevel, as the renderer scales them.

#include <optional>

namespace relieflab {

// The points of the scene (unit coordinates) that one pixel shows, from its
// point on the near plane to its point on the far plane.
struct PointerRay {
    double near[3] = {};
    double far[3] = {};
};

struct SurfacePoint {
    double x1 = 0.0;
    double x2 = 0.0;
    double value = 0.0;
};

// The first point of the ray, going from the near plane, that lies on the
// graph of the target function within the height band the built surface
// covers (up to its top level); nothing when the ray passes the surface
// (the background), or before a surface is built. The crossing is found
// among kPickSamples even steps along the ray and refined by bisection.
std::optional<SurfacePoint> PickSurface(const PointerRay& ray);
inline constexpr int kPickSamples = 4096;

// The function coordinates of the ray's far end, where the pointer meets
// the background.
SurfacePoint FarPoint(const PointerRay& ray);

}  // namespace relieflab
