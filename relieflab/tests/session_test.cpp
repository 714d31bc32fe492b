// A session: which commands it allows, what a build leaves behind, when a
// log stops belonging to its problem, and that two sessions share nothing.

#include <gtest/gtest.h>

#include "numeric/session.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

using SessionTest = testing::NumericState;

// The playback's runner: the chosen method run into the session's log.
playback::runner run_in(session& s) {
    return [&s]() -> std::optional<std::int32_t> {
        s.run();
        return s.log().step_count;
    };
}

// Comparing needs a function, saving the table a log shown; the other
// commands can always be given.
TEST_F(SessionTest, AvailableCommands) {
    EXPECT_FALSE(s.available(session_command::compare_methods));
    EXPECT_FALSE(s.available(session_command::save_table));
    for (const session_command always : {session_command::build_surface, session_command::step,
                                         session_command::save_picture, session_command::edit_constraints})
        EXPECT_TRUE(s.available(always)) << int(always);
    EXPECT_EQ(s.build(function_kind::rosenbrock), "");
    EXPECT_TRUE(s.available(session_command::compare_methods));
    EXPECT_FALSE(s.available(session_command::save_table));
    s.method = method_kind::newton;
    s.playback.automatic(s.settings(), run_in(s));
    EXPECT_TRUE(s.available(session_command::save_table));
    s.build(std::nullopt);  // built with no function chosen: nothing to compare, no log
    EXPECT_FALSE(s.available(session_command::compare_methods));
    EXPECT_FALSE(s.available(session_command::save_table));
}

// A method's own settings can be edited while a method that has some is
// chosen; a change of them drops the log of the old ones.
TEST_F(SessionTest, MethodSettingsFollowTheChosenMethod) {
    EXPECT_FALSE(s.available(session_command::edit_method_settings));
    for (int row = 0; row < method_count; ++row) {
        const method_kind m = *method_at(row);
        s.method = m;
        const bool own = m == method_kind::trust_region || m == method_kind::gradient_descent ||
                         m == method_kind::momentum || m == method_kind::nesterov || m == method_kind::adam;
        EXPECT_EQ(s.available(session_command::edit_method_settings), own) << row;
    }
    EXPECT_EQ(s.build(function_kind::quadratic), "");
    s.method = method_kind::adam;
    s.playback.automatic(s.settings(), run_in(s));
    EXPECT_FALSE(s.follow());
    s.problem.methods.momentum.rate = 0.5;  // another method's: a change of the problem all the same
    EXPECT_TRUE(s.follow());
    EXPECT_FALSE(s.playback.has_log());
}

// Nothing built yet, built with no function chosen, and a refused build,
// which leaves no surface of the function built before.
TEST_F(SessionTest, WhatABuildLeaves) {
    EXPECT_FALSE(s.built);
    EXPECT_EQ(s.run_refused(), run_refusal::no_function);
    s.build(std::nullopt);
    EXPECT_TRUE(s.built);
    EXPECT_FALSE(problem.function);
    EXPECT_EQ(s.run_refused(), run_refusal::no_function);

    EXPECT_EQ(s.build(function_kind::quadratic), "");
    EXPECT_GT(s.surface().top_level, 0.0);
    EXPECT_EQ(s.run_refused(), run_refusal::no_method);
    s.method = method_kind::steepest_descent;
    EXPECT_EQ(s.run_refused(), std::nullopt);
    problem.coefficients.quadratic = {1, -1, 0, 0, 0, 0};  // a saddle: no closed level lines
    EXPECT_NE(s.build(function_kind::quadratic).find("не замкнуты"), std::string::npos);
    EXPECT_FALSE(s.surface().scaled());
    EXPECT_EQ(problem.function, function_kind::quadratic);
}

// The log shown goes with a change of its settings, and with the chosen
// method, also when no method is chosen any more.
TEST_F(SessionTest, LogFollowsTheChosenMethod) {
    s.build(function_kind::quadratic);
    s.method = method_kind::conjugate_gradients;
    s.playback.automatic(s.settings(), run_in(s));
    ASSERT_TRUE(s.playback.has_log());
    EXPECT_FALSE(s.follow());
    s.method.reset();
    EXPECT_TRUE(s.follow());
    EXPECT_FALSE(s.playback.has_log());
    EXPECT_FALSE(s.follow());
}

// What one session does leaves another as it was.
TEST_F(SessionTest, SessionsShareNothing) {
    session other;
    other.problem.coefficients.quadratic[0] = 2;
    other.build(function_kind::quadratic);
    other.method = method_kind::newton;
    other.run();
    EXPECT_EQ(problem.coefficients.quadratic, start_coefficients.quadratic);
    EXPECT_FALSE(problem.function);
    EXPECT_EQ(log.step_count, 0);
    EXPECT_EQ(log.records[0].x1, 0.0);
    EXPECT_FALSE(s.surface().scaled());
    EXPECT_GT(other.log().step_count, 0);
}

}  // namespace
}  // namespace relieflab
