#include "formula/evaluator.h"

#include <cmath>

#include "point_ops.h"
#include "program.h"

namespace formula {

namespace detail {

template <class T>
const rounded<T>& rounding_of(const constant_value& c);
template <>
const rounded<double>& rounding_of<double>(const constant_value& c) {
    return c.as_double;
}
template <>
const rounded<long double>& rounding_of<long double>(const constant_value& c) {
    return c.as_long_double;
}

template <class T>
struct point_traits {
    static bool representable(const constant_value& c) { return std::isfinite(rounding_of<T>(c).nearest); }
    static T constant(const constant_value& c) { return rounding_of<T>(c).nearest; }
    static int sign(const constant_value& c) { return rounding_of<T>(c).nearest < 0 ? -1 : 1; }
    static bool fold(op code, T a, T b, int n, T& out) {
        return fold_quietly<T>([&] { return apply(code, a, b, n); }, out);
    }
};

template <>
struct number_traits<double> : point_traits<double> {};
template <>
struct number_traits<long double> : point_traits<long double> {};

namespace {

// The inner loop: one switch per instruction, operands from registers.
template <class T>
void run(const instruction* begin, const instruction* end, T* registers, T* out) {
    for (const instruction* i = begin; i != end; ++i, ++out)
        *out = apply(i->code, registers[i->a], registers[i->b], i->n);
}

}  // namespace

}  // namespace detail

template <class T>
evaluator<T>::evaluator(const expression& e)
    : program_(detail::compile<T>(e.graph())), registers_(program_->registers) {}

template <class T>
T evaluator<T>::value(T x1, T x2) {
    const auto& p = *program_;
    T* r = registers_.data();
    r[0] = x1;
    r[1] = x2;
    detail::run(p.code.data(), p.code.data() + p.ends[0], r, r + p.first_result);
    return r[p.outputs[detail::root_f]];
}

template <class T>
value_and_gradient<T> evaluator<T>::value_gradient(T x1, T x2) {
    const auto& p = *program_;
    T* r = registers_.data();
    r[0] = x1;
    r[1] = x2;
    detail::run(p.code.data(), p.code.data() + p.ends[1], r, r + p.first_result);
    const auto& o = p.outputs;
    return {r[o[detail::root_f]], {r[o[detail::root_g1]], r[o[detail::root_g2]]}};
}

template <class T>
value_gradient_and_hessian<T> evaluator<T>::value_gradient_hessian(T x1, T x2) {
    const auto& p = *program_;
    T* r = registers_.data();
    r[0] = x1;
    r[1] = x2;
    detail::run(p.code.data(), p.code.data() + p.ends[2], r, r + p.first_result);
    const auto& o = p.outputs;
    return {r[o[detail::root_f]],
            {r[o[detail::root_g1]], r[o[detail::root_g2]]},
            {r[o[detail::root_h11]], r[o[detail::root_h12]], r[o[detail::root_h22]]}};
}

template <class T>
std::array<int, 3> evaluator<T>::instruction_counts() const {
    return program_->ends;
}

template class evaluator<double>;
template class evaluator<long double>;

}  // namespace formula
