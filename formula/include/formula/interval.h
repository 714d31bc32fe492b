#pragma once
// Interval enclosures of a formula over a box [x1lo, x1hi] x [x2lo, x2hi]:
// the same instruction list the point evaluator runs (evaluator.h), run in
// interval arithmetic, gives an interval that certainly contains every value
// F takes on the box where F is defined, and likewise for the gradient. A
// level c that lies outside F's interval proves that no level line of c
// crosses the box.
//
// Soundness. Every operation rounds its bounds outwards: one step to the
// next representable number after +, -, *, / and sqrt (correctly rounded in
// IEEE arithmetic), a few steps after exp, ln, sin and the other functions
// of <cmath>, whose errors glibc documents as a few units in the last
// place. Each monotonic piece of a function is evaluated at its ends;
// sin and cos take their extrema where the box reaches pi/2 + k pi, tested
// with a margin so that a doubtful case counts as reached. Constants (0.1,
// pi, e) are enclosed exactly by their two nearest representable
// neighbours. The enclosure concerns the real function: rounding errors of
// the point evaluator lie within a few units in the last place of it.
//
// Undefined parts. F is undefined where an operation leaves its domain: ln,
// log10 at x <= 0, sqrt at x < 0, asin, acos outside [-1, 1], a division by
// 0, tan at its poles, x^y for x < 0 and non-integer y, 0^y for y <= 0
// (0^0 counts as 1, as IEEE pow has it). An operation whose argument
// interval reaches outside its domain sets `may_be_undefined` and goes on
// with the part inside it (ln([-1, 2]) is [-inf, ln 2]); where no part is
// inside, the result is empty, and so is everything computed from it. So:
//   - an empty value means F is undefined at every point of the box;
//   - may_be_undefined false means F is defined at every point;
//   - otherwise F may be undefined somewhere, and where it is defined its
//     values lie in the interval.
// A division by an interval with 0 inside gives the whole line, as does tan
// over a pole. Unbounded parts are infinite bounds.
//
// Boost.Interval was weighed: its transcendental functions are only as
// tight as the C library's functions in directed rounding modes, which
// glibc does not promise; it switches the rounding mode for each operation
// (slow, and touching the floating-point state that contourlab reads); and
// it clips a domain error silently instead of telling that F may be
// undefined. These few functions of our own round outwards in the default
// rounding mode and report the domain.

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "formula/expression.h"

namespace formula {

// A closed interval [lo, hi]; empty when lo > hi (both NaN never occurs).
template <class T>
struct interval {
    T lo = std::numeric_limits<T>::infinity();
    T hi = -std::numeric_limits<T>::infinity();

    static interval empty() { return {}; }
    static interval point(T x) { return {x, x}; }
    static interval whole() {
        return {-std::numeric_limits<T>::infinity(), std::numeric_limits<T>::infinity()};
    }
    bool is_empty() const { return !(lo <= hi); }
    bool contains(T x) const { return lo <= x && x <= hi; }
    friend bool operator==(const interval&, const interval&) = default;
};

template <class T>
struct box {
    interval<T> x1;
    interval<T> x2;
};

template <class T>
struct enclosure {
    interval<T> value;
    // Filled by value_gradient() only.
    std::array<interval<T>, 2> gradient{};
    bool may_be_undefined = false;
};

namespace detail {
template <class N>
struct program;
}

template <class T>
class interval_evaluator {
public:
    explicit interval_evaluator(const expression& e);

    // F over the box; may_be_undefined concerns F.
    enclosure<T> value(const box<T>& b);
    // F and its gradient; may_be_undefined concerns any of the three.
    enclosure<T> value_gradient(const box<T>& b);

private:
    std::shared_ptr<const detail::program<interval<T>>> program_;
    std::vector<interval<T>> registers_;
};

extern template class interval_evaluator<double>;
extern template class interval_evaluator<long double>;

}  // namespace formula
