// What lies under the pointer: a ray through the scene meets the built
// surface at its first crossing with the graph of the function; a ray that
// passes the surface meets nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/problem.h"
#include "numeric/surface.h"
#include "surface_fixture.h"
#include "view/mesh/pick.h"

namespace relieflab {
namespace {

class PickTest : public testing::SurfaceState {
protected:
    // The ray from (x1, x2, v) to (y1, y2, w), given in function
    // coordinates.
    pointer_ray ray(double x1, double x2, double v, double y1, double y2, double w) {
        pointer_ray ray;
        const double from[3] = {x1 / surface.extent_x1, x2 / surface.extent_x2, v / surface.top_level};
        const double to[3] = {y1 / surface.extent_x1, y2 / surface.extent_x2, w / surface.top_level};
        for (int i = 0; i < 3; ++i) {
            ray.near[i] = from[i];
            ray.far[i] = to[i];
        }
        return ray;
    }
    std::optional<surface_point> pick(const pointer_ray& ray) const {
        return pick_surface(problem, surface, ray);
    }
};

TEST_F(PickTest, NothingBeforeASurfaceIsBuilt) {
    problem.function = function_kind::quadratic;
    pointer_ray ray;
    ray.near[2] = 1;
    ray.far[2] = -1;
    EXPECT_FALSE(pick(ray));
}

// Straight down through a point of the surface (the flat view), and
// across the biquadratic's two valleys and the ridge between them: the hit
// is where the ray first meets the graph.
TEST_F(PickTest, FirstCrossingFromTheViewer) {
    build(function_kind::quadratic);
    auto hit = pick(ray(-3.0, -4.0, 2 * surface.top_level, -3.0, -4.0, -2 * surface.top_level));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x1, -3.0, 1e-9);
    EXPECT_NEAR(hit->x2, -4.0, 1e-9);
    EXPECT_NEAR(hit->value, value(-3.0, -4.0), 1e-6);

    build(function_kind::biquadratic);
    // Along x2 = 2.1 the function is 6 x1^4 - 26.58 x1^2 + 1.45: two valleys
    // of about -28 at x1 = -1.49 and 1.49 with a ridge of 1.45 between them.
    // A level ray at height -10 from one valley's bottom to the other's
    // meets the graph on the inner slope of the valley it starts in, where
    // x1^2 = (26.58 - sqrt(26.58^2 - 24 * 11.45)) / 12.
    const double x = std::sqrt((26.58 - std::sqrt(26.58 * 26.58 - 24 * 11.45)) / 12);
    for (const double dir : {1.0, -1.0}) {
        hit = pick(ray(-1.49 * dir, 2.1, -10.0, 1.49 * dir, 2.1, -10.0));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->x1, -x * dir, 2e-3);
        EXPECT_NEAR(hit->value, -10.0, 1e-6);
    }
}

TEST_F(PickTest, RaysPastTheSurfaceMeetNothing) {
    build(function_kind::quadratic);
    // Far outside the outer ring the function lies far above the top level:
    // a ray down there meets the graph only beyond the built surface.
    EXPECT_FALSE(pick(ray(40.0, 40.0, 2 * surface.top_level, 40.0, 40.0, -2 * surface.top_level)));
    // Above the surface all the way.
    EXPECT_FALSE(pick(ray(-10.0, -10.0, 3 * surface.top_level, 10.0, 10.0, 3 * surface.top_level)));
    // The far end of such a ray, for the pointer readout.
    const surface_point far = far_point(problem, surface, ray(0.0, 0.0, 0.0, 5.0, -1.0, 3.0));
    EXPECT_NEAR(far.x1, 5.0, 1e-9);
    EXPECT_NEAR(far.x2, -1.0, 1e-9);
    EXPECT_NEAR(far.value, value(5.0, -1.0), 1e-9);
}

}  // namespace
}  // namespace relieflab
