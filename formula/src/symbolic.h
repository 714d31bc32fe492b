#pragma once
// From the syntax tree to GiNaC and on to the graph: the exact form of F,
// its derivatives, and the lowering of both into graph nodes.

#include <ginac/ginac.h>

#include <array>
#include <string>

#include "graph.h"
#include "syntax_tree.h"

namespace formula::detail {

// The two variables of every formula.
struct variables {
    GiNaC::realsymbol x1{"x1"};
    GiNaC::realsymbol x2{"x2"};
    // The same two symbols for every formula: GiNaC orders terms by hashes
    // that depend on a symbol's serial number, and one pair keeps that order
    // the same from one parse to the next.
    static const variables& shared();
};

// GiNaC's exact form of every node of the tree (forms[i] belongs to
// tree.nodes[i]); throws formula_failure for an exactly undefined constant
// part (1/0, ln(0), sqrt(-1)) and for exact numbers too large to build.
std::vector<GiNaC::ex> exact_forms(const syntax_tree& tree, const variables& v);

// Refuses (formula_failure, too_complex) an F whose derivatives GiNaC
// would need too long to build.
void check_complexity(const GiNaC::ex& f);

// dF/dx1, dF/dx2, d2F/dx1^2, d2F/dx1dx2, d2F/dx2^2; throws formula_failure
// (no_derivative) at the first node that GiNaC cannot differentiate.
std::array<GiNaC::ex, 5> derivatives(const syntax_tree& tree, const std::vector<GiNaC::ex>& forms,
                                     const variables& v);

// F as typed, operation by operation.
int lower_syntax(const syntax_tree& tree, const std::vector<GiNaC::ex>& forms, graph_builder& b);

// A GiNaC expression in x1 and x2.
class exact_lowering {
public:
    exact_lowering(graph_builder& b, const variables& v) : builder_(b), variables_(v) {}
    int lower(const GiNaC::ex& e);

private:
    // The node e would have, or graph_builder::missing, creating nothing.
    int find(const GiNaC::ex& e);
    int lower_add(const GiNaC::ex& e);
    int lower_mul(const GiNaC::ex& e);
    // A product as its magnitude, the sign apart; given negative true, a
    // sign that has a coefficient other than 1 to go into goes there.
    int lower_product(const GiNaC::ex& e, bool& negative);
    int lower_factor(const GiNaC::ex& base, const GiNaC::numeric& exponent, bool& negated);
    int lower_power(const GiNaC::ex& base, const GiNaC::ex& exponent);
    int lower_function(const GiNaC::ex& e);

    // The operands of a sum or product in the order of structural_hash:
    // a hash of the structure that depends on names and numbers only (not on
    // GiNaC's serial numbers), so that the order of the roundings does not
    // depend on GiNaC's internal order. Memoised: derivatives share parts.
    std::vector<GiNaC::ex> ordered(const GiNaC::ex& e);
    std::uint64_t structural_hash(const GiNaC::ex& e);
    std::uint64_t compound_hash(const GiNaC::ex& e);
    // Keyed by the object; the ex held beside the hash keeps the object
    // alive, so its address is not reused for another.
    std::unordered_map<const GiNaC::basic*, std::pair<GiNaC::ex, std::uint64_t>> hashes_;

    graph_builder& builder_;
    const variables& variables_;
    // Lowered objects, keyed like hashes_; equal objects elsewhere meet in
    // the graph builder's merging.
    std::unordered_map<const GiNaC::basic*, std::pair<GiNaC::ex, int>> done_;
};

// The node of base^exponent for a rational exponent: products for integers
// up to 64 in magnitude, a square root times a product for half-integers,
// pow otherwise (exponent_node is the exponent's own node for that case).
int power_node(graph_builder& b, int base, const GiNaC::numeric& exponent, int exponent_node);

// Readable text in the grammar of expression.h; empty when the expression
// would be longer than a person can read (see print_limit).
std::string print(const GiNaC::ex& e, const variables& v);

}  // namespace formula::detail
