#pragma once
// Fast evaluation of a formula, its gradient and its Hessian.
//
// An expression (expression.h) holds F, dF/dx1, dF/dx2, d2F/dx1^2,
// d2F/dx1dx2 and d2F/dx2^2 as one graph in which every common
// subexpression appears once. An evaluator compiles that graph for one
// real type into a flat list of instructions, each of which computes one
// value from earlier ones into a register (no recursion, no allocation per
// call); constants are computed once when the evaluator is built. The list
// is ordered so that what F needs comes first, then what the gradient adds,
// then what the Hessian adds: value() runs the first part,
// value_gradient() the first two, value_gradient_hessian() all of it.
//
// The instructions are plain IEEE operations in the evaluator's type
// (long double in contourlab, double in relieflab), with the library's
// functions of <cmath>: a logarithm of a negative number raises the
// invalid-operation flag and gives NaN, a division by zero raises the
// division-by-zero flag, an overflow the overflow flag, exactly as
// hand-written code would. Nothing traps or throws: a caller that treats
// those flags as errors clears them before a call and tests them after it;
// one that does not lets NaN and infinity flow. A constant part of the
// formula is folded when the evaluator is built only if computing it
// raises none of those flags (the caller's flags are kept), so "x1 + 1/0"
// still divides by zero at every call. A constant that the exact
// arithmetic made larger than the type's range becomes an instruction that
// overflows.
//
// Powers with an integer exponent up to 64 in magnitude are products
// (x^2 is x*x); half-integer ones multiply a square root; other powers call
// pow(). e^u is exp(u).
//
// An evaluator writes its registers: use one per thread. Copies are
// independent.

#include <array>
#include <memory>
#include <vector>

#include "formula/expression.h"

namespace formula {

template <class T>
struct value_and_gradient {
    T value{};
    std::array<T, 2> gradient{};  // dF/dx1, dF/dx2
};

template <class T>
struct value_gradient_and_hessian {
    T value{};
    std::array<T, 2> gradient{};  // dF/dx1, dF/dx2
    std::array<T, 3> hessian{};   // d2F/dx1^2, d2F/dx1dx2, d2F/dx2^2
};

namespace detail {
template <class N>
struct program;
}

template <class T>
class evaluator {
public:
    explicit evaluator(const expression& e);

    T value(T x1, T x2);
    value_and_gradient<T> value_gradient(T x1, T x2);
    value_gradient_and_hessian<T> value_gradient_hessian(T x1, T x2);

    // How many instructions each entry point runs (F; F and the gradient;
    // everything), for benchmarks and tests of the sharing.
    std::array<int, 3> instruction_counts() const;

private:
    std::shared_ptr<const detail::program<T>> program_;
    std::vector<T> registers_;
};

extern template class evaluator<double>;
extern template class evaluator<long double>;

}  // namespace formula
