#include "numeric/playback.h"

#include <algorithm>
#include <cstring>

#include "numeric/step_log.h"

namespace relieflab {

namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameConstraint(const TConstraint& a, const TConstraint& b) {
    return SameBits(a.A, b.A) && SameBits(a.B, b.B) && SameBits(a.C, b.C) && SameBits(a.Z, b.Z);
}

}  // namespace

RunSettings CurrentSettings(std::uint8_t method, const TVector& start) {
    RunSettings s;
    s.Func = FuncKind;
    s.Method = method;
    s.Quad = QuadCoef;
    s.Biquad = BiquadCoef;
    s.Rosen = RosenCoef;
    s.Epsilon = Epsilon;
    s.LineSearchKind = LineSearchKind;
    s.LineSearchStep = LineSearchStep;
    s.ConstraintFlags = ConstraintFlags;
    s.Constraints = {LinearConstraint, X1Bound, X2Bound, QuadConstraint};
    s.IsEquality = ConstraintIsEquality;
    s.Start = start;
    return s;
}

bool SameSettings(const RunSettings& a, const RunSettings& b) {
    if (a.Func != b.Func || a.Method != b.Method || a.LineSearchKind != b.LineSearchKind ||
        a.ConstraintFlags != b.ConstraintFlags || a.IsEquality != b.IsEquality ||
        a.Start.Count != b.Start.Count)
        return false;
    if (!SameBits(a.Quad, b.Quad) || !SameBits(a.Biquad, b.Biquad) || !SameBits(a.Rosen, b.Rosen) ||
        !SameBits(a.Epsilon, b.Epsilon) || !SameBits(a.LineSearchStep, b.LineSearchStep) ||
        !SameBits(a.Start.Elems, b.Start.Elems))
        return false;
    for (std::size_t i = 0; i < a.Constraints.size(); ++i)
        if (!SameConstraint(a.Constraints[i], b.Constraints[i])) return false;
    return true;
}

bool Playback::Follow(const RunSettings& now) {
    if (!hasLog_ || SameSettings(now, settings_)) return false;
    Drop();
    return true;
}

bool Playback::Run(const RunSettings& now, const Runner& run) {
    if (!run()) {
        Drop();
        return false;
    }
    hasLog_ = true;
    steps_ = std::max<std::int32_t>(StepCount, 0);
    settings_ = now;
    return true;
}

void Playback::Step(const RunSettings& now, const Runner& run) {
    Follow(now);
    // With the log of this problem: one step further, step 1 after the last.
    const std::int32_t next = hasLog_ && position_ < steps_ ? position_ + 1 : 1;
    if (Run(now, run)) position_ = std::min(next, steps_);
}

void Playback::Automatic(const RunSettings& now, const Runner& run) {
    if (Run(now, run)) position_ = steps_;
}

void Playback::Restart() { position_ = 0; }

void Playback::Drop() {
    hasLog_ = false;
    steps_ = 0;
    position_ = 0;
}

}  // namespace relieflab
