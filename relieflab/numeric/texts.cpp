/*
 * Routes text through an optional installed translator, returning the text unchanged when none is
 * set; fill_text then substitutes positional arguments %1..%9 into the result.
 */
#include "numeric/texts.h"

#include <cstddef>

namespace relieflab {

namespace {

text_translator installed_translator = nullptr;

}  // namespace

void set_text_translator(text_translator translator) { installed_translator = translator; }

std::string core_text(const char* context, const char* text) {
    return installed_translator ? installed_translator(context, text) : std::string(text);
}

std::string translated_text(const char* context, std::string_view text) {
    // An empty text never reaches the translator.
    if (text.empty()) return std::string();
    const std::string written(text);
    return installed_translator ? installed_translator(context, written.c_str()) : written;
}

std::string fill_text(std::string pattern, std::initializer_list<std::string_view> arguments) {
    // One pass from left to right, so that an argument's own "%1" is never
    // replaced again.
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // "%2" gives n = 1, the second argument; a "%3" with only two arguments stays literal
        // because n is then out of range.
        const std::size_t n = static_cast<std::size_t>(next - '1');
        if (c == '%' && next >= '1' && next <= '9' && n < arguments.size()) {
            text += *(arguments.begin() + n);
            // Skips the digit just consumed.
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace relieflab
