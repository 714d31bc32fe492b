#include "task/end_diagnosis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "functions/function_catalogue.h"
#include "task/method_comparison.h"
#include "task/optimization_task.h"

namespace contourlab {
namespace {

using enum method_kind;
using enum end_point_kind;

struct eigenvalue_case {
    long double a, b, c;  // the matrix [a b; b c]
    long double low, high;
    end_point_kind kind;
};

// The eigenvalues keep a small one's precision beside a large one, and the
// signs and the relative share decide the class.
TEST(EndDiagnosis, EigenvaluesClassifyThePoint) {
    const eigenvalue_case cases[] = {
        {2, 0, 3, 2, 3, minimum},
        {-2, 0, -3, -3, -2, maximum},
        {1, 2, 1, -1, 3, saddle},
        {0, 0, 0, 0, 0, degenerate},
        {1, 1, 1, 0, 2, degenerate},  // a valley floor: the rank is 1
        // Rosenbrock at (1, 1): 802, -400, 200 has l_low of about 0.4.
        {802, -400, 200, 0.39936077, 1001.6006, minimum},
        // A small eigenvalue beside 10^8, turned by 45 degrees: computed
        // as det / l_high, it keeps its digits; within 10^-6 of the large
        // one it counts as zero, of either sign.
        {(1e8L + 1e3L) / 2, (1e3L - 1e8L) / 2, (1e8L + 1e3L) / 2, 1e3L, 1e8L, minimum},
        {(1e8L + 10) / 2, (10 - 1e8L) / 2, (1e8L + 10) / 2, 10, 1e8L, degenerate},
        {(1e8L - 10) / 2, (-10 - 1e8L) / 2, (1e8L - 10) / 2, -10, 1e8L, degenerate},
        {(1e3L - 1e8L) / 2, (1e3L + 1e8L) / 2, (1e3L - 1e8L) / 2, -1e8L, 1e3L, saddle},
    };
    for (const eigenvalue_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b << ", " << c.c);
        const eigenvalue_pair e = symmetric_eigenvalues(c.a, c.b, c.c);
        EXPECT_NEAR(double(e.low), double(c.low), 1e-7 * std::max(1.0, std::fabs(double(c.low))));
        EXPECT_NEAR(double(e.high), double(c.high), 1e-7 * std::max(1.0, std::fabs(double(c.high))));
        EXPECT_EQ(classify_eigenvalues(e.low, e.high), c.kind);
    }
}

struct end_case {
    function_kind function;
    method_kind method;
    point2 start;
    end_point_kind kind;
    bool value_rose;
    bool gradient_far;
};

// Runs that stop on their tolerance at points of every kind, each as the
// comparison runs it (the task the window and the runner use): the end is
// "tolerance" for all of them, and only the diagnosis tells them apart.
TEST(EndDiagnosis, RunsThatReachTheirToleranceAreToldApart) {
    const end_case cases[] = {
        // The regular simplex shrinks on the valley's wall, far from (1, 1).
        {function_kind::rosenbrock, regular_simplex, {-1.2L, 1}, minimum, false, true},
        // Nelder-Mead ends at F = 1.08, |grad F| = 7.1.
        {function_kind::rosenbrock, nelder_mead, {-1.2L, 1}, minimum, false, true},
        // Steepest descent climbs from 20.5 to the local maximum F = 22.
        {function_kind::biquadratic, steepest_descent, {0.3L, 0.2L}, maximum, true, false},
        // Generalized Newton finds no descent and does not move.
        {function_kind::biquadratic, generalized_newton, {0.3L, 0.2L}, maximum, false, true},
        // On the axis x1 = 0 Newton stays on it and ends on the saddle.
        {function_kind::biquadratic, newton, {0, 1}, saddle, false, false},
        // Ordinary runs.
        {function_kind::rosenbrock, bfgs, {-1.2L, 1}, minimum, false, false},
        {function_kind::rosenbrock, newton, {-1.2L, 1}, minimum, false, false},
        {function_kind::biquadratic, davidon_fletcher_powell, {0.3L, 0.2L}, minimum, false, false},
        {function_kind::quadratic, conjugate_gradients, {0, 0}, minimum, false, false},
        {function_kind::quadratic, nelder_mead, {0, 0}, minimum, false, false},
    };
    for (const end_case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "function " << int(c.function) << ", method " << method_name(c.method) << ", start ("
                     << c.start.x1 << ", " << c.start.x2 << ")");
        method_comparison comparison(c.function, c.start, optimization_task::default_stop_tolerance);
        ASSERT_TRUE(comparison.run_method(c.method));
        const method_run& r = comparison.result(c.method);
        EXPECT_EQ(r.end, run_end::tolerance);
        ASSERT_TRUE(r.diagnosis.has_value());
        const end_diagnosis& d = *r.diagnosis;
        EXPECT_EQ(d.kind, std::optional(c.kind));
        EXPECT_EQ(d.value_rose, c.value_rose);
        EXPECT_EQ(d.gradient_far, c.gradient_far);
        EXPECT_EQ(d.clean(), c.kind == minimum && !c.value_rose && !c.gradient_far);
        EXPECT_EQ(d.end_value, r.value);
        EXPECT_EQ(d.gradient_norm, r.gradient_norm);
        EXPECT_EQ(d.distance, r.distance);
        // A clean end says nothing on the runner's error stream.
        EXPECT_EQ(diagnosis_notice(d).empty(), d.clean());
    }
}

// The window's own task diagnoses the end once, without counting the
// Hessian as the method's work, and forgets it when the run starts again.
TEST(EndDiagnosis, TheTaskDiagnosesItsEndAndForgetsItOnRestart) {
    optimization_task task;
    task.function_changed(function_kind::biquadratic);
    task.method_changed(steepest_descent);
    task.set_start_point(0.3L, 0.2L);
    task.set_map_shown(true);
    EXPECT_FALSE(task.diagnosis().has_value());
    while (!task.finished()) {
        task.action_step();
        if (!task.finished()) {
            EXPECT_FALSE(task.diagnosis().has_value());
        }
    }
    ASSERT_TRUE(task.diagnosis().has_value());
    const end_diagnosis& d = *task.diagnosis();
    EXPECT_EQ(d.kind, std::optional(maximum));
    EXPECT_TRUE(d.value_rose);
    EXPECT_NEAR(double(d.start_value), 20.518474, 1e-6);
    EXPECT_NEAR(double(d.end_value), 22, 1e-9);
    // As many Hessians as steps: the diagnosis's own one is not counted.
    EXPECT_EQ(task.counts().hessian, std::uint64_t(task.steps_taken()));
    EXPECT_EQ(diagnosis_text(*task.diagnosis(), ','), "максимум; F выросла; до минимума 2,59");
    EXPECT_EQ(diagnosis_notice(d),
              "the end point is a maximum (Hessian eigenvalues -35.78 and -17.89); F rose from 20.52 to 22; "
              "the nearest known minimum is 2.59 away");
    task.action_restart();
    EXPECT_FALSE(task.diagnosis().has_value());
}

// A point where the Hessian cannot be computed has no kind; the rest of
// the diagnosis stands.
TEST(EndDiagnosis, AHessianThatOverflowsLeavesTheKindOpen) {
    const auto f = create_function(function_kind::rosenbrock);
    const end_diagnosis d = diagnose_end(f->describe(), {1e3000L, 0}, 1, 2, 0.05L, 1e-5L);
    EXPECT_FALSE(d.kind.has_value());
    EXPECT_TRUE(d.value_rose);
    EXPECT_FALSE(d.gradient_far);
    EXPECT_FALSE(d.clean());
    EXPECT_EQ(diagnosis_text(d, '.'), "вид точки неизвестен; F выросла; до минимума 1E3000");
}

}  // namespace
}  // namespace contourlab
