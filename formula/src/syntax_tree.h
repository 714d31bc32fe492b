#pragma once
// The syntax tree of a formula as typed: what the parser builds and the
// symbolic layer reads. Sums and products are n-ary, so a long chain
// "x1+x1+...+x1" is one node and nothing recursing over the tree goes
// deeper than the nesting the parser allows.

#include <cstdint>
#include <string>
#include <vector>

#include "formula/expression.h"

namespace formula::detail {

enum class syntax_kind : std::uint8_t {
    number,    // number: index into syntax_tree::numbers
    variable,  // variable: 0 for x1, 1 for x2
    pi,
    e,
    negate,   // operands[0]
    sum,      // operands, each added or (inverted) subtracted
    product,  // operands, each a factor or (inverted) a divisor
    power,    // operands[0] ^ operands[1]
    call,     // function(operands[0])
};

enum class function_id : std::uint8_t {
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
};

struct operand {
    int node = -1;
    bool inverted = false;  // subtracted in a sum, divided by in a product
    int position = 0;       // the operator before it (the operand's own for the first)
};

// An exact decimal number: digits * 10^exponent10.
struct decimal_number {
    std::string digits;  // without leading zeros; empty for 0
    long exponent10 = 0;
    std::string text;  // as typed
};

struct syntax_node {
    syntax_kind kind = syntax_kind::number;
    int position = 0;  // the token that made the node: number, name, sign, "^"
    int begin = 0;     // its first character (an opening parenthesis around it included)
    int end = 0;       // one past its last character
    int index = 0;     // number: into numbers; variable: 0 or 1
    function_id function = function_id::sqrt;
    std::vector<operand> operands;
};

struct syntax_tree {
    std::vector<syntax_node> nodes;  // operands come before the nodes that use them
    std::vector<decimal_number> numbers;
    std::vector<char32_t> characters;  // the text as code points
    int root = -1;
};

// Thrown inside the library for a refused formula.
struct formula_failure {
    formula::error error;
};

// Parses the UTF-8 text into a tree; throws formula_failure. The numbers are
// checked for range here.
syntax_tree parse_syntax(std::string_view text);

// Names of the functions as typed ("ln" for the natural logarithm).
const char* function_name(function_id f);

// UTF-8 of the code points [begin, end) of the text.
std::string utf8_of(const std::vector<char32_t>& characters, int begin, int end);

}  // namespace formula::detail
