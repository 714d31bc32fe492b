#pragma once
// --help and --version, answered by each of the program's executables before
// it does anything else (the window before it opens one).

#include <optional>
#include <ostream>
#include <string_view>

namespace relieflab {

struct program_info {
    std::string_view name;     // the executable's name, as the user types it
    std::string_view version;  // the project's version
    std::string_view help;     // the whole text of --help
};

// When the arguments after the program name hold --help or --version (the
// first of the two wins), writes the help text or the line
// "<name> <version>" to `out` and returns the exit status: 0, or 1 when the
// text could not be written. Otherwise writes nothing and returns nothing.
std::optional<int> answer_program_info(int argc, const char* const* argv, const program_info& info,
                                       std::ostream& out);

}  // namespace relieflab
