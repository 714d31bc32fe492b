#pragma once
// Between the world plane and the square picture of the map.
//
// The picture has side N pixels and shows a square region of side S about
// the centre (c1, c2); the region's offset (o1, o2) moves it further. A
// world point (x1, x2) lies at
//     x = N / S * (S / 2 + x1 + o1 - c1),   y = N / S * (S / 2 - x2 + o2 + c2),
// so x1 grows to the right, x2 upwards, and with no offset the centre sits
// in the middle of the picture (the origin, with the centre (0, 0), where
// the subtraction and addition of zero change no bit). Pixels are the
// nearest integers (halves to even). Back from a picture shown with side W
// (zoomed or shrunk), the pixel (X, Y) is the world point
// S (X - W div 2) / W + c1, S (W div 2 - Y) / W + c2. About the centre
// (0, 0) each is cut to four digits as every readout is; about another
// centre each is rounded to 10^(floor(lg S) - 4), so that a zoomed region
// still reads to a fraction of a pixel. The offset is not applied there.

#include <cstdint>

#include "functions/objective_function.h"
#include "task/map_view.h"

namespace contourlab {

class map_transform {
public:
    // Pixel coordinates are clamped to +-pixel_limit: a point that far out
    // lies outside any picture, and drawing keeps to exact integer
    // geometry.
    static constexpr std::int32_t pixel_limit = std::int32_t{1} << 24;

    map_transform() = default;
    map_transform(int side, long double area, point2 offset, point2 centre = {})
        : side_(side), area_(area), offset_(offset), centre_(centre) {}

    int side() const { return side_; }
    long double area() const { return area_; }
    point2 offset() const { return offset_; }
    point2 centre() const { return centre_; }
    // The same region on a picture of another side.
    map_transform with_side(int side) const { return {side, area_, offset_, centre_}; }

    // The pixel of a world point, each coordinate clamped to
    // +-pixel_limit. When a coordinate is not a number or lies beyond the
    // 64-bit integers this is an invalid operation: e_invalid_op is thrown,
    // with the floating-point flags lowered.
    pixel to_pixel(long double x1, long double x2) const;

    // The pixel of a point of a level line: the same mapping with the sums
    // grouped as the line drawing forms them, (S / 2 + o1 - c1 + x1) N / S
    // and (-x2 + (S / 2 + o2 + c2)) N / S. Never throws: a coordinate that is not a
    // number or lies far out goes to the clamp. May leave overflow or
    // invalid flags raised for far-out points; the caller lowers them.
    class line_mapping {
    public:
        // Inline: the line drawing maps every point of every line.
        pixel operator()(long double x1, long double x2) const {
            return {clamped((left_ + x1) * scale_), clamped((-x2 + top_) * scale_)};
        }

    private:
        friend class map_transform;
        long double scale_ = 0;  // N / S
        long double left_ = 0;   // S / 2 + o1 - c1
        long double top_ = 0;    // S / 2 + o2 + c2
    };
    line_mapping for_lines() const;

    // The world point under (x, y) of the picture shown with side W; (0, 0)
    // when W is not positive.
    point2 to_point(int x, int y, int shown_side) const;

    // Whether the pixel lies on the N x N picture.
    bool on_picture(pixel p) const { return p.x >= 0 && p.y >= 0 && p.x < side_ && p.y < side_; }

public:
    // The nearest integer (halves to even) clamped to +-pixel_limit; NaN
    // and infinities land on the limit too.
    static std::int32_t clamped(long double v) {
        constexpr long double limit = pixel_limit;
        if (!(v >= -limit)) return -pixel_limit;
        if (v > limit) return pixel_limit;
        // With 2^63 added the 64-bit significand keeps no fraction bits, so
        // the addition itself rounds (to even, in the default rounding). The
        // library's nearbyint saves and restores the floating-point
        // environment on every call: far too slow for every point.
        constexpr long double shift = 0x1p63L;
        return static_cast<std::int32_t>(v >= 0 ? (v + shift) - shift : -((-v + shift) - shift));
    }

private:
    int side_ = 0;
    long double area_ = 0;
    point2 offset_;
    point2 centre_;
};

}  // namespace contourlab
