#pragma once
// The comparison of the methods: each method of the catalogue run from one
// start point with one tolerance on the same test function, one after the
// other, each in a headless optimization task of its own (so a run here is
// exactly the run the window would make with that method, bit for bit) and
// each bounded by a step limit. The current run of the window is not
// touched. For every method it keeps how the run ended, its steps, the
// evaluations of F, grad F and the Hessian it made, where it stopped and
// how far that is from the nearest known minimum, the time spent stepping
// and the whole course of the run (task/run_log.h).
//
// A run ends when the task finishes it (tolerance, cycle, divergence), when
// a step raises any other error (the fault is recorded in the method's
// result and the comparison goes on with the next method), at the step
// limit, or when the progress hook answers false: that cancels the whole
// comparison at once; the methods done so far keep their results, the
// interrupted one is marked cancelled and the rest not run.
//
// The progress hook is called before each method and then every
// hook_interval of work or so (checked after every step), so a window can
// handle its pending events there; the time it takes is not counted.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"
#include "task/end_diagnosis.h"
#include "task/optimization_task.h"
#include "task/run_log.h"

namespace contourlab {

class minimization_method;

// One method's run in a comparison.
struct method_run {
    method_kind method = method_kind::steepest_descent;
    run_end end = run_end::none;  // none: not run
    std::string message;          // the error of a fault, the warning of a divergence
    std::exception_ptr fault;     // the exception that ended the run, if one did
    int steps = 0;                // steps with a row in the table
    evaluation_counts counts;
    point2 final_point;               // the point of the last row (the start without steps)
    long double value = 0;            // F there (after a divergence: of the point before)
    long double gradient_norm = 0;    // |grad F| there
    long double distance = 0;         // from the final point to the nearest known minimum
    std::chrono::nanoseconds time{};  // spent stepping (the hook's time left out)
    run_log log;                      // the start point and every step
    // What the final point is, for a run that ended on its tolerance, by a
    // cycle or at the step limit; none for the other ends.
    std::optional<end_diagnosis> diagnosis;
};

struct comparison_progress {
    method_kind method = method_kind::steepest_descent;  // the method running
    int finished = 0;                                    // methods done before it
    int steps = 0;                                       // steps of the running method so far
};

// A short name of a method for the columns and legends of a comparison
// ("Наискорейший спуск", ..., "Нелдер-Мид").
std::string method_short_name(method_kind method);
// How a run ended, as the comparison's table says it ("Точность
// достигнута", "Зацикливание", "Расходимость", "Сбой", "Предел шагов",
// "Прервано", "Не запускался").
std::string run_end_text(run_end end);
// The same as a word for machines: tolerance, cycle, divergence, fault,
// step_limit, cancelled, not_run.
std::string run_end_key(run_end end);

class method_comparison {
public:
    static constexpr std::int32_t default_step_limit = 100000;
    static constexpr std::chrono::milliseconds hook_interval{30};

    // Makes the method of a kind for a run; by default create_method
    // (every method with its default settings).
    using method_factory = std::function<std::unique_ptr<minimization_method>(method_kind method)>;
    // Returns false to cancel the comparison.
    using progress_hook = std::function<bool(const comparison_progress&)>;

    // The function of kind `function` (each run makes its own), minimised
    // from `start` with the stop tolerance `tolerance`.
    method_comparison(function_kind function, point2 start, long double tolerance);

    void set_step_limit(std::int32_t steps) { step_limit_ = steps; }
    std::int32_t step_limit() const { return step_limit_; }
    void set_method_factory(method_factory factory);
    void set_progress_hook(progress_hook hook) { hook_ = std::move(hook); }

    // Runs every method of the catalogue in order (results() then holds one
    // entry per method). Returns false when the hook cancelled.
    bool run();
    // Runs one method to its end; its result replaces any earlier one in
    // results(). Returns false when the hook cancelled (now or before: a
    // cancelled comparison runs nothing more).
    bool run_method(method_kind method);

    // One entry per method of the catalogue, in catalogue order.
    const std::vector<method_run>& results() const { return results_; }
    const method_run& result(method_kind method) const { return results_[std::size_t(index_of(method))]; }
    bool cancelled() const { return cancelled_; }

    function_kind function() const { return function_; }
    point2 start() const { return start_; }
    long double tolerance() const { return tolerance_; }

private:
    // Calls the hook with the progress; records a cancel.
    bool keep_going(method_kind method, int steps);

    function_kind function_;
    point2 start_;
    long double tolerance_;
    std::int32_t step_limit_ = default_step_limit;
    method_factory make_method_;
    progress_hook hook_;
    std::vector<method_run> results_;
    int finished_ = 0;
    bool cancelled_ = false;
};

}  // namespace contourlab
