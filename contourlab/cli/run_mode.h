#pragma once
// The runner's main mode: one complete run of a method on a test function,
// headless, printing the step table (or CSV rows) as the task fills it.

#include <ostream>
#include <string>
#include <vector>

namespace contourlab {

// Exit statuses of a run.
inline constexpr int exit_finished = 0;  // tolerance reached, cycle or divergence
inline constexpr int exit_failed = 1;    // a step raised an error
inline constexpr int exit_bad_arguments = 2;
inline constexpr int exit_step_limit = 3;     // --max-steps ran out first
inline constexpr int exit_output_failed = 4;  // the standard output could not be written

// args: the command line after the program name. Returns the exit status.
int run_task_mode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace contourlab
