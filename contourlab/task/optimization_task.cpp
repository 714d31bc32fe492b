/*
 * Runs one minimisation on one function, a step at a time, and keeps the results table, the start
 * point and the drawing in step. The function and the method are owned here and can be replaced at
 * any time; each replacement rebinds the method and the view and bumps epoch_, which lets a step
 * interrupted by a modal warning see that it must stop. A table of two rows (headings and start
 * row) means no step has been taken yet, so the first action_step evaluates the start row and
 * starts the method. Each step ends the run on a float fault (divergence), an exact repeat of a
 * point (cycle) or a measure at or below the tolerance.
 */
#include "task/optimization_task.h"

#include <chrono>
#include <cmath>

#include "algebra/float_faults.h"
#include "methods/minimization_method.h"
#include "resources/strings.h"
#include "resources/text_template.h"
#include "resources/translation.h"
#include "task/number_text.h"

namespace contourlab {

namespace {

// A steady clock read in ticks of 100 ns.
std::optional<std::uint64_t> steady_ticks() {
    // Always gives a value; the optional return matches set_tick_source, where another source may
    // report no reading. One millisecond is 10,000 ticks.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since)
            .count());
}

// The divergence message: the fault's text, and a carriage return for each
// of its two line breaks.
std::string divergence_text(const std::string& fault) {
    return fill_template(load_string(str_divergence), {fault, "\r"});
}

// Exact equality of both coordinates, with no tolerance: cycled() reports a cycle only when a
// point repeats bit for bit.
bool same_point(const matrix& a, const matrix& b) {
    return a.get(1, 1) == b.get(1, 1) && a.get(2, 1) == b.get(2, 1);
}

}  // namespace

// The heading cells are written once here; file_new() then sets everything that a new file resets,
// so that it runs last.
optimization_task::optimization_task(map_view* view) : view_(view), ticks_(steady_ticks) {
    table_.set_cell(4, 0, load_string(str_heading_gradient));
    table_.set_cell(5, 0, load_string(str_heading_note));
    table_.set_cell(results_table::measure_column, 0, LAB_TR("task", "Мера"));
    table_.set_cell(0, 1, load_string(str_start_row));
    file_new();
}

optimization_task::~optimization_task() = default;

void optimization_task::set_tick_source(std::function<std::optional<std::uint64_t>()> source) {
    // An empty source falls back to the steady clock, so action_step can always call ticks_.
    ticks_ = source ? std::move(source) : std::function<std::optional<std::uint64_t>()>(steady_ticks);
}

void optimization_task::file_new() {
    auto_on_ = false;
    complete_on_ = false;
    if (view_) view_->clear_picture();
    // An empty kind becomes a null object, which drops the function and then the method.
    function_changed(std::optional<function_kind>());
    method_changed(std::optional<method_kind>());
    if (view_) {
        view_->set_area_size(default_area_size);
        view_->set_grid_size(default_grid_size);
        view_->set_level_steps(default_level_steps);
        view_->set_offset(0, 0);
    }
    set_stop_tolerance(default_stop_tolerance);
    start_point_.set(1, 1, 0);
    start_point_.set(2, 1, 0);
    show_start_point(false);
    finished_ = false;
}

void optimization_task::function_changed(std::optional<function_kind> kind) {
    function_changed(kind ? create_function(*kind) : nullptr);
}

void optimization_task::method_changed(std::optional<method_kind> kind) {
    method_changed(kind ? create_method(*kind) : nullptr);
}

// The task's own descriptor own_ is made without counts_; the method's is made with &counts_, so
// the counts follow the method's evaluations.
void optimization_task::function_changed(std::unique_ptr<objective_function> replaced) {
    // The method and the view hold descriptors bound to the function object:
    // they get the new one (an empty one when there is none) before the old
    // object goes, so neither is ever left bound to a freed function.
    own_ = replaced ? replaced->describe() : function_descriptor{};
    if (view_) view_->set_function(own_);
    if (method_) method_->set_function(replaced ? replaced->describe(&counts_) : function_descriptor{});
    function_ = std::move(replaced);
    if (!function_) map_shown_ = false;
    clear_start_values();
    counts_ = {};  // the new objects have evaluated nothing yet
    ++epoch_;
}

// Without a function the new method stays unbound; a later function_changed binds it.
void optimization_task::method_changed(std::unique_ptr<minimization_method> replaced) {
    method_ = std::move(replaced);
    if (method_ && function_) method_->set_function(function_->describe(&counts_));
    counts_ = {};
    ++epoch_;
}

void optimization_task::set_start_point(long double x1, long double x2) {
    // The start row's F and gradient cells go only when the point really moves, since they
    // describe the old point.
    if (x1 != start_point_.get(1, 1) || x2 != start_point_.get(2, 1)) clear_start_values();
    start_point_.set(1, 1, x1);
    start_point_.set(2, 1, x2);
    show_start_point(true);
}

void optimization_task::clear_start_values() {
    table_.set_cell(3, 1, {});
    table_.set_cell(4, 1, {});
}

// Nothing to refuse without a function. Otherwise F and |grad F| are evaluated at the candidate
// point, and any float fault becomes a message naming both coordinates in the window's decimal
// point.
std::optional<std::string> optimization_task::start_point_refusal(long double x1, long double x2) const {
    if (!function_) return std::nullopt;
    matrix p(2, 1), g(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    const float_faults_kept keep;
    try {
        function_->value(p);
        function_->gradient(p, g).norm();
        check_float_faults();
    } catch (const e_float& fault) {
        clear_float_faults();
        return fill_template(
            load_string(str_start_point_refused),
            {format_general(x1, decimal_point_), format_general(x2, decimal_point_), fault.what()});
    }
    return std::nullopt;
}

// The probe is a separate method object, bound without counts and started from the current start
// point, so the task's own method and its counts stay as they were.
std::optional<std::string> optimization_task::method_start_refusal(minimization_method& probe) const {
    if (!function_) return std::nullopt;
    probe.set_function(function_->describe());
    const float_faults_kept keep;
    std::string reason;
    try {
        clear_float_faults();
        probe.start(start_point_);
        check_float_faults();
        // With a view, a step to a point without a pixel breaks down as a
        // divergence: the first simplex's vertices must have theirs.
        std::uint8_t worst = 0;
        const matrix* simplex =
            view_ && (probe.features() & feature_simplex) ? probe.get_simplex(worst) : nullptr;
        // The loop stops at the first vertex without a pixel, so the message names only one cause.
        for (int k = 1; simplex && k <= simplex->cols() && reason.empty(); ++k)
            if (!pixel_if_any(simplex->get(1, k), simplex->get(2, k)))
                reason =
                    LAB_TR("task", "вершины первого симплекса так далеко, что на карте их не изобразить");
    } catch (const e_float& fault) {
        clear_float_faults();
        reason = fault.what();
    }
    if (reason.empty()) return std::nullopt;
    return fill_template(LAB_TR("task",
                                "С такими параметрами метод не может начать из точки (%1; %2): %3. "
                                "Параметры остались прежними."),
                         {format_general(start_point_.get(1, 1), decimal_point_),
                          format_general(start_point_.get(2, 1), decimal_point_), reason});
}

// Gives none both without a function and when evaluating F raises a float fault.
std::optional<long double> optimization_task::value_at(long double x1, long double x2) const {
    if (!function_) return std::nullopt;
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    const float_faults_kept keep;
    try {
        clear_float_faults();
        const long double value = function_->value(p);
        check_float_faults();
        return value;
    } catch (const e_float&) {
        return std::nullopt;
    }
}

// Brings the table back to the headings and the start row and clears counts, end and diagnosis.
// The epoch bump abandons any step that is waiting on a warning.
void optimization_task::show_start_point(bool erase_previous) {
    ++epoch_;
    table_.set_row_count(2);
    counts_ = {};
    end_ = run_end::none;
    diagnosis_.reset();
    table_.set_cell(1, 1, format_general(start_point_.get(1, 1), decimal_point_));
    table_.set_cell(2, 1, format_general(start_point_.get(2, 1), decimal_point_));
    table_.set_current_row(1);
    if (!view_) return;
    // A point too far out for a pixel has no marker; the old one goes all
    // the same.
    const std::optional<pixel> at = pixel_if_any(start_point_.get(1, 1), start_point_.get(2, 1));
    // A marker at off_picture still lets the view erase the old one when erase_previous asks for
    // it.
    view_->draw_start_marker(at.value_or(off_picture), erase_previous);
}

pixel optimization_task::pixel_of(long double x1, long double x2) const {
    clear_float_faults();
    const pixel at = view_->to_pixel(x1, x2);
    check_float_faults();
    return at;
}

// Only an invalid operation is turned into none; any other exception from pixel_of reaches the
// caller.
std::optional<pixel> optimization_task::pixel_if_any(long double x1, long double x2) const {
    try {
        return pixel_of(x1, x2);
    } catch (const e_invalid_op&) {
        clear_float_faults();
        return std::nullopt;
    }
}

void optimization_task::action_step() {
    // The availability rules never offer a step without both objects; a
    // step then does nothing rather than touch a missing object.
    if (!function_ || !method_) return;
    clear_float_faults();
    const function_descriptor& f = own_;
    const int p = table_.row_count();
    // A warning is shown modally; a command taken meanwhile that replaces
    // the objects or resets the table abandons this step.
    const std::uint64_t epoch = epoch_;

    // The first step: the start row is filled first and counts_ is reset afterwards. That way the
    // evaluations for the start row are not counted, while those of method_->start are.
    if (p == 2) {
        current_point_.assign(start_point_);
        last_value_ = f.value(current_point_);
        start_value_ = last_value_;
        fill_start_row();
        counts_ = {};
        end_ = run_end::none;
        diagnosis_.reset();
        method_->start(start_point_);
        tick_count_ = 0;
        elapsed_ticks_ = 0;
    }

    const std::uint8_t features = method_->features();
    // Where this step's segment starts. A point too far out for a pixel
    // (a start point far away, a simplex vertex flung out) has none: the
    // segments that would end there are not drawn, and the step goes on.
    std::optional<pixel> from;
    if (view_) {
        std::uint8_t worst = 0;
        // worst is taken as a 1-based vertex index; any other value makes the segment start at the
        // current point instead.
        const matrix* simplex = (features & feature_simplex) ? method_->get_simplex(worst) : nullptr;
        if (simplex) {
            std::optional<pixel> v[3];
            for (int k = 0; k < 3; ++k) v[k] = pixel_if_any(simplex->get(1, k + 1), simplex->get(2, k + 1));
            const auto edge = [&](int a, int b) {
                if (v[a] && v[b]) view_->draw_segment(*v[a], *v[b], simplex_colour);
            };
            edge(0, 1);
            edge(0, 2);
            edge(1, 2);
            from = worst >= 1 && worst <= 3
                       ? v[worst - 1]
                       : pixel_if_any(current_point_.get(1, 1), current_point_.get(2, 1));
        } else {
            from = pixel_if_any(current_point_.get(1, 1), current_point_.get(2, 1));
        }
    }

    // The guarded part: an invalid operation here is the method diverging.
    std::optional<long double> returned;
    long double measure = 0;
    bool has_segment = from.has_value();
    pixel to;
    clear_float_faults();
    try {
        // Only the method's step lies between the two readings, so drawing, evaluating F and
        // warnings are not timed.
        const auto first = ticks_();
        returned = method_->step(current_point_);
        measure = *returned;
        const auto second = ticks_();
        if (first && second) {
            // tick_count_ wraps modulo 2^32. For example, low words 0xFFFFFFF0 then 0x10 give a
            // spent value of 0x20, that is 32 ticks, across the wrap. elapsed_ticks_ adds the full
            // 64-bit span, and only when the clock did not go back.
            const auto spent = static_cast<std::uint32_t>(*second) - static_cast<std::uint32_t>(*first);
            tick_count_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(tick_count_) + spent);
            if (*second >= *first) elapsed_ticks_ += *second - *first;
        }
        // The pixel and F of the new point are inside the try, so a point that cannot be drawn or
        // evaluated also ends the run as a divergence.
        if (view_) to = view_->to_pixel(current_point_.get(1, 1), current_point_.get(2, 1));
        last_value_ = f.value(current_point_);
        check_float_faults();
    } catch (const e_invalid_op& fault) {
        clear_float_faults();
        returned.reset();  // the step broke down: it has no measure
        finished_ = true;
        end_ = run_end::divergence;
        warn(divergence_text(fault.what()));
        // The warning is modal; if a command meanwhile replaced the objects or reset the table,
        // the row is not written.
        if (epoch_ != epoch) return;
        measure = 0;
        has_segment = false;
    }

    // Skipped after a divergence, so a step that broke down is never also reported as a cycle.
    if (!finished_ && (features & feature_cycle_check) && cycled()) {
        finished_ = true;
        end_ = run_end::cycle;
        warn(load_string(str_cycle));
        if (epoch_ != epoch) return;
        measure = 0;
    }
    // Once a divergence or cycle has set finished_, the zeroed measure cannot turn the end into
    // tolerance. Otherwise, for example, a measure of 5e-7 against a tolerance of 1e-6 ends the
    // run here.
    if (measure <= stop_tolerance_ && !finished_) {
        finished_ = true;
        end_ = run_end::tolerance;
    }
    if (has_segment && view_) view_->draw_segment(*from, to, path_colour);
    if (returned && view_ && (features & feature_region)) show_region(to);
    // The new row's index is p and the step number shown in it is p - 1. An overflowing gradient
    // throws out of fill_step_row, and then no diagnosis is made.
    fill_step_row(p, returned);
    // The diagnosis uses the start value kept at the first step and the gradient norm
    // fill_step_row has just stored.
    if (end_ == run_end::tolerance || end_ == run_end::cycle)
        diagnosis_ = diagnose_end(own_, {current_point_.get(1, 1), current_point_.get(2, 1)}, start_value_,
                                  last_value_, last_gradient_norm_, stop_tolerance_);
}

// The radius becomes pixels by mapping the point radius to the right of x1 and taking the
// difference in x. The faults are cleared before and after, so none stays pending for the next
// step.
void optimization_task::show_region(pixel centre) {
    // The radius in pixels along x1; a region too large for a pixel of its
    // own edge is drawn at the clamped edge.
    const long double x1 = current_point_.get(1, 1), x2 = current_point_.get(2, 1);
    clear_float_faults();
    const long double edge = x1 + method_->region_radius();
    if (const std::optional<pixel> at = std::isfinite(edge) ? pixel_if_any(edge, x2) : std::nullopt)
        view_->show_region(centre, at->x - centre.x);
    clear_float_faults();
}

// The history is shifted only from the third row on, and the new point is compared with
// history_older_ from the fourth.
bool optimization_task::cycled() {
    const int p = table_.row_count();
    if (p == 2) {
        history_newer_.assign(start_point_);
        return false;
    }
    if (p >= 4 && same_point(current_point_, history_older_)) return true;
    if (p >= 3) {
        history_older_.assign(history_newer_);
        history_newer_.assign(current_point_);
    }
    return false;
}

void optimization_task::fill_start_row() {
    matrix g(2, 1);
    clear_float_faults();
    const long double norm = own_.gradient(current_point_, g).norm();
    check_float_faults();
    table_.set_cell(3, 1, number(6, last_value_));
    table_.set_cell(4, 1, number(4, norm));
    // row_written_ receives row 1 with no measure and no note.
    if (row_written_)
        row_written_(
            {1, current_point_.get(1, 1), current_point_.get(2, 1), last_value_, norm, std::nullopt, {}});
}

void optimization_task::fill_step_row(int row, std::optional<long double> measure) {
    const long double x1 = current_point_.get(1, 1);
    const long double x2 = current_point_.get(2, 1);
    table_.set_row_count(row + 1);
    table_.set_cell(0, row, std::to_string(row - 1));
    table_.set_cell(1, row, number(4, x1));
    table_.set_cell(2, row, number(4, x2));
    table_.set_cell(3, row, number(6, last_value_));
    // The gradient at a point far out may overflow; that leaves the row
    // without its last two cells and reaches the caller as an e_float.
    matrix g(2, 1);
    clear_float_faults();
    const long double norm = own_.gradient(current_point_, g).norm();
    check_float_faults();
    table_.set_cell(4, row, number(4, norm));
    table_.set_cell(5, row, method_->note());
    // A step that broke down has no measure, so its cell stays empty.
    table_.set_cell(results_table::measure_column, row, measure ? number(4, *measure) : std::string());
    last_gradient_norm_ = norm;
    table_.set_current_row(row);
    if (row_written_) row_written_({row, x1, x2, last_value_, norm, measure, method_->note()});
}

std::string optimization_task::number(int digits, long double x) const {
    return format_general(x, decimal_point_, digits);
}

void optimization_task::warn(const std::string& text) const {
    if (messages_) messages_->warning(text);
}

void optimization_task::action_auto_step() {
    if (auto_on_ && !finished_) action_step();
}

// Steps run in batches of batch_steps. Between batches the window's hook may handle events, and
// complete_on_ is checked again after every step, so the hook can stop the run.
void optimization_task::action_complete() {
    int n = batch_steps;
    while (complete_on_ && !finished_ && function_ && method_) {
        action_step();
        if (--n == 0) {
            if (between_batches_) {
                const float_faults_kept keep;  // whatever the window does there is not the run's
                between_batches_();
            }
            n = batch_steps;
        }
    }
}

// Function, method and start point are kept; only the run, its rows and the drawing are reset.
void optimization_task::action_restart() {
    auto_on_ = false;
    complete_on_ = false;
    finished_ = false;
    end_ = run_end::none;
    diagnosis_.reset();
    table_.set_row_count(2);
    table_.set_cell(3, 1, {});
    if (view_) view_->restore_map();
    show_start_point(false);
}

std::string optimization_task::status_text(bool with_ticks) const {
    if (!function_ || !method_) return load_string(str_status_input);
    if (!map_shown_) return load_string(str_status_ready);
    const int steps = steps_taken();
    if (steps == 0) return load_string(str_status_drawn);
    std::string text = finished_ ? fill_template(load_string(str_status_finished), {std::to_string(steps)})
                                 : load_string(str_status_running);
    // For example, 3.456 ms is shown with two significant digits as "3.5", and 12.6 ms is rounded
    // to "13".
    if (with_ticks && elapsed_ticks_ != 0) {
        // Two significant digits below 10 ms, whole milliseconds above.
        const long double ms = step_milliseconds();
        text += fill_template(load_string(str_status_ticks),
                              {ms < 10 ? format_general(ms, decimal_point_, 2)
                                       : format_general(std::round(ms), decimal_point_, 15)});
    }
    return text;
}

bool optimization_task::available(task_command command) const {
    // While the map is being computed, no command is offered at all.
    if (map_computing_) return false;
    const bool f = function_ != nullptr;
    const bool m = method_ != nullptr;
    const int s = steps_taken();
    // r means a step is possible: both objects are present, the map is drawn and the run has not
    // ended.
    const bool r = f && m && map_shown_ && !finished_;
    const int zoom = view_ ? view_->zoom() : map_view::min_zoom;
    switch (command) {
        case task_command::file_new: return true;
        case task_command::draw_map: return f && s == 0 && !comparing_;
        case task_command::map_settings: return !map_shown_;
        case task_command::restart: return s > 0;
        case task_command::step: return r && !auto_on_ && !complete_on_;
        case task_command::auto_step: return r && !complete_on_;
        case task_command::complete: return r && !auto_on_ && !comparing_;
        case task_command::timer: return r;
        case task_command::start_point: return s == 0;
        case task_command::choose_function: return !map_shown_;
        case task_command::function_parameters:
            return f && (function_->traits() & trait_editable) && !map_shown_;
        case task_command::choose_method: return s == 0;
        case task_command::method_parameters: return m && (method_->features() & feature_settings);
        case task_command::compare: return f && !comparing_ && !complete_on_;
        case task_command::zoom_larger: return view_ && zoom < map_view::max_zoom;
        case task_command::zoom_smaller: return view_ && zoom > map_view::min_zoom;
        case task_command::save_table: return s > 0;
        case task_command::save_picture: return true;
        case task_command::zoom_region: return view_ && !complete_on_ && !comparing_;
    }
    return false;
}

// An ended run turns off both automatic modes, and a task without a function has no map.
void optimization_task::apply_refresh_rules() {
    if (finished_) {
        auto_on_ = false;
        complete_on_ = false;
    }
    if (!function_) map_shown_ = false;
}

}  // namespace contourlab
