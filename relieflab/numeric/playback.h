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

#include <array>
#include <cstdint>
#include <functional>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/vectors.h"

namespace relieflab {

// Everything a run reads: two runs with equal settings write the same log.
struct run_settings {
    std::uint8_t func = func_none;
    std::uint8_t method = 0;
    quad_coefs quad{};
    biquad_coefs biquad{};
    rosen_coefs rosen{};
    double epsilon = 0;
    std::uint8_t line_search_kind = 0;
    std::array<double, 3> line_search_step{};
    std::uint16_t constraint_flags = 0;
    std::array<constraint_record, 4> constraints{};  // linear, x1 bound, x2 bound, quadratic
    std::array<std::uint8_t, 5> is_equality{};
    fixed_vector start;
};

// The settings of the problem state now, for a run of `method` from `start`.
run_settings current_settings(std::uint8_t method, const fixed_vector& start);
// Equal bit for bit (a NaN setting equals the same NaN).
bool same_settings(const run_settings& a, const run_settings& b);

class playback {
public:
    // Runs the chosen method into the log; false when it could not (the log
    // is then not shown).
    using runner = std::function<bool()>;

    bool has_log() const { return has_log_; }
    // Steps drawn and listed, 0..log_steps().
    std::int32_t position() const { return position_; }
    // The last record of the log shown (its number of steps); 0 without one.
    std::int32_t log_steps() const { return has_log_ ? steps_ : 0; }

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
