// Thinning polylines for drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "surface_fixture.h"
#include "view/mesh/polyline.h"

namespace relieflab {
namespace {

using testing::segment_distance;
using Polyline = std::vector<std::array<double, 3>>;

struct ThinCase {
    const char* name;
    Polyline points;
    double tolerance;
    std::vector<int> must_keep;  // besides the ends
    int at_most_kept;
};

void PrintTo(const ThinCase& c, std::ostream* os) { *os << c.name; }

Polyline circle(int n, double radius, double z) {
    Polyline p;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * M_PI * k / (n - 1);
        p.push_back({radius * std::cos(a), radius * std::sin(a), z});
    }
    return p;
}

// A straight run along x with one point lifted by `lift` in z at index 5.
Polyline spike(double lift) {
    Polyline p;
    for (int k = 0; k <= 10; ++k) p.push_back({0.1 * k, 0.0, k == 5 ? lift : 0.0});
    return p;
}

Polyline with_gap() {
    Polyline p = spike(0.0);
    p[4] = {NAN, NAN, NAN};
    return p;
}

class ThinPolylineTest : public ::testing::TestWithParam<ThinCase> {};

// The ends, the named points and every non-finite point stay; every point
// left out lies within the tolerance of the segment between the kept points
// around it, so the thinned line stays within the tolerance of the full one.
TEST_P(ThinPolylineTest, DroppedPointsLieWithinTheToleranceOfTheKeptLine) {
    const ThinCase& c = GetParam();
    const std::vector<bool> keep = thin_polyline(c.points, c.tolerance);
    ASSERT_EQ(keep.size(), c.points.size());
    const int n = static_cast<int>(keep.size());
    EXPECT_TRUE(keep.front());
    EXPECT_TRUE(keep.back());
    for (const int i : c.must_keep) EXPECT_TRUE(keep[i]) << "point " << i;
    for (int i = 0; i < n; ++i) {
        const auto& p = c.points[i];
        if (!std::isfinite(p[0])) {
            EXPECT_TRUE(keep[i]) << "point " << i;
        }
        if (keep[i]) continue;
        int a = i, b = i;
        while (!keep[a]) --a;
        while (!keep[b]) ++b;
        EXPECT_LE(segment_distance(p, c.points[a], c.points[b]), c.tolerance) << "point " << i;
    }
    EXPECT_LE(std::count(keep.begin(), keep.end(), true), c.at_most_kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinPolylineTest,
                         ::testing::Values(
                             // Chords of a circle of radius 1 sag by about a^2 / 8 over an angle
                             // a: at least every other point of 241 can go.
                             ThinCase{"circle", circle(241, 1.0, 0.5), 1e-3, {}, 121},
                             ThinCase{"spike above the tolerance", spike(2e-3), 1e-3, {5}, 5},
                             ThinCase{"spike below the tolerance", spike(0.5e-3), 1e-3, {}, 2},
                             ThinCase{
                                 "run broken by a point that is not finite", with_gap(), 1e-3, {3, 4, 5}, 5},
                             ThinCase{"no tolerance", circle(20, 1.0, 0.0), 0.0, {}, 20},
                             ThinCase{"a single point", Polyline{{1.0, 2.0, 3.0}}, 1e-3, {}, 1}),
                         [](const ::testing::TestParamInfo<ThinCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace relieflab
