/*
 * The base class's defaults for the step protocol and its dot-product helper.
 */
#include "methods/minimization_method.h"

#include "algebra/float_faults.h"
#include "algebra/matrix.h"

namespace contourlab {

// x0 is ignored; only the note is reset.
void minimization_method::start(const matrix&) { note_.clear(); }

const matrix* minimization_method::get_simplex(std::uint8_t&) const { return nullptr; }

long double minimization_method::dot(const matrix& a, const matrix& b) {
    long double sum = 0;
    // Runs over the rows of a, so b needs at least as many rows; check_float_faults runs once,
    // after the whole sum.
    for (int i = 1; i <= a.rows(); ++i) sum += a.get(i, 1) * b.get(i, 1);
    check_float_faults();
    return sum;
}

}  // namespace contourlab
