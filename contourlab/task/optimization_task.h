#pragma once
// The optimization task: the headless core behind the main window's
// commands. It owns the objective function and the method, the start point,
// the point the method moves, the run state and the step table; it answers
// the status text and whether each command is usable now, and draws the
// start marker, the path, the simplex and a trust region through a
// map_view when one is attached. Without a view (and without message sink) it works the same way
// and draws nothing, so a whole run needs no GUI toolkit.
//
// A run: the first step copies the start point into the current point and
// starts the method there; every step calls the method's step(), which
// moves the current point in place and returns a progress measure; the run
// is finished when the measure falls to the stop tolerance, when a method
// with the cycle check returns exactly to the point of two steps before
// (the third step is compared with the start point), or when an invalid
// floating-point operation breaks the step (divergence). Division by zero
// and overflow inside a step leave action_step() as e_float exceptions for
// the caller to report.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "functions/objective_function.h"
#include "methods/method_catalogue.h"
#include "task/end_diagnosis.h"
#include "task/map_view.h"
#include "task/results_table.h"

namespace contourlab {

class minimization_method;

// Where the task's warnings go (the window shows a message box with one OK
// button and a warning icon; the runner writes to standard error).
class task_messages {
public:
    virtual ~task_messages() = default;
    virtual void warning(const std::string& text) = 0;
};

// The commands whose availability the task decides. While the map is
// computed none is available.
enum class task_command {
    file_new,
    draw_map,      // the map toggle
    map_settings,  // region size, grid size, level steps, offset
    restart,
    step,
    auto_step,    // the automatic stepping toggle
    complete,     // the complete run toggle
    timer,        // the automatic-step timer runs
    start_point,  // start point and tolerance
    choose_function,
    function_parameters,
    choose_method,
    method_parameters,
    compare,       // the comparison of the methods
    zoom_larger,   // the map shown larger, up to the view's largest zoom
    zoom_smaller,  // and smaller, down to its smallest
    save_table,    // the run's table into a file: once a step was taken
    save_picture,  // the map into a file
    zoom_region,   // the map's region zoomed, panned or reset: not during a
                   // complete run or a comparison
};

// How a run ended. The task ends a run by the first three reasons after
// `none`; a driver that stops a run from outside (the comparison of the
// methods, the runner) records the others.
enum class run_end : std::uint8_t {
    none,        // no step taken yet, or still running
    tolerance,   // the progress measure fell to the stop tolerance
    cycle,       // the point came back to the one of two steps before
    divergence,  // an invalid floating-point operation broke a step
    fault,       // another error left a step (division by zero, overflow, ...)
    step_limit,  // the driver's step limit ran out first
    cancelled,   // the driver was told to stop
};

// The numbers behind one row of the table, at full precision.
struct task_row_values {
    int row = 1;  // 1 for the start row, k + 1 for step k
    long double x1 = 0;
    long double x2 = 0;
    long double value = 0;  // F; after a divergence that of the point before
    long double gradient_norm = 0;
    std::optional<long double> measure;  // what step() returned; none for the start row
                                         // and for a step that broke down
    std::string note;
};

class optimization_task {
public:
    // The settings of a new problem (file_new); the window's prompts
    // recommend them.
    static constexpr long double default_area_size = 15;
    static constexpr std::int32_t default_grid_size = 10000;
    static constexpr std::int32_t default_level_steps = 30;
    // The extended value nearest to 10^-5.
    static constexpr long double default_stop_tolerance = 1e-5L;

    // view: where drawing requests go, or null; not owned, must outlive the
    // task. Writes the fixed table texts, then runs file_new().
    explicit optimization_task(map_view* view = nullptr);
    ~optimization_task();
    optimization_task(const optimization_task&) = delete;
    optimization_task& operator=(const optimization_task&) = delete;

    // Where warnings go; null drops them. Not owned.
    void set_messages(task_messages* messages) { messages_ = messages; }
    // Called after every 50 steps of a complete run; the window refreshes
    // its controls and handles pending input there. The run's
    // floating-point flags are kept out of the hook.
    void set_between_batches(std::function<void()> hook) { between_batches_ = std::move(hook); }
    const std::function<void()>& between_batches() const { return between_batches_; }
    // Called whenever a row's numbers are written: the start row at the
    // first step of a run, and every step row.
    void set_row_written(std::function<void(const task_row_values&)> hook) { row_written_ = std::move(hook); }
    // The table keeps the texts of only the newest `rows` step rows (0: all,
    // the default), for a headless run that writes its rows out as they are
    // written: its memory then stays bounded however long the run.
    void keep_newest_rows(int rows) { table_.keep_newest_rows(rows); }
    // The high-resolution counter: a reading in ticks, or none when the
    // reading failed. Defaults to a steady clock of 10 MHz.
    void set_tick_source(std::function<std::optional<std::uint64_t>()> source);
    // The decimal point of the numbers written into the table from now on.
    void set_decimal_point(char point) { decimal_point_ = point; }

    // Commands.
    void file_new();
    void function_changed(std::optional<function_kind> kind);  // none: no function
    void method_changed(std::optional<method_kind> kind);      // none: no method
    // The same with an object made elsewhere (null for none).
    void function_changed(std::unique_ptr<objective_function> function);
    void method_changed(std::unique_ptr<minimization_method> method);
    // A new start point: the start row shows its coordinates (and, when
    // the point moved, no F or gradient norm until the first step computes
    // them) and the marker moves there. A point whose pixel lies beyond the
    // view's range is kept without a marker.
    void set_start_point(long double x1, long double x2);
    void show_start_point(bool erase_previous);
    // The warning that refuses (x1, x2) as a start point: with a function
    // chosen, F or its gradient cannot be computed there (a floating-point
    // fault). None when the point can be used.
    std::optional<std::string> start_point_refusal(long double x1, long double x2) const;
    // The warning that refuses a method's settings: `probe`, a method not
    // started yet with the settings to check, cannot start from the start
    // point on the chosen function (the first simplex of a side so large
    // that its vertices or F there overflow), or, with a view, its first
    // simplex has a vertex without a pixel, so that the first step would
    // break down as a divergence. None when it can, or without a function.
    // The caller's floating-point flags are kept.
    std::optional<std::string> method_start_refusal(minimization_method& probe) const;
    // F of the chosen function at (x1, x2); none without a function or
    // where F cannot be computed (a floating-point fault). The caller's
    // floating-point flags are kept.
    std::optional<long double> value_at(long double x1, long double x2) const;
    void set_stop_tolerance(long double tolerance) { stop_tolerance_ = tolerance; }
    void set_map_shown(bool on) { map_shown_ = on; }
    // The map is being computed: no command is available meanwhile.
    void set_map_computing(bool on) { map_computing_ = on; }
    // A comparison of the methods runs: neither a second one, nor a map
    // computation, nor a complete run may start meanwhile.
    void set_comparing(bool on) { comparing_ = on; }
    void set_auto(bool on) { auto_on_ = on; }
    void set_complete(bool on) { complete_on_ = on; }
    void action_step();
    void action_auto_step();
    void action_complete();
    void action_restart();

    // The state text: "Ввод данных", "Данные готовы", "Функция изображена",
    // "Вычисление..." or "Вычисление закончено, шагов: ...", then the time
    // the steps took in milliseconds (", время: 1,2 мс").
    // with_ticks = false leaves out the time, for reproducible output.
    std::string status_text(bool with_ticks = true) const;
    // Whether a command is usable now.
    bool available(task_command command) const;
    // The two rules applied before availability at every refresh: a
    // finished run switches the automatic and complete toggles off; without
    // a function the map is not shown.
    void apply_refresh_rules();

    // State the window reads.
    const results_table& table() const { return table_; }
    long double stop_tolerance() const { return stop_tolerance_; }
    bool finished() const { return finished_; }
    // Why the run is finished; none while it is not.
    run_end end() const { return end_; }
    // The evaluations of F, its gradient and its Hessian that the method
    // made in this run (from its start on; the task's own evaluations for
    // the table are not counted). Zero again when the table goes back to
    // the start row.
    const evaluation_counts& counts() const { return counts_; }
    std::int32_t tick_count() const { return tick_count_; }
    // The time the run's steps took, in milliseconds (from the same
    // readings as tick_count, without its 32-bit wrap).
    long double step_milliseconds() const { return elapsed_ticks_ / 10'000.0L; }
    // What the end point of a run that reached its tolerance or cycled is
    // (task/end_diagnosis.h); none before such an end. The Hessian is
    // evaluated once, uncounted, when the run ends.
    const std::optional<end_diagnosis>& diagnosis() const { return diagnosis_; }
    bool map_shown() const { return map_shown_; }
    bool map_computing() const { return map_computing_; }
    bool auto_on() const { return auto_on_; }
    bool complete_on() const { return complete_on_; }
    int steps_taken() const { return table_.row_count() - 2; }
    const matrix& start_point() const { return start_point_; }
    const matrix& current_point() const { return current_point_; }
    // The chosen objects, or null; owned by the task. The window calls
    // their edit_parameters(dialogs).
    objective_function* function() const { return function_.get(); }
    minimization_method* method() const { return method_.get(); }

    // The fixed number of steps between two calls of between_batches.
    static constexpr int batch_steps = 50;

private:
    void warn(const std::string& text) const;
    pixel pixel_of(long double x1, long double x2) const;
    // The pixel, or none when it lies beyond the view's range.
    std::optional<pixel> pixel_if_any(long double x1, long double x2) const;
    // Row 1's F and gradient norm, which belong to one start point and one function.
    void clear_start_values();
    // The method's region about the current point, whose pixel is `centre`.
    void show_region(pixel centre);
    bool cycled();
    void fill_start_row();
    void fill_step_row(int row, std::optional<long double> measure);
    std::string number(int digits, long double x) const;

    map_view* view_;                     // not owned
    task_messages* messages_ = nullptr;  // not owned
    std::function<void()> between_batches_;
    std::function<void(const task_row_values&)> row_written_;
    std::function<std::optional<std::uint64_t>()> ticks_;
    char decimal_point_ = '.';

    std::unique_ptr<objective_function> function_;
    std::unique_ptr<minimization_method> method_;
    // The method works through a descriptor that counts into counts_; the
    // task evaluates the table's values through this uncounted one.
    function_descriptor own_;
    evaluation_counts counts_;
    matrix start_point_{2, 1};
    matrix current_point_{2, 1};
    matrix history_newer_{2, 1};
    matrix history_older_{2, 1};
    long double stop_tolerance_ = 0;
    bool finished_ = false;
    run_end end_ = run_end::none;
    std::int32_t tick_count_ = 0;
    std::uint64_t elapsed_ticks_ = 0;
    long double start_value_ = 0;  // F at the start point of the run
    long double last_value_ = 0;
    long double last_gradient_norm_ = 0;
    std::optional<end_diagnosis> diagnosis_;
    bool auto_on_ = false;
    bool complete_on_ = false;
    bool map_shown_ = false;
    bool map_computing_ = false;
    bool comparing_ = false;
    results_table table_;
    std::uint64_t epoch_ = 0;  // grows when the objects change or the table is reset
};

}  // namespace contourlab
