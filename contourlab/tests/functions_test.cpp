/*
 * Tests the function catalogue and the three objective functions it builds. An index maps to a
 * kind, and the kind maps to a name, a picture key and an object from create_function. Each object
 * is checked both directly and through the descriptor from describe(), whose bindings must reach
 * the derived object. Values and derivatives are checked against hand-worked numbers and central
 * differences, level_roots against f(x1, root) = level, and solve_quadratic against small cases.
 */
#include "functions/function_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/polynomial_functions.h"

namespace contourlab {
namespace {

// The quadratic's expected minimum is (-root5, -2 root5), and the biquadratic's linear-term
// coefficients are multiples of it.
const long double root5 = std::sqrt(5.0L);

// Builds a 2x1 column vector; matrix indices are 1-based, so (1,1) is x1 and (2,1) is x2.
matrix point(long double x1, long double x2) {
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    return p;
}

long double value_at(const objective_function& f, long double x1, long double x2) {
    return f.value(point(x1, x2));
}

TEST(FunctionCatalogue, IndexGivesNamePictureAndObject) {
    struct entry {
        int index;
        const char* name;
        const char* picture;
        std::uint8_t traits;
    };
    // Ties each catalogue index to its expected name, picture key and traits mask; index_of must
    // invert function_kind_at for every row.
    const entry entries[] = {
        {0, "Квадратичная", "SQUARE_FUNC_PICT", 24},
        {1, "Биквадратичная", "BISQUARE_FUNC_PICT", 27},
        {2, "Розенброка", "ROSENBROCK_FUNC_PICT", 16},
    };
    for (const auto& e : entries) {
        const std::optional<function_kind> kind = function_kind_at(e.index);
        ASSERT_TRUE(kind) << e.index;
        EXPECT_EQ(index_of(*kind), e.index);
        EXPECT_EQ(function_name(*kind), e.name);
        EXPECT_EQ(function_picture(*kind), e.picture);
        auto f = create_function(*kind);
        ASSERT_NE(f, nullptr) << e.index;
        EXPECT_EQ(f->traits(), e.traits);
        EXPECT_EQ(f->traits() & trait_editable, 0) << "no test function has editable parameters";
    }
    // Index -1 lies below the range, and 3 and 5 lie past the three entries, so function_kind_at
    // must accept only 0 to 2.
    for (int index : {-1, 3, 5}) EXPECT_EQ(function_kind_at(index), std::nullopt) << index;
}

TEST(FunctionCatalogue, DescriptorIsBoundToItsObject) {
    // A default descriptor has an empty value binding, which tests false.
    function_descriptor empty;
    EXPECT_FALSE(empty.value);

    auto bisquare = create_function(function_kind::biquadratic);
    const function_descriptor d = bisquare->describe();
    ASSERT_TRUE(d.value);
    EXPECT_EQ(d.traits, 27);
    // x1 of the minimum is compared exactly, while x2 is compared within a tolerance.
    EXPECT_EQ(d.solution.x1, std::pow(5.0L, 0.25L));
    EXPECT_NEAR(double(d.solution.x2), double(std::pow(20.0L, 0.25L)), 1e-17);
    // The bindings dispatch to the biquadratic, not to its quadratic base.
    EXPECT_EQ(d.value(point(1, 1)), value_at(*bisquare, 1, 1));
    matrix g(2, 1), h(2, 2);
    // gradient writes into the matrix it is given and returns a reference to that same matrix.
    EXPECT_EQ(&d.gradient(point(1, 2), g), &g);
    matrix direct(2, 1);
    EXPECT_EQ(d.gradient(point(1, 2), g).get(2, 1), bisquare->gradient(point(1, 2), direct).get(2, 1));
    EXPECT_EQ(d.hessian(point(1, 2), h).get(1, 2), -32);
    EXPECT_EQ(d.level_roots(0, 22).ends, 2);
}

TEST(FunctionCatalogue, EvaluationThroughTheDescriptorStopsAtAFault) {
    // Far out the terms overflow, and infinities of opposite signs then
    // meet: an overflow or an invalid operation, never a silent NaN.
    for (int index = 0; index < function_count; ++index) {
        auto f = create_function(function_kinds[index]);
        const function_descriptor d = f->describe();
        // Squaring either coordinate gives about 1e6000, which overflows, so every function's
        // value must raise a float fault.
        const matrix far = point(1e3000L, -1e3000L);
        matrix g(2, 1), h(2, 2);
        // Clears the fault flags first, so each expected e_float comes from this evaluation.
        clear_float_faults();
        EXPECT_THROW(d.value(far), e_float) << index;
        if (index != 0) {  // the quadratic's derivatives are linear and constant
            EXPECT_THROW(d.gradient(far, g), e_float) << index;
            EXPECT_THROW(d.hessian(far, h), e_float) << index;
        }
    }
    auto rosenbrock = create_function(function_kind::rosenbrock);
    // For Rosenbrock with x2 = 0, 100 x1^4 at x1 = 1e3000 overflows, so the fault must be
    // e_overflow specifically; at 1e100, x1^4 is about 1e400, and the test expects that to stay in
    // range.
    EXPECT_THROW(rosenbrock->describe().value(point(1e3000L, 0)), e_overflow);
    EXPECT_NO_THROW(rosenbrock->describe().value(point(1e100L, 0)));
}

struct value_case {
    function_kind function;
    long double x1, x2;
    long double value;
    long double g1, g2;
};

TEST(Functions, KnownValuesAndGradients) {
    // b1 and b2 are the biquadratic's minimizers; the table expects -28 at all four sign
    // combinations.
    const long double b1 = std::pow(5.0L, 0.25L), b2 = std::pow(20.0L, 0.25L);
    // Solving the quadratic's rows gives f = 6x1^2 - 4x1x2 + 3x2^2 + 4 root5 x1 + 8 root5 x2 + 22.
    // At (1,1), g1 = 12 - 4 + 4 root5. Rosenbrock at (-1,2) is (1+1)^2 + 100(2-1)^2 = 104, with g1
    // = -4 + 400 = 396.
    const value_case cases[] = {
        {function_kind::quadratic, 0, 0, 22, 4 * root5, 8 * root5},
        {function_kind::quadratic, 1, 1, 6 - 4 + 3 + 12 * root5 + 22, 8 + 4 * root5, 2 + 8 * root5},
        {function_kind::quadratic, -root5, -2 * root5, -28, 0, 0},
        {function_kind::biquadratic, 0, 0, 22, 0, 0},
        {function_kind::biquadratic, b1, b2, -28, 0, 0},
        {function_kind::biquadratic, -b1, b2, -28, 0, 0},
        {function_kind::biquadratic, b1, -b2, -28, 0, 0},
        {function_kind::biquadratic, -b1, -b2, -28, 0, 0},
        {function_kind::rosenbrock, 1, 1, 0, 0, 0},
        {function_kind::rosenbrock, 0, 0, 1, -2, 0},
        {function_kind::rosenbrock, -1, 2, 104, 396, 200},
    };
    for (const auto& c : cases) {
        auto f = create_function(c.function);
        const matrix p = point(c.x1, c.x2);
        // The tolerance is relative for large values and absolute below 1; for 104 it is 1.04e-15.
        const long double scale = std::max(1.0L, std::fabs(c.value));
        EXPECT_NEAR(double(f->value(p)), double(c.value), double(1e-17L * scale))
            << index_of(c.function) << " at " << double(c.x1) << "," << double(c.x2);
        matrix g(2, 1);
        f->gradient(p, g);
        EXPECT_NEAR(double(g.get(1, 1)), double(c.g1), 1e-16) << index_of(c.function);
        EXPECT_NEAR(double(g.get(2, 1)), double(c.g2), 1e-16) << index_of(c.function);
    }
}

TEST(Functions, KnownMinimaAndHessian) {
    auto square = create_function(function_kind::quadratic);
    EXPECT_NEAR(double(square->get_solution().x1), double(-root5), 1e-18);
    EXPECT_NEAR(double(square->get_solution().x2), double(-2 * root5), 1e-18);
    EXPECT_EQ(square->coefficients().size(), 6u);
    EXPECT_EQ(square->coefficients()[3], root5 * 4);

    auto bisquare = create_function(function_kind::biquadratic);
    EXPECT_EQ(bisquare->coefficients()[3], -root5 * 4);
    EXPECT_EQ(bisquare->coefficients()[4], -root5 * 8);

    auto rosenbrock = create_function(function_kind::rosenbrock);
    EXPECT_EQ(rosenbrock->get_solution().x1, 1);
    EXPECT_EQ(rosenbrock->get_solution().x2, 1);
    matrix h(2, 2);
    rosenbrock->hessian(point(1, 1), h);
    // At (1,1), h11 = 2 - 400(x2 - 3x1^2) = 2 + 800 = 802, h12 = -400 x1 = -400, and h22 = 200.
    EXPECT_EQ(h.get(1, 1), 802);
    EXPECT_EQ(h.get(1, 2), -400);
    EXPECT_EQ(h.get(2, 1), -400);
    EXPECT_EQ(h.get(2, 2), 200);
}

// Derivatives against central differences with the step
// cbrt(epsilon) * max(1, |x|), over a grid of points.
TEST(Functions, DerivativesMatchCentralDifferences) {
    // A step of cbrt(epsilon) balances the h^2 truncation of a central difference against its
    // epsilon/h rounding.
    const long double eps_root = std::cbrt(std::numeric_limits<long double>::epsilon());
    for (int index = 0; index < function_count; ++index) {
        auto f = create_function(function_kinds[index]);
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                // The grid covers x1 from -2.9 to 3.1 and x2 from -3.05 to 2.95 in steps of 0.75,
                // with no coordinate exactly zero.
                const long double x[2] = {i * 0.75L + 0.1L, j * 0.75L - 0.05L};
                matrix g(2, 1), h(2, 2);
                f->gradient(point(x[0], x[1]), g);
                f->hessian(point(x[0], x[1]), h);
                for (int k = 0; k < 2; ++k) {
                    const long double step = eps_root * std::max(1.0L, std::fabs(x[k]));
                    long double lo[2] = {x[0], x[1]}, hi[2] = {x[0], x[1]};
                    lo[k] -= step;
                    hi[k] += step;
                    const long double dv =
                        (value_at(*f, hi[0], hi[1]) - value_at(*f, lo[0], lo[1])) / (2 * step);
                    EXPECT_NEAR(double(g.get(k + 1, 1)), double(dv), 1e-7 * std::max(1.0L, std::fabs(dv)))
                        << "function " << index << " d/dx" << k + 1 << " at " << double(x[0]) << ","
                        << double(x[1]);
                    matrix g_lo(2, 1), g_hi(2, 1);
                    f->gradient(point(lo[0], lo[1]), g_lo);
                    f->gradient(point(hi[0], hi[1]), g_hi);
                    for (int r = 1; r <= 2; ++r) {
                        // Column k+1 of the Hessian is the difference of gradient row r taken
                        // along x(k+1).
                        const long double dg = (g_hi.get(r, 1) - g_lo.get(r, 1)) / (2 * step);
                        EXPECT_NEAR(double(h.get(r, k + 1)), double(dg), 1e-7 * std::max(1.0L, std::fabs(dg)))
                            << "function " << index << " H(" << r << "," << k + 1 << ") at " << double(x[0])
                            << "," << double(x[1]);
                    }
                }
                // Symmetry is required exactly, not within a tolerance.
                EXPECT_EQ(h.get(1, 2), h.get(2, 1));
            }
    }
}

// Every root the solver returns satisfies f(x1, root) = level.
TEST(Functions, LevelRootsSatisfyTheLevelEquation) {
    const long double levels[] = {-27.9L, -20, -5, 0, 1e-3L, 0.5L, 1, 22, 40, 300, 5000};
    // Counts the roots checked per function; the closing check needs more than 100 each, so the
    // test cannot pass with no roots found.
    int roots_seen[function_count] = {};
    for (int index = 0; index < function_count; ++index) {
        auto f = create_function(function_kinds[index]);
        for (int i = -40; i <= 40; ++i) {
            const long double x1 = i * 0.1L;
            for (long double level : levels) {
                level_solution r;
                try {
                    r = f->level_roots(x1, level);
                } catch (const e_function_description&) {
                    continue;  // a non-zero double root of the biquadratic
                }
                ASSERT_GE(r.count, 0);
                ASSERT_LE(r.count, 2);
                // roots are 1-based, and only the first count entries are meaningful.
                for (int k = 1; k <= r.count; ++k) {
                    ++roots_seen[index];
                    const long double v = value_at(*f, x1, r.roots[k]);
                    EXPECT_NEAR(double(v), double(level), double(1e-14L * std::max(1.0L, std::fabs(level))))
                        << "function " << index << " x1 " << double(x1) << " root " << double(r.roots[k]);
                    if (index == 1) {
                        EXPECT_GE(r.roots[k], 0) << "the biquadratic reports non-negative roots";
                    }
                }
            }
        }
    }
    for (int count : roots_seen) EXPECT_GT(count, 100);
}

TEST(Functions, QuadraticLevelRoots) {
    auto f = create_function(function_kind::quadratic);
    // At x1 = 0 the level equation is 3t^2 + 8 root5 t = 0, so its roots are 0 and -8 root5 / 3,
    // with 0 reported first.
    level_solution r = f->level_roots(0, 22);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.ends, 2);
    EXPECT_EQ(r.roots[1], 0);
    EXPECT_NEAR(double(r.roots[2]), double(-8 * root5 / 3), 1e-18);
    // -100 lies below the minimum -28, so there is no root, yet ends stays 2 for the quadratic.
    r = f->level_roots(0, -100);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.ends, 2);
}

TEST(Functions, BiquadraticLevelRoots) {
    auto f = create_function(function_kind::biquadratic);
    level_solution r = f->level_roots(0, 22);  // 3t^2 - 8 sqrt5 t = 0
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.ends, 2);
    EXPECT_NEAR(double(r.roots[1]), double(std::sqrt(8 * root5 / 3)), 1e-18);
    EXPECT_EQ(r.roots[2], 0);

    // -29 is one below the minimum -28.
    r = f->level_roots(0, -29);  // below the minimum
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.ends, 0);

    // 3t^2 - 8 root5 t - 8 = 0 has a root product of -8/3, so only one t is positive and it yields
    // x2 = sqrt(t).
    r = f->level_roots(0, 30);  // t roots of opposite signs: only the larger one
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.ends, 1);
    EXPECT_GT(r.roots[1], 0);
}

// f = x1^4 + x2^4 - c x2^2 with integer coefficients, so that the level
// equation in t = x2^2 can have an exact double root.
class integer_bisquare : public biquadratic_function {
public:
    // The coefficient order is x1-square, cross, x2-square, x1, x2 and constant. That order
    // matches coefficients()[3] and [4] holding the linear terms in the tests above.
    explicit integer_bisquare(long double c) { coefficients_ = {1, 0, 1, 0, -c, 0}; }
};

TEST(Functions, BiquadraticDoubleRootInTheSquare) {
    // t^2 - 4t + 4 = 0 at x1 = 0, level -4: t = 2, a tangency the solver does not handle.
    integer_bisquare tangent(4);
    try {
        // At x1 = 0, t^2 - 4t = -4 becomes (t - 2)^2 = 0, a double root in t, which must throw
        // e_function_description.
        tangent.level_roots(0, -4);
        FAIL() << "no exception";
    } catch (const e_function_description& e) {
        EXPECT_STREQ(e.what(), "Неизвестное решение!");
    }
    // t^2 = 0 at x1 = 0, level 0: the single root x2 = 0.
    integer_bisquare flat(0);
    // With c = 0 the equation is t^2 = 0: one root x2 = 0, and ends is 0 here.
    const level_solution r = flat.level_roots(0, 0);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.roots[1], 0);
    EXPECT_EQ(r.ends, 0);
}

TEST(Functions, RosenbrockLevelRoots) {
    auto f = create_function(function_kind::rosenbrock);
    // At x1 = 1, 100(x2 - 1)^2 = 0 has the double root 1, reported once.
    level_solution r = f->level_roots(1, 0);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.roots[1], 1);
    EXPECT_EQ(r.ends, 2);
    // At x1 = 0 the value is 1 + 100 x2^2, which is never below 1, so level 0.5 has no root.
    r = f->level_roots(0, 0.5L);
    EXPECT_EQ(r.count, 0);
}

TEST(Functions, SolveQuadratic) {
    struct quadratic_case {
        long double a, b, c;
        int count;
        long double y1, y2;
    };
    // Expected results: a = b = 0 returns -1 and leaves y1 and y2 at 99. a = 0 gives the linear
    // root -c/b = -2. (1,2,1) gives the double root -1 once. (1,0,1) has no real root. For a = -1
    // the roots come out as 1 then 2, the reverse of the a > 0 order.
    const quadratic_case cases[] = {
        {0, 0, 5, -1, 99, 99},  // degenerate: roots untouched
        {0, 2, 4, 1, -2, 99},  {1, 2, 1, 1, -1, 99},
        {1, 0, 1, 0, 99, 99},  {1, -3, 2, 2, 2, 1},  // larger root first for a > 0
        {-1, 3, -2, 2, 1, 2},
    };
    for (const auto& c : cases) {
        long double y1 = 99, y2 = 99;
        EXPECT_EQ(solve_quadratic(c.a, c.b, c.c, y1, y2), c.count)
            << double(c.a) << " " << double(c.b) << " " << double(c.c);
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(y2, c.y2);
    }
    long double y1 = 0, y2 = 0;
    // A NaN coefficient must report no roots.
    EXPECT_EQ(solve_quadratic(1, std::numeric_limits<long double>::quiet_NaN(), 1, y1, y2), 0);
}

}  // namespace
}  // namespace contourlab
