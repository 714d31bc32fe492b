#include "task/method_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "methods/line_search_method.h"
#include "methods/minimization_method.h"
#include "methods/simplex_methods.h"
#include "task/known_minima.h"
#include "task_fakes.h"

namespace contourlab {
namespace {

using testing::scripted_method;
using testing::scripted_step;
using testing::step_fault;
using enum method_kind;

bool same_bits(long double a, long double b) {
    // The 80 value bits of an x87 extended real (the rest is padding).
    return std::memcmp(&a, &b, 10) == 0;
}

struct alone_run {
    int steps = 0;
    long double x1 = 0, x2 = 0;
    evaluation_counts counts;
    run_end end = run_end::none;
};

// The method run by itself as the window and the runner run it: a task, a
// complete run, stopped from outside after `limit` steps.
alone_run run_alone(function_kind function, std::unique_ptr<minimization_method> method, point2 start,
                    int limit) {
    optimization_task task;
    task.function_changed(function);
    task.method_changed(std::move(method));
    task.set_start_point(start.x1, start.x2);
    task.set_map_shown(true);
    // Where the run stands: its last row (a step that fails leaves the
    // point half moved, without a row).
    point2 last{start.x1, start.x2};
    task.set_row_written([&](const task_row_values& row) {
        last = {row.x1, row.x2};
        if (row.row - 1 >= limit) task.set_complete(false);
    });
    task.set_complete(true);
    run_end fault = run_end::none;
    try {
        task.action_complete();
    } catch (const e_float&) {
        // A divergence whose row could not be filled stays a divergence.
        fault = task.end() == run_end::divergence ? run_end::divergence : run_end::fault;
    }
    return {task.steps_taken(), last.x1, last.x2, task.counts(), fault != run_end::none ? fault : task.end()};
}

TEST(MethodComparison, EachRowIsTheRunOfThatMethodAlone) {
    // Every function from the classic start and one more; the step limit
    // cuts the long runs (steepest descent and the regular simplex on the
    // Rosenbrock valley) short.
    constexpr int limit = 1500;
    const point2 starts[] = {{-1.2L, 1}, {2.5L, -0.75L}};
    for (const function_kind function : function_kinds) {
        for (const point2 start : starts) {
            method_comparison comparison(function, start, optimization_task::default_stop_tolerance);
            comparison.set_step_limit(limit);
            ASSERT_TRUE(comparison.run());
            ASSERT_EQ(comparison.results().size(), std::size_t(method_count));
            for (const method_run& r : comparison.results()) {
                SCOPED_TRACE(::testing::Message()
                             << "function " << index_of(function) << " from (" << start.x1 << ", " << start.x2
                             << "), method " << index_of(r.method));
                const alone_run alone = run_alone(function, create_method(r.method), start, limit);
                EXPECT_EQ(r.steps, alone.steps);
                EXPECT_TRUE(same_bits(r.final_point.x1, alone.x1) && same_bits(r.final_point.x2, alone.x2))
                    << r.final_point.x1 << " " << alone.x1 << ", " << r.final_point.x2 << " " << alone.x2;
                EXPECT_EQ(r.counts, alone.counts);
                EXPECT_EQ(r.end, alone.steps >= limit && alone.end == run_end::none ? run_end::step_limit
                                                                                    : alone.end);
                EXPECT_EQ(r.log.size(), std::size_t(r.steps + 1));  // the start and every step
                const auto f = create_function(function);
                EXPECT_EQ(r.distance, distance_to_minimum(f->describe(), r.final_point));
            }
        }
    }
}

TEST(MethodComparison, MethodsRunWithTheSettingsTheFactoryGives) {
    // The window hands its current method's settings to the comparison: a
    // golden section for conjugate gradients, a smaller simplex.
    const auto configured = [](method_kind method) {
        std::unique_ptr<minimization_method> m = create_method(method);
        if (auto* search = dynamic_cast<line_search_method*>(m.get())) search->set_settings({1, 20, 1e-6L});
        if (auto* simplex = dynamic_cast<regular_simplex_method*>(m.get())) simplex->set_side(0.5L);
        return m;
    };
    const function_kind rosenbrock = function_kind::rosenbrock;
    method_comparison comparison(rosenbrock, {-1.2L, 1}, 1e-5L);
    comparison.set_step_limit(500);
    comparison.set_method_factory(configured);
    ASSERT_TRUE(comparison.run());
    for (const method_kind method : {conjugate_gradients, regular_simplex}) {
        const int index = index_of(method);
        const method_run& r = comparison.result(method);
        const alone_run alone = run_alone(rosenbrock, configured(method), {-1.2L, 1}, 500);
        const alone_run by_default = run_alone(rosenbrock, create_method(method), {-1.2L, 1}, 500);
        EXPECT_EQ(r.steps, alone.steps) << index;
        EXPECT_EQ(r.counts, alone.counts) << index;
        EXPECT_TRUE(same_bits(r.final_point.x1, alone.x1) && same_bits(r.final_point.x2, alone.x2)) << index;
        EXPECT_NE(r.final_point.x1, by_default.x1) << index;
    }
}

TEST(MethodComparison, AFaultEndsOnlyThatMethodsRun) {
    // Far out on the Rosenbrock valley the line searches of conjugate
    // gradients, DFP and BFGS and the first fixed steps of gradient descent,
    // momentum and Nesterov overflow; on the biquadratic their new point is
    // not a number (a divergence). The other methods run.
    struct fault_case {
        function_kind function;
        run_end end;
        const char* message;
    };
    const fault_case cases[] = {
        {function_kind::rosenbrock, run_end::fault, "Переполнение с плавающей точкой"},
        {function_kind::biquadratic, run_end::divergence, ""}};
    for (const fault_case& c : cases) {
        method_comparison comparison(c.function, {1e600L, 1e600L}, 1e-5L);
        comparison.set_step_limit(200);
        ASSERT_TRUE(comparison.run());
        for (const method_run& r : comparison.results()) {
            SCOPED_TRACE(::testing::Message()
                         << "function " << index_of(c.function) << ", method " << index_of(r.method));
            if (r.method == conjugate_gradients || r.method == davidon_fletcher_powell || r.method == bfgs ||
                r.method == gradient_descent || r.method == momentum || r.method == nesterov) {
                EXPECT_EQ(r.end, c.end);
                if (*c.message) EXPECT_EQ(r.message, c.message);
                else EXPECT_NE(r.message.find("Недопустимая операция с плавающей точкой"), std::string::npos);
            } else {
                EXPECT_TRUE(r.end == run_end::tolerance || r.end == run_end::step_limit ||
                            r.end == run_end::cycle);
                EXPECT_GT(r.steps, 0);
            }
        }
    }
}

TEST(MethodComparison, EveryEndIsRecorded) {
    // Scripted methods in place of the catalogue's, one way of ending each.
    const auto scripted = [](method_kind method) -> std::unique_ptr<minimization_method> {
        switch (method) {
            case steepest_descent:
                return std::make_unique<scripted_method>(
                    std::vector<scripted_step>{{1, 1, 1}, {1, 2, 1e-6L}});
            case conjugate_gradients:
                return std::make_unique<scripted_method>(
                    std::vector<scripted_step>{{1, 1, 5}, {2, 2, 5}, {1, 1, 5}}, feature_cycle_check);
            case newton:
                return std::make_unique<scripted_method>(
                    std::vector<scripted_step>{{1, 1, 5}, {0, 0, 1, {}, step_fault::invalid_throw}});
            case generalized_newton:
                return std::make_unique<scripted_method>(
                    std::vector<scripted_step>{{1, 1, 5}, {0, 0, 1, {}, step_fault::zero_divide}});
            default: return std::make_unique<scripted_method>(std::vector<scripted_step>{{3, 4, 1}});
        }
    };
    method_comparison comparison(function_kind::quadratic, {0, 0}, 1e-5L);
    comparison.set_step_limit(10);
    comparison.set_method_factory(scripted);
    ASSERT_TRUE(comparison.run());
    const auto r = [&comparison](method_kind method) -> const method_run& {
        return comparison.result(method);
    };
    EXPECT_EQ(r(steepest_descent).end, run_end::tolerance);
    EXPECT_EQ(r(steepest_descent).steps, 2);
    EXPECT_EQ(r(conjugate_gradients).end, run_end::cycle);
    EXPECT_EQ(r(conjugate_gradients).message, "Решение зациклилось!");
    EXPECT_EQ(r(newton).end, run_end::divergence);
    EXPECT_EQ(r(newton).steps, 2);  // the broken step keeps its row
    EXPECT_EQ(r(generalized_newton).end, run_end::fault);
    EXPECT_EQ(r(generalized_newton).message, "Деление на ноль");
    EXPECT_EQ(r(generalized_newton).steps, 1);
    EXPECT_EQ(r(generalized_newton).final_point.x1, 1);  // the last row written
    EXPECT_EQ(r(davidon_fletcher_powell).end, run_end::step_limit);
    EXPECT_EQ(r(davidon_fletcher_powell).steps, 10);
    // Where the run stopped and how far that is from (-sqrt5, -2 sqrt5).
    EXPECT_EQ(r(davidon_fletcher_powell).final_point.x1, 3);
    EXPECT_EQ(r(davidon_fletcher_powell).final_point.x2, 4);
    EXPECT_NEAR(double(r(davidon_fletcher_powell).distance),
                std::hypot(3 + std::sqrt(5.0), 4 + 2 * std::sqrt(5.0)), 1e-12);
    EXPECT_EQ(r(davidon_fletcher_powell).value, create_function(function_kind::quadratic)->value([] {
        matrix p(2, 1);
        p.set(1, 1, 3);
        p.set(2, 1, 4);
        return p;
    }()));
}

TEST(MethodComparison, CancelEndsTheComparisonAtOnce) {
    // Steepest descent on the Rosenbrock valley runs long enough to be
    // interrupted; the hook cancels at its first call after the start of
    // the second method.
    method_comparison comparison(function_kind::rosenbrock, {-1.2L, 1}, 1e-5L);
    int calls = 0;
    std::vector<comparison_progress> seen;
    comparison.set_progress_hook([&](const comparison_progress& p) {
        ++calls;
        seen.push_back(p);
        return !(p.method == conjugate_gradients && p.steps == 0);
    });
    EXPECT_FALSE(comparison.run());
    EXPECT_TRUE(comparison.cancelled());
    const auto r = [&comparison](method_kind method) -> const method_run& {
        return comparison.result(method);
    };
    EXPECT_EQ(r(steepest_descent).end, run_end::tolerance);  // done before: kept
    EXPECT_GT(r(steepest_descent).steps, 1000);
    EXPECT_EQ(r(conjugate_gradients).end, run_end::cancelled);
    EXPECT_EQ(r(conjugate_gradients).steps, 0);
    for (int i = 2; i < method_count; ++i) EXPECT_EQ(r(method_kinds[i]).end, run_end::none) << i;
    EXPECT_EQ(seen.back().method, conjugate_gradients);
    EXPECT_EQ(seen.front().method, steepest_descent);
    EXPECT_EQ(seen.front().steps, 0);
    // Cancelled is cancelled: nothing more runs.
    EXPECT_FALSE(comparison.run_method(newton));
    EXPECT_EQ(calls, int(seen.size()));
    EXPECT_EQ(r(newton).end, run_end::none);
}

TEST(MethodComparison, CancelInTheMiddleOfAMethodKeepsItsStepsSoFar) {
    // Steepest descent down the Rosenbrock valley to a tolerance of 0: far
    // longer than the hook's interval, so the hook is asked during the run.
    method_comparison comparison(function_kind::rosenbrock, {-1.2L, 1}, 0);
    comparison.set_progress_hook([](const comparison_progress& p) { return p.steps == 0; });
    EXPECT_FALSE(comparison.run_method(steepest_descent));
    const method_run& r = comparison.result(steepest_descent);
    EXPECT_EQ(r.end, run_end::cancelled);
    EXPECT_GT(r.steps, 0);
    EXPECT_EQ(r.log.size(), std::size_t(r.steps + 1));
}

TEST(RunLog, LogsOfGradientAndExcessWithGapsWhereTheyDoNotExist) {
    run_log log;
    log.reset(-28);
    const auto row = [](int r, long double f, long double g) {
        task_row_values v;
        v.row = r;
        v.x1 = 1e4000L;  // beyond double: an infinity, without an overflow
        v.value = f;
        v.gradient_norm = g;
        return v;
    };
    clear_float_faults();
    log.add(row(1, -18, 100));
    log.add(row(2, -27.99L, 1e-3L));
    log.add(row(3, -28, 0));            // at F*: no logarithm of the excess, nor of a zero gradient
    log.add(row(4, -28.5L, 1e-3000L));  // below F*: a gap; the gradient far below double's range
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_DOUBLE_EQ(log[0].log_excess, 1);
    EXPECT_DOUBLE_EQ(log[0].log_gradient, 2);
    EXPECT_NEAR(log[1].log_excess, -2, 1e-9);
    EXPECT_TRUE(std::isnan(log[2].log_excess));
    EXPECT_TRUE(std::isnan(log[2].log_gradient));
    EXPECT_TRUE(std::isnan(log[3].log_excess));
    EXPECT_DOUBLE_EQ(log[3].log_gradient, -3000);
    EXPECT_TRUE(std::isinf(log[0].x1));
    // A run started again: its start row replaces what was logged.
    log.add(row(1, -20, 10));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_DOUBLE_EQ(log[0].log_excess, std::log10(8.0));
}

TEST(RunLog, CurvesArePointForPointUpToTheLimitThenThinnedKeepingSpikesAndGaps) {
    const auto log_of = [](std::size_t steps, auto gradient_at) {
        run_log log;
        log.reset(0);
        for (std::size_t i = 0; i < steps; ++i) {
            task_row_values v;
            v.row = int(i) + 1;
            v.value = 1;
            v.gradient_norm = gradient_at(i);
            log.add(v);
        }
        return log;
    };
    // Short: every point; a zero gradient at step 2 splits the line.
    const run_log short_log =
        log_of(5, [](std::size_t i) { return i == 2 ? 0.0L : std::pow(10.0L, -long(i)); });
    const auto segments = curve_segments(short_log, log_quantity::gradient, 100);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0], (std::vector<curve_point>{{0, 0}, {1, -1}}));
    EXPECT_EQ(segments[1], (std::vector<curve_point>{{3, -3}, {4, -4}}));

    // Long: 100000 steps of 10^-1 with one spike to 10^5 at step 54321 and
    // no gradient at all over steps 70000..79999.
    const run_log long_log = log_of(100000, [](std::size_t i) {
        if (i >= 70000 && i < 80000) return 0.0L;
        return i == 54321 ? 1e5L : 0.1L;
    });
    const auto thinned = curve_segments(long_log, log_quantity::gradient, 1000);
    ASSERT_EQ(thinned.size(), 2u);  // the empty buckets break the line once
    std::size_t points = 0;
    bool spike = false;
    for (const auto& segment : thinned) {
        points += segment.size();
        for (std::size_t k = 1; k < segment.size(); ++k) EXPECT_LT(segment[k - 1].step, segment[k].step);
        for (const curve_point& p : segment) {
            spike = spike || (p.step == 54321 && p.value == 5);
            EXPECT_FALSE(p.step >= 70000 && p.step < 80000);
        }
    }
    EXPECT_LE(points, 1000u);
    EXPECT_TRUE(spike);
    EXPECT_EQ(thinned.front().front().step, 0);
    EXPECT_EQ(thinned.back().back().step, 99999);
}

TEST(KnownMinima, MirrorImagesOfTheSolutionUnderTheFunctionsSymmetries) {
    const auto quadratic_object = create_function(function_kind::quadratic),
               biquadratic_object = create_function(function_kind::biquadratic),
               rosenbrock_object = create_function(function_kind::rosenbrock);
    const function_descriptor quadratic = quadratic_object->describe();
    const function_descriptor biquadratic = biquadratic_object->describe();
    EXPECT_EQ(known_minima(quadratic).size(), 1u);
    EXPECT_EQ(known_minima(biquadratic).size(), 4u);
    EXPECT_TRUE(known_minima(function_descriptor{}).empty());
    // The nearest of the biquadratic's four minima (+-5^(1/4), +-20^(1/4)).
    const long double a = std::pow(5.0L, 0.25L), b = std::pow(20.0L, 0.25L);
    EXPECT_NEAR(double(distance_to_minimum(biquadratic, {-a, -b - 1})), 1, 1e-15);
    EXPECT_NEAR(double(distance_to_minimum(biquadratic, {a + 0.5L, -b})), 0.5, 1e-15);
    EXPECT_NEAR(double(minimum_value(biquadratic)), -28, 1e-15);
    EXPECT_EQ(minimum_value(rosenbrock_object->describe()), 0);
}

}  // namespace
}  // namespace contourlab
