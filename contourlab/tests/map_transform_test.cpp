/*
 * Tests map_transform, which maps world points to integer pixels and shown pixels back to world
 * points. Each case builds a transform from picture side, region size, pixel offset and, in one
 * test, a centre. It then checks to_pixel against the callable from for_lines, to_point against
 * truncate_digits, and on_picture against the picture bounds. to_pixel throws e_invalid_op where a
 * pixel would not fit in 64 bits, while the line callable clamps instead.
 */
#include "task/map_transform.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "algebra/float_faults.h"
#include "task/truncate_digits.h"

namespace contourlab {
namespace {

// The magnitude a clamped coordinate takes in the far-out cases below.
constexpr std::int32_t far = map_transform::pixel_limit;

struct pixel_case {
    const char* name;
    int side;
    long double area;
    point2 offset;
    long double x1, x2;
    pixel expected;
};

TEST(MapTransform, WorldPointsBecomePixels) {
    // With side 960 and area 15 the scale is 64 pixels per unit: x1 = 7.5 gives 480 + 480 = 960,
    // and x2 = 7.5 gives 480 - 480 = 0. With side 10 and area 10 the scale is 1, so 0.5 lands on
    // 5.5 and -1.5 on 6.5, and both round to 6.
    const pixel_case cases[] = {
        {"origin in the middle", 960, 15, {}, 0, 0, {480, 480}},
        {"upper right corner", 960, 15, {}, 7.5L, 7.5L, {960, 0}},
        {"lower left corner", 960, 15, {}, -7.5L, -7.5L, {0, 960}},
        {"x2 grows upwards", 10, 10, {}, 1, 2, {6, 3}},
        {"halves go to the even neighbour", 10, 10, {}, 0.5L, -1.5L, {6, 6}},
        {"negative halves too", 10, 10, {}, -0.5L, 0.5L, {4, 4}},
        {"offset moves x right and y down", 10, 10, {1, 2}, 0, 0, {6, 7}},
        {"far out: clamped, not wrapped", 960, 15, {}, 1e9L, -1e12L, {far, far}},
        {"far out on the other side", 960, 15, {}, -1e9L, 1e12L, {-far, -far}},
    };
    for (const pixel_case& c : cases) {
        const map_transform t(c.side, c.area, c.offset);
        EXPECT_EQ(t.to_pixel(c.x1, c.x2), c.expected) << c.name;
        // The line drawing's grouping of the sums gives the same pixels.
        EXPECT_EQ(t.for_lines()(c.x1, c.x2), c.expected) << c.name;
    }
}

// A region about a centre: the centre in the middle, the mapping's inverse
// back to the world point within a pixel, readouts rounded to the region's
// scale rather than the centre's.
TEST(MapTransform, ARegionAboutACentre) {
    // The scale is 1000 / 0.01 = 100000 pixels per unit, so -1.195 lies 0.005 * 100000 = 500
    // pixels right of the centre's 500, at the edge 1000.
    const map_transform t(1000, 0.01L, {}, {-1.2L, 1.44L});
    EXPECT_EQ(t.to_pixel(-1.2L, 1.44L), (pixel{500, 500}));
    EXPECT_EQ(t.to_pixel(-1.195L, 1.445L), (pixel{1000, 0}));
    EXPECT_EQ(t.for_lines()(-1.195L, 1.445L), (pixel{1000, 0}));
    // Column 250 of a shown side of 1000 is a quarter of the side left of the middle, a quarter of
    // the region 0.01, giving -1.2 - 0.0025; row 750 likewise gives 1.44 - 0.0025.
    const point2 back = t.to_point(250, 750, 1000);
    EXPECT_NEAR(static_cast<double>(back.x1), -1.2025, 1e-9);
    EXPECT_NEAR(static_cast<double>(back.x2), 1.4375, 1e-9);
    // Four digits of the point itself would read -1.202 and 1.437.
    EXPECT_NE(back.x1, truncate_digits(4, back.x1));
}

TEST(MapTransform, PointsBeyondThe64BitIntegersAreInvalidOperations) {
    constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct bad_case {
        const char* name;
        long double area;
        long double x1, x2;
    };
    const bad_case cases[] = {
        {"x beyond 2^63", 15, 1e20L, 0},
        {"y beyond -2^63", 15, 0, 1e20L},
        {"a coordinate that is not a number", 15, nan, 0},
        {"no region", 0, 0, 0},
        {"overflowing sum", 15, 1e4932L, 1e4932L},
    };
    // 64 (7.5 + x1) must stay below 2^63; edge - 2^-7 gives 2^63 - 1/2,
    // which rounds to 2^63.
    const long double edge = 0x1p63L / 64 - 7.5L;
    // Here 64 (7.5 + x1) is 2^63 - 64, which still fits, so the pixel is clamped rather than
    // thrown.
    EXPECT_EQ(map_transform(960, 15, {}).to_pixel(edge - 1, 0).x, far);
    // The last value gives 64 (7.5 + x1) = -2^63 - 64, just past the lower bound. Negating x1 for
    // x2 tests the same bounds on the y axis, since y runs against x2.
    for (long double x1 : {edge, edge - 0x1p-7L, -edge - 15 - 1}) {
        EXPECT_THROW(map_transform(960, 15, {}).to_pixel(x1, 0), e_invalid_op) << double(x1);
        EXPECT_THROW(map_transform(960, 15, {}).to_pixel(0, -x1), e_invalid_op) << double(x1);
    }
    for (const bad_case& c : cases) {
        const map_transform t(960, c.area, {});
        // The flags are cleared first so that the check below sees only what this call raised: the
        // throw must come without leaving invalid, divide-by-zero or overflow flags set.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_THROW(t.to_pixel(c.x1, c.x2), e_invalid_op) << c.name;
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << c.name;
        // A line's far-out point is only clamped.
        const pixel p = t.for_lines()(c.x1, c.x2);
        // At least one coordinate is pinned at plus or minus far, which on_picture rejects.
        EXPECT_TRUE((p.x == far || p.x == -far || p.y == far || p.y == -far)) << c.name;
        EXPECT_FALSE(t.on_picture(p)) << c.name;
    }
}

TEST(MapTransform, ShownPixelsBecomeWorldPointsCutToFourDigits) {
    const map_transform t(960, 15, {3, -4});  // the offset is not applied
    struct point_case {
        int x, y, shown_side;
        long double x1, x2;
    };
    // The centre is shown_side / 2 rounded down: for side 7 it is 3, so pixel 1 is 2 steps of 15/7
    // left of it and row 6 is 3 steps below it.
    const point_case cases[] = {
        {300, 300, 600, 0, 0},
        {0, 0, 600, -7.5L, 7.5L},
        {600, 600, 600, 7.5L, -7.5L},
        {1, 6, 7, 15 * -2.0L / 7, 15 * -3.0L / 7},  // -4.285, -6.428 after the cut
        {5, 5, 0, 0, 0},                            // nothing shown
    };
    for (const point_case& c : cases) {
        const point2 p = t.to_point(c.x, c.y, c.shown_side);
        EXPECT_EQ(p.x1, truncate_digits(4, c.x1)) << c.x << ',' << c.y << " on " << c.shown_side;
        EXPECT_EQ(p.x2, truncate_digits(4, c.x2)) << c.x << ',' << c.y << " on " << c.shown_side;
    }
}

TEST(MapTransform, OnlyPixelsOfThePictureAreOnIt) {
    const map_transform t(10, 10, {});
    // Valid pixels run from 0 to side - 1 in each coordinate.
    for (const pixel p : {pixel{0, 0}, pixel{9, 9}, pixel{0, 9}}) EXPECT_TRUE(t.on_picture(p));
    for (const pixel p : {pixel{-1, 0}, pixel{10, 5}, pixel{5, 10}, pixel{far, far}})
        EXPECT_FALSE(t.on_picture(p));
    // At side 20 the scale is 2: x = 10 + 2 = 12 and y = 10 - 4 = 6.
    EXPECT_EQ(t.with_side(20).to_pixel(1, 2), (pixel{12, 6}));
}

}  // namespace
}  // namespace contourlab
