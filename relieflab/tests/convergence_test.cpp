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
    for (const std::uint8_t function : {FuncQuadratic, FuncBiquadratic, FuncRosenbrock}) {
        for (const std::uint8_t method : {std::uint8_t{0}, std::uint8_t{6}}) {
            FuncKind = function;
            const TVector start = MakeVector(2, -1.2, 1);
            MethodKind = method;
            RunMethod(method, start);
            const TEvalCounts counts = EvalCounts;
            const ConvergenceSeries s = ConvergenceOfLog(start);
            EXPECT_EQ(EvalCounts, counts);  // drawing is no work of the method
            ASSERT_EQ(s.LogGrad.size(), static_cast<std::size_t>(StepCount) + 1);
            ASSERT_EQ(s.LogGap.size(), s.LogGrad.size());
            EXPECT_TRUE(s.GapKnown);
            EXPECT_EQ(s.LogTolerance, -3.0);
            const double fStar = FunctionMinima().Value;
            for (int k = 0; k <= StepCount; ++k) {
                const TVector x = k == 0 ? start : MakeVector(2, StepLog[k].X1, StepLog[k].X2);
                const double f = k == 0 ? TargetValue(start) : StepLog[k].F;
                const std::string at =
                    "f" + std::to_string(function) + " m" + std::to_string(method) + " k" + std::to_string(k);
                EXPECT_EQ(s.LogGrad[k], std::log10(VecNorm(TargetGradient(x)))) << at;
                if (f - fStar > 0) EXPECT_EQ(s.LogGap[k], std::log10(f - fStar)) << at;
                else EXPECT_TRUE(std::isnan(s.LogGap[k])) << at;
            }
            // The runs end near the minimum: the curves fall by orders.
            EXPECT_LT(s.LogGrad.back(), s.LogGrad.front() - 2);
        }
    }
}

TEST_F(Series, GapsWhereThereIsNoValueAboveTheMinimum) {
    // (x1 - 1)^2 + (x2 - 2)^2: Newton lands on the minimum itself, where
    // F - F* = 0.
    FuncKind = FuncQuadratic;
    QuadCoef = {1, 1, 0, -2, -4, 5};
    MethodKind = 2;
    RunMethod(2, MakeVector(2, -1, 1));
    ASSERT_EQ(StepCount, 1);
    ASSERT_EQ(StepLog[1].F, 0.0);
    const ConvergenceSeries s = ConvergenceOfLog(MakeVector(2, -1, 1));
    EXPECT_EQ(s.LogGap.front(), std::log10(5.0));
    EXPECT_TRUE(std::isnan(s.LogGap.back()));
    EXPECT_FALSE(std::isnan(s.LogGap.front()));
    // Coefficients without a known minimum: no second curve at all, and no
    // tolerance line for a tolerance that is not positive.
    QuadCoef = {1, -1, 0, 0, 0, 0};
    FuncKind = FuncQuadratic;
    Epsilon = 0;
    MethodKind = 0;
    RunMethod(0, MakeVector(2, -1.2, 1));
    const ConvergenceSeries open = ConvergenceOfLog(MakeVector(2, -1.2, 1));
    EXPECT_FALSE(open.GapKnown);
    EXPECT_TRUE(std::all_of(open.LogGap.begin(), open.LogGap.end(), [](double v) { return std::isnan(v); }));
    EXPECT_TRUE(std::isnan(open.LogTolerance));
}

double Nan() { return std::numeric_limits<double>::quiet_NaN(); }

std::size_t PointCount(const std::vector<std::vector<PlotPoint>>& lines) {
    std::size_t n = 0;
    for (const auto& line : lines) n += line.size();
    return n;
}

// Few points are drawn as they are, broken at every gap.
TEST(DecimateTest, FewPointsAsTheyAreSplitAtGaps) {
    const std::vector<double> y = {3, 2, Nan(), Nan(), 1, 0.5, Nan(), -1};
    const auto lines = Decimate(y, 10);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][1].X, 1.0);
    EXPECT_EQ(lines[0][1].Y, 2.0);
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_EQ(lines[1][0].X, 4.0);
    ASSERT_EQ(lines[2].size(), 1u);
    EXPECT_EQ(lines[2][0].Y, -1.0);
    EXPECT_TRUE(Decimate({}, 10).empty());
    EXPECT_TRUE(Decimate({Nan(), Nan()}, 10).empty());
}

// 100,000 steps on 400 columns: at most two points a column, in step
// order, the highest and lowest of the whole curve among them, and a gap
// as wide as several columns stays a gap.
TEST(DecimateTest, ManyPointsKeepTheirRange) {
    std::vector<double> y(100001);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = std::sin(i * 0.001) * std::exp(-1e-5 * i) + (i == 77777 ? 5 : 0);
    for (std::size_t i = 50000; i < 52000; ++i) y[i] = Nan();
    const auto lines = Decimate(y, 400);
    EXPECT_LE(PointCount(lines), 2u * 400 + 2);
    ASSERT_EQ(lines.size(), 2u);
    double top = -1e9, bottom = 1e9, lastX = -1;
    for (const auto& line : lines)
        for (const PlotPoint& p : line) {
            EXPECT_GT(p.X, lastX);
            lastX = p.X;
            EXPECT_EQ(p.Y, y[static_cast<std::size_t>(p.X)]);
            top = std::max(top, p.Y);
            bottom = std::min(bottom, p.Y);
        }
    EXPECT_EQ(top, 5 + std::sin(77.777) * std::exp(-0.77777));
    double least = 1e9;
    for (double v : y)
        if (!std::isnan(v)) least = std::min(least, v);
    EXPECT_EQ(bottom, least);
    EXPECT_LT(lines[0].back().X, 50000);
    EXPECT_GE(lines[1].front().X, 52000);
}

}  // namespace
}  // namespace relieflab
