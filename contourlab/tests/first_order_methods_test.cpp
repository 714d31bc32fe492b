#include "methods/first_order_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"
#include "scripted_method_dialogs.h"
#include "task/method_comparison.h"

namespace contourlab {
namespace {

using enum method_kind;

matrix point(long double x1, long double x2) {
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    return p;
}

TEST(FirstOrderMethods, Defaults) {
    EXPECT_EQ(gradient_descent_method(2).rate(), 0.001L);
    const fixed_step_settings m = momentum_method(2).settings();
    EXPECT_EQ(m.rate, 0.001L);
    EXPECT_EQ(m.momentum, 0.9L);
    EXPECT_EQ(nesterov_method(2).settings().momentum, 0.9L);
    const adam_settings a = adam_method(2).settings();
    EXPECT_EQ(a.rate, 0.05L);
    EXPECT_EQ(a.beta1, 0.9L);
    EXPECT_EQ(a.beta2, 0.999L);
    EXPECT_EQ(a.epsilon, 1e-8L);
    for (const method_kind kind : {gradient_descent, momentum, nesterov, adam})
        EXPECT_EQ(create_method(kind)->features(), feature_settings | feature_cycle_check) << index_of(kind);
}

// The first two steps on the quadratic from the origin. There the gradient
// g0 = (4 sqrt5, 8 sqrt5), |g0| = 20, is an eigenvector of the Hessian
// H = [12 -4; -4 6] with eigenvalue 4, so along it g(t g0) = (1 + 4t) g0.
TEST(FirstOrderMethods, FirstTwoStepsOnTheQuadraticByHand) {
    const long double r5 = std::sqrt(5.0L);
    const matrix g0 = point(4 * r5, 8 * r5);
    struct hand_case {
        method_kind method;
        long double first, second;  // the points t g0 after the steps
    };
    const hand_case cases[] = {
        // x1 = -0.001 g0; g1 = 0.996 g0; x2 = x1 - 0.001 g1 = -0.001996 g0.
        {gradient_descent, -0.001L, -0.001996L},
        // v1 = -0.001 g0 = x1; v2 = 0.9 v1 - 0.001 g1 = -0.001896 g0;
        // x2 = x1 + v2 = -0.002896 g0.
        {momentum, -0.001L, -0.002896L},
        // v1 = -0.001 g(x0 + 0.9 * 0) = x1; the look-ahead point
        // x1 + 0.9 v1 = -0.0019 g0 has the gradient 0.9924 g0;
        // v2 = -0.0009 g0 - 0.0009924 g0 = -0.0018924 g0; x2 = -0.0028924 g0.
        {nesterov, -0.001L, -0.0028924L},
    };
    const auto quadratic = create_function(function_kind::quadratic);
    for (const hand_case& c : cases) {
        SCOPED_TRACE(index_of(c.method));
        auto method = create_method(c.method);
        method->set_function(quadratic->describe());
        matrix x = point(0, 0);
        method->start(x);
        for (const long double t : {c.first, c.second}) {
            const long double measure = method->step(x);
            EXPECT_NEAR(double(x.get(1, 1)), double(t * g0.get(1, 1)), 1e-17);
            EXPECT_NEAR(double(x.get(2, 1)), double(t * g0.get(2, 1)), 1e-17);
            EXPECT_NEAR(double(measure), double((1 + 4 * t) * 20), 1e-15);
        }
    }
}

TEST(Adam, FirstTwoStepsOnTheQuadraticByHand) {
    // Step 1: m = 0.1 g0, v = 0.001 g0^2, corrected m^ = g0, v^ = g0^2, so
    // each coordinate moves by -0.05 g/(|g| + 1e-8).
    const long double r5 = std::sqrt(5.0L);
    const long double a1 = 4 * r5, a2 = 8 * r5;  // g0
    const long double x1 = -0.05L * a1 / (a1 + 1e-8L), y1 = -0.05L * a2 / (a2 + 1e-8L);
    // Step 2: g1 = g0 + H x1 with H = [12 -4; -4 6].
    const long double b1 = a1 + 12 * x1 - 4 * y1, b2 = a2 - 4 * x1 + 6 * y1;
    // m = 0.9 (0.1 g0) + 0.1 g1, v = 0.999 (0.001 g0^2) + 0.001 g1^2,
    // corrected by 1 - 0.9^2 = 0.19 and 1 - 0.999^2 = 0.001999.
    const auto moved = [](long double x, long double g0, long double g1) {
        const long double m = (0.09L * g0 + 0.1L * g1) / 0.19L;
        const long double v = (0.000999L * g0 * g0 + 0.001L * g1 * g1) / 0.001999L;
        return x - 0.05L * m / (std::sqrt(v) + 1e-8L);
    };
    const long double x2 = moved(x1, a1, b1), y2 = moved(y1, a2, b2);

    const auto quadratic = create_function(function_kind::quadratic);
    adam_method method(2);
    method.set_function(quadratic->describe());
    matrix x = point(0, 0);
    method.start(x);
    EXPECT_NEAR(double(method.step(x)), double(std::hypot(b1, b2)), 1e-14);
    EXPECT_NEAR(double(x.get(1, 1)), double(x1), 1e-17);
    EXPECT_NEAR(double(x.get(2, 1)), double(y1), 1e-17);
    method.step(x);
    EXPECT_NEAR(double(x.get(1, 1)), double(x2), 1e-15);
    EXPECT_NEAR(double(x.get(2, 1)), double(y2), 1e-15);
}

// Rosenbrock's gradient, written out again.
void rosenbrock_gradient(const long double x[2], long double g[2]) {
    g[0] = 400 * x[0] * (x[0] * x[0] - x[1]) + 2 * (x[0] - 1);
    g[1] = 200 * (x[1] - x[0] * x[0]);
}

// The first 50 steps on Rosenbrock from (-1.2, 1) against a plain loop of
// each update with the default settings.
TEST(FirstOrderMethods, FiftyStepsOnRosenbrockFollowThePlainUpdates) {
    using update = std::function<void(long double x[2], int t)>;
    long double v[2] = {0, 0}, m[2] = {0, 0}, s[2] = {0, 0};
    const auto plain_gradient_descent = [](long double x[2], int) {
        long double g[2];
        rosenbrock_gradient(x, g);
        for (int i = 0; i < 2; ++i) x[i] -= 0.001L * g[i];
    };
    const auto plain_momentum = [&v](long double x[2], int) {
        long double g[2];
        rosenbrock_gradient(x, g);
        for (int i = 0; i < 2; ++i) {
            v[i] = 0.9L * v[i] - 0.001L * g[i];
            x[i] += v[i];
        }
    };
    const auto plain_nesterov = [&v](long double x[2], int) {
        long double ahead[2] = {x[0] + 0.9L * v[0], x[1] + 0.9L * v[1]}, g[2];
        rosenbrock_gradient(ahead, g);
        for (int i = 0; i < 2; ++i) {
            v[i] = 0.9L * v[i] - 0.001L * g[i];
            x[i] += v[i];
        }
    };
    const auto plain_adam = [&m, &s](long double x[2], int t) {
        long double g[2];
        rosenbrock_gradient(x, g);
        for (int i = 0; i < 2; ++i) {
            m[i] = 0.9L * m[i] + 0.1L * g[i];
            s[i] = 0.999L * s[i] + 0.001L * g[i] * g[i];
            const long double m_hat = m[i] / (1 - std::pow(0.9L, t));
            const long double s_hat = s[i] / (1 - std::pow(0.999L, t));
            x[i] -= 0.05L * m_hat / (std::sqrt(s_hat) + 1e-8L);
        }
    };
    const std::pair<method_kind, update> cases[] = {{gradient_descent, plain_gradient_descent},
                                                    {momentum, plain_momentum},
                                                    {nesterov, plain_nesterov},
                                                    {adam, plain_adam}};
    const auto rosenbrock = create_function(function_kind::rosenbrock);
    for (const auto& [kind, plain] : cases) {
        SCOPED_TRACE(index_of(kind));
        v[0] = v[1] = m[0] = m[1] = s[0] = s[1] = 0;
        auto method = create_method(kind);
        method->set_function(rosenbrock->describe());
        matrix x = point(-1.2L, 1);
        long double y[2] = {-1.2L, 1};
        method->start(x);
        for (int t = 1; t <= 50; ++t) {
            const long double measure = method->step(x);
            plain(y, t);
            long double g[2];
            rosenbrock_gradient(y, g);
            ASSERT_NEAR(double(x.get(1, 1)), double(y[0]), 1e-13 * std::max(1.0, std::fabs(double(y[0]))))
                << "step " << t;
            ASSERT_NEAR(double(x.get(2, 1)), double(y[1]), 1e-13 * std::max(1.0, std::fabs(double(y[1]))))
                << "step " << t;
            ASSERT_NEAR(double(measure), double(std::hypot(g[0], g[1])),
                        1e-10 * double(std::hypot(g[0], g[1])))
                << "step " << t;
        }
    }
}

TEST(FirstOrderMethods, GradientsPerStep) {
    // One gradient at the start and one per step, two per step with
    // Nesterov's look-ahead; never a value or a Hessian.
    const auto quadratic = create_function(function_kind::quadratic);
    for (const auto& [kind, per_step] :
         {std::pair{gradient_descent, 1}, {momentum, 1}, {nesterov, 2}, {adam, 1}}) {
        evaluation_counts counts;
        auto method = create_method(kind);
        method->set_function(quadratic->describe(&counts));
        matrix x = point(1, 1);
        method->start(x);
        for (int k = 0; k < 5; ++k) method->step(x);
        EXPECT_EQ(counts, (evaluation_counts{0, std::uint64_t(1 + 5 * per_step), 0})) << index_of(kind);
    }
}

TEST(FirstOrderMethods, ARateTooLargeDivergesUntilTheNumbersOverflow) {
    // Gradient descent with rate 0.01 on Rosenbrock from (-3, 4): the point
    // flies off, and within a few steps F overflows at the new point. In a
    // comparison that ends the method's run as a fault with the usual
    // message, and the other methods go on.
    method_comparison comparison(function_kind::rosenbrock, {-3, 4}, 1e-5L);
    comparison.set_method_factory([](method_kind kind) {
        auto method = create_method(kind);
        if (auto* gradient = dynamic_cast<gradient_descent_method*>(method.get())) gradient->set_rate(0.01L);
        return method;
    });
    comparison.set_step_limit(1000);
    ASSERT_TRUE(comparison.run());
    const method_run& r = comparison.result(gradient_descent);
    EXPECT_EQ(r.end, run_end::fault);
    EXPECT_EQ(r.message, "Переполнение с плавающей точкой");
    EXPECT_GT(r.steps, 0);
    EXPECT_LT(r.steps, 20);
    EXPECT_EQ(comparison.result(adam).end, run_end::step_limit);
}

TEST(FirstOrderMethods, SettingsAreCheckedAndEditedThroughTheDialogs) {
    gradient_descent_method gradient(2);
    for (const long double rate : {0.0L, -1.0L, (long double)INFINITY, (long double)NAN})
        EXPECT_FALSE(gradient.set_rate(rate));
    EXPECT_EQ(gradient.rate(), 0.001L);
    momentum_method heavy_ball(2);
    EXPECT_FALSE(heavy_ball.set_settings({0.01L, 1}));
    EXPECT_FALSE(heavy_ball.set_settings({0.01L, -0.5L}));
    EXPECT_TRUE(heavy_ball.set_settings({0.01L, 0}));
    adam_method adam(2);
    const adam_settings refused[] = {
        {0, 0.9L, 0.999L, 1e-8L}, {0.1L, 1, 0.999L, 1e-8L}, {0.1L, 0.9L, 1, 1e-8L}, {0.1L, 0.9L, 0.999L, 0}};
    for (const adam_settings& s : refused) EXPECT_FALSE(adam.set_settings(s));
    EXPECT_EQ(adam.settings().rate, 0.05L);

    // Each method asks through its dialog: the rate alone, the rate and
    // the momentum, or Adam's four; OK takes, defaults restore, cancel keeps.
    scripted_method_dialogs dialogs;
    dialogs.result = dialog_result::confirmed;
    dialogs.fixed_step_entered = {0.003L, 0.5L};
    gradient.edit_parameters(dialogs);
    EXPECT_FALSE(dialogs.momentum_shown);
    EXPECT_EQ(gradient.rate(), 0.003L);
    nesterov_method look_ahead(2);
    look_ahead.edit_parameters(dialogs);
    EXPECT_TRUE(dialogs.momentum_shown);
    EXPECT_EQ(dialogs.fixed_step_shown.momentum, 0.9L);
    EXPECT_EQ(look_ahead.settings().momentum, 0.5L);
    dialogs.adam_entered = {0.2L, 0.8L, 0.99L, 1e-6L};
    adam.edit_parameters(dialogs);
    EXPECT_EQ(adam.settings().beta2, 0.99L);
    dialogs.result = dialog_result::cancelled;
    adam.edit_parameters(dialogs);
    EXPECT_EQ(adam.settings().rate, 0.2L);
    dialogs.result = dialog_result::defaults;
    adam.edit_parameters(dialogs);
    look_ahead.edit_parameters(dialogs);
    EXPECT_EQ(adam.settings().rate, 0.05L);
    EXPECT_EQ(look_ahead.settings().momentum, 0.9L);

    // The settings go to a method of the same kind only.
    momentum_method copy(2);
    copy.copy_parameters(heavy_ball);
    EXPECT_EQ(copy.settings().rate, 0.01L);
    nesterov_method other(2);
    other.copy_parameters(heavy_ball);
    EXPECT_EQ(other.settings().rate, 0.001L);
}

}  // namespace
}  // namespace contourlab
