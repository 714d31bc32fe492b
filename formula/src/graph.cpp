/*
 * Merges equal operation nodes: intern appends a node only when no equal one exists, so equal
 * subexpressions share one index and operands precede their users. Constants are keyed by the text
 * of their exact value, or by "pi" and "e", and are stored once with both roundings. In lookup
 * mode nothing is created, and anything new is missing.
 */
#include "graph.h"

#include <sstream>
#include <utility>

namespace formula::detail {

int graph_builder::intern(const node& n) {
    if (lookup_only_) {
        const auto found = index_.find(n);
        return found == index_.end() ? missing : found->second;
    }
    // A new node takes the next index, which is exactly where push_back places it.
    const auto [it, inserted] = index_.try_emplace(n, int(graph_.nodes.size()));
    if (inserted) graph_.nodes.push_back(n);
    return it->second;
}

int graph_builder::constant(const GiNaC::numeric& q) {
    std::ostringstream key;
    key << q;
    const auto found = constant_index_.find(key.str());
    // A known constant is found even in lookup mode; a new one is rounded into both types only
    // once.
    if (found != constant_index_.end()) return intern({op::constant, -1, -1, found->second});
    if (lookup_only_) return missing;
    const int index = int(graph_.constants.size());
    graph_.constants.push_back({round_exact<double>(q), round_exact<long double>(q)});
    constant_index_.emplace(key.str(), index);
    return intern({op::constant, -1, -1, index});
}

int graph_builder::special(const std::string& key, const constant_value& v) {
    const auto found = constant_index_.find(key);
    if (found != constant_index_.end()) return intern({op::constant, -1, -1, found->second});
    if (lookup_only_) return missing;
    const int index = int(graph_.constants.size());
    graph_.constants.push_back(v);
    constant_index_.emplace(key, index);
    return intern({op::constant, -1, -1, index});
}

int graph_builder::pi() { return special("pi", {rounded_pi<double>(), rounded_pi<long double>()}); }

int graph_builder::e() { return special("e", {rounded_e<double>(), rounded_e<long double>()}); }

int graph_builder::binary(op code, int a, int b) {
    if (a == missing || b == missing) return missing;
    // Sums and products are commutative in IEEE arithmetic too: one order.
    if ((code == op::add || code == op::mul) && b < a) std::swap(a, b);
    return intern({code, a, b, 0});
}

}  // namespace formula::detail
