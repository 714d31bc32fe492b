/*
 * Words the runner's notices in English. run_notices tests each condition of a finished run on its
 * own and adds one line for each that holds, in a fixed order. surface_refusal_notice names the
 * figure a refused build could not compute.
 */
#include "cli/runner_messages.h"

#include <optional>
#include <utility>

#include "numeric/end_diagnosis.h"

namespace relieflab::cli {

std::vector<std::string> run_notices(const run_settings& settings, const step_log& log) {
    std::vector<std::string> notices;
    // The limit is the chosen method's own, taken from step_limit_of.
    if (log.stop == run_stop::step_limit)
        notices.push_back("stopped at the step limit of " + std::to_string(step_limit_of(settings.method)) +
                          " steps: the tolerance was not reached");
    // This notice and the constraints notice are independent of the others, so a run can collect
    // several lines.
    if (log.stop == run_stop::not_finite)
        notices.push_back("the run stopped: a value is not a number (the arithmetic broke down)");
    if (ignores_constraints(settings.method, settings.constraints))
        notices.push_back("the method does not take the constraints into account");
    // A run that met its tolerance somewhere other than a clean minimum.
    if (log.stop == run_stop::tolerance)
        if (const std::optional<end_diagnosis> d = diagnose_end(settings, log))
            if (std::string text = diagnosis_notice(*d); !text.empty()) notices.push_back(std::move(text));
    return notices;
}

// Returns empty for none, so a caller can test the text rather than the enumeration.
std::string surface_refusal_notice(surface_refusal refusal) {
    const std::string refused = "--build: the surface cannot be built: ";
    switch (refusal) {
        case surface_refusal::none: return {};
        case surface_refusal::open_level_curves:
            return refused + "the level curves of the quadratic are not closed (need a > 0 and 4ab > c^2)";
        case surface_refusal::centre:
            return refused + "Centre, the minimum it is built around, could not be computed (not a number)";
        case surface_refusal::extent:
            return refused + "ExtentX1 and ExtentX2 could not be computed (not a number)";
        case surface_refusal::top_level: return refused + "TopLevel could not be computed (not a number)";
        case surface_refusal::grid_step: return refused + "GridStep could not be computed (not a number)";
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

}  // namespace relieflab::cli
