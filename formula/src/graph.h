#pragma once
// The compiled form of an expression before it is given a number type: a
// graph of operations in which equal subexpressions are one node (hash
// consing), F and its five derivatives being six of its nodes. Operands
// always have smaller indices than the nodes that use them, so the index
// order is an evaluation order.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "exact_number.h"

namespace formula::detail {

enum class op : std::uint8_t {
    variable,  // n: 0 for x1, 1 for x2
    constant,  // n: index into graph::constants
    add,
    sub,
    mul,
    div,
    neg,
    pow_int,  // a^n, |n| <= 64
    pow,      // a^b
    sqrt,
    exp,
    ln,
    log10,
    sin,
    cos,
    tan,
    asin,
    acos,
    atan,
    sinh,
    cosh,
    tanh,
    abs,
    overflow,  // an instruction only: n * infinity with the overflow flag raised
};

inline bool is_binary(op o) {
    return o == op::add || o == op::sub || o == op::mul || o == op::div || o == op::pow;
}

struct node {
    op code = op::constant;
    std::int32_t a = -1;
    std::int32_t b = -1;
    std::int32_t n = 0;
    friend bool operator==(const node&, const node&) = default;
};

// A constant rounded into both types, for points and for intervals.
struct constant_value {
    rounded<double> as_double;
    rounded<long double> as_long_double;
};

// Indices of F and its derivatives in graph::nodes.
enum root_index { root_f, root_g1, root_g2, root_h11, root_h12, root_h22, root_count };

struct graph {
    std::string text;
    std::array<std::string, 2> gradient_texts;
    std::array<std::string, 3> hessian_texts;
    std::vector<node> nodes;
    std::vector<constant_value> constants;
    std::array<int, root_count> roots{};
};

// Builds a graph node by node, merging equal nodes. In lookup mode it
// creates nothing: a node that does not exist yet is `missing`, and so is
// every node made from a missing one.
class graph_builder {
public:
    static constexpr int missing = -2;

    explicit graph_builder(graph& g) : graph_(g) {}

    int variable(int which) { return intern({op::variable, -1, -1, which}); }
    // An exact rational constant.
    int constant(const GiNaC::numeric& q);
    int pi();
    int e();
    int unary(op code, int a) { return a == missing ? missing : intern({code, a, -1, 0}); }
    int binary(op code, int a, int b);
    int pow_int(int a, int n) { return a == missing ? missing : intern({op::pow_int, a, -1, n}); }

    // Lookup mode on or off; returns the previous mode.
    bool set_lookup_only(bool on) {
        const bool was = lookup_only_;
        lookup_only_ = on;
        return was;
    }
    bool lookup_only() const { return lookup_only_; }

private:
    struct node_hash {
        std::size_t operator()(const node& n) const {
            std::size_t h = std::size_t(n.code);
            h = h * 1000003u ^ std::size_t(std::uint32_t(n.a));
            h = h * 1000003u ^ std::size_t(std::uint32_t(n.b));
            h = h * 1000003u ^ std::size_t(std::uint32_t(n.n));
            return h;
        }
    };
    int intern(const node& n);
    int special(const std::string& key, const constant_value& v);

    graph& graph_;
    bool lookup_only_ = false;
    std::unordered_map<node, int, node_hash> index_;
    std::unordered_map<std::string, int> constant_index_;  // by the exact value's text
};

}  // namespace formula::detail
