#pragma once
// Runs written out for reports: the command-line names of the catalogues,
// the CSV form of a run's table and of a comparison's table, and the `#`
// lines that say what was run. The runner and the window write through
// these same routines, so a table saved from the window and the runner's
// --csv output of the same run hold the same bytes row for row.
//
// Numbers are written with '.' as the decimal point and every digit of the
// 80-bit value (format_exact); fields that hold a comma, a quote or a line
// break are quoted (RFC 4180).

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"
#include "task/optimization_task.h"

namespace contourlab {

class minimization_method;
class method_comparison;

// The command line's names of the functions and the methods, in catalogue
// order (plain ASCII: they also make file names and the names of the
// window's catalogue commands).
inline constexpr std::string_view function_keys[] = {"quadratic", "biquadratic", "rosenbrock"};
inline constexpr std::string_view method_keys[] = {
    "steepest", "conjugate",    "newton",   "newton-general", "dfp",      "simplex", "nelder-mead",
    "bfgs",     "trust-region", "gradient", "momentum",       "nesterov", "adam"};
// The line searches, by line_search_settings::search_kind.
inline constexpr std::string_view search_keys[] = {"uniform", "golden", "iteration"};
static_assert(std::size(function_keys) == function_count && std::size(method_keys) == method_count);

// The key of a kind.
std::string_view function_key(function_kind function);
std::string_view method_key(method_kind method);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csv_field(const std::string& text);

// The heading line of a run's table, with its line feed.
inline constexpr std::string_view run_csv_heading = "step,x1,x2,f,grad_norm,measure,note,nf,ng,nh\n";

// The evaluations a row shows: none for the start row (written before the
// method has evaluated anything), the run's counts so far for a step row.
evaluation_counts row_counts(const task_row_values& row, const evaluation_counts& run_counts);

// A step's row and the evaluations given, with its line feed.
void write_run_csv_row(std::ostream& out, const task_row_values& row, const evaluation_counts& counts);

// The rows of a run as they were written, each with its evaluations, for
// saving the whole table afterwards. A row at or before the last one kept
// drops that one and those after it (the run started again); a row past
// the next one is ignored.
class run_rows {
public:
    struct entry {
        task_row_values values;
        evaluation_counts counts;
    };
    // counts: the run's counts when the row was written (row_counts picks).
    void add(const task_row_values& row, const evaluation_counts& counts);
    void clear() { rows_.clear(); }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const std::vector<entry>& rows() const { return rows_; }
    // The heading and every row.
    void write_csv(std::ostream& out) const;

private:
    std::vector<entry> rows_;
};

// What a saved table says about its run, one `# ` line each: the function
// (key, catalogue name, coefficients), the method and its settings when
// there is one, the start point, the tolerance and the date as given
// (ISO 8601).
struct run_description {
    std::optional<function_kind> function;
    const objective_function* function_object = nullptr;  // not owned; its coefficients
    std::optional<method_kind> method;
    const minimization_method* method_object = nullptr;  // not owned; its settings
    point2 start;
    long double tolerance = 0;
    std::optional<std::int32_t> step_limit;  // per method, for a comparison
    std::string date;
};
void write_description(std::ostream& out, const run_description& d);

// The settings of a method as "name value" pairs (empty for a method
// without settings): "search golden, segments 20, tolerance 0.001".
std::string method_settings_text(const minimization_method& method);

// The table of a comparison, one row per method: as CSV with every number
// exact, or as aligned columns (numbers to the right, words to the left)
// with eight significant digits.
void write_comparison(std::ostream& out, const method_comparison& comparison, bool csv);

}  // namespace contourlab
