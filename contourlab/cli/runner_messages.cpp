/*
 * Turns a caught exception into the runner's English description, and a run's ending into its
 * warning line. The exception overload tests the known fault classes one by one with dynamic_cast
 * and falls back to the exception's own what() text. The exception_ptr overload rethrows to
 * recover the object and then defers to the first overload. run_end_warning builds a "step N: "
 * prefix and adds a sentence only for divergence and cycle.
 */
#include "cli/runner_messages.h"

#include <new>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/objective_function.h"
#include "plot/level_line.h"

namespace contourlab {

// The first class that matches decides the text, so a listed class derived from another listed one
// gets its own wording only if it is tested first.
std::string fault_text(const std::exception& fault) {
    if (dynamic_cast<const e_overflow*>(&fault)) return "floating-point overflow";
    if (dynamic_cast<const e_zero_divide*>(&fault)) return "division by zero";
    if (dynamic_cast<const e_invalid_op*>(&fault)) return "invalid floating-point operation";
    if (dynamic_cast<const e_matrix_out_of_bounds*>(&fault)) return "a matrix index out of bounds";
    if (dynamic_cast<const e_matrix_size_mismatch*>(&fault)) return "matrices of different sizes";
    if (dynamic_cast<const e_function_description*>(&fault))
        return "a root of the level equation the function does not describe";
    if (dynamic_cast<const e_unhandled_root_count*>(&fault))
        return "a degenerate level equation (no root count)";
    if (dynamic_cast<const std::bad_alloc*>(&fault)) return "out of memory";
    return fault.what();
}

std::string fault_text(const std::exception_ptr& fault) {
    if (!fault) return "unknown fault";
    // Rethrowing is the only way to reach the stored object's type; an object not derived from
    // std::exception lands in the second handler.
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        return fault_text(e);
    } catch (...) {
        return "unknown fault";
    }
}

std::string run_end_warning(run_end end, int step) {
    const std::string at = "step " + std::to_string(step) + ": ";
    switch (end) {
        case run_end::divergence:
            return at +
                   "the method diverged (an invalid floating-point operation: the new point is "
                   "probably beyond the range of numbers)";
        case run_end::cycle: return at + "the run cycled (the point is exactly that of two steps before)";
        // Every other end yields an empty string, with the step prefix dropped too.
        default: return {};
    }
}

}  // namespace contourlab
