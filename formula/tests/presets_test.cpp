// The classic test functions: every listed minimum is a minimum (the
// gradient vanishes within rounding, the Hessian is positive definite, a
// Newton step stays put), the function takes the listed value there, and
// no point of the usual region lies below the global minimum.

#include "formula/presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "formula/evaluator.h"

namespace formula {
namespace {

// The unit of rounding for every tolerance below. Each is 64 epsilons scaled by the size of the
// quantity.
constexpr long double eps = std::numeric_limits<long double>::epsilon();

TEST(Presets, EveryListedMinimumIsAMinimumWithItsValue) {
    // The test expects exactly ten presets, each with at least one listed minimum.
    ASSERT_EQ(presets().size(), 10u);
    for (const preset& p : presets()) {
        SCOPED_TRACE(std::string(p.id));
        evaluator<long double> f(parse_or_throw(p.text));
        ASSERT_FALSE(p.minima.empty());
        for (const minimum& m : p.minima) {
            SCOPED_TRACE(std::to_string(double(m.x1)) + ", " + std::to_string(double(m.x2)));
            const auto r = f.value_gradient_hessian(m.x1, m.x2);
            // The Hessian comes as three numbers because it is symmetric: h11, h12 (= h21) and
            // h22.
            const long double h11 = r.hessian[0], h12 = r.hessian[1], h22 = r.hessian[2];
            // size and curvature start from 1, so the tolerances stay above zero at the origin and
            // where the Hessian entries are zero.
            const long double size = 1 + std::fabs(m.x1) + std::fabs(m.x2);
            const long double curvature = 1 + std::fabs(h11) + std::fabs(h12) + std::fabs(h22);
            // Rounding the coordinates moves the gradient by about
            // curvature * eps * size; evaluating it adds as much again.
            const long double gradient_tolerance = 64 * eps * curvature * size;
            EXPECT_LE(std::fabs(r.gradient[0]), gradient_tolerance) << double(r.gradient[0]);
            EXPECT_LE(std::fabs(r.gradient[1]), gradient_tolerance) << double(r.gradient[1]);
            // By Sylvester's criterion, a symmetric 2x2 matrix is positive definite exactly when
            // h11 > 0 and its determinant is positive.
            EXPECT_GT(h11, 0);
            EXPECT_GT(h11 * h22 - h12 * h12, 0) << "a saddle, not a minimum";
            EXPECT_LE(std::fabs(r.value - m.value), 64 * eps * (1 + std::fabs(m.value)))
                << double(r.value) << " listed " << double(m.value);
            // Newton's step from the listed point is within rounding of it.
            const long double det = h11 * h22 - h12 * h12;
            // These lines solve H s = g by the explicit inverse of the 2x2 Hessian (Cramer's
            // rule). det is positive here when the check above passed.
            const long double step1 = (h22 * r.gradient[0] - h12 * r.gradient[1]) / det;
            const long double step2 = (h11 * r.gradient[1] - h12 * r.gradient[0]) / det;
            EXPECT_LE(std::fabs(step1) + std::fabs(step2), 64 * eps * size);
        }
    }
}

TEST(Presets, TheGlobalMinimumIsTheLowestPointOfTheRegion) {
    for (const preset& p : presets()) {
        SCOPED_TRACE(std::string(p.id));
        evaluator<long double> f(parse_or_throw(p.text));
        long double global = std::numeric_limits<long double>::infinity();
        for (const minimum& m : p.minima) {
            if (m.global) {
                // The region is a square of side p.side centred at (centre_x1, centre_x2).
                EXPECT_LE(std::fabs(m.x1 - p.centre_x1), p.side / 2) << "outside the region";
                EXPECT_LE(std::fabs(m.x2 - p.centre_x2), p.side / 2) << "outside the region";
                // Every global minimum must carry exactly the same listed value as the first one
                // seen.
                if (global != std::numeric_limits<long double>::infinity()) {
                    EXPECT_EQ(m.value, global) << "global minima differ";
                }
                global = std::min(global, m.value);
            }
        }
        // The first listed minimum must be global.
        ASSERT_TRUE(p.minima.front().global) << "the global minima come first";
        for (const minimum& m : p.minima) {
            if (!m.global) {
                // Local minima must lie strictly above the global value.
                EXPECT_GT(m.value, global);
            }
        }
        const int n = 200;
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j <= n; ++j) {
                // With i and j running from 0 to n, the grid has 201 x 201 points, including the
                // edges of the square.
                const long double x1 = p.centre_x1 - p.side / 2 + p.side * i / n;
                const long double x2 = p.centre_x2 - p.side / 2 + p.side * j / n;
                // ASSERT ends the whole test at the first point found below the global minimum, so
                // a bad preset reports only one point.
                ASSERT_GE(f.value(x1, x2), global - 64 * eps * (1 + std::fabs(global)))
                    << "below the global minimum at " << double(x1) << ", " << double(x2);
            }
        }
    }
}

TEST(Presets, IdsAndNamesAreThere) {
    std::set<std::string_view> ids;
    for (const preset& p : presets()) {
        // set::insert's second member is false for a repeated id.
        EXPECT_TRUE(ids.insert(p.id).second) << p.id;
        EXPECT_FALSE(p.name_ru.empty());
        EXPECT_FALSE(p.name_en.empty());
        EXPECT_GT(p.side, 0);
        // find_preset returns a pointer into presets() itself, not a copy, and nullptr for an
        // unknown id.
        EXPECT_EQ(find_preset(p.id), &p);
    }
    EXPECT_EQ(find_preset("himmelblau")->name_ru, "Химмельблау");
    EXPECT_EQ(find_preset("nonsense"), nullptr);
}

}  // namespace
}  // namespace formula
