/*
 * Finds where a pointer ray meets the problem's surface. The ray is sampled at pick_samples even
 * steps from near to far, and each sample's height is compared with the function's value beneath
 * it. The first interval whose height changes sign is refined by bisection. The hit is returned
 * only if its value lies within the surface's value range plus slack.
 */
#include "view/mesh/pick.h"

#include <cmath>

namespace relieflab {

namespace {

// The ray against the surface of one problem.
struct ray_on_surface {
    const problem& p;
    const surface_samples& surface;
    const pointer_ray& ray;

    surface_point along(double t) const {
        double q[3];
        for (int i = 0; i < 3; ++i) q[i] = ray.near[i] + t * (ray.far[i] - ray.near[i]);
        // Scene coordinates are scaled into function units: x by extent_x1, y by extent_x2 and z
        // by top_level.
        const double x1 = q[0] * surface.extent_x1, x2 = q[1] * surface.extent_x2;
        return {x1, x2, q[2] * surface.top_level};
    }

    // Height of the ray above the surface at t, in function units.
    double above(double t, surface_point* at = nullptr) const {
        const surface_point q = along(t);
        const double f = target_value(p, make_vector(2, q.x1, q.x2));
        if (at) *at = {q.x1, q.x2, f};
        return q.value - f;
    }
};

}  // namespace

std::optional<surface_point> pick_surface(const problem& p, const surface_samples& surface,
                                          const pointer_ray& ray) {
    if (!surface.scaled()) return std::nullopt;
    const ray_on_surface r{p, surface, ray};
    const double low = std::fmin(surface.ring_values[0][0], surface.top_level);
    const double high = std::fmax(surface.ring_values[0][0], surface.top_level);
    // The outermost rings and their outlines reach a little past the top
    // level.
    const double slack = (high - low) / 50.0;
    double t0 = 0.0;
    double h0 = r.above(t0);
    for (int i = 1; i <= pick_samples; ++i) {
        const double t1 = static_cast<double>(i) / pick_samples;
        const double h1 = r.above(t1);
        // A sign change, or an exact zero at the later sample, brackets a crossing; intervals with
        // a non-finite height are skipped.
        const bool crosses =
            std::isfinite(h0) && std::isfinite(h1) && (h1 == 0.0 || (h0 > 0.0) != (h1 > 0.0));
        if (crosses) {
            double a = t0, b = t1, ha = h0;
            // Sixty halvings shrink the interval within [0, 1] below double precision in t.
            for (int k = 0; k < 60; ++k) {
                const double m = (a + b) / 2.0;
                const double hm = r.above(m);
                if ((hm > 0.0) == (ha > 0.0)) {
                    a = m;
                    ha = hm;
                } else {
                    b = m;
                }
            }
            surface_point hit;
            r.above((a + b) / 2.0, &hit);
            // A crossing outside the band is rejected, and the search goes on with the following
            // samples.
            if (hit.value >= low - slack && hit.value <= high + slack) return hit;
        }
        t0 = t1;
        h0 = h1;
    }
    return std::nullopt;
}

surface_point far_point(const problem& p, const surface_samples& surface, const pointer_ray& ray) {
    surface_point q;
    ray_on_surface{p, surface, ray}.above(1.0, &q);
    return q;
}

}  // namespace relieflab
