#include "task/map_transform.h"

#include <algorithm>
#include <cmath>

#include "algebra/float_faults.h"
#include "task/truncate_digits.h"

namespace contourlab {

namespace {

// The nearest 64-bit integer, clamped; beyond the 64-bit integers (and for
// NaN) an invalid operation. The flags raised on the way to an unusable
// value belong to this fault and are lowered.
std::int32_t checked_coordinate(long double v) {
    // 2^63 - 1/2 is a long double and rounds (to even) up to 2^63.
    constexpr long double range = 0x1p63L;
    if (!(v >= -range && v < range - 0.5L)) {
        clear_float_faults();
        throw e_invalid_op();
    }
    return map_transform::clamped(v);
}

}  // namespace

pixel map_transform::to_pixel(long double x1, long double x2) const {
    const long double scale = static_cast<long double>(side_) / area_;
    const long double x = scale * (area_ / 2 + x1 + offset_.x1 - centre_.x1);
    const long double y = scale * (area_ / 2 - x2 + offset_.x2 + centre_.x2);
    return {checked_coordinate(x), checked_coordinate(y)};
}

map_transform::line_mapping map_transform::for_lines() const {
    line_mapping m;
    const long double half = area_ / 2;
    m.scale_ = static_cast<long double>(side_) / area_;
    m.left_ = half + offset_.x1 - centre_.x1;
    m.top_ = half + offset_.x2 + centre_.x2;
    return m;
}

point2 map_transform::to_point(int x, int y, int shown_side) const {
    if (shown_side <= 0) return {};
    const std::int64_t w = shown_side;
    const long double x1 = area_ * static_cast<long double>(x - w / 2) / w;
    const long double x2 = area_ * static_cast<long double>(w / 2 - y) / w;
    if (centre_.x1 == 0 && centre_.x2 == 0) return {truncate_digits(4, x1), truncate_digits(4, x2)};
    // About another centre the digits kept follow the region's side: a
    // readout shows four digits of the region's scale, not of the centre's.
    const long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(area_))) - 4);
    const auto kept = [unit](long double v) {
        return std::isfinite(unit) && unit > 0 ? std::round(v / unit) * unit : v;
    };
    return {kept(centre_.x1 + x1), kept(centre_.x2 + x2)};
}

}  // namespace contourlab
