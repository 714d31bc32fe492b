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

class printer {
public:
    explicit printer(const variables& v) : v_(v) {}

    piece print(const ex& e) {
        piece p = print_any(e);
        if (p.text.size() > print_limit) throw too_long{};
        return p;
    }

private:
    std::string wrap(const piece& p, int needed) {
        if (p.level >= needed) return p.text;
        return "(" + p.text + ")";
    }

    piece print_any(const ex& e) {
        if (is_a<numeric>(e)) {
            const numeric& q = ex_to<numeric>(e);
            if (q.is_negative()) return {"-" + wrap(positive_number(-q), power_level), sum_level};
            return positive_number(q);
        }
        if (e.is_equal(v_.x1)) return {"x1"};
        if (e.is_equal(v_.x2)) return {"x2"};
        if (e.is_equal(GiNaC::Pi)) return {"pi"};
        if (is_a<GiNaC::add>(e)) return print_sum(e);
        if (is_a<GiNaC::mul>(e)) return print_product(e);
        if (is_a<GiNaC::power>(e)) return print_power(e);
        if (is_a<GiNaC::function>(e)) return print_function(e);
        // Nothing else reaches the printer; show GiNaC's own form.
        std::ostringstream s;
        s << e;
        return {s.str(), atom_level};
    }

    // Degree of e in x1 and x2 counted together (first) and in x1 alone
    // (second), for ordering terms; constants get no degree at all.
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

    bool has_variable(const ex& e) { return e.has(v_.x1) || e.has(v_.x2); }

    piece print_sum(const ex& e) {
        struct term {
            ex value;
            std::pair<double, double> key;
            bool constant;
        };
        std::vector<term> terms;
        for (std::size_t i = 0; i < e.nops(); ++i)
            terms.push_back({e.op(i), degree(e.op(i)), !has_variable(e.op(i))});
        std::stable_sort(terms.begin(), terms.end(), [](const term& a, const term& b) {
            if (a.constant != b.constant) return b.constant;
            return a.key > b.key;
        });
        std::string out;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            const ex& t = terms[i].value;
            const bool negative = starts_negative(t);
            const piece magnitude = negative ? print_any(-t) : print_any(t);
            if (i == 0) out += negative ? "-" + wrap(magnitude, product_level) : magnitude.text;
            else out += (negative ? " - " : " + ") + wrap(magnitude, product_level);
            if (out.size() > print_limit) throw too_long{};
        }
        return {out, sum_level};
    }

    // A term with a negative numeric coefficient.
    static bool starts_negative(const ex& t) {
        if (is_a<numeric>(t)) return ex_to<numeric>(t).is_negative();
        if (is_a<GiNaC::mul>(t)) {
            const ex last = t.op(t.nops() - 1);
            return is_a<numeric>(last) && ex_to<numeric>(last).is_negative();
        }
        return false;
    }

    // Order of factors: x1's powers, x2's powers, the rest as GiNaC has them.
    int factor_rank(const ex& f) {
        const ex base = is_a<GiNaC::power>(f) ? f.op(0) : f;
        if (base.is_equal(v_.x1)) return 0;
        if (base.is_equal(v_.x2)) return 1;
        return 2;
    }

    piece print_product(const ex& e) {
        numeric c = 1;
        std::vector<ex> numerator, denominator;
        for (std::size_t i = 0; i < e.nops(); ++i) {
            const ex f = e.op(i);
            if (is_a<numeric>(f)) c *= ex_to<numeric>(f);
            else if (is_a<GiNaC::power>(f) && is_a<numeric>(f.op(1)) && ex_to<numeric>(f.op(1)).is_negative())
                denominator.push_back(GiNaC::pow(f.op(0), -f.op(1)));
            else numerator.push_back(f);
        }
        auto by_rank = [&](const ex& a, const ex& b) { return factor_rank(a) < factor_rank(b); };
        std::stable_sort(numerator.begin(), numerator.end(), by_rank);
        std::stable_sort(denominator.begin(), denominator.end(), by_rank);
        const bool negative = c.is_negative();
        if (negative) c = -c;

        std::vector<std::string> top, bottom;
        std::string decimal;
        if (c != 1) {
            if (c.is_integer() || short_decimal(c, decimal)) {
                top.push_back(wrap(positive_number(c), power_level));
            } else {
                if (c.numer() != 1) top.push_back(wrap(integer_piece(c.numer()), power_level));
                bottom.push_back(wrap(integer_piece(c.denom()), power_level));
            }
        }
        for (const ex& f : numerator) top.push_back(wrap(print_any(f), product_level + 1));
        for (const ex& f : denominator) bottom.push_back(wrap(print_any(f), product_level + 1));

        auto join = [](const std::vector<std::string>& parts) {
            std::string s;
            for (const auto& p : parts) s += (s.empty() ? "" : "*") + p;
            return s;
        };
        std::string out = top.empty() ? "1" : join(top);
        if (!bottom.empty()) out += "/" + (bottom.size() == 1 ? bottom[0] : "(" + join(bottom) + ")");
        if (out.size() > print_limit) throw too_long{};
        if (negative) return {"-" + out, sum_level};
        return {out, product_level};
    }

    piece print_power(const ex& e) {
        const ex base = e.op(0);
        const ex exponent = e.op(1);
        if (is_a<numeric>(exponent)) {
            const numeric& k = ex_to<numeric>(exponent);
            if (k.is_negative()) {
                const piece inverse = print_any(GiNaC::pow(base, -k));
                return {"1/" + wrap(inverse, power_level), product_level};
            }
            if (k == numeric(1, 2)) return {"sqrt(" + print_any(base).text + ")", atom_level};
        }
        std::string b;
        if (is_a<GiNaC::function>(base) && ex_to<GiNaC::function>(base).get_name() == "exp" &&
            base.op(0).is_equal(1))
            b = "e";
        else b = wrap(print_any(base), atom_level);
        // "^" groups from the right, so a power needs no parentheses as an exponent.
        return {b + "^" + wrap(print_any(exponent), power_level), power_level};
    }

    piece print_function(const ex& e) {
        std::string name = ex_to<GiNaC::function>(e).get_name();
        if (name == "exp" && e.op(0).is_equal(1)) return {"e"};
        if (name == "log") name = "ln";
        return {name + "(" + print_any(e.op(0)).text + ")", atom_level};
    }

    const variables& v_;
};

}  // namespace

std::string print(const ex& e, const variables& v) {
    try {
        return printer(v).print(e).text;
    } catch (const too_long&) {
        return {};
    }
}

}  // namespace formula::detail
