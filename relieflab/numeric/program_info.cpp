#include "numeric/program_info.h"

namespace relieflab {

std::optional<int> AnswerProgramInfo(int argc, const char* const* argv, const TProgramInfo& info,
                                     std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") out << info.Help;
        else if (arg == "--version") out << info.Name << ' ' << info.Version << '\n';
        else continue;
        out.flush();
        return out ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace relieflab
