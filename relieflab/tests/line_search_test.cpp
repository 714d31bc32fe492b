#include <cmath>

#include <gtest/gtest.h>

#include "numeric/line_search.h"
#include "numeric/step_log.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

// f = x1^2 + x2^2, searched along x1 from (-m, 0): the minimum lies at step m.
class LineSearchTest : public testing::NumericState {
protected:
    void SetUp() override {
        problem.function = function_kind::quadratic;
        problem.coefficients.quadratic = {1, 1, 0, 0, 0, 0};
    }
    // The search of `kind` from x along d.
    double search(line_search_kind kind, const fixed_vector& x, const fixed_vector& d) {
        problem.line_search = kind;
        return line_search(f, x, d, 0.0, 1.0);
    }
    double along(line_search_kind kind, double minimum_at) {
        return search(kind, make_vector(2, -minimum_at, 0), make_vector(2, 1, 0));
    }
};

constexpr line_search_kind sequential = line_search_kind::sequential;
constexpr line_search_kind uniform = line_search_kind::uniform;
constexpr line_search_kind dichotomy = line_search_kind::dichotomy;

struct SearchCase {
    const char* name;
    line_search_kind kind;
    double minimum_at;  // step length of the minimum along the direction
    double expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchCases : public LineSearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCases, StepLength) {
    const SearchCase& c = GetParam();
    EXPECT_NEAR(along(c.kind, c.minimum_at), c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchCases,
                         ::testing::Values(
                             // 1/0.001 truncates to 999 in extended precision: a value that keeps
                             // falling over [0, 1] gives 999 steps, not 1000.
                             SearchCase{"SequentialKeepsFalling", sequential, 10.0, 0.999},
                             SearchCase{"SequentialRisesAtOnce", sequential, 0.0, 0.001},
                             SearchCase{"SequentialInside", sequential, 0.3037, 0.304},
                             // The fine walk runs from 99 h to 990 h when the 99 coarse steps see
                             // no rise, and gives h when it sees none either.
                             SearchCase{"UniformKeepsFalling", uniform, 10.0, 0.001},
                             SearchCase{"UniformMinimumBeyondTheFineWalk", uniform, 0.9993, 0.001},
                             // Rise in the first coarse step: M = 0, one pass comparing x with x.
                             SearchCase{"UniformRisesAtOnce", uniform, 0.0, 0.001},
                             SearchCase{"UniformInside", uniform, 0.3037, 0.304},
                             SearchCase{"UniformInsideSecondCoarseStep", uniform, 0.0137, 0.014},
                             // 10 halvings bring [0, 1] to 1/1024 < 0.001; the midpoint is returned.
                             SearchCase{"DichotomyMinimumAtZero", dichotomy, 0.0, 1.0 / 2048},
                             SearchCase{"DichotomyMinimumAtOne", dichotomy, 1.0, 1.0 - 1.0 / 2048},
                             SearchCase{"DichotomyInside", dichotomy, 0.3, 0.30029296875},
                             SearchCase{"UnknownKind", line_search_kind(3), 0.3, 0.0}),
                         [](const ::testing::TestParamInfo<SearchCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LineSearchTest, DichotomyTiesMoveTheLowerEnd) {
    const fixed_vector zero = make_vector(2, 0, 0);
    EXPECT_EQ(search(dichotomy, make_vector(2, 1, 1), zero), 1.0 - 1.0 / 2048);
}

TEST_F(LineSearchTest, StepSettingOfTheChosenKind) {
    problem.line_search_steps = {0.01, 0.001, 0.001};
    EXPECT_NEAR(along(sequential, 10.0), 0.99, 1e-12);  // trunc(1/0.01) = 99 in extended precision
    problem.line_search_steps = {0.001, 0.001, 0.1};
    EXPECT_NEAR(along(dichotomy, 0.0), 1.0 / 32, 1e-15);  // halve while the interval is >= 0.1
}

TEST_F(LineSearchTest, UnreachableDichotomyToleranceEnds) {
    // m - delta and m + delta round to m: every comparison is a tie, which
    // moves the lower end until the interval cannot shrink any more.
    for (double delta : {0.0, 1e-300}) {
        problem.line_search_steps[2] = delta;
        EXPECT_EQ(along(dichotomy, 0.25), 1.0) << delta;
    }
    problem.line_search_steps[2] = -1.0;
    const double s = along(dichotomy, 0.25);
    EXPECT_TRUE(s >= 0.0 && s <= 1.0) << s;
}

TEST_F(LineSearchTest, DegenerateStepsGiveAResult) {
    for (double h : std::initializer_list<double>{0.0, -0.5, NAN, INFINITY, 5.0}) {
        problem.line_search_steps = {h, h, 0.001};
        const double s0 = along(sequential, 0.3), s1 = along(uniform, 0.3);
        // No walk is possible: the searches fall back to one step of h.
        EXPECT_TRUE(s0 == h || (std::isnan(h) && std::isnan(s0))) << h;
        EXPECT_TRUE(s1 == h || (std::isnan(h) && std::isnan(s1))) << h;
    }
}

// A step is refused when it is not a positive number, or when a walking
// search's step lies below its stated limit (by however little: 0.00095 for
// the uniform search, whose walk would still fit); the dichotomy takes any
// positive tolerance.
struct StepCase {
    line_search_kind kind;
    double step;
    bool usable;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "kind " << row_of(c.kind) << " step " << c.step; }

class LineSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(LineSteps, RefusedWhenTheSearchCannotUseThem) {
    const StepCase& c = GetParam();
    EXPECT_EQ(line_step_problem(c.kind, c.step).empty(), c.usable);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineSteps,
    ::testing::Values(StepCase{sequential, 0.001, true}, StepCase{sequential, min_walk_step[0], true},
                      StepCase{sequential, 0.9 * min_walk_step[0], false}, StepCase{sequential, 1e-12, false},
                      StepCase{uniform, 0.001, true}, StepCase{uniform, min_walk_step[1], true},
                      StepCase{uniform, 0.9 * min_walk_step[1], false}, StepCase{dichotomy, 1e-12, true},
                      StepCase{sequential, std::nextafter(min_walk_step[0], 0.0), false},
                      StepCase{uniform, std::nextafter(min_walk_step[1], 0.0), false},
                      StepCase{uniform, 0.00095, false}, StepCase{sequential, 0.0, false},
                      StepCase{uniform, -0.001, false}, StepCase{dichotomy, 0.0, false},
                      StepCase{dichotomy, NAN, false}, StepCase{sequential, INFINITY, false}));

TEST_F(LineSearchTest, WalksStopAfterTheirBound) {
    // A step of 1e-9 along a falling direction would walk 10^9 points; the
    // walk ends after max_walk_points of them.
    problem.line_search_steps[0] = 1e-9;
    EXPECT_NEAR(along(sequential, 10.0), max_walk_points * 1e-9, 1e-15);
}

// With the linear constraint x1 - 0.5 (multiplier 1) the residual along -x1
// from the origin is 5 t^2 - 3 t + 1.25, lowest at t = 0.3, while f = t^2
// rises at once.
class ConstrainedLineSearch : public LineSearchTest {
protected:
    void SetUp() override {
        LineSearchTest::SetUp();
        constraints.active = linear_flag;
        constraints.is_equality[linear_slot] = 1;
        constraints.linear = {1, 0, -0.5, 0};
        x_ = constraint_setup(constraints, make_vector(2, 0, 0), layout);
        d_ = make_vector(3, -1, 0);
    }
    fixed_vector x_, d_;
};

TEST_F(ConstrainedLineSearch, WalkingSearchesCompareTheResidual) {
    EXPECT_NEAR(search(sequential, x_, d_), 0.3, 1e-12);
    EXPECT_NEAR(search(uniform, x_, d_), 0.3, 1e-12);
}

TEST_F(ConstrainedLineSearch, DichotomyComparesTheFunction) {
    EXPECT_EQ(search(dichotomy, x_, d_), 1.0 / 2048);
}

TEST_F(ConstrainedLineSearch, MultiplierMovesInThePackedLayout) {
    // Only the multiplier moves. While the constraint holds R = (1 + lambda)^2:
    // from lambda = 1 it falls over the whole interval toward -1 and rises at
    // once toward +1.
    const fixed_vector along_lambda = [] {
        fixed_vector d;
        d.count = 3;
        d(3) = -1;
        return d;
    }();
    x_(1) = 0.5 - 1e-9;  // keeps the constraint nearly satisfied
    EXPECT_NEAR(search(sequential, x_, along_lambda), 0.999, 1e-12);
    EXPECT_NEAR(search(sequential, x_, vec_scale(along_lambda, -1)), 0.001, 1e-12);
}

using StepLogTest = testing::NumericState;

TEST_F(StepLogTest, ClearZeroesEveryRecordButNotTheSimplices) {
    log.records[0] = {1, 2, 3, 4, note_start};
    log.records[step_log_size - 1] = {5, 6, 7, 8, note_reduction};
    for (int i = 0; i <= 77; ++i) log.record_counts[i] = {i, 11, 12};  // a run of 77 steps
    log.counts = {19, 20, 21};
    log.step_count = 77;
    log.simplex_count = 3;
    log.simplices.resize(3);
    log.simplices[2][1] = make_vector(2, 9, 9);
    log.clear();
    EXPECT_EQ(log.step_count, 0);
    EXPECT_EQ(log.simplex_count, 0);
    EXPECT_EQ(log.counts, eval_counts{});
    for (const step_record& r : log.records) {
        ASSERT_EQ(r.x1, 0.0);
        ASSERT_EQ(r.x2, 0.0);
        ASSERT_EQ(r.f, 0.0);
        ASSERT_EQ(r.grad_norm, 0.0);
        ASSERT_TRUE(r.note.empty());
    }
    for (int i = 0; i <= 77; ++i) ASSERT_EQ(log.record_counts[i], eval_counts{}) << i;
    EXPECT_EQ(log.simplices[2][1](1), 9.0);
}

}  // namespace
}  // namespace relieflab
