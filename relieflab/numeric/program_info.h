#pragma once
// --help and --version, answered by each of the program's executables before
// it does anything else (the window before it opens one).

#include <optional>
#include <ostream>
#include <string_view>

namespace relieflab {

struct TProgramInfo {
    std::string_view Name;     // the executable's name, as the user types it
    std::string_view Version;  // the project's version
    std::string_view Help;     // the whole text of --help
};

// When the arguments after the program name hold --help or --version (the
// first of the two wins), writes the help text or the line
// "<name> <version>" to `out` and returns the exit status: 0, or 1 when the
// text could not be written. Otherwise writes nothing and returns nothing.
std::optional<int> AnswerProgramInfo(int argc, const char* const* argv, const TProgramInfo& info,
                                     std::ostream& out);

}  // namespace relieflab
