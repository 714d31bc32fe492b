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
        lens lens;
        lens.set_size(c.width, c.height);
        EXPECT_DOUBLE_EQ(lens.scale_x(), c.sx) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(lens.scale_y(), c.sy) << c.width << "x" << c.height;
        // A circle of the scene stays round: one unit is as many pixels across
        // as it is high.
        if (c.width > 0) {
            EXPECT_DOUBLE_EQ(lens.scale_x() * c.width, lens.scale_y() * c.height);
        }
    }
}

TEST(LensTest, ZoomStaysWithinItsLimits) {
    lens lens;
    lens.set_size(800, 400);
    lens.zoom_by(zoom_step);
    EXPECT_DOUBLE_EQ(lens.zoom(), zoom_step);
    EXPECT_DOUBLE_EQ(lens.scale_x(), 0.5 * zoom_step);
    for (int i = 0; i < 100; ++i) lens.zoom_by(zoom_step);
    EXPECT_DOUBLE_EQ(lens.zoom(), max_zoom);
    for (int i = 0; i < 100; ++i) lens.zoom_by(1 / zoom_step);
    EXPECT_DOUBLE_EQ(lens.zoom(), min_zoom);
    for (const double bad : {0.0, -2.0, double(NAN), double(INFINITY)}) lens.zoom_by(bad);
    EXPECT_DOUBLE_EQ(lens.zoom(), min_zoom);
    lens.reset_zoom();
    EXPECT_DOUBLE_EQ(lens.zoom(), 1.0);
}

}  // namespace
}  // namespace relieflab
