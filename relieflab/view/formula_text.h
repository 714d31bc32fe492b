#pragma once
// The formula of a problem's function as the status bar shows it, e.g.
// 6*x1^2+3*x2^2-4*x1*x2+8,944*x1+17,889*x2+22 (numbers in the user's
// locale). Terms with a zero coefficient are left out; every term but the
// first one of the list carries a "+" before a positive coefficient.

#include <QString>

#include "numeric/problem.h"

namespace relieflab {

// The formula of the problem's function with its coefficients; empty
// without a function.
QString formula_of(const problem& p);

}  // namespace relieflab
