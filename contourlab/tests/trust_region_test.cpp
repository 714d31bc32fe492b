#include "methods/trust_region_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "scripted_method_dialogs.h"

namespace contourlab {
namespace {

matrix point(long double x1, long double x2) {
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    return p;
}

// One step as the test expects it: the point after it, the radius of the
// next step, the measure and the note.
struct expected_step {
    long double x1, x2;
    long double radius;
    long double measure;
    const char* note;
};

void expect_steps(trust_region_method& method, matrix x, const std::vector<expected_step>& steps,
                  long double tolerance) {
    method.start(x);
    EXPECT_EQ(method.radius(), method.settings().initial_radius);
    int k = 0;
    for (const expected_step& e : steps) {
        SCOPED_TRACE("step " + std::to_string(++k));
        const long double measure = method.step(x);
        EXPECT_NEAR(double(x.get(1, 1)), double(e.x1), double(tolerance));
        EXPECT_NEAR(double(x.get(2, 1)), double(e.x2), double(tolerance));
        EXPECT_EQ(method.radius(), e.radius);
        EXPECT_EQ(method.region_radius(), e.radius);
        EXPECT_NEAR(double(measure), double(e.measure), double(tolerance));
        EXPECT_EQ(method.note(), e.note);
    }
}

TEST(TrustRegion, DefaultsAndFeatures) {
    trust_region_method method(2);
    const trust_region_settings s = method.settings();
    EXPECT_EQ(s.initial_radius, 1);
    EXPECT_EQ(s.max_radius, 100);
    EXPECT_EQ(s.eta, 0.25L);
    EXPECT_EQ(method.features(), feature_settings | feature_region);
}

TEST(TrustRegion, FirstStepsOnTheQuadraticFromTheOrigin) {
    // g0 = (4 sqrt5, 8 sqrt5), |g0| = 20, is an eigenvector of the Hessian
    // with eigenvalue 4: the Newton step -g0/4 (length 5) and the Cauchy
    // step coincide. Radius 1: the step is cut at the boundary, p = -g0/20;
    // the model is exact (rho = 1), so the step is accepted and the radius
    // doubles. The gradient becomes 0.8 g0 (norm 16). Radius 2: the Newton
    // step -0.2 g0 has length 4 > 2, cut to -0.1 g0; the radius doubles
    // again, the gradient is 0.4 g0 (norm 8). Radius 4: the Newton step
    // -0.1 g0 (length 2) lies inside and lands on the minimum; the radius
    // stays.
    const auto quadratic = create_function(function_kind::quadratic);
    trust_region_method method(2);
    method.set_function(quadratic->describe());
    const long double r5 = std::sqrt(5.0L);
    const auto along_g0 = [&](long double t) { return expected_step{4 * r5 * t, 8 * r5 * t, 0, 0, ""}; };
    expected_step first = along_g0(-0.05L), second = along_g0(-0.15L), third = along_g0(-0.25L);
    first.radius = 2;
    first.measure = 16;
    first.note = "принят; Δ↑";
    second.radius = 4;
    second.measure = 8;
    second.note = "принят; Δ↑";
    third.radius = 4;
    third.measure = 0;
    third.note = "принят; Δ=";
    expect_steps(method, point(0, 0), {first, second, third}, 1e-15L);
}

TEST(TrustRegion, RejectionGrowthAndTheCauchyPointByHand) {
    // F = x1^4 - x1^2 + x2^2 from (0.1, 0): g = (4 x1^3 - 2 x1, 0),
    // B = diag(12 x1^2 - 2, 2). Along x1 only:
    //  1. x1 = 0.1: g = -0.196, B11 = -1.88, not positive definite: the
    //     Cauchy point at the boundary, p = 1. F(1.1) = 0.2541 is above
    //     F(0.1) = -0.0099: rho = -0.2641/1.136 < 0, rejected, radius 1/4.
    //  2. The same point: p = 0.25, F(0.35) = -0.10749375; predicted
    //     0.049 + 0.05875 = 0.10775, rho = 0.906 > 3/4 on the boundary:
    //     accepted, radius 1/2.
    //  3. x1 = 0.35: g = -0.5285, B11 = -0.53: the Cauchy point p = 0.5,
    //     F(0.85) = -0.20049375; predicted 0.26425 + 0.06625 = 0.3305,
    //     rho = 0.0930/0.3305 = 0.281: accepted, radius kept.
    //  4. x1 = 0.85: g = 0.7565, B11 = 6.67: the Newton step
    //     -0.7565/6.67 = -0.11342 lies inside; rho = 1.11, inside: accepted,
    //     radius kept.
    function_descriptor d;
    d.value = [](const matrix& p) {
        const long double x = p.get(1, 1), y = p.get(2, 1);
        return x * x * x * x - x * x + y * y;
    };
    d.gradient = [](const matrix& p, matrix& g) -> matrix& {
        const long double x = p.get(1, 1);
        g.set(1, 1, 4 * x * x * x - 2 * x);
        g.set(2, 1, 2 * p.get(2, 1));
        return g;
    };
    d.hessian = [](const matrix& p, matrix& h) -> matrix& {
        const long double x = p.get(1, 1);
        h.set(1, 1, 12 * x * x - 2);
        h.set(1, 2, 0);
        h.set(2, 1, 0);
        h.set(2, 2, 2);
        return h;
    };
    trust_region_method method(2);
    method.set_function(d);
    const long double newton_point = 0.85L - (4 * 0.85L * 0.85L * 0.85L - 1.7L) / (12 * 0.85L * 0.85L - 2);
    const long double g_newton = 4 * newton_point * newton_point * newton_point - 2 * newton_point;
    expect_steps(method, point(0.1L, 0),
                 {{0.1L, 0, 0.25L, 0.196L, "отклонен; Δ↓"},
                  {0.35L, 0, 0.5L, 0.5285L, "принят; Δ↑"},
                  {0.85L, 0, 0.5L, 0.7565L, "принят; Δ="},
                  {newton_point, 0, 0.5L, std::fabs(g_newton), "принят; Δ="}},
                 1e-15L);
}

TEST(TrustRegion, ALargerRadiusGrowsNoFurtherThanTheLargest) {
    // On the quadratic from the origin with the largest radius 1.5 the
    // first doubling stops at 1.5; a new start takes the initial radius.
    const auto quadratic = create_function(function_kind::quadratic);
    trust_region_method method(2);
    method.set_function(quadratic->describe());
    ASSERT_TRUE(method.set_settings({1, 1.5L, 0.25L}));
    matrix x = point(0, 0);
    method.start(x);
    method.step(x);
    EXPECT_EQ(method.radius(), 1.5L);
    method.step(x);
    EXPECT_EQ(method.radius(), 1.5L);
    method.start(x);
    EXPECT_EQ(method.radius(), 1);
}

TEST(TrustRegion, AStepLostInRoundingEndsTheRun) {
    // Far out a step of radius 1 does not change the coordinates.
    const auto rosenbrock = create_function(function_kind::rosenbrock);
    trust_region_method method(2);
    method.set_function(rosenbrock->describe());
    matrix x = point(1e30L, 1e30L);
    method.start(x);
    EXPECT_EQ(method.step(x), 0);
    EXPECT_EQ(method.note(), "шаг < округления");
    EXPECT_EQ(x.get(1, 1), 1e30L);
}

TEST(TrustRegion, SettingsAreCheckedAndEditedThroughTheDialog) {
    trust_region_method method(2);
    const trust_region_settings refused[] = {{0, 100, 0.25L}, {2, 1, 0.25L},        {1, 100, 1},
                                             {1, 100, -0.1L}, {1, INFINITY, 0.25L}, {NAN, 1, 0.25L}};
    for (const trust_region_settings& s : refused) {
        EXPECT_FALSE(method.set_settings(s)) << double(s.initial_radius) << " " << double(s.max_radius);
        EXPECT_EQ(method.settings().max_radius, 100);
    }
    scripted_method_dialogs dialogs;
    dialogs.result = dialog_result::confirmed;
    dialogs.trust_region_entered = {0.5L, 10, 0.1L};
    method.edit_parameters(dialogs);
    EXPECT_EQ(dialogs.trust_region_shown.initial_radius, 1);
    EXPECT_EQ(method.settings().max_radius, 10);
    EXPECT_EQ(method.settings().eta, 0.1L);
    dialogs.result = dialog_result::cancelled;
    method.edit_parameters(dialogs);
    EXPECT_EQ(method.settings().initial_radius, 0.5L);
    dialogs.result = dialog_result::defaults;
    method.edit_parameters(dialogs);
    EXPECT_EQ(method.settings().initial_radius, 1);
    EXPECT_EQ(dialogs.calls, 3);

    trust_region_method copy(2);
    ASSERT_TRUE(method.set_settings({2, 4, 0}));
    copy.copy_parameters(method);
    EXPECT_EQ(copy.settings().max_radius, 4);
}

}  // namespace
}  // namespace contourlab
