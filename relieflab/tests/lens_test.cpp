// The lens in front of the projection: the aspect ratio for every view
// size and the zoom within its limits.

#include <gtest/gtest.h>

#include <cmath>

#include "view/mesh/lens.h"

namespace relieflab {
namespace {

TEST(LensTest, TheUnitSquareFillsTheShorterSide) {
    struct Case {
        int width, height;
        double sx, sy;
    };
    for (const Case& c :
         {Case{600, 600, 1, 1}, Case{1200, 600, 0.5, 1}, Case{300, 900, 1, 1.0 / 3}, Case{0, 600, 1, 1}}) {
        Lens lens;
        lens.SetSize(c.width, c.height);
        EXPECT_DOUBLE_EQ(lens.ScaleX(), c.sx) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(lens.ScaleY(), c.sy) << c.width << "x" << c.height;
        // A circle of the scene stays round: one unit is as many pixels across
        // as it is high.
        if (c.width > 0) {
            EXPECT_DOUBLE_EQ(lens.ScaleX() * c.width, lens.ScaleY() * c.height);
        }
    }
}

TEST(LensTest, ZoomStaysWithinItsLimits) {
    Lens lens;
    lens.SetSize(800, 400);
    lens.ZoomBy(kZoomStep);
    EXPECT_DOUBLE_EQ(lens.Zoom(), kZoomStep);
    EXPECT_DOUBLE_EQ(lens.ScaleX(), 0.5 * kZoomStep);
    for (int i = 0; i < 100; ++i) lens.ZoomBy(kZoomStep);
    EXPECT_DOUBLE_EQ(lens.Zoom(), kMaxZoom);
    for (int i = 0; i < 100; ++i) lens.ZoomBy(1 / kZoomStep);
    EXPECT_DOUBLE_EQ(lens.Zoom(), kMinZoom);
    for (const double bad : {0.0, -2.0, double(NAN), double(INFINITY)}) lens.ZoomBy(bad);
    EXPECT_DOUBLE_EQ(lens.Zoom(), kMinZoom);
    lens.ResetZoom();
    EXPECT_DOUBLE_EQ(lens.Zoom(), 1.0);
}

}  // namespace
}  // namespace relieflab
