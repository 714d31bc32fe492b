#pragma once
// The program-wide state in one place: the problem (problem.h), the
// constraints (constraints.h) and the iteration log (step_log.h).

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"

namespace relieflab {

// Restores the state the main window starts with: no function (func_kind
// 100), method 0, the start coefficient sets, Epsilon 0.001, line search 0
// with every step 0.001, the constraint records at their start values with
// no constraint active and all relations "=>", the active coefficients and
// packed layout cleared, an empty line table and an empty log. The singular
// matrix hook is not touched.
void reset_state();

}  // namespace relieflab
