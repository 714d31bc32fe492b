// The trust region: its first steps and its radii by hand, what it
// evaluates, and that it runs on f alone under constraints.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/constraints.h"
#include "numeric/runs.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

class TrustRegionRun : public testing::NumericState {
protected:
    void SetUp() override { problem.function = function_kind::quadratic; }
    std::vector<double> radii() const {
        return {log.regions.begin(), log.regions.begin() + log.region_count};
    }
    std::vector<std::string_view> notes() const {
        std::vector<std::string_view> all;
        for (int i = 1; i <= log.step_count; ++i) all.push_back(log.records[i].note);
        return all;
    }
};

// The start quadratic from (-2, 1), g = (-19.056, 31.889), B = [12 -4; -4 6]:
// the Newton step (-0.236, -5.472) and the steepest-descent minimizer of the
// model (length 0.0900768 |g| = 3.35) both lie beyond the radius 1, so the
// step is -g/|g|; the model of a quadratic is exact (rho = 1) and the step
// ends on the boundary, so the radius doubles. From there the model's
// minimizer along -g is 2.80 long, again beyond the radius 2: the second
// step is -2 g/|g|, and the radius doubles again.
TEST_F(TrustRegionRun, FirstTwoStepsOnTheQuadraticByHand) {
    const fixed_vector start = make_vector(2, default_start_x1, default_start_x2);
    run(method_kind::trust_region, start);
    const double n0 = std::hypot(19.056, 31.889);
    const double x1 = -2 + 19.056 / n0, x2 = 1 - 31.889 / n0;
    EXPECT_NEAR(log.records[1].x1, x1, 1e-12);
    EXPECT_NEAR(log.records[1].x2, x2, 1e-12);
    const double g1 = 12 * x1 - 4 * x2 + 8.944, g2 = 6 * x2 - 4 * x1 + 17.889;
    const double n1 = std::hypot(g1, g2);
    EXPECT_NEAR(log.records[1].grad_norm, n1, 1e-12);
    EXPECT_NEAR(log.records[2].x1, x1 - 2 * g1 / n1, 1e-12);
    EXPECT_NEAR(log.records[2].x2, x2 - 2 * g2 / n1, 1e-12);
    ASSERT_GE(log.region_count, 3);
    EXPECT_EQ(radii()[0], 1.0);
    EXPECT_EQ(radii()[1], 2.0);
    EXPECT_EQ(radii()[2], 4.0);
    EXPECT_EQ(log.records[1].note, note_accepted_grown);
    EXPECT_EQ(log.records[2].note, note_accepted_grown);
    // The third step is Newton's, inside the region: the minimum, exactly
    // enough to end the run.
    EXPECT_EQ(log.step_count, 3);
    EXPECT_EQ(log.records[3].note, note_accepted_kept);
    EXPECT_EQ(log.stop, run_stop::tolerance);
    EXPECT_NEAR(log.records[3].x1, -std::sqrt(5.0), 1e-3);
}

struct RadiusCase {
    const char* name;
    function_kind function;
    std::array<double, 6> coefficients;
    fixed_vector start;
    std::vector<double> radii;            // at records 0, 1, ...
    std::vector<std::string_view> notes;  // of steps 1, 2, ...
};

void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.name; }

class RadiusSequence : public TrustRegionRun, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(RadiusSequence, FollowsTheRatioTest) {
    const RadiusCase& c = GetParam();
    problem.function = c.function;
    if (c.function == function_kind::quadratic) problem.coefficients.quadratic = c.coefficients;
    else problem.coefficients.biquadratic = c.coefficients;
    run(method_kind::trust_region, c.start);
    ASSERT_GE(log.region_count, static_cast<std::int32_t>(c.radii.size()));
    EXPECT_EQ(log.region_count, log.step_count + 1);
    const std::vector<double> got = radii();
    EXPECT_EQ(std::vector<double>(got.begin(), got.begin() + static_cast<long>(c.radii.size())), c.radii);
    const std::vector<std::string_view> all = notes();
    ASSERT_GE(all.size(), c.notes.size());
    EXPECT_EQ(std::vector<std::string_view>(all.begin(), all.begin() + static_cast<long>(c.notes.size())),
              c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RadiusSequence,
    ::testing::Values(
        // f = x1^2 - x2^2 from (1, 1): B is indefinite and g'Bg = 0, so every
        // step is the Cauchy point on the boundary, the model is exact
        // (rho = 1) and the radius doubles until it would pass 100 (64 ->
        // 100), then stays.
        RadiusCase{"IndefiniteQuadraticGrowsToTheLargestRadius",
                   function_kind::quadratic,
                   {1, -1, 0, 0, 0, 0},
                   make_vector(2, 1, 1),
                   {1, 2, 4, 8, 16, 32, 64, 100, 100, 100},
                   {note_accepted_grown, note_accepted_grown, note_accepted_grown, note_accepted_grown,
                    note_accepted_grown, note_accepted_grown, note_accepted_grown, note_accepted_kept,
                    note_accepted_kept}},
        // f = x1^4 - x1^2 + x2^2 from (0.1, 0): g = (-0.196, 0), B = diag(-1.88, 2)
        // is indefinite, the step is the Cauchy point (1, 0). f(1.1) = 0.2541
        // against f(0.1) = -0.0099: rho < 0, rejected, radius 1/4. Then the
        // step (0.25, 0): actual 0.0976 = -0.0099 - (-0.1075), predicted
        // 0.196 * 0.25 + 1.88 * 0.0625 / 2 = 0.10775, rho = 0.906 > 3/4 on the
        // boundary: accepted, radius 0.5. From 0.35 (g = -0.5285, B = -0.53)
        // the step 0.5 to 0.85: actual 0.0930, predicted 0.26425 + 0.06625 =
        // 0.3305, rho = 0.281: accepted, the radius kept. From 0.85 B is
        // positive and Newton's step lies inside: kept.
        RadiusCase{"BiquadraticRejectsThenGrowsThenKeeps",
                   function_kind::biquadratic,
                   {1, 0, 0, -1, 1, 0},
                   make_vector(2, 0.1, 0),
                   {1, 0.25, 0.5, 0.5, 0.5},
                   {note_rejected, note_accepted_grown, note_accepted_kept, note_accepted_kept}}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return std::string(info.param.name); });

// A rejected step writes a record at the same point with the same norm, and
// costs two values of f and nothing else: the next step reuses the gradient
// and the Hessian. An accepted one costs two values, a gradient at the new
// point and, at the next step, a Hessian there.
TEST_F(TrustRegionRun, RejectedStepsKeepThePointAndItsDerivatives) {
    problem.function = function_kind::biquadratic;
    problem.coefficients.biquadratic = {1, 0, 0, -1, 1, 0};
    run(method_kind::trust_region, make_vector(2, 0.1, 0));
    ASSERT_EQ(log.records[1].note, note_rejected);
    EXPECT_EQ(log.records[1].x1, log.records[0].x1);
    EXPECT_EQ(log.records[1].grad_norm, log.records[0].grad_norm);
    EXPECT_EQ(log.record_counts[0], (eval_counts{0, 1, 0}));
    EXPECT_EQ(log.record_counts[1], (eval_counts{2, 1, 1}));
    EXPECT_EQ(log.record_counts[2], (eval_counts{4, 2, 1}));
    EXPECT_EQ(log.record_counts[3], (eval_counts{6, 3, 2}));
}

// The trust region needs the Hessian of what it minimizes: under
// constraints it minimizes f alone, the same run as without them, and says
// that it ignores them.
TEST_F(TrustRegionRun, IgnoresTheConstraintsAndSaysSo) {
    const fixed_vector start = make_vector(2, -2, 1);
    run(method_kind::trust_region, start);
    const std::int32_t plain_steps = log.step_count;
    const step_record plain_last = log.records[plain_steps];
    const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
    set_constraints(constraints, {&wall, 1});
    run(method_kind::trust_region, start);
    EXPECT_EQ(log.step_count, plain_steps);
    EXPECT_EQ(log.records[plain_steps].x1, plain_last.x1);
    EXPECT_EQ(log.records[plain_steps].x2, plain_last.x2);
    EXPECT_TRUE(ignores_constraints(method_kind::trust_region, constraints));
    EXPECT_EQ(run_notice(settings(method_kind::trust_region, start), log), "Метод не учитывает ограничения");
}

// The settings: a smaller initial radius takes smaller first steps, and
// eta decides acceptance (with eta 0.95 the step of rho = 0.906 above is
// rejected too).
TEST_F(TrustRegionRun, SettingsTakeEffect) {
    problem.function = function_kind::biquadratic;
    problem.coefficients.biquadratic = {1, 0, 0, -1, 1, 0};
    problem.methods.trust_region.eta = 0.95;
    run(method_kind::trust_region, make_vector(2, 0.1, 0));
    ASSERT_GE(log.step_count, 2);
    EXPECT_EQ(log.records[2].note, note_rejected);
    EXPECT_EQ(log.regions[2], 0.0625);

    problem.methods.trust_region = {0.01, 0.02, 0.25};
    run(method_kind::trust_region, make_vector(2, 0.1, 0));
    for (std::int32_t i = 0; i < log.region_count; ++i) EXPECT_LE(log.regions[i], 0.02) << i;
    EXPECT_NEAR(log.records[1].x1, 0.11, 1e-15);
}

}  // namespace
}  // namespace relieflab
