#pragma once
// Shared by the tests of the view's geometry: the window's starting state
// with no surface built, and what the tests read from draw lists and grids,
// computed here on their own.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "numeric/surface.h"
#include "numeric_fixture.h"
#include "view/mesh/draw_list.h"
#include "view/mesh/grid_decimation.h"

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

// A vertex of a draw list.
struct Point3 {
    double x, y, z;
};

inline Point3 at(const draw_list& list, int i) {
    const auto& v = list.vertices();
    return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

// Grid cell (r, s) lies in the grid and holds surface at its four corners.
inline bool cell_holds(const surface_samples& surface, int r, int s) {
    if (r < -grid_centre || r >= grid_centre || s < -grid_centre || s >= grid_centre) return false;
    return grid_value(surface, r, s) != 0.0 && grid_value(surface, r + 1, s) != 0.0 &&
           grid_value(surface, r, s + 1) != 0.0 && grid_value(surface, r + 1, s + 1) != 0.0;
}

// The distance from p to the segment from a to b.
inline double segment_distance(const std::array<double, 3>& p, const std::array<double, 3>& a,
                               const std::array<double, 3>& b) {
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ab2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    double t = 0.0;
    if (ab2 > 0.0)
        t = std::clamp(((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1] + (p[2] - a[2]) * ab[2]) / ab2, 0.0,
                       1.0);
    return std::hypot(p[0] - a[0] - t * ab[0], p[1] - a[1] - t * ab[1], p[2] - a[2] - t * ab[2]);
}

}  // namespace relieflab::testing
