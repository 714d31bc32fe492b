// Interval arithmetic with outward rounding in the default rounding mode,
// and the interval evaluator. See interval.h for what is promised.

#include "formula/interval.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "point_ops.h"
#include "program.h"

namespace formula {

namespace detail {

namespace {

// Units in the last place allowed for the C library's functions of one
// argument (glibc documents at most a few for exp, log, sin and the rest).
constexpr int library_ulps = 4;
// ... and for x^n computed by up to 12 roundings of repeated squaring.
constexpr int power_ulps = 16;

template <class T>
constexpr T inf = std::numeric_limits<T>::infinity();

template <class T>
T next_down(T x) {
    return std::nextafter(x, -inf<T>);
}
template <class T>
T next_up(T x) {
    return std::nextafter(x, inf<T>);
}

// x lowered (raised) by k units in its last place, and one step more for
// the rounding of that.
template <class T>
T down_by(T x, int k) {
    // A NaN bound carries no information, so it becomes the widest bound on its side. Otherwise
    // the margin is k relative epsilons of |x|: for x = 1 and k = 4 the result is 1 - 4·eps, then
    // one step further down. For x = 0 the margin is zero and only the final step widens.
    if (std::isnan(x)) return -inf<T>;
    return next_down(x - std::fabs(x) * (T(k) * std::numeric_limits<T>::epsilon()));
}
template <class T>
T up_by(T x, int k) {
    // Mirror image of down_by: a NaN becomes +infinity, and the margin and the extra step go
    // upward.
    if (std::isnan(x)) return inf<T>;
    return next_up(x + std::fabs(x) * (T(k) * std::numeric_limits<T>::epsilon()));
}

// Builds an interval from computed bounds. A NaN bound, such as one from inf - inf, is replaced by
// the infinity on its side, so the interval still encloses every possible value.
template <class T>
interval<T> make(T lo, T hi) {
    if (std::isnan(lo)) lo = -inf<T>;
    if (std::isnan(hi)) hi = inf<T>;
    return {lo, hi};
}

// A correctly rounded result widened by one step, unless it is exact
// because an operand was zero.
template <class T>
interval<T> add(const interval<T>& a, const interval<T>& b) {
    // Empty operands give an empty sum. Adding an exact zero bound is itself exact, so that bound
    // is kept unchanged. Otherwise the rounded sum is stepped outward: [1, 2] + [3, 4] gives
    // [next_down(4), next_up(6)].
    if (a.is_empty() || b.is_empty()) return interval<T>::empty();
    const T lo = b.lo == 0 ? a.lo : a.lo == 0 ? b.lo : next_down(a.lo + b.lo);
    const T hi = b.hi == 0 ? a.hi : a.hi == 0 ? b.hi : next_up(a.hi + b.hi);
    return make(lo, hi);
}

// Negation is exact, so the bounds only swap, with no widening.
template <class T>
interval<T> neg(const interval<T>& a) {
    if (a.is_empty()) return a;
    return {-a.hi, -a.lo};
}

template <class T>
interval<T> mul(const interval<T>& a, const interval<T>& b) {
    if (a.is_empty() || b.is_empty()) return interval<T>::empty();
    // 0 * infinity is 0 here: an infinite bound is a limit, never a value
    // met together with an exact zero.
    T lo = inf<T>, hi = -inf<T>;
    // The range of a product is spanned by the four corner products. Example: [-2, 3]·[4, 5] has
    // corners -8, -10, 12 and 15, so the result is [next_down(-10), next_up(15)].
    for (T x : {a.lo, a.hi}) {
        for (T y : {b.lo, b.hi}) {
            // A zero factor contributes an exact 0, which also keeps the NaN of 0·inf out of the
            // bounds.
            if (x == 0 || y == 0) {
                lo = std::min(lo, T(0));
                hi = std::max(hi, T(0));
            } else {
                const T p = x * y;
                lo = std::min(lo, next_down(p));
                hi = std::max(hi, next_up(p));
            }
        }
    }
    return make(lo, hi);
}

// 1/b for b not containing 0 in its interior.
template <class T>
interval<T> reciprocal(const interval<T>& b) {
    // A zero endpoint of b turns into the matching infinity. For b = [0, 4] the lower bound is
    // next_down(0.25) and the upper bound is +inf. For b = [2, 4] the result is [next_down(0.25),
    // next_up(0.5)].
    const T lo = b.hi == 0 ? -inf<T> : next_down(T(1) / b.hi);
    const T hi = b.lo == 0 ? inf<T> : next_up(T(1) / b.lo);
    return make(lo, hi);
}

template <class T>
interval<T> div(const interval<T>& a, const interval<T>& b, bool& undefined) {
    if (a.is_empty() || b.is_empty()) return interval<T>::empty();
    // When b lies wholly on one side of zero, division is multiplication by the reciprocal, which
    // is defined over all of b.
    if (b.lo > 0 || b.hi < 0) return mul(a, reciprocal(b));
    undefined = true;  // b reaches 0
    // The order of these cases matters. A divisor that is exactly zero leaves nothing defined. A
    // dividend that is exactly zero then stays 0. A divisor touching zero at one end gives a
    // half-unbounded result, and one straddling zero gives everything. Example: [1, 2]/[0, 4]
    // becomes [1, 2]·[next_down(0.25), inf].
    if (b.lo == 0 && b.hi == 0) return interval<T>::empty();
    if (a.lo == 0 && a.hi == 0) return a;
    if (b.lo == 0) return mul(a, reciprocal(interval<T>{T(0), b.hi}));
    if (b.hi == 0) return mul(a, reciprocal(interval<T>{b.lo, T(0)}));
    return interval<T>::whole();
}

template <class T>
interval<T> pow_integer(const interval<T>& a, int n, bool& undefined) {
    if (a.is_empty()) return a;
    // x^0 is 1 for every x, including intervals that reach 0 or infinity.
    if (n == 0) return interval<T>::point(1);
    // A negative power is 1 over the positive power, so a base reaching 0 reports undefined
    // through div.
    if (n < 0) return div(interval<T>::point(1), pow_integer(a, -n, undefined), undefined);
    const T plo = pow_int(a.lo, n), phi = pow_int(a.hi, n);
    // Odd powers are increasing, so the endpoint powers map straight across to the bounds.
    if (n % 2 == 1) return make(down_by(plo, power_ulps), up_by(phi, power_ulps));
    // For even powers the minimum sits at the endpoint nearer zero, or at 0 itself when a
    // straddles zero. Example: [-3, 2] with n = 2 gives plo 9 and phi 4, so the result is [0,
    // up_by(9)]. Taking the max with 0 stops the downward widening from going negative.
    if (a.lo >= 0) return make(std::max(T(0), down_by(plo, power_ulps)), up_by(phi, power_ulps));
    if (a.hi <= 0) return make(std::max(T(0), down_by(phi, power_ulps)), up_by(plo, power_ulps));
    return make(T(0), up_by(std::max(plo, phi), power_ulps));
}

// A library function's result widened down (up), except the exact zero of
// an odd function at 0: glibc's functions return 0 there, and widening it
// would lose the sign of the result.
template <class T>
T library_down(T x, T y, bool odd) {
    // x is the function's argument and y its computed value. With odd set, an argument of exactly
    // 0 returns exactly 0 instead of a widened value.
    return odd && x == 0 ? T(0) : down_by(y, library_ulps);
}
template <class T>
T library_up(T x, T y, bool odd) {
    return odd && x == 0 ? T(0) : up_by(y, library_ulps);
}

// A monotonic increasing library function over [lo, hi], clamped to its
// range; `odd` for one with f(0) = 0 exactly.
template <class T, class F>
interval<T> increasing(F f, T lo, T hi, T range_lo, T range_hi, bool odd = false) {
    // An increasing function takes its extremes at the endpoints. The clamp stops widening from
    // leaving the function's range; for example, exp never goes below 0.
    return make(std::max(range_lo, library_down(lo, f(lo), odd)),
                std::min(range_hi, library_up(hi, f(hi), odd)));
}

// Whether [lo, hi] may contain c + k * period for an integer k; doubtful
// cases count as yes.
template <class T>
bool may_contain(T lo, T hi, long double c, long double period) {
    // An infinite end, or a width of at least one period, always reaches some c + k·period.
    if (std::isinf(lo) || std::isinf(hi) || hi - lo >= period) return true;
    // t_lo and t_hi measure the endpoints in periods from c, and a match exists when an integer
    // lies in [t_lo, t_hi]. Example: [1.5, 1.6] with c = pi/2 and period 2pi gives about [-0.011,
    // 0.0047]. That range holds 0, so the answer is yes.
    const long double t_lo = (static_cast<long double>(lo) - c) / period;
    const long double t_hi = (static_cast<long double>(hi) - c) / period;
    // Beyond 1e12 periods the quotient cannot place the endpoints finely enough, so the answer is
    // yes.
    if (std::fabs(t_lo) > 1e12L || std::fabs(t_hi) > 1e12L) return true;
    // The margin widens the test slightly, so rounding near an exact multiple leans toward yes.
    const long double margin = 1e-12L * std::max(1.0L, std::fabs(t_lo));
    return std::floor(t_hi + margin) >= std::ceil(t_lo - margin);
}

template <class T>
interval<T> periodic(bool cosine, const interval<T>& a) {
    if (a.is_empty()) return a;
    constexpr long double pi = std::numbers::pi_v<long double>;
    const long double top = cosine ? 0 : pi / 2;       // where it is 1
    const long double bottom = cosine ? pi : -pi / 2;  // where it is -1
    auto f = [cosine](T x) { return cosine ? std::cos(x) : std::sin(x); };
    // Inside a, an extreme of sin or cos can only be 1 at a peak or -1 at a trough. If a misses
    // every peak, the maximum lies at an endpoint, and if it misses every trough, so does the
    // minimum. Otherwise that bound stays at 1 or -1.
    const bool reaches_top = may_contain(a.lo, a.hi, top, 2 * pi);
    const bool reaches_bottom = may_contain(a.lo, a.hi, bottom, 2 * pi);
    T lo = T(-1), hi = T(1);
    if (!reaches_top || !reaches_bottom) {
        const T flo = f(a.lo), fhi = f(a.hi);
        // sin(0) = 0 exactly.
        const bool odd = !cosine;
        if (!reaches_top)
            hi = std::min(T(1), std::max(library_up(a.lo, flo, odd), library_up(a.hi, fhi, odd)));
        if (!reaches_bottom)
            lo = std::max(T(-1), std::min(library_down(a.lo, flo, odd), library_down(a.hi, fhi, odd)));
    }
    return make(lo, hi);
}

template <class T>
interval<T> tangent(const interval<T>& a, bool& undefined) {
    if (a.is_empty()) return a;
    constexpr long double pi = std::numbers::pi_v<long double>;
    // The poles of tan lie at pi/2 + k·pi, and reaching one makes the result unbounded and
    // undefined. With no pole, tan is increasing over a, so the endpoints bound it, and tan(0) = 0
    // stays exact.
    if (may_contain(a.lo, a.hi, pi / 2, pi)) {
        undefined = true;
        return interval<T>::whole();
    }
    return make(library_down(a.lo, std::tan(a.lo), true), library_up(a.hi, std::tan(a.hi), true));
}

// The part of a within [lo, hi]; sets undefined when a reaches outside.
template <class T>
interval<T> restrict(const interval<T>& a, T lo, T hi, bool& undefined) {
    if (a.is_empty()) return a;
    // Any part of a outside [lo, hi] is dropped and flagged. Callers test the result with is_empty
    // before using its bounds.
    if (a.lo < lo || a.hi > hi) undefined = true;
    return {std::max(a.lo, lo), std::min(a.hi, hi)};
}

template <class T>
interval<T> logarithm(const interval<T>& a, bool decimal, bool& undefined) {
    if (a.is_empty()) return a;
    // Any point at or below 0 makes the logarithm undefined, and if no point is positive the
    // result is empty.
    if (a.lo <= 0) undefined = true;
    if (a.hi <= 0) return interval<T>::empty();
    // The argument passed to library_down and library_up is a.lo - 1 or a.hi - 1, which is zero
    // only when the bound is exactly 1. This keeps ln(1) = 0 exact. A lower bound at or below 0
    // becomes -infinity.
    auto f = [decimal](T x) { return decimal ? std::log10(x) : std::log(x); };
    // ln(1) = 0 exactly.
    const T lo = a.lo <= 0 ? -inf<T> : library_down(a.lo - 1, f(a.lo), true);
    return make(lo, library_up(a.hi - 1, f(a.hi), true));
}

// x^y as a real function: exp(y ln x) for x > 0; 0 for x = 0 and y > 0, 1
// for y = 0; for x < 0 only integer y. Infinite bounds are limits.
template <class T>
interval<T> power(const interval<T>& x, const interval<T>& y, bool& undefined) {
    if (x.is_empty() || y.is_empty()) return interval<T>::empty();
    interval<T> result = interval<T>::empty();
    // join takes the hull of each nonempty piece, so the result covers the positive, zero and
    // negative parts of x.
    auto join = [&result](const interval<T>& part) {
        if (part.is_empty()) return;
        result = result.is_empty() ? part
                                   : interval<T>{std::min(result.lo, part.lo), std::max(result.hi, part.hi)};
    };
    // For positive bases the result is exp(y·ln x) over the positive part. The log's undefined
    // flag is ignored because zero is handled below. Example: x = [0, 4], y = [2, 2] gives a log
    // of [-inf, about ln 4], a product of [-inf, about 2 ln 4], and after exp about [0, 16].
    if (x.hi > 0) {
        const interval<T> positive{std::max(x.lo, T(0)), x.hi};
        bool ignored = false;
        const interval<T> l = logarithm(positive, false, ignored);
        const interval<T> product = mul(y, l);
        join(make(std::max(T(0), down_by(std::exp(product.lo), library_ulps)),
                  up_by(std::exp(product.hi), library_ulps)));
    }
    // At x = 0 the result is 0 for positive y and 1 for y = 0. Negative y gives an unbounded
    // result, which is flagged undefined.
    if (x.contains(0)) {
        if (y.hi > 0) join(interval<T>::point(0));
        if (y.contains(0)) join(interval<T>::point(1));
        if (y.lo < 0) {
            undefined = true;
            join({T(0), inf<T>});  // the limit from the right
        }
    }
    if (x.lo < 0) {
        const interval<T> negative{x.lo, std::min(x.hi, T(0))};
        // A negative base is defined only for one integer exponent of magnitude at most 1e9, which
        // is handed to pow_integer. Any other y is flagged undefined. The whole line is added only
        // when y contains an integer, tested by floor(y.hi) >= ceil(y.lo).
        const bool single_integer =
            y.lo == y.hi && std::isfinite(y.lo) && std::nearbyint(y.lo) == y.lo && std::fabs(y.lo) <= T(1e9);
        if (single_integer) {
            join(pow_integer(negative, int(y.lo), undefined));
        } else {
            undefined = true;
            // Integer exponents within y give real values of any size and sign.
            if (std::isinf(y.lo) || std::isinf(y.hi) || std::floor(y.hi) >= std::ceil(y.lo))
                join(interval<T>::whole());
        }
    }
    return result;
}

template <class T>
interval<T> apply_interval(op code, const interval<T>& a, const interval<T>& b, int n, bool& undefined) {
    switch (code) {
        case op::add: return add(a, b);
        case op::sub: return add(a, neg(b));
        case op::mul: return mul(a, b);
        case op::div: return div(a, b, undefined);
        case op::neg: return neg(a);
        case op::pow_int: return pow_integer(a, n, undefined);
        case op::pow: return power(a, b, undefined);
        // For sqrt, the part below 0 is dropped and flagged, and the stepped-down lower bound is
        // clamped back to 0.
        case op::sqrt: {
            const interval<T> r = restrict(a, T(0), inf<T>, undefined);
            if (r.is_empty()) return r;
            return make(std::max(T(0), next_down(std::sqrt(r.lo))), next_up(std::sqrt(r.hi)));
        }
        case op::exp:
            if (a.is_empty()) return a;
            return increasing<T>([](T x) { return std::exp(x); }, a.lo, a.hi, T(0), inf<T>);
        case op::ln: return logarithm(a, false, undefined);
        case op::log10: return logarithm(a, true, undefined);
        case op::sin: return periodic(false, a);
        case op::cos: return periodic(true, a);
        case op::tan: return tangent(a, undefined);
        case op::asin: {
            const interval<T> r = restrict(a, T(-1), T(1), undefined);
            if (r.is_empty()) return r;
            // pi/2 is stepped up so that clamping to it still encloses the true asin(±1); the same
            // holds for atan.
            const T half_pi = next_up(std::numbers::pi_v<T> / 2);
            return increasing<T>([](T x) { return std::asin(x); }, r.lo, r.hi, -half_pi, half_pi, true);
        }
        case op::acos: {
            const interval<T> r = restrict(a, T(-1), T(1), undefined);
            if (r.is_empty()) return r;
            // Decreasing: acos(hi) is the lower bound.
            return make(std::max(T(0), down_by(std::acos(r.hi), library_ulps)),
                        std::min(next_up(std::numbers::pi_v<T>), up_by(std::acos(r.lo), library_ulps)));
        }
        case op::atan: {
            if (a.is_empty()) return a;
            const T half_pi = next_up(std::numbers::pi_v<T> / 2);
            return increasing<T>([](T x) { return std::atan(x); }, a.lo, a.hi, -half_pi, half_pi, true);
        }
        case op::sinh:
            if (a.is_empty()) return a;
            return increasing<T>([](T x) { return std::sinh(x); }, a.lo, a.hi, -inf<T>, inf<T>, true);
        case op::tanh:
            if (a.is_empty()) return a;
            return increasing<T>([](T x) { return std::tanh(x); }, a.lo, a.hi, T(-1), T(1), true);
        case op::cosh: {
            if (a.is_empty()) return a;
            // cosh is even with its minimum of 1 at 0, so it is treated like an even power. The
            // endpoint nearer zero gives the lower bound, and an interval straddling zero starts
            // at 1.
            const T clo = std::cosh(a.lo), chi = std::cosh(a.hi);
            if (a.lo >= 0) return make(std::max(T(1), down_by(clo, library_ulps)), up_by(chi, library_ulps));
            if (a.hi <= 0) return make(std::max(T(1), down_by(chi, library_ulps)), up_by(clo, library_ulps));
            return make(T(1), up_by(std::max(clo, chi), library_ulps));
        }
        case op::abs: {
            if (a.is_empty()) return a;
            if (a.lo >= 0) return a;
            if (a.hi <= 0) return neg(a);
            // An interval straddling zero has |a| running from 0 to its larger magnitude. The
            // result is exact, so there is no widening.
            return {T(0), std::max(-a.lo, a.hi)};
        }
        // The overflow code ignores its operands and stands for everything above the largest
        // finite value.
        case op::overflow: return {std::numeric_limits<T>::max(), inf<T>};
        case op::variable:
        // Variables and constants return a unchanged.
        case op::constant: break;
    }
    return a;
}

template <class T>
const rounded<T>& rounding(const constant_value& c) {
    if constexpr (std::is_same_v<T, double>) return c.as_double;
    else return c.as_long_double;
}

}  // namespace

template <class T>
struct number_traits<interval<T>> {
    static constexpr bool fast_dispatch = false;
    static bool representable(const constant_value&) { return true; }
    // A constant becomes the interval between its down and up roundings for T.
    static interval<T> constant(const constant_value& c) {
        const rounded<T>& r = rounding<T>(c);
        return {r.down, r.up};
    }
    static int sign(const constant_value&) { return 1; }
    // Returns false when the operation may be undefined somewhere over the operands; out is
    // written in either case.
    static bool fold(op code, const interval<T>& a, const interval<T>& b, int n, interval<T>& out) {
        bool undefined = false;
        out = apply_interval(code, a, b, n, undefined);
        return !undefined;
    }
};

namespace {

template <class T>
void run_intervals(const program<interval<T>>& p, int end, interval<T>* r, bool& undefined) {
    // Instruction i writes register first_result + i and reads its operands through r at indices a
    // and b. The first end instructions run, and undefined accumulates across all of them.
    interval<T>* out = r + p.first_result;
    for (int i = 0; i < end; ++i, ++out) {
        const instruction& ins = p.code[std::size_t(i)];
        *out = apply_interval(ins.code, r[ins.a], r[ins.b], ins.n, undefined);
    }
}

}  // namespace

}  // namespace detail

// Compiles the expression graph once, and registers_ is initialized from the compiled program.
// Each call of value or value_gradient overwrites registers_, so calls on one evaluator must not
// overlap.
template <class T>
interval_evaluator<T>::interval_evaluator(const expression& e)
    : program_(detail::compile<interval<T>>(e.graph())), registers_(program_->registers) {}

template <class T>
enclosure<T> interval_evaluator<T>::value(const box<T>& b) {
    const auto& p = *program_;
    // Registers 0 and 1 must hold the box's two variables before the run. Only the first ends[0]
    // instructions run, and the value is read from the root_f output.
    registers_[0] = b.x1;
    registers_[1] = b.x2;
    enclosure<T> result;
    detail::run_intervals(p, p.ends[0], registers_.data(), result.may_be_undefined);
    result.value = registers_[p.outputs[detail::root_f]];
    return result;
}

template <class T>
enclosure<T> interval_evaluator<T>::value_gradient(const box<T>& b) {
    const auto& p = *program_;
    registers_[0] = b.x1;
    registers_[1] = b.x2;
    enclosure<T> result;
    // Running through ends[1] also fills the two gradient outputs read below.
    detail::run_intervals(p, p.ends[1], registers_.data(), result.may_be_undefined);
    result.value = registers_[p.outputs[detail::root_f]];
    result.gradient = {registers_[p.outputs[detail::root_g1]], registers_[p.outputs[detail::root_g2]]};
    return result;
}

// Only double and long double are instantiated, matching the two rounded pairs kept for each
// constant.
template class interval_evaluator<double>;
template class interval_evaluator<long double>;

}  // namespace formula
