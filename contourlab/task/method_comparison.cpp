/*
 * Runs each optimisation method in turn on one function, start point and tolerance, each in a
 * fresh optimization_task, and keeps one result slot per method. The task's row callback records
 * the log and the last row of a run. A run then turns into an end reason, a time, counts, the
 * final point, the distance to the nearest known minimum and, for some ends, an end diagnosis. An
 * optional hook, called at least one hook_interval apart, can cancel. Cancelling is sticky: every
 * later run_method returns false at once.
 */
#include "task/method_comparison.h"

#include <exception>
#include <limits>
#include <stdexcept>

#include "algebra/float_faults.h"
#include "methods/minimization_method.h"
#include "resources/translation.h"
#include "task/known_minima.h"

namespace contourlab {

namespace {

using clock_type = std::chrono::steady_clock;

// Keeps the last warning of a run (a divergence or a cycle), which the
// window would have shown in a message box.
class last_warning final : public task_messages {
public:
    // Each warning overwrites the one before, so only the last of a run is kept.
    void warning(const std::string& text) override { text_ = text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace

std::string method_short_name(method_kind method) {
    switch (method) {
        case method_kind::steepest_descent: return LAB_TR("comparison", "Наискорейший спуск");
        case method_kind::conjugate_gradients: return LAB_TR("comparison", "Флетчер-Ривс");
        case method_kind::newton: return LAB_TR("comparison", "Ньютон");
        case method_kind::generalized_newton: return LAB_TR("comparison", "Ньютон обобщенный");
        case method_kind::davidon_fletcher_powell: return LAB_TR("comparison", "ДФП");
        case method_kind::regular_simplex: return LAB_TR("comparison", "Регулярный симплекс");
        case method_kind::nelder_mead: return LAB_TR("comparison", "Нелдер-Мид");
        case method_kind::bfgs: return LAB_TR("comparison", "БФГШ");
        case method_kind::trust_region: return LAB_TR("comparison", "Доверительная область");
        case method_kind::gradient_descent: return LAB_TR("comparison", "Градиентный спуск");
        case method_kind::momentum: return LAB_TR("comparison", "Тяжелый шарик");
        case method_kind::nesterov: return LAB_TR("comparison", "Нестеров");
        case method_kind::adam: return LAB_TR("comparison", "Adam");
    }
    return {};
}

std::string run_end_text(run_end end) {
    switch (end) {
        case run_end::none: return LAB_TR("comparison", "Не запускался");
        case run_end::tolerance: return LAB_TR("comparison", "Точность достигнута");
        case run_end::cycle: return LAB_TR("comparison", "Зацикливание");
        case run_end::divergence: return LAB_TR("comparison", "Расходимость");
        case run_end::fault: return LAB_TR("comparison", "Сбой");
        case run_end::step_limit: return LAB_TR("comparison", "Предел шагов");
        case run_end::cancelled: return LAB_TR("comparison", "Прервано");
    }
    return {};
}

std::string run_end_key(run_end end) {
    switch (end) {
        case run_end::none: return "not_run";
        case run_end::tolerance: return "tolerance";
        case run_end::cycle: return "cycle";
        case run_end::divergence: return "divergence";
        case run_end::fault: return "fault";
        case run_end::step_limit: return "step_limit";
        case run_end::cancelled: return "cancelled";
    }
    return {};
}

method_comparison::method_comparison(function_kind function, point2 start, long double tolerance)
    : function_(function), start_(start), tolerance_(tolerance), make_method_(create_method) {
    // One slot per method, indexed by index_of and tagged here, so results read in order even
    // before any run.
    results_.resize(method_count);
    for (const method_kind m : method_kinds) results_[std::size_t(index_of(m))].method = m;
}

void method_comparison::set_method_factory(method_factory factory) {
    // An empty factory falls back to create_method, so make_method_ is always callable.
    make_method_ = factory ? std::move(factory) : method_factory(create_method);
}

bool method_comparison::keep_going(method_kind method, int steps) {
    if (cancelled_) return false;
    if (hook_) {
        const float_faults_kept keep;  // what the hook does is not the run's
        // The hook receives the method, how many runs have finished so far and the steps taken. A
        // false answer cancels this run and all later ones.
        if (!hook_({method, finished_, steps})) cancelled_ = true;
    }
    return !cancelled_;
}

bool method_comparison::run() {
    // Stops at the first cancelled run and leaves the later slots as the constructor set them.
    for (const method_kind m : method_kinds)
        if (!run_method(m)) return false;
    return true;
}

bool method_comparison::run_method(method_kind method) {
    if (cancelled_) return false;
    method_run& r = results_[static_cast<std::size_t>(index_of(method))];
    // Clears any result of an earlier run of this method before the hook is asked at step 0.
    r = method_run{};
    r.method = method;
    if (!keep_going(method, 0)) {
        r.end = run_end::cancelled;
        return false;
    }

    // The caller's floating-point flags stay as they were; a run's faults
    // stay in the run.
    const float_faults_kept keep;
    optimization_task task;
    last_warning warnings;
    task.set_messages(&warnings);
    task.function_changed(function_);
    task.method_changed(make_method_(method));
    task.set_start_point(start_.x1, start_.x2);
    task.set_stop_tolerance(tolerance_);
    task.set_map_shown(true);

    task_row_values last;
    long double start_value = 0;
    bool has_row = false;
    // The lambda holds references to r and to locals of this call, so it is only valid while the
    // task below lives. Row 1 supplies F at the start for the diagnosis.
    task.set_row_written([&](const task_row_values& row) {
        r.log.add(row);
        if (row.row == 1) start_value = row.value;
        last = row;
        has_row = true;
    });

    auto began = clock_type::now();
    try {
        if (!task.function() || !task.method()) throw std::invalid_argument("no such function or method");
        r.log.reset(minimum_value(task.function()->describe()));
        while (!task.finished()) {
            // Checked before each step, so a run takes at most step_limit_ steps.
            if (task.steps_taken() >= step_limit_) {
                r.end = run_end::step_limit;
                break;
            }
            task.action_step();
            const auto now = clock_type::now();
            if (now - began >= hook_interval) {
                // Time spent in the hook is left out: began is reset only after the hook returns.
                r.time += now - began;
                const bool go_on = keep_going(method, task.steps_taken());
                began = clock_type::now();
                if (!go_on) {
                    r.end = run_end::cancelled;
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        clear_float_faults();
        // A divergence whose row could not be filled is still a divergence.
        r.end = task.end() == run_end::divergence ? run_end::divergence : run_end::fault;
        r.message = e.what();
        r.fault = std::current_exception();
    }
    r.time += clock_type::now() - began;
    // A break above or a catch has already set the end; otherwise the task's own end reason is
    // used.
    if (r.end == run_end::none) r.end = task.end();
    // An exception's message takes precedence; only divergence and cycle ends take the last
    // warning.
    if (r.message.empty() && (r.end == run_end::divergence || r.end == run_end::cycle))
        r.message = warnings.text();
    r.steps = task.steps_taken();
    r.counts = task.counts();
    if (has_row) {
        r.final_point = {last.x1, last.x2};
        r.value = last.value;
        r.gradient_norm = last.gradient_norm;
    } else {
        r.final_point = start_;
        // With no row written, the run is placed at its start with unknown value and gradient.
        r.value = r.gradient_norm = std::numeric_limits<long double>::quiet_NaN();
    }
    r.distance = task.function() ? distance_to_minimum(task.function()->describe(), r.final_point)
                                 : std::numeric_limits<long double>::quiet_NaN();
    // Only ends where the method stopped on its own, or hit the step limit, get a diagnosis; a
    // fault or a divergence does not.
    if (has_row && task.function() &&
        (r.end == run_end::tolerance || r.end == run_end::cycle || r.end == run_end::step_limit))
        r.diagnosis = diagnose_end(task.function()->describe(), r.final_point, start_value, r.value,
                                   r.gradient_norm, tolerance_);
    // finished_ counts every run that was not cancelled, including those that ended in a fault.
    if (r.end != run_end::cancelled) ++finished_;
    return r.end != run_end::cancelled;
}

}  // namespace contourlab
