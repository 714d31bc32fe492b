// Drives the optimization task through long random sequences of the
// commands its availability rules allow, with the real functions and
// methods, and checks after every command that the table, the state, the
// status text and the drawing agree with the rules.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "methods/method_dialogs.h"
#include "methods/minimization_method.h"
#include "task/number_text.h"
#include "task/optimization_task.h"
#include "task_fakes.h"

namespace contourlab {
namespace {

using testing::recording_messages;
using testing::recording_view;
using testing::view_call;

// Settings dialogs that answer at random, within what each dialog accepts.
class random_dialogs : public method_dialogs {
public:
    // Holds a reference to the session's generator, so dialog answers and command choices come
    // from one stream and each seed replays the same run; random_session declares rng_ before
    // dialogs_, so the generator exists when this reference is taken.
    explicit random_dialogs(std::mt19937& rng) : rng_(rng) {}

    // Every edit_ method writes each field from a small fixed menu before the outcome is drawn, so
    // the settings object is overwritten even when the answer is cancelled or defaults.
    dialog_result edit_line_search(line_search_settings& s) override {
        s.search_kind = static_cast<std::uint8_t>(pick(3));
        s.segments = std::array{10, 20, 50, 100}[pick(4)];
        s.tolerance = std::array{1e-2L, 1e-4L, 1e-6L}[pick(3)];
        return result();
    }
    // The prompt text and the shown value are ignored; zero is among the answers, and confirmation
    // comes with probability one half.
    bool ask_positive_real(const std::string&, long double, long double& value) override {
        value = std::array{0.0L, 0.5L, 1.0L, 2.0L, 5.0L}[pick(5)];
        return pick(2) == 0;
    }
    dialog_result edit_nelder_mead(nelder_mead_settings& s) override {
        s.alpha = std::array{1.0L, 0.9L}[pick(2)];
        s.beta = std::array{0.4L, 0.5L, 0.6L}[pick(3)];
        s.gamma = std::array{1.8L, 2.0L, 2.5L}[pick(3)];
        s.side = std::array{0.0L, 1.0L, 2.0L}[pick(3)];
        return result();
    }
    dialog_result edit_trust_region(trust_region_settings& s) override {
        s.initial_radius = std::array{0.1L, 1.0L, 5.0L}[pick(3)];
        // The maximum radius is the initial one times 1, 10 or 100, so it is never below it; for
        // example 0.1 × 100 gives 10.
        s.max_radius = s.initial_radius * std::array{1.0L, 10.0L, 100.0L}[pick(3)];
        s.eta = std::array{0.0L, 0.1L, 0.25L}[pick(3)];
        return result();
    }
    // The flag argument plays no part in the answer.
    dialog_result edit_fixed_step(fixed_step_settings& s, bool) override {
        s.rate = std::array{1e-4L, 1e-3L, 0.01L}[pick(3)];
        s.momentum = std::array{0.0L, 0.5L, 0.9L}[pick(3)];
        return result();
    }
    dialog_result edit_adam(adam_settings& s) override {
        s.rate = std::array{1e-3L, 0.05L, 0.5L}[pick(3)];
        s.beta1 = std::array{0.0L, 0.9L}[pick(2)];
        s.beta2 = std::array{0.9L, 0.999L}[pick(2)];
        s.epsilon = std::array{1e-8L, 1e-3L}[pick(2)];
        return result();
    }

private:
    // Inclusive bounds: pick(3) yields 0, 1 or 2 with equal chance.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    dialog_result result() {
        return std::array{dialog_result::confirmed, dialog_result::cancelled,
                          dialog_result::defaults}[pick(3)];
    }
    std::mt19937& rng_;
};

// Owns the task together with its recording view and message sink, and drives it through random
// commands while checking the rules after each one.
class random_session {
public:
    // The tick source, row sink and between-batches hook all call back into this session, so the
    // object must stay in place while the task runs.
    explicit random_session(unsigned seed) : rng_(seed), dialogs_(rng_) {
        task_.set_messages(&messages_);
        task_.set_tick_source([this]() -> std::optional<std::uint64_t> {
            // Readings such as 0, 2, 2, 3 keep measured times small and sometimes zero.
            clock_ += pick(3);  // 0, 1 or 2 ticks per reading
            return clock_;
        });
        task_.set_row_written([this](const task_row_values& v) { rows_.push_back(v); });
        task_.set_between_batches([this] { between_batches(); });
    }

    void run(int commands) {
        check("start");
        // Stops at the first fatal failure, since later checks would build on a state already
        // known to be wrong.
        for (int i = 0; i < commands && !::testing::Test::HasFatalFailure(); ++i) command(false);
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    // One command the rules allow now. Inside a complete run only the
    // commands usable between batches are offered.
    void command(bool between) {
        // The rules are refreshed before availability is queried, so the offers below follow the
        // task's present state.
        task_.apply_refresh_rules();
        enum { fn, meth, map, start, tol, step, autotoggle, tick, complete, restart, renew, params };
        std::vector<int> usable;
        // A command is listed weight times when its rule allows it, so the draw is proportional to
        // weight: with every rule open, step (8) comes up eight times as often as start (1).
        auto offer = [&](int c, task_command rule, int weight = 1) {
            if (task_.available(rule))
                for (int w = 0; w < weight; ++w) usable.push_back(c);
        };
        offer(fn, task_command::choose_function, 2);
        offer(meth, task_command::choose_method, 2);
        offer(map, task_command::draw_map, 3);
        offer(start, task_command::start_point);
        // Tolerance changes share the start-point rule.
        offer(tol, task_command::start_point);
        offer(step, task_command::step, 8);
        offer(autotoggle, task_command::auto_step, 2);
        offer(tick, task_command::timer, 4);
        offer(complete, task_command::complete, 2);
        // Restart is offered at half weight inside a complete run.
        offer(restart, task_command::restart, between ? 1 : 2);
        offer(params, task_command::method_parameters);
        // File-new is gated by no rule; it comes with chance 1/4 between batches and 1/30
        // otherwise.
        if (pick(between ? 4 : 30) == 0) usable.push_back(renew);
        if (usable.empty()) return;

        switch (usable[pick(usable.size())]) {
            case fn: {
                // Index -1 lies one below the first function.
                const int index = static_cast<int>(pick(5)) - 1;  // -1..3
                task_.function_changed(function_kind_at(index));
                check("function_changed");
                break;
            }
            case meth: {
                const int index = static_cast<int>(pick(method_count + 2)) - 1;  // one beyond at each end
                task_.method_changed(method_kind_at(index));
                check("method_changed");
                break;
            }
            case map:
                task_.set_map_shown(!task_.map_shown());
                check("map toggle");
                break;
            case start: {
                // The places mix zero, fractions, negatives and very large values such as 1e15.
                static constexpr long double places[] = {0, 1, -1.2L, 3.5L, -7, 1e3L, 0.25L, 1e15L};
                const long double x1 = places[pick(std::size(places))], x2 = places[pick(std::size(places))];
                task_.set_start_point(x1, x2);
                EXPECT_EQ(task_.table().cell(1, 1), format_general(x1));
                EXPECT_EQ(task_.table().cell(2, 1), format_general(x2));
                check("set_start_point");
                break;
            }
            case tol:
                // The tolerances include 0 and 1 as extremes.
                task_.set_stop_tolerance(std::array{1e-5L, 1e-3L, 0.0L, 1.0L, 1e-12L}[pick(5)]);
                check("set_stop_tolerance");
                break;
            case step: guarded_step([this] { task_.action_step(); }); break;
            case autotoggle:
                task_.set_auto(!task_.auto_on());
                check("auto toggle");
                break;
            case tick:
                // A tick steps only while auto is on and the run unfinished; otherwise it must
                // leave the task consistent with check.
                if (task_.auto_on() && !task_.finished()) {
                    guarded_step([this] { task_.action_auto_step(); });
                } else {
                    task_.action_auto_step();
                    check("idle tick");
                }
                break;
            case complete:
                // A complete run calls between_batches, which may issue further commands; depth_
                // keeps a second complete from nesting inside the first.
                if (depth_ > 0) break;
                task_.set_complete(true);
                // Each batch takes batch_steps from this budget of 300, and between_batches turns
                // completion off once it runs out.
                budget_ = 300;
                rows_.clear();
                ++depth_;
                try {
                    task_.action_complete();
                } catch (const e_float&) {
                    // reported by the window; the run stays where it was
                }
                --depth_;
                check("complete run");
                break;
            case restart:
                task_.action_restart();
                EXPECT_EQ(task_.steps_taken(), 0);
                EXPECT_EQ(task_.table().cell(3, 1), "");
                EXPECT_FALSE(task_.auto_on() || task_.complete_on() || task_.finished());
                check("restart");
                break;
            case renew:
                task_.file_new();
                EXPECT_EQ(task_.function(), nullptr);
                EXPECT_EQ(task_.method(), nullptr);
                // File-new restores the default tolerance of 1e-5 and clears function, method and
                // toggles.
                EXPECT_EQ(task_.stop_tolerance(), 1e-5L);
                EXPECT_EQ(task_.steps_taken(), 0);
                EXPECT_FALSE(task_.map_shown() || task_.auto_on() || task_.complete_on() || task_.finished());
                check("file_new");
                break;
            case params: {
                // The window pauses both toggles around the dialog.
                const bool a = task_.auto_on(), c = task_.complete_on();
                task_.set_auto(false);
                task_.set_complete(false);
                task_.method()->edit_parameters(dialogs_);
                task_.set_auto(a);
                task_.set_complete(c);
                check("method parameters");
                break;
            }
        }
    }

    // Between batches: the window refreshes and lets the user act; the test
    // also ends runs that go on too long.
    void between_batches() {
        // Runs after each batch of a complete run: checks the state, charges the budget and
        // sometimes issues one nested command.
        budget_ -= optimization_task::batch_steps;
        check("between batches");
        if (budget_ <= 0) task_.set_complete(false);
        if (pick(3) == 0) command(true);
    }

    // A step, with the expectations that hold for any step the rules allow.
    template <class Step>
    void guarded_step(Step run_step) {
        // Snapshots before the step let the checks below look only at what this step added; rows_
        // is cleared so rows_.back() is this step's row.
        const int before = task_.steps_taken();
        const std::size_t warnings = messages_.warnings.size();
        const std::size_t calls = view_.calls.size();
        const bool simplex = (task_.method()->features() & feature_simplex) != 0;
        const bool region = (task_.method()->features() & feature_region) != 0;
        rows_.clear();
        try {
            run_step();
        } catch (const e_float&) {
            // A step that raised leaves the run unfinished and advances the count by at most one.
            EXPECT_FALSE(task_.finished());
            EXPECT_LE(task_.steps_taken(), before + 1);
            check("step that raised");
            return;
        }
        ASSERT_EQ(task_.steps_taken(), before + 1);
        ASSERT_FALSE(rows_.empty());
        const task_row_values& row = rows_.back();
        // Row 0 is the header and row 1 the start, so step n lands in row n + 1; the first step
        // (before = 0) writes row 2.
        EXPECT_EQ(row.row, before + 2);
        EXPECT_EQ(task_.table().current_row(), before + 2);

        const bool warned = messages_.warnings.size() > warnings;
        // Divergence is told apart from other warnings by the word in its text.
        const bool diverged = warned && messages_.warnings.back().find("разошелся") != std::string::npos;
        // The run ends exactly when the measure reached the tolerance or a
        // warning (cycle, divergence) was given.
        EXPECT_EQ(task_.finished(), warned || (row.measure && *row.measure <= task_.stop_tolerance()));
        EXPECT_LE(messages_.warnings.size(), warnings + 1);
        if (diverged) {
            EXPECT_FALSE(row.measure.has_value());
            // The row shows F of the point before the step.
            EXPECT_EQ(task_.table().cell(3, before + 2), task_.table().cell(3, before + 1));
        }

        // Each new view call must be a segment or a region; a region must follow a segment and be
        // centred at that segment's end.
        int red = 0, blue = 0, regions = 0;
        for (std::size_t i = calls; i < view_.calls.size(); ++i) {
            const auto& c = view_.calls[i];
            if (c.kind == view_call::region) {
                // After the path's segment, about its end.
                ++regions;
                ASSERT_GT(i, calls);
                EXPECT_EQ(c.from, view_.calls[i - 1].to);
                continue;
            }
            ASSERT_EQ(c.kind, view_call::segment);
            if (c.colour == path_colour) ++red;
            else if (c.colour == simplex_colour) ++blue;
            else ADD_FAILURE() << "segment in another colour";
        }
        // One path segment unless the method diverged, three simplex edges for simplex methods,
        // and one region for region methods when the step did not diverge.
        EXPECT_EQ(red, diverged ? 0 : 1);
        EXPECT_EQ(blue, simplex ? 3 : 0);
        EXPECT_EQ(regions, region && !diverged ? 1 : 0);
        check("step");
    }

    // What holds after every command.
    void check(const char* after) {
        // Labels the failures below with the command that preceded this check.
        SCOPED_TRACE(after);
        const results_table& t = task_.table();
        ASSERT_GE(t.row_count(), 2);
        EXPECT_EQ(t.cell(0, 0), "");
        EXPECT_EQ(t.cell(4, 0), "|Град|");
        EXPECT_EQ(t.cell(5, 0), "Прим.");
        EXPECT_EQ(t.cell(0, 1), "Старт");
        EXPECT_EQ(t.cell(1, 1), format_general(task_.start_point().get(1, 1)));
        EXPECT_EQ(t.cell(2, 1), format_general(task_.start_point().get(2, 1)));
        // Step rows are numbered from 1, the row index minus one.
        for (int r = 2; r < t.row_count(); ++r) EXPECT_EQ(t.cell(0, r), std::to_string(r - 1));
        if (!task_.function()) {
            EXPECT_FALSE(task_.map_shown());
        }

        const bool f = task_.function() != nullptr, m = task_.method() != nullptr;
        const int s = task_.steps_taken();
        // The steps' time in milliseconds (this clock's runs stay below 10 ms,
        // shown with two significant digits).
        const std::string ticks =
            task_.step_milliseconds() != 0
                ? ", время: " + format_general(task_.step_milliseconds(), '.', 2) + " мс"
                : "";
        std::string expected;
        // The status falls through these cases in order: missing input, map hidden, no steps yet,
        // finished (with the step count), else still computing.
        if (!f || !m) expected = "Ввод данных";
        else if (!task_.map_shown()) expected = "Данные готовы";
        else if (s == 0) expected = "Функция изображена";
        else if (task_.finished()) expected = "Вычисление закончено, шагов: " + std::to_string(s) + ticks;
        else expected = "Вычисление" + ticks;
        EXPECT_EQ(task_.status_text(), expected);
        // A run in progress keeps its function and method.
        if (s > 0) {
            EXPECT_TRUE(f && m);
        }
    }

    // Declaration order matters: rng_ comes before dialogs_, which references it, and view_ and
    // messages_ come before task_, which takes &view_.
    std::mt19937 rng_;
    random_dialogs dialogs_;
    recording_view view_;
    recording_messages messages_;
    optimization_task task_{&view_};
    std::vector<task_row_values> rows_;
    // clock_ feeds the tick source, depth_ counts nested complete runs, and budget_ holds the
    // steps left in the current one.
    std::uint64_t clock_ = 0;
    int depth_ = 0;
    int budget_ = 0;
};

TEST(TaskRandom, CommandSequencesKeepTheRules) {
    // Four fixed seeds of 1500 commands each; after the first seed that fails, the rest are
    // skipped.
    for (unsigned seed : {20261216u, 7u, 4242u, 99991u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_session session(seed);
        session.run(1500);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace contourlab
