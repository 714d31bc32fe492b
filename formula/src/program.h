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
#include <vector>

#include "graph.h"

namespace formula::detail {

struct instruction {
    op code = op::add;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::int32_t n = 0;
};

template <class N>
struct program {
    std::vector<instruction> code;
    std::vector<N> registers;  // the initial register file
    std::uint32_t first_result = 0;
    std::array<int, 3> ends{};  // instructions of F; of F and the gradient; of all
    std::array<std::uint32_t, root_count> outputs{};
};

// How a number type reads constants and folds operations; specialised for
// the point types and the interval types.
template <class N>
struct number_traits;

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
                pending[i] = {op::overflow, 0, 0, traits::sign(c)};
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
        pending[i] = {n.code, 0, 0, n.n};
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
    for (int seg = 0; seg < 3; ++seg) {
        for (std::size_t i = 0; i < count; ++i) {
            if (segment[i] != seg) continue;
            const node& n = g.nodes[i];
            instruction ins = pending[i];
            if (ins.code != op::overflow) {
                ins.a = reg[std::size_t(n.a)];
                ins.b = is_binary(n.code) ? reg[std::size_t(n.b)] : ins.a;
            }
            reg[i] = std::uint32_t(p->registers.size());
            p->registers.push_back(N{});
            p->code.push_back(ins);
        }
        p->ends[std::size_t(seg)] = int(p->code.size());
    }
    for (int r = 0; r < root_count; ++r)
        p->outputs[std::size_t(r)] = reg[std::size_t(g.roots[std::size_t(r)])];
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
