#pragma once
// Text templates with numbered placeholders, in the form Qt's QString::arg
// reads in the window: %1 for the first argument, %2 for the second, up to
// %9. A translation keeps the placeholders of its source, in whatever order
// its language needs them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace contourlab {

// `text` with every %N (N from 1 to 9) replaced by argument N, in one pass,
// so that an argument's own text is never read as a placeholder; a
// placeholder without an argument stays as it is.
std::string fill_template(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace contourlab
