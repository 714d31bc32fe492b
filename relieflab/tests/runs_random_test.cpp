// Every method on every function from random start points, coefficient sets
// and constraint sets (singular ones included). Nothing may fault, every
// record index stays inside the logs and each run ends with step_count where
// its step rule puts it.

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "numeric/runs.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

// The fixed seed makes every trial reproducible, and the first test's SCOPED_TRACE prints it with
// each failure.
constexpr std::uint32_t seed = 20261216;

// random_problem and random_start draw from one shared generator, so the order of their calls
// decides what each trial gets.
class RandomRuns : public testing::NumericState {
protected:
    // Seeded when the fixture is built; gtest builds a new fixture for each TEST_F, so each test
    // starts from the same sequence.
    std::mt19937 rng{seed};

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    // Returns 0 to n - 1 inclusive, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A coefficient: mostly moderate, sometimes 0 (degenerate and singular
    // problems), sometimes large.
    double coefficient() {
        // Of the eight outcomes, one gives 0, one gives a value in ±1000 and the other six a value
        // in ±6.
        switch (pick(8)) {
            case 0: return 0.0;
            case 1: return uniform(-1e3, 1e3);
            default: return uniform(-6, 6);
        }
    }

    std::string random_problem() {
        std::ostringstream d;
        const int function = pick(3);
        problem.function = function_at(function);
        coefficient_sets& k = problem.coefficients;
        // Each case has a one-in-three chance: keep the fixture's current sets, take
        // default_coefficients, or redraw every slot of all three functions.
        switch (pick(3)) {
            case 0: break;  // the start sets
            case 1: k = default_coefficients; break;
            default:
                for (double& c : k.quadratic) c = coefficient();
                for (double& c : k.biquadratic) c = coefficient();
                for (double& c : k.rosenbrock) c = coefficient();
        }
        const double epsilons[] = {1e-1, 1e-2, 1e-3};
        problem.tolerance = epsilons[pick(3)];
        const int search = pick(3);
        // The step is stored at the slot of the chosen search. Dichotomy gets 1e-4 to 1e-2 and the
        // others 0.02 to 0.1.
        problem.line_search = *line_search_at(search);
        problem.line_search_steps[static_cast<std::size_t>(search)] =
            problem.line_search == line_search_kind::dichotomy ? uniform(1e-4, 1e-2) : uniform(0.02, 0.1);

        // Half the trials clear every flag. The other half draw a mask from 0 to 15, which can
        // still be 0.
        constraints.active = pick(2) ? 0 : static_cast<std::uint16_t>(pick(16));
        // Slots 1 to 4 are written; slot 0 is left as it was.
        for (int k = 1; k <= 4; ++k) constraints.is_equality[k] = pick(2) != 0;
        for (constraint_record* c :
             {&constraints.linear, &constraints.x1_bound, &constraints.x2_bound, &constraints.quadratic})
            *c = {coefficient(), coefficient(), coefficient(), coefficient()};

        // The description goes into the first test's trace, so a failing assertion names the
        // problem that produced it.
        d << "function " << function << " tolerance " << problem.tolerance << " search " << search << " step "
          << problem.line_search_step() << " flags " << constraints.active;
        return d.str();
    }

    fixed_vector random_start() {
        // One start in six is an empty vector, one lies within ±1e4, and four lie within ±5.
        switch (pick(6)) {
            case 0: return fixed_vector{};  // no start point set yet
            case 1: return make_vector(2, uniform(-1e4, 1e4), uniform(-1e4, 1e4));
            default: return make_vector(2, uniform(-5, 5), uniform(-5, 5));
        }
    }
};

// An index outside [0, step_log_size) counts as cleared, so a run whose last record fills the log
// still passes the check on last + 1.
bool cleared(const step_log& log, std::int32_t i) {
    if (i < 0 || i >= step_log_size) return true;
    const step_record& r = log.records[static_cast<std::size_t>(i)];
    return r.x1 == 0 && r.x2 == 0 && r.f == 0 && r.grad_norm == 0 && r.note.empty();
}

// NaN never equals itself, so a NaN value in a record matches only a recomputed NaN.
bool same_value(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The index of the last record each run writes, from step_count, and the
// range step_count must lie in.
struct StepRule {
    // Inclusive bounds for step_count.
    std::int32_t lowest, highest;
};

StepRule rule_of(method_kind method) {
    switch (method) {
        case method_kind::steepest_descent:
        case method_kind::conjugate_gradients:
        case method_kind::davidon_fletcher_powell:
        case method_kind::bfgs:
        // For the two simplex cases, highest is one below the limit constant, because a step_limit
        // stop leaves the last record at index limit - 1.
        case method_kind::trust_region: return {0, gradient_step_limit};
        case method_kind::gradient_descent:
        case method_kind::momentum:
        case method_kind::nesterov:
        case method_kind::adam: return {0, fixed_step_limit};
        case method_kind::newton:
        case method_kind::generalized_newton: return {0, newton_step_limit};
        case method_kind::regular_simplex: return {0, regular_simplex_step_limit - 1};
        // Covers nelder_mead and any other method_kind.
        default: return {0, nelder_mead_step_limit - 1};
    }
}

TEST_F(RandomRuns, EveryMethodEndsWithinItsLog) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each trial draws one problem and one start and runs every method on them.
    for (int trial = 0; trial < 12; ++trial) {
        const std::string described = random_problem();
        const fixed_vector start = random_start();
        for (int row = 0; row < method_count; ++row) {
            const method_kind method = *method_at(row);
            SCOPED_TRACE("trial " + std::to_string(trial) + " method " + std::to_string(row) + ": " +
                         described + " start count " + std::to_string(start.count) + " (" +
                         std::to_string(start(1)) + ", " + std::to_string(start(2)) + ")");
            run(method, start);

            const StepRule rule = rule_of(method);
            ASSERT_GE(log.step_count, rule.lowest);
            ASSERT_LE(log.step_count, rule.highest);
            // step_count is the last record of every run.
            const std::int32_t last = log.step_count;
            // An empty record after step_count shows that nothing was logged past the last record.
            EXPECT_TRUE(cleared(log, last + 1))
                << "a record after the last one, StepCount " << log.step_count;
            EXPECT_NE(log.stop, run_stop::none);
            if (log.stop == run_stop::step_limit) {
                // A step_limit stop must land exactly on the rule's highest value.
                EXPECT_EQ(log.step_count, rule_of(method).highest);
            }
            // The counts grow record by record up to the run's totals.
            EXPECT_EQ(log.record_counts[static_cast<std::size_t>(last)], log.counts);
            for (std::int32_t i = 0; i <= last; ++i) {
                const step_record& r = log.records[static_cast<std::size_t>(i)];
                // Every logged value must equal target_value at the logged point, with NaN
                // matching NaN.
                ASSERT_TRUE(same_value(r.f, target_value(problem, make_vector(2, r.x1, r.x2))))
                    << "record " << i << " of " << last;
                if (i == 0) continue;
                const eval_counts& before = log.record_counts[static_cast<std::size_t>(i) - 1];
                const eval_counts& now = log.record_counts[static_cast<std::size_t>(i)];
                // No count may fall from one record to the next.
                ASSERT_TRUE(before.values <= now.values && before.gradients <= now.gradients &&
                            before.hessians <= now.hessians)
                    << "record " << i << " of " << last;
            }
            if (method == method_kind::regular_simplex || method == method_kind::nelder_mead) {
                // One triangle per step: the final record of the best vertex
                // has none, and the limit leaves no final record.
                const std::int32_t triangles =
                    log.stop == run_stop::step_limit ? log.step_count + 1 : log.step_count;
                EXPECT_EQ(log.simplex_count, triangles) << log.step_count;
            } else {
                // Methods other than the two simplex ones must log no triangles.
                EXPECT_EQ(log.simplex_count, 0);
            }
        }
    }
}

TEST_F(RandomRuns, SingularConstraintSystemsEndNewton) {
    // Zero coefficients make the Lagrange system singular: Newton must stop
    // with a report, never fault.
    int reports = 0;
    // The hook only counts messages, so the test sees whether any run reported.
    const run_hooks hooks{[&](std::string_view) { ++reports; }};
    problem.function = function_kind::quadratic;
    for (int trial = 0; trial < 20; ++trial) {
        // 1 + pick(15) gives 1 to 15, so at least one flag is always set.
        constraints.active = static_cast<std::uint16_t>(1 + pick(15));
        for (int k = 1; k <= 4; ++k) constraints.is_equality[k] = pick(2) != 0;
        for (constraint_record* c :
             {&constraints.linear, &constraints.x1_bound, &constraints.x2_bound, &constraints.quadratic})
            *c = {pick(2) ? 0.0 : uniform(-2, 2), pick(2) ? 0.0 : uniform(-2, 2), uniform(-2, 2), 0.0};
        // The first two quadratic coefficients are each 0 or 1, so the Hessian itself can be
        // singular.
        problem.coefficients.quadratic = {pick(2) ? 0.0 : 1.0, pick(2) ? 0.0 : 1.0, 0, 1, 1, 0};
        const method_kind newton = pick(2) ? method_kind::generalized_newton : method_kind::newton;
        // Calls run_newton directly so the hooks reach it.
        run_newton(settings(newton, make_vector(2, uniform(-3, 3), uniform(-3, 3))), log, hooks);
        ASSERT_GE(log.step_count, 0);
        ASSERT_LE(log.step_count, newton_step_limit);
    }
    // Over the 20 trials, at least one singular case must have produced a report.
    EXPECT_GT(reports, 0);
}

}  // namespace
}  // namespace relieflab
