// The known minima of the three functions, the comparison of all seven
// methods, and putting the log back after runs that must not replace it.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numeric/compare.h"
#include "numeric/constraints.h"
#include "numeric/known_minima.h"
#include "numeric/runs.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

struct MinimaCase {
    const char* name;
    std::uint8_t function;
    std::vector<double> coefficients;             // empty: the start set
    int count;                                    // 0: none known
    std::vector<std::array<double, 2>> expected;  // some of the minima, to 1e-9
};

void PrintTo(const MinimaCase& c, std::ostream* os) { *os << c.name; }

void set_coefficients(std::uint8_t function, const std::vector<double>& k) {
    func_kind = function;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (function == func_quadratic) quad_coef[i] = k[i];
        if (function == func_biquadratic) biquad_coef[i] = k[i];
        if (function == func_rosenbrock) rosen_coef[i] = k[i];
    }
}

class Minima : public testing::NumericState, public ::testing::WithParamInterface<MinimaCase> {};

// Each known minimum is a stationary point at the least value, which no
// point of a wide sample undercuts.
TEST_P(Minima, AreTheLeastPoints) {
    const MinimaCase& c = GetParam();
    set_coefficients(c.function, c.coefficients);
    const known_minima m = function_minima();
    ASSERT_EQ(m.count, c.count);
    for (const auto& e : c.expected) {
        bool found = false;
        for (int k = 0; k < m.count; ++k)
            found = found || (std::fabs(m.x1[k] - e[0]) < 1e-9 && std::fabs(m.x2[k] - e[1]) < 1e-9);
        EXPECT_TRUE(found) << e[0] << ", " << e[1];
    }
    for (int k = 0; k < m.count; ++k) {
        const fixed_vector x = make_vector(2, m.x1[k], m.x2[k]);
        EXPECT_NEAR(target_value(x), m.value, 1e-12 * (1 + std::fabs(m.value))) << k;
        EXPECT_LT(vec_norm(target_gradient(x)), 1e-9) << k;
        EXPECT_EQ(distance_to_nearest(m, m.x1[k], m.x2[k]), 0.0);
    }
    if (m.count == 0) {
        EXPECT_TRUE(std::isnan(distance_to_nearest(m, 1, 2)));
        return;
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int i = 0; i < 5000; ++i) {
        const double x1 = u(rng), x2 = u(rng);
        ASSERT_GE(target_value(make_vector(2, x1, x2)), m.value - 1e-12 * (1 + std::fabs(m.value)))
            << x1 << ", " << x2;
    }
}

const double r5 = std::sqrt(5.0);

INSTANTIATE_TEST_SUITE_P(
    Table, Minima,
    ::testing::Values(
        // 12 x1 - 4 x2 = -8.944, -4 x1 + 6 x2 = -17.889
        MinimaCase{"QuadraticStartSet",
                   func_quadratic,
                   {},
                   1,
                   {{(-8.944 * 6 - 4 * 17.889) / 56, (-12 * 17.889 - 4 * 8.944) / 56}}},
        MinimaCase{"QuadraticOpenLevelCurves", func_quadratic, {6, 3, 9, 0, 0, 0}, 0, {}},
        MinimaCase{"QuadraticDegenerate", func_quadratic, {1, 1, 2, 1, 0, 0}, 0, {}},
        // x1^2 = 2.23607, x2^2 = 4.47221 (u, v of 12u - 4v = 8.944, -4u + 6v = 17.889)
        MinimaCase{"BiquadraticStartSet",
                   func_biquadratic,
                   {},
                   4,
                   {{std::sqrt(125.22 / 56), std::sqrt(250.444 / 56)},
                    {-std::sqrt(125.22 / 56), -std::sqrt(250.444 / 56)}}},
        MinimaCase{"BiquadraticDefaultSet",
                   func_biquadratic,
                   {0.6, -0.4, 0.3, -0.1, -0.2, -0.2},
                   4,
                   {{0.5, std::sqrt(0.5)}, {-0.5, std::sqrt(0.5)}}},
        // Inside the quadrant q has no stationary point: the least point
        // of the edge x1 = 0.
        MinimaCase{"BiquadraticOnAnEdge", func_biquadratic, {1, 0, 1, 1, -2, 0}, 2, {{0, 1}, {0, -1}}},
        MinimaCase{"BiquadraticAtTheOrigin", func_biquadratic, {1, 3, 1, 1, 1, 5}, 1, {{0, 0}}},
        MinimaCase{"BiquadraticUnboundedAlongTheDiagonal", func_biquadratic, {1, -3, 1, 0, 0, 0}, 0, {}},
        MinimaCase{"BiquadraticNegativeQuartic", func_biquadratic, {-1, 0, 1, 0, 0, 0}, 0, {}},
        MinimaCase{"RosenbrockStartSet", func_rosenbrock, {}, 1, {{1, 1}}},
        MinimaCase{"RosenbrockShifted", func_rosenbrock, {2, 0.5, 3, 2, -1}, 1, {{0.5, -0.5}}},
        MinimaCase{"RosenbrockValleyWithoutBottom", func_rosenbrock, {1, 0, 1, 1, -1}, 0, {}},
        MinimaCase{"NoFunction", func_none, {}, 0, {}}),
    [](const ::testing::TestParamInfo<MinimaCase>& info) { return std::string(info.param.name); });

TEST(MinimaFormula, QuadraticStationaryPointIsTheStartSetsMinimum) {
    reset_state();
    const fixed_vector m = quadratic_stationary_point();
    EXPECT_NEAR(m(1), -r5, 1e-3);
    EXPECT_NEAR(m(2), -2 * r5, 1e-3);
}

// The comparison's rows against runs of each method by itself.
struct Problem {
    const char* name;
    void (*set_up)();
    fixed_vector start;
};

void PrintTo(const Problem& p, std::ostream* os) { *os << p.name; }

class Comparison : public testing::NumericState, public ::testing::WithParamInterface<Problem> {};

TEST_P(Comparison, EachRowIsThatMethodRunAlone) {
    const Problem& p = GetParam();
    p.set_up();
    method_kind = 4;
    const std::vector<method_result> rows = compare_methods(p.start);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(method_kind, 4);  // as it was
    const known_minima minima = function_minima();
    for (std::uint8_t m = 0; m < 7; ++m) {
        const method_result& r = rows[m];
        method_kind = m;
        run_method(m, p.start);
        EXPECT_EQ(r.method, m);
        EXPECT_EQ(r.steps, step_count) << int(m);
        EXPECT_EQ(r.x1, step_log[step_count].x1) << int(m);  // bit for bit
        EXPECT_EQ(r.x2, step_log[step_count].x2) << int(m);
        EXPECT_EQ(r.f, step_log[step_count].f) << int(m);
        EXPECT_EQ(r.counts, log_counts) << int(m);
        EXPECT_EQ(r.stop, log_stop) << int(m);
        EXPECT_TRUE(r.fault.empty());
        EXPECT_EQ(r.grad_norm, vec_norm(target_gradient(make_vector(2, r.x1, r.x2))));
        EXPECT_EQ(r.distance, distance_to_nearest(minima, r.x1, r.x2));
        EXPECT_EQ(r.ignored_constraints, m == 6 && constraint_flags != 0);
        EXPECT_GE(r.seconds, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Comparison,
    ::testing::Values(Problem{"Quadratic", [] { func_kind = func_quadratic; }, make_vector(2, -1.2, 1)},
                      Problem{"Biquadratic", [] { func_kind = func_biquadratic; }, make_vector(2, -1.2, 1)},
                      Problem{"Rosenbrock", [] { func_kind = func_rosenbrock; }, make_vector(2, -1.2, 1)},
                      Problem{"RosenbrockDichotomyTightTolerance",
                              [] {
                                  func_kind = func_rosenbrock;
                                  line_search_kind = 2;
                                  epsilon = 1e-6;
                              },
                              make_vector(2, 2, -1)},
                      Problem{"QuadraticOnAWall",
                              [] {
                                  func_kind = func_quadratic;
                                  const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
                                  set_constraints({&wall, 1});
                              },
                              make_vector(2, -2, 1)}),
    [](const ::testing::TestParamInfo<Problem>& info) { return std::string(info.param.name); });

TEST(ComparisonAtTheDefaults, NewtonEndsAtTheMinimum) {
    reset_state();
    func_kind = func_quadratic;
    const std::vector<method_result> rows = compare_methods(make_vector(2, -1.2, 1));
    EXPECT_LT(rows[2].distance, 1e-12);
    EXPECT_EQ(rows[2].stop, run_stop::tolerance);
    EXPECT_EQ(rows[2].counts, (eval_counts{0, 2, 2}));
    for (const method_result& r : rows) EXPECT_LT(r.distance, 0.05) << int(r.method);
}

// Newton meets a singular Hessian at the start: its two rows say so, the
// hook hears nothing (and is still installed), and every other method runs.
// Coefficients that are not numbers end every run.
TEST(ComparisonWithFaults, RecordedInTheirRowsAndTheComparisonGoesOn) {
    reset_state();
    func_kind = func_rosenbrock;
    int reports = 0;
    set_singular_matrix_hook([&](std::string_view) { ++reports; });
    // 12 a x1^2 + 4 a b x2 + 2 c d^2 = -40 * 0.05 + 2 = 0 at x1 = 0: the
    // Hessian's first row and column vanish.
    const std::vector<method_result> rows = compare_methods(make_vector(2, 0, 0.05));
    EXPECT_EQ(reports, 0);
    for (const method_result& r : rows) {
        if (r.method == 2 || r.method == 3) {
            EXPECT_EQ(r.stop, run_stop::singular_matrix) << int(r.method);
            EXPECT_EQ(r.steps, 0);
            EXPECT_EQ(r.x1, 0.0);
            EXPECT_EQ(r.x2, 0.05);
        } else {
            EXPECT_TRUE(r.stop == run_stop::tolerance || r.stop == run_stop::step_limit) << int(r.method);
            EXPECT_GT(r.steps, 0) << int(r.method);
        }
    }
    ASSERT_TRUE(singular_matrix_hook());
    singular_matrix_hook()("");
    EXPECT_EQ(reports, 1);
    set_singular_matrix_hook(nullptr);

    quad_coef = {std::nan(""), 1, 0, 0, 0, 0};
    func_kind = func_quadratic;
    for (const method_result& r : compare_methods(make_vector(2, -1.2, 1))) {
        EXPECT_TRUE(r.stop == run_stop::not_finite || r.stop == run_stop::singular_matrix) << int(r.method);
        EXPECT_TRUE(std::isnan(r.distance));
    }
}

// A saved log comes back exactly: every record, the triangles, how its run
// ended and what it cost.
TEST(SavedLogTest, RestoresTheLogExactly) {
    reset_state();
    func_kind = func_quadratic;
    method_kind = 6;
    run_method(6, make_vector(2, 3, -2));
    const std::vector<step_record> records(step_log.begin(), step_log.end());
    const std::vector<eval_counts> record_counts(step_counts.begin(), step_counts.begin() + step_count + 1);
    const std::vector<simplex> triangles(simplex_log.begin(), simplex_log.begin() + simplex_count);
    const std::int32_t steps = step_count, simplices = simplex_count;
    const eval_counts counts = log_counts;
    const run_stop stop = log_stop;
    const saved_log saved;
    epsilon = -1;  // a longer log of another method
    method_kind = 0;
    run_method(0, make_vector(2, -2, 1));
    ASSERT_GT(step_count, steps);
    saved.restore();
    EXPECT_EQ(step_count, steps);
    EXPECT_EQ(simplex_count, simplices);
    EXPECT_EQ(log_counts, counts);
    EXPECT_EQ(log_stop, stop);
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(std::memcmp(&step_log[i], &records[i], offsetof(step_record, note)), 0) << i;
        ASSERT_EQ(step_log[i].note, records[i].note) << i;
    }
    for (std::size_t i = 0; i < record_counts.size(); ++i) ASSERT_EQ(step_counts[i], record_counts[i]) << i;
    for (std::size_t i = 0; i < triangles.size(); ++i)
        for (int v = 0; v < 3; ++v)
            ASSERT_EQ(std::memcmp(&simplex_log[i][v], &triangles[i][v], sizeof(fixed_vector)), 0);
}

}  // namespace
}  // namespace relieflab
