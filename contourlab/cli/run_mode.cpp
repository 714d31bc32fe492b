#include "cli/run_mode.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "cli/arguments.h"
#include "cli/runner_messages.h"
#include "functions/function_catalogue.h"
#include "functions/objective_function.h"
#include "methods/first_order_methods.h"
#include "methods/line_search_method.h"
#include "methods/method_catalogue.h"
#include "methods/method_dialogs.h"
#include "methods/minimization_method.h"
#include "methods/simplex_methods.h"
#include "methods/trust_region_method.h"
#include "task/end_diagnosis.h"
#include "task/method_comparison.h"
#include "task/number_text.h"
#include "task/optimization_task.h"
#include "task/run_export.h"

namespace contourlab {

namespace {

bool uses_line_search(method_kind method) {
    return method == method_kind::conjugate_gradients || method == method_kind::generalized_newton ||
           method == method_kind::davidon_fletcher_powell || method == method_kind::bfgs;
}

bool uses_rate(method_kind method) {
    return method == method_kind::gradient_descent || method == method_kind::momentum ||
           method == method_kind::nesterov || method == method_kind::adam;
}

bool uses_momentum(method_kind method) {
    return method == method_kind::momentum || method == method_kind::nesterov;
}

bool is_trust_region(method_kind method) { return method == method_kind::trust_region; }
bool is_adam(method_kind method) { return method == method_kind::adam; }

struct run_settings {
    std::optional<function_kind> function;
    std::optional<method_kind> method;
    // Start point and tolerance when given; otherwise those of a new problem.
    std::optional<std::pair<long double, long double>> start;
    std::string start_text = "0,0";  // as given, for messages
    std::optional<std::string> side_text;
    std::optional<long double> tolerance;
    std::int32_t max_steps = 100000;
    bool csv = false;
    bool compare = false;  // every method, one row each
    // Method settings, set on the method before the run.
    std::optional<std::uint8_t> search;
    std::optional<std::int32_t> segments;
    std::optional<long double> search_tolerance;
    std::optional<long double> side;
    std::optional<long double> alpha, beta, gamma;
    std::optional<long double> radius, max_radius, eta;
    std::optional<long double> rate, momentum, beta1, beta2, epsilon;
};

// A real setting of the trust region and the first-order methods: its
// option, where it goes, which methods have it, and whether it is a share
// (0 <= x < 1) or a number above 0, as the method's settings dialog takes it.
struct real_setting {
    std::string_view option;
    std::optional<long double> run_settings::*value;
    bool (*applies)(method_kind);
    bool share;
};
constexpr real_setting real_settings[] = {
    {"--radius", &run_settings::radius, is_trust_region, false},
    {"--max-radius", &run_settings::max_radius, is_trust_region, false},
    {"--eta", &run_settings::eta, is_trust_region, true},
    {"--rate", &run_settings::rate, uses_rate, false},
    {"--momentum", &run_settings::momentum, uses_momentum, true},
    {"--beta1", &run_settings::beta1, is_adam, true},
    {"--beta2", &run_settings::beta2, is_adam, true},
    {"--epsilon", &run_settings::epsilon, is_adam, false},
};

long double parse_non_negative(const std::string& option, const std::string& text) {
    const long double x = parse_finite(option, text);
    if (x < 0) throw usage_error{option_value(option, text) + ": must not be negative"};
    return x;
}

std::int32_t parse_integer(const std::string& option, const std::string& text, std::int32_t low,
                           std::int32_t high) {
    const auto n = parse_int32(text);
    if (!n || *n < low || *n > high)
        throw usage_error{option_value(option, text) + ": expected an integer from " + std::to_string(low) +
                          " to " + std::to_string(high)};
    return *n;
}

void apply_method_settings(const run_settings& s, minimization_method& method);

// Settings with which no run can take its first step are refused as bad
// arguments, saying what failed: a start point where F or |grad F| cannot
// be computed, and a simplex side whose first simplex cannot be (its
// vertices, or F at them, beyond the range of numbers).
void check_start(const run_settings& s) {
    const auto function = create_function(*s.function);
    matrix p(2, 1), g(2, 1);
    p.set(1, 1, s.start ? s.start->first : 0);
    p.set(2, 1, s.start ? s.start->second : 0);
    const float_faults_kept keep;
    const char* what = "F";
    try {
        clear_float_faults();
        function->value(p);
        check_float_faults();
        what = "|grad F|";
        function->gradient(p, g).norm();
        check_float_faults();
    } catch (const e_float& fault) {
        throw usage_error{option_value("--start", s.start_text) + ": " + what +
                          " cannot be computed there (" + fault_text(fault) + ")"};
    }
    for (const method_kind kind : method_kinds) {
        if (s.compare ? kind != method_kind::regular_simplex && kind != method_kind::nelder_mead
                      : kind != *s.method)
            continue;
        const auto method = create_method(kind);
        apply_method_settings(s, *method);
        method->set_function(function->describe());
        try {
            clear_float_faults();
            method->start(p);
            check_float_faults();
        } catch (const e_float& fault) {
            const bool simplex = kind == method_kind::regular_simplex || kind == method_kind::nelder_mead;
            const std::string key(method_key(kind));
            throw usage_error{(simplex && s.side_text ? option_value("--side", *s.side_text)
                                                      : option_value("--start", s.start_text)) +
                              (simplex ? ": the first simplex of " + key + " cannot be computed ("
                                       : ": the method " + key + " cannot start there (") +
                              fault_text(fault) + ")"};
        }
    }
}

run_settings parse_arguments(const std::vector<std::string>& args) {
    run_settings s;
    std::optional<std::string> side_text, alpha_text, beta_text, gamma_text, search_text, segments_text,
        search_tolerance_text;
    static constexpr std::string_view valued[] = {
        "--function", "--method",           "--start", "--tolerance", "--max-steps", "--search",
        "--segments", "--search-tolerance", "--side",  "--alpha",     "--beta",      "--gamma",
        "--radius",   "--max-radius",       "--eta",   "--rate",      "--momentum",  "--beta1",
        "--beta2",    "--epsilon"};
    std::optional<std::string> real_texts[std::size(real_settings)];  // as given, by real_settings
    static constexpr std::string_view flags[] = {"--csv", "--compare"};
    for (const auto& [option, v] : read_options(args, valued, flags)) {
        if (option == "--csv") {
            s.csv = true;
        } else if (option == "--compare") {
            s.compare = true;
        } else if (option == "--function") {
            s.function = parse_function(option, v);
        } else if (option == "--method") {
            s.method = parse_method(option, v);
        } else if (option == "--start") {
            s.start = parse_finite_pair(option, v);
            s.start_text = v;
        } else if (option == "--tolerance") {
            s.tolerance = parse_non_negative(option, v);
        } else if (option == "--max-steps") {
            s.max_steps = parse_integer(option, v, 1, INT32_MAX);
        } else if (option == "--search") {
            search_text = v;
        } else if (option == "--segments") {
            segments_text = v;
        } else if (option == "--search-tolerance") {
            search_tolerance_text = v;
        } else if (option == "--side") {
            side_text = v;
            s.side_text = v;
        } else if (option == "--alpha") {
            alpha_text = v;
        } else if (option == "--beta") {
            beta_text = v;
        } else if (option == "--gamma") {
            gamma_text = v;
        } else {
            for (std::size_t i = 0; i < std::size(real_settings); ++i)
                if (option == real_settings[i].option) real_texts[i] = v;
        }
    }
    if (!s.function) throw usage_error{"--function: missing option"};
    if (s.compare && s.method) throw usage_error{"--method: not with --compare, which runs every method"};
    if (!s.compare && !s.method) throw usage_error{"--method: missing option"};

    // Method settings: each belongs to one settings dialog, and takes the
    // values that dialog would take. A comparison gives each setting to
    // every method that has it.
    const std::string method_text = s.compare ? std::string() : std::string(method_key(*s.method));
    auto reject = [&](const char* option, const std::string& v) {
        throw usage_error{option_value(option, v) + ": the method " + method_text + " has no such setting"};
    };
    const auto search_applies = [&] { return s.compare || uses_line_search(*s.method); };
    if (search_text) {
        if (!search_applies()) reject("--search", *search_text);
        s.search = static_cast<std::uint8_t>(
            parse_choice("--search", *search_text, search_keys, "uniform, golden or iteration"));
    }
    // The segment count and the tolerance are edited only for the searches
    // that use them: the walk of the uniform search and of the uniform
    // iteration, the tolerance of the golden section and of the iteration.
    const std::uint8_t kind = s.search.value_or(line_search_settings{}.search_kind);
    if (segments_text) {
        if (!search_applies()) reject("--segments", *segments_text);
        if (kind == 1)
            throw usage_error{option_value("--segments", *segments_text) +
                              ": the golden section uses no segments"};
        s.segments = parse_integer("--segments", *segments_text, 10, 1000);
    }
    if (search_tolerance_text) {
        if (!search_applies()) reject("--search-tolerance", *search_tolerance_text);
        if (kind == 0)
            throw usage_error{option_value("--search-tolerance", *search_tolerance_text) +
                              ": the uniform search uses no tolerance"};
        // The searches stop when their interval is shorter than the
        // tolerance: at 0 or below they run to their pass limit every step.
        s.search_tolerance = parse_positive("--search-tolerance", *search_tolerance_text);
    }
    if (side_text) {
        // The regular simplex takes no negative side: nor does a comparison.
        if (s.compare || s.method == method_kind::regular_simplex)
            s.side = parse_non_negative("--side", *side_text);
        else if (s.method == method_kind::nelder_mead) s.side = parse_finite("--side", *side_text);
        else reject("--side", *side_text);
    }
    const std::pair<const char*, std::optional<std::string>*> coefficients[] = {
        {"--alpha", &alpha_text}, {"--beta", &beta_text}, {"--gamma", &gamma_text}};
    std::optional<long double>* targets[] = {&s.alpha, &s.beta, &s.gamma};
    for (int i = 0; i < 3; ++i) {
        const auto& [option, text] = coefficients[i];
        if (!*text) continue;
        if (s.method != method_kind::nelder_mead && !s.compare) reject(option, **text);
        // A negative coefficient turns its operation into the opposite one.
        *targets[i] = parse_non_negative(option, **text);
    }

    for (std::size_t i = 0; i < std::size(real_settings); ++i) {
        const real_setting& r = real_settings[i];
        if (!real_texts[i]) continue;
        const std::string option(r.option), text = *real_texts[i];
        if (!s.compare && !r.applies(*s.method)) reject(option.c_str(), text);
        const long double x = parse_finite(option, text);
        if (r.share ? !(x >= 0 && x < 1) : !(x > 0))
            throw usage_error{
                option_value(option, text) +
                (r.share ? ": expected a number from 0 up to (not including) 1" : ": must be positive")};
        s.*r.value = x;
    }
    if (s.radius || s.max_radius) {
        const trust_region_settings defaults;
        const long double radius = s.radius.value_or(defaults.initial_radius);
        const long double max_radius = s.max_radius.value_or(defaults.max_radius);
        if (radius > max_radius)
            throw usage_error{s.radius
                                  ? option_value("--radius", *real_texts[0]) +
                                        ": larger than the largest radius (" + format_exact(max_radius) + ")"
                                  : option_value("--max-radius", *real_texts[1]) +
                                        ": smaller than the initial radius (" + format_exact(radius) + ")"};
    }
    check_start(s);
    return s;
}

// Sets the method settings given on the command line, leaving the others
// at the method's defaults. parse_arguments has checked that each belongs
// to the chosen method and holds a value its settings dialog would take.
void apply_method_settings(const run_settings& s, minimization_method& method) {
    if (auto* search = dynamic_cast<line_search_method*>(&method)) {
        line_search_settings settings = search->settings();
        if (s.search) settings.search_kind = *s.search;
        if (s.segments) settings.segments = *s.segments;
        if (s.search_tolerance) settings.tolerance = *s.search_tolerance;
        search->set_settings(settings);
    } else if (auto* nelder_mead = dynamic_cast<nelder_mead_method*>(&method)) {
        nelder_mead_settings settings = nelder_mead->settings();
        if (s.alpha) settings.alpha = *s.alpha;
        if (s.beta) settings.beta = *s.beta;
        if (s.gamma) settings.gamma = *s.gamma;
        if (s.side) settings.side = *s.side;
        nelder_mead->set_settings(settings);
    } else if (auto* simplex = dynamic_cast<regular_simplex_method*>(&method)) {
        if (s.side) simplex->set_side(*s.side);
    } else if (auto* trust_region = dynamic_cast<trust_region_method*>(&method)) {
        trust_region_settings settings = trust_region->settings();
        if (s.radius) settings.initial_radius = *s.radius;
        if (s.max_radius) settings.max_radius = *s.max_radius;
        if (s.eta) settings.eta = *s.eta;
        trust_region->set_settings(settings);
    } else if (auto* gradient = dynamic_cast<gradient_descent_method*>(&method)) {
        if (s.rate) gradient->set_rate(*s.rate);
    } else if (auto* momentum = dynamic_cast<momentum_method*>(&method)) {
        fixed_step_settings settings = momentum->settings();
        if (s.rate) settings.rate = *s.rate;
        if (s.momentum) settings.momentum = *s.momentum;
        momentum->set_settings(settings);
    } else if (auto* adam = dynamic_cast<adam_method*>(&method)) {
        adam_settings settings = adam->settings();
        if (s.rate) settings.rate = *s.rate;
        if (s.beta1) settings.beta1 = *s.beta1;
        if (s.beta2) settings.beta2 = *s.beta2;
        if (s.epsilon) settings.epsilon = *s.epsilon;
        adam->set_settings(settings);
    }
}

// The task's warnings (a divergence, a cycle) go to the error stream in
// the runner's words, with the step that ended the run: the step being
// taken when the task warns is the one after the rows in its table.
class stream_messages : public task_messages {
public:
    stream_messages(const optimization_task& task, std::ostream& err) : task_(task), err_(err) {}
    void warning(const std::string&) override {
        const std::string text = run_end_warning(task_.end(), task_.table().row_count() - 1);
        if (!text.empty()) err_ << "contourlab-run: " << text << '\n';
    }

private:
    const optimization_task& task_;
    std::ostream& err_;
};

// Every method from one start, each to its end or the step limit; a fault
// or a warning of a method goes to the error stream, and the comparison goes
// on.
int run_comparison(const run_settings& s, std::ostream& out, std::ostream& err) {
    // The start point and tolerance of a new problem unless given.
    optimization_task fresh;
    fresh.function_changed(s.function);
    const point2 start = s.start ? point2{s.start->first, s.start->second}
                                 : point2{fresh.start_point().get(1, 1), fresh.start_point().get(2, 1)};
    method_comparison comparison(*s.function, start, s.tolerance.value_or(fresh.stop_tolerance()));
    comparison.set_step_limit(std::min(s.max_steps, std::int32_t{INT32_MAX - 2}));
    comparison.set_method_factory([&s](method_kind kind) {
        std::unique_ptr<minimization_method> method = create_method(kind);
        if (method) apply_method_settings(s, *method);
        return method;
    });
    comparison.run();
    for (const method_run& r : comparison.results()) {
        // A divergence or a cycle has the row of its last step; a fault
        // stops the step after the last row written (the log holds the
        // start row and every step's).
        std::string text;
        if (r.end == run_end::divergence || r.end == run_end::cycle) text = run_end_warning(r.end, r.steps);
        else if (r.end == run_end::fault)
            text = "step " + std::to_string(r.log.size()) + ": " + fault_text(r.fault);
        if (!text.empty()) err << "contourlab-run: " << method_key(r.method) << ": " << text << '\n';
    }
    write_comparison(out, comparison, s.csv);
    out.flush();
    return exit_finished;
}

// One row of the table as the window shows it, cells separated by tabs; the
// headings row with the column names the window draws itself. The progress
// measure, which the CSV carries in full, is left out of this text table.
void write_table_row(std::ostream& out, const results_table& t, int row) {
    for (int c = 0; c < results_table::measure_column; ++c) {
        if (c > 0) out << '\t';
        if (row == 0 && c >= 1 && c <= 3) out << (c == 1 ? "x1" : c == 2 ? "x2" : "F(x1, x2)");
        else out << t.cell(c, row);
    }
    out << '\n';
}

}  // namespace

int run_task_mode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    run_settings s;
    try {
        s = parse_arguments(args);
    } catch (const usage_error& e) {
        err << "contourlab-run: " << e.message << '\n';
        return exit_bad_arguments;
    }

    if (s.compare) return run_comparison(s, out, err);

    optimization_task task;
    stream_messages messages(task, err);
    task.set_messages(&messages);
    task.function_changed(s.function);
    task.method_changed(s.method);
    if (!task.function() || !task.method()) {
        err << "contourlab-run: the chosen function or method is not available\n";
        return exit_failed;
    }
    apply_method_settings(s, *task.method());
    if (s.start) task.set_start_point(s.start->first, s.start->second);
    if (s.tolerance) task.set_stop_tolerance(*s.tolerance);
    task.set_map_shown(true);

    // The rows go out as the task writes them, and the table keeps only the
    // newest: the memory of a run stays bounded however many steps it takes.
    // A step that fails may leave its row half filled without writing it;
    // such a row is written after the run. The row count is an int, which
    // bounds a run to 2^31 - 3 steps. Once the output fails the run stops:
    // nobody receives its rows.
    task.keep_newest_rows(2);
    const std::int32_t max_steps = std::min(s.max_steps, std::int32_t{INT32_MAX - 2});
    int next_row = 0;  // of the table, to write
    int last_row = 0;  // the last row whose numbers were written
    const auto write_rows_to = [&](int last) {
        for (; next_row <= last; ++next_row) write_table_row(out, task.table(), next_row);
    };
    if (s.csv) out << run_csv_heading;
    else write_rows_to(0);
    task.set_row_written([&](const task_row_values& v) {
        last_row = v.row;
        if (s.csv) write_run_csv_row(out, v, row_counts(v, task.counts()));
        else write_rows_to(v.row);
        if (v.row - 1 >= max_steps || !out) task.set_complete(false);
    });

    int status = exit_finished;
    try {
        task.set_complete(true);
        task.action_complete();
        status = task.finished() ? exit_finished : exit_step_limit;
    } catch (const std::exception& e) {
        // Row k + 1 is step k's: the step after the last row written failed,
        // or, after a divergence, the diverged step's row (its gradient).
        if (task.end() == run_end::divergence)
            err << "contourlab-run: step " << task.steps_taken()
                << ": |grad F| cannot be computed at the new point (" << fault_text(e) << ")\n";
        else err << "contourlab-run: step " << last_row << ": " << fault_text(e) << '\n';
        status = exit_failed;
    }
    if (!s.csv) {
        write_rows_to(task.table().row_count() - 1);
        out << task.status_text(false) << '\n';
    }
    // A run that reached its tolerance somewhere other than a clean minimum
    // says so (a cycle has said what it is already); the exit status stays
    // that of a finished run.
    if (task.diagnosis() && task.end() == run_end::tolerance)
        if (const std::string notice = diagnosis_notice(*task.diagnosis()); !notice.empty())
            err << "contourlab-run: step " << task.steps_taken() << ": " << notice << '\n';
    out.flush();
    return status;
}

}  // namespace contourlab
