#pragma once
// A graph compiled for one number type N (double, long double, or an
// interval of either): registers 0 and 1 hold x1 and x2, then come the
// constants (computed once, at compile time), then one register for the
// result of each instruction, in order. The instructions are grouped: what
// F needs, then what the gradient adds, then what the Hessian adds.

#include <array>
#include <cfenv>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "graph.h"

namespace formula::detail {

// How the point interpreter runs an instruction: the common arithmetic
// directly, with "acc" standing for the previous instruction's result,
// which it keeps in a machine register (so a chain of operations does not
// wait for a store and a load); everything else through apply().
enum class dispatch : std::uint8_t {
    generic,
    add_rr,
    add_ar,  // r[a] + r[b], acc + r[b]
    sub_rr,
    sub_ar,
    sub_ra,  // r[a] - r[b], acc - r[b], r[a] - acc
    mul_rr,
    mul_ar,  // r[a] * r[b], acc * r[b]
    div_rr,
    div_ar,
    div_ra,  // r[a] / r[b], acc / r[b], r[a] / acc
    neg_r,
    neg_a,  // -r[a], -acc
    square_r,
    square_a,  // r[a] * r[a], acc * acc
    // A product and the sum or difference that takes it at once, as one
    // instruction (two roundings, as apart); c is the register in n, and
    // the product's own register is skipped.
    mul_rr_add,
    mul_rr_sub,
    mul_rr_rsub,  // r[a]*r[b] + r[c], ... - r[c], r[c] - ...
    mul_ar_add,
    mul_ar_sub,
    mul_ar_rsub,  // acc*r[b] + r[c], ...
    square_a_add,
    square_a_sub,
    square_a_rsub,  // acc*acc + r[c], ...
    stop,           // the end of a run
};

struct instruction {
    op code = op::add;
    dispatch how = dispatch::generic;
    // Whether the result goes into its register: not when only the next
    // instruction reads it, as acc (point interpreter only).
    bool keep = true;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::int32_t n = 0;
};

// The fast way to run an instruction whose previous instruction left its
// result in `previous`.
inline dispatch choose_dispatch(const instruction& i, std::uint32_t previous, bool has_previous) {
    const bool a_acc = has_previous && i.a == previous;
    const bool b_acc = has_previous && i.b == previous;
    switch (i.code) {
        case op::add: return a_acc ? dispatch::add_ar : b_acc ? dispatch::add_ar : dispatch::add_rr;
        case op::mul: return a_acc ? dispatch::mul_ar : b_acc ? dispatch::mul_ar : dispatch::mul_rr;
        case op::sub: return a_acc ? dispatch::sub_ar : b_acc ? dispatch::sub_ra : dispatch::sub_rr;
        case op::div: return a_acc ? dispatch::div_ar : b_acc ? dispatch::div_ra : dispatch::div_rr;
        case op::neg: return a_acc ? dispatch::neg_a : dispatch::neg_r;
        case op::pow_int:
            if (i.n == 2) return a_acc ? dispatch::square_a : dispatch::square_r;
            return dispatch::generic;
        default: return dispatch::generic;
    }
}

template <class N>
struct program {
    std::vector<instruction> code;
    std::vector<N> registers;  // the initial register file
    std::uint32_t first_result = 0;
    std::array<int, 3> ends{};  // instructions of F; of F and the gradient; of all
    std::array<std::uint32_t, root_count> outputs{};
    // For the point interpreter: the instructions of F, of F and the
    // gradient, of all, each closed by a stop.
    std::array<std::vector<instruction>, 3> runs;
};

// How a number type reads constants and folds operations; specialised for
// the point types and the interval types.
template <class N>
struct number_traits;

// The first `count` instructions with each product whose result only the
// next instruction reads, as acc, in a sum or difference, merged into it.
inline std::vector<instruction> fuse(const std::vector<instruction>& code, int count) {
    std::vector<instruction> out;
    for (int k = 0; k < count; ++k) {
        const instruction& m = code[std::size_t(k)];
        const bool product =
            m.how == dispatch::mul_rr || m.how == dispatch::mul_ar || m.how == dispatch::square_a;
        if (!product || m.keep || k + 1 >= count) {
            out.push_back(m);
            continue;
        }
        const instruction& s = code[std::size_t(k) + 1];
        int form = -1;  // 0: acc + r[c], 1: acc - r[c], 2: r[c] - acc
        std::uint32_t c = 0;
        if (s.how == dispatch::add_ar || s.how == dispatch::sub_ar) {
            form = s.how == dispatch::add_ar ? 0 : 1;
            c = s.b;
        } else if (s.how == dispatch::sub_ra) {
            form = 2;
            c = s.a;
        }
        if (form < 0) {
            out.push_back(m);
            continue;
        }
        instruction f = m;
        const int base = m.how == dispatch::mul_rr   ? int(dispatch::mul_rr_add)
                         : m.how == dispatch::mul_ar ? int(dispatch::mul_ar_add)
                                                     : int(dispatch::square_a_add);
        f.how = dispatch(base + form);
        f.n = std::int32_t(c);
        f.keep = s.keep;
        out.push_back(f);
        ++k;
    }
    return out;
}

template <class N>
std::shared_ptr<const program<N>> compile(const graph& g) {
    using traits = number_traits<N>;
    const std::size_t count = g.nodes.size();
    // Which results need a node: bit 0 F, bit 1 the gradient, bit 2 the Hessian.
    std::vector<std::uint8_t> need(count, 0);
    for (int r = 0; r < root_count; ++r)
        need[std::size_t(g.roots[std::size_t(r)])] |= std::uint8_t(r == root_f ? 1 : r <= root_g2 ? 2 : 4);
    for (std::size_t i = count; i-- > 0;) {
        if (need[i] == 0) continue;
        const node& n = g.nodes[i];
        if (n.a >= 0) need[std::size_t(n.a)] |= need[i];
        if (n.b >= 0) need[std::size_t(n.b)] |= need[i];
    }

    // Constants and folded nodes get a value; the rest become instructions.
    std::vector<N> value(count);
    std::vector<std::uint8_t> known(count, 0);
    std::vector<int> segment(count, -1);
    std::vector<instruction> pending(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (need[i] == 0) continue;
        const node& n = g.nodes[i];
        const int seg = (need[i] & 1) ? 0 : (need[i] & 2) ? 1 : 2;
        if (n.code == op::variable) continue;
        if (n.code == op::constant) {
            const constant_value& c = g.constants[std::size_t(n.n)];
            if (traits::representable(c)) {
                value[i] = traits::constant(c);
                known[i] = 1;
            } else {
                segment[i] = seg;
                pending[i] = {op::overflow, dispatch::generic, true, 0, 0, traits::sign(c)};
            }
            continue;
        }
        const bool binary = is_binary(n.code);
        const std::size_t a = std::size_t(n.a);
        const std::size_t b = binary ? std::size_t(n.b) : a;
        if (known[a] && known[b]) {
            N folded;
            if (traits::fold(n.code, value[a], value[b], n.n, folded)) {
                value[i] = folded;
                known[i] = 1;
                continue;
            }
        }
        segment[i] = seg;
        pending[i] = {n.code, dispatch::generic, true, 0, 0, n.n};
    }

    auto p = std::make_shared<program<N>>();
    std::vector<std::uint32_t> reg(count, 0);
    p->registers.assign(2, N{});
    for (std::size_t i = 0; i < count; ++i) {
        if (need[i] == 0) continue;
        if (g.nodes[i].code == op::variable) {
            reg[i] = std::uint32_t(g.nodes[i].n);
        } else if (known[i]) {
            reg[i] = std::uint32_t(p->registers.size());
            p->registers.push_back(value[i]);
        }
    }
    p->first_result = std::uint32_t(p->registers.size());
    // Each part in depth-first order from its roots, operands before the
    // node and the second operand right before it: a chain of operations
    // then runs through acc.
    std::vector<std::uint8_t> placed(count, 0);
    const std::vector<int> part_roots[3] = {{root_f}, {root_g1, root_g2}, {root_h11, root_h12, root_h22}};
    for (int seg = 0; seg < 3; ++seg) {
        std::vector<std::size_t> order;
        std::vector<std::pair<std::size_t, bool>> stack;
        for (auto it = part_roots[seg].rbegin(); it != part_roots[seg].rend(); ++it)
            stack.emplace_back(std::size_t(g.roots[std::size_t(*it)]), false);
        while (!stack.empty()) {
            const auto [i, expanded] = stack.back();
            stack.pop_back();
            if (placed[i] || segment[i] != seg) continue;
            if (expanded) {
                placed[i] = 1;
                order.push_back(i);
                continue;
            }
            stack.emplace_back(i, true);
            const node& n = g.nodes[i];
            if (is_binary(n.code) && n.b >= 0) stack.emplace_back(std::size_t(n.b), false);
            if (n.a >= 0) stack.emplace_back(std::size_t(n.a), false);
        }
        for (std::size_t i : order) {
            const node& n = g.nodes[i];
            instruction ins = pending[i];
            if (ins.code != op::overflow) {
                ins.a = reg[std::size_t(n.a)];
                ins.b = is_binary(n.code) ? reg[std::size_t(n.b)] : ins.a;
            }
            if (traits::fast_dispatch) {
                ins.how = choose_dispatch(ins, std::uint32_t(p->registers.size() - 1), !p->code.empty());
                // acc + r[b] and acc * r[b] with acc standing for b: swap.
                if ((ins.how == dispatch::add_ar || ins.how == dispatch::mul_ar) &&
                    ins.a != std::uint32_t(p->registers.size() - 1))
                    std::swap(ins.a, ins.b);
            }
            reg[i] = std::uint32_t(p->registers.size());
            p->registers.push_back(N{});
            p->code.push_back(ins);
        }
        p->ends[std::size_t(seg)] = int(p->code.size());
    }
    for (int r = 0; r < root_count; ++r)
        p->outputs[std::size_t(r)] = reg[std::size_t(g.roots[std::size_t(r)])];
    if (traits::fast_dispatch) {
        // Registers read from memory, by an instruction or as an output.
        std::vector<std::uint8_t> read(p->registers.size(), 0);
        for (const instruction& ins : p->code) {
            switch (ins.how) {
                case dispatch::add_ar:
                case dispatch::sub_ar:
                case dispatch::mul_ar:
                case dispatch::div_ar: read[ins.b] = 1; break;
                case dispatch::sub_ra:
                case dispatch::div_ra:
                case dispatch::neg_r:
                case dispatch::square_r: read[ins.a] = 1; break;
                case dispatch::neg_a:
                case dispatch::square_a:
                default: break;
                case dispatch::generic:
                case dispatch::add_rr:
                case dispatch::sub_rr:
                case dispatch::mul_rr:
                case dispatch::div_rr: read[ins.a] = read[ins.b] = 1; break;
            }
        }
        for (std::uint32_t o : p->outputs) read[o] = 1;
        for (std::size_t k = 0; k < p->code.size(); ++k) p->code[k].keep = read[p->first_result + k] != 0;
        for (std::size_t k = 0; k < 3; ++k) {
            p->runs[k] = fuse(p->code, p->ends[k]);
            instruction stop;
            stop.how = dispatch::stop;
            p->runs[k].push_back(stop);
        }
    }
    return p;
}

// Computes op on constants for folding, keeping the caller's flags; false
// when the operation raised invalid, division by zero or overflow, which
// must then happen at run time.
template <class T, class F>
bool fold_quietly(F&& compute, T& out) {
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    const volatile T result = compute();
    const bool faulted = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    out = result;
    return !faulted;
}

}  // namespace formula::detail
