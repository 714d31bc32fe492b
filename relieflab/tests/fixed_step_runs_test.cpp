// Gradient descent with a fixed step, momentum, Nesterov and Adam: their
// first steps by hand, fifty steps against the plain updates, and how the
// runs end.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/constraints.h"
#include "numeric/runs.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

class FixedStepRuns : public testing::NumericState {
protected:
    void SetUp() override { problem.function = function_kind::quadratic; }
    const fixed_vector start = make_vector(2, default_start_x1, default_start_x2);

    void expect_point(int record, double x1, double x2, double tolerance = 1e-12) const {
        EXPECT_NEAR(log.records[record].x1, x1, tolerance) << "record " << record;
        EXPECT_NEAR(log.records[record].x2, x2, tolerance) << "record " << record;
    }
};

// The start coefficients f = 6 x1^2 + 3 x2^2 - 4 x1 x2 + 8.944 x1 + 17.889 x2 + 22
// from (-2, 1), where g = (12 x1 - 4 x2 + 8.944, 6 x2 - 4 x1 + 17.889) =
// (-19.056, 31.889). With the rate 0.001 every method's first step is
// -0.001 g: (-1.980944, 0.968111), where g = (-18.699772, 31.621442).
TEST_F(FixedStepRuns, FirstTwoStepsOnTheQuadraticByHand) {
    run(method_kind::gradient_descent, start);
    expect_point(1, -1.980944, 0.968111);
    // x - 0.001 (-18.699772, 31.621442)
    expect_point(2, -1.962244228, 0.936489558);
    EXPECT_NEAR(log.records[0].grad_norm, std::hypot(19.056, 31.889), 1e-12);
    EXPECT_NEAR(log.records[1].grad_norm, std::hypot(18.699772, 31.621442), 1e-12);

    // v1 = (0.019056, -0.031889); v2 = 0.9 v1 - 0.001 g(x1)
    //    = (0.0171504 + 0.018699772, -0.0287001 - 0.031621442).
    run(method_kind::momentum, start);
    expect_point(1, -1.980944, 0.968111);
    expect_point(2, -1.980944 + 0.035850172, 0.968111 - 0.060321542);

    // The second step looks ahead to x1 + 0.9 v1 = (-1.9637936, 0.9394109),
    // where g = (-18.3791668, 31.3806398).
    run(method_kind::nesterov, start);
    expect_point(1, -1.980944, 0.968111);
    expect_point(2, -1.980944 + 0.0171504 + 0.0183791668, 0.968111 - 0.0287001 - 0.0313806398);

    // Adam's first step moves each coordinate by the rate against the sign
    // of its derivative (the bias correction makes m^ = g, v^ = g^2):
    // (-1.95, 0.95), where g = (-23.4 - 3.8 + 8.944, 5.7 + 7.8 + 17.889)
    // = (-18.256, 31.389). The second: m = 0.09 g0 + 0.1 g1 over
    // 1 - 0.9^2, v = 0.000999 g0^2 + 0.001 g1^2 over 1 - 0.999^2.
    run(method_kind::adam, start);
    expect_point(1, -1.95, 0.95, 1e-9);
    const double g0[2] = {-19.056, 31.889}, g1[2] = {-18.256, 31.389};
    const double x1[2] = {-1.95, 0.95};
    for (int i = 0; i < 2; ++i) {
        const double m_hat = (0.09 * g0[i] + 0.1 * g1[i]) / 0.19;
        const double v_hat = (0.000999 * g0[i] * g0[i] + 0.001 * g1[i] * g1[i]) / 0.001999;
        const double x2 = x1[i] - 0.05 * m_hat / std::sqrt(v_hat);
        EXPECT_NEAR(i == 0 ? log.records[2].x1 : log.records[2].x2, x2, 1e-9) << "coordinate " << i + 1;
    }
}

// The updates written plainly, as a student would write them, over the
// gradient of f: each of the first fifty records of the run must be the
// same double.
struct PlainCase {
    const char* name;
    method_kind method;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class FiftySteps : public FixedStepRuns, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(FiftySteps, EqualThePlainUpdateOnRosenbrock) {
    problem.function = function_kind::rosenbrock;
    const method_kind method = GetParam().method;
    const method_settings defaults;
    run(method, make_vector(2, -1.2, 1));
    ASSERT_GE(log.step_count, 50);

    double x[2] = {-1.2, 1}, v[2] = {0, 0}, m[2] = {0, 0};
    double beta1_t = 1, beta2_t = 1;
    auto gradient = [&](double a, double b) {
        const fixed_vector g = target_gradient(problem, make_vector(2, a, b));
        return std::vector<double>{g(1), g(2)};
    };
    for (int k = 1; k <= 50; ++k) {
        switch (method) {
            case method_kind::gradient_descent: {
                const auto g = gradient(x[0], x[1]);
                for (int i = 0; i < 2; ++i) x[i] = x[i] - defaults.gradient_descent.rate * g[i];
                break;
            }
            case method_kind::momentum:
            case method_kind::nesterov: {
                const double alpha = 0.001, beta = 0.9;
                const auto g = method == method_kind::momentum
                                   ? gradient(x[0], x[1])
                                   : gradient(x[0] + beta * v[0], x[1] + beta * v[1]);
                for (int i = 0; i < 2; ++i) {
                    v[i] = beta * v[i] - alpha * g[i];
                    x[i] = x[i] + v[i];
                }
                break;
            }
            default: {
                const double alpha = 0.05, b1 = 0.9, b2 = 0.999, eps = 1e-8;
                const auto g = gradient(x[0], x[1]);
                beta1_t *= b1;
                beta2_t *= b2;
                for (int i = 0; i < 2; ++i) {
                    m[i] = b1 * m[i] + (1 - b1) * g[i];
                    v[i] = b2 * v[i] + (1 - b2) * (g[i] * g[i]);
                    x[i] = x[i] - alpha * (m[i] / (1 - beta1_t)) / (std::sqrt(v[i] / (1 - beta2_t)) + eps);
                }
            }
        }
        ASSERT_EQ(log.records[k].x1, x[0]) << "step " << k;
        ASSERT_EQ(log.records[k].x2, x[1]) << "step " << k;
        const auto g = gradient(x[0], x[1]);
        ASSERT_EQ(log.records[k].grad_norm, std::sqrt(g[0] * g[0] + g[1] * g[1])) << "step " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FiftySteps,
                         ::testing::Values(PlainCase{"GradientDescent", method_kind::gradient_descent},
                                           PlainCase{"Momentum", method_kind::momentum},
                                           PlainCase{"Nesterov", method_kind::nesterov},
                                           PlainCase{"Adam", method_kind::adam}),
                         [](const ::testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

// What the four methods evaluate: gradients only, one per step and one at
// the start, Nesterov one more per step at its look-ahead point.
TEST_F(FixedStepRuns, CountGradientsOnly) {
    for (const method_kind method :
         {method_kind::gradient_descent, method_kind::momentum, method_kind::nesterov, method_kind::adam}) {
        run(method, start);
        const std::int64_t per_step = method == method_kind::nesterov ? 2 : 1;
        EXPECT_EQ(log.counts, (eval_counts{0, 1 + per_step * log.step_count, 0})) << row_of(method);
        EXPECT_EQ(log.stop, run_stop::tolerance) << row_of(method);
        EXPECT_LT(log.records[log.step_count].grad_norm, problem.tolerance) << row_of(method);
        EXPECT_GE(log.records[log.step_count - 1].grad_norm, problem.tolerance) << row_of(method);
    }
}

// A rate too large sends the point away: the run ends as soon as f or the
// norm is no number, with the usual notice; a rate too small runs into the
// limit.
TEST_F(FixedStepRuns, DivergenceAndTheStepLimitEndTheRun) {
    problem.methods.gradient_descent.rate = 1;
    problem.methods.momentum.rate = 1;
    problem.methods.nesterov.rate = 1;
    problem.methods.adam.rate = 1e300;
    for (const method_kind method :
         {method_kind::gradient_descent, method_kind::momentum, method_kind::nesterov, method_kind::adam}) {
        run(method, start);
        EXPECT_EQ(log.stop, run_stop::not_finite) << row_of(method);
        EXPECT_LT(log.step_count, 2000) << row_of(method);
        const step_record& last = log.records[log.step_count];
        EXPECT_FALSE(std::isfinite(last.f) && std::isfinite(last.grad_norm)) << row_of(method);
        EXPECT_EQ(run_notice(settings(method, start), log),
                  "Вычисление прервано: получено нечисловое значение");
    }

    problem.methods.gradient_descent.rate = 1e-9;
    run(method_kind::gradient_descent, start);
    EXPECT_EQ(log.stop, run_stop::step_limit);
    EXPECT_EQ(log.step_count, fixed_step_limit);
    EXPECT_EQ(step_limit_of(method_kind::gradient_descent), fixed_step_limit);
}

// Under constraints the four follow the gradient of the Lagrange residual
// over the extended point, as steepest descent does: the first step of
// gradient descent is the rate times the residual's antigradient, and the
// norm logged is the residual gradient's.
TEST_F(FixedStepRuns, ConstrainedRunsFollowTheResidual) {
    const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
    set_constraints(constraints, {&wall, 1});
    problem.methods.gradient_descent.rate = 1e-4;
    run(method_kind::gradient_descent, start);
    const fixed_vector x0 = constraint_setup(constraints, start, layout);
    const fixed_vector r0 = anti_gradient(f, x0);
    ASSERT_EQ(r0.count, 3);
    EXPECT_EQ(log.records[0].grad_norm, vec_norm(r0));
    const fixed_vector x1 = add_packed(layout, x0, vec_scale(r0, 1e-4));
    EXPECT_EQ(log.records[1].x1, x1(1));
    EXPECT_EQ(log.records[1].x2, x1(2));
    EXPECT_EQ(log.records[1].grad_norm, vec_norm(anti_gradient(f, x1)));
    for (const method_kind method :
         {method_kind::gradient_descent, method_kind::momentum, method_kind::nesterov, method_kind::adam})
        EXPECT_FALSE(ignores_constraints(method, constraints)) << row_of(method);
}

}  // namespace
}  // namespace relieflab
