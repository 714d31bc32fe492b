/*
 * Evaluates a compiled program at a point in double or long double. The constructor compiles the
 * expression's graph once into three instruction runs: F; F and gradient; F, gradient and Hessian.
 * It sizes a register file in which r[0] and r[1] hold x1 and x2, and results follow from
 * first_result on. Each call writes the point into the registers, executes one run, and reads the
 * roots through the program's outputs table. The traits tell the compiler to use the nearest
 * rounding of each constant for points.
 */
#include "formula/evaluator.h"

#include <cmath>

#include "point_ops.h"
#include "program.h"

namespace formula {

namespace detail {

// Picks, out of the pair a constant stores, the rounding made for T.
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
    static constexpr bool fast_dispatch = true;
    // Points use only the nearest rounding; a constant whose nearest value is infinite counts as
    // not representable.
    static bool representable(const constant_value& c) { return std::isfinite(rounding_of<T>(c).nearest); }
    static T constant(const constant_value& c) { return rounding_of<T>(c).nearest; }
    // Zero counts as positive.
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

// The inner loop: threaded dispatch (GCC's labels as values), one
// indirect jump at the end of each instruction, the previous result kept
// in `acc`, a result stored only where an instruction further on or the
// caller reads it. A run ends at its stop instruction.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
template <class T>
[[gnu::hot, gnu::optimize("no-crossjumping", "no-gcse")]] void run(const instruction* i, T* r, T* out) {
    // The table follows the order of the dispatch enumerators, because each instruction jumps
    // through labels[int(how)]; a dispatch kind added or moved must change this table and the
    // switch below together.
    static void* const labels[] = {
        &&l_generic,     &&l_add_rr,       &&l_add_ar,       &&l_sub_rr,        &&l_sub_ar,
        &&l_sub_ra,      &&l_mul_rr,       &&l_mul_ar,       &&l_div_rr,        &&l_div_ar,
        &&l_div_ra,      &&l_neg_r,        &&l_neg_a,        &&l_square_r,      &&l_square_a,
        &&l_mul_rr_add,  &&l_mul_rr_sub,   &&l_mul_rr_rsub,  &&l_mul_ar_add,    &&l_mul_ar_sub,
        &&l_mul_ar_rsub, &&l_square_a_add, &&l_square_a_sub, &&l_square_a_rsub, &&l_stop,
    };
    T acc = 0;
// Every instruction owns the next result slot whether it stores or not, so out stays at
// first_result plus the instruction's position; keep only decides whether acc is written there.
#define FORMULA_NEXT         \
    if (i->keep) *out = acc; \
    ++out;                   \
    ++i;                     \
    goto* labels[int(i->how)]
    goto* labels[int(i->how)];
l_generic:
    acc = apply(i->code, r[i->a], r[i->b], i->n);
    FORMULA_NEXT;
l_add_rr:
    acc = r[i->a] + r[i->b];
    FORMULA_NEXT;
l_add_ar:
    acc = acc + r[i->b];
    FORMULA_NEXT;
l_sub_rr:
    acc = r[i->a] - r[i->b];
    FORMULA_NEXT;
l_sub_ar:
    acc = acc - r[i->b];
    FORMULA_NEXT;
l_sub_ra:
    acc = r[i->a] - acc;
    FORMULA_NEXT;
l_mul_rr:
    acc = r[i->a] * r[i->b];
    FORMULA_NEXT;
l_mul_ar:
    acc = acc * r[i->b];
    FORMULA_NEXT;
l_div_rr:
    acc = r[i->a] / r[i->b];
    FORMULA_NEXT;
l_div_ar:
    acc = acc / r[i->b];
    FORMULA_NEXT;
l_div_ra:
    acc = r[i->a] / acc;
    FORMULA_NEXT;
l_neg_r:
    acc = -r[i->a];
    FORMULA_NEXT;
l_neg_a:
    acc = -acc;
    FORMULA_NEXT;
l_square_r:
    acc = r[i->a] * r[i->a];
    FORMULA_NEXT;
l_square_a:
    acc = acc * acc;
    FORMULA_NEXT;
// A fused pair fills two registers' places: the product's is skipped.
l_mul_rr_add:
    // If out points at r[7] before a fused instruction, the skip moves it to r[8], where the sum
    // lands, just as the unfused pair would have placed it; here n is the register added, not a
    // count.
    ++out;
    acc = r[i->a] * r[i->b] + r[i->n];
    FORMULA_NEXT;
l_mul_rr_sub:
    ++out;
    acc = r[i->a] * r[i->b] - r[i->n];
    FORMULA_NEXT;
l_mul_rr_rsub:
    ++out;
    acc = r[i->n] - r[i->a] * r[i->b];
    FORMULA_NEXT;
l_mul_ar_add:
    ++out;
    acc = acc * r[i->b] + r[i->n];
    FORMULA_NEXT;
l_mul_ar_sub:
    ++out;
    acc = acc * r[i->b] - r[i->n];
    FORMULA_NEXT;
l_mul_ar_rsub:
    ++out;
    acc = r[i->n] - acc * r[i->b];
    FORMULA_NEXT;
l_square_a_add:
    ++out;
    acc = acc * acc + r[i->n];
    FORMULA_NEXT;
l_square_a_sub:
    ++out;
    acc = acc * acc - r[i->n];
    FORMULA_NEXT;
l_square_a_rsub:
    ++out;
    acc = r[i->n] - acc * acc;
    FORMULA_NEXT;
// The stop instruction stores nothing and ends the run.
l_stop:
    return;
#undef FORMULA_NEXT
}
#pragma GCC diagnostic pop

// The x87 registers of long double do not survive the indirect jumps of
// the threaded loop (GCC spills the accumulator at every one): a switch.
template <>
[[gnu::hot]] void run<long double>(const instruction* i, long double* r, long double* out) {
    long double acc = 0;
    // out advances with i, and fused cases take their extra step inside the case, so slots match
    // the threaded loop one for one.
    for (;; ++i, ++out) {
        switch (i->how) {
            case dispatch::generic: acc = apply(i->code, r[i->a], r[i->b], i->n); break;
            case dispatch::add_rr: acc = r[i->a] + r[i->b]; break;
            case dispatch::add_ar: acc = acc + r[i->b]; break;
            case dispatch::sub_rr: acc = r[i->a] - r[i->b]; break;
            case dispatch::sub_ar: acc = acc - r[i->b]; break;
            case dispatch::sub_ra: acc = r[i->a] - acc; break;
            case dispatch::mul_rr: acc = r[i->a] * r[i->b]; break;
            case dispatch::mul_ar: acc = acc * r[i->b]; break;
            case dispatch::div_rr: acc = r[i->a] / r[i->b]; break;
            case dispatch::div_ar: acc = acc / r[i->b]; break;
            case dispatch::div_ra: acc = r[i->a] / acc; break;
            case dispatch::neg_r: acc = -r[i->a]; break;
            case dispatch::neg_a: acc = -acc; break;
            case dispatch::square_r: acc = r[i->a] * r[i->a]; break;
            case dispatch::square_a: acc = acc * acc; break;
            case dispatch::mul_rr_add: ++out, acc = r[i->a] * r[i->b] + r[i->n]; break;
            case dispatch::mul_rr_sub: ++out, acc = r[i->a] * r[i->b] - r[i->n]; break;
            case dispatch::mul_rr_rsub: ++out, acc = r[i->n] - r[i->a] * r[i->b]; break;
            case dispatch::mul_ar_add: ++out, acc = acc * r[i->b] + r[i->n]; break;
            case dispatch::mul_ar_sub: ++out, acc = acc * r[i->b] - r[i->n]; break;
            case dispatch::mul_ar_rsub: ++out, acc = r[i->n] - acc * r[i->b]; break;
            case dispatch::square_a_add: ++out, acc = acc * acc + r[i->n]; break;
            case dispatch::square_a_sub: ++out, acc = acc * acc - r[i->n]; break;
            case dispatch::square_a_rsub: ++out, acc = r[i->n] - acc * acc; break;
            case dispatch::stop: return;
        }
        // The store follows the switch, so stop returns before writing anything.
        if (i->keep) *out = acc;
    }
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
    // Run 0 computes F only. Each call overwrites registers_, so one evaluator serves one caller
    // at a time.
    detail::run(p.runs[0].data(), r, r + p.first_result);
    return r[p.outputs[detail::root_f]];
}

template <class T>
value_and_gradient<T> evaluator<T>::value_gradient(T x1, T x2) {
    const auto& p = *program_;
    T* r = registers_.data();
    r[0] = x1;
    r[1] = x2;
    // Run 1 adds the two first derivatives.
    detail::run(p.runs[1].data(), r, r + p.first_result);
    const auto& o = p.outputs;
    return {r[o[detail::root_f]], {r[o[detail::root_g1]], r[o[detail::root_g2]]}};
}

template <class T>
value_gradient_and_hessian<T> evaluator<T>::value_gradient_hessian(T x1, T x2) {
    const auto& p = *program_;
    T* r = registers_.data();
    r[0] = x1;
    r[1] = x2;
    // Run 2 adds the three second derivatives h11, h12 and h22.
    detail::run(p.runs[2].data(), r, r + p.first_result);
    const auto& o = p.outputs;
    return {r[o[detail::root_f]],
            {r[o[detail::root_g1]], r[o[detail::root_g2]]},
            {r[o[detail::root_h11]], r[o[detail::root_h12]], r[o[detail::root_h22]]}};
}

template <class T>
std::array<int, 3> evaluator<T>::instruction_counts() const {
    return program_->ends;
}

// Only double and long double are built, the two types the traits above cover.
template class evaluator<double>;
template class evaluator<long double>;

}  // namespace formula
