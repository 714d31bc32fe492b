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

constexpr std::uint32_t seed = 20261216;

class RandomRuns : public testing::NumericState {
protected:
    std::mt19937 rng{seed};

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A coefficient: mostly moderate, sometimes 0 (degenerate and singular
    // problems), sometimes large.
    double coefficient() {
        switch (pick(8)) {
            case 0: return 0.0;
            case 1: return uniform(-1e3, 1e3);
            default: return uniform(-6, 6);
        }
    }

    std::string random_problem() {
        std::ostringstream d;
        func_kind = static_cast<std::uint8_t>(pick(3));
        switch (pick(3)) {
            case 0: break;  // the start sets
            case 1: load_default_coefficients(); break;
            default:
                for (double& c : quad_coef) c = coefficient();
                for (double& c : biquad_coef) c = coefficient();
                for (double& c : rosen_coef) c = coefficient();
        }
        const double epsilons[] = {1e-1, 1e-2, 1e-3};
        epsilon = epsilons[pick(3)];
        line_search_kind = static_cast<std::uint8_t>(pick(3));
        line_search_step[line_search_kind] = line_search_kind == 2 ? uniform(1e-4, 1e-2) : uniform(0.02, 0.1);

        constraint_flags = pick(2) ? 0 : static_cast<std::uint16_t>(pick(16));
        for (int k = 1; k <= 4; ++k) constraint_is_equality[k] = static_cast<std::uint8_t>(pick(2));
        for (constraint_record* c : {&linear_constraint, &x1_bound, &x2_bound, &quad_constraint})
            *c = {coefficient(), coefficient(), coefficient(), coefficient()};
        build_constraint_line_table();

        d << "FuncKind " << int(func_kind) << " Epsilon " << epsilon << " search " << int(line_search_kind)
          << " step " << line_search_step[line_search_kind] << " flags " << constraint_flags;
        return d.str();
    }

    fixed_vector random_start() {
        switch (pick(6)) {
            case 0: return fixed_vector{};  // no start point set yet
            case 1: return make_vector(2, uniform(-1e4, 1e4), uniform(-1e4, 1e4));
            default: return make_vector(2, uniform(-5, 5), uniform(-5, 5));
        }
    }
};

bool cleared(std::int32_t i) {
    if (i < 0 || i >= step_log_size) return true;
    const step_record& r = step_log[static_cast<std::size_t>(i)];
    return r.x1 == 0 && r.x2 == 0 && r.f == 0 && r.grad_norm == 0 && r.note.empty();
}

bool same_value(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The index of the last record each run writes, from step_count, and the
// range step_count must lie in.
struct StepRule {
    std::int32_t lowest, highest;
};

StepRule rule_of(std::uint8_t method) {
    switch (method) {
        case 0:
        case 1:
        case 4: return {0, gradient_step_limit};
        case 2:
        case 3: return {0, newton_step_limit};
        case 5: return {0, regular_simplex_step_limit - 1};
        default: return {0, nelder_mead_step_limit - 1};
    }
}

TEST_F(RandomRuns, EveryMethodEndsWithinItsLog) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int trial = 0; trial < 12; ++trial) {
        const std::string problem = random_problem();
        const fixed_vector start = random_start();
        for (std::uint8_t method = 0; method < 7; ++method) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " method " + std::to_string(method) + ": " +
                         problem + " start count " + std::to_string(start.count) + " (" +
                         std::to_string(start(1)) + ", " + std::to_string(start(2)) + ")");
            method_kind = method;
            run_method(method, start);

            const StepRule rule = rule_of(method);
            ASSERT_GE(step_count, rule.lowest);
            ASSERT_LE(step_count, rule.highest);
            // step_count is the last record of every run.
            const std::int32_t last = step_count;
            EXPECT_TRUE(cleared(last + 1)) << "a record after the last one, StepCount " << step_count;
            EXPECT_NE(log_stop, run_stop::none);
            if (log_stop == run_stop::step_limit) {
                EXPECT_EQ(step_count, rule_of(method).highest);
            }
            // The counts grow record by record up to the run's totals.
            EXPECT_EQ(step_counts[static_cast<std::size_t>(last)], log_counts);
            for (std::int32_t i = 0; i <= last; ++i) {
                const step_record& r = step_log[static_cast<std::size_t>(i)];
                ASSERT_TRUE(same_value(r.f, target_value(make_vector(2, r.x1, r.x2))))
                    << "record " << i << " of " << last;
                if (i == 0) continue;
                const eval_counts& before = step_counts[static_cast<std::size_t>(i) - 1];
                const eval_counts& now = step_counts[static_cast<std::size_t>(i)];
                ASSERT_TRUE(before.values <= now.values && before.gradients <= now.gradients &&
                            before.hessians <= now.hessians)
                    << "record " << i << " of " << last;
            }
            if (method == 5 || method == 6) {
                // One triangle per step: the final record of the best vertex
                // has none, and the limit leaves no final record.
                const std::int32_t triangles = log_stop == run_stop::step_limit ? step_count + 1 : step_count;
                EXPECT_EQ(simplex_count, triangles) << step_count;
            } else {
                EXPECT_EQ(simplex_count, 0);
            }
        }
    }
}

TEST_F(RandomRuns, SingularConstraintSystemsEndNewton) {
    // Zero coefficients make the Lagrange system singular: Newton must stop
    // with a report, never fault.
    int reports = 0;
    set_singular_matrix_hook([&](std::string_view) { ++reports; });
    func_kind = func_quadratic;
    for (int trial = 0; trial < 20; ++trial) {
        constraint_flags = static_cast<std::uint16_t>(1 + pick(15));
        for (int k = 1; k <= 4; ++k) constraint_is_equality[k] = static_cast<std::uint8_t>(pick(2));
        for (constraint_record* c : {&linear_constraint, &x1_bound, &x2_bound, &quad_constraint})
            *c = {pick(2) ? 0.0 : uniform(-2, 2), pick(2) ? 0.0 : uniform(-2, 2), uniform(-2, 2), 0.0};
        quad_coef = {pick(2) ? 0.0 : 1.0, pick(2) ? 0.0 : 1.0, 0, 1, 1, 0};
        method_kind = static_cast<std::uint8_t>(2 + pick(2));
        run_newton(make_vector(2, uniform(-3, 3), uniform(-3, 3)));
        ASSERT_GE(step_count, 0);
        ASSERT_LE(step_count, newton_step_limit);
    }
    EXPECT_GT(reports, 0);
}

}  // namespace
}  // namespace relieflab
