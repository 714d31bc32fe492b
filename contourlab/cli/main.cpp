#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/levels_mode.h"
#include "cli/run_mode.h"
#include "cli/runner_messages.h"
#include "cli/usage.h"
#include "resources/program_info.h"
#include "resources/standard_output.h"

namespace {

int run(const std::vector<std::string>& args, std::ostream& out) {
    try {
        for (const auto& a : args)
            if (a == "--levels" || a.starts_with("--levels="))
                return contourlab::run_levels_mode(args, out, std::cerr);
        return contourlab::run_task_mode(args, out, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "contourlab-run: " << contourlab::fault_text(e) << '\n';
        return contourlab::exit_failed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    contourlab::standard_output output;
    auto status = contourlab::answer_program_info(
        argc, argv, {"contourlab-run", LABS_VERSION, contourlab::runner_help}, output.stream());
    if (!status) status = run(std::vector<std::string>(argv + 1, argv + argc), output.stream());
    // Whatever the run did, output that did not reach its file is a failure
    // of its own: a script must not take a truncated table for a whole one.
    if (const std::string reason = output.finish(); !reason.empty()) {
        std::cerr << "contourlab-run: the standard output cannot be written: " << reason << '\n';
        return contourlab::exit_output_failed;
    }
    return *status;
}
