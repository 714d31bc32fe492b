#pragma once
// Value prompts: ask for one number with the input query, showing the current
// value for editing and the recommended value in the prompt line
// ("<prompt> (<recommended>)"). A text that is not a number is refused with a
// warning and asked again with the old value. Each returns true when a valid
// value was confirmed; the value changes only then.

#include <QString>

#include <cstdint>

namespace contourlab {

bool input_real(const QString& prompt, long double& value, long double recommended);
bool input_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended);

// As above, and a negative number is refused with a warning and asked again;
// the edit then shows the refused number (so a cancel leaves it in `value`).
// Zero is accepted; a real that compares unordered counts as negative.
bool input_positive_real(const QString& prompt, long double& value, long double recommended);
bool input_positive_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended);

}  // namespace contourlab
