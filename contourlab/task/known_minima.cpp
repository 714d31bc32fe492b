/*
 * Lists a test function's known minimisers: the descriptor's solution plus its mirror images
 * across the axes the traits name. It also evaluates F at that solution and finds the Euclidean
 * distance to the nearest listed minimiser. Floating-point flags raised while measuring that
 * distance are not left behind for the caller.
 */
#include "task/known_minima.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"

namespace contourlab {

std::vector<point2> known_minima(const function_descriptor& function) {
    if (!function.value) return {};
    const point2 s = function.solution;
    std::vector<point2> minima{s};
    const auto add = [&minima](point2 p) {
        for (const point2& q : minima)
            if (q.x1 == p.x1 && q.x2 == p.x2) return;
        minima.push_back(p);
    };
    if (function.traits & trait_mirror_x1) add({-s.x1, s.x2});
    if (function.traits & trait_mirror_x2) add({s.x1, -s.x2});
    // Both mirrors together add the point reflected through the origin, so (1, 1) yields four
    // minima.
    if ((function.traits & trait_mirror_x1) && (function.traits & trait_mirror_x2)) add({-s.x1, -s.x2});
    return minima;
}

long double minimum_value(const function_descriptor& function) {
    matrix p(2, 1);
    p.set(1, 1, function.solution.x1);
    p.set(2, 1, function.solution.x2);
    // Uses function.value without a null check, unlike known_minima.
    return function.value(p);
}

long double distance_to_minimum(const function_descriptor& function, point2 p) {
    const float_faults_kept keep;  // hypot of far points may overflow to infinity
    long double nearest = std::numeric_limits<long double>::infinity();
    const std::vector<point2> minima = known_minima(function);
    for (const point2& m : minima) {
        const long double d = std::hypot(p.x1 - m.x1, p.x2 - m.x2);
        // NaN is returned at once, because std::min with a NaN argument could otherwise hide it.
        if (std::isnan(d)) return d;  // a point that is not a point
        nearest = std::min(nearest, d);
    }
    // With no minima the loop never runs, and 0 is returned rather than infinity.
    return minima.empty() ? 0 : nearest;
}

}  // namespace contourlab
