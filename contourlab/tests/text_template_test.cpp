#include "resources/text_template.h"

#include <gtest/gtest.h>

#include <string>

namespace contourlab {
namespace {

// A translation may place the arguments in another order or use one twice;
// an argument's own text is never read as a placeholder.
TEST(TextTemplate, NumberedPlaceholdersTakeTheirArguments) {
    struct template_case {
        const char* text;
        std::initializer_list<std::string_view> args;
        const char* filled;
    };
    const template_case cases[] = {
        {"Шаг сетки (%1) ...", {"10000"}, "Шаг сетки (10000) ..."},
        {"(%1; %2): %3.", {"1,5", "-2", "overflow"}, "(1,5; -2): overflow."},
        {"at (%2; %1)", {"x1", "x2"}, "at (x2; x1)"},
        {"\"%1\".%2one.%2two", {"fault", "\r"}, "\"fault\".\rone.\rtwo"},
        {"%1 and %2", {"%2", "b"}, "%2 and b"},
        {"%2 is missing, %1 is not", {"one"}, "%2 is missing, one is not"},
        {"100% sure, %", {"x"}, "100% sure, %"},
    };
    for (const auto& c : cases) EXPECT_EQ(fill_template(c.text, c.args), c.filled) << c.text;
}

}  // namespace
}  // namespace contourlab
