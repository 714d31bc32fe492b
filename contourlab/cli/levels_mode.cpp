#include "cli/levels_mode.h"

namespace contourlab {

int run_levels_mode(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "--levels: not available yet\n";
    return 2;
}

}  // namespace contourlab
