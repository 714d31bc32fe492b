#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/levels_mode.h"
#include "cli/run_mode.h"
#include "cli/usage.h"
#include "resources/program_info.h"

int main(int argc, char** argv) {
    if (const auto status = contourlab::answer_program_info(
            argc, argv, {"contourlab-run", LABS_VERSION, contourlab::runner_help}, std::cout))
        return *status;
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        for (const auto& a : args)
            if (a == "--levels") return contourlab::run_levels_mode(args, std::cout, std::cerr);
        return contourlab::run_task_mode(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "contourlab-run: " << e.what() << '\n';
        return contourlab::exit_failed;
    }
}
