#pragma once
// The runner's messages on the standard error, in English whatever the
// window's language: what a fault was, and how a run ended at which step.
// The core's own texts (its exceptions' what(), the task's warnings) are
// the window's, in the window's language; the runner says the same things
// in its own words.

#include <exception>
#include <string>

#include "task/optimization_task.h"

namespace contourlab {

// What the fault was: "floating-point overflow", "division by zero",
// "invalid floating-point operation", "out of memory", ...
std::string fault_text(const std::exception& fault);
// The same for a stored exception; "unknown fault" for none.
std::string fault_text(const std::exception_ptr& fault);

// The warning with which a run ended at a step: "step 7: the method
// diverged (...)" for a divergence, "step 7: the run cycled (...)" for a
// cycle; empty for the other ends, which the task does not warn of.
std::string run_end_warning(run_end end, int step);

}  // namespace contourlab
