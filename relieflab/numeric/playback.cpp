#include "numeric/playback.h"

#include <algorithm>
#include <cstring>

#include "numeric/step_log.h"

namespace relieflab {

namespace {

template <typename T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool same_constraint(const constraint_record& a, const constraint_record& b) {
    return same_bits(a.a, b.a) && same_bits(a.b, b.b) && same_bits(a.c, b.c) && same_bits(a.z, b.z);
}

}  // namespace

run_settings current_settings(std::uint8_t method, const fixed_vector& start) {
    run_settings s;
    s.func = func_kind;
    s.method = method;
    s.quad = quad_coef;
    s.biquad = biquad_coef;
    s.rosen = rosen_coef;
    s.epsilon = epsilon;
    s.line_search_kind = line_search_kind;
    s.line_search_step = line_search_step;
    s.constraint_flags = constraint_flags;
    s.constraints = {linear_constraint, x1_bound, x2_bound, quad_constraint};
    s.is_equality = constraint_is_equality;
    s.start = start;
    return s;
}

bool same_settings(const run_settings& a, const run_settings& b) {
    if (a.func != b.func || a.method != b.method || a.line_search_kind != b.line_search_kind ||
        a.constraint_flags != b.constraint_flags || a.is_equality != b.is_equality ||
        a.start.count != b.start.count)
        return false;
    if (!same_bits(a.quad, b.quad) || !same_bits(a.biquad, b.biquad) || !same_bits(a.rosen, b.rosen) ||
        !same_bits(a.epsilon, b.epsilon) || !same_bits(a.line_search_step, b.line_search_step) ||
        !same_bits(a.start.elems, b.start.elems))
        return false;
    for (std::size_t i = 0; i < a.constraints.size(); ++i)
        if (!same_constraint(a.constraints[i], b.constraints[i])) return false;
    return true;
}

bool playback::follow(const run_settings& now) {
    if (!has_log_ || same_settings(now, settings_)) return false;
    drop();
    return true;
}

bool playback::run_log(const run_settings& now, const runner& run) {
    if (!run()) {
        drop();
        return false;
    }
    has_log_ = true;
    steps_ = std::max<std::int32_t>(step_count, 0);
    settings_ = now;
    return true;
}

void playback::step(const run_settings& now, const runner& run) {
    follow(now);
    // With the log of this problem: one step further, step 1 after the last.
    const std::int32_t next = has_log_ && position_ < steps_ ? position_ + 1 : 1;
    if (run_log(now, run)) position_ = std::min(next, steps_);
}

void playback::automatic(const run_settings& now, const runner& run) {
    if (run_log(now, run)) position_ = steps_;
}

void playback::restart() { position_ = 0; }

void playback::drop() {
    has_log_ = false;
    steps_ = 0;
    position_ = 0;
}

}  // namespace relieflab
