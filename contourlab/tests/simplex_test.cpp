#include "methods/simplex_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "scripted_method_dialogs.h"

namespace contourlab {
namespace {

using plane_function = std::function<long double(long double, long double)>;

// Edge coordinates of the unit regular simplex in the plane.
const long double p = (std::sqrt(3.0L) + 1) / (2 * std::sqrt(2.0L));
const long double q = (std::sqrt(3.0L) - 1) / (2 * std::sqrt(2.0L));

matrix point(long double x1, long double x2) {
    matrix v(2, 1);
    v.set(1, 1, x1);
    v.set(2, 1, x2);
    return v;
}

function_descriptor descriptor_of(plane_function f) {
    function_descriptor d;
    d.value = [f](const matrix& v) { return f(v.get(1, 1), v.get(2, 1)); };
    return d;
}

long double edge(const matrix& vertices, int a, int b) {
    return std::hypot(vertices.get(1, a) - vertices.get(1, b), vertices.get(2, a) - vertices.get(2, b));
}

void expect_vertex(const matrix& vertices, int k, long double x1, long double x2, long double tol = 1e-18L) {
    EXPECT_NEAR(double(vertices.get(1, k)), double(x1), double(tol)) << "vertex " << k;
    EXPECT_NEAR(double(vertices.get(2, k)), double(x2), double(tol)) << "vertex " << k;
}

const matrix& simplex_of(const minimization_method& m, std::uint8_t* worst = nullptr) {
    std::uint8_t w = 0;
    const matrix* vertices = m.get_simplex(w);
    if (worst) *worst = w;
    return *vertices;
}

TEST(RegularSimplex, StartBuildsARegularSimplexAtThePoint) {
    regular_simplex_method m(2);
    EXPECT_EQ(m.side(), 2);
    const matrix& before = simplex_of(m);
    for (int k = 1; k <= 3; ++k) expect_vertex(before, k, 0, 0, 0);

    // f = x1 + 3 x2: the vertex (2q, 2p) is the worst.
    m.set_function(descriptor_of([](long double x1, long double x2) { return x1 + 3 * x2; }));
    m.start(point(0, 0));
    std::uint8_t worst = 0;
    const matrix& v = simplex_of(m, &worst);
    expect_vertex(v, 1, 0, 0);
    expect_vertex(v, 2, 2 * p, 2 * q);
    expect_vertex(v, 3, 2 * q, 2 * p);
    for (auto [a, b] : {std::pair{1, 2}, {1, 3}, {2, 3}}) EXPECT_NEAR(double(edge(v, a, b)), 2.0, 1e-18);
    EXPECT_EQ(worst, 3);

    m.start(point(-4, 1.5L));
    expect_vertex(v, 1, -4, 1.5L);
    expect_vertex(v, 2, -4 + 2 * p, 1.5L + 2 * q);
}

TEST(RegularSimplex, AcceptedReflectionReplacesTheWorstVertex) {
    regular_simplex_method m(2);
    m.set_function(descriptor_of([](long double x1, long double x2) { return x1 + 3 * x2; }));
    m.start(point(0, 0));
    matrix x = point(0, 0);
    m.step(x);
    // v3 = (2q, 2p) reflected through the midpoint (p, q) of v1 and v2.
    EXPECT_NEAR(double(x.get(1, 1)), double(2 * p - 2 * q), 1e-18);
    EXPECT_NEAR(double(x.get(2, 1)), double(2 * q - 2 * p), 1e-18);
    expect_vertex(simplex_of(m), 3, x.get(1, 1), x.get(2, 1), 0);
    EXPECT_EQ(m.note(), "");
}

TEST(RegularSimplex, ReflectionNoBetterThanTheWorstReduces) {
    // On a constant function the reflected value equals the worst one: the
    // test is strict, so the simplex is halved towards its best vertex (the
    // last one in the sorting) and the caller's point goes there.
    regular_simplex_method m(2);
    m.set_function(descriptor_of([](long double, long double) { return 1.0L; }));
    m.start(point(0, 0));
    matrix x = point(9, 9);
    EXPECT_EQ(m.step(x), 0);
    EXPECT_EQ(m.note(), "Редукция");
    const matrix& v = simplex_of(m);
    expect_vertex(v, 3, 2 * q, 2 * p);
    EXPECT_EQ(x.get(1, 1), v.get(1, 3));
    EXPECT_EQ(x.get(2, 1), v.get(2, 3));
    expect_vertex(v, 1, q, p);
    expect_vertex(v, 2, p + q, p + q);
    EXPECT_NEAR(double(edge(v, 1, 2)), 1.0, 1e-18);

    m.set_function(descriptor_of([](long double x1, long double x2) { return x1 + 3 * x2; }));
    m.step(x);
    EXPECT_EQ(m.note(), "") << "each step starts with an empty note";
}

TEST(RegularSimplex, ZeroSideEndsTheRunAtOnce) {
    auto f = create_function(function_kind::quadratic);
    regular_simplex_method m(2);
    m.set_function(f->describe());
    ASSERT_TRUE(m.set_side(0));
    matrix x = point(1, 2);
    m.start(x);
    EXPECT_EQ(m.step(x), 0);
    EXPECT_EQ(m.note(), "Редукция");
    EXPECT_EQ(x.get(1, 1), 1);
    EXPECT_EQ(x.get(2, 1), 2);
}

TEST(RegularSimplex, SideDialogRebuildsAroundTheBestVertex) {
    auto f = create_function(function_kind::quadratic);
    regular_simplex_method m(2);
    scripted_method_dialogs dialogs;
    m.set_function(f->describe());
    matrix x = point(1, 1);
    m.start(x);
    for (int k = 0; k < 3; ++k) m.step(x);
    const matrix caller_point(x);

    // Cancelled: nothing changes.
    const matrix before(simplex_of(m));
    m.edit_parameters(dialogs);
    EXPECT_EQ(dialogs.prompt_shown, "Введите размер строны симплекса");
    EXPECT_EQ(dialogs.recommended_shown, 2);
    EXPECT_EQ(dialogs.side_shown, 2);
    EXPECT_EQ(m.side(), 2);
    for (int k = 1; k <= 3; ++k) expect_vertex(simplex_of(m), k, before.get(1, k), before.get(2, k), 0);

    // Confirmed: the new simplex has the new side and starts at the best
    // vertex of the old one; the caller's point stays.
    int best = 1;
    for (int k = 2; k <= 3; ++k)
        if (f->value(point(before.get(1, k), before.get(2, k))) <
            f->value(point(before.get(1, best), before.get(2, best))))
            best = k;
    dialogs.side_confirmed = true;
    dialogs.side_entered = 0.5L;
    m.edit_parameters(dialogs);
    EXPECT_EQ(m.side(), 0.5L);
    const matrix& after = simplex_of(m);
    expect_vertex(after, 1, before.get(1, best), before.get(2, best), 0);
    EXPECT_NEAR(double(edge(after, 1, 2)), 0.5, 1e-18);
    EXPECT_NEAR(double(edge(after, 2, 3)), 0.5, 1e-18);
    EXPECT_EQ(x.get(1, 1), caller_point.get(1, 1));

    // A negative answer breaks the dialog's contract and is ignored.
    dialogs.side_entered = -1;
    m.edit_parameters(dialogs);
    EXPECT_EQ(m.side(), 0.5L);
}

TEST(RegularSimplex, SideChangeWithoutAFunctionDoesNotRebuild) {
    regular_simplex_method m(2);
    scripted_method_dialogs dialogs;
    dialogs.side_confirmed = true;
    dialogs.side_entered = 3;
    m.edit_parameters(dialogs);
    EXPECT_EQ(m.side(), 3);
    for (int k = 1; k <= 3; ++k) expect_vertex(simplex_of(m), k, 0, 0, 0);
}

TEST(SimplexSettings, SettersTakeWhatTheDialogsWouldTake) {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct side_case {
        long double side;
        bool taken;
    };
    // The side prompt accepts 0 and refuses negative numbers; a number the
    // type cannot hold is never a setting.
    for (const side_case& c : {side_case{0, true}, {2.5L, true}, {-1, false}, {inf, false}, {nan, false}}) {
        regular_simplex_method m(2);
        EXPECT_EQ(m.set_side(c.side), c.taken) << double(c.side);
        EXPECT_EQ(m.side(), c.taken ? c.side : 2) << double(c.side);
    }
    // The coefficients dialog imposes no range, only numbers.
    nelder_mead_method m(2);
    EXPECT_TRUE(m.set_settings({0.9L, 0.4L, 2.5L, -3}));
    EXPECT_EQ(m.settings().alpha, 0.9L);
    EXPECT_EQ(m.settings().beta, 0.4L);
    EXPECT_EQ(m.settings().gamma, 2.5L);
    EXPECT_EQ(m.side(), -3);
    EXPECT_FALSE(m.set_settings({1, 0.5L, inf, 2}));
    EXPECT_FALSE(m.set_settings({nan, 0.5L, 2, 2}));
    EXPECT_EQ(m.settings().gamma, 2.5L);
    EXPECT_EQ(m.settings().alpha, 0.9L);
}

struct nelder_mead_case {
    const char* what;
    plane_function f;
    const char* note;
};

// Each fixture starts the simplex (0, 0), (2p, 2q), (2q, 2p).
TEST(NelderMead, EachCaseOfTheStepRule) {
    const nelder_mead_case cases[] = {
        // Along u = x1 + 3 x2 the vertices lie at u = 0, 3.49, 6.31, the
        // reflected point at -2.83 and the expanded one at -7.4.
        // Linear: the expansion beats the best vertex.
        {"linear", [](long double x1, long double x2) { return x1 + 3 * x2; }, "Растяжение"},
        // (u + 2)^2: the reflection beats the best vertex, the expansion does not.
        {"parabola across the simplex",
         [](long double x1, long double x2) { return (x1 + 3 * x2 + 2) * (x1 + 3 * x2 + 2); }, "Отражение"},
        // Constant: f_r equals the best value (and the worst), which counts
        // as at least as good as the best; the expansion gains nothing.
        {"constant", [](long double, long double) { return 1.0L; }, "Отражение"},
        // f_r above the worst vertex.
        {"valley across the diagonal", [](long double x1, long double x2) { return (x1 - x2) * (x1 - x2); },
         "Сжатие"},
        // f_r strictly between the best and the worst.
        {"bowl",
         [](long double x1, long double x2) { return (x1 - 0.9L) * (x1 - 0.9L) + (x2 + 0.3L) * (x2 + 0.3L); },
         "Редукция"},
    };
    for (const auto& c : cases) {
        nelder_mead_method m(2);
        m.set_function(descriptor_of(c.f));
        m.start(point(0, 0));
        std::uint8_t worst = 0;
        const matrix old_vertices(simplex_of(m, &worst));
        matrix x = point(0, 0);
        const long double measure = m.step(x);
        EXPECT_EQ(m.note(), c.note) << c.what;

        // The measure is taken about the reflected value whatever the step did.
        long double cx = 0, cy = 0;
        for (int k = 1; k <= 3; ++k)
            if (k != worst) {
                cx += old_vertices.get(1, k) / 2;
                cy += old_vertices.get(2, k) / 2;
            }
        const long double f_r = c.f(2 * cx - old_vertices.get(1, worst), 2 * cy - old_vertices.get(2, worst));
        const matrix& v = simplex_of(m);
        long double sum = 0;
        for (int k = 1; k <= 3; ++k) sum += std::pow(c.f(v.get(1, k), v.get(2, k)) - f_r, 2);
        EXPECT_NEAR(double(measure), double(std::sqrt(sum / 3)), 1e-15) << c.what;

        if (std::string(c.note) == "Сжатие") {
            // c + beta (v_w - c) replaces the worst vertex.
            expect_vertex(v, worst, cx + (old_vertices.get(1, worst) - cx) / 2,
                          cy + (old_vertices.get(2, worst) - cy) / 2);
            EXPECT_EQ(x.get(1, 1), v.get(1, worst));
        }
        if (std::string(c.note) == "Растяжение") {
            // c + gamma (x_r - c) = 3c - 2 v_w.
            expect_vertex(v, worst, 3 * cx - 2 * old_vertices.get(1, worst),
                          3 * cy - 2 * old_vertices.get(2, worst), 1e-17L);
        }
    }
}

TEST(NelderMead, DialogSetsCoefficientsAndRebuilds) {
    auto f = create_function(function_kind::rosenbrock);
    nelder_mead_method m(2);
    const nelder_mead_settings defaults = m.settings();
    EXPECT_EQ(defaults.alpha, 1);
    EXPECT_EQ(defaults.beta, 0.5L);
    EXPECT_EQ(defaults.gamma, 2);
    EXPECT_EQ(defaults.side, 2);
    EXPECT_EQ(m.features(), feature_settings | feature_simplex);

    m.set_function(f->describe());
    matrix x = point(-1.2L, 1);
    m.start(x);
    for (int k = 0; k < 4; ++k) m.step(x);

    scripted_method_dialogs dialogs;
    dialogs.result = dialog_result::cancelled;
    dialogs.nelder_mead_entered = {1.1L, 0.4L, 2.5L, 0.25L};
    const matrix before(simplex_of(m));
    m.edit_parameters(dialogs);
    EXPECT_EQ(m.settings().alpha, 1);
    EXPECT_EQ(simplex_of(m).get(1, 2), before.get(1, 2));

    dialogs.result = dialog_result::confirmed;
    m.edit_parameters(dialogs);
    EXPECT_EQ(dialogs.nelder_mead_shown.side, 2);
    EXPECT_EQ(m.settings().alpha, 1.1L);
    EXPECT_EQ(m.settings().beta, 0.4L);
    EXPECT_EQ(m.settings().gamma, 2.5L);
    EXPECT_EQ(m.side(), 0.25L);
    EXPECT_NEAR(double(edge(simplex_of(m), 1, 3)), 0.25, 1e-18);

    dialogs.result = dialog_result::defaults;
    m.edit_parameters(dialogs);
    EXPECT_EQ(m.settings().alpha, 1);
    EXPECT_EQ(m.settings().beta, 0.5L);
    EXPECT_EQ(m.settings().gamma, 2);
    EXPECT_EQ(m.side(), 2);
    EXPECT_NEAR(double(edge(simplex_of(m), 1, 3)), 2.0, 1e-18);
    EXPECT_EQ(dialogs.calls, 3);
}

}  // namespace
}  // namespace contourlab
