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
// The position never passes the last record of the log (StepCount), so
// nothing is shown that the run did not compute.

#include <array>
#include <cstdint>
#include <functional>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/vectors.h"

namespace relieflab {

// Everything a run reads: two runs with equal settings write the same log.
struct RunSettings {
    std::uint8_t Func = FuncNone;
    std::uint8_t Method = 0;
    QuadCoefs Quad{};
    BiquadCoefs Biquad{};
    RosenCoefs Rosen{};
    double Epsilon = 0;
    std::uint8_t LineSearchKind = 0;
    std::array<double, 3> LineSearchStep{};
    std::uint16_t ConstraintFlags = 0;
    std::array<TConstraint, 4> Constraints{};  // linear, x1 bound, x2 bound, quadratic
    std::array<std::uint8_t, 5> IsEquality{};
    TVector Start;
};

// The settings of the problem state now, for a run of `method` from `start`.
RunSettings CurrentSettings(std::uint8_t method, const TVector& start);
// Equal bit for bit (a NaN setting equals the same NaN).
bool SameSettings(const RunSettings& a, const RunSettings& b);

class Playback {
public:
    // Runs the chosen method into the log; false when it could not (the log
    // is then not shown).
    using Runner = std::function<bool()>;

    bool HasLog() const { return hasLog_; }
    // Steps drawn and listed, 0..LogSteps().
    std::int32_t Position() const { return position_; }
    // The last record of the log shown (its number of steps); 0 without one.
    std::int32_t LogSteps() const { return hasLog_ ? steps_ : 0; }

    // The problem as it is now: a log of other settings is dropped. Returns
    // true when it was.
    bool Follow(const RunSettings& now);
    void Step(const RunSettings& now, const Runner& run);
    void Automatic(const RunSettings& now, const Runner& run);
    void Restart();
    // Drops the log (a build replaced it with its own run).
    void Drop();

private:
    bool Run(const RunSettings& now, const Runner& run);

    bool hasLog_ = false;
    std::int32_t steps_ = 0;
    std::int32_t position_ = 0;
    RunSettings settings_;  // of the log shown
};

}  // namespace relieflab
