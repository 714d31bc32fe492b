// Level-line tracing: the double-ended point list, the threading of one
// column's roots into a line, and the sampler's settings, walk and faults.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "plot/level_line.h"
#include "plot/level_lines_builder.h"
#include "plot/point_chain.h"

namespace contourlab {
namespace {

std::vector<plot_point> points_of(const point_chain& list) {
    return {list.points().begin(), list.points().end()};
}

// ---------------------------------------------------------------- point_chain

TEST(PointChain, BothEndsKeepDrawingOrderAcrossGrowth) {
    point_chain list;
    plot_point p{};
    EXPECT_FALSE(list.rewind());
    EXPECT_FALSE(list.first(p));
    EXPECT_FALSE(list.last(p));
    EXPECT_FALSE(list.next(p));

    // Alternate ends far past any initial room: head -1..-n, tail 0..n-1.
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        list.append({static_cast<long double>(i), 0});
        list.prepend({static_cast<long double>(-i - 1), 0});
    }
    ASSERT_EQ(list.count(), 2u * n);
    ASSERT_TRUE(list.first(p));
    EXPECT_EQ(p.x1, -n);
    ASSERT_TRUE(list.last(p));
    EXPECT_EQ(p.x1, n - 1);

    ASSERT_TRUE(list.rewind());
    long double expected = -n;
    int read = 0;
    while (list.next(p)) {
        ASSERT_EQ(p.x1, expected) << "at " << read;
        expected += 1;
        ++read;
    }
    EXPECT_EQ(read, 2 * n);

    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_FALSE(list.rewind());
}

TEST(PointChain, CopiesAreIndependentAndKeepTheCursor) {
    point_chain a;
    a.reserve(4, 4);
    for (int i = 0; i < 5; ++i) a.append({static_cast<long double>(i), 1});
    a.rewind();
    plot_point p{};
    a.next(p);
    a.next(p);
    point_chain b(a);
    a.prepend({-1, 1});
    ASSERT_TRUE(b.next(p));
    EXPECT_EQ(p.x1, 2);
    EXPECT_EQ(b.count(), 5u);
    EXPECT_EQ(a.count(), 6u);
}

// ------------------------------------------------------------- level_line

level_solution roots(int count, long double r1 = 0, long double r2 = 0, int ends = 2) {
    level_solution r;
    r.count = static_cast<std::int8_t>(count);
    r.roots[1] = r1;
    r.roots[2] = r2;
    r.ends = static_cast<std::uint8_t>(ends);
    return r;
}

struct column {
    long double x1;
    level_solution r;
};

struct threading_case {
    const char* name;
    std::vector<column> columns;
    std::vector<plot_point> expected;  // head to tail
    bool empty;
};

TEST(LevelLine, ThreadsColumnsIntoOneChain) {
    const threading_case cases[] = {
        {"two roots per column: larger to the tail, smaller to the head; closed when they vanish",
         {{2, roots(0)}, {1, roots(2, 1, -1)}, {0, roots(2, 2, -2)}, {-1, roots(0)}},
         {{0, -2}, {1, -1}, {1, 1}, {0, 2}, {0, -2}},
         false},
        {"no closing when the function says the ends are not joined",
         {{1, roots(2, 1, -1, 0)}, {0, roots(0, 0, 0, 0)}},
         {{1, -1}, {1, 1}},
         false},
        {"one root after a column without roots goes to the tail whatever ends says",
         {{1, roots(0)}, {0.5L, roots(1, 3, 0, 0)}},
         {{0.5L, 3}},
         false},
        {"one root after roots: ends 0 prepends, 1 appends, 2 does both, 7 nothing",
         {{4, roots(1, 1)},
          {3, roots(1, 2, 0, 0)},
          {2, roots(1, 3, 0, 1)},
          {1, roots(1, 4, 0, 2)},
          {0, roots(1, 5, 0, 7)}},
         {{1, 4}, {3, 2}, {4, 1}, {2, 3}, {1, 4}},
         false},
        {"points all beyond half the side: the line counts as empty",
         {{0, roots(2, 6, -6)}, {-1, roots(2, 7, -7)}},
         {{-1, -7}, {0, -6}, {0, 6}, {-1, 7}},
         true},
        {"one root within the region is enough",
         {{0, roots(2, 6, -6)}, {-1, roots(2, 5, -7)}},
         {{-1, -7}, {0, -6}, {0, 6}, {-1, 5}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level_line line(10, 3);  // half side 5
        for (const auto& col : c.columns) line.add_roots(col.r, col.x1);
        const auto got = points_of(*line.get_line(0));
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x1, c.expected[i].x1) << "point " << i;
            EXPECT_EQ(got[i].x2, c.expected[i].x2) << "point " << i;
        }
        EXPECT_EQ(line.is_empty(), c.empty);
        EXPECT_EQ(line.line_count(), c.empty ? 0 : 1);
    }
}

TEST(LevelLine, UnhandledRootCountLeavesTheLineAsItWas) {
    level_line line(10, 0);
    EXPECT_TRUE(line.is_empty());
    EXPECT_EQ(line.get_line(1), nullptr);
    line.add_roots(roots(2, 1, -1), 0);
    for (int bad : {-1, 3}) {
        try {
            line.add_roots(roots(bad, 2, -2), 1);
            FAIL() << "count " << bad << " was accepted";
        } catch (const e_unhandled_root_count& e) {
            EXPECT_STREQ(e.what(), "Необрабатываемое количество корней!");
        }
        EXPECT_EQ(line.previous_count(), 2);
        EXPECT_EQ(line.get_line(0)->count(), 2u);
    }
    // The remembered count is still 2, so vanishing roots close the line.
    line.add_roots(roots(0), 2);
    EXPECT_EQ(line.get_line(0)->count(), 3u);
}

// A line of a fine grid must never move in memory while it grows: one move
// copies every point so far, far more work than a sweep does between two
// calls of the pending-events hook. Every column's two roots, the closing
// and the drawer's three completing points fit in the room reserved.
TEST(LevelLine, ReservedRoomHoldsAWholeSweepWithoutMoving) {
    const std::size_t columns = 1000;
    level_line line(10, 0);
    line.reserve_columns(columns);
    point_chain& points = *line.get_line(0);
    line.add_roots(roots(2, 1, -1), 0);
    const plot_point* const first_appended = &points.points().back();
    for (std::size_t i = 1; i < columns; ++i) line.add_roots(roots(2, 1, -1), -static_cast<long double>(i));
    line.add_roots(roots(0), -1000);  // closes
    points.prepend({0, 1});
    points.prepend({0, 2});
    points.append({0, 3});
    ASSERT_EQ(points.count(), 2 * columns + 4);
    // Two completing points and a root of each column lie before it.
    EXPECT_EQ(&points.points()[columns + 2], first_appended);
}

// -------------------------------------------------------- level_lines_builder

// f = x1^2 + x2^2 with its exact roots: circles about the origin.
struct circle_function {
    int calls_to_value = 0;
    std::uint8_t traits = 0;
    long double gradient_factor = 2;  // 0 makes the gradient vanish
    int degenerate_after = -1;        // level_roots says -1 from this level on (0-based)
    int levels_seen = 0;
    long double last_level = std::numeric_limits<long double>::quiet_NaN();
    std::size_t columns_solved = 0;  // calls of level_roots

    function_descriptor describe() {
        function_descriptor d;
        d.value = [this](const matrix& p) {
            ++calls_to_value;
            return p.get(1, 1) * p.get(1, 1) + p.get(2, 1) * p.get(2, 1);
        };
        d.level_roots = [this](long double x1, long double level) {
            ++columns_solved;
            if (level != last_level) {
                last_level = level;
                ++levels_seen;
            }
            level_solution r;
            r.ends = 2;
            if (degenerate_after >= 0 && levels_seen > degenerate_after) {
                r.count = -1;
                return r;
            }
            const long double t = level - x1 * x1;
            if (t > 0) {
                r.count = 2;
                r.roots[1] = std::sqrt(t);
                r.roots[2] = -std::sqrt(t);
            } else if (t == 0) {
                r.count = 1;
            }
            return r;
        };
        d.gradient = [this](const matrix& p, matrix& g) -> matrix& {
            g.set(1, 1, gradient_factor * p.get(1, 1));
            g.set(2, 1, gradient_factor * p.get(2, 1));
            return g;
        };
        d.traits = traits;
        d.solution = {0, 0};
        return d;
    }
};

// Region 4 (abscissae -2 .. 2 by 0.5), 4 level steps (walk step 1).
void small_settings(level_lines_builder& p) {
    p.set_area_size(4);
    p.set_grid_size(8);
    p.set_level_steps(4);
    p.set_offset(0, 0);
}

// Region 15 about the origin, as the program's settings, with a grid and a
// number of level steps of the test's own.
void region_15(level_lines_builder& p, const function_descriptor& f, std::int32_t grid,
               std::int32_t level_steps) {
    p.set_function(f);
    p.set_area_size(15);
    p.set_grid_size(grid);
    p.set_level_steps(level_steps);
}

TEST(LevelLinesBuilder, CirclesOnASmallGrid) {
    circle_function f;
    level_lines_builder p;
    p.set_function(f.describe());
    small_settings(p);
    ASSERT_TRUE(p.produce());
    EXPECT_FALSE(p.dirty());

    const auto xs = p.abscissae();
    ASSERT_EQ(xs.size(), 9u);
    EXPECT_EQ(xs.front(), -2);
    EXPECT_EQ(xs.back(), 2);

    // Walk: (1, 1) gives level 2; one step of length 1 outward gives the
    // circle of radius sqrt(2) + 1, which still cuts the region; the next,
    // of radius sqrt(2) + 2, has no root with |x2| <= 2 and ends the walk.
    ASSERT_EQ(p.lines().size(), 2u);
    const auto& inner = *p.lines()[0];
    EXPECT_EQ(inner.level(), 2);
    const long double r = std::sqrt(1.75L);
    const std::vector<plot_point> expected = {
        {-1, -1}, {-0.5L, -r}, {0, -std::sqrt(2.0L)}, {0.5L, -r}, {1, -1},
        {1, 1},   {0.5L, r},   {0, std::sqrt(2.0L)},  {-0.5L, r}, {-1, 1},
        {-1, -1}};
    const auto got = points_of(*inner.get_line(0));
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x1, expected[i].x1, 1e-15) << i;
        EXPECT_NEAR(got[i].x2, expected[i].x2, 1e-15) << i;
    }

    const long double radius = std::sqrt(2.0L) + 1;
    EXPECT_NEAR(p.lines()[1]->level(), radius * radius, 1e-15);
    EXPECT_EQ(p.lines()[1]->get_line(0)->count(), 18u);  // open: two roots in all 9 columns
}

TEST(LevelLinesBuilder, MirroredSamplingCoversTheLeftHalf) {
    struct sampling_case {
        std::int32_t grid;
        long double offset_x1;
        std::size_t count;
        long double last;
    };
    const sampling_case cases[] = {
        {8, 0, 5, -2},          // 0, -0.5, ..., -2
        {7, 0, 4, -12.0L / 7},  // 7 div 2 + 1 abscissae, step 4/7
        {8, -1, 7, -3},         // the offset adds whole steps ...
        {8, 1, 3, -1},          // ... or removes them
        {8, 0.25L, 5, -2},      // half a step rounds to even: nothing
        {8, 0.75L, 3, -1},      // one and a half steps round to two
        {8, 5, 0, 0},           // the region lies right of the axis: nothing sampled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid << " offset " << c.offset_x1);
        circle_function f;
        f.traits = trait_mirror_x1;
        level_lines_builder p;
        p.set_function(f.describe());
        small_settings(p);
        p.set_grid_size(c.grid);
        p.set_offset(c.offset_x1, 0);
        ASSERT_TRUE(p.produce());
        const auto xs = p.abscissae();
        ASSERT_EQ(xs.size(), c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(xs.front(), 0);
        EXPECT_NEAR(xs.back(), c.last, 1e-15);
    }
}

TEST(LevelLinesBuilder, DefaultSamplingIsARunningSum) {
    for (std::uint8_t traits : {std::uint8_t{0}, std::uint8_t{trait_mirror_x1}}) {
        circle_function f;
        f.traits = traits;
        level_lines_builder p;
        region_15(p, f.describe(), 10000, 30);
        ASSERT_TRUE(p.produce());
        const auto xs = p.abscissae();
        const bool mirrored = traits != 0;
        ASSERT_EQ(xs.size(), mirrored ? 5001u : 10001u);
        EXPECT_EQ(xs.front(), mirrored ? 0 : -7.5L);
        EXPECT_NEAR(xs.back(), mirrored ? -7.5L : 7.5L, 1e-12);
        long double x = xs.front();
        const long double h = (mirrored ? -15.0L : 15.0L) / 10000;
        for (std::size_t i = 1; i < xs.size(); ++i) {
            x += h;
            ASSERT_EQ(xs[i], x) << i;
        }
    }
}

TEST(LevelLinesBuilder, NotReadyChangesNothing) {
    circle_function f;
    level_lines_builder p;
    small_settings(p);
    EXPECT_FALSE(p.ready());
    EXPECT_FALSE(p.produce());  // no function
    p.set_function(f.describe());
    ASSERT_TRUE(p.produce());
    const std::size_t lines = p.lines().size();

    struct zero_case {
        const char* name;
        void (*zero)(level_lines_builder&);
    };
    const zero_case cases[] = {
        {"area", [](level_lines_builder& q) { q.set_area_size(0); }},
        {"grid", [](level_lines_builder& q) { q.set_grid_size(0); }},
        {"level steps", [](level_lines_builder& q) { q.set_level_steps(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level_lines_builder q;
        q.set_function(f.describe());
        small_settings(q);
        c.zero(q);
        EXPECT_FALSE(q.ready());
        EXPECT_FALSE(q.produce());
        EXPECT_TRUE(q.dirty());
        EXPECT_TRUE(q.lines().empty());
        EXPECT_TRUE(q.abscissae().empty());
    }
    EXPECT_EQ(p.lines().size(), lines);
}

TEST(LevelLinesBuilder, OnlyChangedSettingsMakeTheLinesStale) {
    circle_function f;
    level_lines_builder p;
    p.set_function(f.describe());
    small_settings(p);
    ASSERT_TRUE(p.produce());
    ASSERT_FALSE(p.lines().empty());

    small_settings(p);  // the same values again
    EXPECT_FALSE(p.dirty());
    EXPECT_FALSE(p.lines().empty());

    struct change_case {
        const char* name;
        void (*change)(level_lines_builder&, const function_descriptor&);
    };
    const change_case cases[] = {
        {"area", [](level_lines_builder& q, const function_descriptor&) { q.set_area_size(5); }},
        {"grid", [](level_lines_builder& q, const function_descriptor&) { q.set_grid_size(9); }},
        {"steps", [](level_lines_builder& q, const function_descriptor&) { q.set_level_steps(5); }},
        {"offset x1", [](level_lines_builder& q, const function_descriptor&) { q.set_offset(1, 0); }},
        {"offset x2", [](level_lines_builder& q, const function_descriptor&) { q.set_offset(0, 1); }},
        {"same function", [](level_lines_builder& q, const function_descriptor& d) { q.set_function(d); }},
    };
    const function_descriptor d = f.describe();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        small_settings(p);
        ASSERT_TRUE(p.produce());
        c.change(p, d);
        EXPECT_TRUE(p.dirty());
        EXPECT_TRUE(p.lines().empty());
    }
}

TEST(LevelLinesBuilder, CancelKeepsTheLinesSoFarAsCurrent) {
    circle_function f;
    level_lines_builder p;
    p.set_function(f.describe());
    p.set_area_size(4);
    p.set_grid_size(8);
    p.set_level_steps(40);  // many levels
    int calls = 0;
    p.set_pending_events_hook([&] {
        if (++calls == 3) p.request_cancel();  // pressed while the third level is prepared
    });
    ASSERT_TRUE(p.produce());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(p.lines().size(), 3u);
    EXPECT_FALSE(p.dirty());

    // A new computation starts uncancelled.
    p.set_pending_events_hook({});
    p.set_offset(0.5L, 0);
    ASSERT_TRUE(p.produce());
    EXPECT_FALSE(p.cancel_requested());
    EXPECT_GT(p.lines().size(), 3u);
}

// A grid far finer than the default: the hook comes within every level, at
// most columns_per_event columns apart, and a cancel there stops the sweep
// at once and drops the unfinished level.
TEST(LevelLinesBuilder, LongLevelsLetEventsThroughAndStopAtOnce) {
    const std::size_t interval = level_lines_builder::columns_per_event;
    const auto fine = static_cast<std::int32_t>(interval * 3 + 1000);  // 3 calls within each level
    circle_function f;
    level_lines_builder p;
    p.set_function(f.describe());
    small_settings(p);
    p.set_grid_size(fine);

    std::size_t at_last_call = 0, widest_gap = 0, calls = 0;
    p.set_pending_events_hook([&] {
        widest_gap = std::max(widest_gap, f.columns_solved - at_last_call);
        at_last_call = f.columns_solved;
        ++calls;
    });
    ASSERT_TRUE(p.produce());
    const std::size_t levels = p.lines().size() + 1;  // the last sweep finds nothing
    EXPECT_EQ(f.columns_solved, levels * p.abscissae().size());
    EXPECT_GE(calls, levels * 4);
    EXPECT_LE(widest_gap, interval);

    // Cancelled at the second call within the second level.
    circle_function g;
    level_lines_builder q;
    q.set_function(g.describe());
    small_settings(q);
    q.set_grid_size(fine);
    int calls_in_second = 0;
    std::size_t at_cancel = 0;
    q.set_pending_events_hook([&] {
        if (g.levels_seen == 2 && ++calls_in_second == 2) {
            q.request_cancel();
            at_cancel = g.columns_solved;
        }
    });
    ASSERT_TRUE(q.produce());
    EXPECT_EQ(calls_in_second, 2);
    EXPECT_EQ(g.columns_solved, at_cancel);  // not one column more
    ASSERT_EQ(q.lines().size(), 1u);         // the first level only
    EXPECT_FALSE(q.dirty());
}

// Discarding the map (a new function, a changed setting) gives back what a
// fine grid took: the lines, the abscissae and every buffer of the sweep.
TEST(LevelLinesBuilder, DiscardedLinesGiveTheirMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no malloc statistics";
#endif
    // Bytes handed out by malloc, from its heap and as mapped blocks.
    const auto held = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const auto function = create_function(function_kind::quadratic);
    level_lines_builder p;
    region_15(p, function->describe(), 1000000, 4);
    const std::size_t before = held();
    ASSERT_TRUE(p.produce());
    EXPECT_GT(held(), before + 1000000 * sizeof(long double));
    EXPECT_FALSE(p.lines().empty());

    p.set_function(function->describe());
    EXPECT_TRUE(p.lines().empty());
    EXPECT_TRUE(p.abscissae().empty());
    EXPECT_LT(held(), before + 64 * 1024);
}

// The size of a computation, found before it runs: the abscissae exactly,
// the levels as an upper bound that is not far above the real walk.
TEST(LevelLinesBuilder, MeasureBoundsTheWalkBeforeComputing) {
    struct size_case {
        function_kind function;
        std::int32_t grid;
        std::int32_t level_steps;
        std::size_t abscissae;
    };
    const size_case cases[] = {
        {function_kind::quadratic, 10000, 30, 10001},  {function_kind::biquadratic, 10000, 30, 5001},
        {function_kind::rosenbrock, 10000, 30, 10001}, {function_kind::quadratic, 500, 300, 501},
        {function_kind::rosenbrock, 99, 7, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << function_name(c.function) << " grid " << c.grid << " steps " << c.level_steps);
        const auto function = create_function(c.function);
        level_lines_builder p;
        region_15(p, function->describe(), c.grid, c.level_steps);
        const auto size = p.measure(100000);
        EXPECT_EQ(size.abscissae, c.abscissae);
        ASSERT_TRUE(p.produce());
        const std::size_t swept = p.lines().size() + 1;
        EXPECT_GE(size.levels, swept);
        EXPECT_LE(size.levels, 2 * swept + 2);
    }
}

TEST(LevelLinesBuilder, LimitsHoldBeforeAndDuringTheWalk) {
    const auto function = create_function(function_kind::rosenbrock);
    level_lines_builder p;
    region_15(p, function->describe(), 1000, 3000);
    EXPECT_EQ(p.measure(50).levels, 51u);  // goes on beyond the limit

    p.set_level_limit(50);
    try {
        p.produce();
        FAIL() << "no exception";
    } catch (const e_sampling_too_large& e) {
        EXPECT_EQ(e.which(), e_sampling_too_large::limit::levels);
    }
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.lines().size(), 50u);

    // Lines beyond their memory limit are of no use and are given back.
    p.set_level_limit(SIZE_MAX);
    p.set_line_memory_limit(100 * 1024);
    try {
        p.produce();
        FAIL() << "no exception";
    } catch (const e_sampling_too_large& e) {
        EXPECT_EQ(e.which(), e_sampling_too_large::limit::line_memory);
    }
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(p.lines().empty());
    EXPECT_TRUE(p.abscissae().empty());

    // Not ready: nothing to measure.
    level_lines_builder q;
    EXPECT_EQ(q.measure(50).levels, 0u);
}

TEST(LevelLinesBuilder, FaultsStopTheWalkAndKeepTheResultStale) {
    {
        SCOPED_TRACE("zero gradient");
        circle_function f;
        f.gradient_factor = 0;
        level_lines_builder p;
        p.set_function(f.describe());
        small_settings(p);
        EXPECT_THROW(p.produce(), e_zero_divide);
        EXPECT_TRUE(p.dirty());
        EXPECT_EQ(p.lines().size(), 1u);
    }
    {
        SCOPED_TRACE("degenerate level equation");
        circle_function f;
        f.degenerate_after = 1;
        level_lines_builder p;
        p.set_function(f.describe());
        small_settings(p);
        EXPECT_THROW(p.produce(), e_unhandled_root_count);
        EXPECT_TRUE(p.dirty());
        EXPECT_EQ(p.lines().size(), 1u);
    }
    {
        SCOPED_TRACE("more abscissae than the sampler holds");
        circle_function f;
        level_lines_builder p;
        p.set_function(f.describe());
        small_settings(p);
        p.set_grid_size(std::numeric_limits<std::int32_t>::max());
        EXPECT_THROW(p.produce(), e_sampling_too_large);
        EXPECT_TRUE(p.dirty());
    }
}

// The three test functions at the program's settings (a coarser grid): every
// point lies on its level, consecutive points come from the same or
// neighbouring abscissae, closed lines end where they start, and the walk
// starts one diagonal step beyond the minimum.
TEST(LevelLinesBuilder, TestFunctionLinesLieOnTheirLevels) {
    for (const function_kind kind : function_kinds) {
        SCOPED_TRACE(function_name(kind));
        const auto function = create_function(kind);
        level_lines_builder p;
        region_15(p, function->describe(), 1000, 30);
        ASSERT_TRUE(p.produce());
        ASSERT_GE(p.lines().size(), 5u);

        const point2 s = function->get_solution();
        matrix start(2, 1);
        start.set(1, 1, s.x1 + 0.5L);
        start.set(2, 1, s.x2 + 0.5L);
        EXPECT_EQ(p.lines().front()->level(), function->value(start));

        const long double h = 15.0L / 1000;
        matrix q(2, 1);
        for (const auto& line : p.lines()) {
            const long double level = line->level();
            const auto pts = line->get_line(0)->points();
            ASSERT_FALSE(pts.empty());
            bool inside = false;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                q.set(1, 1, pts[i].x1);
                q.set(2, 1, pts[i].x2);
                ASSERT_NEAR(function->value(q), level, 1e-9L * (1 + std::fabs(level)))
                    << "level " << static_cast<double>(level) << " point " << i;
                if (i > 0) {
                    ASSERT_LE(std::fabs(pts[i].x1 - pts[i - 1].x1), h * (1 + 1e-9L)) << i;
                }
                inside = inside || std::fabs(pts[i].x2) <= 7.5L;
            }
            EXPECT_TRUE(inside);
        }
    }
}

TEST(LevelLinesBuilder, InnerQuadraticEllipsesAreClosed) {
    const auto function = create_function(function_kind::quadratic);
    level_lines_builder p;
    region_15(p, function->describe(), 10000, 30);
    ASSERT_TRUE(p.produce());
    ASSERT_GE(p.lines().size(), 3u);
    // Levels rise outward.
    for (std::size_t i = 1; i < p.lines().size(); ++i)
        EXPECT_GT(p.lines()[i]->level(), p.lines()[i - 1]->level());
    plot_point head{}, tail{};
    const auto& innermost = *p.lines().front()->get_line(0);
    ASSERT_TRUE(innermost.first(head));
    ASSERT_TRUE(innermost.last(tail));
    EXPECT_EQ(head.x1, tail.x1);
    EXPECT_EQ(head.x2, tail.x2);
}

// ------------------------------------------------- regions and level spacings

// Every point of every line on its level; the line's points within (or,
// for a function mirrored in x2, mirrored into) the region's rows, and its
// abscissae, or their mirror images, within the region's columns.
void expect_lines_on_levels_in_region(const level_lines_builder& p, const objective_function& f,
                                      point2 centre, long double side) {
    const bool mirror_x1 = f.traits() & trait_mirror_x1, mirror_x2 = f.traits() & trait_mirror_x2;
    const long double half = side / 2, slack = side * 1e-9L;
    const auto within = [&](long double v, long double c, bool mirrored) {
        return std::fabs(v - c) <= half + slack || (mirrored && std::fabs(-v - c) <= half + slack);
    };
    matrix q(2, 1);
    for (const auto& line : p.lines()) {
        const long double level = line->level();
        bool inside = false;
        for (const plot_point& pt : line->get_line(0)->points()) {
            q.set(1, 1, pt.x1);
            q.set(2, 1, pt.x2);
            ASSERT_NEAR(f.value(q), level, 1e-9L * (1 + std::fabs(level))) << static_cast<double>(level);
            // Sampled abscissae, save the points the drawer adds on x1 = 0.
            if (pt.x1 != 0) ASSERT_TRUE(within(pt.x1, centre.x1, mirror_x1)) << static_cast<double>(pt.x1);
            inside = inside || within(pt.x2, centre.x2, mirror_x2);
        }
        EXPECT_TRUE(inside) << static_cast<double>(level);
    }
}

// A region about another centre: a zoomed or panned map. The biquadratic
// (mirrored both ways) is sampled on the image of the region that lies
// left of x1 = 0, reaching x1 = 0 or not.
TEST(LevelLinesBuilder, RegionsAboutACentreHoldExactLines) {
    struct region_case {
        const char* name;
        function_kind function;
        level_spacing spacing;
        point2 centre;
        long double side;
        std::size_t at_least;  // lines
    };
    const region_case cases[] = {
        {"quadratic about its minimum", function_kind::quadratic, level_spacing::walk, {-2.2L, -4.4L}, 2, 5},
        {"Rosenbrock's valley", function_kind::rosenbrock, level_spacing::logarithmic, {-0.5L, 0.5L}, 2, 5},
        {"biquadratic, the region across x1 = 0",
         function_kind::biquadratic,
         level_spacing::logarithmic,
         {0.5L, -1},
         3,
         5},
        {"biquadratic, the region right of x1 = 0",
         function_kind::biquadratic,
         level_spacing::logarithmic,
         {1.2L, 1.2L},
         1,
         5},
        {"biquadratic, the region left of x1 = 0 and below x2 = 0",
         function_kind::biquadratic,
         level_spacing::walk,
         {-1.3L, -1.9L},
         1.5L,
         3},
    };
    for (const region_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = create_function(c.function);
        level_lines_builder p;
        region_15(p, f->describe(), 2000, 30);
        p.set_area_size(c.side);
        p.set_centre(c.centre.x1, c.centre.x2);
        p.set_spacing(c.spacing);
        ASSERT_TRUE(p.produce());
        EXPECT_GE(p.lines().size(), c.at_least);
        expect_lines_on_levels_in_region(p, *f, c.centre, c.side);
    }
}

// The centre (0, 0) and the walk are the program's map: the same lines as
// never setting them, bit for bit.
TEST(LevelLinesBuilder, TheOriginalCentreAndWalkChangeNoPoint) {
    for (const function_kind kind : function_kinds) {
        SCOPED_TRACE(function_name(kind));
        const auto f = create_function(kind);
        level_lines_builder plain, centred;
        region_15(plain, f->describe(), 3000, 30);
        region_15(centred, f->describe(), 3000, 30);
        centred.set_spacing(level_spacing::logarithmic);
        centred.set_centre(1, 1);
        centred.set_centre(0, 0);
        centred.set_spacing(level_spacing::walk);
        ASSERT_TRUE(plain.produce());
        ASSERT_TRUE(centred.produce());
        ASSERT_EQ(plain.lines().size(), centred.lines().size());
        for (std::size_t i = 0; i < plain.lines().size(); ++i) {
            const auto a = plain.lines()[i]->get_line(0)->points();
            const auto b = centred.lines()[i]->get_line(0)->points();
            ASSERT_EQ(a.size(), b.size());
            // The ten bytes of each 80-bit value (not the padding after them).
            for (std::size_t k = 0; k < a.size(); ++k)
                ASSERT_TRUE(std::memcmp(&a[k].x1, &b[k].x1, 10) == 0 &&
                            std::memcmp(&a[k].x2, &b[k].x2, 10) == 0)
                    << "line " << i << " point " << k;
        }
    }
}

// Logarithmic levels: level_steps of them, rising, each ratio of F - F* the
// same; a level whose line misses the region is passed over, not the end.
TEST(LevelLinesBuilder, LogarithmicLevelsRiseByOneRatio) {
    const auto f = create_function(function_kind::rosenbrock);
    level_lines_builder p;
    region_15(p, f->describe(), 1000, 12);
    p.set_spacing(level_spacing::logarithmic);
    const std::vector<long double> levels = p.listed_levels();
    ASSERT_EQ(levels.size(), 12u);
    const long double lowest = 0;  // F* of Rosenbrock
    const long double ratio = (levels[1] - lowest) / (levels[0] - lowest);
    EXPECT_GT(ratio, 1);
    for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_NEAR((levels[i] - lowest) / (levels[i - 1] - lowest), ratio, 1e-9L * ratio) << i;
    ASSERT_TRUE(p.produce());
    EXPECT_EQ(p.lines().size(), 12u);
    expect_lines_on_levels_in_region(p, *f, {}, 15);

    // Far from the minimum, in a corner where the walk finds nothing.
    p.set_area_size(1);
    p.set_centre(-6, -6);
    p.set_spacing(level_spacing::walk);
    ASSERT_TRUE(p.produce());
    EXPECT_TRUE(p.lines().empty());
    p.set_spacing(level_spacing::logarithmic);
    ASSERT_TRUE(p.produce());
    EXPECT_GE(p.lines().size(), 6u);
    expect_lines_on_levels_in_region(p, *f, {-6, -6}, 1);
    EXPECT_EQ(p.measure(100).levels, 12u);
}

// Levels through a run: its values sorted without repeats; a long run's
// values thinned by rank, keeping the lowest and the highest.
TEST(LevelLinesBuilder, PathLevelsAreTheRunsValues) {
    const auto f = create_function(function_kind::quadratic);
    level_lines_builder p;
    region_15(p, f->describe(), 500, 30);
    p.set_path_levels({30, 10, 20, 10, std::numeric_limits<long double>::quiet_NaN()});
    EXPECT_TRUE(p.listed_levels().empty());  // the walk until chosen
    p.set_spacing(level_spacing::path);
    EXPECT_EQ(p.listed_levels(), (std::vector<long double>{10, 20, 30}));
    ASSERT_TRUE(p.produce());
    ASSERT_EQ(p.lines().size(), 3u);
    EXPECT_EQ(p.lines()[1]->level(), 20);
    expect_lines_on_levels_in_region(p, *f, {}, 15);

    // New values make the lines stale only when they differ.
    p.set_path_levels({10, 20, 30});
    EXPECT_TRUE(p.dirty());
    ASSERT_TRUE(p.produce());
    p.set_path_levels({10, 20, 30});
    EXPECT_FALSE(p.dirty());

    std::vector<long double> many;
    for (int i = 0; i < 1000; ++i) many.push_back(i);
    p.set_path_levels(many);
    const std::vector<long double> levels = p.listed_levels();
    ASSERT_EQ(levels.size(), level_lines_builder::max_path_levels);
    EXPECT_EQ(levels.front(), 0);
    EXPECT_EQ(levels.back(), 999);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
}

}  // namespace
}  // namespace contourlab
