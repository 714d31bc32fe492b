#include "numeric/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace relieflab {

// std::to_chars and std::from_chars, unlike printf and strtod, do not follow
// the C library's locale, which a window program sets from the environment.

std::string FixedNumberText(double v, int precision, int decimals) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    precision = std::clamp(precision, 1, 17);
    decimals = std::clamp(decimals, 0, 17);
    char buf[400];
    if (v != 0.0 && std::fabs(v) >= std::pow(10.0, precision)) {
        auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1).ptr;
        std::replace(buf, end, 'e', 'E');
        return std::string(buf, end);
    }
    // Round to `precision` significant digits first, then show `decimals`.
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1).ptr;
    double rounded = 0;
    std::from_chars(buf, end, rounded);
    end = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals).ptr;
    return std::string(buf, end);
}

std::string FullPrecisionText(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr;
    return std::string(buf, end);
}

}  // namespace relieflab
