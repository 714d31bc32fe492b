#include "numeric/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace relieflab {

std::string FixedNumberText(double v, int precision, int decimals) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    precision = precision < 1 ? 1 : precision > 17 ? 17 : precision;
    decimals = decimals < 0 ? 0 : decimals > 17 ? 17 : decimals;
    char buf[64];
    if (v != 0.0 && std::fabs(v) >= std::pow(10.0, precision)) {
        std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
        return buf;
    }
    // Round to `precision` significant digits first, then show `decimals`.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    const double rounded = std::strtod(buf, nullptr);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    return buf;
}

std::string FullPrecisionText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace relieflab
