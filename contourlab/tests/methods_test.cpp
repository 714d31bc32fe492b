#include "methods/method_abstract.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/function_abstract.h"
#include "methods/gradient_methods.h"
#include "methods/newton_methods.h"
#include "scripted_method_dialogs.h"

namespace contourlab {
namespace {

enum function_index { quadratic = 0, biquadratic = 1, rosenbrock = 2 };
enum method_index {
    descent = 0,
    conjugate = 1,
    newton = 2,
    newton_common = 3,
    dfp = 4,
    regular = 5,
    nelder_mead = 6
};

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
    bound_method(int function, int method) : f(create_function(function)), m(create_method(method)) {
        m->set_function(f->describe());
    }
    std::unique_ptr<function_abstract> f;
    std::unique_ptr<method_abstract> m;
};

struct run_result {
    int steps = 0;
    bool reached = false;  // the measure fell to the tolerance
    bool cycled = false;
};

// The step protocol as the task drives it: start at x0, step until the
// measure falls to the tolerance; for methods that ask for it, a new point
// equal to the one two steps before ends the run as a cycle.
run_result run(method_abstract& m, matrix& x, int max_steps) {
    run_result r;
    const matrix x0(x);
    matrix older(2, 1), newer(x0);
    clear_float_faults();
    m.start(x0);
    while (r.steps < max_steps) {
        const long double measure = m.step(x);
        ++r.steps;
        if (m.features() & feature_cycle_check) {
            if (r.steps >= 3 && x.get(1, 1) == older.get(1, 1) && x.get(2, 1) == older.get(2, 1)) {
                r.cycled = true;
                return r;
            }
            if (r.steps >= 2) older.assign(newer);
            if (r.steps >= 2) newer.assign(x);
        }
        if (measure <= stop_tolerance) {
            r.reached = true;
            return r;
        }
    }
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
    };
    for (const auto& e : entries) {
        EXPECT_EQ(method_name(e.index), e.name);
        auto m = create_method(e.index);
        ASSERT_NE(m, nullptr) << e.index;
        EXPECT_EQ(m->features(), e.features) << e.index;
        EXPECT_EQ(m->dimension(), 2);
        EXPECT_EQ(m->note(), "");
        std::uint8_t worst = 77;
        EXPECT_EQ(m->get_simplex(worst) != nullptr, (e.features & feature_simplex) != 0) << e.index;
    }
    for (int index : {-1, 7}) {
        EXPECT_EQ(create_method(index), nullptr) << index;
        EXPECT_EQ(method_name(index), "") << index;
    }
}

struct run_case {
    int function;
    int method;
    long double x1, x2;      // start
    long double end1, end2;  // where the run must end
    long double tolerance;   // distance allowed from there
    int max_steps;
};

void PrintTo(const run_case& c, std::ostream* os) {
    *os << "function " << c.function << ", method " << c.method << ", start (" << double(c.x1) << ", "
        << double(c.x2) << ")";
}

class MethodRuns : public testing::TestWithParam<run_case> {};

TEST_P(MethodRuns, EndWhereExpected) {
    const run_case& c = GetParam();
    bound_method b(c.function, c.method);
    matrix x = point(c.x1, c.x2);
    const run_result r = run(*b.m, x, c.max_steps);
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
    {quadratic, descent, 1, 1, q1, q2, 1e-5L, 100},
    {quadratic, conjugate, 3, -2, q1, q2, 1e-5L, 100},
    {quadratic, newton, 3, -2, q1, q2, 1e-15L, 2},
    {quadratic, newton_common, 1, 1, q1, q2, 3e-9L, 2},
    {quadratic, dfp, -3, 4, q1, q2, 1e-8L, 20},
    {quadratic, regular, 1, 1, q1, q2, 5e-3L, 200},
    {quadratic, nelder_mead, -3, 4, q1, q2, 5e-3L, 200},
    // Biquadratic: each method finds the minimum of the quadrant it starts in.
    {biquadratic, descent, -3, 4, -b1, b2, 1e-4L, 100},
    {biquadratic, conjugate, -3, 4, -b1, b2, 1e-5L, 100},
    {biquadratic, newton, -3, 4, -b1, b2, 1e-9L, 20},
    {biquadratic, newton_common, 3, -2, b1, -b2, 1e-9L, 20},
    {biquadratic, dfp, -3, 4, -b1, b2, 1e-8L, 50},
    {biquadratic, regular, -3, 4, -b1, b2, 5e-3L, 200},
    {biquadratic, nelder_mead, -3, 4, -b1, b2, 5e-3L, 200},
    // Rosenbrock's curved valley.
    {rosenbrock, descent, 0, 0, 1, 1, 1e-2L, 10000},
    {rosenbrock, conjugate, -1.2L, 1, 1, 1, 1e-4L, 500},
    {rosenbrock, newton, -1.2L, 1, 1, 1, 1e-9L, 20},
    {rosenbrock, newton_common, -1.2L, 1, 1, 1, 1e-9L, 100},
    {rosenbrock, dfp, -1.2L, 1, 1, 1, 1e-6L, 200},
    {rosenbrock, nelder_mead, 0, 0, 1, 1, 2e-3L, 1000},
};
INSTANTIATE_TEST_SUITE_P(Converging, MethodRuns, testing::ValuesIn(converging));

const run_case stationary[] = {
    // The biquadratic's origin is a stationary point (a local maximum):
    // every gradient method reports 0 on its first step and stays.
    {biquadratic, descent, 0, 0, 0, 0, 0, 1},
    {biquadratic, conjugate, 0, 0, 0, 0, 0, 1},
    {biquadratic, newton, 0, 0, 0, 0, 0, 1},
    {biquadratic, newton_common, 0, 0, 0, 0, 0, 1},
    {biquadratic, dfp, 0, 0, 0, 0, 0, 1},
    // Newton goes to the stationary point its model points at, here a saddle.
    {biquadratic, newton, 1, 1, 0, -saddle, 1e-9L, 20},
    // From (1, 1) the Newton step points uphill: the forward-only line
    // search cannot move, and the run ends where it started.
    {biquadratic, newton_common, 1, 1, 1, 1, 1e-18L, 1},
};
INSTANTIATE_TEST_SUITE_P(Stationary, MethodRuns, testing::ValuesIn(stationary));

TEST(Methods, FaultsDuringAStepStopIt) {
    for (int method = 0; method < method_count; ++method) {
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
    for (int method : {descent, newton}) create_method(method)->edit_parameters(dialogs);
    EXPECT_EQ(dialogs.calls, 0);
}

TEST(SteepestDescent, EigenvectorGradientLandsOnTheMinimum) {
    // At the origin the quadratic's gradient (4 sqrt5, 8 sqrt5) is an
    // eigenvector of its Hessian, so the model step is exact.
    bound_method b(quadratic, descent);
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
    bound_method b(biquadratic, descent);
    matrix x = point(0.1L, 0.1L);
    const long double before = b.f->value(x);
    b.m->start(x);
    EXPECT_GT(b.m->step(x), 0);
    EXPECT_GT(b.f->value(x), before);
}

TEST(ConjugateGradients, FirstLineMinimumOfTheQuadratic) {
    bound_method b(quadratic, conjugate);
    matrix x = point(0, 0);
    b.m->start(x);
    // The uniform iteration ends within the band around the line minimum
    // where f is flat to rounding (about sqrt(epsilon) wide).
    EXPECT_LT(b.m->step(x), 1e-7L);
    EXPECT_LT(distance(x, q1, q2), 1e-8L);
}

TEST(ConjugateGradients, DirectionRestartsEveryThirdStep) {
    bound_method b(rosenbrock, conjugate);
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

TEST(DFP, FirstStepIsASearchAlongTheAntigradient) {
    // With H = I the first direction is -g, the same segment that
    // conjugate gradients search first.
    bound_method dfp_run(rosenbrock, dfp), cg_run(rosenbrock, conjugate);
    matrix x = point(-1.2L, 1), y = point(-1.2L, 1);
    dfp_run.m->start(x);
    cg_run.m->start(y);
    dfp_run.m->step(x);
    cg_run.m->step(y);
    EXPECT_EQ(x.get(1, 1), y.get(1, 1));
    EXPECT_EQ(x.get(2, 1), y.get(2, 1));
    EXPECT_EQ(dfp_run.m->note(), "");
}

TEST(DFP, EstimateStaysSymmetric) {
    bound_method b(rosenbrock, dfp);
    auto& method = dynamic_cast<dfp_method&>(*b.m);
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

TEST(DFP, NoMoveKeepsTheEstimate) {
    // At a stationary point s = 0, so s^T y = 0: measure 0, H untouched.
    bound_method b(biquadratic, dfp);
    auto& method = dynamic_cast<dfp_method&>(*b.m);
    matrix x = point(0, 0);
    method.start(x);
    EXPECT_EQ(method.step(x), 0);
    const matrix& h = method.inverse_hessian();
    EXPECT_EQ(h.get(1, 1), 1);
    EXPECT_EQ(h.get(1, 2), 0);
    EXPECT_EQ(h.get(2, 1), 0);
    EXPECT_EQ(h.get(2, 2), 1);
}

TEST(Newton, OneStepToTheQuadraticsMinimum) {
    // Newton jumps exactly; the generalised method's line search ends in
    // the band where f is flat to rounding around the Newton point.
    struct newton_case {
        int method;
        long double first, distance, second;
    };
    const newton_case cases[] = {{newton, 1e-17L, 1e-18L, 1e-17L}, {newton_common, 1e-10L, 1e-10L, 1e-9L}};
    for (const auto& c : cases) {
        bound_method b(quadratic, c.method);
        matrix x = point(0, 0);
        b.m->start(x);
        EXPECT_LT(std::fabs(b.m->step(x) - 5), c.first) << c.method;
        EXPECT_LT(distance(x, q1, q2), c.distance) << c.method;
        EXPECT_LT(b.m->step(x), c.second) << c.method;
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
    for (int method : {newton, newton_common}) {
        auto m = create_method(method);
        m->set_function(d);
        matrix x = point(0.5L, -1.5L);
        m->start(x);
        EXPECT_EQ(m->step(x), 0) << method;
        EXPECT_EQ(x.get(1, 1), 0.5L);
        EXPECT_EQ(x.get(2, 1), -1.5L);
    }
}

}  // namespace
}  // namespace contourlab
