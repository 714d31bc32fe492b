/*
 * Writes runs as CSV text: the per-step log, the per-method comparison, and '#' lines that
 * describe the problem and rebuild a runner command line. The key, stem and option tables are
 * indexed by row_of(...), so their order must follow the enum rows. method_options supplies the
 * settings both for the comment lines and for the command. Table numbers go through
 * full_precision_text, while comment and command numbers use shortest, the round-trip to_chars
 * form.
 */
#include "numeric/csv_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "numeric/number_format.h"

namespace relieflab {

namespace {

// Indexed by row_of(method), so this order must match the method rows; method_key gives an empty
// view outside them.
constexpr std::string_view method_keys[method_count] = {"steepest descent",
                                                        "conjugate gradients",
                                                        "Newton",
                                                        "generalized Newton",
                                                        "Davidon-Fletcher-Powell",
                                                        "regular simplex",
                                                        "Nelder-Mead",
                                                        "BFGS",
                                                        "trust region",
                                                        "gradient descent",
                                                        "momentum",
                                                        "Nesterov",
                                                        "Adam"};
constexpr std::string_view function_keys[function_count] = {"quadratic", "biquadratic", "rosenbrock"};
// Same row order as method_keys; these short names feed file_name_stem and the per-method settings
// comment.
constexpr std::string_view method_stems[method_count] = {
    "steepest", "conjugate",    "newton",   "generalized-newton", "dfp",      "simplex", "nelder-mead",
    "bfgs",     "trust-region", "gradient", "momentum",           "nesterov", "adam"};
// Indexed by row_of(line_search); the same index is passed to --line-search and picks the slot of
// line_search_steps.
constexpr std::string_view line_search_keys[line_search_count] = {"sequential", "uniform", "dichotomy"};

// The shortest text that reads back to the same double.
std::string shortest(double v) {
    // NaN and infinities are spelled out before to_chars; a finite value gets its shortest
    // round-trip form, e.g. 0.1 prints as "0.1".
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // The string spans the buffer up to the end pointer that to_chars returns.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Equal bit for bit.
bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Numbers separated by commas, as the runner's options take them.
std::string number_list(const std::vector<double>& values) {
    std::string text;
    // Joined without spaces, e.g. {1, 0.5, -2} gives "1,0.5,-2", one argument for the runner.
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + shortest(values[i]);
    return text;
}

}  // namespace

std::string csv_field(std::string_view text) {
    // Text without comma, quote, CR or LF passes through unchanged; otherwise it is wrapped in
    // quotes with each quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

bool is_simplex_method(method_kind method) {
    return method == method_kind::regular_simplex || method == method_kind::nelder_mead;
}

void write_log_csv(std::ostream& out, const step_log& log, bool with_simplices) {
    out << "index,x1,x2,f,grad_norm,note";
    // The column set depends on with_simplices, so the heading and every row are written under the
    // same flag.
    if (with_simplices) out << ",v1_x1,v1_x2,v2_x1,v2_x2,v3_x1,v3_x2";
    out << ",nf,ng,nh\n";
    // Rows run 0..step_count but stop at the buffer end, so an oversized step_count writes at most
    // step_log_size rows.
    for (std::int32_t i = 0; i <= log.step_count && i < step_log_size; ++i) {
        const step_record& r = log.records[static_cast<std::size_t>(i)];
        out << i << ',' << full_precision_text(r.x1) << ',' << full_precision_text(r.x2) << ','
            << full_precision_text(r.f) << ',' << full_precision_text(r.grad_norm) << ',' << r.note;
        if (with_simplices) {
            // Only the steps have a triangle; the final record has none.
            if (i < log.simplex_count) {
                // Three vertices of two coordinates each fill the six v columns in order.
                for (const fixed_vector& v : log.simplices[static_cast<std::size_t>(i)])
                    for (int k = 1; k <= 2; ++k) out << ',' << full_precision_text(v(k));
            } else {
                out << ",,,,,,";
            }
        }
        // The counts stored with the record are the totals at the moment it was written, not the
        // run's final totals.
        const eval_counts& n = log.record_counts[static_cast<std::size_t>(i)];
        out << ',' << n.values << ',' << n.gradients << ',' << n.hessians << '\n';
    }
}

std::string_view method_key(method_kind method) {
    const int row = row_of(method);
    return row >= 0 && row < method_count ? method_keys[row] : std::string_view();
}

std::string comparison_ended(const method_result& r) {
    std::string text;
    // A fault text takes precedence over the stop reason and is passed through printable first.
    if (!r.fault.empty()) {
        text = "fault: " + printable(r.fault);
    } else {
        switch (r.stop) {
            case run_stop::tolerance: text = "tolerance"; break;
            case run_stop::step_limit: text = "step limit"; break;
            case run_stop::singular_matrix: text = "singular matrix"; break;
            case run_stop::not_finite: text = "not a number"; break;
            case run_stop::none: text = "not run"; break;
        }
    }
    // The suffix is added after either branch, so a faulting run that ignored constraints still
    // says so.
    if (r.ignored_constraints) text += " (constraints ignored)";
    return text;
}

std::string comparison_end_point(const method_result& r) {
    // Empty when there was no diagnosis or no class was found, e.g. when the Hessian was not
    // finite.
    if (!r.diagnosis || !r.diagnosis->kind) return {};
    return std::string(end_point_key(*r.diagnosis->kind));
}

void write_comparison_csv(std::ostream& out, const std::vector<method_result>& rows, bool minimum_known) {
    out << "method,name,steps,nf,ng,nh,x1,x2,f,grad_norm,distance,ended,end_point,time_ms\n";
    for (const method_result& r : rows) {
        // Name and ended text go through csv_field because they may hold commas. The distance is
        // blank without a known minimum. Seconds become milliseconds with six significant digits.
        out << row_of(r.method) << ',' << csv_field(method_key(r.method)) << ',' << r.steps << ','
            << r.counts.values << ',' << r.counts.gradients << ',' << r.counts.hessians << ','
            << full_precision_text(r.x1) << ',' << full_precision_text(r.x2) << ','
            << full_precision_text(r.f) << ',' << full_precision_text(r.grad_norm) << ','
            << (minimum_known ? full_precision_text(r.distance) : "") << ',' << csv_field(comparison_ended(r))
            << ',' << comparison_end_point(r) << ',' << general_number_text(r.seconds * 1e3, 6) << '\n';
    }
}

void write_problem_comments(std::ostream& out, std::string_view title, const run_settings& s,
                            bool with_method, std::string_view iso_date) {
    out << "# " << title << '\n' << "# date: " << iso_date << '\n';
    std::string command = "relieflab-run";
    const problem& p = s.problem;
    // A missing function, or one outside the known rows, is reported as none and adds no
    // --function option.
    if (p.function && row_of(*p.function) < function_count) {
        const int f = row_of(*p.function);
        // formulas and runner_options follow function_keys' row order, so one index f reads all
        // three.
        static constexpr std::string_view formulas[3] = {
            "f = a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f",
            "f = a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f",
            "f = a (x1^2 + b x2)^2 + c (d x1 + e)^2"};
        static constexpr std::string_view runner_options[3] = {"--quad", "--biquad", "--rosen"};
        const coefficient_sets& k = p.coefficients;
        // The coefficient array of the chosen function is copied, so its positions line up with
        // the formula's letters a, b, c, ...
        const std::vector<double> values =
            *p.function == function_kind::quadratic
                ? std::vector<double>(k.quadratic.begin(), k.quadratic.end())
            : *p.function == function_kind::biquadratic
                ? std::vector<double>(k.biquadratic.begin(), k.biquadratic.end())
                : std::vector<double>(k.rosenbrock.begin(), k.rosenbrock.end());
        out << "# function: " << function_keys[f] << ", " << formulas[f] << '\n';
        out << "# coefficients:";
        for (std::size_t i = 0; i < values.size(); ++i)
            out << ' ' << char('a' + i) << '=' << shortest(values[i]);
        out << '\n';
        command += " --function " + std::string(function_keys[f]) + " " + std::string(runner_options[f]) +
                   " " + number_list(values);
    } else {
        out << "# function: none\n";
    }
    if (with_method) {
        out << "# method: " << row_of(s.method) << ' ' << method_key(s.method) << '\n';
        command += " --method " + std::to_string(row_of(s.method));
        // The method's own settings, when it has any.
        std::string settings;
        // Each setting yields a "name value" pair for the comment and an "option value" pair for
        // the command; methods without settings add neither.
        for (const method_option& o : method_options(s.method, p.methods)) {
            settings += (settings.empty() ? "" : ", ") + std::string(o.name) + ' ' + shortest(o.value);
            command += " " + std::string(o.option) + " " + shortest(o.value);
        }
        if (!settings.empty()) out << "# settings: " << settings << '\n';
    }
    // A line-search row at or past line_search_count falls back to 0 before indexing the keys and
    // steps.
    const int kind = row_of(p.line_search) < line_search_count ? row_of(p.line_search) : 0;
    // Only kind 2 labels its number a tolerance; the others call it a step, but all read
    // line_search_steps[kind].
    out << "# line search: " << kind << ' ' << line_search_keys[kind] << ", "
        << (kind == 2 ? "tolerance " : "step ")
        << shortest(p.line_search_steps[static_cast<std::size_t>(kind)]) << '\n';

    // The constraints in force, in the runner's KIND:VALUES:REL form.
    static constexpr std::uint16_t flags[4] = {linear_flag, x1_bound_flag, x2_bound_flag, quadratic_flag};
    // flags and slots pair by index: flags[i] tests the active mask, slots[i] picks the record,
    // and i chooses the text form below.
    static constexpr int slots[4] = {linear_slot, x1_bound_slot, x2_bound_slot, quadratic_slot};
    std::string constraints;
    for (int i = 0; i < 4; ++i) {
        if (!(s.constraints.active & flags[i])) continue;
        const constraint_record& c = s.constraints.record(slots[i]);
        std::string item;
        switch (i) {
            // Linear and quadratic constraints write a, b, c and z; the bounds write only a and c.
            case 0: item = "linear:" + number_list({c.a, c.b, c.c, c.z}); break;
            case 1: item = "x1:" + number_list({c.a, c.c}); break;
            case 2: item = "x2:" + number_list({c.a, c.c}); break;
            default: item = "quadratic:" + number_list({c.a, c.b, c.c, c.z}); break;
        }
        // The relation suffix completes KIND:VALUES:REL: ":=" for an equality, ":=>" otherwise,
        // e.g. "x1:0,1:=>".
        item += s.constraints.is_equality[static_cast<std::size_t>(slots[i])] ? ":=" : ":=>";
        constraints += (constraints.empty() ? "" : " ") + item;
        command += " --constraint " + item;
    }
    out << "# constraints: " << (constraints.empty() ? "none" : constraints) << '\n';
    // A start vector with fewer than two coordinates prints 0 for each missing one.
    const double x1 = s.start.count >= 1 ? s.start(1) : 0, x2 = s.start.count >= 2 ? s.start(2) : 0;
    out << "# start: " << shortest(x1) << ',' << shortest(x2) << '\n';
    out << "# tolerance: " << shortest(p.tolerance) << '\n';
    command += " --start " + shortest(x1) + "," + shortest(x2) + " --epsilon " + shortest(p.tolerance) +
               " --line-search " + std::to_string(kind) + " --line-step " +
               shortest(p.line_search_steps[static_cast<std::size_t>(kind)]);
    // In comparison mode only settings that differ bit for bit from a default-constructed
    // method_settings are listed.
    if (!with_method) {
        // The settings of the methods that have their own, where they are not
        // the defaults. The runner gives an option to every method that has
        // it: an option whose methods hold one value repeats them; methods
        // set apart cannot be repeated, and the comment says so.
        const method_settings defaults;
        std::string settings;
        bool apart = false;
        std::vector<std::string_view> options;
        for (int row = 0; row < method_count; ++row) {
            const method_kind m = *method_at(row);
            const std::vector<method_option> own = method_options(m, p.methods);
            const std::vector<method_option> standard = method_options(m, defaults);
            std::string changed;
            for (std::size_t i = 0; i < own.size(); ++i) {
                // Bitwise comparison treats -0.0 against 0.0 as a change and an identical NaN as
                // unchanged.
                if (same_double(own[i].value, standard[i].value)) continue;
                changed +=
                    (changed.empty() ? "" : ", ") + std::string(own[i].name) + ' ' + shortest(own[i].value);
                // An option may be pushed several times when methods share it, e.g. --rate for
                // gradient descent, momentum, Nesterov and Adam.
                options.push_back(own[i].option);
            }
            if (!changed.empty())
                settings += (settings.empty() ? "" : "; ") + std::string(method_stem(m)) + ": " + changed;
        }
        for (std::size_t k = 0; k < options.size(); ++k) {
            // Each distinct option is handled once, at its first position in `options`.
            if (std::find(options.begin(), options.begin() + static_cast<long>(k), options[k]) !=
                options.begin() + static_cast<long>(k))
                continue;  // given once
            std::optional<double> value;
            bool one_value = true;
            // The value is gathered over every method with the option, not only changed ones,
            // because the runner applies one value to all of them.
            for (int row = 0; row < method_count; ++row)
                for (const method_option& o : method_options(*method_at(row), p.methods))
                    if (o.option == options[k]) {
                        one_value = one_value && (!value || same_double(*value, o.value));
                        value = o.value;
                    }
            // An option whose methods disagree is left out of the command and marks the comment
            // with the set-apart note.
            if (one_value && value) command += " " + std::string(options[k]) + " " + shortest(*value);
            apart = apart || !one_value;
        }
        if (!settings.empty())
            out << "# settings: " << settings
                << (apart ? " (set apart: the command gives each option one value)" : "") << '\n';
        // --compare is added only in this mode; --csv ends every command line.
        command += " --compare";
    }
    out << "# command: " << command << " --csv\n";
}

std::string_view method_stem(method_kind method) {
    const int row = row_of(method);
    return row >= 0 && row < method_count ? method_stems[row] : std::string_view();
}

// The list is built from the settings passed in. With a default method_settings it gives the
// defaults, which the comparison above matches entry by entry. That matching relies on a fixed
// entry order per method.
std::vector<method_option> method_options(method_kind method, const method_settings& settings) {
    switch (method) {
        case method_kind::trust_region: {
            const trust_region_settings& k = settings.trust_region;
            return {{"initial radius", "--radius", k.initial_radius},
                    {"largest radius", "--max-radius", k.max_radius},
                    {"eta", "--eta", k.eta}};
        }
        case method_kind::gradient_descent: return {{"rate", "--rate", settings.gradient_descent.rate}};
        case method_kind::momentum:
        // Momentum and Nesterov share one layout and the same option names, each reading its own
        // field.
        case method_kind::nesterov: {
            const fixed_step_settings& k =
                method == method_kind::momentum ? settings.momentum : settings.nesterov;
            return {{"rate", "--rate", k.rate}, {"momentum", "--momentum", k.momentum}};
        }
        case method_kind::adam: {
            const adam_settings& k = settings.adam;
            return {{"rate", "--rate", k.rate},
                    {"beta1", "--beta1", k.beta1},
                    {"beta2", "--beta2", k.beta2},
                    {"epsilon", "--adam-epsilon", k.epsilon}};
        }
        default: return {};
    }
}

std::string file_name_stem(std::optional<function_kind> function, std::optional<method_kind> method) {
    // Without a function, or with one outside the rows, the stem is the generic name; a method
    // outside the rows is left off.
    if (!function || row_of(*function) >= function_count) return "relieflab";
    std::string stem(function_keys[row_of(*function)]);
    if (method && row_of(*method) < method_count) stem += "-" + std::string(method_stems[row_of(*method)]);
    return stem;
}

}  // namespace relieflab
