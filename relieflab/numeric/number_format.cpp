#include "numeric/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace relieflab {

// std::to_chars and std::from_chars, unlike printf and strtod, do not follow
// the C library's locale, which a window program sets from the environment.

std::string fixed_number_text(double v, int precision, int decimals) {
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

number_error parse_user_number(std::string_view text, double& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    // from_chars takes a minus sign but no plus sign.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.erase(0, 1);
    if (s.empty()) return number_error::not_a_number;
    double v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (ptr != end || ec == std::errc::invalid_argument) return number_error::not_a_number;
    if (ec == std::errc::result_out_of_range) {
        // Over- or underflow: the wider extended format tells which, and
        // beyond its range the sign of the exponent does.
        long double wide = 0;
        bool tiny;
        if (std::from_chars(s.data(), end, wide).ec == std::errc{}) {
            tiny = std::fabs(wide) < 1;
        } else {
            const std::size_t e = s.find_first_of("eE");
            tiny = e != std::string::npos && s.compare(e + 1, 1, "-") == 0;
        }
        return tiny ? number_error::too_small : number_error::too_large;
    }
    if (!std::isfinite(v)) return number_error::not_finite;
    out = v;
    return number_error::none;
}

std::string full_precision_text(double v) {
    // One spelling whatever the sign bit: some CSV readers take "nan" and
    // refuse "-nan".
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr;
    return std::string(buf, end);
}

std::string general_number_text(double v, int digits) {
    if (std::isnan(v)) return "nan";
    // printf's %g as the "C" locale writes it (to_chars' general format with
    // a precision is defined so).
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr);
}

std::string printable(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

}  // namespace relieflab
