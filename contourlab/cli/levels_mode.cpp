#include "cli/levels_mode.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <tuple>

#include "cli/arguments.h"
#include "cli/runner_messages.h"
#include "functions/function_catalogue.h"
#include "plot/level_lines_builder.h"
#include "task/number_text.h"
#include "task/optimization_task.h"

namespace contourlab {

namespace {

// What the runner computes at most: this many levels, and this many
// abscissa-levels in all (a root pair each, and up to two points for the
// lines: at most 1 GiB of points, a second or two of computing) ...
constexpr std::size_t max_levels = std::size_t{1} << 20;
constexpr std::size_t max_roots = std::size_t{1} << 24;
// ... and what it prints at most: this many points of all lines together
// (at most some 100 MB of CSV, a second or two of writing).
constexpr std::size_t max_points = std::size_t{1} << 20;

struct levels_settings {
    std::optional<function_kind> function;
    long double area = 15;
    std::int32_t grid = 10000;
    std::int32_t level_steps = 30;
    long double offset_x1 = 0;
    long double offset_x2 = 0;
    bool csv = false;
    level_spacing spacing = level_spacing::walk;
    // The run whose values the path spacing draws lines at.
    std::optional<method_kind> method;
    std::optional<std::pair<long double, long double>> start;
    std::int32_t max_steps = 10000;
    // The settings as given, for messages.
    std::string area_text = "15", offset_text = "0,0";
};

std::int32_t parse_positive_int(const std::string& option, const std::string& text) {
    const auto n = parse_int32(text);
    if (!n) throw usage_error{option_value(option, text) + ": not an integer"};
    if (*n <= 0) throw usage_error{option_value(option, text) + ": must be positive"};
    return *n;
}

levels_settings parse_arguments(const std::vector<std::string>& args) {
    static constexpr std::string_view valued[] = {"--function",    "--area",   "--grid",
                                                  "--level-steps", "--offset", "--spacing",
                                                  "--method",      "--start",  "--max-steps"};
    static constexpr std::string_view spacings[] = {"walk", "log", "path"};
    static constexpr std::string_view flags[] = {"--levels", "--csv"};
    levels_settings s;
    for (const auto& [a, v] : read_options(args, valued, flags)) {
        if (a == "--csv") {
            s.csv = true;
        } else if (a == "--function") {
            s.function = parse_function(a, v);
        } else if (a == "--area") {
            s.area = parse_positive(a, v);
            s.area_text = v;
        } else if (a == "--grid") {
            s.grid = parse_positive_int(a, v);
        } else if (a == "--level-steps") {
            s.level_steps = parse_positive_int(a, v);
        } else if (a == "--offset") {
            std::tie(s.offset_x1, s.offset_x2) = parse_finite_pair(a, v);
            s.offset_text = v;
        } else if (a == "--spacing") {
            const int k = parse_choice(a, v, spacings, "walk, log or path");
            s.spacing = k == 0   ? level_spacing::walk
                        : k == 1 ? level_spacing::logarithmic
                                 : level_spacing::path;
        } else if (a == "--method") {
            s.method = parse_method(a, v);
        } else if (a == "--start") {
            s.start = parse_finite_pair(a, v);
        } else if (a == "--max-steps") {
            s.max_steps = parse_positive_int(a, v);
        }
    }
    if (!s.function) throw usage_error{"--function: missing option"};
    if (s.spacing == level_spacing::path && !s.method)
        throw usage_error{"--spacing path: needs the run of --method M [--start X1,X2] [--max-steps N]"};
    if (s.spacing != level_spacing::path && (s.method || s.start))
        throw usage_error{std::string(s.method ? "--method" : "--start") + ": only with --spacing path"};
    if (static_cast<std::size_t>(s.grid) + 1 > level_lines_builder::max_abscissae)
        throw usage_error{"--grid " + std::to_string(s.grid) + ": too large to allocate"};
    return s;
}

// The settings that decide how much there is to compute, as given.
std::string sampling_options(const levels_settings& s) {
    return "--grid " + std::to_string(s.grid) + " --level-steps " + std::to_string(s.level_steps) + " " +
           option_value("--area", s.area_text) + " " + option_value("--offset", s.offset_text);
}

// The F values of the run of the path spacing: every row from the start on,
// at most max_steps steps, to the run's end. A run that faults keeps the
// values of its rows so far.
std::vector<long double> run_values(const levels_settings& s) {
    optimization_task task;
    task.function_changed(*s.function);
    task.method_changed(*s.method);
    if (s.start) task.set_start_point(s.start->first, s.start->second);
    task.set_map_shown(true);
    task.keep_newest_rows(2);
    std::vector<long double> values;
    task.set_row_written([&](const task_row_values& v) {
        values.push_back(v.value);
        if (v.row - 1 >= s.max_steps) task.set_complete(false);
    });
    try {
        task.set_complete(true);
        task.action_complete();
    } catch (const std::exception&) {
        // The values so far.
    }
    return values;
}

// Output gathered in a block and written a block at a time.
class block_writer {
public:
    explicit block_writer(std::ostream& out) : out_(out) { buffer_.resize(block + line_room); }
    ~block_writer() { flush(); }
    block_writer(const block_writer&) = delete;
    block_writer& operator=(const block_writer&) = delete;

    // Room for one line of at most line_room characters.
    char* line() {
        if (used_ >= block) flush();
        return buffer_.data() + used_;
    }
    void done(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
        used_ = 0;
    }

    static constexpr std::size_t line_room = 4 * exact_text_room + 64;

private:
    static constexpr std::size_t block = std::size_t{1} << 16;
    std::ostream& out_;
    std::string buffer_;
    std::size_t used_ = 0;
};

char* append(char* to, std::string_view text) { return std::copy(text.begin(), text.end(), to); }

void print_lines(const level_lines_builder& p, bool csv, std::ostream& out) {
    block_writer w(out);
    if (csv) w.done(append(w.line(), "line,level,x1,x2\n"));
    std::size_t number = 0;
    for (const auto& line : p.lines()) {
        if (!out) return;  // nobody receives the rest
        ++number;
        const point_chain& points = *line->get_line(0);
        if (csv) {
            // "n,level," once per line, then the two coordinates of each point.
            char prefix[block_writer::line_room];
            char* end = std::to_chars(prefix, prefix + 24, number).ptr;
            *end++ = ',';
            end = write_exact(end, line->level());
            *end++ = ',';
            const std::string_view head(prefix, static_cast<std::size_t>(end - prefix));
            for (const plot_point& q : points.points()) {
                char* to = append(w.line(), head);
                to = write_exact(to, q.x1);
                *to++ = ',';
                to = write_exact(to, q.x2);
                *to++ = '\n';
                w.done(to);
            }
        } else {
            w.flush();
            out << "level " << format_general(line->level(), '.') << ": " << points.count() << " points\n";
            for (const plot_point& q : points.points()) {
                char* to = append(w.line(), format_general(q.x1, '.'));
                *to++ = '\t';
                to = append(to, format_general(q.x2, '.'));
                *to++ = '\n';
                w.done(to);
            }
        }
    }
}

// Prints the lines unless they hold more points than the runner prints;
// false (and the refusal on err) when they do.
bool print_checked(const level_lines_builder& builder, const levels_settings& s, std::ostream& out,
                   std::ostream& err) {
    std::size_t points = 0;
    for (const auto& line : builder.lines()) points += line->get_line(0)->count();
    if (points > max_points) {
        err << "contourlab-run: " << sampling_options(s) << ": " << points
            << " points of level lines, more than the " << max_points << " the runner prints\n";
        return false;
    }
    print_lines(builder, s.csv, out);
    out.flush();
    return true;
}

}  // namespace

int run_levels_mode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    levels_settings s;
    try {
        s = parse_arguments(args);
    } catch (const usage_error& e) {
        err << "contourlab-run: " << e.message << '\n';
        return 2;
    }

    level_lines_builder builder;
    try {
        const auto function = create_function(*s.function);
        builder.set_function(function->describe());
        builder.set_area_size(s.area);
        builder.set_grid_size(s.grid);
        builder.set_level_steps(s.level_steps);
        builder.set_offset(s.offset_x1, s.offset_x2);
        builder.set_spacing(s.spacing);
        if (s.spacing == level_spacing::path) builder.set_path_levels(run_values(s));

        // Decided before computing: the walk's levels are known from the
        // function's values alone, the abscissae from the settings.
        const level_lines_builder::size size = builder.measure(max_levels);
        const std::size_t columns = std::max<std::size_t>(size.abscissae, 1);
        if (size.levels > max_levels || size.levels > max_roots / columns) {
            err << "contourlab-run: " << sampling_options(s) << ": "
                << (size.levels > max_levels ? "more than " + std::to_string(max_levels)
                                             : std::to_string(size.levels))
                << " levels of " << size.abscissae << " abscissae, more than the " << max_roots
                << " roots the runner computes\n";
            return 2;
        }
        builder.set_level_limit(std::min(max_levels, max_roots / columns));
        builder.produce();
    } catch (const e_sampling_too_large& e) {
        // The abscissae of a mirrored function depend on the offset too.
        if (e.which() == e_sampling_too_large::limit::abscissae)
            err << "contourlab-run: --grid " << s.grid << " " << option_value("--offset", s.offset_text)
                << ": too many abscissae to allocate\n";
        else
            err << "contourlab-run: " << sampling_options(s)
                << ": the level lines are too large to compute\n";
        return 2;
    } catch (const std::bad_alloc&) {
        err << "contourlab-run: " << sampling_options(s) << ": too large to allocate\n";
        return 2;
    } catch (const e_float& e) {
        // A fault before the first line is complete comes from the settings
        // themselves (a region beyond the range of numbers, a walk step too
        // small to move): they are refused as given. A fault further out
        // ends the lines there; those computed so far are printed.
        if (builder.lines().empty()) {
            err << "contourlab-run: " << sampling_options(s) << ": the first level line cannot be computed ("
                << fault_text(e) << ")\n";
            return 2;
        }
        if (!print_checked(builder, s, out, err)) return 2;
        err << "contourlab-run: level line " << builder.lines().size() + 1 << ", the one after level "
            << format_general(builder.lines().back()->level(), '.') << ": " << fault_text(e) << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "contourlab-run: level lines: " << fault_text(e) << '\n';
        return 1;
    }
    if (!print_checked(builder, s, out, err)) return 2;
    if (builder.lines().empty())
        err << "contourlab-run: " << sampling_options(s) << ": no level line crosses the region\n";
    return 0;
}

}  // namespace contourlab
