#include <iostream>
#include <string>
#include <vector>

#include "cli/levels_mode.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "--levels") return contourlab::run_levels_mode(args, std::cout, std::cerr);
    std::cerr << "contourlab-run: runs are not available yet\n";
    return 2;
}
