// GiNaC expressions printed in the grammar the student types: "ln" for
// the natural logarithm, "e" and "pi", "^" for powers, sqrt for square
// roots, quotients instead of negative powers, exact numbers as decimals
// where they have a short decimal form (0.25) and as fractions otherwise
// (1/3). Terms are ordered by falling degree in x1 and x2, constants last;
// factors put the variables first.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "symbolic.h"

namespace formula::detail {

using GiNaC::ex;
using GiNaC::ex_to;
using GiNaC::is_a;
using GiNaC::numeric;

namespace {

// Texts longer than this are not shown: nobody reads them.
constexpr std::size_t print_limit = 65536;
// The characters all pieces together may take while printing (pieces are
// copied into larger ones); past it printing stops, so that its time is
// bounded by this whatever the expression.
constexpr std::size_t print_budget = 8 * print_limit;

struct too_long {};

// Binding strength of a printed piece: what it may stand in without
// parentheses.
enum strength : int {
    sum_level = 1,      // a + b, -a
    product_level = 2,  // a*b, a/b, 1/3
    power_level = 3,    // a^b
    atom_level = 4,     // x1, 2, 0.5, sin(a), (a)
};

struct piece {
    std::string text;
    int level = atom_level;
};

std::string digits_of(const numeric& n) {
    std::ostringstream s;
    s << n;
    return s.str();
}

// A non-negative integer as a number the parser accepts back: plain
// digits, "me<k>" for trailing zeros, and sums of pieces beyond the range.
piece integer_piece(const numeric& n) {
    const std::string s = digits_of(n);
    if (s.size() <= 15) return {s, atom_level};
    const auto last = s.find_last_not_of('0');
    const std::size_t zeros = s.size() - 1 - last;
    const std::string mantissa = s.substr(0, last + 1);
    if (zeros >= 3 && mantissa.size() <= 20) {
        if (s.size() <= 4900) return {mantissa + "e" + std::to_string(zeros), atom_level};
        return {mantissa + "*10^" + std::to_string(zeros), product_level};
    }
    if (s.size() <= 4900) return {s, atom_level};
    // Too large for one number: high * 10^4800 + low.
    const numeric scale = GiNaC::pow(numeric(10), numeric(4800));
    const numeric high = GiNaC::iquo(n, scale);
    const numeric low = GiNaC::irem(n, scale);
    const piece h = integer_piece(high);
    const std::string ht = h.level < product_level ? "(" + h.text + ")" : h.text;
    return {ht + "*10^4800 + " + integer_piece(low).text, sum_level};
}

// Decimal digits of p/q when q = 2^a 5^b with at most 12 of them after the point.
bool short_decimal(const numeric& q, std::string& out) {
    numeric d = q.denom();
    int twos = 0, fives = 0;
    while (GiNaC::irem(d, 2).is_zero() && twos <= 12) {
        d = d / 2;
        ++twos;
    }
    while (GiNaC::irem(d, 5).is_zero() && fives <= 12) {
        d = d / 5;
        ++fives;
    }
    const int places = std::max(twos, fives);
    if (d != 1 || places > 12) return false;
    const numeric scaled = q.numer() * (GiNaC::pow(numeric(10), numeric(places)) / q.denom());
    std::string s = digits_of(scaled);
    if (int(s.size()) <= places) s.insert(0, std::size_t(places + 1 - int(s.size())), '0');
    s.insert(s.size() - std::size_t(places), ".");
    out = s;
    return true;
}

// A positive rational.
piece positive_number(const numeric& q) {
    if (q.is_integer()) return integer_piece(q);
    std::string decimal;
    if (short_decimal(q, decimal)) return {decimal, atom_level};
    const piece p = integer_piece(q.numer());
    const piece d = integer_piece(q.denom());
    const std::string pt = p.level < product_level ? "(" + p.text + ")" : p.text;
    const std::string dt = d.level < atom_level ? "(" + d.text + ")" : d.text;
    return {pt + "/" + dt, product_level};
}

// A printed piece with its sign apart: the whole is -text when negative.
struct signed_piece {
    bool negative = false;
    piece magnitude;
};

class printer {
public:
    explicit printer(const variables& v) : v_(v) {}

    std::string print(const ex& e) {
        std::string text = plain(print_signed(e)).text;
        if (text.size() > print_limit) throw too_long{};
        return text;
    }

private:
    std::string wrap(const piece& p, int needed) {
        spend(p.text.size());
        if (p.level >= needed) return p.text;
        return "(" + p.text + ")";
    }

    void spend(std::size_t characters) {
        spent_ += characters + 1;
        if (spent_ > print_budget) throw too_long{};
    }

    // A signed piece as one piece: "-a" binds like a sum.
    piece plain(const signed_piece& s) {
        if (!s.negative) return s.magnitude;
        return {"-" + wrap(s.magnitude, product_level), sum_level};
    }

    piece print_any(const ex& e) { return plain(print_signed(e)); }

    signed_piece print_signed(const ex& e) {
        spend(0);
        if (is_a<numeric>(e)) {
            const numeric& q = ex_to<numeric>(e);
            return {q.is_negative(), positive_number(abs(q))};
        }
        if (e.is_equal(v_.x1)) return {false, {"x1"}};
        if (e.is_equal(v_.x2)) return {false, {"x2"}};
        if (e.is_equal(GiNaC::Pi)) return {false, {"pi"}};
        if (is_a<GiNaC::add>(e)) return {false, print_sum(e)};
        if (is_a<GiNaC::mul>(e)) return print_product(e);
        if (is_a<GiNaC::power>(e)) return print_power(e.op(0), e.op(1));
        if (is_a<GiNaC::function>(e)) return {false, print_function(e)};
        // Nothing else reaches the printer; show GiNaC's own form.
        std::ostringstream s;
        s << e;
        return {false, {s.str(), atom_level}};
    }

    // Degree of e in x1 and x2 counted together (first) and in x1 alone
    // (second), for ordering terms.
    std::pair<double, double> degree(const ex& e) {
        if (e.is_equal(v_.x1)) return {1, 1};
        if (e.is_equal(v_.x2)) return {1, 0};
        if (is_a<GiNaC::power>(e) && is_a<numeric>(e.op(1))) {
            const auto [t, x] = degree(e.op(0));
            const double k = ex_to<numeric>(e.op(1)).to_double();
            return {t * k, x * k};
        }
        if (is_a<GiNaC::mul>(e)) {
            double t = 0, x = 0;
            for (std::size_t i = 0; i < e.nops(); ++i) {
                const auto [ti, xi] = degree(e.op(i));
                t += ti;
                x += xi;
            }
            return {t, x};
        }
        if (is_a<GiNaC::add>(e)) {
            std::pair<double, double> best{0, 0};
            for (std::size_t i = 0; i < e.nops(); ++i) best = std::max(best, degree(e.op(i)));
            return best;
        }
        return {0, 0};
    }

    struct term {
        signed_piece text;
        std::pair<double, double> key;
        bool constant = false;
    };

    // The terms of a sum printed, in the order they are shown: falling
    // degree, constants last, ties by their text.
    std::vector<term> sorted_terms(const ex& e) {
        std::vector<term> terms;
        for (std::size_t i = 0; i < e.nops(); ++i) {
            const ex t = e.op(i);
            terms.push_back({print_signed(t), degree(t), !(t.has(v_.x1) || t.has(v_.x2))});
            if (terms.back().text.magnitude.text.size() > print_limit) throw too_long{};
        }
        std::sort(terms.begin(), terms.end(), [](const term& a, const term& b) {
            if (a.constant != b.constant) return b.constant;
            if (a.key != b.key) return a.key > b.key;
            if (a.text.magnitude.text != b.text.magnitude.text)
                return a.text.magnitude.text < b.text.magnitude.text;
            return a.text.negative < b.text.negative;
        });
        return terms;
    }

    piece join_terms(const std::vector<term>& terms, bool flip) {
        std::string out;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            const bool negative = terms[i].text.negative != flip;
            const std::string m = wrap(terms[i].text.magnitude, product_level);
            if (i == 0) out += negative ? "-" + m : m;
            else out += (negative ? " - " : " + ") + m;
            if (out.size() > print_limit) throw too_long{};
        }
        return {out, sum_level};
    }

    piece print_sum(const ex& e) { return join_terms(sorted_terms(e), false); }

    // A sum as a factor: its sign may move out, so that it is written with
    // a positive leading term, whatever orientation GiNaC chose.
    signed_piece oriented_sum(const ex& e) {
        const std::vector<term> terms = sorted_terms(e);
        const bool flip = !terms.empty() && terms.front().text.negative;
        return {flip, join_terms(terms, flip)};
    }

    // Order of factors: pi, x1's powers, x2's powers, the rest.
    int factor_rank(const ex& base) {
        if (base.is_equal(GiNaC::Pi)) return 0;
        if (base.is_equal(v_.x1)) return 1;
        if (base.is_equal(v_.x2)) return 2;
        return 3;
    }

    // A factor with its sign apart (a sum turned to its positive
    // orientation; an even power of one loses the sign).
    signed_piece factor(const ex& base, const numeric& exponent) {
        if (exponent == 1) return is_a<GiNaC::add>(base) ? oriented_sum(base) : print_signed(base);
        return print_power(base, exponent);
    }

    signed_piece print_product(const ex& e) {
        numeric c = 1;
        std::vector<std::pair<ex, numeric>> numerator, denominator;  // base, positive exponent
        for (std::size_t i = 0; i < e.nops(); ++i) {
            const ex f = e.op(i);
            if (is_a<numeric>(f)) {
                c *= ex_to<numeric>(f);
            } else if (is_a<GiNaC::power>(f) && is_a<numeric>(f.op(1))) {
                const numeric& k = ex_to<numeric>(f.op(1));
                (k.is_negative() ? denominator : numerator).emplace_back(f.op(0), abs(k));
            } else {
                numerator.emplace_back(f, 1);
            }
        }
        bool negative = c.is_negative();
        c = abs(c);
        std::vector<std::pair<int, std::string>> top, bottom;  // rank, text
        auto add_factors = [&](const std::vector<std::pair<ex, numeric>>& list, auto& out) {
            for (const auto& [base, k] : list) {
                const signed_piece p = factor(base, k);
                if (p.negative) negative = !negative;
                out.emplace_back(factor_rank(base), wrap(p.magnitude, power_level));
            }
        };
        add_factors(numerator, top);
        add_factors(denominator, bottom);
        auto by_rank = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(top.begin(), top.end(), by_rank);
        std::stable_sort(bottom.begin(), bottom.end(), by_rank);
        std::string decimal;
        if (c != 1) {
            if (c.is_integer() || short_decimal(c, decimal)) {
                top.insert(top.begin(), {-1, wrap(positive_number(c), power_level)});
            } else {
                if (c.numer() != 1)
                    top.insert(top.begin(), {-1, wrap(integer_piece(c.numer()), power_level)});
                bottom.insert(bottom.begin(), {-1, wrap(integer_piece(c.denom()), power_level)});
            }
        }
        auto join = [](const auto& parts) {
            std::string s;
            for (const auto& p : parts) s += (s.empty() ? "" : "*") + p.second;
            return s;
        };
        std::string out = top.empty() ? "1" : join(top);
        if (!bottom.empty()) out += "/" + (bottom.size() == 1 ? bottom[0].second : "(" + join(bottom) + ")");
        if (out.size() > print_limit) throw too_long{};
        return {negative, {out, product_level}};
    }

    signed_piece print_power(const ex& base, const ex& exponent) {
        if (is_a<numeric>(exponent)) {
            const numeric& k = ex_to<numeric>(exponent);
            if (k.is_negative()) {
                const signed_piece inverse = print_power(base, -k);
                return {inverse.negative, {"1/" + wrap(inverse.magnitude, power_level), product_level}};
            }
            if (k == 1) return factor(base, k);
            if (k == numeric(1, 2)) return {false, {"sqrt(" + print_any(base).text + ")", atom_level}};
            // An even power of a sum: the sum's orientation is free.
            if (k.is_even() && is_a<GiNaC::add>(base))
                return {
                    false,
                    {"(" + oriented_sum(base).magnitude.text + ")^" + positive_number(k).text, power_level}};
        }
        std::string b;
        if (is_a<GiNaC::function>(base) && ex_to<GiNaC::function>(base).get_name() == "exp" &&
            base.op(0).is_equal(1))
            b = "e";
        else b = wrap(print_any(base), atom_level);
        // "^" groups from the right, so a power needs no parentheses as an exponent.
        return {false, {b + "^" + wrap(print_any(exponent), power_level), power_level}};
    }

    piece print_function(const ex& e) {
        std::string name = ex_to<GiNaC::function>(e).get_name();
        if (name == "exp" && e.op(0).is_equal(1)) return {"e"};
        if (name == "log") name = "ln";
        return {name + "(" + print_any(e.op(0)).text + ")", atom_level};
    }

    const variables& v_;
    std::size_t spent_ = 0;
};

// Whether the expression written out as a tree (shared parts repeated)
// has more than `limit` nodes; stops counting there.
bool larger_than(const ex& e, std::size_t limit, std::size_t& count) {
    if (++count > limit) return true;
    for (std::size_t i = 0; i < e.nops(); ++i)
        if (larger_than(e.op(i), limit, count)) return true;
    return false;
}

}  // namespace

std::string print(const ex& e, const variables& v) {
    // Every node takes at least one character: skip what cannot fit.
    std::size_t count = 0;
    if (larger_than(e, print_limit, count)) return {};
    try {
        return printer(v).print(e);
    } catch (const too_long&) {
        return {};
    }
}

}  // namespace formula::detail
