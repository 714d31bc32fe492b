#include "exact_number.h"

#include <cln/cln.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace formula::detail {

namespace {

// The positive rational p/d rounded in the format of T: the integer m and
// the binary exponent e of m * 2^e for each direction.
template <class T>
rounded<T> round_positive(const cln::cl_I& p, const cln::cl_I& d) {
    constexpr int precision = std::numeric_limits<T>::digits;
    // The lowest bit a number of T can have: 2^(min_exponent - digits).
    constexpr long lowest_bit = long(std::numeric_limits<T>::min_exponent) - precision;
    // p/d lies in [2^(lp-ld-1), 2^(lp-ld+1)); find its leading bit exactly.
    long msb = long(cln::integer_length(p)) - long(cln::integer_length(d));
    // p/d >= 2^msb  <=>  p >= d * 2^msb
    const bool at_least = msb >= 0 ? p >= cln::ash(d, msb) : cln::ash(p, -msb) >= d;
    if (!at_least) --msb;
    // Keep `precision` bits below and including the leading one, or fewer
    // for a subnormal.
    const long last = std::max(msb - (precision - 1), lowest_bit);
    cln::cl_I numerator = p, denominator = d;
    if (last < 0) numerator = cln::ash(p, -last);
    else denominator = cln::ash(d, last);
    const cln::cl_I_div_t qr = cln::floor2(numerator, denominator);
    const cln::cl_I m = qr.quotient;  // < 2^precision
    const bool exact = cln::zerop(qr.remainder);
    const cln::cl_I twice = cln::ash(qr.remainder, 1);
    const bool round_up = twice > denominator || (twice == denominator && cln::oddp(m));

    auto make = [&](const cln::cl_I& mantissa) -> T {
        // mantissa * 2^last, mantissa <= 2^precision; ldexp overflows to
        // infinity exactly where the format ends.
        const cln::cl_I half = cln::ash(mantissa, -1);
        const int shift = cln::integer_length(mantissa) > uintC(precision) ? 1 : 0;
        const cln::cl_I kept = shift ? half : mantissa;
        const std::uint64_t bits = cln::cl_I_to_UQ(kept);
        return std::ldexp(T(bits), int(std::clamp<long>(last + shift, -100000, 100000)));
    };
    rounded<T> r;
    r.down = make(m);
    r.up = exact ? r.down : make(m + 1);
    r.nearest = round_up ? r.up : r.down;
    if (std::isinf(r.down)) r.down = std::numeric_limits<T>::max();
    return r;
}

template <class T>
rounded<T> negated(const rounded<T>& r) {
    return {-r.up, -r.nearest, -r.down};
}

template <class T>
rounded<T> enclose_irrational(const cln::cl_F& approximation) {
    const cln::cl_RA q = cln::rational(approximation);
    // The approximation lies within 1e-59 of the irrational value and no
    // number of T lies between them, so the approximation's neighbours
    // enclose the value and its nearest one is the value's.
    return round_positive<T>(cln::numerator(q), cln::denominator(q));
}

const cln::float_format_t wide = cln::float_format(60);

}  // namespace

template <class T>
rounded<T> round_exact(const GiNaC::numeric& q) {
    const cln::cl_RA x = cln::the<cln::cl_RA>(q.to_cl_N());
    if (cln::zerop(x)) return {T(0), T(0), T(0)};
    const cln::cl_RA a = cln::abs(x);
    const rounded<T> r = round_positive<T>(cln::numerator(a), cln::denominator(a));
    return cln::minusp(x) ? negated(r) : r;
}

GiNaC::numeric exact_value(const decimal_number& d) {
    if (d.digits.empty()) return 0;
    const GiNaC::numeric mantissa(d.digits.c_str());
    const GiNaC::numeric ten(10);
    return mantissa * GiNaC::pow(ten, GiNaC::numeric(d.exponent10));
}

bool in_range(const decimal_number& d) {
    if (d.digits.empty()) return true;
    // The value lies in [10^k, 10^(k+1)) with k the decimal exponent of its
    // leading digit; long double's normal range is about [3.4e-4932, 1.2e4932].
    const long k = long(d.digits.size()) - 1 + d.exponent10;
    if (k > 4933 || k < -4934) return false;
    const rounded<long double> r = round_exact<long double>(exact_value(d));
    return std::isfinite(r.nearest) && r.down >= LDBL_MIN;
}

template <class T>
rounded<T> rounded_pi() {
    static const rounded<T> r = enclose_irrational<T>(cln::pi(wide));
    return r;
}

template <class T>
rounded<T> rounded_e() {
    static const rounded<T> r = enclose_irrational<T>(cln::exp1(wide));
    return r;
}

template rounded<double> round_exact<double>(const GiNaC::numeric&);
template rounded<long double> round_exact<long double>(const GiNaC::numeric&);
template rounded<double> rounded_pi<double>();
template rounded<long double> rounded_pi<long double>();
template rounded<double> rounded_e<double>();
template rounded<long double> rounded_e<long double>();

}  // namespace formula::detail
