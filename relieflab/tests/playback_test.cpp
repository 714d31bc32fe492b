// The playback of the iteration log: what each command does to the position
// and to the log shown, for sequences of commands, and with real runs that
// the settings of the problem make stale.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/playback.h"
#include "numeric/step_log.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

// Commands: S start/step, A automatic, R restart, C a change of the problem
// noticed, K the problem looked at again unchanged, B a build; s and a are
// start/step and automatic whose run fails, z a start/step whose run logs
// no step at all. Every run that succeeds logs three steps (step_count 3).
struct Sequence {
    const char* name;
    const char* commands;
    // After each command: the position, or -1 when no log is shown.
    std::vector<int> positions;
    int runs;  // how many times the method ran
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name << " " << s.commands; }

using PlaybackState = testing::NumericState;

class PlaybackSequences : public testing::NumericState, public ::testing::WithParamInterface<Sequence> {};

TEST_P(PlaybackSequences, PositionAndLogAfterEachCommand) {
    const Sequence& seq = GetParam();
    playback play;
    run_settings settings = this->settings(method_kind::steepest_descent, make_vector(2, -2, 1));
    int runs = 0;
    auto run_logging = [&](std::int32_t steps, bool ok) {
        return [this, &runs, steps, ok]() -> std::optional<std::int32_t> {
            ++runs;
            log.clear();
            log.step_count = steps;
            if (!ok) return std::nullopt;
            return log.step_count;
        };
    };
    const std::string commands = seq.commands;
    ASSERT_EQ(commands.size(), seq.positions.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        switch (commands[i]) {
            case 'S': play.step(settings, run_logging(3, true)); break;
            case 's': play.step(settings, run_logging(3, false)); break;
            case 'z': play.step(settings, run_logging(0, true)); break;
            case 'A': play.automatic(settings, run_logging(3, true)); break;
            case 'a': play.automatic(settings, run_logging(3, false)); break;
            case 'R': play.restart(); break;
            case 'C':
                settings.problem.tolerance *= 0.5;
                play.follow(settings);
                break;
            case 'K': play.follow(settings); break;
            case 'B': play.drop(); break;
            default: FAIL() << "unknown command " << commands[i];
        }
        const int expected = seq.positions[i];
        SCOPED_TRACE(std::string("after ") + commands.substr(0, i + 1));
        EXPECT_EQ(play.has_log(), expected >= 0);
        EXPECT_EQ(play.position(), expected < 0 ? 0 : expected);
        EXPECT_LE(play.position(), play.log_steps());
        EXPECT_EQ(play.log_steps(), play.has_log() ? log.step_count : 0);
    }
    EXPECT_EQ(runs, seq.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlaybackSequences,
    ::testing::Values(
        // Each step runs the method again in full and shows one step more;
        // at the last step the next one stays there.
        Sequence{"StepsStopAtTheLast", "SSSS", {1, 2, 3, 3}, 4},
        Sequence{"AutomaticShowsEveryStep", "AS", {3, 3}, 2},
        Sequence{"RestartKeepsTheLog", "ARSS", {3, 0, 1, 2}, 3}, Sequence{"RestartWithoutALog", "R", {-1}, 0},
        // A change of the problem drops the log at once; the next command
        // runs afresh from step 1.
        Sequence{"ChangeDropsTheLog", "SSCS", {1, 2, -1, 1}, 3},
        Sequence{"ChangeThenAutomatic", "ACA", {3, -1, 3}, 2},
        Sequence{"UnchangedKeepsTheLog", "SSKS", {1, 2, 2, 3}, 3},
        Sequence{"BuildDropsTheLog", "ASBS", {3, 3, -1, 1}, 3},
        // A failed run shows no log, whatever was shown before.
        Sequence{"FailedStep", "SSs", {1, 2, -1}, 3}, Sequence{"FailedAutomatic", "Aa", {3, -1}, 2},
        // A run without steps shows its start only, never a step it did not
        // compute.
        Sequence{"RunWithoutSteps", "zz", {0, 0}, 2}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// Every setting a run reads makes a log stale; equal settings keep it.
TEST_F(PlaybackState, SettingsOfEveryKindMakeTheLogStale) {
    problem.function = function_kind::quadratic;
    const fixed_vector start = make_vector(2, -2, 1);
    const method_kind conjugate = method_kind::conjugate_gradients;
    const run_settings base = settings(conjugate, start);
    EXPECT_TRUE(same_settings(base, settings(conjugate, start)));
    EXPECT_FALSE(same_settings(base, settings(method_kind::newton, start)));
    EXPECT_FALSE(same_settings(base, settings(conjugate, make_vector(2, -2, 1.5))));
    const std::vector<void (*)(session&)> changes = {
        [](session& s) { s.problem.function = function_kind::rosenbrock; },
        [](session& s) { s.problem.coefficients.quadratic[2] = -3.5; },
        [](session& s) { s.problem.coefficients.biquadratic[5] = 1; },
        [](session& s) { s.problem.coefficients.rosenbrock[0] = 2; },
        [](session& s) { s.problem.tolerance = 1e-4; },
        [](session& s) { s.problem.line_search = line_search_kind::dichotomy; },
        [](session& s) { s.problem.line_search_steps[1] = 0.01; },
        [](session& s) { s.constraints.active = x1_bound_flag; },
        [](session& s) { s.constraints.quadratic.z = 1; },
        [](session& s) { s.constraints.is_equality[linear_slot] = true; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        session changed;
        changed.problem.function = function_kind::quadratic;
        changes[i](changed);
        EXPECT_FALSE(same_settings(base, {changed.problem, changed.constraints, conjugate, start}))
            << "change " << i;
    }
}

// With real runs: the log shown is always the log of the current problem.
TEST_F(PlaybackState, RealRunsFollowTheProblem) {
    problem.function = function_kind::quadratic;
    playback play;
    const fixed_vector start = make_vector(2, -2, 1);
    const method_kind steepest = method_kind::steepest_descent;
    auto runner = [&]() -> std::optional<std::int32_t> {
        run(steepest, start);
        return log.step_count;
    };
    play.automatic(settings(steepest, start), runner);
    EXPECT_EQ(play.log_steps(), 17);
    EXPECT_EQ(play.position(), 17);
    problem.tolerance = 0.1;  // a looser tolerance: the shown log is stale
    EXPECT_TRUE(play.follow(settings(steepest, start)));
    EXPECT_FALSE(play.has_log());
    play.step(settings(steepest, start), runner);
    EXPECT_EQ(play.position(), 1);
    EXPECT_LT(play.log_steps(), 17);
    EXPECT_EQ(play.log_steps(), log.step_count);
}

}  // namespace
}  // namespace relieflab
