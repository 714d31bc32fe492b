// The known minima of the three functions, the comparison of all thirteen
// methods, and that it runs into a log of its own.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numeric/compare.h"
#include "numeric/constraints.h"
#include "numeric/known_minima.h"
#include "numeric/runs.h"
#include "numeric/session.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

// One row of the known-minima table. A nullopt function stands for no function chosen.
// Coefficients, when given, overwrite the start set's from index 0. Count is what function_minima
// must report. Each expected point must appear among the minima it lists, but the list may hold
// more, as the four-minimum biquadratic cases that name only two show.
struct MinimaCase {
    const char* name;
    std::optional<function_kind> function;
    std::vector<double> coefficients;             // empty: the start set
    int count;                                    // 0: none known
    std::vector<std::array<double, 2>> expected;  // some of the minima, to 1e-9
};

// gtest finds this overload by argument-dependent lookup and prints a failing case by its name
// instead of a byte dump of the struct.
void PrintTo(const MinimaCase& c, std::ostream* os) { *os << c.name; }

void set_coefficients(problem& p, std::optional<function_kind> function, const std::vector<double>& k) {
    p.function = function;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (function == function_kind::quadratic) p.coefficients.quadratic[i] = k[i];
        if (function == function_kind::biquadratic) p.coefficients.biquadratic[i] = k[i];
        if (function == function_kind::rosenbrock) p.coefficients.rosenbrock[i] = k[i];
    }
}

// NumericState supplies the problem the cases fill in, and WithParamInterface hands each test one
// MinimaCase.
class Minima : public testing::NumericState, public ::testing::WithParamInterface<MinimaCase> {};

// Each known minimum is a stationary point at the least value, which no
// point of a wide sample undercuts.
TEST_P(Minima, AreTheLeastPoints) {
    const MinimaCase& c = GetParam();
    set_coefficients(problem, c.function, c.coefficients);
    const known_minima m = function_minima(problem);
    // ASSERT, not EXPECT: with a wrong count the indexed checks below would read minima that were
    // never meant to be there.
    ASSERT_EQ(m.count, c.count);
    // Each expected point must match some listed minimum within 1e-9 in both coordinates; the
    // inner loop keeps searching with || until one does.
    for (const auto& e : c.expected) {
        bool found = false;
        for (int k = 0; k < m.count; ++k)
            found = found || (std::fabs(m.x1[k] - e[0]) < 1e-9 && std::fabs(m.x2[k] - e[1]) < 1e-9);
        EXPECT_TRUE(found) << e[0] << ", " << e[1];
    }
    // Every listed minimum, expected or not, must take the common least value within
    // 1e-12·(1+|value|), have a gradient norm below 1e-9, and lie at distance exactly 0 from
    // itself.
    for (int k = 0; k < m.count; ++k) {
        const fixed_vector x = make_vector(2, m.x1[k], m.x2[k]);
        EXPECT_NEAR(target_value(problem, x), m.value, 1e-12 * (1 + std::fabs(m.value))) << k;
        EXPECT_LT(vec_norm(target_gradient(problem, x)), 1e-9) << k;
        EXPECT_EQ(distance_to_nearest(m, m.x1[k], m.x2[k]), 0.0);
    }
    // With no minimum known, distance_to_nearest must give NaN, and there is no least value for
    // the sample to test, so the case ends here.
    if (m.count == 0) {
        EXPECT_TRUE(std::isnan(distance_to_nearest(m, 1, 2)));
        return;
    }
    // Seed 5 makes the 5000 points of [-5, 5]² the same on every run. ASSERT stops at the first
    // point below the minimum, which the message then names.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int i = 0; i < 5000; ++i) {
        const double x1 = u(rng), x2 = u(rng);
        ASSERT_GE(target_value(problem, make_vector(2, x1, x2)), m.value - 1e-12 * (1 + std::fabs(m.value)))
            << x1 << ", " << x2;
    }
}

// The start-set quadratic's stationary point below is checked against −√5 and −2√5.
const double r5 = std::sqrt(5.0);

// The lambda names each instance by its name field, giving test names such as
// Table/Minima.AreTheLeastPoints/QuadraticTinyForm. The start-set expectations come from Cramer's
// rule on the commented system, whose determinant is 12·6 − 4·4 = 56.
INSTANTIATE_TEST_SUITE_P(
    Table, Minima,
    ::testing::Values(
        // 12 x1 - 4 x2 = -8.944, -4 x1 + 6 x2 = -17.889
        MinimaCase{"QuadraticStartSet",
                   function_kind::quadratic,
                   {},
                   1,
                   {{(-8.944 * 6 - 4 * 17.889) / 56, (-12 * 17.889 - 4 * 8.944) / 56}}},
        MinimaCase{"QuadraticOpenLevelCurves", function_kind::quadratic, {6, 3, 9, 0, 0, 0}, 0, {}},
        MinimaCase{"QuadraticDegenerate", function_kind::quadratic, {1, 1, 2, 1, 0, 0}, 0, {}},
        // 4ab and the numerators underflow in double: the minimum all the same.
        MinimaCase{
            "QuadraticTinyForm", function_kind::quadratic, {1e-300, 2e-300, 0, 2e-300, 0, 0}, 1, {{-1, 0}}},
        // x1^2 = 2.23607, x2^2 = 4.47221 (u, v of 12u - 4v = 8.944, -4u + 6v = 17.889)
        MinimaCase{"BiquadraticStartSet",
                   function_kind::biquadratic,
                   {},
                   4,
                   {{std::sqrt(125.22 / 56), std::sqrt(250.444 / 56)},
                    {-std::sqrt(125.22 / 56), -std::sqrt(250.444 / 56)}}},
        MinimaCase{"BiquadraticDefaultSet",
                   function_kind::biquadratic,
                   {0.6, -0.4, 0.3, -0.1, -0.2, -0.2},
                   4,
                   {{0.5, std::sqrt(0.5)}, {-0.5, std::sqrt(0.5)}}},
        // Inside the quadrant q has no stationary point: the least point
        // of the edge x1 = 0.
        MinimaCase{
            "BiquadraticOnAnEdge", function_kind::biquadratic, {1, 0, 1, 1, -2, 0}, 2, {{0, 1}, {0, -1}}},
        MinimaCase{"BiquadraticAtTheOrigin", function_kind::biquadratic, {1, 3, 1, 1, 1, 5}, 1, {{0, 0}}},
        MinimaCase{
            "BiquadraticUnboundedAlongTheDiagonal", function_kind::biquadratic, {1, -3, 1, 0, 0, 0}, 0, {}},
        MinimaCase{"BiquadraticNegativeQuartic", function_kind::biquadratic, {-1, 0, 1, 0, 0, 0}, 0, {}},
        MinimaCase{"RosenbrockStartSet", function_kind::rosenbrock, {}, 1, {{1, 1}}},
        MinimaCase{"RosenbrockShifted", function_kind::rosenbrock, {2, 0.5, 3, 2, -1}, 1, {{0.5, -0.5}}},
        MinimaCase{"RosenbrockValleyWithoutBottom", function_kind::rosenbrock, {1, 0, 1, 1, -1}, 0, {}},
        MinimaCase{"NoFunction", std::nullopt, {}, 0, {}}),
    [](const ::testing::TestParamInfo<MinimaCase>& info) { return std::string(info.param.name); });

// Cramer's rule gives x1 = (−53.664 − 71.556)/56 = −125.22/56 ≈ −2.23607 and x2 = −250.444/56 ≈
// −4.47221. Both are within 1e-3 of −√5 and −2√5.
TEST(MinimaFormula, QuadraticStationaryPointIsTheStartSetsMinimum) {
    const fixed_vector m = quadratic_stationary_point(problem{});
    EXPECT_NEAR(m(1), -r5, 1e-3);
    EXPECT_NEAR(m(2), -2 * r5, 1e-3);
}

// The comparison's rows against runs of each method by itself.
struct Problem {
    const char* name;
    // Captureless lambdas in the table convert to this pointer. Each sets the function and any
    // line search, tolerance or constraint on the fixture's session before the comparison runs.
    void (*set_up)(session& s);
    fixed_vector start;
};

void PrintTo(const Problem& p, std::ostream* os) { *os << p.name; }

class Comparison : public testing::NumericState, public ::testing::WithParamInterface<Problem> {};

TEST_P(Comparison, EachRowIsThatMethodRunAlone) {
    const Problem& p = GetParam();
    p.set_up(s);
    // Set before the comparison so that the check after it shows compare_methods leaves the chosen
    // method as it found it.
    s.method = method_kind::davidon_fletcher_powell;
    const auto compared = std::make_unique<step_log>();  // 7 MB: not on the stack
    // The comparison writes into its own log, not the fixture's, so the runs alone below start
    // from an untouched session.
    const std::vector<method_result> rows = compare_methods(problem, constraints, p.start, *compared);
    // ASSERT because rows is then indexed by every row number up to method_count.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(s.method, method_kind::davidon_fletcher_powell);  // as it was
    const known_minima minima = function_minima(problem);
    // method_at fixes which method each row holds. run repeats that method alone into the
    // fixture's log, and the row must equal that run exactly, doubles included.
    for (int row = 0; row < method_count; ++row) {
        const method_kind m = *method_at(row);
        const method_result& r = rows[static_cast<std::size_t>(row)];
        run(m, p.start);
        EXPECT_EQ(r.method, m);
        EXPECT_EQ(r.steps, log.step_count) << row;
        // Records run from the start point at index 0 to index step_count, so this entry is the
        // run's final point.
        EXPECT_EQ(r.x1, log.records[log.step_count].x1) << row;  // bit for bit
        EXPECT_EQ(r.x2, log.records[log.step_count].x2) << row;
        EXPECT_EQ(r.f, log.records[log.step_count].f) << row;
        EXPECT_EQ(r.counts, log.counts) << row;
        EXPECT_EQ(r.stop, log.stop) << row;
        EXPECT_TRUE(r.fault.empty());
        // The gradient norm and distance are recomputed from the row's final point with the same
        // functions, so exact equality is expected.
        EXPECT_EQ(r.grad_norm, vec_norm(target_gradient(problem, make_vector(2, r.x1, r.x2))));
        EXPECT_EQ(r.distance, distance_to_nearest(minima, r.x1, r.x2));
        // Only Nelder–Mead and trust region report ignored constraints, and only while some
        // constraint is active.
        EXPECT_EQ(r.ignored_constraints, (m == method_kind::nelder_mead || m == method_kind::trust_region) &&
                                             constraints.active != 0);
        // Timing differs from run to run; only its sign is checked.
        EXPECT_GE(r.seconds, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Comparison,
    ::testing::Values(Problem{"Quadratic", [](session& s) { s.problem.function = function_kind::quadratic; },
                              make_vector(2, -1.2, 1)},
                      Problem{"Biquadratic",
                              [](session& s) { s.problem.function = function_kind::biquadratic; },
                              make_vector(2, -1.2, 1)},
                      Problem{"Rosenbrock",
                              [](session& s) { s.problem.function = function_kind::rosenbrock; },
                              make_vector(2, -1.2, 1)},
                      Problem{"RosenbrockDichotomyTightTolerance",
                              [](session& s) {
                                  s.problem.function = function_kind::rosenbrock;
                                  s.problem.line_search = line_search_kind::dichotomy;
                                  s.problem.tolerance = 1e-6;
                              },
                              make_vector(2, 2, -1)},
                      Problem{"QuadraticOnAWall",
                              [](session& s) {
                                  s.problem.function = function_kind::quadratic;
                                  // With this wall, the Nelder–Mead and trust-region rows must
                                  // report ignored constraints exactly when constraints.active is
                                  // nonzero.
                                  const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
                                  set_constraints(s.constraints, {&wall, 1});
                              },
                              make_vector(2, -2, 1)}),
    [](const ::testing::TestParamInfo<Problem>& info) { return std::string(info.param.name); });

using ComparisonAtTheDefaults = testing::NumericState;

TEST_F(ComparisonAtTheDefaults, NewtonEndsAtTheMinimum) {
    problem.function = function_kind::quadratic;
    const std::vector<method_result> rows =
        compare_methods(problem, constraints, make_vector(2, -1.2, 1), log);
    // Row 2 is Newton's in method_at order. On a quadratic it ends at the minimum after two
    // gradients and two Hessians, with no function values, which is eval_counts {0, 2, 2}.
    EXPECT_LT(rows[2].distance, 1e-12);
    EXPECT_EQ(rows[2].stop, run_stop::tolerance);
    EXPECT_EQ(rows[2].counts, (eval_counts{0, 2, 2}));
    // At the default tolerance every method must end within 0.05 of the start set's minimum;
    // row_of names the row that does not.
    for (const method_result& r : rows) EXPECT_LT(r.distance, 0.05) << row_of(r.method);
}

// Newton meets a singular Hessian at the start: its two rows say so, and
// every other method runs. Coefficients that are not numbers end every run.
using ComparisonWithFaults = testing::NumericState;

TEST_F(ComparisonWithFaults, RecordedInTheirRowsAndTheComparisonGoesOn) {
    problem.function = function_kind::rosenbrock;
    // 12 a x1^2 + 4 a b x2 + 2 c d^2 = -40 * 0.05 + 2 = 0 at x1 = 0: the
    // Hessian's first row and column vanish.
    const std::vector<method_result> rows =
        compare_methods(problem, constraints, make_vector(2, 0, 0.05), log);
    // The two Newton rows stop with singular_matrix before any step, so they keep the start point
    // (0, 0.05) exactly. Every other method must make at least one step and end by tolerance or
    // step limit.
    for (const method_result& r : rows) {
        if (r.method == method_kind::newton || r.method == method_kind::generalized_newton) {
            EXPECT_EQ(r.stop, run_stop::singular_matrix) << row_of(r.method);
            EXPECT_EQ(r.steps, 0);
            EXPECT_EQ(r.x1, 0.0);
            EXPECT_EQ(r.x2, 0.05);
        } else {
            EXPECT_TRUE(r.stop == run_stop::tolerance || r.stop == run_stop::step_limit) << row_of(r.method);
            EXPECT_GT(r.steps, 0) << row_of(r.method);
        }
    }

    // Only the first coefficient is NaN. The comparison must still return every row, each ending
    // not_finite or singular_matrix.
    problem.coefficients.quadratic = {std::nan(""), 1, 0, 0, 0, 0};
    problem.function = function_kind::quadratic;
    for (const method_result& r : compare_methods(problem, constraints, make_vector(2, -1.2, 1), log)) {
        EXPECT_TRUE(r.stop == run_stop::not_finite || r.stop == run_stop::singular_matrix)
            << row_of(r.method);
        EXPECT_TRUE(std::isnan(r.distance));
    }
}

// A comparison runs into the log it is given: the session's log stays
// exactly as it was, every record, the triangles, how its run ended and
// what it cost, even after a longer comparison of another problem.
using ComparisonLog = testing::NumericState;

TEST_F(ComparisonLog, LeavesTheSessionsLogAlone) {
    problem.function = function_kind::quadratic;
    // Nelder–Mead is run so the session's log also holds triangles, record counts and a stop
    // reason for the checks below.
    run(method_kind::nelder_mead, make_vector(2, 3, -2));
    // The whole records array is copied, not just the used part, so a write anywhere in it would
    // show.
    const std::vector<step_record> records(log.records.begin(), log.records.end());
    const std::vector<eval_counts> record_counts(log.record_counts.begin(),
                                                 log.record_counts.begin() + log.step_count + 1);
    const std::vector<simplex> triangles(log.simplices.begin(), log.simplices.begin() + log.simplex_count);
    const std::int32_t steps = log.step_count, simplices = log.simplex_count;
    const eval_counts counts = log.counts;
    const run_stop stop = log.stop;
    problem.tolerance = -1;  // longer logs of other methods
    const auto compared = std::make_unique<step_log>();
    compare_methods(problem, constraints, make_vector(2, -2, 1), *compared);
    // The comparison's log must grow past the session's step count; a run into the session's log
    // would then have overwritten records it holds.
    ASSERT_GT(compared->step_count, steps);
    EXPECT_EQ(log.step_count, steps);
    EXPECT_EQ(log.simplex_count, simplices);
    EXPECT_EQ(log.counts, counts);
    EXPECT_EQ(log.stop, stop);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The bytes before note are compared with memcmp, so NaN fields count as equal to
        // themselves where == would fail. Note lies past that offset and is compared with its own
        // ==.
        ASSERT_EQ(std::memcmp(&log.records[i], &records[i], offsetof(step_record, note)), 0) << i;
        ASSERT_EQ(log.records[i].note, records[i].note) << i;
    }
    for (std::size_t i = 0; i < record_counts.size(); ++i)
        ASSERT_EQ(log.record_counts[i], record_counts[i]) << i;
    // The three vertices of each saved triangle are compared byte for byte, for the same reason.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        for (int v = 0; v < 3; ++v)
            ASSERT_EQ(std::memcmp(&log.simplices[i][v], &triangles[i][v], sizeof(fixed_vector)), 0);
}

}  // namespace
}  // namespace relieflab
