#pragma once
// The iteration log and the comparison of the methods as CSV tables: one
// writer for the command-line runner and for the window's saved files, so
// that both always hold the same columns and the same number texts.
//
// Numbers are written in full precision with "." as the decimal point
// (full_precision_text); a field that holds a separator, a quote or a line
// break is quoted. A table may be preceded by '#' comment lines that
// describe the problem it came from (write_problem_comments).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/compare.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"

namespace relieflab {

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string csv_field(std::string_view text);

// True for the methods whose log carries a triangle per step (the regular
// simplex and Nelder-Mead).
bool is_simplex_method(method_kind method);

// The heading and records 0..step_count of the log: index, x1, x2, f,
// grad_norm, note, with `with_simplices` the three vertices of each step's
// triangle (empty for the final record), then the evaluations counted when
// the record was written (nf, ng, nh).
void write_log_csv(std::ostream& out, const step_log& log, bool with_simplices);

// English names of the methods and of how a compared run ended, as the
// runner prints them.
std::string_view method_key(method_kind method);
std::string comparison_ended(const method_result& row);
// The class of the row's end point: "minimum", "saddle", "maximum",
// "degenerate", or empty when no diagnosis was made (constraints taken into
// account, a Hessian that could not be formed).
std::string comparison_end_point(const method_result& row);

// The runner's name of a method ("steepest", ..., "adam"), which --method
// takes as well as the number; also the method's part of a file name.
std::string_view method_stem(method_kind method);

// A setting of its own of a method: its English name, the runner's option
// that sets it, and its value.
struct method_option {
    std::string_view name;
    std::string_view option;
    double value = 0;
};
// The settings of `method` in `settings` (none for the methods without).
std::vector<method_option> method_options(method_kind method, const method_settings& settings);

// The heading and one row per compared method: method, name, steps, nf, ng,
// nh, x1, x2, f, grad_norm, distance (empty when no minimum is known),
// ended, time_ms.
void write_comparison_csv(std::ostream& out, const std::vector<method_result>& rows, bool minimum_known);

// '#' lines naming what a table came from: `title`, the date, the function
// and its coefficients, the method and its settings (when `with_method`), the line search and
// its step, the constraints in force, the start point, the tolerance, and
// the runner's command line that repeats the run. Numbers in their
// shortest exact form.
void write_problem_comments(std::ostream& out, std::string_view title, const run_settings& settings,
                            bool with_method, std::string_view iso_date);

// A plain ASCII file name stem for a table or picture of `function` and
// `method`, e.g. "rosenbrock-newton"; "relieflab" without a function, the
// function alone without a method.
std::string file_name_stem(std::optional<function_kind> function, std::optional<method_kind> method);

}  // namespace relieflab
