#pragma once
// What relieflab-run says on the standard error, in English whatever the
// window's language: the notices about a run, a refused build, a fault of
// the arithmetic. The core's own texts (Russian, or the window's language)
// say the same things in the window; the runner says them in its words.

#include <string>
#include <string_view>
#include <vector>

#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/surface.h"

namespace relieflab::cli {

// Every message starts with this.
inline constexpr std::string_view message_prefix = "relieflab-run: ";

// What the user should know about a run of `settings` that wrote `log`,
// one line each (without the prefix): it stopped at its step limit, its
// arithmetic broke down, it ignored the active constraints, it met its
// tolerance at a point that is not a clean minimum (end_diagnosis.h).
std::vector<std::string> run_notices(const run_settings& settings, const step_log& log);

// Newton's method met a singular matrix.
inline constexpr std::string_view singular_matrix_notice =
    "the matrix is singular: Newton's step cannot be taken";

// Why --build built nothing, naming the figure as the runner prints it.
std::string surface_refusal_notice(surface_refusal refusal);

}  // namespace relieflab::cli
