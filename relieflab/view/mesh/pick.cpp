#include "view/mesh/pick.h"

#include <cmath>

#include "numeric/problem.h"
#include "view/mesh/surface.h"

namespace relieflab {

namespace {

surface_point along(const pointer_ray& ray, double t) {
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = ray.near[i] + t * (ray.far[i] - ray.near[i]);
    const double x1 = p[0] * extent_x1, x2 = p[1] * extent_x2;
    return {x1, x2, p[2] * top_level};
}

// Height of the ray above the surface at t, in function units.
double above(const pointer_ray& ray, double t, surface_point* at = nullptr) {
    const surface_point p = along(ray, t);
    const double f = target_value(make_vector(2, p.x1, p.x2));
    if (at) *at = {p.x1, p.x2, f};
    return p.value - f;
}

}  // namespace

std::optional<surface_point> pick_surface(const pointer_ray& ray) {
    if (extent_x1 == 0.0 || extent_x2 == 0.0 || top_level == 0.0) return std::nullopt;
    const double low = std::fmin(ring_values[0][0], top_level);
    const double high = std::fmax(ring_values[0][0], top_level);
    // The outermost rings and their outlines reach a little past the top
    // level.
    const double slack = (high - low) / 50.0;
    double t0 = 0.0;
    double h0 = above(ray, t0);
    for (int i = 1; i <= pick_samples; ++i) {
        const double t1 = static_cast<double>(i) / pick_samples;
        const double h1 = above(ray, t1);
        const bool crosses =
            std::isfinite(h0) && std::isfinite(h1) && (h1 == 0.0 || (h0 > 0.0) != (h1 > 0.0));
        if (crosses) {
            double a = t0, b = t1, ha = h0;
            for (int k = 0; k < 60; ++k) {
                const double m = (a + b) / 2.0;
                const double hm = above(ray, m);
                if ((hm > 0.0) == (ha > 0.0)) {
                    a = m;
                    ha = hm;
                } else {
                    b = m;
                }
            }
            surface_point hit;
            above(ray, (a + b) / 2.0, &hit);
            if (hit.value >= low - slack && hit.value <= high + slack) return hit;
        }
        t0 = t1;
        h0 = h1;
    }
    return std::nullopt;
}

surface_point far_point(const pointer_ray& ray) {
    surface_point p;
    above(ray, 1.0, &p);
    return p;
}

}  // namespace relieflab
