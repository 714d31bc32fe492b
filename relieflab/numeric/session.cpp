#include "numeric/session.h"

namespace relieflab {

// Default-initialized, not value-initialized: the member initializers set
// every element once, where make_unique would first zero the 35 MB.
session::session() : log_(new step_log), surface_(new surface_samples) {}

run_settings session::settings() const {
    return {problem, constraints, method.value_or(method_kind::steepest_descent), start};
}

bool session::available(session_command command) const {
    switch (command) {
        case session_command::compare_methods: return problem.function.has_value();
        case session_command::save_table: return playback.has_log();
        case session_command::edit_method_settings: return method && has_own_settings(*method);
        default: return true;
    }
}

std::string session::build(std::optional<function_kind> chosen, const run_hooks& hooks) {
    problem.function = chosen;
    built = true;
    std::string refused = build_surface(problem, surface(), log(), hooks);
    // A refused build leaves no surface of another function or coefficient
    // set behind: the frame shows the axes only.
    if (!refused.empty()) reset_surface(surface());
    playback.drop();  // the builder's own run replaced the log
    return refused;
}

bool session::follow() {
    if (method) return playback.follow(settings());
    const bool had = playback.has_log();
    playback.drop();
    return had;
}

std::optional<run_refusal> session::run_refused() const {
    if (!problem.function) return run_refusal::no_function;
    if (!method) return run_refusal::no_method;
    return std::nullopt;
}

void session::run(const run_hooks& hooks) { run_method(settings(), log(), hooks); }

}  // namespace relieflab
