/*
 * Scans the arguments for the first --help or --version and writes the matching text. It then
 * flushes the stream and turns the stream's state into an exit status.
 */
#include "numeric/program_info.h"

namespace relieflab {

std::optional<int> answer_program_info(int argc, const char* const* argv, const program_info& info,
                                       std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") out << info.help;
        else if (arg == "--version") out << info.name << ' ' << info.version << '\n';
        else continue;
        out.flush();
        return out ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace relieflab
