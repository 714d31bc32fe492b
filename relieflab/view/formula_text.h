#pragma once
// The formula of the active function as the status bar shows it, e.g.
// 6*x1^2+3*x2^2-4*x1*x2+8,944*x1+17,889*x2+22 (numbers in the user's
// locale). Terms with a zero coefficient are left out; every term but the
// first one of the list carries a "+" before a positive coefficient.

#include <QString>
#include <cstdint>

namespace relieflab {

// The formula of function `func_kind` from the current coefficient sets;
// empty for a kind other than 0, 1, 2.
QString formula_of(std::uint8_t func_kind);

}  // namespace relieflab
