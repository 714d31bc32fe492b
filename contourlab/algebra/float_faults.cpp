/*
 * Turns the invalid-operation, division-by-zero and overflow status flags into exceptions, and
 * saves and restores the whole flag set around nested work.
 */
#include "algebra/float_faults.h"

#include <cfenv>

#include "resources/strings.h"

namespace contourlab {

namespace {
constexpr int watched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

e_invalid_op::e_invalid_op() : e_float(load_string(str_float_invalid)) {}
e_zero_divide::e_zero_divide() : e_float(load_string(str_float_zero_divide)) {}
e_overflow::e_overflow() : e_float(load_string(str_float_overflow)) {}

void clear_float_faults() { std::feclearexcept(watched); }

float_faults_kept::float_faults_kept() {
    std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
}

float_faults_kept::~float_faults_kept() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }

void check_float_faults() {
    const int raised = std::fetestexcept(watched);
    if (raised == 0) return;
    // Lowered before throwing so the next check reports only new faults; underflow and inexact are
    // neither tested nor lowered.
    std::feclearexcept(watched);
    if (raised & FE_INVALID) throw e_invalid_op();
    if (raised & FE_DIVBYZERO) throw e_zero_divide();
    throw e_overflow();
}

}  // namespace contourlab
