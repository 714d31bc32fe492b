/*
 * Checks digit cutting, the results table and the optimization task that steps a minimization
 * method, writes each step into the table, draws on a map view and reports warnings. Most task
 * tests share a fixture that wires a recording view, recording messages and scripted tick readings
 * into the task. A scripted method then returns preset points, measures, notes and floating-point
 * faults, so rows, status text, view calls and warnings can be compared exactly. A step needs a
 * function, a method and a shown map, which the fixture's ready helper sets in that order. Later
 * groups count real methods' evaluations and check which commands each state offers.
 */
#include "task/optimization_task.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "algebra/float_faults.h"
#include "methods/line_search_method.h"
#include "methods/minimization_method.h"
#include "methods/simplex_methods.h"
#include "task/number_text.h"
#include "task/results_table.h"
#include "task/truncate_digits.h"
#include "task_fakes.h"

namespace contourlab {
namespace {

using testing::recording_messages;
using testing::recording_view;
using testing::scripted_method;
using testing::scripted_step;
using testing::scripted_ticks;
using testing::step_fault;
using testing::view_call;

// ---------------------------------------------------------------------------
// Digit cutting

struct truncate_case {
    int n;
    long double x;
    const char* shown;  // the result in general format, 15 digits
};

// Each case goes through truncate_digits and then format_general, so the comparison is on text.
// Digits past the kept count are dropped, never rounded: with n = 4, 19.99999 becomes 19.99, not
// 20, and 123456 becomes 123400. Negatives are cut toward zero as well, so -2.71 keeps -2.7 rather
// than falling to -2.8.
TEST(TruncateDigits, CutsSurplusDigitsTowardZero) {
    const truncate_case cases[] = {
        {2, 1.57L, "1.5"},
        {2, -2.71L, "-2.7"},
        {2, 0.123L, "0.1"},  // |x| < 1 keeps n - 1 digits
        {3, 0.5L, "0.5"},    // 0.5 / 0.01 must not come out as 49.99..
        {6, 0.0L, "0"},
        {4, 123456.0L, "123400"},
        {4, -0.0123456L, "-0.0123"},  // e = trunc(-1.9) = -1
        {4, 19.99999L, "19.99"},
        {6, -28.0L, "-28"},
        {4, 1e300L, "1E300"},
    };
    // The failure message carries n and x, since a bare string mismatch would not say which case
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(format_general(truncate_digits(c.n, c.x)), c.shown) << "n=" << c.n << " x=" << c.x;
}

// The largest finite value, the smallest normal and denormal values and infinity must come back
// without raising the invalid, divide-by-zero or overflow flags, and cutting must never make a
// value larger in magnitude.
TEST(TruncateDigits, ExtremeValuesPassWithoutFaults) {
    const long double extremes[] = {
        std::numeric_limits<long double>::max(),        -std::numeric_limits<long double>::max(),
        std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::min(),
        std::numeric_limits<long double>::infinity(),
    };
    for (long double x : extremes) {
        // The flags are sticky, so they are cleared before each call; otherwise a flag raised for
        // an earlier extreme would be charged to this one.
        std::feclearexcept(FE_ALL_EXCEPT);
        const long double r = truncate_digits(4, x);
        // Only these three flags are tested; inexact and underflow are outside the mask, so the
        // call may raise them.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << x;
        // For infinity this reads inf <= inf, so an infinite input may stay infinite.
        EXPECT_LE(std::fabs(r), std::fabs(x)) << x;
    }
    // NaN goes through as NaN rather than turning into a number.
    EXPECT_TRUE(std::isnan(truncate_digits(4, std::numeric_limits<long double>::quiet_NaN())));
}

// ---------------------------------------------------------------------------
// The table

TEST(ResultsTable, KeepsAtLeastTwoRowsAndIgnoresCellsOutside) {
    // A new table starts with two rows, the headings row and the start row.
    results_table t;
    EXPECT_EQ(t.row_count(), 2);
    t.set_row_count(5);
    // Cells are addressed column first, then row: this writes column 5 of row 4, the last of the
    // five rows.
    t.set_cell(5, 4, "note");
    t.set_current_row(4);
    // Column column_count and row 5 are each one past the last index, so both writes are dropped;
    // as the reads below show, out-of-range reads, a negative column included, give an empty
    // string.
    t.set_cell(results_table::column_count, 0, "outside");
    t.set_cell(0, 5, "outside");
    EXPECT_EQ(t.cell(5, 4), "note");
    EXPECT_EQ(t.cell(results_table::column_count, 0), "");
    EXPECT_EQ(t.cell(-1, 0), "");
    // The revision is taken before shrinking so the test can see that the shrink counts as a
    // change.
    const auto before = t.revision();
    // Asking for zero rows still leaves the two fixed rows.
    t.set_row_count(0);
    EXPECT_EQ(t.row_count(), 2);
    EXPECT_EQ(t.current_row(), 1);  // the current row never points past the table
    EXPECT_GT(t.revision(), before);
    t.set_row_count(5);
    EXPECT_EQ(t.cell(5, 4), "");  // rows that come back are empty
}

// Keeping only the newest step rows: the count and the headings and start
// row stay, older step rows read as empty, and a restart starts afresh.
TEST(ResultsTable, KeepsOnlyTheNewestStepRowsWhenAsked) {
    results_table t;
    // Only the newest three step rows keep their text; rows 0 and 1 are not step rows and are
    // always kept.
    t.keep_newest_rows(3);
    t.set_cell(1, 0, "heading");
    t.set_cell(1, 1, "start");
    // Grows the table one row at a time and writes each step number into column 0: rows 2 to 11
    // get steps 1 to 10.
    for (int row = 2; row < 12; ++row) {
        t.set_row_count(row + 1);
        t.set_cell(0, row, std::to_string(row - 1));
    }
    EXPECT_EQ(t.row_count(), 12);
    EXPECT_EQ(t.cell(1, 0), "heading");
    EXPECT_EQ(t.cell(1, 1), "start");
    // Rows 2 to 8, holding steps 1 to 7, have been pushed out; rows 9 to 11 hold steps 8, 9 and
    // 10.
    for (int row = 2; row < 9; ++row) EXPECT_EQ(t.cell(0, row), "") << row;
    for (int row = 9; row < 12; ++row) EXPECT_EQ(t.cell(0, row), std::to_string(row - 1)) << row;
    // Row 5 lies inside the row count but is older than the newest three, so a write there is
    // dropped too.
    t.set_cell(0, 5, "ignored");
    EXPECT_EQ(t.cell(0, 5), "");

    t.set_row_count(2);  // a restart
    // After the shrink to two rows the newest-rows window starts over, so rows 2 and 3 take writes
    // again while the start row keeps its text.
    t.set_row_count(4);
    t.set_cell(0, 2, "1");
    t.set_cell(0, 3, "2");
    EXPECT_EQ(t.cell(0, 2), "1");
    EXPECT_EQ(t.cell(0, 3), "2");
    EXPECT_EQ(t.cell(1, 1), "start");
}

// ---------------------------------------------------------------------------
// The task

constexpr std::uint8_t cycle_check = feature_cycle_check;

// Fixture owning a recording view, recording messages and scripted ticks, with a task built on
// that view before each test.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Building the task with the view runs file_new, which already sends calls to the view.
        task = std::make_unique<optimization_task>(&view);
        task->set_messages(&messages);
        // std::ref hands the task a reference wrapper, so it reads this fixture's ticks object,
        // and readings a test sets later still reach it.
        task->set_tick_source(std::ref(ticks));
        // Clearing the calls made during construction leaves each test only its own calls to
        // inspect.
        view.calls.clear();
    }

    // Quadratic function, a scripted method, map shown: ready to step.
    scripted_method* ready(std::vector<scripted_step> script, std::uint8_t features = 0) {
        // The function is chosen before the method, so the method is bound to it when it arrives;
        // the map is shown last, since stepping is available only once it is.
        task->function_changed(function_kind::quadratic);
        auto m = std::make_unique<scripted_method>(std::move(script), features);
        // The raw pointer is taken before ownership moves to the task, so tests can still read the
        // method's recorded starts or set its worst vertex; it stays valid only while the task
        // keeps this method.
        scripted_method* raw = m.get();
        task->method_changed(std::move(m));
        task->set_map_shown(true);
        return raw;
    }

    // The six columns before the progress measure's.
    std::vector<std::string> row(int r) const {
        std::vector<std::string> cells;
        // Collects columns 0 up to measure_column of row r: the step column, x1, x2, F, the
        // gradient norm and the note.
        for (int c = 0; c < results_table::measure_column; ++c) cells.push_back(task->table().cell(c, r));
        return cells;
    }
    // The measure is read on its own because the start row leaves it empty.
    const std::string& measure(int r) const { return task->table().cell(results_table::measure_column, r); }

    recording_view view;
    recording_messages messages;
    scripted_ticks ticks;
    // Declared last, the task is destroyed first, before the view, messages and ticks it points
    // at.
    std::unique_ptr<optimization_task> task;
};

using cells = std::vector<std::string>;

// file_new must undo every setting the user can change and bring the view back to its defaults
// through a fixed order of calls.
TEST_F(TaskTest, NewProblemRestoresEveryDefault) {
    // Construction already ran file_new; change everything, then run it again.
    ready({{1, 1, 1}});
    task->set_start_point(3, 4);
    task->set_stop_tolerance(0.5L);
    task->action_step();
    task->set_auto(true);
    task->set_complete(true);
    // Calls from the setup steps are dropped so only those of file_new remain.
    view.calls.clear();

    task->file_new();

    EXPECT_EQ(task->function(), nullptr);
    EXPECT_EQ(task->method(), nullptr);
    // The default stop tolerance is 1e-5.
    EXPECT_EQ(task->stop_tolerance(), 1e-5L);
    EXPECT_FALSE(task->finished());
    EXPECT_FALSE(task->auto_on());
    EXPECT_FALSE(task->complete_on());
    EXPECT_FALSE(task->map_shown());
    EXPECT_EQ(task->start_point().get(1, 1), 0);
    EXPECT_EQ(task->start_point().get(2, 1), 0);
    EXPECT_EQ(task->table().row_count(), 2);
    // The headings row is empty up to F and then holds the last two columns' headings; the start
    // row shows the start point (0, 0).
    EXPECT_EQ(row(0), (cells{"", "", "", "", "|Град|", "Прим."}));
    EXPECT_EQ(row(1)[0], "Старт");
    EXPECT_EQ(row(1)[1], "0");
    EXPECT_EQ(row(1)[2], "0");
    EXPECT_EQ(task->status_text(), "Ввод данных");

    using k = view_call;
    std::vector<view_call::kind_t> kinds;
    for (const auto& c : view.calls) kinds.push_back(c.kind);
    // file_new clears the picture, unbinds the function, sends the default map sizes and offset,
    // and then places the start marker.
    EXPECT_EQ(kinds, (std::vector<view_call::kind_t>{k::clear_picture, k::set_function, k::set_area_size,
                                                     k::set_grid_size, k::set_level_steps, k::set_offset,
                                                     k::start_marker}));
    EXPECT_FALSE(view.calls[1].bound);  // the view forgets the freed function
    // These are the defaults file_new sends: area 15, grid 10000, 30 level steps and a zero
    // offset.
    EXPECT_EQ(view.calls[2].number, 15);
    EXPECT_EQ(view.calls[3].number, 10000);
    EXPECT_EQ(view.calls[4].number, 30);
    EXPECT_EQ(view.calls[5].number, 0);
    EXPECT_EQ(view.calls[5].number2, 0);
    // The default start point (0, 0) lands on pixel (0, 0); nothing is erased because the picture
    // was just cleared.
    EXPECT_EQ(view.calls[6].from, (pixel{0, 0}));
    EXPECT_FALSE(view.calls[6].erase_previous);
}

// The first action_step starts the method at the start point, times the step, writes the start row
// and the step row, and passes both to the row callback.
TEST_F(TaskTest, FirstStepStartsTheRunAndAddsItsRow) {
    // One scripted step to (-1, 0.5) with measure 3 and a note.
    scripted_method* m = ready({{-1, 0.5L, 3, "Сброс"}});
    task->set_start_point(0, 0);
    // One reading on each side of the step, so 107 - 100 = 7 ticks are counted.
    ticks.readings = {100, 107};
    std::vector<task_row_values> written;
    // The callback receives the unformatted values of each row written.
    task->set_row_written([&](const task_row_values& v) { written.push_back(v); });

    task->action_step();

    ASSERT_EQ(m->starts.size(), 1u);
    EXPECT_EQ(m->starts[0].x1, 0);
    EXPECT_EQ(m->starts[0].x2, 0);
    EXPECT_EQ(task->tick_count(), 7);
    // F(0, 0) = 22; the gradient (4 sqrt5, 8 sqrt5) has length 20.
    EXPECT_EQ(row(1), (cells{"Старт", "0", "0", "22", format_general(written[0].gradient_norm, '.', 4), ""}));
    EXPECT_NEAR(static_cast<double>(written[0].gradient_norm), 20.0, 1e-15);
    // F(-1, 0.5) = 6 + 2 + 0.75 - 4 sqrt5 + 4 sqrt5 + 22 = 30.75.
    EXPECT_EQ(row(2), (cells{"1", "-1", "0.5", "30.75", row(2)[4], "Сброс"}));
    EXPECT_EQ(task->table().current_row(), 2);
    EXPECT_EQ(measure(1), "");  // the start row has no measure
    EXPECT_EQ(measure(2), "3");
    // The 7 ticks are shown as 0.0007 ms.
    EXPECT_EQ(task->status_text(), "Вычисление, время: 0.0007 мс");

    // The start row is written first, without a measure, then step 1's row.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].row, 1);
    EXPECT_FALSE(written[0].measure.has_value());
    EXPECT_EQ(written[1].row, 2);
    EXPECT_EQ(written[1].value, 30.75L);
    EXPECT_EQ(written[1].measure, 3.0L);
    EXPECT_EQ(written[1].note, "Сброс");
}

// The table rounds its numbers to their digits (x1, x2, |grad F| and the
// measure to four, F to six), so that a converged value reads as the value
// it converged to, on whichever side of it the step landed.
TEST_F(TaskTest, TableRoundsItsNumbersToTheirDigits) {
    // root5 places the last case just beside the quadratic's minimum (-sqrt5, -2 sqrt5).
    const long double root5 = std::sqrt(5.0L);
    struct rounding_case {
        long double x1, x2, measure;
        const char* x1_text;
        const char* x2_text;
        const char* measure_text;
        const char* value_text;  // F; null: not checked
    };
    // Four digits for coordinates and measure are rounded, not cut: 0.99999 gives 1, -0.00012347
    // gives -0.0001235 and 9.99996e-6 gives 1E-5.
    const rounding_case cases[] = {
        {0.99999L, 1.00001L, 9.99996e-6L, "1", "1", "1E-5", nullptr},
        {0.9996L, -0.00012347L, 0.12345678L, "0.9996", "-0.0001235", "0.1235", nullptr},
        {19.99999L, -1234.56L, 1e300L, "20", "-1235", "1E300", nullptr},
        // Just beside the quadratic's minimum, F = -28 + 1e-17 or so.
        {-root5 * (1 + 1e-9L), -2 * root5, 0, "-2.236", "-4.472", "0", "-28"},
    };
    std::vector<scripted_step> script;
    // A zero measure would meet the zero tolerance and end the run, so it is replaced by 1e-300,
    // and such cases skip the measure check below.
    for (const rounding_case& c : cases) script.push_back({c.x1, c.x2, c.measure == 0 ? 1e-300L : c.measure});
    ready(script);
    // Tolerance 0 keeps every case running: the first measure, 9.99996e-6, is below the default
    // 1e-5 and would otherwise end the run after step 1.
    task->set_stop_tolerance(0);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const rounding_case& c = cases[k];
        SCOPED_TRACE(::testing::Message() << "step " << k + 1);
        task->action_step();
        // Step k + 1 lands in row k + 2, after the headings and start rows.
        const int r = int(k) + 2;
        EXPECT_EQ(row(r)[1], c.x1_text);
        EXPECT_EQ(row(r)[2], c.x2_text);
        if (c.measure != 0) {
            EXPECT_EQ(measure(r), c.measure_text);
        }
        if (c.value_text) {
            EXPECT_EQ(row(r)[3], c.value_text);
        }
    }
}

// The run ends when the measure is at or below the tolerance: a measure equal to it or the next
// value below ends the run, as does zero, while the next value above does not.
TEST_F(TaskTest, RunEndsWhenTheMeasureFallsToTheTolerance) {
    const long double tolerance = 1e-5L;
    struct stop_case {
        long double measure;
        bool finished;
    } cases[] = {
        {tolerance, true},
        {std::nextafter(tolerance, 1.0L), false},
        {0, true},
        {std::nextafter(tolerance, 0.0L), true},
    };
    for (const auto& c : cases) {
        // file_new resets the task before each case so a finished run does not carry over.
        task->file_new();
        ready({{1, 1, c.measure}});
        task->action_step();
        EXPECT_EQ(task->finished(), c.finished) << static_cast<double>(c.measure);
    }
}

// One case of the cycle check: the path of points, the method's features and the step expected to
// end the run.
struct cycle_case {
    const char* name;
    std::vector<std::pair<long double, long double>> path;  // new point of each step
    std::uint8_t features;
    int cycle_step;  // the step reported as cycling, 0 for none
};

// The comparison is exact equality. The cases show that at step 3 the new point is compared with
// the start point, and from step 4 on with the point two steps back; a match ends the run with one
// warning.
TEST_F(TaskTest, CycleCheckComparesWithThePointTwoStepsBefore) {
    const cycle_case cases[] = {
        {"back to the start at step 3", {{1, 0}, {2, 0}, {0, 0}, {4, 0}}, cycle_check, 3},
        {"back to step 2 at step 4", {{1, 0}, {2, 0}, {3, 0}, {2, 0}, {5, 0}}, cycle_check, 4},
        {"back to step 1 at step 3 is not checked", {{1, 0}, {2, 0}, {1, 0}, {5, 0}, {6, 0}}, cycle_check, 0},
        {"two-point swing from step 3 on", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 0}}, cycle_check, 5},
        {"no check without the feature", {{1, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}}, 0, 0},
        {"nearly equal is not equal",
         {{1, 0}, {2, 0}, {std::nextafter(0.0L, 1.0L), 0}, {7, 0}},
         cycle_check,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task->file_new();
        messages.warnings.clear();
        std::vector<scripted_step> script;
        // Each point gets measure 1, above the tolerance, so only the cycle check can end these
        // runs.
        for (auto [x1, x2] : c.path) script.push_back({x1, x2, 1});
        ready(script, c.features);
        int reported = 0;
        // Stepping stops at the first finish so reported holds the step that ended the run.
        for (int s = 1; s <= static_cast<int>(c.path.size()) && !task->finished(); ++s) {
            task->action_step();
            if (task->finished()) reported = s;
        }
        EXPECT_EQ(reported, c.cycle_step);
        if (c.cycle_step != 0) {
            EXPECT_EQ(messages.warnings, std::vector<std::string>{"Решение зациклилось!"});
            EXPECT_EQ(task->steps_taken(), c.cycle_step);  // the cycling step still has its row
        } else {
            EXPECT_TRUE(messages.warnings.empty());
        }
    }
}

// A step that raises the invalid flag or throws e_invalid_op ends the run as a divergence: one
// warning, a row for the step that holds the point before it, no path segment and no measure.
TEST_F(TaskTest, InvalidOperationInAStepIsADivergence) {
    // The expected warning embeds the exception's own what() text, so the test follows that
    // message; its parts are joined with carriage returns.
    const std::string expected = "Произошла ошибка \"" + std::string(e_invalid_op().what()) +
                                 "\".\rВероятно координаты следующей точки находятся в другой вселенной.\r"
                                 "Очень жаль, но, похоже, метод \"разошелся\"";
    for (step_fault fault : {step_fault::invalid_flag, step_fault::invalid_throw}) {
        task->file_new();
        messages.warnings.clear();
        // Step 1 reaches (1, 2); step 2 faults.
        ready({{1, 2, 1}, {0, 0, 1, "", fault}});
        std::vector<task_row_values> written;
        task->set_row_written([&](const task_row_values& v) { written.push_back(v); });
        task->action_step();
        // F of the point reached by step 1, which the diverging step's row repeats.
        const std::string f_before = row(2)[3];
        // Only calls made by the diverging step remain.
        view.calls.clear();

        task->action_step();

        EXPECT_TRUE(task->finished());
        EXPECT_EQ(messages.warnings, std::vector<std::string>{expected});
        EXPECT_EQ(task->steps_taken(), 2);
        EXPECT_EQ(row(3)[0], "2");
        EXPECT_EQ(row(3)[3], f_before);                         // F of the point before the step
        EXPECT_TRUE(view.of_kind(view_call::segment).empty());  // no path segment for it
        EXPECT_FALSE(written.back().measure.has_value());
        // The flags are left clear after the divergence, so later arithmetic does not see them.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
        EXPECT_TRUE(task->status_text().starts_with("Вычисление закончено, шагов: 2"));
    }
}

// Division by zero and overflow are not caught by the task: the exception leaves action_step, no
// row is added, the run is not finished and no warning is shown.
TEST_F(TaskTest, DivisionByZeroAndOverflowLeaveTheStepUnhandled) {
    ready({{1, 2, 1}, {0, 0, 1, "", step_fault::zero_divide}, {0, 0, 1, "", step_fault::overflow}});
    task->action_step();
    EXPECT_THROW(task->action_step(), e_zero_divide);
    EXPECT_FALSE(task->finished());
    EXPECT_EQ(task->steps_taken(), 1);
    EXPECT_THROW(task->action_step(), e_overflow);
    EXPECT_FALSE(task->finished());
    EXPECT_EQ(task->steps_taken(), 1);
    EXPECT_TRUE(messages.warnings.empty());
}

TEST_F(TaskTest, CommandTakenWhileAWarningIsShownAbandonsTheStep) {
    // The window's message box runs the event loop: the user may start a new
    // problem or restart before the step has added its row.
    struct acting_messages : task_messages {
        std::function<void()> act;
        // The warning runs the user's command instead of showing a box, as a message box running
        // the event loop could.
        void warning(const std::string&) override { act(); }
    };
    // A user command and the status it must leave behind.
    struct user_action {
        const char* name;
        std::function<void(optimization_task&)> act;
        const char* status;
    } actions[] = {
        {"new problem", [](optimization_task& t) { t.file_new(); }, "Ввод данных"},
        {"restart", [](optimization_task& t) { t.action_restart(); }, "Функция изображена"},
    };
    for (const auto& a : actions) {
        // Each action meets both kinds of warning, the divergence warning and the cycle warning.
        for (step_fault fault : {step_fault::invalid_throw, step_fault::none}) {
            SCOPED_TRACE(a.name);
            task->file_new();
            // The second script ends in a cycle: back to the start at step 3.
            ready(fault == step_fault::none ? std::vector<scripted_step>{{1, 0, 1}, {2, 0, 1}, {0, 0, 1}}
                                            : std::vector<scripted_step>{{1, 0, 1}, {0, 0, 1, "", fault}},
                  cycle_check);
            acting_messages m;
            m.act = [&] { a.act(*task); };
            // The local messages object replaces the fixture's only for this iteration; it is put
            // back below before m is destroyed, so the task does not keep a pointer to it.
            task->set_messages(&m);
            const int steps = fault == step_fault::none ? 3 : 2;  // the last one warns
            for (int k = 0; k < steps; ++k) task->action_step();
            // The action cleared the run, and the interrupted step added no row after it.
            EXPECT_EQ(task->steps_taken(), 0);
            // The status follows the action: the one file_new leaves after a new problem, the one
            // of a shown map after a restart.
            EXPECT_EQ(task->status_text(), a.status);
            task->set_messages(&messages);
        }
    }
}

// With a view, a step to a point whose pixel lies beyond the pixel range ends the run with a
// warning; the row repeats F of the start point and no segment is drawn.
TEST_F(TaskTest, PointBeyondThePixelRangeDivergesOnlyWithAView) {
    const std::vector<scripted_step> script = {{1e20L, 0, 1}, {1, 1, 1}};
    ready(script);
    task->action_step();
    EXPECT_TRUE(task->finished());
    EXPECT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(row(2)[3], "22");  // F of the start point
    EXPECT_TRUE(view.of_kind(view_call::segment).empty());

    // Headless, the same far point is just a point.
    optimization_task headless;
    headless.set_messages(&messages);
    messages.warnings.clear();
    headless.function_changed(function_kind::quadratic);
    headless.method_changed(std::make_unique<scripted_method>(script));
    headless.set_map_shown(true);
    headless.action_step();
    EXPECT_FALSE(headless.finished());
    EXPECT_TRUE(messages.warnings.empty());
    // Column 1 of row 2 is x1 of step 1, shown as 1E20.
    EXPECT_EQ(headless.table().cell(1, 2), "1E20");
}

TEST_F(TaskTest, StartRowShowsOnlyValuesOfTheCurrentProblem) {
    // After a run the start row holds F and the gradient norm of that start
    // point and function; whatever changes either empties both.
    const std::function<void(optimization_task&)> changes[] = {
        [](optimization_task& t) { t.set_start_point(1, 2); },
        [](optimization_task& t) { t.function_changed(function_kind::rosenbrock); },
        [](optimization_task& t) { t.function_changed(std::nullopt); },
        [](optimization_task& t) { t.file_new(); },
    };
    for (const auto& change : changes) {
        // ready is repeated each iteration because the file_new at the end of the previous one
        // dropped the function and method.
        ready({{1, 0, 1}});
        task->action_step();
        // F(0, 0) of the quadratic is 22.
        ASSERT_EQ(row(1)[3], "22");
        task->action_restart();
        // Hiding the map after the restart must not empty the start values either.
        task->set_map_shown(false);
        ASSERT_EQ(row(1)[4], "20");  // the restart keeps it: same point, same function
        change(*task);
        EXPECT_EQ(row(1)[3], "");
        EXPECT_EQ(row(1)[4], "");
        // Resets the task for the next change.
        task->file_new();
    }
    // Choosing the method, or the same start point again, keeps them: they
    // do not depend on the method.
    ready({{1, 0, 1}});
    task->action_step();
    task->action_restart();
    // Choosing a catalogue method by kind replaces the scripted one.
    task->method_changed(method_kind::steepest_descent);
    // (0, 0) is already the start point, so setting it again changes nothing.
    task->set_start_point(0, 0);
    EXPECT_EQ(row(1)[4], "20");
}

// start_point_refusal evaluates F at the candidate point and returns a text only when that
// evaluation fails; with no function chosen there is nothing to evaluate.
TEST_F(TaskTest, StartPointWhereTheFunctionFailsIsRefused) {
    struct refusal_case {
        const char* name;
        std::optional<function_kind> function;  // none: none chosen
        long double x1, x2;
        const char* fault;  // nullptr: the point can be used
    };
    const refusal_case cases[] = {
        {"no function: nothing to check", std::nullopt, 1e3000L, 0, nullptr},
        {"far but computable", function_kind::quadratic, 1e1000L, -1e1000L, nullptr},
        {"F of the quadratic overflows", function_kind::quadratic, 1e3000L, 0,
         "Переполнение с плавающей точкой"},
        {"F of Rosenbrock overflows", function_kind::rosenbrock, 1e1300L, 0,
         "Переполнение с плавающей точкой"},
    };
    for (const refusal_case& c : cases) {
        task->file_new();
        task->set_decimal_point(',');
        task->function_changed(c.function);
        const auto refusal = task->start_point_refusal(c.x1, c.x2);
        EXPECT_EQ(refusal.has_value(), c.fault != nullptr) << c.name;
        if (refusal && c.fault) {
            EXPECT_NE(refusal->find(c.fault), std::string::npos) << *refusal;
            // rfind from position 0 matches only at the start, so this checks that the text begins
            // with the point's prefix.
            EXPECT_EQ(refusal->rfind("В точке (", 0), 0u) << *refusal;
        }
        // The probe must leave no floating-point flag raised.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << c.name;
    }
}

// A start point too far to map to a pixel still becomes the start: the marker goes off the
// picture, no warning is shown, and the first step draws no segment from it.
TEST_F(TaskTest, StartPointBeyondThePixelRangeHasNoMarkerAndStillRuns) {
    scripted_method* m = ready({{1, 0, 1}, {2, 0, 1}});
    // A start point on the picture comes first, so the move below must erase its cross.
    task->set_start_point(0.5L, 0);
    view.calls.clear();
    task->set_start_point(1e20L, 0);  // 10 pixels a unit: beyond 2^63
    // Setting the start point sends exactly one view call, the marker.
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].from, off_picture);
    EXPECT_TRUE(view.calls[0].erase_previous);  // the cross at (0.5, 0) goes
    EXPECT_EQ(row(1)[1], "1E20");
    EXPECT_TRUE(messages.warnings.empty());

    // The first step starts there, with no segment from the far point.
    view.calls.clear();
    task->action_step();
    EXPECT_TRUE(view.of_kind(view_call::segment).empty());
    EXPECT_FALSE(task->finished());
    // The method starts from the far point itself.
    EXPECT_EQ(m->starts.at(0).x1, 1e20L);
    task->action_step();
    // Only step 2, from (1, 0) to (2, 0), draws a segment.
    EXPECT_EQ(view.of_kind(view_call::segment).size(), 1u);  // from (1, 0) on
    EXPECT_TRUE(messages.warnings.empty());
}

// With 10 pixels a unit and x2 pointing up, a point (x1, x2) maps to pixel (10 x1, -10 x2): (0.5,
// 2) gives (5, -20) and (1, -1) gives (10, 10).
TEST_F(TaskTest, DrawsTheMarkerThePathAndTheSimplex) {
    ready({{1, 0, 1}, {1, -1, 1}});
    view.calls.clear();
    task->set_start_point(0.5L, 2);
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].kind, view_call::start_marker);
    EXPECT_EQ(view.calls[0].from, (pixel{5, -20}));
    EXPECT_TRUE(view.calls[0].erase_previous);

    // Each step draws one red segment from the previous point to the new one.
    task->action_step();
    task->action_step();
    const auto segments = view.of_kind(view_call::segment);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].from, (pixel{5, -20}));
    EXPECT_EQ(segments[0].to, (pixel{10, 0}));
    EXPECT_EQ(segments[1].from, (pixel{10, 0}));
    EXPECT_EQ(segments[1].to, (pixel{10, 10}));
    EXPECT_EQ(segments[0].colour, (rgb_colour{255, 0, 0}));

    // A simplex method: the simplex in blue first, then the path from its worst vertex.
    task->file_new();
    scripted_method* m = ready({{2, 2, 1}}, feature_simplex);
    // worst_vertex 2 makes the path start at the second vertex, v2.
    m->worst_vertex = 2;
    view.calls.clear();
    task->action_step();
    std::vector<std::pair<pixel, pixel>> blue;
    for (const auto& c : view.of_kind(view_call::segment))
        if (c.colour == rgb_colour{0, 0, 255}) blue.push_back({c.from, c.to});
    // Under the mapping above, v2 = (10, 0) is the point (1, 0) and v3 = (0, -10) is the point (0,
    // 1).
    const pixel v1{0, 0}, v2{10, 0}, v3{0, -10};
    // Each pair of vertices is joined once, in this order.
    EXPECT_EQ(blue, (std::vector<std::pair<pixel, pixel>>{{v1, v2}, {v1, v3}, {v2, v3}}));
    // The last call is the red path segment, from v2 to the point (2, 2) at pixel (20, -20).
    const auto last = view.calls.back();
    EXPECT_EQ(last.colour, (rgb_colour{255, 0, 0}));
    EXPECT_EQ(last.from, v2);
    EXPECT_EQ(last.to, (pixel{20, -20}));
}

// The status changes with each state: nothing set, function only, function and method, map shown,
// running, and finished with step count and time.
TEST_F(TaskTest, StatusTextFollowsTheState) {
    EXPECT_EQ(task->status_text(), "Ввод данных");
    task->function_changed(function_kind::quadratic);
    EXPECT_EQ(task->status_text(), "Ввод данных");
    std::vector<scripted_step> script;
    // Twelve steps along the x1 axis; only the last has measure 0 and ends the run.
    for (int k = 1; k <= 12; ++k) script.push_back({static_cast<long double>(k), 0, k == 12 ? 0.0L : 1.0L});
    task->method_changed(std::make_unique<scripted_method>(script));
    EXPECT_EQ(task->status_text(), "Данные готовы");
    task->set_map_shown(true);
    EXPECT_EQ(task->status_text(), "Функция изображена");

    // The first step's two readings are equal, so it adds no ticks.
    ticks.readings = {1000, 1000};
    ticks.last = 1000;
    task->action_step();
    EXPECT_EQ(task->status_text(), "Вычисление");
    ticks.readings = {2000, 2345};
    ticks.last = 2345;
    for (int k = 2; k <= 12; ++k) task->action_step();
    EXPECT_TRUE(task->finished());
    // 345 = 2345 - 2000, since the first step added nothing.
    EXPECT_EQ(task->tick_count(), 345);
    // At the scale that showed 7 ticks as 0.0007 ms, 345 ticks give 0.0345 ms, cut to 0.034.
    EXPECT_EQ(task->status_text(), "Вычисление закончено, шагов: 12, время: 0.034 мс");
    // Passing false leaves the time out.
    EXPECT_EQ(task->status_text(false), "Вычисление закончено, шагов: 12");
}

// Tick differences are taken modulo 2^32, a missing reading drops the step's ticks, and the count
// itself wraps as a signed 32-bit number.
TEST_F(TaskTest, TicksWrapInThirtyTwoBitsAndAFailedReadingDropsThem) {
    ready({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}});
    // Step 1 reads 0xFFFFFFF0 and then 0x100000010, which is 0x10 modulo 2^32, so the step adds
    // 0x20; step 2 reads 50 and then no value, so it adds nothing.
    ticks.readings = {0xFFFF'FFF0u, 0x1'0000'0010u, 50, std::nullopt, 60, 60};
    task->action_step();
    EXPECT_EQ(task->tick_count(), 0x20);
    task->action_step();
    EXPECT_EQ(task->tick_count(), 0x20);
    // Step 3 adds 0x7FFFFFFF to 0x20, giving 0x8000001F, which as a signed 32-bit count is the
    // minimum plus 0x1F.
    ticks.readings = {0, 0x7FFF'FFFFu};
    task->action_step();
    EXPECT_EQ(task->tick_count(), std::numeric_limits<std::int32_t>::min() + 0x1F);
}

// Restart ends the run and auto stepping and shrinks the table to its two rows; F of the start
// point is emptied while the gradient norm stays.
TEST_F(TaskTest, RestartEmptiesTheStartValueAndKeepsTheGradientNorm) {
    scripted_method* m = ready({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}});
    task->action_step();
    task->action_step();
    task->set_auto(true);
    const std::string norm_text = row(1)[4];
    view.calls.clear();

    task->action_restart();

    EXPECT_EQ(task->table().row_count(), 2);
    EXPECT_EQ(row(1)[3], "");
    EXPECT_EQ(row(1)[4], norm_text);
    EXPECT_FALSE(task->auto_on());
    EXPECT_FALSE(task->finished());
    EXPECT_EQ(task->status_text(), "Функция изображена");
    // Restart sends two calls: restore the map, then draw the start marker with no erase.
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0].kind, view_call::restore_map);
    EXPECT_EQ(view.calls[1].kind, view_call::start_marker);
    EXPECT_FALSE(view.calls[1].erase_previous);

    // A new start point shows its coordinates and no value of the old one.
    task->set_start_point(1.0L / 3, -2);
    // The start row shows coordinates at fifteen digits, unlike the four-digit step rows, and its
    // F and gradient cells stay empty until a step is taken.
    EXPECT_EQ(row(1), (cells{"Старт", "0.333333333333333", "-2", "", "", ""}));

    task->action_step();  // a fresh run from the new start point
    // The method was started a second time, from (1/3, -2).
    EXPECT_EQ(m->starts.size(), 2u);
    EXPECT_EQ(m->starts[1].x1, 1.0L / 3);
    EXPECT_FALSE(row(1)[3].empty());
    // Step numbering starts again at 1.
    EXPECT_EQ(row(2)[0], "1");
}

// One complete run: how long the script runs, what the user does between batches, and the batches,
// steps and finish expected.
struct complete_case {
    const char* name;
    int run_length;                                   // the step whose measure is 0
    std::function<void(optimization_task&)> between;  // what the user does between batches
    int batches;
    int steps;
    bool finished;
};

// action_complete steps in batches of fifty and calls between_batches after each full batch: a
// 120-step run calls it after 50 and 100, and a run that ends at step 50 still calls it once. The
// user action inside the callback can switch complete off or clear the run.
TEST_F(TaskTest, CompleteRunHandsOverEveryFiftySteps) {
    const complete_case cases[] = {
        {"120 steps", 120, [](optimization_task&) {}, 2, 120, true},
        {"exactly 50 steps", 50, [](optimization_task&) {}, 1, 50, true},
        {"switched off", 1000, [](optimization_task& t) { t.set_complete(false); }, 1, 50, false},
        {"restart", 1000, [](optimization_task& t) { t.action_restart(); }, 1, 0, false},
        {"new problem", 1000, [](optimization_task& t) { t.file_new(); }, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task->file_new();
        std::vector<scripted_step> script;
        for (int k = 1; k <= c.run_length; ++k)
            script.push_back({static_cast<long double>(k), 0, k == c.run_length ? 0.0L : 1.0L});
        ready(script);
        int batches = 0;
        // The callback is where the case's user action runs, between two batches.
        task->set_between_batches([&] {
            ++batches;
            c.between(*task);
        });
        task->set_complete(true);
        task->action_complete();
        EXPECT_EQ(batches, c.batches);
        EXPECT_EQ(task->steps_taken(), c.steps);
        EXPECT_EQ(task->finished(), c.finished);
    }
}

// action_auto_step steps only while auto is on and the run is unfinished: the first call does
// nothing, the next two take steps, the second of which has measure 0 and ends the run, and the
// last does nothing.
TEST_F(TaskTest, AutoStepOnlyWhileSwitchedOnAndUnfinished) {
    ready({{1, 0, 1}, {2, 0, 0}, {3, 0, 1}});
    task->action_auto_step();
    EXPECT_EQ(task->steps_taken(), 0);
    task->set_auto(true);
    task->action_auto_step();
    task->action_auto_step();
    task->action_auto_step();
    EXPECT_EQ(task->steps_taken(), 2);
    EXPECT_TRUE(task->finished());
}

TEST_F(TaskTest, StepWithoutFunctionOrMethodDoesNothing) {
    // With neither function nor method, a step does nothing.
    task->action_step();
    task->function_changed(function_kind::quadratic);
    // A function alone is still not enough to step.
    task->set_complete(true);
    task->action_complete();  // must not spin
    EXPECT_EQ(task->steps_taken(), 0);
}

// The method and the view are rebound each time the function changes, and unbound when it is
// dropped.
TEST_F(TaskTest, MethodAndViewFollowTheFunction) {
    task->method_changed(std::make_unique<scripted_method>(std::vector<scripted_step>{{1, 1, 1}}));
    // value is an empty callable while no function is chosen.
    EXPECT_FALSE(task->method()->function().value);
    task->function_changed(function_kind::quadratic);
    ASSERT_TRUE(task->method()->function().value);
    matrix p(2, 1);
    // A fresh 2x1 matrix gives 22, which is F of the origin.
    EXPECT_EQ(task->method()->function().value(p), 22);
    EXPECT_TRUE(view.calls.back().bound);

    task->function_changed(std::nullopt);  // the old object is freed: nobody keeps its bindings
    EXPECT_FALSE(task->method()->function().value);
    EXPECT_FALSE(view.calls.back().bound);

    task->function_changed(function_kind::quadratic);
    // A method chosen after the function is bound to it at once.
    task->method_changed(std::make_unique<scripted_method>(std::vector<scripted_step>{{1, 1, 1}}));
    EXPECT_TRUE(task->method()->function().value);
    // function_kind_at(7) leaves the task with no function, as the next check shows.
    task->function_changed(function_kind_at(7));
    EXPECT_EQ(task->function(), nullptr);
}

TEST_F(TaskTest, SteepestDescentReachesTheQuadraticsMinimumInOneStep) {
    // The gradient at the origin is an eigenvector of the Hessian, so the
    // first step lands on (-sqrt5, -2 sqrt5) with length 5; the second one
    // has rounding size and ends the run.
    task->function_changed(function_kind::quadratic);
    task->method_changed(method_kind::steepest_descent);
    task->set_map_shown(true);
    std::vector<task_row_values> written;
    task->set_row_written([&](const task_row_values& v) { written.push_back(v); });
    task->action_step();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NEAR(static_cast<double>(*written[1].measure), 5.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(written[1].x1), -std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(static_cast<double>(written[1].x2), -2 * std::sqrt(5.0), 1e-15);
    // The coordinates are checked as text at four digits; F and the gradient cell are compared
    // with themselves here.
    EXPECT_EQ(row(2), (cells{"1", "-2.236", "-4.472", row(2)[3], row(2)[4], ""}));
    // F is read back from its text and must lie within 1e-4 of -28, the minimum value.
    EXPECT_NEAR(static_cast<double>(parse_real(row(2)[3]).value_or(0)), -28.0, 1e-4);
    EXPECT_FALSE(task->finished());
    task->action_step();
    EXPECT_TRUE(task->finished());
    EXPECT_EQ(task->status_text(false), "Вычисление закончено, шагов: 2");
    // One segment per step.
    EXPECT_EQ(view.of_kind(view_call::segment).size(), 2u);
}

// A comma decimal point applies to both the start row and the step rows.
TEST_F(TaskTest, NumbersUseTheChosenDecimalPoint) {
    task->set_decimal_point(',');
    ready({{-1.25L, 0.5L, 1}});
    task->set_start_point(0.5L, -1.5L);
    task->action_step();
    EXPECT_EQ(row(1)[1], "0,5");
    EXPECT_EQ(row(1)[2], "-1,5");
    EXPECT_EQ(row(2)[1], "-1,25");
    EXPECT_EQ(row(2)[2], "0,5");
}

// ---------------------------------------------------------------------------
// Counting the work

// f = (x1 - 0.2)^2 + x2^2: along the x1 axis from the origin every line
// search point lies on the positive x1 axis, so the golden section's
// trial points differ in length by exactly their distance.
class shifted_bowl final : public objective_function {
public:
    // The constructor calls set_defaults, which does nothing here.
    shifted_bowl() { set_defaults(); }
    level_solution level_roots(long double, long double) const override { return {}; }
    // Minimum 0 at (0.2, 0).
    long double value(const matrix& p) const override { return pow2(p.get(1, 1) - 0.2L) + pow2(p.get(2, 1)); }
    // Writes 2 (x1 - 0.2) and 2 x2 into g and returns it, matching value.
    matrix& gradient(const matrix& p, matrix& g) const override {
        g.set(1, 1, (p.get(1, 1) - 0.2L) * 2);
        g.set(2, 1, p.get(2, 1) * 2);
        return g;
    }
    // Constant Hessian 2I; all four entries are written, so the result does not depend on what h
    // held.
    matrix& hessian(const matrix&, matrix& h) const override {
        h.set(1, 1, 2);
        h.set(1, 2, 0);
        h.set(2, 1, 0);
        h.set(2, 2, 2);
        return h;
    }
    void set_defaults() override {}
    point2 get_solution() const override { return {0.2L, 0}; }
};

// One hand-checked run: a function factory, the method, its settings, how many steps to take and
// the counts expected.
struct counting_case {
    const char* name;
    std::function<std::unique_ptr<objective_function>()> function;
    method_kind method;
    std::function<void(minimization_method&)> setup;  // settings before the run
    int steps;                                        // steps taken, or 0: to the end
    int expected_steps;
    evaluation_counts expected;
};

// Each case runs a catalogue method on a fresh headless task and compares the value, gradient and
// Hessian counts with counts worked out by hand.
TEST(TaskCounts, HandCheckedRunsCountEveryEvaluationOfTheMethod) {
    // Wraps a catalogue kind in a factory so each case creates its own function object.
    const auto catalogue = [](function_kind f) { return [f] { return create_function(f); }; };
    using enum method_kind;
    using function_kind::quadratic, function_kind::rosenbrock;
    // Line search settings {kind, 20, 0.0001}; the reference dynamic_cast throws std::bad_cast if
    // the method is not a line search method, and the assert requires the settings to be accepted.
    const auto search = [](std::uint8_t kind) {
        return [kind](minimization_method& m) {
            ASSERT_TRUE(dynamic_cast<line_search_method&>(m).set_settings({kind, 20, 0.0001L}));
        };
    };
    // Sets the simplex side; it is used on Nelder-Mead too, so the cast must succeed for that
    // method as well.
    const auto side = [](long double s) {
        return [s](minimization_method& m) {
            ASSERT_TRUE(dynamic_cast<regular_simplex_method&>(m).set_side(s));
        };
    };
    const auto none = [](minimization_method&) {};
    const counting_case cases[] = {
        // Each Newton step: one gradient, one Hessian. The first lands on the
        // minimum, the second has rounding size and ends the run.
        {"newton on the quadratic", catalogue(quadratic), newton, none, 0, 2, {0, 2, 2}},
        // Steepest descent: a Hessian and a gradient per step, no value.
        {"steepest descent on the quadratic", catalogue(quadratic), steepest_descent, none, 0, 2, {0, 2, 2}},
        // Conjugate gradients: a gradient at the start, then per step the
        // search and a gradient. From (0, 0) the direction is -g = (0.4, 0);
        // the golden section shrinks the stretch [0, 0.4] to 0.309 of its
        // length per pass, two values each, until its trial points lie less
        // than 0.0001 apart: 0.4 * 0.382 * 0.309^7 < 0.0001 < 0.4 * 0.382 *
        // 0.309^6, so eight passes.
        {"golden section of eight passes",
         [] { return std::make_unique<shifted_bowl>(); },
         conjugate_gradients,
         search(1),
         1,
         1,
         {16, 2, 0}},
        // The uniform search from (0, 0) on the quadratic: the line minimum is
        // a quarter of the way along -g, so the walk takes five steps of 1/20
        // and stops at the sixth: the start value and six more.
        {"uniform search of six steps",
         catalogue(quadratic),
         conjugate_gradients,
         search(0),
         1,
         1,
         {7, 2, 0}},
        // The regular simplex: three values to sort at the start, then per
        // step three to sort, one reflection, three for the measure. Of side
        // 0 its first step reflects onto the start, reduces, returns 0.
        {"simplex reduction", catalogue(quadratic), regular_simplex, side(0), 0, 1, {10, 0, 0}},
        {"three simplex steps", catalogue(rosenbrock), regular_simplex, none, 3, 3, {24, 0, 0}},
        // Nelder-Mead of side 0: the reflected value equals the best one, so
        // an expansion is tried as well: 3 at the start, then 3 + 1 + 1 + 3.
        {"nelder-mead expansion trial", catalogue(quadratic), nelder_mead, side(0), 0, 1, {11, 0, 0}},
    };
    for (const counting_case& c : cases) {
        SCOPED_TRACE(c.name);
        optimization_task task;
        task.function_changed(c.function());
        task.method_changed(c.method);
        // Settings go to the method just created, before any step.
        c.setup(*task.method());
        task.set_map_shown(true);
        // A positive count means that many single steps; zero means a complete run to the end.
        if (c.steps > 0) {
            for (int i = 0; i < c.steps; ++i) task.action_step();
        } else {
            task.set_complete(true);
            task.action_complete();
        }
        EXPECT_EQ(task.steps_taken(), c.expected_steps);
        // On failure the three counts are printed in value, gradient, Hessian order.
        EXPECT_EQ(task.counts(), c.expected)
            << task.counts().value << " " << task.counts().gradient << " " << task.counts().hessian;
    }
}

// Counts and the run end are reset by restart and by a new start point, and the end names what
// stopped the run.
TEST_F(TaskTest, CountsAndTheEndBelongToTheRun) {
    task->function_changed(function_kind::quadratic);
    task->method_changed(method_kind::regular_simplex);  // three values at the start, seven per step
    task->set_map_shown(true);
    task->action_step();
    // 3 values at the start plus 7 for the step.
    EXPECT_EQ(task->counts(), (evaluation_counts{10, 0, 0}));
    EXPECT_EQ(task->end(), run_end::none);
    task->action_restart();
    // Restart resets the counts.
    EXPECT_EQ(task->counts(), evaluation_counts{});
    task->action_step();  // a new run counts from its start
    EXPECT_EQ(task->counts(), (evaluation_counts{10, 0, 0}));
    // A new start point resets the counts as well.
    task->set_start_point(1, 1);
    EXPECT_EQ(task->counts(), evaluation_counts{});

    // The end of a run says why it ended.
    const auto run = [&](std::vector<scripted_step> script, std::uint8_t features = 0) {
        task->action_restart();
        ready(std::move(script), features);
        task->set_complete(true);
        task->action_complete();
        return task->end();
    };
    // The start point is still (1, 1) from above, so step 3 returning to (1, 1) is a return to the
    // start, which the check catches.
    EXPECT_EQ(run({{1, 1, 5}, {2, 2, 5}, {1, 1, 5}}, cycle_check), run_end::cycle);
    // 1e-6 is below the default tolerance of 1e-5.
    EXPECT_EQ(run({{1, 1, 1}, {1, 1, 1e-6L}}), run_end::tolerance);
    // A thrown invalid operation is a divergence.
    EXPECT_EQ(run({{1, 1, 1, {}, step_fault::invalid_throw}}), run_end::divergence);
    task->action_restart();
    // Restart clears the recorded end.
    EXPECT_EQ(task->end(), run_end::none);
}

// ---------------------------------------------------------------------------
// Availability

using cmd = task_command;
// The commands of the run and the problem; the window's own commands are checked in the next test.
const cmd all_commands[] = {cmd::file_new,
                            cmd::draw_map,
                            cmd::map_settings,
                            cmd::restart,
                            cmd::step,
                            cmd::auto_step,
                            cmd::complete,
                            cmd::timer,
                            cmd::start_point,
                            cmd::choose_function,
                            cmd::function_parameters,
                            cmd::choose_method,
                            cmd::method_parameters};

// One state of the task and the commands that must be usable in it.
struct availability_case {
    const char* name;
    std::function<void(optimization_task&)> setup;
    std::set<cmd> usable;
};

// A two-step scripted method that has settings; its second step has measure 0 and ends the run.
std::unique_ptr<minimization_method> settings_method() {
    return std::make_unique<scripted_method>(std::vector<scripted_step>{{1, 0, 1}, {2, 0, 0}},
                                             feature_settings);
}

// For each state, every listed command must be available exactly when it is in the case's set, so
// an extra available command fails as well as a missing one; function_parameters is in none of
// these sets.
TEST(TaskAvailability, CommandsFollowTheState) {
    const std::set<cmd> base = {cmd::file_new, cmd::map_settings, cmd::start_point, cmd::choose_function,
                                cmd::choose_method};
    // Takes the set by value and returns the enlarged copy, leaving base unchanged.
    auto with = [](std::set<cmd> s, std::initializer_list<cmd> more) {
        s.insert(more);
        return s;
    };
    // Showing the map removes map_settings and choose_function; a started run removes draw_map,
    // start_point and choose_method and adds restart; a finished run leaves only new problem,
    // restart and method parameters.
    const availability_case cases[] = {
        {"new problem", [](optimization_task&) {}, base},
        {"function only", [](optimization_task& t) { t.function_changed(function_kind::quadratic); },
         with(base, {cmd::draw_map})},
        {"method only", [](optimization_task& t) { t.method_changed(settings_method()); },
         with(base, {cmd::method_parameters})},
        {"both, map hidden",
         [](optimization_task& t) {
             t.function_changed(function_kind::quadratic);
             t.method_changed(settings_method());
         },
         with(base, {cmd::draw_map, cmd::method_parameters})},
        {"map shown",
         [](optimization_task& t) {
             t.function_changed(function_kind::quadratic);
             t.method_changed(settings_method());
             t.set_map_shown(true);
         },
         {cmd::file_new, cmd::draw_map, cmd::step, cmd::auto_step, cmd::complete, cmd::timer,
          cmd::start_point, cmd::choose_method, cmd::method_parameters}},
        {"automatic stepping",
         [](optimization_task& t) {
             t.function_changed(function_kind::quadratic);
             t.method_changed(settings_method());
             t.set_map_shown(true);
             t.set_auto(true);
         },
         {cmd::file_new, cmd::draw_map, cmd::auto_step, cmd::timer, cmd::start_point, cmd::choose_method,
          cmd::method_parameters}},
        {"complete run",
         [](optimization_task& t) {
             t.function_changed(function_kind::quadratic);
             t.method_changed(settings_method());
             t.set_map_shown(true);
             t.set_complete(true);
         },
         {cmd::file_new, cmd::draw_map, cmd::complete, cmd::timer, cmd::start_point, cmd::choose_method,
          cmd::method_parameters}},
        {"running",
         [](optimization_task& t) {
             t.function_changed(function_kind::quadratic);
             t.method_changed(settings_method());
             t.set_map_shown(true);
             t.action_step();
         },
         {cmd::file_new, cmd::restart, cmd::step, cmd::auto_step, cmd::complete, cmd::timer,
          cmd::method_parameters}},
        {"finished",
         [](optimization_task& t) {
             t.function_changed(function_kind::quadratic);
             t.method_changed(settings_method());
             t.set_map_shown(true);
             t.action_step();
             t.action_step();
         },
         {cmd::file_new, cmd::restart, cmd::method_parameters}},
        {"method without settings",
         [](optimization_task& t) {
             // Without feature_settings the method offers no parameters command.
             t.method_changed(std::make_unique<scripted_method>(std::vector<scripted_step>{{1, 0, 1}}));
         },
         base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A headless task per case.
        optimization_task t;
        c.setup(t);
        for (cmd command : all_commands)
            EXPECT_EQ(t.available(command), c.usable.count(command) == 1) << static_cast<int>(command);
    }
}

// The commands the window asks about besides the run's own: none while the
// map is computed; no second comparison, map computation or complete run
// while the methods are compared; the table once a step was taken; the zoom
// within the view's range (and none without a view).
TEST(TaskAvailability, WindowCommandsFollowTheStateToo) {
    struct window_case {
        const char* name;
        int zoom;
        std::function<void(optimization_task&)> setup;
        std::set<cmd> usable;  // of those below
    };
    // The window's commands, checked together with step, complete and draw_map.
    const cmd window_commands[] = {cmd::compare,      cmd::zoom_larger, cmd::zoom_smaller, cmd::save_table,
                                   cmd::save_picture, cmd::draw_map,    cmd::complete,     cmd::step};
    const auto drawn = [](optimization_task& t) {
        t.function_changed(function_kind::quadratic);
        t.method_changed(settings_method());
        t.set_map_shown(true);
    };
    const window_case cases[] = {
        {"new problem", map_view::min_zoom, [](optimization_task&) {}, {cmd::zoom_larger, cmd::save_picture}},
        {"largest zoom",
         map_view::max_zoom,
         [](optimization_task&) {},
         {cmd::zoom_smaller, cmd::save_picture}},
        {"a function",
         4,
         [](optimization_task& t) { t.function_changed(function_kind::quadratic); },
         {cmd::compare, cmd::zoom_larger, cmd::zoom_smaller, cmd::save_picture, cmd::draw_map}},
        {"map drawn",
         1,
         drawn,
         {cmd::compare, cmd::zoom_larger, cmd::save_picture, cmd::draw_map, cmd::complete, cmd::step}},
        {"a step taken",
         1,
         [&](optimization_task& t) {
             drawn(t);
             t.action_step();
         },
         {cmd::compare, cmd::zoom_larger, cmd::save_table, cmd::save_picture, cmd::complete, cmd::step}},
        {"complete run",
         1,
         [&](optimization_task& t) {
             drawn(t);
             t.set_complete(true);
         },
         {cmd::zoom_larger, cmd::save_picture, cmd::draw_map, cmd::complete}},
        {"methods compared",
         1,
         [&](optimization_task& t) {
             drawn(t);
             t.set_comparing(true);
         },
         {cmd::zoom_larger, cmd::save_picture, cmd::step}},
        {"map computed",
         2,
         [](optimization_task& t) {
             t.function_changed(function_kind::quadratic);
             t.set_map_computing(true);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording_view view;
        // The zoom is set on the view before the task is built from it.
        view.magnification = c.zoom;
        optimization_task t(&view);
        c.setup(t);
        for (cmd command : window_commands)
            EXPECT_EQ(t.available(command), c.usable.count(command) == 1) << static_cast<int>(command);
        // While the map is computed, every run command is off too.
        if (t.map_computing()) {
            for (cmd command : all_commands) EXPECT_FALSE(t.available(command)) << static_cast<int>(command);
        }
    }
    // Without a view neither zoom command is available.
    optimization_task headless;
    EXPECT_FALSE(headless.available(cmd::zoom_larger));
    EXPECT_FALSE(headless.available(cmd::zoom_smaller));
}

// apply_refresh_rules switches auto and complete off once the run is finished, keeps a map that
// has a function, and hides a map that has none.
TEST(TaskAvailability, RefreshRulesReleaseTogglesOfAFinishedRun) {
    optimization_task t;
    t.function_changed(function_kind::quadratic);
    t.method_changed(settings_method());
    t.set_map_shown(true);
    t.set_auto(true);
    t.action_auto_step();
    // The second auto step has measure 0 and finishes the run.
    t.action_auto_step();
    ASSERT_TRUE(t.finished());
    // complete is switched on after the finish, so only the rules can switch it off.
    t.set_complete(true);
    t.apply_refresh_rules();
    EXPECT_FALSE(t.auto_on());
    EXPECT_FALSE(t.complete_on());
    EXPECT_TRUE(t.map_shown());

    t.file_new();
    t.set_map_shown(true);  // the window may not show a map without a function
    t.apply_refresh_rules();
    // With no function the rules hide the map again.
    EXPECT_FALSE(t.map_shown());
}

}  // namespace
}  // namespace contourlab
