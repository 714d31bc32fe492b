#pragma once
// Value prompts: ask for one number with the input query, showing the current
// value for editing and the recommended value in the prompt line
// ("<prompt> (<recommended>)"). A text that is not a number is refused with a
// warning and asked again with the old value. Each returns true when a valid
// value was confirmed; the value changes only then.

#include <QString>

#include <cstdint>
#include <type_traits>

namespace contourlab {

bool input_real(const QString& prompt, long double& value, long double recommended);
bool input_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended);

// As above, and a negative number is refused with a warning and asked again;
// the edit then shows the refused number (so a cancel leaves it in `value`).
// Zero is accepted; a real that compares unordered counts as negative.
bool input_positive_real(const QString& prompt, long double& value, long double recommended);
bool input_positive_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended);

// As input_positive_integer, within 0 .. most: a whole number above `most`
// (however many digits it has) is refused with a warning that states the
// range, and asked again showing it; it is no bad character.
bool input_bounded_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended,
                           std::int32_t most);

// The warning that refuses a number beyond 0 .. most.
QString out_of_range_text(std::int32_t most);

// A setting asked for with the prompt of its type, starting from `value`;
// a confirmed value goes to `set`. True when one was confirmed.
template <typename T, typename Set>
bool ask_setting(const QString& prompt, T value, T recommended, Set set) {
    bool confirmed;
    if constexpr (std::is_same_v<T, long double>) confirmed = input_positive_real(prompt, value, recommended);
    else confirmed = input_positive_integer(prompt, value, recommended);
    if (confirmed) set(value);
    return confirmed;
}

}  // namespace contourlab
