#include "task/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace contourlab {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string format_general(long double x, char decimal_point, int digits) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (x == 0) return "0";
    digits = std::clamp(digits, 1, 18);

    // d.ddddde±x with digits-1 decimals: the rounded significand and exponent.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const auto e_pos = sci.find('e');
    int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
    std::string significand;
    for (char c : sci.substr(0, e_pos))
        if (is_digit(c)) significand += c;
    while (significand.size() > 1 && significand.back() == '0') significand.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= digits) {
        out += significand[0];
        if (significand.size() > 1) {
            out += decimal_point;
            out.append(significand, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        out += '0';
        out += decimal_point;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += significand;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (significand.size() <= whole) {
            out += significand;
            out.append(whole - significand.size(), '0');
        } else {
            out.append(significand, 0, whole);
            out += decimal_point;
            out.append(significand, whole);
        }
    }
    return out;
}

std::string format_exact(long double x) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::optional<long double> parse_real(std::string_view text, char decimal_point) {
    text = trim(text);
    // Check the shape first, so that from_chars never sees a text it would
    // read differently (hex digits, "inf", a leading '+').
    std::string normal;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') normal += '-';
        ++i;
    }
    std::size_t mantissa_digits = 0;
    bool point_seen = false;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            normal += text[i];
            ++mantissa_digits;
        } else if (text[i] == decimal_point && !point_seen) {
            normal += '.';
            point_seen = true;
        } else {
            break;
        }
    }
    if (mantissa_digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
        std::size_t exponent_digits = 0;
        for (; i < text.size() && is_digit(text[i]); ++i, ++exponent_digits) normal += text[i];
        if (exponent_digits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    long double value = 0;
    auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the extended range: overflow reads as infinity, underflow as 0,
        // as the usual text-to-float conversions do.
        value = std::strtold(normal.c_str(), nullptr);
    } else if (res.ec != std::errc() || res.ptr != normal.data() + normal.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !is_digit(text.front())) return std::nullopt;
    }
    std::int32_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace contourlab
