// The grammar: what is accepted and what it means, what is refused and
// where, and the limits of length and nesting.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <variant>

#include "formula/evaluator.h"
#include "formula/expression.h"

namespace formula {

// GoogleTest finds this overload in the type's own namespace and uses it to print an error when an
// EXPECT_EQ on errors fails, showing the code as its integer value.
void PrintTo(const error& e, std::ostream* os) {
    *os << "{code " << int(e.code) << ", position " << e.position << ", '" << e.fragment << "'}";
}

namespace {

// Returns the error from a refused parse. If the text was accepted, it records a non-fatal failure
// naming the text and returns a value-initialised error, so the surrounding loop goes on to the
// next case.
error error_of(std::string_view text) {
    auto result = parse(text);
    if (auto* e = std::get_if<error>(&result)) return *e;
    ADD_FAILURE() << "accepted: " << text;
    return {};
}

// parse_or_throw throws parse_error on refused text (see the last test), so an unexpected refusal
// ends the test with that exception.
long double value_of(std::string_view text, long double x1, long double x2) {
    evaluator<long double> f(parse_or_throw(text));
    return f.value(x1, x2);
}

// A formula text paired with a closure that computes, directly in long double, what the formula
// should give at (x1, x2).
struct accepted_case {
    const char* text;
    std::function<long double(long double, long double)> expected;
};

TEST(FormulaGrammar, AcceptedTextsMeanWhatTheyShould) {
    using std::exp;
    using std::log;
    using std::pow;
    using std::sin;
    // pi and e are captured by value in the "pi*e" case, because the closures run later in the
    // loop.
    const long double pi = std::numbers::pi_v<long double>;
    const long double e = std::numbers::e_v<long double>;
    // The cases also show that "x" and "y" mean x1 and x2, that "**" groups from the right like
    // "^", and that "log" is the natural logarithm like "ln". That is why the log case expects
    // 2*log(b*b) plus log10(100) = 2.
    const accepted_case cases[] = {
        {"x1", [](auto a, auto) { return a; }},
        {"x + y", [](auto a, auto b) { return a + b; }},
        {"x1*x2 - x2/x1", [](auto a, auto b) { return a * b - b / a; }},
        // "^" binds tighter than a sign and groups from the right.
        {"-x1^2", [](auto a, auto) { return -(a * a); }},
        {"-2^2", [](auto, auto) { return -4.0L; }},
        {"2^3^2", [](auto, auto) { return 512.0L; }},
        {"2^-1", [](auto, auto) { return 0.5L; }},
        {"x1^-x2", [](auto a, auto b) { return pow(a, -b); }},
        {"2^-x1^2", [](auto a, auto) { return pow(2.0L, -(a * a)); }},
        {"2**3", [](auto, auto) { return 8.0L; }},
        {"x1**2**0.5", [](auto a, auto) { return pow(a, std::sqrt(2.0L)); }},
        // "*" and "/" group from the left, and bind tighter than "+" and "-".
        {"x1/2*x2", [](auto a, auto b) { return (a / 2) * b; }},
        {"1 - x1 - x2", [](auto a, auto b) { return (1 - a) - b; }},
        {"1 + x1*x2^2", [](auto a, auto b) { return 1 + a * (b * b); }},
        // Signs may repeat and follow operators.
        {"x1--x2", [](auto a, auto b) { return a + b; }},
        {"+x1*-x2", [](auto a, auto b) { return -(a * b); }},
        {"- - -x1", [](auto a, auto) { return -a; }},
        // Numbers.
        {"1e-3 + .5 + 2. + 1E3 + 1.5e+2", [](auto, auto) { return 1e-3L + 0.5L + 2.0L + 1000.0L + 150.0L; }},
        {"0.1", [](auto, auto) { return 0.1L; }},
        {"000123.4500e-2", [](auto, auto) { return 1.2345L; }},
        {"1.1e4932", [](auto, auto) { return 1.1e4932L; }},
        // Constants, functions and spaces.
        {"pi*e", [pi, e](auto, auto) { return pi * e; }},
        {"e^x1", [](auto a, auto) { return exp(a); }},
        {"ln(x2^2) + log(x2^2) + log10(100)", [](auto, auto b) { return 2 * log(b * b) + 2; }},
        {"sqrt(abs(x2))", [](auto, auto b) { return std::sqrt(std::fabs(b)); }},
        {"sin(x1)+cos(x1)+tan(x1)", [](auto a, auto) { return sin(a) + std::cos(a) + std::tan(a); }},
        {"asin(x1/2)+acos(x1/2)+atan(x2)",
         [](auto a, auto b) { return std::asin(a / 2) + std::acos(a / 2) + std::atan(b); }},
        {"sinh(x1)*cosh(x2)-tanh(x1)",
         [](auto a, auto b) { return std::sinh(a) * std::cosh(b) - std::tanh(a); }},
        {"\t(( x1 +\n x2 ))\r\n", [](auto a, auto b) { return a + b; }},
        {"exp(sin(cos(x1)))", [](auto a, auto) { return exp(sin(std::cos(a))); }},
    };
    // x1 = 0.7 keeps asin and acos of x1/2 inside [-1, 1] and gives x1^-x2 a positive base. x2 is
    // negative so that sqrt(abs(x2)) and ln(x2^2) really exercise abs and the square.
    const long double x1 = 0.7L, x2 = -1.3L;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const long double expected = c.expected(x1, x2);
        // The check below is relative: the allowed error is 8 epsilons times |expected|, so a case
        // whose expected value is exactly 0 must match exactly.
        const long double got = value_of(c.text, x1, x2);
        // Not EXPECT_NEAR: it works in double, where 1.1e4932 is infinite.
        EXPECT_TRUE(std::fabs(got - expected) <=
                    8 * std::numeric_limits<long double>::epsilon() * std::fabs(expected))
            << double(got) << " " << double(expected);
    }
}

// Position is a zero-based character offset into the text. Fragment is the piece of text the error
// quotes, empty when the code quotes nothing.
struct refused_case {
    const char* text;
    error expected;
};

TEST(FormulaGrammar, RefusedTextsGiveCodeAndPosition) {
    using c = error_code;
    // Positions follow a pattern. A missing operand at the end points just past the text ("x1 +"
    // gives 4). A missing operator points at the second operand: "2e" gives 1 because "e" is read
    // as the constant. In "1.2.3" the second numeral ".3" starts at 3. Names are case-sensitive
    // ("X1", "Pi"), and offsets count characters, not bytes ("привет", "ж").
    const refused_case cases[] = {
        {"", {c::empty, 0, ""}},
        {" \t\n ", {c::empty, 0, ""}},
        {"x1 +", {c::missing_operand, 4, ""}},
        {"x1 + * 2", {c::missing_operand, 5, ""}},
        {"*x1", {c::missing_operand, 0, ""}},
        {"()", {c::missing_operand, 1, ""}},
        {"sin()", {c::missing_operand, 4, ""}},
        {"x1^", {c::missing_operand, 3, ""}},
        {"2 x1", {c::missing_operator, 2, ""}},
        {"2x1", {c::missing_operator, 1, ""}},
        {"2e", {c::missing_operator, 1, ""}},
        {"(x1)(x2)", {c::missing_operator, 4, ""}},
        {"1.2.3", {c::missing_operator, 3, ""}},
        {"foo(x1)", {c::unknown_name, 0, "foo"}},
        {"x1 + X1", {c::unknown_name, 5, "X1"}},
        {"x3", {c::unknown_name, 0, "x3"}},
        {"2*Pi", {c::unknown_name, 2, "Pi"}},
        {"sin x1", {c::missing_argument, 0, "sin"}},
        {"x1 + sqrt", {c::missing_argument, 5, "sqrt"}},
        {"(x1 + 1", {c::unclosed_parenthesis, 0, ""}},
        {"x2*sin(x1", {c::unclosed_parenthesis, 6, ""}},
        {"((x1)", {c::unclosed_parenthesis, 0, ""}},
        {"x1)", {c::unmatched_parenthesis, 2, ""}},
        {"(x1))", {c::unmatched_parenthesis, 4, ""}},
        {"x1 = 2", {c::unexpected_character, 3, "="}},
        {"x1 + ж", {c::unexpected_character, 5, "ж"}},
        {"привет", {c::unexpected_character, 0, "п"}},
        {"x1 + \xff", {c::unexpected_character, 5, "\xEF\xBF\xBD"}},
        {"x1, x2", {c::unexpected_character, 2, ","}},
        {"1,5*x1", {c::decimal_comma, 1, ","}},
        {"x1 + .", {c::unexpected_character, 5, "."}},
        {"1e5000", {c::number_out_of_range, 0, "1e5000"}},
        {"x1*2e4932", {c::number_out_of_range, 3, "2e4932"}},
        {"x1*1e-4940", {c::number_out_of_range, 3, "1e-4940"}},
        {"1/0", {c::undefined, 1, "1/0"}},
        {"x1 + ln(0)", {c::undefined, 5, "ln(0)"}},
        {"x1 + log10(0)", {c::undefined, 5, "log10(0)"}},
        {"sqrt(-1)*x1", {c::undefined, 0, "sqrt(-1)"}},
        {"x2*0^0", {c::undefined, 4, "0^0"}},
        {"tan(pi/2) + x1", {c::undefined, 0, "tan(pi/2)"}},
        {"x1/(x2 - x2)", {c::undefined, 2, "x1/(x2 - x2)"}},
        {"x1*0^x2", {c::no_derivative, 4, "0^x2"}},
        {"x1 + 9^9^9", {c::too_complex, 6, ""}},
    };
    // In the rest of the cases, an unclosed parenthesis is reported at the "(" left open and an
    // unmatched one at the surplus ")". A binary operation with no value is reported at its
    // operator, with the whole operation as fragment ("1/0" at 1), and a call at its name.
    // "tan(pi/2)" and "x1/(x2 - x2)" show that constant parts are evaluated and x2 - x2 is
    // recognised as zero.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        // Each case must match all three fields: code, position and fragment.
        EXPECT_EQ(error_of(k.text), k.expected);
    }
}

TEST(FormulaGrammar, ExactZeroesAndHugeExactNumbersAreAccepted) {
    // Zero may have any exponent; exact arithmetic makes 10^400 and its
    // derivatives without trouble.
    EXPECT_EQ(value_of("0e99999 + 0.000*x1", 2, 3), 0);
    EXPECT_EQ(value_of("1e300*1e300/1e500", 2, 3), 1e300L * 1e300L / 1e500L);
    // At x1 = 1 the power is exactly 1, whatever the exponent 10^400.
    evaluator<long double> f(parse_or_throw("x1^(10^400)"));
    EXPECT_EQ(f.value(1, 0), 1);
}

// n nested parentheses around x1.
std::string nested(int n) {
    // For example, nested(2) is "((x1))".
    return std::string(std::size_t(n), '(') + "x1" + std::string(std::size_t(n), ')');
}

TEST(FormulaLimits, NestingUpTo200LevelsIsAccepted) {
    EXPECT_EQ(value_of(nested(200), 3, 0), 3);
    // The 201st "(" sits at offset 200, and that is where the depth error is reported.
    EXPECT_EQ(error_of(nested(201)), (error{error_code::too_deep, 200, ""}));

    // A function's parentheses count, and so does every exponent.
    std::string calls;
    // Each "abs(" opens one level, so 200 calls reach the same limit as 200 bare parentheses, and
    // abs(-2) gives 2.
    for (int i = 0; i < 200; ++i) calls += "abs(";
    calls += "x1" + std::string(200, ')');
    EXPECT_EQ(value_of(calls, -2, 0), 2);
    std::string tower = "x1";
    // The tower is 2 + 2*200 = 402 characters. The extra "^1" starts at offset 402, which equals
    // tower.size(), and is refused there.
    for (int i = 0; i < 200; ++i) tower += "^1";
    EXPECT_EQ(value_of(tower, 3, 0), 3);
    EXPECT_EQ(error_of(tower + "^1"), (error{error_code::too_deep, int(tower.size()), ""}));
    // 200 levels of parentheses leave no room for an exponent inside.
    EXPECT_EQ(error_of(std::string(200, '(') + "x1^2" + std::string(200, ')')),
              (error{error_code::too_deep, 202, ""}));
}

TEST(FormulaLimits, DerivativesTooLargeToBuildAreRefused) {
    // The Hessian of a product of n factors has n^3 factors; GiNaC would
    // take seconds to build it for n = 60.
    std::string product = "1";
    // The product reads "1*(x1+1*x2)*(x1+2*x2)*..." and is refused as a whole, at position 0.
    for (int k = 1; k <= 60; ++k) product += "*(x1+" + std::to_string(k) + "*x2)";
    EXPECT_EQ(error_of(product), (error{error_code::too_complex, 0, ""}));
    std::string nested_sines = "x1";
    // One hundred nested calls stay within the 200-level depth limit, so this is refused for
    // complexity, not for depth.
    for (int k = 0; k < 100; ++k) nested_sines = "sin(" + nested_sines + ")";
    EXPECT_EQ(error_of(nested_sines), (error{error_code::too_complex, 0, ""}));
    // A product of ten is nothing.
    product = "1";
    for (int k = 1; k <= 10; ++k) product += "*(x1+" + std::to_string(k) + "*x2)";
    // A product of ten factors is accepted: parse returns an expression, not an error.
    EXPECT_TRUE(std::holds_alternative<expression>(parse(product)));
}

TEST(FormulaLimits, UpTo4096CharactersAreAccepted) {
    std::string text = "x1";
    while (text.size() < 4096) text += text.size() + 3 <= 4096 ? "+x1" : " ";
    ASSERT_EQ(text.size(), 4096u);
    EXPECT_EQ(value_of(text, 1, 0), 1365);
    // The 4097th character is refused at offset 4096.
    EXPECT_EQ(error_of(text + " "), (error{error_code::too_long, 4096, ""}));
    // Characters, not bytes: 2,100 Cyrillic letters are 4,200 bytes.
    std::string cyrillic;
    // 2100 characters are under the limit, so parsing reaches the first letter and refuses it.
    // Doubled to 4200 characters, the text fails the length check first.
    for (int i = 0; i < 2100; ++i) cyrillic += "ж";
    EXPECT_EQ(error_of(cyrillic).code, error_code::unexpected_character);
    EXPECT_EQ(error_of(cyrillic + cyrillic).code, error_code::too_long);
}

TEST(FormulaMessages, EveryCodeHasBothTextsAndTheFragmentGoesIn) {
    // Casting every integer below error_code_count relies on the codes being numbered 0 to
    // error_code_count - 1.
    for (int i = 0; i < error_code_count; ++i) {
        const auto code = error_code(i);
        EXPECT_FALSE(message_template(code, language::russian).empty()) << i;
        EXPECT_FALSE(message_template(code, language::english).empty()) << i;
        // "%1" is where a fragment goes, so the two languages must agree on whether a code quotes
        // one.
        EXPECT_EQ(message_template(code, language::russian).find("%1") == std::string_view::npos,
                  message_template(code, language::english).find("%1") == std::string_view::npos)
            << i;
    }
    const error unknown{error_code::unknown_name, 0, "foo"};
    EXPECT_EQ(message(unknown, language::russian), "Неизвестное имя «foo»");
    EXPECT_EQ(message(unknown, language::english), "Unknown name 'foo'");
    // A code whose message has no "%1" gives its template text unchanged.
    EXPECT_EQ(message({error_code::missing_operand, 3, ""}, language::russian), "Пропущен операнд");

    try {
        parse_or_throw("x1 + y1");
        FAIL() << "accepted";
    } catch (const parse_error& e) {
        EXPECT_EQ(e.details(), (error{error_code::unknown_name, 5, "y1"}));
        // what() holds the English message with the position appended in parentheses.
        EXPECT_STREQ(e.what(), "Unknown name 'y1' (position 5)");
    }
}

}  // namespace
}  // namespace formula
