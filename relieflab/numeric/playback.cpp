#include "numeric/playback.h"

#include <algorithm>

namespace relieflab {

bool playback::follow(const run_settings& now) {
    if (!has_log_ || same_settings(now, settings_)) return false;
    drop();
    return true;
}

bool playback::run_log(const run_settings& now, const runner& run) {
    const std::optional<std::int32_t> last = run();
    if (!last) {
        drop();
        return false;
    }
    has_log_ = true;
    steps_ = std::max<std::int32_t>(*last, 0);
    settings_ = now;
    return true;
}

void playback::step(const run_settings& now, const runner& run) {
    follow(now);
    // With the log of this problem: one step further, and at the last step
    // it stays there; without one, step 1 of a new run.
    const std::int32_t next = !has_log_ ? 1 : position_ < steps_ ? position_ + 1 : steps_;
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
