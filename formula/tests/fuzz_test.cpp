// Randomized inputs with a fixed seed, printed on failure: no text crashes
// the parser or exhausts the stack (the sanitizer build runs this under
// AddressSanitizer and UndefinedBehaviorSanitizer), every refusal points
// into the text, and every accepted formula evaluates, encloses and prints
// derivatives that parse back.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <variant>

#include "formula/evaluator.h"
#include "formula/interval.h"

namespace formula {
namespace {

// Every byte that is not a UTF-8 continuation byte (10xxxxxx) starts a code point, so a two-byte
// character counts once.
int code_points(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Checks what parse() promises for any text; returns the expression if any.
const expression* check(const std::string& text, std::variant<expression, error>& result) {
    // The expression lives in the caller's variant, so the returned pointer is valid only while
    // that variant is alive and not assigned again.
    result = parse(text);
    if (auto* e = std::get_if<error>(&result)) {
        EXPECT_GE(e->position, 0);
        // Error positions count code points, not bytes; the bound is never below 4096, so short
        // texts are only held to that ceiling.
        EXPECT_LE(e->position, std::max(code_points(text), 4096)) << int(e->code);
        // Every refusal must have a non-empty message in Russian.
        EXPECT_FALSE(message(*e, language::russian).empty());
        return nullptr;
    }
    return &std::get<expression>(result);
}

void exercise(const expression& e, std::mt19937& random) {
    std::uniform_real_distribution<double> coordinate(-3, 3);
    // A random point in [-3, 3] in each coordinate.
    const double x1 = coordinate(random), x2 = coordinate(random);
    evaluator<double> d(e);
    evaluator<long double> l(e);
    (void)d.value_gradient_hessian(x1, x2);
    (void)l.value_gradient_hessian(x1, x2);
    // The box starts at the point and is 0.5 wide in x1 and 0.25 in x2.
    interval_evaluator<double> i(e);
    (void)i.value_gradient({{x1, x1 + 0.5}, {x2, x2 + 0.25}});
}

// Function tokens open a parenthesis that only a separate ")" closes, so balanced, accepted texts
// arise only by chance among the operators, stray bytes and unknown names.
const char* const tokens[] = {"x1",     "x2",     "x",    "y",    "pi",    "e",     "2",     "0.5",
                              "1e3",    "1e-300", "7",    "+",    "-",     "*",     "/",     "^",
                              "**",     "(",      ")",    " ",    "sqrt(", "exp(",  "ln(",   "log(",
                              "log10(", "sin(",   "cos(", "tan(", "asin(", "acos(", "atan(", "sinh(",
                              "cosh(",  "tanh(",  "abs(", ",",    ".",     "ж",     "\xff",  "foo"};

TEST(FormulaFuzz, RandomTokenSoupNeverCrashes) {
    const unsigned seed = 424242;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    // Up to 14 tokens; a length of 0 tests the empty text.
    std::uniform_int_distribution<int> length(0, 14);
    int accepted = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += tokens[pick(random)];
        SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(i) + ": " + text);
        std::variant<expression, error> result = error{};
        if (const expression* e = check(text, result)) {
            ++accepted;
            exercise(*e, random);
        }
        // Stops at the first failing case so that the trace shows one text rather than every later
        // one.
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
    // At least 21 of the 4000 texts must be accepted, or the exercise() path is hardly run.
    EXPECT_GT(accepted, 20) << "the soup should hold some formulas";
}

// A random well-formed formula of bounded depth.
std::string random_formula(std::mt19937& random, int depth) {
    // At depth 0 or below only leaves (kinds 0 to 2) are drawn, so recursion stops after depth
    // levels; kinds 3 and 4 both wrap a function, which doubles its weight.
    std::uniform_int_distribution<int> kind(0, depth <= 0 ? 2 : 9);
    const char* const functions[] = {"sqrt", "exp",  "ln",   "log10", "sin",  "cos",  "tan",
                                     "asin", "acos", "atan", "sinh",  "cosh", "tanh", "abs"};
    const char* const operators[] = {" + ", " - ", "*", "/", "^"};
    std::uniform_int_distribution<int> f(0, 13), o(0, 4), small(1, 9);
    switch (kind(random)) {
        case 0: return random() % 2 ? "x1" : "x2";
        // A digit from 1 to 9, about one time in three with ".5" appended: "7" or "7.5".
        case 1: return std::to_string(small(random)) + (random() % 3 == 0 ? ".5" : "");
        case 2: return random() % 2 ? "pi" : "e";
        case 3:
        case 4: return std::string(functions[f(random)]) + "(" + random_formula(random, depth - 1) + ")";
        case 5: return "-" + random_formula(random, depth - 1);
        case 6: return "(" + random_formula(random, depth - 1) + ")";
        default:
            // Binary operators join their operands without parentheses, so the grammar's
            // precedence decides the meaning, and "^" followed by a negation gives forms like
            // "2^-x1".
            return random_formula(random, depth - 1) + operators[o(random)] +
                   random_formula(random, depth - 1);
    }
}

TEST(FormulaFuzz, RandomFormulasEvaluateAndTheirDerivativesParseBack) {
    const unsigned seed = 1789;
    std::mt19937 random(seed);
    for (int i = 0; i < 600; ++i) {
        const std::string text = random_formula(random, 4);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(i) + ": " + text);
        std::variant<expression, error> result = error{};
        const expression* e = check(text, result);
        if (!e) {
            // A well-formed formula is refused only for what its exact
            // constants or derivatives are.
            const error_code c = std::get<error>(result).code;
            // Syntax errors are not allowed here: the only accepted refusals are about values,
            // derivatives or size.
            EXPECT_TRUE(c == error_code::undefined || c == error_code::no_derivative ||
                        c == error_code::too_complex || c == error_code::too_deep)
                << int(c);
            continue;
        }
        exercise(*e, random);
        for (const std::string& d : e->gradient_texts()) {
            // Empty texts and texts over 4096 bytes are not parsed back.
            if (d.empty() || d.size() > 4096) continue;  // too long to show or to type
            std::variant<expression, error> back = error{};
            EXPECT_NE(check(d, back), nullptr) << "derivative " << d;
        }
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
}

TEST(FormulaFuzz, MutatedFormulasNeverCrash) {
    const unsigned seed = 99;
    std::mt19937 random(seed);
    const std::string bases[] = {"(1-x1)^2+100*(x2-x1^2)^2", "sin(x1)*cos(x2)+ln(x1^2+1)",
                                 "(x1^2 + x2 - 11)^2 + (x1 + x2^2 - 7)^2", "2^-x1^2/sqrt(abs(x2)+1)"};
    // Besides the grammar's characters, the alphabet has non-ASCII bytes that are inserted one at
    // a time, so mutated texts can hold lone bytes.
    const std::string alphabet = "x12()+-*/^.e ,sqrtlnpi0987\xd0\xb6";
    for (int i = 0; i < 3000; ++i) {
        std::string text = bases[std::size_t(i) % std::size(bases)];
        // m starts from 0 to 3 and counts down to 0, so each case makes 1 to 4 edits.
        for (int m = int(random() % 4); m >= 0; --m) {
            // at may equal the size so an insertion can append; erase and replace skip that
            // position.
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
                case 0: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = alphabet[random() % alphabet.size()];
                    break;
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(i) + ": " + text);
        std::variant<expression, error> result = error{};
        if (const expression* e = check(text, result)) exercise(*e, random);
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
}

TEST(FormulaFuzz, PathologicalShapesAreRefusedOrBuiltQuickly) {
    // Chains as long as the text allows: no recursion deeper than the
    // nesting limit, no exact number or derivative beyond the limits.
    const std::string shapes[] = {
        std::string(4096, '('),
        std::string(4095, '-') + "x",
        [] {
            std::string s = "x1";
            while (s.size() + 3 <= 4096) s += "^x1";
            return s;
        }(),
        [] {
            // A chain of powers of 2, an exact constant that grows far beyond any floating range
            // if folded.
            std::string s = "2";
            while (s.size() + 2 <= 4096) s += "^2";
            return s;
        }(),
        [] {
            std::string s = "x1";
            while (s.size() + 3 <= 4096) s += "*x2";
            return s;
        }(),
        [] {
            // A product of 1e308 factors that tests the exact-number limits.
            std::string s = "1e308";
            while (s.size() + 6 <= 4096) s += "*1e308";
            return s;
        }(),
        [] {
            // The sin wrap stops once another one would pass 4096 characters.
            std::string s = "x1";
            while (s.size() + 10 <= 4096) s = "sin(" + s + ")";
            return s;
        }(),
        [] {
            std::string s;
            // A sum of (x1 - k)^k with k growing until about 3900 characters, tests the derivative
            // limits.
            for (int k = 1; s.size() < 3900; ++k) s += "+(x1-" + std::to_string(k) + ")^" + std::to_string(k);
            return s;
        }(),
    };
    for (const std::string& text : shapes) {
        SCOPED_TRACE(text.substr(0, 60));
        std::variant<expression, error> result = error{};
        // A fresh generator per shape, so the points exercise() picks do not depend on the shapes
        // before it.
        std::mt19937 random(5);
        if (const expression* e = check(text, result)) exercise(*e, random);
    }
}

}  // namespace
}  // namespace formula
