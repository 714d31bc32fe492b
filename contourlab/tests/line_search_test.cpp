/*
 * Tests the line search of line_search_method on its own, through a probe subclass that wraps a
 * two-variable lambda as the objective and counts every evaluation. Each test picks a search kind
 * (the uniform walk, the golden section, or the uniform iteration that repeats the walk in ever
 * shorter passes), calls line_search from a start point along a segment, and checks where the
 * point lands and how many evaluations were spent. The settings are checked for their defaults,
 * for refusing bad values without losing the old ones, and for the dialog path through
 * scripted_method_dialogs with confirmed, cancelled and defaults results.
 */
#include "methods/line_search_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "algebra/matrix.h"
#include "scripted_method_dialogs.h"

namespace contourlab {
namespace {

// The numbers are the search_kind values set_settings accepts; 3 is refused below, and iteration
// is the default.
enum search { uniform = 0, golden = 1, iteration = 2 };

// Column vector of the two coordinates; matrix indices start at 1 here.
matrix point(long double x1, long double x2) {
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    return p;
}

// The line search alone, on a function given as a lambda; counts the
// evaluations.
class line_search_probe : public line_search_method {
public:
    // The descriptor's lambda captures this, so each call of the objective counts on this probe's
    // evaluations field.
    explicit line_search_probe(std::function<long double(long double, long double)> f)
        : line_search_method(2) {
        function_descriptor d;
        d.value = [this, f](const matrix& p) {
            ++evaluations;
            return f(p.get(1, 1), p.get(2, 1));
        };
        set_function(d);
    }
    // Does nothing and returns 0, so only line_search, the settings and the dialog are exercised.
    long double step(matrix&) override { return 0; }

    // The defaults passed here equal the method's own (20 segments, tolerance 0.0001); a failed
    // assertion returns from use only, not from the calling test.
    void use(std::uint8_t kind, std::int32_t segments = 20, long double tolerance = 0.0001L) {
        ASSERT_TRUE(set_settings({kind, segments, tolerance}));
    }

    // Includes the evaluation at the starting point, so a walk of k trial steps costs k + 1.
    int evaluations = 0;
};

// Minimum 0 at t = centre, rising on both sides.
long double parabola(long double t, long double centre) { return (t - centre) * (t - centre); }

// The features are the two flags settings and cycle check combined, no others.
TEST(LineSearch, DefaultsAndFeatures) {
    line_search_probe probe([](long double, long double) { return 0.0L; });
    const line_search_settings s = probe.settings();
    EXPECT_EQ(s.search_kind, iteration);
    EXPECT_EQ(s.segments, 20);
    EXPECT_EQ(s.tolerance, 0.0001L);
    EXPECT_EQ(probe.features(), feature_settings | feature_cycle_check);
}

// With a zero segment every trial point equals the start, so for each kind the point must come
// back bit for bit.
TEST(LineSearch, NullSegmentLeavesThePointAlone) {
    for (std::uint8_t kind : {uniform, golden, iteration}) {
        line_search_probe probe([](long double x1, long double x2) { return x1 * x1 + x2; });
        probe.use(kind);
        matrix x = point(0.3L, 0.7L);
        probe.line_search(x, point(0, 0));
        EXPECT_EQ(x.get(1, 1), 0.3L) << int(kind);
        EXPECT_EQ(x.get(2, 1), 0.7L) << int(kind);
    }
}

// With 20 segments each step is 1/20 = 0.05 along (1, 0): f falls from 0.25 at t = 0 to 0 at t =
// 0.5 after 10 steps, and the step to 0.55 raises it to 0.0025.
TEST(LineSearch, UniformSearchStopsBeforeTheFirstIncrease) {
    line_search_probe probe([](long double x1, long double) { return parabola(x1, 0.5L); });
    probe.use(uniform);
    matrix x = point(0, 0);
    const matrix h = point(1, 0);
    probe.line_search(x, h);
    EXPECT_NEAR(double(x.get(1, 1)), 0.5, 1e-17);
    EXPECT_EQ(x.get(2, 1), 0);
    EXPECT_EQ(probe.evaluations, 1 + 11);  // start, 10 accepted steps, the rejected one
    EXPECT_EQ(h.get(1, 1), 1);             // the caller's segment is not touched
}

// f = x1 grows along (0.3, 0), so the first step is refused; the start must be restored exactly,
// not recomputed as start + step - step, which rounding could shift.
TEST(LineSearch, UniformSearchThatCannotMoveReturnsToTheStartExactly) {
    line_search_probe probe([](long double x1, long double) { return x1; });
    probe.use(uniform);
    matrix x = point(0.1L, 0.2L);
    probe.line_search(x, point(0.3L, 0));
    EXPECT_EQ(x.get(1, 1), 0.1L);
    EXPECT_EQ(x.get(2, 1), 0.2L);
}

TEST(LineSearch, DecreasingBeyondTheSegment) {
    // Along f = -x1 the uniform search ends at the far end; the uniform
    // iteration goes on in passes of N steps, each N times shorter, until a
    // pass changes f by less than the tolerance: 1 + 1/20 + 1/400 + ...
    line_search_probe walk([](long double x1, long double) { return -x1; });
    walk.use(uniform);
    matrix x = point(0, 0);
    walk.line_search(x, point(1, 0));
    EXPECT_NEAR(double(x.get(1, 1)), 1.0, 1e-17);

    line_search_probe iterate([](long double x1, long double) { return -x1; });
    iterate.use(iteration);
    matrix y = point(0, 0);
    iterate.line_search(y, point(1, 0));
    // Passes change f by 1, 0.05, 0.0025 and 0.000125, all above the tolerance 0.0001; the fifth
    // changes it by 0.00000625 and is the last.
    EXPECT_NEAR(double(y.get(1, 1)), 1 + 0.05 + 0.0025 + 0.000125 + 0.00000625, 1e-15);
}

// Along (1, 2) the point is (t, 2t) and f = 5 (t - 0.37)^2, so the minimum at t = 0.37 is (0.37,
// 0.74); x2 moves twice as fast, hence twice the allowance.
TEST(LineSearch, UniformIterationRefinesAroundTheMinimum) {
    line_search_probe probe(
        [](long double x1, long double x2) { return parabola(x1, 0.37L) + parabola(x2, 0.74L); });
    probe.use(iteration);
    matrix x = point(0, 0);
    probe.line_search(x, point(1, 2));
    EXPECT_NEAR(double(x.get(1, 1)), 0.37, 1e-3);
    EXPECT_NEAR(double(x.get(2, 1)), 0.74, 2e-3);
}

TEST(LineSearch, IncreasingFromTheStart) {
    // The uniform search stays put; the uniform iteration shrinks its step
    // until one is accepted, which happens only at rounding size.
    auto f = [](long double x1, long double) { return parabola(x1, -0.001L); };
    line_search_probe walk(f);
    walk.use(uniform);
    matrix x = point(0, 0);
    walk.line_search(x, point(1, 0));
    EXPECT_EQ(x.get(1, 1), 0);

    line_search_probe iterate(f);
    iterate.use(iteration);
    matrix y = point(0, 0);
    iterate.line_search(y, point(1, 0));
    EXPECT_GE(y.get(1, 1), 0);
    EXPECT_LT(y.get(1, 1), 1e-20L);
}

TEST(LineSearch, GoldenSectionDropsTheMiddleStretch) {
    // On (t - 0.2)^2 the first comparison keeps [0, 0.309]; the next moves
    // the lower end onto 0.2135, past the minimum, which is then out of
    // reach: after 9 iterations the search ends near 0.21.
    line_search_probe probe([](long double x1, long double) { return parabola(x1, 0.2L); });
    probe.use(golden);
    matrix x = point(0, 0);
    probe.line_search(x, point(1, 0));
    // Two trial points per iteration: nine iterations cost 18 evaluations.
    EXPECT_EQ(probe.evaluations, 2 * 9);
    EXPECT_GT(x.get(1, 1), 0.2135L);
    EXPECT_LT(x.get(1, 1), 0.22L);
}

TEST(LineSearch, GoldenSectionMeasuresTheLengthsOfTheTrialPoints) {
    // Far from the origin and across the radius, the trial points have
    // nearly equal lengths, so the search stops at once at their midpoint.
    line_search_probe probe([](long double, long double x2) { return parabola(x2, 1); });
    probe.use(golden);
    // The segment (0, 4) spans x2 from 0 to 4 while x1 stays at 1e5, so both trial points lie
    // about 1e5 from the origin.
    matrix x = point(1e5L, 0);
    probe.line_search(x, point(0, 4));
    EXPECT_EQ(probe.evaluations, 2);
    EXPECT_NEAR(double(x.get(2, 1)), 2.0, 1e-12);  // midpoint of 2.76 and 1.24, not the minimum 1
}

// A zero or negative tolerance cannot be met; the test checks that each search still returns, the
// golden section after exactly max_passes iterations of two evaluations.
TEST(LineSearch, NonPositiveToleranceStillEnds) {
    for (long double tolerance : {0.0L, -1.0L}) {
        line_search_probe iterate([](long double x1, long double) { return parabola(x1, 0.6L); });
        iterate.use(iteration, 20, tolerance);
        matrix x = point(0, 0);
        iterate.line_search(x, point(1, 0));
        EXPECT_NEAR(double(x.get(1, 1)), 0.6, 1e-15) << double(tolerance);

        line_search_probe section([](long double x1, long double) { return parabola(x1, 0.6L); });
        section.use(golden, 20, tolerance);
        matrix y = point(0, 0);
        section.line_search(y, point(1, 0));
        EXPECT_EQ(section.evaluations, 2 * line_search_method::max_passes);
        EXPECT_GE(y.get(1, 1), 0);
        EXPECT_LE(y.get(1, 1), 1);
    }
}

// Each refused call leaves the earlier settings in place, shown by the kind and segments still at
// their defaults.
TEST(LineSearch, SettingsRejectUnknownKindsAndEmptyWalks) {
    line_search_probe probe([](long double, long double) { return 0.0L; });
    EXPECT_FALSE(probe.set_settings({3, 20, 0.1L}));
    EXPECT_FALSE(probe.set_settings({0, 0, 0.1L}));
    EXPECT_FALSE(probe.set_settings({golden, 20, std::numeric_limits<long double>::infinity()}));
    EXPECT_FALSE(probe.set_settings({golden, 20, std::numeric_limits<long double>::quiet_NaN()}));
    EXPECT_EQ(probe.settings().search_kind, iteration);
    EXPECT_EQ(probe.settings().segments, 20);
}

// The dialog is shown the current settings; confirmed applies the entered ones, cancelled keeps
// the old, defaults restores iteration, 20 and 0.0001, and each of the three showings counts in
// calls.
TEST(LineSearchDialog, AppliesWhatTheUserChose) {
    line_search_probe probe([](long double, long double) { return 0.0L; });
    scripted_method_dialogs dialogs;
    dialogs.result = dialog_result::confirmed;
    dialogs.line_search_entered = {golden, 40, 0.5L};
    probe.edit_parameters(dialogs);
    EXPECT_EQ(dialogs.line_search_shown.search_kind, iteration);
    EXPECT_EQ(dialogs.line_search_shown.segments, 20);
    EXPECT_EQ(dialogs.line_search_shown.tolerance, 0.0001L);
    EXPECT_EQ(probe.settings().search_kind, golden);
    EXPECT_EQ(probe.settings().segments, 40);
    EXPECT_EQ(probe.settings().tolerance, 0.5L);

    dialogs.result = dialog_result::cancelled;
    dialogs.line_search_entered = {uniform, 100, 1};
    probe.edit_parameters(dialogs);
    EXPECT_EQ(probe.settings().search_kind, golden);
    EXPECT_EQ(probe.settings().segments, 40);

    dialogs.result = dialog_result::defaults;
    probe.edit_parameters(dialogs);
    EXPECT_EQ(probe.settings().search_kind, iteration);
    EXPECT_EQ(probe.settings().segments, 20);
    EXPECT_EQ(probe.settings().tolerance, 0.0001L);
    EXPECT_EQ(dialogs.calls, 3);
}

}  // namespace
}  // namespace contourlab
