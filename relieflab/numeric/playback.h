#pragma once
// What the window shows of the iteration log, and what each command does to
// it.
//
// A run writes the whole log at once (runs.h); the window then plays it
// back: the playback position is the number of logged steps that the path
// draws and the step table lists (records 1..position after the start
// point). The rules:
//   start/step  with a log of the current problem: one step further, back to
//               step 1 after the last one; the method is run again in full
//               (it writes the same log). Without one: a fresh run, step 1.
//   automatic   a fresh run, every step shown.
//   restart     back to position 0; the log stays.
//   a change of the problem (function, coefficients, tolerance, line search,
//   constraints, start point, method): the log no longer belongs to it and
//   is dropped at once, so the next command runs afresh.
//   a build: its own run replaced the log, which is dropped too.
// The position never passes the last record of the log (step_count), so
// nothing is shown that the run did not compute.

#include <cstdint>
#include <functional>
#include <optional>

#include "numeric/runs.h"

namespace relieflab {

class playback {
public:
    // Runs the chosen method into the log: the index of the log's last
    // record (its step_count), or nothing when it could not run (the log
    // is then not shown).
    using runner = std::function<std::optional<std::int32_t>()>;

    bool has_log() const { return has_log_; }
    // Steps drawn and listed, 0..log_steps().
    std::int32_t position() const { return position_; }
    // The last record of the log shown (its number of steps); 0 without one.
    std::int32_t log_steps() const { return has_log_ ? steps_ : 0; }
    // The settings of the run whose log is shown (when there is one).
    const run_settings& shown_settings() const { return settings_; }

    // The problem as it is now: a log of other settings is dropped. Returns
    // true when it was.
    bool follow(const run_settings& now);
    void step(const run_settings& now, const runner& run);
    void automatic(const run_settings& now, const runner& run);
    void restart();
    // Drops the log (a build replaced it with its own run).
    void drop();

private:
    bool run_log(const run_settings& now, const runner& run);

    bool has_log_ = false;
    std::int32_t steps_ = 0;
    std::int32_t position_ = 0;
    run_settings settings_;  // of the log shown
};

}  // namespace relieflab
