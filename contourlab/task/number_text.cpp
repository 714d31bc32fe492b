#include "task/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>
#include <stdlib.h>

namespace contourlab {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- decimal digits of an 80-bit real ---------------------------------------
//
// Rounded to a number of digits (the general format) and the shortest that
// reads back (the exact format), both with 128-bit integer arithmetic in the
// common range and the standard library's to_chars outside it.
//
// A normal long double is x = m 2^e with a 64-bit significand m (its top bit
// set). Every real strictly between the midpoints to its neighbours reads
// back as x, and so do the midpoints themselves when m is even (reading
// rounds ties to even). Below a power of two the lower neighbour is half as
// far. Scaled by 4 so that the midpoints are integers:
//     x = 4m 2^(e-2),  upper bound (4m + 2) 2^(e-2),  lower (4m - 2 or 4m - 1) 2^(e-2).
// Multiplied by 10^k these become vr, vp, vm. For 2^-17 <= |x| < 2^63
// (e - 2 from -82 to -3) a k with 10^k > 10 2^(2-e) leaves the interval at
// least 30 units wide, so at least one digit is removed below (the last
// one removed rounds the result), while 4m 5^k still fits 128 bits: the
// scaled values are exact quotients (4m...) 5^k / 2^(2-e-k), and their
// floors and whether they were exact follow from shifts. Digits are then
// removed from the right as long as a multiple of ten stays inside the
// interval (the method of Ryu, Adams 2018, in its general form that tracks
// the exactness of the removed digits); the last removed digit rounds the
// result to the nearest, ties to even. This gives the digits std::to_chars
// gives, in a fraction of its time, which matters when a million
// coordinates are written.

namespace {

__extension__ typedef unsigned __int128 u128;  // g++ and clang: 128-bit products

constexpr std::uint64_t pow5[] = {1ull,
                                  5ull,
                                  25ull,
                                  125ull,
                                  625ull,
                                  3125ull,
                                  15625ull,
                                  78125ull,
                                  390625ull,
                                  1953125ull,
                                  9765625ull,
                                  48828125ull,
                                  244140625ull,
                                  1220703125ull,
                                  6103515625ull,
                                  30517578125ull,
                                  152587890625ull,
                                  762939453125ull,
                                  3814697265625ull,
                                  19073486328125ull,
                                  95367431640625ull,
                                  476837158203125ull,
                                  2384185791015625ull,
                                  11920928955078125ull,
                                  59604644775390625ull,
                                  298023223876953125ull,
                                  1490116119384765625ull,
                                  7450580596923828125ull};

// v div 10, with v mod 10 in rem, by 64-bit operations (a 128-bit division
// is a library call): v = hi 2^64 + lo and 2^64 = 10 * 1844674407370955161 + 6.
u128 div10(u128 v, unsigned& rem) {
    if (!(v >> 64)) {
        const auto lo = static_cast<std::uint64_t>(v);
        rem = static_cast<unsigned>(lo % 10);
        return lo / 10;
    }
    const auto hi = static_cast<std::uint64_t>(v >> 64), lo = static_cast<std::uint64_t>(v);
    const std::uint64_t q_hi = hi / 10, r_hi = hi % 10;
    const std::uint64_t t = r_hi * 6 + lo % 10;
    const std::uint64_t q_lo = r_hi * 1844674407370955161ull + lo / 10 + t / 10;
    rem = static_cast<unsigned>(t % 10);
    return (u128{q_hi} << 64) | q_lo;
}

// The significand m of |x| = m 2^(2 - n), when x is normal and
// 2^-17 <= |x| < 2^63 (n from 3 to 82).
bool split_in_range(long double x, std::uint64_t& m, int& n) {
    static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended reals");
    std::uint16_t sign_exponent;
    std::memcpy(&m, &x, sizeof m);
    std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&x) + sizeof m, sizeof sign_exponent);
    const int biased = sign_exponent & 0x7fff;
    if (biased == 0 || biased == 0x7fff || !(m >> 63)) return false;
    n = 16383 + 63 + 2 - biased;
    return n >= 3 && n <= 82;
}

// The shortest digits of |x| (value digits 10^exponent10), or false when x
// lies outside the range described above (or is zero, not finite or not normal).
bool shortest_digits(long double x, u128& digits, int& exponent10) {
    std::uint64_t m;
    int n;  // 2 - e
    if (!split_in_range(x, m, n)) return false;

    const int k = ((n * 78913) >> 18) + 2;  // floor(n log10 2) + 2
    const int shift = n - k;
    const u128 scale = pow5[k];
    const u128 mv = u128{m} << 2;
    const bool accept_bounds = (m & 1) == 0;
    const u128 lower_gap = m == std::uint64_t{1} << 63 ? 1 : 2;
    const u128 below = (u128{1} << shift) - 1;
    const u128 r = mv * scale, p = r + 2 * scale, q = r - lower_gap * scale;
    u128 vr = r >> shift, vp = p >> shift, vm = q >> shift;
    bool vr_exact = (r & below) == 0;
    bool vm_exact = accept_bounds && (q & below) == 0;
    if (!accept_bounds && (p & below) == 0) --vp;  // the upper bound itself reads as the neighbour

    int removed = 0;
    unsigned last = 0;
    const auto remove = [&](u128 vp10, u128 vm10, unsigned vm_digit) {
        unsigned vr_digit;
        const u128 vr10 = div10(vr, vr_digit);
        vm_exact = vm_exact && vm_digit == 0;
        vr_exact = vr_exact && last == 0;
        last = vr_digit;
        vr = vr10;
        vp = vp10;
        vm = vm10;
        ++removed;
    };
    for (;;) {
        unsigned vp_digit, vm_digit;
        const u128 vp10 = div10(vp, vp_digit), vm10 = div10(vm, vm_digit);
        if (vp10 <= vm10) break;
        remove(vp10, vm10, vm_digit);
    }
    // The lower bound is exact and allowed: trailing zeros of it may go too.
    while (vm_exact) {
        unsigned vp_digit, vm_digit;
        const u128 vm10 = div10(vm, vm_digit);
        if (vm_digit != 0) break;
        remove(div10(vp, vp_digit), vm10, vm_digit);
    }
    if (vr_exact && last == 5 && (vr & 1) == 0) last = 4;  // exactly half way: to even
    digits = vr + (((vr == vm) && (!accept_bounds || !vm_exact)) || last >= 5);
    exponent10 = removed - k;
    return true;
}

// |x| rounded to `digits` significant digits (1 to 18), to the nearest and
// ties to even, as q 10^(exponent - digits + 1) with 10^(digits-1) <= q <
// 10^digits; false outside the range above. |x| 10^t is m 5^t / 2^(n-2-t),
// exact in 128 bits for the t needed there.
bool rounded_digits(long double x, int digits, std::uint64_t& q, int& exponent) {
    static constexpr std::uint64_t pow10[] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull};
    std::uint64_t m;
    int n;
    if (!split_in_range(x, m, n)) return false;
    // 2^b <= |x| < 2^(b+1): the decimal exponent is floor(b log10 2) or one more.
    const int b = 65 - n;
    int e10 = (b * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt, ++e10) {
        const int t = digits - 1 - e10;
        const int shift = n - 2 - t;
        if (t < 0 || t > 27 || shift < 1) return false;
        const u128 product = u128{m} * pow5[t];
        u128 whole = product >> shift;
        if (whole >= pow10[digits]) continue;  // the exponent is one more
        const u128 rest = product & ((u128{1} << shift) - 1), half = u128{1} << (shift - 1);
        if (rest > half || (rest == half && (whole & 1))) ++whole;
        if (whole == pow10[digits]) {
            whole = pow10[digits - 1];
            ++e10;
        }
        q = static_cast<std::uint64_t>(whole);
        exponent = e10;
        return true;
    }
    return false;
}

}  // namespace

std::string format_general(long double x, char decimal_point, int digits) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (x == 0) return "0";
    digits = std::clamp(digits, 1, 18);

    // The significand rounded to `digits` digits and the decimal exponent.
    const bool negative = x < 0;
    std::string significand;
    int exponent;
    std::uint64_t q;
    if (rounded_digits(x, digits, q, exponent)) {
        significand = std::to_string(q);
    } else {
        // d.ddddde±x with digits-1 decimals.
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
        std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
        if (negative) sci.remove_prefix(1);
        const auto e_pos = sci.find('e');
        exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
        for (char c : sci.substr(0, e_pos))
            if (is_digit(c)) significand += c;
    }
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

char* write_exact(char* first, long double x) {
    u128 value;
    int exponent10;
    if (!shortest_digits(x, value, exponent10)) return std::to_chars(first, first + exact_text_room, x).ptr;

    // The digits, written from the right, two at a time once they fit 64 bits.
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char buffer[40];
    char* const buffer_end = buffer + sizeof buffer;
    char* digits = buffer_end;
    while (value >> 64) {
        unsigned d;
        value = div10(value, d);
        *--digits = static_cast<char>('0' + d);
    }
    auto v = static_cast<std::uint64_t>(value);
    for (; v >= 100; v /= 100) {
        digits -= 2;
        std::memcpy(digits, pairs + 2 * (v % 100), 2);
    }
    if (v >= 10) {
        digits -= 2;
        std::memcpy(digits, pairs + 2 * v, 2);
    } else {
        *--digits = static_cast<char>('0' + v);
    }
    const int length = static_cast<int>(buffer_end - digits);

    // The shorter of fixed and scientific notation, fixed when they tie,
    // with an exponent of at least two digits.
    const int scientific = exponent10 + length - 1;
    const int magnitude = scientific < 0 ? -scientific : scientific;
    const int scientific_length = length + (length > 1) + 2 + (magnitude >= 100 ? 3 : 2);
    const int fixed_length = scientific >= 0 ? std::max(length, scientific + 1) + (length > scientific + 1)
                                             : length + 1 - scientific;
    char* out = first;
    if (std::signbit(x)) *out++ = '-';
    if (fixed_length <= scientific_length) {
        if (scientific < 0) {
            *out++ = '0';
            *out++ = '.';
            out = std::fill_n(out, -scientific - 1, '0');
            out = std::copy_n(digits, length, out);
        } else if (length > scientific + 1) {
            out = std::copy_n(digits, scientific + 1, out);
            *out++ = '.';
            out = std::copy_n(digits + scientific + 1, length - scientific - 1, out);
        } else {
            out = std::copy_n(digits, length, out);
            out = std::fill_n(out, scientific + 1 - length, '0');
        }
    } else {
        *out++ = digits[0];
        if (length > 1) {
            *out++ = '.';
            out = std::copy_n(digits + 1, length - 1, out);
        }
        *out++ = 'e';
        *out++ = scientific < 0 ? '-' : '+';
        if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    return out;
}

std::string format_exact(long double x) {
    char buf[exact_text_room];
    return std::string(buf, write_exact(buf, x));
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
        // as the usual text-to-float conversions do. In the "C" locale: a window
        // program takes the C library's locale from the environment, and one
        // with a decimal comma would stop reading at the point.
        static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        value = plain ? strtold_l(normal.c_str(), nullptr, plain) : std::strtold(normal.c_str(), nullptr);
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
