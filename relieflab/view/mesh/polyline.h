#pragma once
// Thinning a polyline for drawing: the points that can be left out while
// the line stays within a tolerance of the full one.

#include <array>
#include <vector>

namespace relieflab {

// Douglas-Peucker thinning of a polyline: which of `points` to keep so that
// every point left out lies within `tolerance` of the segment between the
// kept points around it. The ends are kept, and so is every point with a
// coordinate that is not finite (the runs between such points are thinned
// on their own). A tolerance that is not positive keeps every point.
std::vector<bool> thin_polyline(const std::vector<std::array<double, 3>>& points, double tolerance);

}  // namespace relieflab
