#pragma once
// What one run works with, shared by the runs in runs.cpp and
// simplex_runs.cpp: its settings, the log it writes, the layout of its
// constraints and the function it minimizes, whose evaluations count into
// the log. Made at the start of a run, after the log is cleared.

#include "numeric/constraints.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"

namespace relieflab {

class run_context {
public:
    run_context(const run_settings& settings, step_log& log) : settings(settings), log(log) { log.clear(); }
    run_context(const run_context&) = delete;
    run_context& operator=(const run_context&) = delete;

    const run_settings& settings;
    step_log& log;
    constraint_layout layout;  // of the settings' constraints once setup() ran
    const objective f{settings.problem, layout, log.counts};

    bool constrained() const { return settings.constraints.active != 0; }
    double tolerance() const { return settings.problem.tolerance; }
    // The extended point of `start` under the active constraints (and
    // their layout); `start` itself in a plain run.
    fixed_vector setup(const fixed_vector& start) {
        return constrained() ? constraint_setup(settings.constraints, start, layout) : start;
    }
    // Writes x at step_count with an empty note.
    void log_point(const fixed_vector& x, double grad_norm) {
        log_step(log, settings.problem, x, grad_norm);
        log.record_at(log.step_count).note = {};
    }
};

}  // namespace relieflab
