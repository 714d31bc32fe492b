#include "view/mesh/pick.h"

#include <cmath>

#include "numeric/problem.h"
#include "view/mesh/surface.h"

namespace relieflab {

namespace {

SurfacePoint Along(const PointerRay& ray, double t) {
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = ray.near[i] + t * (ray.far[i] - ray.near[i]);
    const double x1 = p[0] * ExtentX1, x2 = p[1] * ExtentX2;
    return {x1, x2, p[2] * TopLevel};
}

// Height of the ray above the surface at t, in function units.
double Above(const PointerRay& ray, double t, SurfacePoint* at = nullptr) {
    const SurfacePoint p = Along(ray, t);
    const double f = TargetValue(MakeVector(2, p.x1, p.x2));
    if (at) *at = {p.x1, p.x2, f};
    return p.value - f;
}

}  // namespace

std::optional<SurfacePoint> PickSurface(const PointerRay& ray) {
    if (ExtentX1 == 0.0 || ExtentX2 == 0.0 || TopLevel == 0.0) return std::nullopt;
    const double low = std::fmin(RingValues[0][0], TopLevel);
    const double high = std::fmax(RingValues[0][0], TopLevel);
    // The outermost rings and their outlines reach a little past the top
    // level.
    const double slack = (high - low) / 50.0;
    double t0 = 0.0;
    double h0 = Above(ray, t0);
    for (int i = 1; i <= kPickSamples; ++i) {
        const double t1 = static_cast<double>(i) / kPickSamples;
        const double h1 = Above(ray, t1);
        const bool crosses =
            std::isfinite(h0) && std::isfinite(h1) && (h1 == 0.0 || (h0 > 0.0) != (h1 > 0.0));
        if (crosses) {
            double a = t0, b = t1, ha = h0;
            for (int k = 0; k < 60; ++k) {
                const double m = (a + b) / 2.0;
                const double hm = Above(ray, m);
                if ((hm > 0.0) == (ha > 0.0)) {
                    a = m;
                    ha = hm;
                } else {
                    b = m;
                }
            }
            SurfacePoint hit;
            Above(ray, (a + b) / 2.0, &hit);
            if (hit.value >= low - slack && hit.value <= high + slack) return hit;
        }
        t0 = t1;
        h0 = h1;
    }
    return std::nullopt;
}

SurfacePoint FarPoint(const PointerRay& ray) {
    SurfacePoint p;
    Above(ray, 1.0, &p);
    return p;
}

}  // namespace relieflab
