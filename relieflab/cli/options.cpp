/*
 * Turns the runner's argument list into runner_options, then writes those options into a session.
 * parse_options reads the arguments once. Flags stand alone, and every other option takes the next
 * argument as its value. Each value is checked by parse_number, number_list, choice or
 * method_choice and refused through bad, which throws usage_error. After the loop it checks the
 * rules that span options: a function is required, --compare excludes --method, a setting must
 * belong to the chosen method, the trust-region radii must agree, and the line step must suit its
 * search. apply_options is meant for a parsed result and copies only the values that were given.
 */
#include "cli/options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "numeric/csv_table.h"
#include "numeric/line_search.h"
#include "numeric/problem.h"
#include "numeric/runs.h"

namespace relieflab::cli {

const char* const usage_text =
    "usage: relieflab-run --function F (--method M | --compare) [--start X1,X2]\n"
    "                     [--epsilon E] [--line-search 0|1|2] [--line-step H]\n"
    "                     [--quad a,b,c,d,e,f] [--biquad a,b,c,d,e,f] [--rosen a,b,c,d,e]\n"
    "                     [--constraint KIND:VALUES:REL]... [--build] [--csv]\n"
    "                     [--radius R] [--max-radius R] [--eta E] [--rate A]\n"
    "                     [--momentum B] [--beta1 B] [--beta2 B] [--adam-epsilon E]\n"
    "  F: 0 quadratic, 1 biquadratic, 2 rosenbrock\n"
    "  M: the number or the name: 0 steepest (steepest descent), 1 conjugate\n"
    "     (conjugate gradients), 2 newton, 3 generalized-newton, 4 dfp\n"
    "     (Davidon-Fletcher-Powell), 5 simplex (regular simplex), 6 nelder-mead,\n"
    "     7 bfgs (Broyden-Fletcher-Goldfarb-Shanno), 8 trust-region (dogleg),\n"
    "     9 gradient (fixed step), 10 momentum (heavy ball), 11 nesterov, 12 adam\n"
    "  KIND:VALUES: linear:A,B,C,Z  x1:A,C  x2:A,C  quadratic:A,B,C,Z\n"
    "  REL: = (equality) or => (inequality), e.g. --constraint linear:1,1,0,-1:=\n"
    "       a run meets A*x1+B*x2+C = Z, A*x1 = C, A*x2 = C, A*x1^2+B*x2+C = Z\n"
    "  --start defaults to -2,1\n"
    "  --build builds the surface of F first (--method is then optional)\n"
    "  --radius R, --max-radius R  initial and largest radius, 0 < R (trust-region;\n"
    "          default 1 and 100, the initial not above the largest)\n"
    "  --eta E   a step is accepted when rho > E, 0 <= E < 1 (trust-region; 0.25)\n"
    "  --rate A  the step, the learning rate, A > 0 (gradient, momentum, nesterov:\n"
    "          default 0.001; adam: 0.05)\n"
    "  --momentum B  0 <= B < 1 (momentum, nesterov; default 0.9)\n"
    "  --beta1 B, --beta2 B  decays of Adam's means, 0 <= B < 1 (0.9, 0.999)\n"
    "  --adam-epsilon E  added to the root in Adam's step, E > 0 (1e-08)\n"
    "          A setting goes to the chosen method, with --compare to every\n"
    "          method that has it.\n"
    "  --compare runs all thirteen methods from the start point and prints one row\n"
    "          each: steps, evaluations of f, its gradient and its Hessian\n"
    "          (nf, ng, nh), the final point, f, |grad f|, the distance to the\n"
    "          nearest known minimum of F, how the run ended, what the end point\n"
    "          is (end_point: minimum, saddle, maximum or degenerate, by the\n"
    "          Hessian's eigenvalues; empty under constraints), the time\n"
    "  --csv   the log (or the comparison) as one CSV table on standard output,\n"
    "          the log with cumulative nf,ng,nh columns; the build figures, the\n"
    "          step count and any notice go to standard error\n"
    "  --help shows this help, --version the version\n"
    "Every number must be finite (E > 0, H > 0; H at least 0.0001 for the\n"
    "sequential and 0.001 for the uniform search). Messages go to standard error,\n"
    "in English; a run that meets its tolerance at a point that is not a minimum,\n"
    "where f rose, or where |grad f| is far above the tolerance says so there.\n"
    "Exit status: 0 after a run, a comparison or a build, 1 when the surface cannot\n"
    "be built (its figures named), 2 for a bad command line (one line naming the\n"
    "option), 4 when standard output cannot be written (the reason on standard\n"
    "error).\n";

namespace {

// Builds "bad value for OPTION: 'VALUE' (WHY)", passing value and reason through printable so the
// message stays on one line, then throws. Being [[noreturn]], it lets choice and method_choice end
// on a call to it without a return.
[[noreturn]] void bad(std::string_view option, const std::string& value, const std::string& why = {}) {
    std::string message = "bad value for ";
    message.append(option).append(": '").append(printable(value)).append("'");
    if (!why.empty()) message.append(" (").append(printable(why)).append(")");
    throw usage_error(message);
}

// A number as the C library reads it, with nothing left over: empty when
// it is a finite double, otherwise why not. A number whose magnitude lies
// beyond the doubles, or so close to zero that it reads as 0, is refused as
// the window refuses it; "nan" and "inf" are no numbers to compute with.
std::string parse_number(const std::string& text, double& out) {
    // strtod skips leading whitespace, so " 1" would pass without the search. Empty text must be
    // refused here because strtod reads nothing and leaves end at the start, which for "" is also
    // the end, so the check below would accept it as 0.
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return "not a number";
    // strtod sets errno on a range error but never clears it, so a stale ERANGE must not be read
    // as this call's.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Anything strtod did not consume counts as not a number: "1.5x" stops at 'x', and "1e" stops
    // before the 'e'.
    if (end != text.c_str() + text.size()) return "not a number";
    // Overflow, as in "1e400", returns an infinity; underflow to nothing, as in "1e-400", returns
    // 0. A subnormal such as "1e-310" also sets ERANGE but is neither, so it falls through and is
    // kept.
    if (errno == ERANGE) {
        if (std::isinf(v)) return "too large in magnitude";
        if (v == 0.0) return "too close to zero";
        // A subnormal number: inexact, but a number, as in the window.
    }
    // "nan", "inf" and "infinity" are read whole by strtod without ERANGE, so only this test
    // refuses them.
    if (!std::isfinite(v)) return "not a finite number";
    out = v;
    return {};
}

// Empty parts are kept: "1,,2" gives three parts, "1,2," gives {"1","2",""} and "" gives one empty
// part. parse_number then refuses each empty part as not a number, and the count check sees the
// true number of commas.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

// N comma-separated numbers in `text`, which is `value` or a part of it.
template <std::size_t N>
std::array<double, N> number_list(std::string_view option, const std::string& value,
                                  const std::string& text) {
    const std::vector<std::string> parts = split(text, ',');
    // The count is checked before any number, so --start "1,2,3" reports the expected count rather
    // than a number fault.
    if (parts.size() != N) bad(option, value, "expected " + std::to_string(N) + " comma-separated numbers");
    std::array<double, N> numbers{};
    for (std::size_t i = 0; i < N; ++i)
        if (const std::string why = parse_number(parts[i], numbers[i]); !why.empty())
            bad(option, value, why + ": '" + parts[i] + "'");
    return numbers;
}

// The usual case, where the whole value is the list; constraint passes only the middle part of its
// value.
template <std::size_t N>
std::array<double, N> number_list(std::string_view option, const std::string& value) {
    return number_list<N>(option, value, value);
}

double number(std::string_view option, const std::string& value) {
    double v = 0;
    if (const std::string why = parse_number(value, v); !why.empty()) bad(option, value, why);
    return v;
}

// Why the line search `kind` cannot walk with `step`, in the runner's words;
// empty when it can.
std::string line_step_refusal(line_search_kind kind, double step) {
    // Only too_small falls past the switch, to build a message that names the smallest step the
    // search accepts.
    switch (check_line_step(kind, step)) {
        case line_step_fault::none: return {};
        case line_step_fault::not_positive: return "not a positive number";
        case line_step_fault::too_small: break;
    }
    // to_chars with the fixed format writes the shortest round-trip text with no exponent, e.g.
    // 0.0001 rather than 1e-04. It writes no terminator, so the string is taken from the range up
    // to the returned pointer.
    char minimum[32];
    char* end = std::to_chars(minimum, minimum + sizeof minimum, min_walk_step[row_of(kind)],
                              std::chars_format::fixed)
                    .ptr;
    return "too small: the search would compare more than " + std::to_string(max_walk_points) +
           " points; the step must be at least " + std::string(minimum, end);
}

// The catalogue entry a value names: its number (one digit) or its name.
// The methods are numbered up to 12: their numbers are checked as whole
// decimal texts (no sign, no leading zero).
template <typename Kind>
Kind choice(std::string_view option, const std::string& value, int count, std::optional<Kind> (*entry)(int),
            const std::vector<std::string_view>& names = {}) {
    // Names are tried first, and a name's position is the entry's index: for --function,
    // "rosenbrock" gives entry 2, the same as "2". --line-search passes no names, so only its
    // digits are taken.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (value == names[i]) return *entry(static_cast<int>(i));
    // Exactly one character in '0'..'0'+count-1 is taken, so "02", "+2" and " 2" are refused, as
    // is any value for a count above 10.
    if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + count) return *entry(value[0] - '0');
    bad(option, value, "expected 0.." + std::to_string(count - 1));
}

method_kind method_choice(const std::string& value) {
    // Each row is compared with its own decimal text and its stem, so "12" matches row 12 while
    // "012" and "+3" match nothing; the first row that matches is returned.
    for (int row = 0; row < method_count; ++row)
        if (value == std::to_string(row) || value == method_stem(*method_at(row))) return *method_at(row);
    bad("--method", value, "expected 0.." + std::to_string(method_count - 1) + " or a method's name");
}

// A setting of the trust region or the fixed-step methods: its option,
// where it goes, which methods have it, and whether it is a share
// (0 <= x < 1) or a number above 0.
struct real_setting {
    std::string_view option;
    // A pointer to one of runner_options' optional fields, so one loop can both check and write
    // any of the eight settings through o.*value.
    std::optional<double> runner_options::*value;
    // True for a share, which must satisfy 0 <= x < 1; false for a number that must be above 0.
    bool share;
};
// Every option here must also be in parse_options' with_value list, or it is refused as unknown
// before this table is searched. The order matters only in that the post-parse check reports the
// first setting the method lacks.
constexpr real_setting real_settings[] = {
    {"--radius", &runner_options::radius, false},    {"--max-radius", &runner_options::max_radius, false},
    {"--eta", &runner_options::eta, true},           {"--rate", &runner_options::rate, false},
    {"--momentum", &runner_options::momentum, true}, {"--beta1", &runner_options::beta1, true},
    {"--beta2", &runner_options::beta2, true},       {"--adam-epsilon", &runner_options::adam_epsilon, false},
};

// Whether `method` has the setting of `option`.
bool has_setting(method_kind method, std::string_view option) {
    // Asks method_options for the method's options under default settings and compares their
    // option texts, so the texts in real_settings must match those exactly.
    for (const method_option& o : method_options(method, method_settings{}))
        if (o.option == option) return true;
    return false;
}

// The settings given, written into `settings` for `method`.
void apply_settings(const runner_options& o, method_kind method, method_settings& settings) {
    // Only given values are written, so whatever `settings` held for the others, defaults
    // included, survives.
    auto set = [](double& target, const std::optional<double>& value) {
        if (value) target = *value;
    };
    // Methods not listed take nothing. --rate goes to gradient descent, momentum, Nesterov and
    // Adam alike, each into its own record.
    switch (method) {
        case method_kind::trust_region:
            set(settings.trust_region.initial_radius, o.radius);
            set(settings.trust_region.max_radius, o.max_radius);
            set(settings.trust_region.eta, o.eta);
            break;
        case method_kind::gradient_descent: set(settings.gradient_descent.rate, o.rate); break;
        case method_kind::momentum:
        case method_kind::nesterov: {
            // Momentum and Nesterov share the option names but write into separate records, chosen
            // by the method.
            fixed_step_settings& k = method == method_kind::momentum ? settings.momentum : settings.nesterov;
            set(k.rate, o.rate);
            set(k.momentum, o.momentum);
            break;
        }
        case method_kind::adam:
            set(settings.adam.rate, o.rate);
            set(settings.adam.beta1, o.beta1);
            set(settings.adam.beta2, o.beta2);
            set(settings.adam.epsilon, o.adam_epsilon);
            break;
        default: break;
    }
}

constraint_entry constraint(const std::string& value) {
    constexpr std::string_view option = "--constraint";
    // The kind lies before the first colon, the relation after the last, and the numbers in
    // between. For "linear:1,1,0,-1:=" this gives "linear", "1,1,0,-1" and "=". A value with fewer
    // than two colons has first == last or no colon at all; extra colons stay in the numbers,
    // which then fail to parse.
    const std::size_t first = value.find(':'), last = value.rfind(':');
    if (first == std::string::npos || first == last) bad(option, value, "expected KIND:VALUES:REL");
    const std::string kind = value.substr(0, first);
    const std::string numbers = value.substr(first + 1, last - first - 1);
    const std::string relation = value.substr(last + 1);
    constraint_entry c;
    // The relation is checked before the kind, so a value that is wrong in both reports the
    // relation. "=>" leaves equality at constraint_entry's default.
    if (relation == "=") c.equality = true;
    else if (relation != "=>") bad(option, value, "relation must be = or =>");
    if (kind == "linear" || kind == "quadratic") {
        const auto v = number_list<4>(option, value, numbers);
        c.flag = kind == "linear" ? linear_flag : quadratic_flag;
        c.record = {v[0], v[1], v[2], v[3]};
    } else if (kind == "x1" || kind == "x2") {
        const auto v = number_list<2>(option, value, numbers);
        c.flag = kind == "x1" ? x1_bound_flag : x2_bound_flag;
        c.record = {v[0], 0.0, v[1], 0.0};  // coefficient into A, value into C
    } else {
        // Also reached for a kind in the wrong case, such as "Linear", since the comparisons are
        // exact.
        bad(option, value, "kind must be linear, x1, x2 or quadratic");
    }
    return c;
}

}  // namespace

runner_options parse_options(const std::vector<std::string>& args) {
    runner_options o;
    bool have_function = false;
    std::string line_step_text;
    // Arguments are read in order, and a repeated option keeps its last value, except
    // --constraint, whose values accumulate.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // --help returns at once and skips every later check, but an earlier bad argument has
        // already thrown: "--bogus --help" ends as an unknown option.
        if (option == "--help" || option == "-h") {
            o.help = true;
            return o;
        }
        if (option == "--build") {
            o.build = true;
            continue;
        }
        if (option == "--csv") {
            o.csv = true;
            continue;
        }
        if (option == "--compare") {
            o.compare = true;
            continue;
        }
        static const std::vector<std::string_view> with_value = {
            "--function", "--method", "--start",    "--epsilon",    "--line-search", "--line-step",
            "--quad",     "--biquad", "--rosen",    "--constraint", "--radius",      "--max-radius",
            "--eta",      "--rate",   "--momentum", "--beta1",      "--beta2",       "--adam-epsilon"};
        bool known = false;
        for (std::string_view name : with_value) known = known || option == name;
        if (!known) throw usage_error("unknown option: '" + printable(option) + "'");
        // The next argument is taken whatever it looks like, so "--start --csv" reads "--csv" as
        // the start and refuses it as a number.
        if (i + 1 >= args.size()) throw usage_error("missing value for " + option);
        const std::string& value = args[++i];

        if (option == "--function") {
            o.function = choice(option, value, function_count, function_at,
                                {"quadratic", "biquadratic", "rosenbrock"});
            // have_function, not o.function, records the choice, since o.function already starts
            // as quadratic.
            have_function = true;
        } else if (option == "--method") {
            o.method = method_choice(value);
        } else if (option == "--start") {
            o.start = number_list<2>(option, value);
        } else if (option == "--epsilon") {
            o.epsilon = number(option, value);
            // As in the window: a tolerance of 0 or below is never met.
            if (!(*o.epsilon > 0)) bad(option, value, "must be greater than zero");
        } else if (option == "--line-search") {
            o.line_search = choice(option, value, line_search_count, line_search_at);
        } else if (option == "--line-step") {
            o.line_step = number(option, value);
            // The text is kept for the message after the loop. The search it must suit may be
            // named later on the line, as in "--line-step 0.00001 --line-search 2", so the step is
            // checked only once both are read.
            line_step_text = value;
        } else if (option == "--quad") {
            o.quad = number_list<6>(option, value);
        } else if (option == "--biquad") {
            o.biquad = number_list<6>(option, value);
        } else if (option == "--rosen") {
            o.rosen = number_list<5>(option, value);
        } else if (option != "--constraint") {
            for (const real_setting& setting : real_settings) {
                if (option != setting.option) continue;
                const double v = number(option, value);
                // For example, --eta 0 is taken but --eta 1 is refused as a share, and --rate 0 is
                // refused as not above zero.
                if (setting.share ? !(v >= 0 && v < 1) : !(v > 0))
                    bad(option, value,
                        setting.share ? "must be at least 0 and below 1" : "must be greater than zero");
                o.*setting.value = v;
            }
        } else {
            o.constraints.push_back(constraint(value));
        }
    }
    // These rules span several options, so they wait until the whole line is read.
    if (!have_function) throw usage_error("missing option --function");
    if (o.compare && o.method) throw usage_error("--compare runs every method: leave out --method");
    if (!o.method && !o.build && !o.compare)
        throw usage_error("missing option --method (required without --build and --compare)");
    for (const real_setting& setting : real_settings) {
        // A setting is checked against one chosen method only. Under --compare, or with --build
        // and no method, every given setting is taken without a check.
        if (!(o.*setting.value) || o.compare || !o.method) continue;
        if (!has_setting(*o.method, setting.option))
            throw usage_error(std::string(setting.option) + " is no setting of the method " +
                              std::string(method_stem(*o.method)));
    }
    // Every given value is written over default settings for every method, so valid sees the radii
    // the trust region would get with its defaults filling the gaps. The message blames --radius
    // when it was given, else --max-radius, printing that option's value at full precision. For
    // example, with a largest radius of 100, --radius 200 alone is reported as --radius '200'.
    method_settings given;
    for (int row = 0; row < method_count; ++row) apply_settings(o, *method_at(row), given);
    if (!valid(given.trust_region)) {
        const bool radius_given = o.radius.has_value();
        bad(radius_given ? "--radius" : "--max-radius",
            full_precision_text(radius_given ? *o.radius : given.trust_region.max_radius),
            "the initial radius must not be above the largest");
    }
    if (o.line_step) {
        // With no --line-search, the step is checked against the sequential search.
        const std::string problem =
            line_step_refusal(o.line_search.value_or(line_search_kind::sequential), *o.line_step);
        if (!problem.empty()) bad("--line-step", line_step_text, problem);
    }
    return o;
}

// Each field is written only when it was given, so the session keeps its own values for the rest.
void apply_options(const runner_options& o, session& s) {
    problem& p = s.problem;
    p.function = o.function;
    if (o.quad) p.coefficients.quadratic = *o.quad;
    if (o.biquad) p.coefficients.biquadratic = *o.biquad;
    if (o.rosen) p.coefficients.rosenbrock = *o.rosen;
    if (o.epsilon) p.tolerance = *o.epsilon;
    if (o.line_search) p.line_search = *o.line_search;
    // The step goes into the slot of the search now in force, which the line above may just have
    // set, so the two lines must stay in this order.
    if (o.line_step) p.line_search_steps[static_cast<std::size_t>(row_of(p.line_search))] = *o.line_step;
    if (!o.constraints.empty()) set_constraints(s.constraints, o.constraints);
    // Assigned even when empty, so under --compare or a build alone the session has no method.
    s.method = o.method;
    for (int row = 0; row < method_count; ++row)
        if (o.compare || o.method == method_at(row)) apply_settings(o, *method_at(row), p.methods);
    if (o.start) s.start = make_vector(2, (*o.start)[0], (*o.start)[1]);
}

}  // namespace relieflab::cli
