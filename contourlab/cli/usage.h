#pragma once
// The text of contourlab-run --help: both modes, their options and the exit
// statuses.

namespace contourlab {

extern const char* const runner_help;

}  // namespace contourlab
