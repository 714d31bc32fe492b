#pragma once
// The runner's --levels mode: prints the level lines of a function.

#include <ostream>
#include <string>
#include <vector>

namespace contourlab {

// args: the command line after the program name. Returns the exit status.
int run_levels_mode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace contourlab
