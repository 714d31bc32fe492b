#include "methods/minimization_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "methods/gradient_methods.h"
#include "methods/method_catalogue.h"
#include "methods/newton_methods.h"
#include "scripted_method_dialogs.h"
#include "task/optimization_task.h"

namespace contourlab {
namespace {

using enum function_kind;
using enum method_kind;

const long double root5 = std::sqrt(5.0L);
const long double stop_tolerance = 1e-5L;

matrix point(long double x1, long double x2) {
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    return p;
}

long double distance(const matrix& a, long double x1, long double x2) {
    return std::hypot(a.get(1, 1) - x1, a.get(2, 1) - x2);
}

// A method bound to a function of the catalogue.
struct bound_method {
    bound_method(function_kind function, method_kind method)
        : f(create_function(function)), m(create_method(method)) {
        m->set_function(f->describe());
    }
    std::unique_ptr<objective_function> f;
    std::unique_ptr<minimization_method> m;
};

struct run_result {
    int steps = 0;
    bool reached = false;  // the measure fell to the tolerance
    bool cycled = false;
    matrix end{2, 1};  // where the run ended
};

// A run as the window and the runner make it: a task steps the method from
// (x1, x2) until the measure falls to the tolerance or, for the methods that
// ask for it, the new point equals the one two steps before (a cycle), or
// until max_steps.
run_result run(function_kind function, method_kind method, long double x1, long double x2, int max_steps) {
    optimization_task task;
    task.function_changed(function);
    task.method_changed(method);
    task.set_start_point(x1, x2);
    task.set_stop_tolerance(stop_tolerance);
    task.set_map_shown(true);
    while (!task.finished() && task.steps_taken() < max_steps) task.action_step();
    run_result r;
    r.steps = task.steps_taken();
    r.reached = task.end() == run_end::tolerance;
    r.cycled = task.end() == run_end::cycle;
    r.end.assign(task.current_point());
    return r;
}

TEST(MethodCatalogue, NamesFeaturesAndObjects) {
    struct entry {
        int index;
        const char* name;
        std::uint8_t features;
    };
    const entry entries[] = {
        {0, "Наискорейшего спуска", 0},
        {1, "Сопряженного градиента (Флетчера-Ривса)", 5},
        {2, "Ньютона", 0},
        {3, "Ньютона обобщенный", 5},
        {4, "Дэвидона-Флетчера-Пауэлла (ДФП)", 5},
        {5, "Регулярного симплекса (Спенли-Хекста-Химсворта)", 3},
        {6, "Деформируемого многогранника (Нелдера-Мида)", 3},
        {7, "Бройдена-Флетчера-Гольдфарба-Шанно (БФГШ)", 5},
        {8, "Доверительной области (ломаная)", 9},
        {9, "Градиентного спуска с постоянным шагом", 5},
        {10, "Тяжелого шарика (Поляка)", 5},
        {11, "Ускоренного градиента Нестерова", 5},
        {12, "Adam (Кингмы-Ба)", 5},
    };
    for (const auto& e : entries) {
        const std::optional<method_kind> kind = method_kind_at(e.index);
        ASSERT_TRUE(kind) << e.index;
        EXPECT_EQ(index_of(*kind), e.index);
        EXPECT_EQ(method_name(*kind), e.name);
        auto m = create_method(*kind);
        ASSERT_NE(m, nullptr) << e.index;
        EXPECT_EQ(m->features(), e.features) << e.index;
        EXPECT_EQ(m->dimension(), 2);
        EXPECT_EQ(m->note(), "");
        std::uint8_t worst = 77;
        EXPECT_EQ(m->get_simplex(worst) != nullptr, (e.features & feature_simplex) != 0) << e.index;
    }
    for (int index : {-1, 13}) EXPECT_EQ(method_kind_at(index), std::nullopt) << index;
}

struct run_case {
    function_kind function;
    method_kind method;
    long double x1, x2;      // start
    long double end1, end2;  // where the run must end
    long double tolerance;   // distance allowed from there
    int max_steps;
};

void PrintTo(const run_case& c, std::ostream* os) {
    *os << "function " << index_of(c.function) << ", method " << index_of(c.method) << ", start ("
        << double(c.x1) << ", " << double(c.x2) << ")";
}

class MethodRuns : public testing::TestWithParam<run_case> {};

TEST_P(MethodRuns, EndWhereExpected) {
    const run_case& c = GetParam();
    const run_result r = run(c.function, c.method, c.x1, c.x2, c.max_steps);
    const matrix& x = r.end;
    EXPECT_TRUE(r.reached) << "steps " << r.steps << (r.cycled ? ", cycled" : "");
    EXPECT_LE(distance(x, c.end1, c.end2), c.tolerance)
        << "ended at (" << double(x.get(1, 1)) << ", " << double(x.get(2, 1)) << ") after " << r.steps
        << " steps";
}

const long double q1 = -root5, q2 = -2 * root5;                             // the quadratic's minimum
const long double b1 = std::pow(5.0L, 0.25L), b2 = std::pow(20.0L, 0.25L);  // a biquadratic minimum
const long double saddle = std::sqrt(4 * root5 / 3);                        // biquadratic saddle (0, -saddle)

const run_case converging[] = {
    // Every method reaches the quadratic's minimum.
    {quadratic, steepest_descent, 1, 1, q1, q2, 1e-5L, 100},
    {quadratic, conjugate_gradients, 3, -2, q1, q2, 1e-5L, 100},
    {quadratic, newton, 3, -2, q1, q2, 1e-15L, 2},
    {quadratic, generalized_newton, 1, 1, q1, q2, 3e-9L, 2},
    {quadratic, davidon_fletcher_powell, -3, 4, q1, q2, 1e-8L, 20},
    {quadratic, regular_simplex, 1, 1, q1, q2, 5e-3L, 200},
    {quadratic, nelder_mead, -3, 4, q1, q2, 5e-3L, 200},
    {quadratic, bfgs, -3, 4, q1, q2, 1e-8L, 20},
    {quadratic, trust_region, -3, 4, q1, q2, 1e-12L, 10},
    {quadratic, gradient_descent, -3, 4, q1, q2, 1e-5L, 5000},
    {quadratic, momentum, -3, 4, q1, q2, 1e-5L, 500},
    {quadratic, nesterov, -3, 4, q1, q2, 1e-5L, 500},
    {quadratic, adam, -3, 4, q1, q2, 1e-5L, 1500},
    // Biquadratic: each method finds the minimum of the quadrant it starts in.
    {biquadratic, steepest_descent, -3, 4, -b1, b2, 1e-4L, 100},
    {biquadratic, conjugate_gradients, -3, 4, -b1, b2, 1e-5L, 100},
    {biquadratic, newton, -3, 4, -b1, b2, 1e-9L, 20},
    {biquadratic, generalized_newton, 3, -2, b1, -b2, 1e-9L, 20},
    {biquadratic, davidon_fletcher_powell, -3, 4, -b1, b2, 1e-8L, 50},
    {biquadratic, regular_simplex, -3, 4, -b1, b2, 5e-3L, 200},
    {biquadratic, nelder_mead, -3, 4, -b1, b2, 5e-3L, 200},
    {biquadratic, bfgs, -3, 4, -b1, b2, 1e-8L, 50},
    {biquadratic, trust_region, 3, -2, b1, -b2, 1e-9L, 20},
    {biquadratic, gradient_descent, -3, 4, -b1, b2, 1e-6L, 500},
    // The velocity carries momentum and Nesterov over a saddle into the
    // next quadrant.
    {biquadratic, momentum, 3, -2, -b1, -b2, 1e-6L, 500},
    {biquadratic, nesterov, -3, 4, b1, b2, 1e-6L, 500},
    {biquadratic, adam, 3, -2, b1, -b2, 1e-6L, 500},
    // Rosenbrock's curved valley.
    {rosenbrock, steepest_descent, 0, 0, 1, 1, 1e-2L, 10000},
    {rosenbrock, conjugate_gradients, -1.2L, 1, 1, 1, 1e-4L, 500},
    {rosenbrock, newton, -1.2L, 1, 1, 1, 1e-9L, 20},
    {rosenbrock, generalized_newton, -1.2L, 1, 1, 1, 1e-9L, 100},
    {rosenbrock, davidon_fletcher_powell, -1.2L, 1, 1, 1, 1e-6L, 200},
    {rosenbrock, nelder_mead, 0, 0, 1, 1, 2e-3L, 1000},
    {rosenbrock, bfgs, -1.2L, 1, 1, 1, 1e-6L, 100},
    {rosenbrock, trust_region, -1.2L, 1, 1, 1, 1e-5L, 100},
    {rosenbrock, gradient_descent, 0, 0, 1, 1, 1e-4L, 30000},
    {rosenbrock, momentum, -1.2L, 1, 1, 1, 1e-4L, 3000},
    {rosenbrock, nesterov, -1.2L, 1, 1, 1, 1e-4L, 3000},
    {rosenbrock, adam, -1.2L, 1, 1, 1, 1e-4L, 3000},
};
INSTANTIATE_TEST_SUITE_P(Converging, MethodRuns, testing::ValuesIn(converging));

const run_case stationary[] = {
    // The biquadratic's origin is a stationary point (a local maximum):
    // every gradient method reports 0 on its first step and stays.
    {biquadratic, steepest_descent, 0, 0, 0, 0, 0, 1},
    {biquadratic, conjugate_gradients, 0, 0, 0, 0, 0, 1},
    {biquadratic, newton, 0, 0, 0, 0, 0, 1},
    {biquadratic, generalized_newton, 0, 0, 0, 0, 0, 1},
    {biquadratic, davidon_fletcher_powell, 0, 0, 0, 0, 0, 1},
    {biquadratic, bfgs, 0, 0, 0, 0, 0, 1},
    {biquadratic, trust_region, 0, 0, 0, 0, 0, 1},
    {biquadratic, gradient_descent, 0, 0, 0, 0, 0, 1},
    {biquadratic, momentum, 0, 0, 0, 0, 0, 1},
    {biquadratic, nesterov, 0, 0, 0, 0, 0, 1},
    {biquadratic, adam, 0, 0, 0, 0, 0, 1},
    // Newton goes to the stationary point its model points at, here a saddle.
    {biquadratic, newton, 1, 1, 0, -saddle, 1e-9L, 20},
    // From (1, 1) the Newton step points uphill: the forward-only line
    // search cannot move, and the run ends where it started.
    {biquadratic, generalized_newton, 1, 1, 1, 1, 1e-18L, 1},
};
INSTANTIATE_TEST_SUITE_P(Stationary, MethodRuns, testing::ValuesIn(stationary));

TEST(Methods, FaultsDuringAStepStopIt) {
    for (const method_kind method : method_kinds) {
        bound_method b(rosenbrock, method);
        matrix x = point(1e3000L, 1e3000L);
        clear_float_faults();
        EXPECT_THROW(
            {
                b.m->start(x);
                b.m->step(x);
            },
            e_float)
            << method_name(method);
    }
}

TEST(Methods, WithoutSettingsNothingIsAsked) {
    scripted_method_dialogs dialogs;
    dialogs.result = dialog_result::confirmed;
    for (const method_kind method : {steepest_descent, newton})
        create_method(method)->edit_parameters(dialogs);
    EXPECT_EQ(dialogs.calls, 0);
}

TEST(SteepestDescent, EigenvectorGradientLandsOnTheMinimum) {
    // At the origin the quadratic's gradient (4 sqrt5, 8 sqrt5) is an
    // eigenvector of its Hessian, so the model step is exact.
    bound_method b(quadratic, steepest_descent);
    matrix x = point(0, 0);
    b.m->start(x);
    EXPECT_NEAR(double(b.m->step(x)), 5.0, 1e-17);
    EXPECT_NEAR(double(distance(x, q1, q2)), 0.0, 1e-17);
    EXPECT_LT(b.m->step(x), 1e-15L);
    EXPECT_EQ(b.m->note(), "");
}

TEST(SteepestDescent, NegativeCurvatureStepsUphill) {
    // Near the biquadratic's maximum the model curves downward along the
    // antigradient and its stationary point lies behind: the step climbs.
    bound_method b(biquadratic, steepest_descent);
    matrix x = point(0.1L, 0.1L);
    const long double before = b.f->value(x);
    b.m->start(x);
    EXPECT_GT(b.m->step(x), 0);
    EXPECT_GT(b.f->value(x), before);
}

TEST(ConjugateGradients, FirstLineMinimumOfTheQuadratic) {
    bound_method b(quadratic, conjugate_gradients);
    matrix x = point(0, 0);
    b.m->start(x);
    // The uniform iteration ends within the band around the line minimum
    // where f is flat to rounding (about sqrt(epsilon) wide).
    EXPECT_LT(b.m->step(x), 1e-7L);
    EXPECT_LT(distance(x, q1, q2), 1e-8L);
}

TEST(ConjugateGradients, DirectionRestartsEveryThirdStep) {
    bound_method b(rosenbrock, conjugate_gradients);
    matrix x = point(-1.2L, 1);
    b.m->start(x);
    const char* const notes[] = {"", "", "Сброс", "", "", "Сброс", ""};
    for (int k = 0; k < 7; ++k) {
        b.m->step(x);
        EXPECT_EQ(b.m->note(), notes[k]) << "step " << k + 1;
    }
    b.m->start(x);  // a new run counts afresh
    EXPECT_EQ(b.m->note(), "");
    b.m->step(x);
    b.m->step(x);
    EXPECT_EQ(b.m->note(), "");
    b.m->step(x);
    EXPECT_EQ(b.m->note(), "Сброс");
}

TEST(DavidonFletcherPowell, FirstStepIsASearchAlongTheAntigradient) {
    // With H = I the first direction is -g, the same segment that
    // conjugate gradients search first.
    bound_method dfp_run(rosenbrock, davidon_fletcher_powell), cg_run(rosenbrock, conjugate_gradients);
    matrix x = point(-1.2L, 1), y = point(-1.2L, 1);
    dfp_run.m->start(x);
    cg_run.m->start(y);
    dfp_run.m->step(x);
    cg_run.m->step(y);
    EXPECT_EQ(x.get(1, 1), y.get(1, 1));
    EXPECT_EQ(x.get(2, 1), y.get(2, 1));
    EXPECT_EQ(dfp_run.m->note(), "");
}

TEST(DavidonFletcherPowell, EstimateStaysSymmetric) {
    bound_method b(rosenbrock, davidon_fletcher_powell);
    auto& method = dynamic_cast<davidon_fletcher_powell_method&>(*b.m);
    matrix x = point(-1.2L, 1);
    method.start(x);
    for (int k = 0; k < 15; ++k) {
        method.step(x);
        const matrix& h = method.inverse_hessian();
        EXPECT_NEAR(double(h.get(1, 2)), double(h.get(2, 1)),
                    1e-12 * std::max(1.0, std::fabs(double(h.get(1, 2)))))
            << "step " << k + 1;
    }
}

TEST(DavidonFletcherPowell, NoMoveKeepsTheEstimate) {
    // At a stationary point s = 0, so s^T y = 0: measure 0, H untouched.
    bound_method b(biquadratic, davidon_fletcher_powell);
    auto& method = dynamic_cast<davidon_fletcher_powell_method&>(*b.m);
    matrix x = point(0, 0);
    method.start(x);
    EXPECT_EQ(method.step(x), 0);
    const matrix& h = method.inverse_hessian();
    EXPECT_EQ(h.get(1, 1), 1);
    EXPECT_EQ(h.get(1, 2), 0);
    EXPECT_EQ(h.get(2, 1), 0);
    EXPECT_EQ(h.get(2, 2), 1);
}

TEST(Bfgs, FirstTwoStepsOnTheQuadraticFromTheOrigin) {
    // At the origin g0 = (4 sqrt5, 8 sqrt5) is an eigenvector of the
    // Hessian with eigenvalue 4, so the search along -g0 ends at the
    // minimum: s = -g0/4 = -sqrt5 (1, 2), y = H s = -g0 = -4 sqrt5 (1, 2),
    // sigma = s^T y = 100, y^T H y = y^T y = 400 (H = I). With
    // M = (1, 2)(1, 2)^T, s s^T = 5 M and H y s^T = s y^T H = 20 M, so
    // H1 = I + (100 + 400)/100^2 5 M - 2 (20 M)/100 = I - 0.15 M.
    bound_method b(quadratic, bfgs);
    auto& method = dynamic_cast<bfgs_method&>(*b.m);
    matrix x = point(0, 0);
    method.start(x);
    const long double first = method.step(x);
    // The uniform iteration ends in the band where F is flat to rounding.
    EXPECT_LT(distance(x, q1, q2), 1e-8L);
    EXPECT_LT(first, 4e-8L);  // |grad F| = 4 times the distance along (1, 2)
    EXPECT_EQ(method.note(), "");
    const matrix& h = method.inverse_hessian();
    EXPECT_NEAR(double(h.get(1, 1)), 0.85, 1e-8);
    EXPECT_NEAR(double(h.get(1, 2)), -0.3, 1e-8);
    EXPECT_NEAR(double(h.get(2, 1)), -0.3, 1e-8);
    EXPECT_NEAR(double(h.get(2, 2)), 0.4, 1e-8);
    // H1 y = s: the estimate is exact along (1, 2), where the error lies,
    // so the second step stays at the minimum.
    const long double second = method.step(x);
    EXPECT_LT(distance(x, q1, q2), 1e-8L);
    EXPECT_LT(second, 4e-8L);
}

TEST(Bfgs, ReachesTheToleranceOnTheQuadraticWithTheGoldenSection) {
    // The golden section stops once its trial points' norms differ by less
    // than its tolerance, at their midpoint: with its default 0.0001 a
    // segment a few ten-thousandths long is halved rather than searched,
    // and the last steps only halve the error. A finer search tolerance lets
    // BFGS end within three steps from the default start and from others.
    for (const auto& [x1, x2] : {std::pair{0.0L, 0.0L}, {0.5L, 0.5L}, {1.0L, 1.0L}}) {
        optimization_task task;
        task.function_changed(quadratic);
        task.method_changed(bfgs);
        ASSERT_TRUE(dynamic_cast<bfgs_method&>(*task.method()).set_settings({1, 20, 1e-8L}));
        task.set_start_point(x1, x2);
        task.set_map_shown(true);
        while (!task.finished() && task.steps_taken() < 3) task.action_step();
        EXPECT_EQ(task.end(), run_end::tolerance) << double(x1) << ", " << double(x2);
    }
}

TEST(Bfgs, FewerStepsAndGradientsThanDfpOnRosenbrock) {
    // Both from (-1.2, 1) with the same default line search.
    struct counted {
        int steps;
        evaluation_counts counts;
    };
    const auto run_to_end = [](method_kind method) {
        optimization_task task;
        task.function_changed(rosenbrock);
        task.method_changed(method);
        task.set_start_point(-1.2L, 1);
        task.set_map_shown(true);
        while (!task.finished() && task.steps_taken() < 1000) task.action_step();
        EXPECT_EQ(task.end(), run_end::tolerance) << index_of(method);
        return counted{task.steps_taken(), task.counts()};
    };
    const counted b = run_to_end(bfgs), d = run_to_end(davidon_fletcher_powell);
    std::cout << "BFGS: " << b.steps << " steps, " << b.counts.gradient << " gradients, " << b.counts.value
              << " values; DFP: " << d.steps << " steps, " << d.counts.gradient << " gradients, "
              << d.counts.value << " values\n";
    EXPECT_LT(b.steps, d.steps);
    EXPECT_LT(b.counts.gradient, d.counts.gradient);
}

TEST(Bfgs, EstimateStaysSymmetricPositiveDefinite) {
    bound_method b(rosenbrock, bfgs);
    auto& method = dynamic_cast<bfgs_method&>(*b.m);
    matrix x = point(-1.2L, 1);
    method.start(x);
    for (int k = 0; k < 25; ++k) {
        method.step(x);
        const matrix& h = method.inverse_hessian();
        EXPECT_EQ(h.get(1, 2), h.get(2, 1)) << "step " << k + 1;
        EXPECT_GT(h.get(1, 1), 0) << "step " << k + 1;
        EXPECT_GT(h.get(1, 1) * h.get(2, 2) - h.get(1, 2) * h.get(2, 1), 0) << "step " << k + 1;
    }
}

TEST(Bfgs, AStepThatCannotMoveSkipsTheUpdateAndCycles) {
    // The uniform search from (-1.2, 1) on Rosenbrock: its first trial step,
    // 1/20 of the gradient's length, goes uphill, so s = 0 and s^T y = 0.
    // The estimate is kept, the note says so, the measure stays |grad F|,
    // and every step is the same: the third, back where the run started
    // two steps before, ends it as a cycle.
    optimization_task task;
    task.function_changed(rosenbrock);
    task.method_changed(bfgs);
    ASSERT_TRUE(dynamic_cast<bfgs_method&>(*task.method()).set_settings({0, 20, 1e-4L}));
    task.set_start_point(-1.2L, 1);
    task.set_map_shown(true);
    task.action_step();
    EXPECT_EQ(task.table().cell(5, 2), "sᵀy ≤ 0: H та же");
    EXPECT_EQ(task.table().cell(1, 2), "-1.2");
    EXPECT_FALSE(task.finished());
    task.action_step();
    EXPECT_FALSE(task.finished());
    task.action_step();
    EXPECT_EQ(task.end(), run_end::cycle);
    const matrix& h = dynamic_cast<const bfgs_method&>(*task.method()).inverse_hessian();
    EXPECT_EQ(h.get(1, 1), 1);
    EXPECT_EQ(h.get(1, 2), 0);
    EXPECT_EQ(h.get(2, 2), 1);
}

TEST(Newton, OneStepToTheQuadraticsMinimum) {
    // Newton jumps exactly; the generalised method's line search ends in
    // the band where f is flat to rounding around the Newton point.
    struct newton_case {
        method_kind method;
        long double first, distance, second;
    };
    const newton_case cases[] = {{newton, 1e-17L, 1e-18L, 1e-17L},
                                 {generalized_newton, 1e-10L, 1e-10L, 1e-9L}};
    for (const auto& c : cases) {
        bound_method b(quadratic, c.method);
        matrix x = point(0, 0);
        b.m->start(x);
        EXPECT_LT(std::fabs(b.m->step(x) - 5), c.first) << index_of(c.method);
        EXPECT_LT(distance(x, q1, q2), c.distance) << index_of(c.method);
        EXPECT_LT(b.m->step(x), c.second) << index_of(c.method);
    }
}

TEST(Newton, SingularHessianStopsWithoutMoving) {
    // f = x1^2 + x2 has the singular Hessian diag(2, 0) everywhere.
    function_descriptor d;
    d.value = [](const matrix& p) { return p.get(1, 1) * p.get(1, 1) + p.get(2, 1); };
    d.gradient = [](const matrix& p, matrix& g) -> matrix& {
        g.set(1, 1, 2 * p.get(1, 1));
        g.set(2, 1, 1);
        return g;
    };
    d.hessian = [](const matrix&, matrix& h) -> matrix& {
        h.set(1, 1, 2);
        h.set(1, 2, 0);
        h.set(2, 1, 0);
        h.set(2, 2, 0);
        return h;
    };
    for (const method_kind method : {newton, generalized_newton}) {
        auto m = create_method(method);
        m->set_function(d);
        matrix x = point(0.5L, -1.5L);
        m->start(x);
        EXPECT_EQ(m->step(x), 0) << index_of(method);
        EXPECT_EQ(x.get(1, 1), 0.5L);
        EXPECT_EQ(x.get(2, 1), -1.5L);
    }
}

}  // namespace
}  // namespace contourlab
