/*
 * Douglas-Peucker thinning. thin_polyline splits the points into maximal runs of finite points.
 * thin_run then drops every interior point of a run and adds back, with a stack, the point
 * farthest from each span's chord while it exceeds the tolerance. Both write into one keep vector
 * that starts all true.
 */
#include "view/mesh/polyline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace relieflab {

namespace {

bool finite_point(const std::array<double, 3>& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

double distance_to_segment(const std::array<double, 3>& p, const std::array<double, 3>& a,
                           const std::array<double, 3>& b) {
    double ab[3], ap[3];
    double ab2 = 0.0, dot = 0.0;
    for (int i = 0; i < 3; ++i) {
        ab[i] = b[i] - a[i];
        ap[i] = p[i] - a[i];
        ab2 += ab[i] * ab[i];
        dot += ab[i] * ap[i];
    }
    // t projects p onto the segment, clamped to its ends; a zero-length segment measures from a.
    // Example: a=(0,0,0), b=(2,0,0), p=(3,1,0) gives t=1.5, clamped to 1, distance sqrt 2.
    const double t = ab2 > 0.0 ? std::clamp(dot / ab2, 0.0, 1.0) : 0.0;
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i) d2 += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
    return std::sqrt(d2);
}

// Thins points first..last, both finite and kept, as do all between them.
void thin_run(const std::vector<std::array<double, 3>>& points, int first, int last, double tolerance,
              std::vector<bool>& keep) {
    for (int i = first + 1; i < last; ++i) keep[i] = false;
    // An explicit stack replaces recursion, so long runs do not deepen the call stack.
    std::vector<std::pair<int, int>> pending = {{first, last}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        int farthest = -1;
        // Only a point strictly farther than the tolerance can split the span.
        double worst = tolerance;
        for (int i = a + 1; i < b; ++i) {
            const double d = distance_to_segment(points[i], points[a], points[b]);
            if (d > worst) {
                worst = d;
                farthest = i;
            }
        }
        if (farthest < 0) continue;
        keep[farthest] = true;
        pending.push_back({a, farthest});
        pending.push_back({farthest, b});
    }
}

}  // namespace

std::vector<bool> thin_polyline(const std::vector<std::array<double, 3>>& points, double tolerance) {
    const int n = static_cast<int>(points.size());
    std::vector<bool> keep(points.size(), true);
    // The negated test also keeps every point when the tolerance is NaN.
    if (!(tolerance > 0.0)) return keep;
    for (int first = 0; first < n;) {
        if (!finite_point(points[first])) {
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < n && finite_point(points[last + 1])) ++last;
        thin_run(points, first, last, tolerance, keep);
        first = last + 1;
    }
    return keep;
}

}  // namespace relieflab
