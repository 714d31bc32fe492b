/*
 * Handles the command-line options that answer and exit, and shows arbitrary text in a printable
 * form.
 */
#include "resources/program_info.h"

#include <string_view>

namespace contourlab {

std::optional<int> answer_program_info(int argc, const char* const* argv, const program_info& info,
                                       std::ostream& out) {
    // Only the first --help or --version acts. Other arguments are skipped. Returns 0 when the
    // stream is still good after the flush and 1 otherwise. Returns nullopt when neither option
    // appears, so the caller goes on.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            out << info.help;
        } else if (arg == "--version") {
            out << info.name << ' ' << info.version << '\n';
        } else {
            continue;
        }
        out.flush();
        return out ? 0 : 1;
    }
    return std::nullopt;
}

// Text whose bytes are all printable, including every byte from 0x80 up (so UTF-8 passes), comes
// back unchanged, even when empty. Otherwise it is quoted and escaped: "a\tb" becomes "a\\tb" in
// quotes, and byte 0x1b becomes \x1b.
std::string shown(std::string_view text) {
    const auto plain = [](unsigned char c) { return c >= 0x20 && c != 0x7f; };
    bool printable = true;
    for (unsigned char c : text) printable = printable && plain(c);
    if (printable) return std::string(text);

    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (plain(c)) {
                    out += static_cast<char>(c);
                } else {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                }
        }
    }
    return out + '"';
}

}  // namespace contourlab
