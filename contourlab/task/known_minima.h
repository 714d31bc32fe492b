#pragma once
// What is known of a test function's minimum: the minimiser its descriptor
// carries and, for a function symmetric in x1 or x2, the mirror images of
// that point, which are minimisers too (the biquadratic has four).

#include <vector>

#include "functions/objective_function.h"

namespace contourlab {

// The descriptor's solution and its mirror images under the function's
// symmetries, without repeats. Empty without a function.
std::vector<point2> known_minima(const function_descriptor& function);

// F*, the value at the descriptor's solution (evaluated through the
// descriptor, which must be bound). Floating-point faults raise e_float.
long double minimum_value(const function_descriptor& function);

// The Euclidean distance from p to the nearest of the known minima; 0 when
// there are none. Raises no floating-point fault: a distance beyond the
// extended range is infinite.
long double distance_to_minimum(const function_descriptor& function, point2 p);

}  // namespace contourlab
