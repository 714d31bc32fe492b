// The convergence series of a logged run and their thinning for drawing.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/convergence.h"
#include "numeric/known_minima.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

using testing::NumericState;

// Both curves read the logged points: the gradient of f at each, and its
// value above the least one; step 0 is the start point, also for the simplex
// methods, whose record 0 is their first step.
class Series : public NumericState {};

TEST_F(Series, FollowTheLog) {
    for (const function_kind function :
         {function_kind::quadratic, function_kind::biquadratic, function_kind::rosenbrock}) {
        for (const method_kind method : {method_kind::steepest_descent, method_kind::nelder_mead}) {
            problem.function = function;
            const fixed_vector start = make_vector(2, -1.2, 1);
            run(method, start);
            const eval_counts counts = log.counts;
            const convergence_series s = convergence_of_log(problem, log, start);
            EXPECT_EQ(log.counts, counts);  // drawing is no work of the method
            ASSERT_EQ(s.log_grad.size(), static_cast<std::size_t>(log.step_count) + 1);
            ASSERT_EQ(s.log_gap.size(), s.log_grad.size());
            EXPECT_TRUE(s.gap_known);
            EXPECT_EQ(s.log_tolerance, -3.0);
            const double f_star = function_minima(problem).value;
            for (int k = 0; k <= log.step_count; ++k) {
                const fixed_vector x = k == 0 ? start : make_vector(2, log.records[k].x1, log.records[k].x2);
                const double f = k == 0 ? target_value(problem, start) : log.records[k].f;
                const std::string at = "f" + std::to_string(row_of(function)) + " m" +
                                       std::to_string(row_of(method)) + " k" + std::to_string(k);
                EXPECT_EQ(s.log_grad[k], std::log10(vec_norm(target_gradient(problem, x)))) << at;
                if (f - f_star > 0) EXPECT_EQ(s.log_gap[k], std::log10(f - f_star)) << at;
                else EXPECT_TRUE(std::isnan(s.log_gap[k])) << at;
            }
            // The runs end near the minimum: the curves fall by orders.
            EXPECT_LT(s.log_grad.back(), s.log_grad.front() - 2);
        }
    }
}

TEST_F(Series, GapsWhereThereIsNoValueAboveTheMinimum) {
    // (x1 - 1)^2 + (x2 - 2)^2: Newton lands on the minimum itself, where
    // F - F* = 0.
    problem.function = function_kind::quadratic;
    problem.coefficients.quadratic = {1, 1, 0, -2, -4, 5};
    run(method_kind::newton, make_vector(2, -1, 1));
    ASSERT_EQ(log.step_count, 1);
    ASSERT_EQ(log.records[1].f, 0.0);
    const convergence_series s = convergence_of_log(problem, log, make_vector(2, -1, 1));
    EXPECT_EQ(s.log_gap.front(), std::log10(5.0));
    EXPECT_TRUE(std::isnan(s.log_gap.back()));
    EXPECT_FALSE(std::isnan(s.log_gap.front()));
    // Coefficients without a known minimum: no second curve at all, and no
    // tolerance line for a tolerance that is not positive.
    problem.coefficients.quadratic = {1, -1, 0, 0, 0, 0};
    problem.function = function_kind::quadratic;
    problem.tolerance = 0;
    run(method_kind::steepest_descent, make_vector(2, -1.2, 1));
    const convergence_series open = convergence_of_log(problem, log, make_vector(2, -1.2, 1));
    EXPECT_FALSE(open.gap_known);
    EXPECT_TRUE(
        std::all_of(open.log_gap.begin(), open.log_gap.end(), [](double v) { return std::isnan(v); }));
    EXPECT_TRUE(std::isnan(open.log_tolerance));
}

double nan() { return std::numeric_limits<double>::quiet_NaN(); }

std::size_t point_count(const std::vector<std::vector<plot_point>>& lines) {
    std::size_t n = 0;
    for (const auto& line : lines) n += line.size();
    return n;
}

// Few points are drawn as they are, broken at every gap.
TEST(DecimateTest, FewPointsAsTheyAreSplitAtGaps) {
    const std::vector<double> y = {3, 2, nan(), nan(), 1, 0.5, nan(), -1};
    const auto lines = decimate(y, 10);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][1].x, 1.0);
    EXPECT_EQ(lines[0][1].y, 2.0);
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_EQ(lines[1][0].x, 4.0);
    ASSERT_EQ(lines[2].size(), 1u);
    EXPECT_EQ(lines[2][0].y, -1.0);
    EXPECT_TRUE(decimate({}, 10).empty());
    EXPECT_TRUE(decimate({nan(), nan()}, 10).empty());
}

// 100,000 steps on 400 columns: at most two points a column, in step
// order, the highest and lowest of the whole curve among them, and a gap
// as wide as several columns stays a gap.
TEST(DecimateTest, ManyPointsKeepTheirRange) {
    std::vector<double> y(100001);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = std::sin(i * 0.001) * std::exp(-1e-5 * i) + (i == 77777 ? 5 : 0);
    for (std::size_t i = 50000; i < 52000; ++i) y[i] = nan();
    const auto lines = decimate(y, 400);
    EXPECT_LE(point_count(lines), 2u * 400 + 2);
    ASSERT_EQ(lines.size(), 2u);
    double top = -1e9, bottom = 1e9, last_x = -1;
    for (const auto& line : lines)
        for (const plot_point& p : line) {
            EXPECT_GT(p.x, last_x);
            last_x = p.x;
            EXPECT_EQ(p.y, y[static_cast<std::size_t>(p.x)]);
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
    EXPECT_EQ(top, 5 + std::sin(77.777) * std::exp(-0.77777));
    double least = 1e9;
    for (double v : y)
        if (!std::isnan(v)) least = std::min(least, v);
    EXPECT_EQ(bottom, least);
    EXPECT_LT(lines[0].back().x, 50000);
    EXPECT_GE(lines[1].front().x, 52000);
}

}  // namespace
}  // namespace relieflab
