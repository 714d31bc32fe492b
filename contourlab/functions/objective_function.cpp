/*
 * Builds a function's descriptor by binding its virtual operations into lambdas that count calls
 * and check the floating-point flags, and gives the default column sweep that solves one abscissa
 * at a time.
 */
#include "functions/objective_function.h"

#include <cmath>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "resources/strings.h"

namespace contourlab {

e_function_description::e_function_description() : std::runtime_error(load_string(str_unknown_solution)) {}

function_descriptor objective_function::describe(evaluation_counts* counts) const {
    function_descriptor d;
    // The counter is bumped before evaluating, so a call that then throws a float fault is still
    // counted.
    d.value = [this, counts](const matrix& p) {
        if (counts) ++counts->value;
        const long double f = value(p);
        check_float_faults();
        return f;
    };
    // Root finding is neither counted nor flag-checked.
    d.level_roots = [this](long double x1, long double level) { return level_roots(x1, level); };
    d.level_roots_many = [this](std::span<const long double> x1, long double level, level_solution* out) {
        level_roots_many(x1, level, out);
    };
    d.gradient = [this, counts](const matrix& p, matrix& g) -> matrix& {
        if (counts) ++counts->gradient;
        gradient(p, g);
        check_float_faults();
        return g;
    };
    d.hessian = [this, counts](const matrix& p, matrix& h) -> matrix& {
        if (counts) ++counts->hessian;
        hessian(p, h);
        check_float_faults();
        return h;
    };
    // Traits and minimum are copied now, so a later set_defaults on the object does not reach this
    // descriptor.
    d.traits = traits();
    d.solution = get_solution();
    return d;
}

void objective_function::level_roots_many(std::span<const long double> x1, long double level,
                                          level_solution* out) const {
    for (std::size_t i = 0; i < x1.size(); ++i) out[i] = level_roots(x1[i], level);
}

}  // namespace contourlab
