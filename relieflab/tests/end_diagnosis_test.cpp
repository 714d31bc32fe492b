#include "numeric/end_diagnosis.h"

#include <gtest/gtest.h>

#include <ostream>

#include "numeric/compare.h"
#include "numeric/constraints.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

TEST(EndPointClass, TheSignsOfTheHessiansEigenvaluesDecide) {
    const struct {
        double a, b, c;  // [a b; b c]
        end_point_kind kind;
    } cases[] = {
        {2, 0, 3, end_point_kind::minimum},
        {-2, 0, -3, end_point_kind::maximum},
        {1, 2, 1, end_point_kind::saddle},
        {0, 0, 0, end_point_kind::degenerate},
        {1, 1, 1, end_point_kind::degenerate},         // eigenvalues 0 and 2
        {1e8, 0, 1e-3, end_point_kind::degenerate},    // 1e-3 is below 1e-6 of 1e8
        {1e4, 0, 1e-1, end_point_kind::minimum},       // 1e-1 is not
        {-1e-30, 0, -2e-30, end_point_kind::maximum},  // the scale is relative
    };
    for (const auto& c : cases) {
        const eigenvalue_pair e = symmetric_eigenvalues(c.a, c.b, c.c);
        EXPECT_LE(e.low, e.high);
        EXPECT_EQ(classify_eigenvalues(e.low, e.high), c.kind) << c.a << ' ' << c.b << ' ' << c.c;
    }
    // The small eigenvalue of a nearly singular matrix keeps its relative
    // precision: det / far, not far - 2 radius.
    const eigenvalue_pair e = symmetric_eigenvalues(1e8, 1e4, 1.000001);
    EXPECT_NEAR(e.low, 1e-6 * (1e8 / (1e8 + 1.000001)), 1e-15);
}

struct ended_run {
    const char* name;
    function_kind function;
    method_kind method;
    double x1, x2;
    run_stop stop;
    end_point_kind kind;
    bool value_rose;
    bool gradient_far;
};

void PrintTo(const ended_run& r, std::ostream* os) { *os << r.name; }

class Diagnosis : public testing::NumericState {};

class EndOfARun : public testing::NumericState, public ::testing::WithParamInterface<ended_run> {};

// The coefficients the window starts with: the biquadratic has a maximum
// at the origin, saddle points on the axes and four minima.
TEST_P(EndOfARun, IsDiagnosedByItsEndPoint) {
    const ended_run& c = GetParam();
    problem.function = c.function;
    const fixed_vector start = make_vector(2, c.x1, c.x2);
    run(c.method, start);
    ASSERT_EQ(log.stop, c.stop);
    const std::optional<end_diagnosis> d = diagnose_end(settings(c.method, start), log);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->kind, c.kind);
    EXPECT_EQ(d->value_rose, c.value_rose);
    EXPECT_EQ(d->gradient_far, c.gradient_far);
    EXPECT_EQ(d->clean(), c.kind == end_point_kind::minimum && !c.value_rose && !c.gradient_far);
    // The diagnosis counts nothing.
    EXPECT_EQ(log.counts, log.record_counts[static_cast<std::size_t>(log.step_count)]);
    // The window says something exactly when the tolerance was met at a
    // point that is not a clean minimum.
    EXPECT_EQ(end_point_notice(settings(c.method, start), log).empty(),
              d->clean() || log.stop != run_stop::tolerance);
}

using enum function_kind;
using enum method_kind;
INSTANTIATE_TEST_SUITE_P(
    Runs, EndOfARun,
    ::testing::Values(ended_run{"quadratic steepest descent", quadratic, steepest_descent, -2, 1,
                                run_stop::tolerance, end_point_kind::minimum, false, false},
                      ended_run{"Rosenbrock Nelder-Mead", rosenbrock, nelder_mead, -1.2, 1,
                                run_stop::tolerance, end_point_kind::minimum, false, false},
                      // Started at the maximum: no method moves, each says tolerance.
                      ended_run{"biquadratic steepest descent at the maximum", biquadratic, steepest_descent,
                                0, 0, run_stop::tolerance, end_point_kind::maximum, false, false},
                      // Newton's step goes to the nearest stationary point, uphill.
                      ended_run{"biquadratic Newton to the maximum", biquadratic, newton, 0.3, 0.2,
                                run_stop::tolerance, end_point_kind::maximum, true, false},
                      ended_run{"biquadratic Newton to a saddle", biquadratic, newton, -2, 1,
                                run_stop::tolerance, end_point_kind::saddle, false, false},
                      // On the x2 axis the gradient has no x1 part: steepest descent stays
                      // on the axis and stops at the saddle point there.
                      ended_run{"biquadratic steepest descent along an axis", biquadratic, steepest_descent,
                                0, 1, run_stop::tolerance, end_point_kind::saddle, false, false},
                      ended_run{"biquadratic generalized Newton at the step limit", biquadratic,
                                generalized_newton, -1.2, 1, run_stop::step_limit, end_point_kind::saddle,
                                true, true}));

TEST_F(Diagnosis, NoDiagnosisUnderConstraintsTheMethodTakesIntoAccount) {
    problem.function = function_kind::quadratic;
    const constraint_entry line{linear_flag, {10, 5, 10, 0}, true};
    set_constraints(constraints, {&line, 1});
    const fixed_vector start = make_vector(2, -2, 1);
    run(method_kind::steepest_descent, start);
    EXPECT_FALSE(diagnose_end(settings(method_kind::steepest_descent, start), log).has_value());
    // Nelder-Mead ignores them, and its end is that of the plain function.
    run(method_kind::nelder_mead, start);
    const std::optional<end_diagnosis> d = diagnose_end(settings(method_kind::nelder_mead, start), log);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->kind, end_point_kind::minimum);
}

TEST_F(Diagnosis, TheComparisonCarriesEachRunsDiagnosis) {
    problem.function = function_kind::biquadratic;
    const std::vector<method_result> rows = compare_methods(problem, constraints, make_vector(2, 0, 0), log);
    ASSERT_FALSE(rows.empty());
    for (const method_result& r : rows) {
        ASSERT_TRUE(r.diagnosis.has_value()) << row_of(r.method);
        EXPECT_EQ(r.diagnosis->kind, end_point_kind::maximum) << row_of(r.method);
    }
}

TEST(EndPointTexts, TheRunnersNoticeAndTheWindowsText) {
    end_diagnosis d;
    d.kind = end_point_kind::saddle;
    d.low_eigenvalue = -2;
    d.high_eigenvalue = 5;
    d.start_value = 20.5;
    d.end_value = 22;
    d.value_rose = true;
    d.distance = 2.2125;
    d.tolerance = 0.001;
    EXPECT_EQ(diagnosis_notice(d),
              "the end point is a saddle point (Hessian eigenvalues -2 and 5); f rose from 20.5 to 22; the "
              "nearest known minimum is 2.212 away");
    EXPECT_EQ(diagnosis_text(d), "седловая точка; f выросла; до минимума 2.212");
    d.kind = end_point_kind::minimum;
    d.value_rose = false;
    EXPECT_EQ(diagnosis_notice(d), "");
    d.gradient_far = true;
    d.gradient_norm = 71.25;
    EXPECT_EQ(diagnosis_text(d), "не стационарная точка: |grad f| ≫ ε; до минимума 2.212");
}

}  // namespace
}  // namespace relieflab
