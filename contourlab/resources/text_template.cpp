/*
 * Fills %1 to %9 from args in one pass. Example: "%2 of %1" with {"a", "b"} gives "b of a". "%3"
 * with two arguments, "%0" and "%%" stay as written. "%10" gives argument one followed by "0".
 */
#include "resources/text_template.h"

namespace contourlab {

std::string fill_template(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace contourlab
