/*
 * Builds GiNaC's exact form of each syntax-tree node, then the first and second derivatives of the
 * root, and turns both the typed tree and GiNaC expressions into graph_builder nodes. exact_forms
 * runs first and refuses exact poles, non-real results and powers whose exact value would be too
 * large. Its forms vector then feeds check_complexity (on the root), derivatives and lower_syntax.
 * exact_lowering memoises, by object address, both structural hashes and lowered node ids, and
 * keeps each ex alive beside its entry. ordered sorts operands by those hashes, so the lowering
 * order does not follow GiNaC's internal order. find re-runs lower with the builder in lookup-only
 * mode, so a sum or factor can reuse an existing node of opposite sign or with a common numeric
 * content.
 */
#include "symbolic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <sstream>

namespace formula::detail {

using GiNaC::ex;
using GiNaC::ex_to;
using GiNaC::is_a;
using GiNaC::numeric;

namespace {

// A power whose exact result would have more bits than this is refused.
constexpr double max_exact_bits = 131072;
// The estimated work of the derivatives (see derivative_work) allowed.
constexpr double max_derivative_work = 300000;

// Always throws, carrying the code, the character position to blame and an optional source
// fragment; [[noreturn]] lets functions such as lower_function end on it without a return.
[[noreturn]] void fail(error_code code, int position, std::string fragment = {}) {
    throw formula_failure{error{code, position, std::move(fragment)}};
}

// The node's text from begin to end, an enclosing opening parenthesis included, as UTF-8; used as
// the fragment of failures.
std::string source_of(const syntax_tree& tree, int node) {
    const syntax_node& n = tree.nodes[node];
    return utf8_of(tree.characters, n.begin, n.end);
}

// Bit lengths of numerator and denominator added; 0, 1 and -1 count nothing because their powers
// never grow. Example: 3/4 gives int_length(3) = 2 plus int_length(4) = 3, so 5.
double bits_of(const numeric& q) {
    if (q.is_zero() || abs(q) == 1) return 0;
    return double(q.numer().int_length()) + double(q.denom().int_length());
}

// How many bits of exact numbers GiNaC multiplies when it raises e to an
// integer power: the numeric coefficient and numeric bases in it.
double numeric_bits(const ex& e) {
    // Only rational numbers count; a float or complex number adds nothing.
    if (is_a<numeric>(e)) {
        const numeric& q = ex_to<numeric>(e);
        return q.is_rational() ? bits_of(q) : 0;
    }
    // A numeric base raised to a numeric exponent multiplies its bits by the exponent's magnitude,
    // at least 1: 3^(1/2) counts 2 bits, 3^5 counts 10.
    if (is_a<GiNaC::power>(e) && is_a<numeric>(e.op(0)) && is_a<numeric>(e.op(1)))
        return numeric_bits(e.op(0)) * std::max(1.0, std::abs(ex_to<numeric>(e.op(1)).to_double()));
    // Bits of the numeric factors of a product add up.
    if (is_a<GiNaC::mul>(e)) {
        double sum = 0;
        for (std::size_t i = 0; i < e.nops(); ++i) sum += numeric_bits(e.op(i));
        return sum;
    }
    // Symbols, sums and functions add nothing: only their numeric parts would grow exactly.
    return 0;
}

// Refuses base^k for a rational k with |k| > 1 when |k| times the rounded-up bits exceeds
// max_exact_bits. Example: base 3 (2 bits) with k = 100000 gives 200000 > 131072, refused; k =
// 1000 gives 2000, allowed. Symbolic or float exponents are not checked.
ex guarded_power(const ex& base, const ex& exponent, int position) {
    if (is_a<numeric>(exponent)) {
        const numeric& k = ex_to<numeric>(exponent);
        if (k.is_rational()) {
            const double bits = numeric_bits(base);
            // |k| may be far beyond a double: compare exactly.
            if (bits > 0 && abs(k) > numeric(1) &&
                abs(k) * numeric(long(std::ceil(bits))) > numeric(long(max_exact_bits)))
                fail(error_code::too_complex, position);
        }
    }
    // GiNaC may evaluate a numeric power here at once, which is why the size check must come
    // first.
    return GiNaC::pow(base, exponent);
}

// Only a numeric zero counts; an expression equal to zero that GiNaC has not reduced to a number
// does not.
bool exactly_zero(const ex& e) { return is_a<numeric>(e) && ex_to<numeric>(e).is_zero(); }

// The exact poles of the grammar's functions: ln(0), log10(0), tan at an
// odd multiple of pi/2. GiNaC throws for them, and a GiNaC expression whose
// evaluation throws is never freed: they are refused before.
bool has_pole(function_id f, const ex& a) {
    // ln and log10 are both built on log(a), so both have their pole at exactly zero.
    if (f == function_id::ln || f == function_id::log10) return exactly_zero(a);
    if (f == function_id::tan) {
        // The quotient by Pi is rational with denominator 2 exactly at odd multiples of pi/2:
        // 3*Pi/2 gives 3/2. A quotient that is not numeric, such as x1/Pi, is no pole.
        const ex q = a / GiNaC::Pi;
        return is_a<numeric>(q) && ex_to<numeric>(q).is_rational() && ex_to<numeric>(q).denom() == 2;
    }
    return false;
}

// Walks every operand recursively and is true at the first numeric leaf with an imaginary part, as
// when sqrt(-1) evaluates to I.
bool has_complex(const ex& e) {
    if (is_a<numeric>(e)) return !ex_to<numeric>(e).is_real();
    for (std::size_t i = 0; i < e.nops(); ++i)
        if (has_complex(e.op(i))) return true;
    return false;
}

// log10 is built as ln(a)/ln(10) so it stays exact; after the switch, a value outside the
// enumeration returns a unchanged.
ex apply_function(function_id f, const ex& a) {
    switch (f) {
        case function_id::sqrt: return GiNaC::sqrt(a);
        case function_id::exp: return GiNaC::exp(a);
        case function_id::ln: return GiNaC::log(a);
        case function_id::log10: return GiNaC::log(a) / GiNaC::log(ex(10));
        case function_id::sin: return GiNaC::sin(a);
        case function_id::cos: return GiNaC::cos(a);
        case function_id::tan: return GiNaC::tan(a);
        case function_id::asin: return GiNaC::asin(a);
        case function_id::acos: return GiNaC::acos(a);
        case function_id::atan: return GiNaC::atan(a);
        case function_id::sinh: return GiNaC::sinh(a);
        case function_id::cosh: return GiNaC::cosh(a);
        case function_id::tanh: return GiNaC::tanh(a);
        case function_id::abs: return GiNaC::abs(a);
    }
    return a;
}

// The same mapping onto graph operations; a value outside the enumeration falls back to op::abs.
op function_op(function_id f) {
    switch (f) {
        case function_id::sqrt: return op::sqrt;
        case function_id::exp: return op::exp;
        case function_id::ln: return op::ln;
        case function_id::log10: return op::log10;
        case function_id::sin: return op::sin;
        case function_id::cos: return op::cos;
        case function_id::tan: return op::tan;
        case function_id::asin: return op::asin;
        case function_id::acos: return op::acos;
        case function_id::atan: return op::atan;
        case function_id::sinh: return op::sinh;
        case function_id::cosh: return op::cosh;
        case function_id::tanh: return op::tanh;
        case function_id::abs: return op::abs;
    }
    return op::abs;
}

// The work GiNaC does to build the first and the second derivative,
// counted in factors and terms it creates: the product rule turns a
// product of n factors into n products of n factors, and each of those into
// n more; a composition g(a) has the derivative g'(a) * a', one factor
// wider than a's, so nested functions give ever wider products. `width`
// is the number of factors of the first derivative's product. Saturates far
// beyond the limit.
struct work {
    // A leaf's derivative costs one term and is a product of one factor, so these defaults are its
    // work.
    double first = 1;
    double width = 1;
    double second = 1;
};

// Far above max_derivative_work, so capping never changes whether check_complexity refuses, while
// the squares of widths taken at each level stay finite.
constexpr double work_cap = 1e15;

work capped(work w) {
    return {std::min(w.first, work_cap), std::min(w.width, work_cap), std::min(w.second, work_cap)};
}

// Sums cost one per term and reset the width. A product of k factors costs k*k plus each factor's
// width; its second derivative adds, per factor, (k + width)^2, that factor's own second work and
// the operands' first total. Example: x1*x2, each part {1,1,1}, operands' first 2: first = 2 + 4 +
// 1 + 1 = 8, second = 2 * (9 + 1 + 2) = 24.
work derivative_work(const ex& e) {
    const std::size_t n = e.nops();
    if (n == 0) return {};
    std::vector<work> parts;
    double first = 0, second = 0;
    for (std::size_t i = 0; i < n; ++i) {
        parts.push_back(derivative_work(e.op(i)));
        first += parts.back().first;
        second += parts.back().second;
    }
    if (is_a<GiNaC::add>(e)) return capped({first + double(n), 1, second + double(n)});
    if (is_a<GiNaC::mul>(e)) {
        const double k = double(n);
        work w{first + k * k, 1, 0};
        for (const work& p : parts) {
            w.first += p.width;
            w.second += (k + p.width) * (k + p.width) + p.second + first;
        }
        return capped(w);
    }
    // A numeric exponent is costed like a function of one argument: the chain rule adds one factor
    // to the base's width.
    if (is_a<GiNaC::power>(e) && is_a<numeric>(e.op(1))) {
        const work& b = parts[0];
        return capped({b.first + b.width + 2, b.width + 1,
                       (b.width + 1) * (b.width + 1) + b.first + b.width + b.second + 4});
    }
    // With a symbolic exponent both operands and a logarithm of the base enter the derivative, so
    // the fixed extra 4 and a product of width 2.
    if (is_a<GiNaC::power>(e)) {
        const work& b = parts[0];
        const work& x = parts[1];
        const double w = b.width + x.width + 4;
        return capped({first + w + 4, 2, second + 4 * first + w * w + 16});
    }
    // A function of one argument.
    const work& a = parts[0];
    // Chain rule, one factor wider. Example: sin(x1) with a = {1,1,1}: first = 1 + 1 + 2 = 4,
    // width 2, second = 4 + 1 + 1 + 1 + 4 = 11.
    return capped({a.first + a.width + 2, a.width + 1,
                   (a.width + 1) * (a.width + 1) + a.first + a.width + a.second + 4});
}

// The mixed derivative is taken once, from g1 by x2; the results come in the order the header
// lists.
std::array<ex, 5> differentiate(const ex& f, const variables& v) {
    const ex g1 = f.diff(v.x1);
    const ex g2 = f.diff(v.x2);
    return {g1, g2, g1.diff(v.x1), g1.diff(v.x2), g2.diff(v.x2)};
}

// Combines one hash into another; the result depends on the order of the values, which is why
// compound_hash sorts the operands of sums and products before combining.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The hash depends only on the characters, never on addresses or GiNaC serial numbers.
std::uint64_t text_hash(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

// A function-local static: built once on the first call, so every later call returns the same two
// symbols.
const variables& variables::shared() {
    static const variables v;
    return v;
}

// Memoised by object address. Leaves hash their printed text behind a letter, so a number, a
// symbol and a constant printing alike still differ; everything else goes to compound_hash.
std::uint64_t exact_lowering::structural_hash(const ex& e) {
    const GiNaC::basic* key = &ex_to<GiNaC::basic>(e);
    const auto found = hashes_.find(key);
    if (found != hashes_.end()) return found->second.second;
    std::uint64_t h = 0;
    if (is_a<numeric>(e)) {
        std::ostringstream s;
        s << e;
        h = text_hash("n" + s.str());
    } else if (is_a<GiNaC::symbol>(e)) {
        h = text_hash("s" + ex_to<GiNaC::symbol>(e).get_name());
    } else if (is_a<GiNaC::constant>(e)) {
        std::ostringstream s;
        s << e;
        h = text_hash("c" + s.str());
    } else {
        h = compound_hash(e);
    }
    hashes_.emplace(key, std::make_pair(e, h));
    return h;
}

// Starts from the function name, so sin and cos differ although both are of the function class, or
// from the class name for sums, products and powers.
std::uint64_t exact_lowering::compound_hash(const ex& e) {
    std::uint64_t h = text_hash(is_a<GiNaC::function>(e) ? ex_to<GiNaC::function>(e).get_name()
                                                         : ex_to<GiNaC::basic>(e).class_name());
    std::vector<std::uint64_t> parts;
    for (std::size_t i = 0; i < e.nops(); ++i) parts.push_back(structural_hash(e.op(i)));
    // Sums and products are unordered.
    if (is_a<GiNaC::add>(e) || is_a<GiNaC::mul>(e)) std::sort(parts.begin(), parts.end());
    for (std::uint64_t p : parts) h = mix(h, p);
    return h;
}

// Walks the nodes in tree order, which puts operands before their users, so each forms entry it
// reads is already built.
std::vector<ex> exact_forms(const syntax_tree& tree, const variables& v) {
    std::vector<ex> forms(tree.nodes.size());
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const syntax_node& n = tree.nodes[i];
        // The position to blame; inside a product it moves to each operand's operator, so a
        // failure in GiNaC is reported at that divisor.
        int at = n.position;
        try {
            switch (n.kind) {
                case syntax_kind::number: forms[i] = exact_value(tree.numbers[n.index]); break;
                case syntax_kind::variable: forms[i] = n.index == 0 ? v.x1 : v.x2; break;
                case syntax_kind::pi: forms[i] = GiNaC::Pi; break;
                // e is exp(1), which keeps it exact; lower_power and lower_function recognise it
                // in that form.
                case syntax_kind::e: forms[i] = GiNaC::exp(ex(1)); break;
                case syntax_kind::negate: forms[i] = -forms[n.operands[0].node]; break;
                case syntax_kind::sum: {
                    GiNaC::exvector terms;
                    for (const operand& o : n.operands)
                        terms.push_back(o.inverted ? -forms[o.node] : forms[o.node]);
                    forms[i] = GiNaC::add(terms);
                    break;
                }
                case syntax_kind::product: {
                    GiNaC::exvector factors;
                    for (const operand& o : n.operands) {
                        at = o.position;
                        // Division by an exact zero is refused before pow(0, -1) could throw
                        // inside GiNaC.
                        if (o.inverted && exactly_zero(forms[o.node]))
                            fail(error_code::undefined, at, source_of(tree, int(i)));
                        factors.push_back(o.inverted ? GiNaC::pow(forms[o.node], -1) : forms[o.node]);
                    }
                    at = n.position;
                    forms[i] = GiNaC::mul(factors);
                    break;
                }
                case syntax_kind::power: {
                    const ex& base = forms[n.operands[0].node];
                    const ex& exponent = forms[n.operands[1].node];
                    // 0 to a numeric power that is not positive, such as 0^0 or 0^-1, is
                    // undefined; 0 to a symbolic power passes here.
                    if (exactly_zero(base) && is_a<numeric>(exponent) &&
                        !ex_to<numeric>(exponent).is_positive())
                        fail(error_code::undefined, n.position, source_of(tree, int(i)));
                    forms[i] = guarded_power(base, exponent, n.position);
                    break;
                }
                case syntax_kind::call:
                    // Poles are refused before GiNaC is asked to evaluate them.
                    if (has_pole(n.function, forms[n.operands[0].node]))
                        fail(error_code::undefined, n.position, source_of(tree, int(i)));
                    forms[i] = apply_function(n.function, forms[n.operands[0].node]);
                    break;
            }
        } catch (const formula_failure&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // GiNaC's exact evaluation met a pole: 1/0, ln(0), tan(pi/2), 0^0.
            fail(error_code::undefined, at, source_of(tree, int(i)));
        }
        // A call or power whose form contains a non-real number anywhere, such as sqrt(-1) or
        // (-8)^(1/2), is refused; sums, products and negations of real forms stay real, so only
        // these two kinds are checked.
        if ((n.kind == syntax_kind::call || n.kind == syntax_kind::power) && has_complex(forms[i]))
            fail(error_code::undefined, n.position, source_of(tree, int(i)));
    }
    return forms;
}

// Weighs the second derivatives more and tests the whole formula, hence position 0. Example:
// sin(x1) gives 2 * 4 + 3 * 11 = 41, far below 300000.
void check_complexity(const ex& f) {
    const work w = derivative_work(f);
    if (2 * w.first + 3 * w.second > max_derivative_work) fail(error_code::too_complex, 0);
}

// Before differentiating, every node is scanned for a numeric base that is not positive raised to
// a non-numeric exponent, such as (-2)^x1 or 0^x1.
std::array<ex, 5> derivatives(const syntax_tree& tree, const std::vector<ex>& forms, const variables& v) {
    // c^u with an exact c <= 0 and a variable u: its derivative holds ln(c),
    // a pole or not real. Refused before GiNaC throws (see has_pole).
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const ex& f = forms[i];
        if (is_a<GiNaC::power>(f) && is_a<numeric>(f.op(0)) && !is_a<numeric>(f.op(1)) &&
            !ex_to<numeric>(f.op(0)).is_positive())
            fail(error_code::no_derivative, tree.nodes[i].position, source_of(tree, int(i)));
    }
    try {
        // Only the root is differentiated when all goes well; the per-node search below runs only
        // after a failure.
        return differentiate(forms[tree.root], v);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Find the innermost part that GiNaC cannot differentiate (0^x2,
        // whose derivative holds ln(0)): operands come first.
        for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
            try {
                // Each node alone, operands before their users, so the first that throws is the
                // innermost cause.
                differentiate(forms[i], v);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                fail(error_code::no_derivative, tree.nodes[i].position, source_of(tree, int(i)));
            }
        }
        // Every node differentiated on its own yet the root did not: the whole formula is blamed,
        // at position 0.
        fail(error_code::no_derivative, 0, source_of(tree, tree.root));
    }
}

// Examples: k = 3 gives pow_int(base, 3); k = 1 gives base itself; k = 100 exceeds 64 and falls to
// pow.
int power_node(graph_builder& b, int base, const numeric& k, int exponent_node) {
    constexpr int max_product_power = 64;
    if (k.is_integer() && abs(k) <= max_product_power) {
        const int n = k.to_int();
        return n == 1 ? base : b.pow_int(base, n);
    }
    // Reached with an integer twice only for half-integers up to 32 in magnitude: k = 3/2 gives
    // sqrt(base) cubed, k = 1/2 the square root alone.
    const numeric twice = k * 2;
    if (twice.is_integer() && abs(twice) <= max_product_power) {
        const int n = twice.to_int();
        const int root = b.unary(op::sqrt, base);
        return n == 1 ? root : b.pow_int(root, n);
    }
    // A negative exponent_node, as exact_lowering passes, means no node exists for the exponent,
    // so a constant for k is created.
    return b.binary(op::pow, base, exponent_node >= 0 ? exponent_node : b.constant(k));
}

// Builds F as typed, not in GiNaC's canonical form: sums and products chain their operands left to
// right in typed order, each one subtracted or divided when inverted.
int lower_syntax(const syntax_tree& tree, const std::vector<ex>& forms, graph_builder& b) {
    std::vector<int> id(tree.nodes.size(), -1);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const syntax_node& n = tree.nodes[i];
        switch (n.kind) {
            // A number node's form is the exact numeric built in exact_forms, so the constant
            // keeps its exact value.
            case syntax_kind::number: id[i] = b.constant(ex_to<numeric>(forms[i])); break;
            case syntax_kind::variable: id[i] = b.variable(n.index); break;
            case syntax_kind::pi: id[i] = b.pi(); break;
            case syntax_kind::e: id[i] = b.e(); break;
            case syntax_kind::negate: id[i] = b.unary(op::neg, id[n.operands[0].node]); break;
            case syntax_kind::sum:
            case syntax_kind::product: {
                const bool sum = n.kind == syntax_kind::sum;
                int acc = id[n.operands[0].node];
                for (std::size_t k = 1; k < n.operands.size(); ++k) {
                    const operand& o = n.operands[k];
                    const op code = sum ? (o.inverted ? op::sub : op::add) : (o.inverted ? op::div : op::mul);
                    acc = b.binary(code, acc, id[o.node]);
                }
                id[i] = acc;
                break;
            }
            case syntax_kind::power: {
                const int base = n.operands[0].node;
                const int exponent = n.operands[1].node;
                // e^u is recognised by the base's syntax kind and becomes one exp node.
                if (tree.nodes[base].kind == syntax_kind::e) {
                    id[i] = b.unary(op::exp, id[exponent]);
                } else if (is_a<numeric>(forms[exponent]) && ex_to<numeric>(forms[exponent]).is_rational()) {
                    id[i] = power_node(b, id[base], ex_to<numeric>(forms[exponent]), id[exponent]);
                } else {
                    id[i] = b.binary(op::pow, id[base], id[exponent]);
                }
                break;
            }
            case syntax_kind::call: id[i] = b.unary(function_op(n.function), id[n.operands[0].node]); break;
        }
    }
    return id[tree.root];
}

// Memoised by object address. Dispatches on the kind of expression; a float or complex number, and
// any kind not listed, is refused as no_derivative.
int exact_lowering::lower(const ex& e) {
    const GiNaC::basic* key = &ex_to<GiNaC::basic>(e);
    const auto found = done_.find(key);
    if (found != done_.end()) return found->second.second;
    int result = graph_builder::missing;
    if (is_a<numeric>(e)) {
        const numeric& q = ex_to<numeric>(e);
        if (!q.is_rational()) fail(error_code::no_derivative, 0);
        result = builder_.constant(q);
    } else if (e.is_equal(variables_.x1)) {
        result = builder_.variable(0);
    } else if (e.is_equal(variables_.x2)) {
        result = builder_.variable(1);
    } else if (e.is_equal(GiNaC::Pi)) {
        result = builder_.pi();
    } else if (is_a<GiNaC::add>(e)) {
        result = lower_add(e);
    } else if (is_a<GiNaC::mul>(e)) {
        result = lower_mul(e);
    } else if (is_a<GiNaC::power>(e)) {
        result = lower_power(e.op(0), e.op(1));
    } else if (is_a<GiNaC::function>(e)) {
        result = lower_function(e);
    } else {
        fail(error_code::no_derivative, 0);
    }
    // What a lookup did not find may exist later.
    if (result != graph_builder::missing) done_.emplace(key, std::make_pair(e, result));
    return result;
}

// The previous flag is restored rather than cleared, so a lookup inside another lookup leaves the
// outer one in lookup-only mode.
int exact_lowering::find(const ex& e) {
    const bool was = builder_.set_lookup_only(true);
    const int found = lower(e);
    builder_.set_lookup_only(was);
    return found;
}

// The sort is stable, so operands with equal hashes keep GiNaC's order.
std::vector<ex> exact_lowering::ordered(const ex& e) {
    std::vector<std::pair<std::uint64_t, ex>> keyed;
    for (std::size_t i = 0; i < e.nops(); ++i) keyed.emplace_back(structural_hash(e.op(i)), e.op(i));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ex> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

namespace {

// A term's numeric coefficient and the rest.
std::pair<numeric, ex> split_term(const ex& term) {
    // Examples: 5 gives (5, 1); 3*x1 gives (3, x1), its coefficient read from the product's last
    // operand; x1 gives (1, x1).
    if (is_a<numeric>(term)) return {ex_to<numeric>(term), ex(1)};
    if (is_a<GiNaC::mul>(term) && is_a<numeric>(term.op(term.nops() - 1))) {
        const numeric c = ex_to<numeric>(term.op(term.nops() - 1));
        return {c, term / c};
    }
    return {numeric(1), term};
}

// Operations a sum costs: one per term beyond the first, one per
// coefficient other than +-1.
int sum_cost(const ex& e) {
    // Example: -200*x1^2 + 200*x2 costs 1 for the second term plus 2 for two coefficients other
    // than +-1, so 3; its primitive x2 - x1^2 costs 1. A numeric term is skipped, its constant
    // adding no multiplication.
    int cost = int(e.nops()) - 1;
    for (std::size_t i = 0; i < e.nops(); ++i) {
        const numeric c = split_term(e.op(i)).first;
        if (abs(c) != 1 && !is_a<numeric>(e.op(i))) ++cost;
    }
    return cost;
}

}  // namespace

// Outside lookup-only mode, when e itself has no node, it tries -e, then the gcd of all
// coefficients. Example: -200*x1^2 + 200*x2 has content 200 and primitive x2 - x1^2, which is
// reused as 200 times its node. Otherwise it lowers term by term.
int exact_lowering::lower_add(const ex& e) {
    constexpr int missing = graph_builder::missing;
    if (!builder_.lookup_only() && find(e) == missing) {
        // The sum or a multiple of it may exist already the other way
        // round: F's x2 - x1^2 serves GiNaC's -200*x1^2 + 200*x2.
        if (const int opposite = find(-e); opposite != missing) return builder_.unary(op::neg, opposite);
        numeric content = 0;
        for (std::size_t i = 0; i < e.nops(); ++i) content = GiNaC::gcd(content, split_term(e.op(i)).first);
        // Content 1 leaves nothing to take out.
        if (!content.is_zero() && content != 1) {
            const ex primitive = e / content;
            // Only when dividing by the content leaves a sum.
            if (is_a<GiNaC::add>(primitive)) {
                if (const int same = find(primitive); same != missing)
                    return builder_.binary(op::mul, builder_.constant(content), same);
                if (const int opposite = find(-primitive); opposite != missing)
                    return builder_.binary(op::mul, builder_.constant(-content), opposite);
                // Taking the content out pays when it saves multiplications.
                if (sum_cost(primitive) + 1 < sum_cost(e))
                    return builder_.binary(op::mul, builder_.constant(content), lower(primitive));
            }
        }
    }
    // Positive terms are added, then negative ones subtracted.
    std::vector<int> positive, negative;
    for (const ex& term : ordered(e)) {
        bool minus = false;
        int lowered = missing;
        // A numeric term becomes a constant of its magnitude, its sign deciding whether it is
        // added or subtracted; a product keeps its sign apart through lower_product.
        if (is_a<numeric>(term)) {
            minus = ex_to<numeric>(term).is_negative();
            lowered = builder_.constant(abs(ex_to<numeric>(term)));
        } else if (is_a<GiNaC::mul>(term)) {
            lowered = lower_product(term, minus);
        } else {
            lowered = lower(term);
        }
        // In lookup-only mode a term without a node means the whole sum has none.
        if (lowered == missing) return missing;
        (minus ? negative : positive).push_back(lowered);
    }
    int acc = -1;
    for (int p : positive) {
        acc = acc == -1 ? p : builder_.binary(op::add, acc, p);
        if (acc == missing) return missing;
    }
    for (int n : negative) {
        // When every term is negative the first one is negated and the rest subtracted: -x1 - x2
        // becomes neg(x1) - x2.
        acc = acc == -1 ? builder_.unary(op::neg, n) : builder_.binary(op::sub, acc, n);
        if (acc == missing) return missing;
    }
    return acc;
}

// Example: (x1 - x2)^3, when only x2 - x1 has a node, is lowered as (x2 - x1)^3 with the sign
// flipped; for ^2 the sign stays.
int exact_lowering::lower_factor(const ex& base, const numeric& exponent, bool& negated) {
    // A sum raised to an odd power may be taken the other way round, moving
    // its sign out, when that one exists already; an even power does not
    // care.
    if (is_a<GiNaC::add>(base) && exponent.is_integer() && !builder_.lookup_only() &&
        find(base) == graph_builder::missing) {
        const ex other = -base;
        if (find(other) != graph_builder::missing) {
            if (exponent.is_odd()) negated = !negated;
            return lower_power(other, exponent);
        }
    }
    return lower_power(base, exponent);
}

// Starts negative as true so a sign can go into a coefficient: -3*x1 becomes (-3)*x1, while -x1
// with coefficient 1 becomes neg(x1).
int exact_lowering::lower_mul(const ex& e) {
    bool negative = true;  // may go into the coefficient
    const int magnitude = lower_product(e, negative);
    return negative ? builder_.unary(op::neg, magnitude) : magnitude;
}

// Numeric factors multiply into c; a power with a numeric exponent goes to the numerator or, for a
// negative exponent, to the denominator with the exponent's magnitude. Example: -3*x1*x2^-2 with
// the sign allowed into the coefficient becomes ((-3)*x1)/(x2^2).
int exact_lowering::lower_product(const ex& e, bool& negative) {
    const bool sign_into_coefficient = negative;
    constexpr int missing = graph_builder::missing;
    numeric c = 1;
    bool negated = false;
    std::vector<int> numerator, denominator;
    for (const ex& f : ordered(e)) {
        if (is_a<numeric>(f)) {
            c *= ex_to<numeric>(f);
            continue;
        }
        int lowered = missing;
        bool into_denominator = false;
        if (is_a<GiNaC::power>(f) && is_a<numeric>(f.op(1))) {
            const numeric& k = ex_to<numeric>(f.op(1));
            into_denominator = k.is_negative();
            lowered = lower_factor(f.op(0), abs(k), negated);
        } else if (is_a<GiNaC::add>(f)) {
            // A sum factor goes through lower_factor with exponent 1, so it may be taken the other
            // way round with its sign moved out.
            lowered = lower_factor(f, 1, negated);
        } else {
            lowered = lower(f);
        }
        if (lowered == missing) return missing;
        (into_denominator ? denominator : numerator).push_back(lowered);
    }
    // A float coefficient has no exact constant: refused.
    if (!c.is_rational()) fail(error_code::no_derivative, 0);
    // The coefficient's sign, flipped once for each factor lower_factor turned around.
    negative = c.is_negative() != negated;
    c = abs(c);
    if (negative && sign_into_coefficient && c != 1) {
        c = -c;
        negative = false;
    }
    int acc = -1;
    for (int f : numerator) {
        acc = acc == -1 ? f : builder_.binary(op::mul, acc, f);
        if (acc == missing) return missing;
    }
    if (c != 1) {
        acc = acc == -1 ? builder_.constant(c) : builder_.binary(op::mul, builder_.constant(c), acc);
        if (acc == missing) return missing;
    }
    if (!denominator.empty()) {
        int den = -1;
        for (int f : denominator) {
            den = den == -1 ? f : builder_.binary(op::mul, den, f);
            if (den == missing) return missing;
        }
        acc = builder_.binary(op::div, acc == -1 ? builder_.constant(1) : acc, den);
    }
    // With no factor and no divisor, the coefficient alone.
    return acc == -1 ? builder_.constant(c) : acc;
}

int exact_lowering::lower_power(const ex& base, const ex& exponent) {
    // e^u may arrive as a power of exp(1); it becomes one exp node.
    if (is_a<GiNaC::function>(base) && ex_to<GiNaC::function>(base).get_name() == "exp" &&
        base.op(0).is_equal(1))
        return builder_.unary(op::exp, lower(exponent));
    if (is_a<numeric>(exponent) && ex_to<numeric>(exponent).is_rational()) {
        const int b = lower(base);
        if (b == graph_builder::missing) return b;
        return power_node(builder_, b, ex_to<numeric>(exponent), -1);
    }
    // A non-rational exponent: both operands lowered and joined by pow.
    return builder_.binary(op::pow, lower(base), lower(exponent));
}

int exact_lowering::lower_function(const ex& e) {
    const std::string name = ex_to<GiNaC::function>(e).get_name();
    const ex& a = e.op(0);
    // exp(1) is the constant e, not an exp node.
    if (name == "exp" && a.is_equal(1)) return builder_.e();
    // sqrt needs no entry because GiNaC represents it as a power of 1/2, handled by lower_power;
    // log10 arrives as a quotient of logarithms.
    static const std::pair<const char*, op> table[] = {
        {"exp", op::exp},   {"log", op::ln},    {"sin", op::sin},   {"cos", op::cos},
        {"tan", op::tan},   {"asin", op::asin}, {"acos", op::acos}, {"atan", op::atan},
        {"sinh", op::sinh}, {"cosh", op::cosh}, {"tanh", op::tanh}, {"abs", op::abs},
    };
    for (const auto& [n, code] : table)
        if (name == n) return builder_.unary(code, lower(a));
    // Any function name not in the table is refused.
    fail(error_code::no_derivative, 0);
}

}  // namespace formula::detail
