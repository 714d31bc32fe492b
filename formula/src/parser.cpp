// The tokenizer and the recursive-descent parser of the grammar in
// expression.h. Each level of nesting costs a bounded number of stack
// frames and the levels are counted, so no text can exhaust the stack;
// sign chains and operator chains are loops.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "exact_number.h"
#include "syntax_tree.h"

namespace formula::detail {

namespace {

// Limits on the input length in code points and on the nesting depth. The depth grows only at each
// ^ and each parenthesis, which bounds recursion.
constexpr int max_length = 4096;
constexpr int max_depth = 200;

// UTF-8 to code points; every byte of a malformed sequence becomes one
// U+FFFD, so that positions still count what the user sees.
std::vector<char32_t> decode(std::string_view text) {
    // One slot per byte is enough, since each byte yields at most one code point.
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        // The lead byte fixes the sequence length and supplies its payload bits. A stray
        // continuation byte, or any byte from 0xF8 up, leaves length at 0 and counts as malformed.
        // Example: C3 A9 gives length 2 and (0x03 << 6) | 0x29 = U+00E9.
        if (c < 0x80) {
            length = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        }
        // A sequence cut off by the end of the text is malformed. Testing ok first stops the loop
        // at the first bad continuation byte.
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are malformed too.
        static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < smallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        // On failure only one byte is consumed and the following bytes are decoded afresh. For
        // example, C0 80 yields two U+FFFD: the pair decodes to 0, which is below the two-byte
        // minimum 0x80, and the lone 0x80 then has no valid lead.
        if (ok) {
            out.push_back(cp);
            i += length;
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

// Encodes one code point as UTF-8, the inverse of decode for the values decode produces.
void append_utf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

enum class token_kind : std::uint8_t {
    end,
    number,
    name,
    plus,
    minus,
    times,
    divide,
    power,
    open,
    close,
    comma,
    invalid,
};

// A token covers code points [begin, end) of the decoded text.
struct token {
    token_kind kind = token_kind::end;
    int begin = 0;
    int end = 0;
};

// These tests are ASCII only, so other letters, digits and spaces become invalid tokens.
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_space(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct named_function {
    const char* name;
    function_id id;
};

// The function names the grammar accepts. log is a second name for ln, and function_name returns
// the first entry that matches an id.
constexpr named_function functions[] = {
    {"sqrt", function_id::sqrt}, {"exp", function_id::exp},     {"ln", function_id::ln},
    {"log", function_id::ln},    {"log10", function_id::log10}, {"sin", function_id::sin},
    {"cos", function_id::cos},   {"tan", function_id::tan},     {"asin", function_id::asin},
    {"acos", function_id::acos}, {"atan", function_id::atan},   {"sinh", function_id::sinh},
    {"cosh", function_id::cosh}, {"tanh", function_id::tanh},   {"abs", function_id::abs},
};

class parser {
public:
    // The decoded characters live in the tree being built, and chars_ points at them. run moves
    // the tree out, so a parser is run only once.
    explicit parser(std::string_view text) {
        tree_.characters = decode(text);
        chars_ = &tree_.characters;
    }

    syntax_tree run() {
        const int length = int(chars_->size());
        // The length is checked in code points before any tokenizing.
        if (length > max_length) fail(error_code::too_long, max_length);
        advance();
        if (current_.kind == token_kind::end) fail(error_code::empty, 0);
        tree_.root = parse_sum(0);
        // Anything left after the top-level sum is an error, and a stray ) is reported as
        // unmatched.
        if (current_.kind != token_kind::end) {
            if (current_.kind == token_kind::close) fail(error_code::unmatched_parenthesis, current_.begin);
            unexpected_after_operand();
        }
        return std::move(tree_);
    }

private:
    // Errors leave the parser by exception, carrying a code-point position and an optional
    // fragment of text.
    [[noreturn]] void fail(error_code code, int position, std::string fragment = {}) {
        throw formula_failure{error{code, position, std::move(fragment)}};
    }

    std::string text_of(int begin, int end) const { return utf8_of(*chars_, begin, end); }

    // Reading past the end gives 0, which is neither a digit, a letter nor a space, so lookahead
    // needs no bounds checks.
    char32_t at(int i) const { return i < int(chars_->size()) ? (*chars_)[i] : 0; }

    // Reads the next token into current_.
    void advance() {
        // Scanning resumes at the end of the current token. The default token ends at 0, so the
        // first call starts at the beginning of the text.
        int i = current_.end;
        while (i < int(chars_->size()) && is_space(at(i))) ++i;
        token t;
        t.begin = i;
        if (i >= int(chars_->size())) {
            t.kind = token_kind::end;
            t.end = i;
            current_ = t;
            return;
        }
        const char32_t c = at(i);
        // A number starts with a digit, or with a point followed by a digit, so both .5 and 5. are
        // numbers.
        if (is_digit(c) || (c == '.' && is_digit(at(i + 1)))) {
            t.kind = token_kind::number;
            while (is_digit(at(i))) ++i;
            if (at(i) == '.') {
                ++i;
                while (is_digit(at(i))) ++i;
            }
            // An exponent only when digits follow: "2e" is 2 and the name e.
            if (at(i) == 'e' || at(i) == 'E') {
                int j = i + 1;
                if (at(j) == '+' || at(j) == '-') ++j;
                // Without a digit after e and an optional sign, i stays before the e. So 2e+1 is
                // read whole as one number, while 2e+x is read as 2, then e, then +, then x.
                if (is_digit(at(j))) {
                    while (is_digit(at(j))) ++j;
                    i = j;
                }
            }
            t.end = i;
        } else if (is_letter(c)) {
            t.kind = token_kind::name;
            while (is_letter(at(i)) || is_digit(at(i))) ++i;
            t.end = i;
        } else {
            t.end = i + 1;
            switch (c) {
                case '+': t.kind = token_kind::plus; break;
                case '-': t.kind = token_kind::minus; break;
                case '/': t.kind = token_kind::divide; break;
                case '^': t.kind = token_kind::power; break;
                case '(': t.kind = token_kind::open; break;
                case ')': t.kind = token_kind::close; break;
                case ',': t.kind = token_kind::comma; break;
                // ** is a second spelling of ^.
                case '*':
                    if (at(i + 1) == '*') {
                        t.kind = token_kind::power;
                        t.end = i + 2;
                    } else {
                        t.kind = token_kind::times;
                    }
                    break;
                // Any other character, including non-ASCII ones and U+FFFD, becomes a
                // one-character invalid token.
                default: t.kind = token_kind::invalid; break;
            }
        }
        current_ = t;
    }

    bool starts_operand(token_kind k) const {
        return k == token_kind::number || k == token_kind::name || k == token_kind::open;
    }

    // After a complete operand, something that cannot follow it.
    [[noreturn]] void unexpected_after_operand() {
        const token t = current_;
        // An operand straight after an operand, as in 2 x or 2 (3), means an operator is missing.
        if (starts_operand(t.kind)) fail(error_code::missing_operator, t.begin);
        unexpected_character(t);
    }

    [[noreturn]] void unexpected_character(const token& t) {
        // A comma between digits, as in 3,5, is reported as a decimal comma rather than an
        // unexpected character.
        if (t.kind == token_kind::comma && t.begin > 0 && is_digit(at(t.begin - 1)) && is_digit(at(t.end)))
            fail(error_code::decimal_comma, t.begin, ",");
        // The fragment is the single character at the start of the token.
        fail(error_code::unexpected_character, t.begin, text_of(t.begin, t.begin + 1));
    }

    // Where an operand should begin but something else stands.
    [[noreturn]] void missing_operand() {
        const token t = current_;
        // Invalid characters and commas are reported as such. Anything else, such as ) or the end
        // of the text, is a missing operand.
        if (t.kind == token_kind::invalid || t.kind == token_kind::comma) unexpected_character(t);
        fail(error_code::missing_operand, t.begin);
    }

    int add(syntax_node n) {
        tree_.nodes.push_back(std::move(n));
        return int(tree_.nodes.size()) - 1;
    }

    int end_of(int node) const { return tree_.nodes[node].end; }

    // The levels nest as sum, then product, then signed, then power, then primary. Depth passes
    // through unchanged and grows only at ^ and at parentheses.
    int parse_sum(int depth) {
        const int first = parse_product(depth);
        if (current_.kind != token_kind::plus && current_.kind != token_kind::minus) return first;
        syntax_node n;
        n.kind = syntax_kind::sum;
        n.position = tree_.nodes[first].position;
        // A sum is one flat node whose operands carry a minus flag and the operator's position.
        // Example: a - b + c gives operands a, then b flagged minus, then c. The first operand
        // takes the position of the first term.
        n.operands.push_back({first, false, n.position});
        while (current_.kind == token_kind::plus || current_.kind == token_kind::minus) {
            const bool minus = current_.kind == token_kind::minus;
            const int at = current_.begin;
            advance();
            const int next = parse_product(depth);
            n.operands.push_back({next, minus, at});
        }
        n.begin = tree_.nodes[first].begin;
        n.end = end_of(n.operands.back().node);
        return add(std::move(n));
    }

    int parse_product(int depth) {
        const int first = parse_signed(depth);
        // Products mirror sums, with the flag marking division: a / b * c gives a, then b flagged
        // divide, then c.
        if (current_.kind != token_kind::times && current_.kind != token_kind::divide) return first;
        syntax_node n;
        n.kind = syntax_kind::product;
        n.position = tree_.nodes[first].position;
        n.operands.push_back({first, false, n.position});
        while (current_.kind == token_kind::times || current_.kind == token_kind::divide) {
            const bool divide = current_.kind == token_kind::divide;
            const int at = current_.begin;
            advance();
            const int next = parse_signed(depth);
            n.operands.push_back({next, divide, at});
        }
        n.begin = tree_.nodes[first].begin;
        n.end = end_of(n.operands.back().node);
        return add(std::move(n));
    }

    // A chain of signs is a loop: only its parity matters.
    int parse_signed(int depth) {
        int minus_at = -1;
        bool negative = false;
        while (current_.kind == token_kind::plus || current_.kind == token_kind::minus) {
            if (current_.kind == token_kind::minus) {
                // The position kept is that of the first minus, and + signs are skipped. Example:
                // - + - x has even parity and returns x itself, with no negate node.
                if (minus_at < 0) minus_at = current_.begin;
                negative = !negative;
            }
            advance();
        }
        // Signs bind looser than ^, so -2^2 parses as the negation of 2^2.
        const int operand = parse_power(depth);
        if (!negative) return operand;
        syntax_node n;
        n.kind = syntax_kind::negate;
        n.position = minus_at;
        n.begin = minus_at;
        n.end = end_of(operand);
        n.operands.push_back({operand, false, minus_at});
        return add(std::move(n));
    }

    int parse_power(int depth) {
        const int base = parse_primary(depth);
        if (current_.kind != token_kind::power) return base;
        const int at = current_.begin;
        if (depth + 1 > max_depth) fail(error_code::too_deep, at);
        advance();
        // The exponent is parsed as a signed operand, so 2^-3 is accepted and 2^3^2 groups as
        // 2^(3^2). Each ^ adds a level, so such chains cannot go deeper than max_depth.
        const int exponent = parse_signed(depth + 1);
        syntax_node n;
        n.kind = syntax_kind::power;
        n.position = at;
        n.begin = tree_.nodes[base].begin;
        n.end = end_of(exponent);
        n.operands.push_back({base, false, tree_.nodes[base].position});
        n.operands.push_back({exponent, false, at});
        return add(std::move(n));
    }

    // "(" sum ")" with the "(" current; returns the sum.
    int parse_parenthesized(int depth, int& close_end) {
        const int open_at = current_.begin;
        if (depth + 1 > max_depth) fail(error_code::too_deep, open_at);
        advance();
        const int inner = parse_sum(depth + 1);
        // Reaching the end of the text reports the opening parenthesis. Any other token after the
        // inner sum, as in (2 3, is handled as something that cannot follow an operand.
        if (current_.kind == token_kind::end) fail(error_code::unclosed_parenthesis, open_at);
        if (current_.kind != token_kind::close) unexpected_after_operand();
        // close_end is the position just past the ), which callers use to widen node extents.
        close_end = current_.end;
        advance();
        return inner;
    }

    int parse_primary(int depth) {
        const token t = current_;
        switch (t.kind) {
            case token_kind::number: {
                decimal_number d = read_number(t);
                // The number's text is stored with it, and a number out of range fails with that
                // text as the fragment.
                if (!in_range(d)) fail(error_code::number_out_of_range, t.begin, d.text);
                tree_.numbers.push_back(std::move(d));
                advance();
                syntax_node n;
                n.kind = syntax_kind::number;
                n.position = t.begin;
                n.begin = t.begin;
                n.end = t.end;
                // index refers into tree_.numbers, at the entry just pushed.
                n.index = int(tree_.numbers.size()) - 1;
                return add(std::move(n));
            }
            case token_kind::name: return parse_name(depth, t);
            case token_kind::open: {
                int close_end = 0;
                const int inner = parse_parenthesized(depth, close_end);
                // The parentheses widen the node's extent to include them.
                tree_.nodes[inner].begin = t.begin;
                tree_.nodes[inner].end = close_end;
                return inner;
            }
            // missing_operand never returns, so no value is needed after the switch.
            default: missing_operand();
        }
    }

    int parse_name(int depth, const token& t) {
        const std::string name = text_of(t.begin, t.end);
        syntax_node n;
        n.position = t.begin;
        n.begin = t.begin;
        n.end = t.end;
        // x and x1 name the first variable, and y and x2 the second. Any other name must be pi, e
        // or a function in the table.
        if (name == "x1" || name == "x") {
            n.kind = syntax_kind::variable;
            n.index = 0;
        } else if (name == "x2" || name == "y") {
            n.kind = syntax_kind::variable;
            n.index = 1;
        } else if (name == "pi") {
            n.kind = syntax_kind::pi;
        } else if (name == "e") {
            n.kind = syntax_kind::e;
        } else {
            const auto f = std::find_if(std::begin(functions), std::end(functions),
                                        [&](const named_function& nf) { return name == nf.name; });
            // A function name must be followed by ( at once, spaces aside. Its node spans from the
            // name to the closing ).
            if (f == std::end(functions)) fail(error_code::unknown_name, t.begin, name);
            advance();
            if (current_.kind != token_kind::open) fail(error_code::missing_argument, t.begin, name);
            int close_end = 0;
            const int argument = parse_parenthesized(depth, close_end);
            n.kind = syntax_kind::call;
            n.function = f->id;
            n.end = close_end;
            n.operands.push_back({argument, false, t.begin});
            return add(std::move(n));
        }
        // Variables and constants consume only their name token here; the call branch has already
        // moved past its ).
        advance();
        return add(std::move(n));
    }

    decimal_number read_number(const token& t) const {
        decimal_number d;
        d.text = text_of(t.begin, t.end);
        std::string digits;
        long fraction_digits = 0;
        bool in_fraction = false;
        // Collects every digit and counts those after the point, stopping at the e of an exponent.
        int i = t.begin;
        for (; i < t.end; ++i) {
            const char32_t c = at(i);
            if (c == '.') {
                in_fraction = true;
            } else if (is_digit(c)) {
                digits += char(c);
                if (in_fraction) ++fraction_digits;
            } else {
                break;  // the exponent
            }
        }
        long exponent = 0;
        if (i < t.end) {
            ++i;  // e or E
            bool negative = false;
            if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
            // The text is at most 4,096 characters: saturate far beyond any range.
            for (; i < t.end; ++i) exponent = std::min(exponent * 10 + long(at(i) - '0'), 100000000L);
            if (negative) exponent = -exponent;
        }
        // Leading zeros are dropped, and an all-zero mantissa returns with only its text set.
        const auto first = digits.find_first_not_of('0');
        if (first == std::string::npos) return d;  // zero
        digits.erase(0, first);
        // Trailing zeros move into the exponent.
        const auto last = digits.find_last_not_of('0');
        const long trailing = long(digits.size() - 1 - last);
        digits.erase(last + 1);
        d.digits = std::move(digits);
        // Example: 12.50e3 collects 1250 with 2 fraction digits and exponent 3. One trailing zero
        // moves out, leaving 125 with exponent 3 - 2 + 1 = 2, that is 125·10^2 = 12500.
        d.exponent10 = exponent - fraction_digits + trailing;
        return d;
    }

    // tree_ collects the characters, nodes and numbers. Nodes refer to one another by index into
    // tree_.nodes, and children are always added before their parents.
    syntax_tree tree_;
    const std::vector<char32_t>* chars_ = nullptr;
    // current_ is the one-token lookahead that every parse method reads and advance replaces.
    token current_;
};

}  // namespace

// Returns the first table name for f, so ln is spelled ln, not log. An id missing from the table
// gives an empty string.
const char* function_name(function_id f) {
    for (const auto& nf : functions)
        if (nf.id == f) return nf.name;
    return "";
}

// Indices past the end are clipped, so end may exceed the character count.
std::string utf8_of(const std::vector<char32_t>& characters, int begin, int end) {
    std::string s;
    for (int i = begin; i < end && i < int(characters.size()); ++i) append_utf8(s, characters[i]);
    return s;
}

// Parses the text once and returns the tree, or throws formula_failure.
syntax_tree parse_syntax(std::string_view text) { return parser(text).run(); }

}  // namespace formula::detail
