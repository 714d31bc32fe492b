#pragma once
// A student's own function of two variables, typed as a formula: parsed,
// differentiated exactly, printed back readably and compiled for fast
// evaluation (evaluator.h) and for interval enclosures (interval.h). The
// library is shared by both programs' cores and knows no Qt.
//
// The grammar
//   formula   := sum
//   sum       := product (("+" | "-") product)*
//   product   := signed (("*" | "/") signed)*
//   signed    := ("+" | "-")* power
//   power     := primary (("^" | "**") signed)?
//   primary   := number | variable | constant | function "(" sum ")" | "(" sum ")"
//   variable  := "x1" | "x2" | "x" (= x1) | "y" (= x2)
//   constant  := "pi" | "e"
//   function  := sqrt exp ln log log10 sin cos tan asin acos atan sinh cosh tanh abs
//   number    := digits ["." [digits]] [exponent] | "." digits [exponent]
//   exponent  := ("e" | "E") ["+" | "-"] digits
// Names are case-sensitive; spaces, tabs and line breaks may stand between
// any two tokens. `ln` and `log` are both the natural logarithm, `log10`
// the decimal one. The usual precedence holds: "^" binds tighter than a
// sign, which binds tighter than "*" and "/", which bind tighter than "+"
// and "-"; "+ - * /" group from the left, "^" from the right. So
//   -x1^2    is -(x1^2)            2^3^2     is 2^(3^2) = 512
//   2^-1     is 2^(-1) = 0.5       x1^-x2    is x1^(-x2)
//   x1/2*x2  is (x1/2)*x2          2^-x1^2   is 2^(-(x1^2))
// There is no implied multiplication: "2x1" is an error (a missing
// operator), and so is a decimal comma ("1,5").
//
// Limits: at most 4,096 characters (Unicode code points); at most 200
// levels of nesting, where every pair of parentheses (a function's too) and
// every exponent opens one level, so that "x1^2" has one level and 200
// parentheses around x1 are the most allowed; every number either 0 or
// between the smallest and the largest normal long double (about 3.4e-4932
// and 1.19e4932). A program evaluating in double sees numbers beyond the
// double range as 0 or infinity.
//
// Why GiNaC
// The derivatives are computed, simplified and printed by GiNaC (Debian's
// libginac-dev, with CLN for exact numbers), a well-kept C++ library for
// symbolic algebra. It differentiates every function of the grammar, keeps
// numbers exact (0.1 is the rational 1/10, so a printed derivative holds no
// rounding), and its automatic normal form collects like terms and factors
// (x1*x1 is x1^2, 2*(x1-1) becomes 2*x1-2), which is most of the
// simplification a student needs to read the result. The alternatives:
// SymEngine is not packaged for Debian 12; SymPy would put a Python
// interpreter into two C++ programs; writing our own differentiator is
// easy, but a simplifier that gives readable, canonical results is most of
// the work GiNaC already does. GiNaC's own parser is not used: it reports
// every error at column 0 and knows neither "ln", "**" nor our limits, so a
// tokenizer and a recursive-descent parser of our own build the GiNaC
// expression and report each error with its position. Its exact numbers
// can grow without bound, so a power of exact numbers whose result would
// have more than 131,072 bits, and a formula whose derivatives GiNaC would
// need too long to build (a product of dozens of factors gives a Hessian
// of n^3 terms) are refused before GiNaC is asked.
//
// What is evaluated
// F itself is compiled from the text as typed, operation by operation, so
// that its value, its domain and its floating-point faults are those of
// the formula as written (sqrt(x1)^2 is undefined for x1 < 0, x1/x1 is
// 0/0 at 0). The six derivatives are compiled from GiNaC's exact
// derivatives, the very expressions gradient_texts() and hessian_texts()
// print, so a student reads what the program uses. GiNaC simplifies with
// the rules of complex algebra, so a derivative may be defined where F is
// not (that of sqrt(x1)^2 is 2*x1 everywhere); F decides.
//
// Thread safety: parse() uses GiNaC, which is not thread-safe; call it from
// one thread at a time. An expression is immutable plain data once built and
// may be shared and used by any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace formula {

namespace detail {
struct graph;
}

template <class T>
class evaluator;
template <class T>
class interval_evaluator;

// What is wrong with a formula.
enum class error_code : std::uint8_t {
    empty,                  // nothing but spaces
    too_long,               // more than 4,096 characters; position 4096
    too_deep,               // more than 200 levels; at the "(" or "^" that opens level 201
    unexpected_character,   // a character the grammar does not know
    decimal_comma,          // "1,5": a comma between digits
    unknown_name,           // a name that is neither a variable, a constant nor a function
    missing_argument,       // a function name not followed by "("
    missing_operand,        // where an operand should begin: an operator, ")" or the end
    missing_operator,       // two operands side by side ("2 x1", "(x1)(x2)")
    unclosed_parenthesis,   // at the "(" that is never closed
    unmatched_parenthesis,  // at a ")" that closes nothing
    number_out_of_range,    // at the number
    undefined,              // an exactly undefined constant part: 1/0, ln(0), sqrt(-1), 0^0, tan(pi/2)
    no_derivative,          // a part whose derivative GiNaC cannot form (0^x2)
    too_complex,            // exact numbers or derivatives too large to build
};

inline constexpr int error_code_count = 15;

// A refused formula: the code, the position of the fault (a 0-based index
// into the text counted in Unicode code points, so that Cyrillic letters
// count one each) and the fragment the message quotes (the unknown name,
// the unexpected character, the number), empty where the message quotes
// none.
struct error {
    error_code code = error_code::empty;
    int position = 0;
    std::string fragment;
    friend bool operator==(const error&, const error&) = default;
};

enum class language : std::uint8_t { russian, english };

// The message of a code in the style of a desktop program, with "%1" where
// the fragment goes ("Неизвестное имя «%1»", "Unknown name '%1'").
std::string_view message_template(error_code code, language lang);
// The message of an error with its fragment filled in; no position.
std::string message(const error& e, language lang);

// Thrown by parse_or_throw(); what() is the English message followed by
// the position.
class parse_error : public std::runtime_error {
public:
    explicit parse_error(error e);
    const error& details() const { return error_; }

private:
    error error_;
};

// A parsed formula with its exact derivatives. Cheap to copy (the compiled
// form is shared and immutable).
class expression {
public:
    // The text as the student typed it.
    const std::string& text() const;
    // dF/dx1, dF/dx2 as readable formula texts: simplified, written with the
    // operators and names of the grammar ("ln", "^", "sqrt", "x1", "x2"),
    // so that each parses back to the same function (within the grammar's
    // 4,096 characters). A text longer than 65,536 characters is left
    // empty: nobody reads it (the evaluators use the exact derivatives).
    const std::array<std::string, 2>& gradient_texts() const;
    // d2F/dx1^2, d2F/dx1dx2, d2F/dx2^2 in the same form.
    const std::array<std::string, 3>& hessian_texts() const;

private:
    template <class T>
    friend class evaluator;
    template <class T>
    friend class interval_evaluator;
    friend std::variant<expression, error> parse(std::string_view text);

    // The compiled form the evaluators read.
    const detail::graph& graph() const { return *graph_; }
    explicit expression(std::shared_ptr<const detail::graph> g) : graph_(std::move(g)) {}
    std::shared_ptr<const detail::graph> graph_;
};

// Parses the UTF-8 text: the expression, or the first error from the left.
std::variant<expression, error> parse(std::string_view text);
// The same, throwing parse_error for a refused formula.
expression parse_or_throw(std::string_view text);

}  // namespace formula
