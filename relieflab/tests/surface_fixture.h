#pragma once
// Shared by the tests of the view's geometry: the window's starting state
// with no surface built.

#include <optional>
#include <string>

#include "numeric/surface.h"
#include "numeric_fixture.h"

namespace relieflab::testing {

class SurfaceState : public NumericState {
protected:
    surface_samples& surface = s.surface();

    // Makes `function` the problem's and builds its surface into the
    // session: build_surface's message.
    std::string build(std::optional<function_kind> function) {
        problem.function = function;
        return build_surface(problem, surface, log);
    }
    // The value of the problem's function at (x1, x2).
    double value(double x1, double x2) const { return target_value(problem, make_vector(2, x1, x2)); }
};

}  // namespace relieflab::testing
