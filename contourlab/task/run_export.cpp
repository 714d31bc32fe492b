/*
 * Turns runs into text: CSV lines for the steps of one run, written as they come or collected in
 * run_rows and written at once; a header of '#' lines describing the function, the method's
 * settings, the start point, the tolerance and the step limit; and a table comparing several
 * methods, either as CSV or as aligned columns. Numbers go through format_exact at full precision,
 * except in the aligned comparison table, which uses format_general.
 */
#include "task/run_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iterator>

#include "methods/first_order_methods.h"
#include "methods/line_search_method.h"
#include "methods/minimization_method.h"
#include "methods/simplex_methods.h"
#include "methods/trust_region_method.h"
#include "task/method_comparison.h"
#include "task/number_text.h"

namespace contourlab {

namespace {

// An index outside the array, negative included, gives an empty key instead of reading past its
// ends.
template <std::size_t N>
std::string_view key_of(const std::string_view (&keys)[N], int index) {
    return index >= 0 && std::size_t(index) < N ? keys[index] : std::string_view();
}

}  // namespace

std::string_view function_key(function_kind function) { return key_of(function_keys, index_of(function)); }
std::string_view method_key(method_kind method) { return key_of(method_keys, index_of(method)); }

// Quotes a field only when it holds a comma, a quote or a line break; inside the quotes each quote
// is doubled, so a"b is written as "a""b".
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// The start row carries zero counts, since the method has evaluated nothing before its first step;
// every step row carries the run's counts as passed in.
evaluation_counts row_counts(const task_row_values& row, const evaluation_counts& run_counts) {
    return row.row == 1 ? evaluation_counts{} : run_counts;
}

// The first field is row - 1, so the start row is step 0. A row without a measure leaves that
// field empty, and the three evaluation counts close the line.
void write_run_csv_row(std::ostream& out, const task_row_values& v, const evaluation_counts& counts) {
    out << v.row - 1 << ',' << format_exact(v.x1) << ',' << format_exact(v.x2) << ',' << format_exact(v.value)
        << ',' << format_exact(v.gradient_norm) << ','
        << (v.measure ? format_exact(*v.measure) : std::string()) << ',' << csv_field(v.note) << ','
        << counts.value << ',' << counts.gradient << ',' << counts.hessian << '\n';
}

// Row r goes to index r - 1, and any rows stored at or after that index are dropped first. With 5
// rows stored, row 3 keeps two of them and appends itself, and writing row 1 again starts the list
// over. A row below 1, or one that would leave a gap (index beyond the size), is ignored.
void run_rows::add(const task_row_values& row, const evaluation_counts& counts) {
    if (row.row < 1) return;
    const std::size_t index = std::size_t(row.row - 1);
    if (index > rows_.size()) return;
    rows_.resize(index);
    rows_.push_back({row, row_counts(row, counts)});
}

void run_rows::write_csv(std::ostream& out) const {
    out << run_csv_heading;
    for (const entry& e : rows_) write_run_csv_row(out, e.values, e.counts);
}

// Tests the method's class in turn and writes the settings of the first class that matches. A
// method of any other class gives an empty text, which write_description leaves out.
std::string method_settings_text(const minimization_method& method) {
    if (const auto* search = dynamic_cast<const line_search_method*>(&method)) {
        const line_search_settings s = search->settings();
        return "search " + std::string(key_of(search_keys, s.search_kind)) + ", segments " +
               std::to_string(s.segments) + ", tolerance " + format_exact(s.tolerance);
    }
    if (const auto* nelder_mead = dynamic_cast<const nelder_mead_method*>(&method)) {
        const nelder_mead_settings s = nelder_mead->settings();
        return "alpha " + format_exact(s.alpha) + ", beta " + format_exact(s.beta) + ", gamma " +
               format_exact(s.gamma) + ", side " + format_exact(s.side);
    }
    if (const auto* simplex = dynamic_cast<const regular_simplex_method*>(&method))
        return "side " + format_exact(simplex->side());
    if (const auto* trust_region = dynamic_cast<const trust_region_method*>(&method)) {
        const trust_region_settings s = trust_region->settings();
        return "radius " + format_exact(s.initial_radius) + ", max-radius " + format_exact(s.max_radius) +
               ", eta " + format_exact(s.eta);
    }
    if (const auto* gradient = dynamic_cast<const gradient_descent_method*>(&method))
        return "rate " + format_exact(gradient->rate());
    if (const auto* momentum = dynamic_cast<const momentum_method*>(&method)) {
        const fixed_step_settings s = momentum->settings();
        return "rate " + format_exact(s.rate) + ", momentum " + format_exact(s.momentum);
    }
    if (const auto* adam = dynamic_cast<const adam_method*>(&method)) {
        const adam_settings s = adam->settings();
        return "rate " + format_exact(s.rate) + ", beta1 " + format_exact(s.beta1) + ", beta2 " +
               format_exact(s.beta2) + ", epsilon " + format_exact(s.epsilon);
    }
    return {};
}

// The function line says none without a function kind. The coefficients line appears only with a
// function object, and the settings line only with both a method kind and a method object whose
// settings text is not empty.
void write_description(std::ostream& out, const run_description& d) {
    out << "# function: " << (d.function ? std::string(function_key(*d.function)) : std::string("none"));
    if (d.function) out << " (" << function_name(*d.function) << ')';
    out << '\n';
    if (d.function_object) {
        out << "# coefficients:";
        const std::vector<long double>& c = d.function_object->coefficients();
        for (std::size_t i = 0; i < c.size(); ++i) out << (i ? ", " : " ") << format_exact(c[i]);
        out << '\n';
    }
    if (d.method) {
        out << "# method: " << method_key(*d.method) << " (" << method_name(*d.method) << ")\n";
        if (d.method_object) {
            const std::string settings = method_settings_text(*d.method_object);
            if (!settings.empty()) out << "# settings: " << settings << '\n';
        }
    }
    out << "# start: " << format_exact(d.start.x1) << ", " << format_exact(d.start.x2) << '\n';
    out << "# tolerance: " << format_exact(d.tolerance) << '\n';
    if (d.step_limit) out << "# step limit: " << *d.step_limit << '\n';
    out << "# date: " << d.date << '\n';
}

// Builds every row as text first, so that the aligned form can size each column to its widest cell
// before anything is written.
void write_comparison(std::ostream& out, const method_comparison& comparison, bool csv) {
    static const char* const headings[] = {"method", "steps",     "nf",     "ng",        "nh",
                                           "x1",     "x2",        "f",      "grad_norm", "distance",
                                           "end",    "end_point", "time_ms"};
    constexpr std::size_t columns = std::size(headings);
    std::vector<std::array<std::string, columns>> rows;
    for (const method_run& r : comparison.results()) {
        // A value that could not be formed (a fault at the start) is left out.
        const auto number = [csv](long double x) {
            if (std::isnan(x)) return std::string();
            return csv ? format_exact(x) : format_general(x, '.', 8);
        };
        // to_chars, unlike printf, writes a decimal point whatever the C
        // library's locale (a window program takes it from the environment).
        char time_digits[32];
        const double ms = std::chrono::duration<double, std::milli>(r.time).count();
        // Fixed notation with three decimals: 12.5 ms is written as 12.500.
        const std::string time(
            time_digits,
            std::to_chars(time_digits, std::end(time_digits), ms, std::chars_format::fixed, 3).ptr);
        // A method that never ran (end none) gets empty coordinates, value, gradient norm and
        // distance. The end point column is empty in CSV, or '-' in the table, when there is no
        // diagnosis or it names no kind.
        const bool ran = r.end != run_end::none;
        rows.push_back({std::string(method_key(r.method)), std::to_string(r.steps),
                        std::to_string(r.counts.value), std::to_string(r.counts.gradient),
                        std::to_string(r.counts.hessian), ran ? number(r.final_point.x1) : std::string(),
                        ran ? number(r.final_point.x2) : std::string(), ran ? number(r.value) : std::string(),
                        ran ? number(r.gradient_norm) : std::string(),
                        ran ? number(r.distance) : std::string(), run_end_key(r.end),
                        r.diagnosis && r.diagnosis->kind ? end_point_key(*r.diagnosis->kind)
                        : csv                            ? std::string()
                                                         : std::string("-"),
                        time});
    }
    // CSV form: the headings line, then one line per method, with the cells joined by commas as
    // they are.
    if (csv) {
        for (std::size_t c = 0; c < columns; ++c) out << (c ? "," : "") << headings[c];
        out << '\n';
        for (const auto& row : rows) {
            for (std::size_t c = 0; c < columns; ++c) out << (c ? "," : "") << row[c];
            out << '\n';
        }
        return;
    }
    // Each column is as wide as its heading or its widest cell, whichever is longer.
    std::array<std::size_t, columns> width{};
    for (std::size_t c = 0; c < columns; ++c) width[c] = std::string_view(headings[c]).size();
    for (const auto& row : rows)
        for (std::size_t c = 0; c < columns; ++c) width[c] = std::max(width[c], row[c].size());
    // The method, end and end point columns are left-aligned and padded after the text; all other
    // columns are right-aligned, so width 5 and text 12 give three spaces and then 12. Columns are
    // separated by two spaces.
    const auto write = [&](std::size_t c, std::string_view text) {
        const std::string pad(width[c] - text.size(), ' ');
        const bool words = c == 0 || c == 10 || c == 11;  // the method, the end and the end point
        if (c > 0) out << "  ";
        if (words) out << text << (c + 1 < columns ? pad : std::string());
        else out << pad << text;
    };
    for (std::size_t c = 0; c < columns; ++c) write(c, headings[c]);
    out << '\n';
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < columns; ++c) write(c, row[c]);
        out << '\n';
    }
}

}  // namespace contourlab
