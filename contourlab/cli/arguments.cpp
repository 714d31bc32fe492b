/*
 * Splits command-line arguments into named options and turns option texts into numbers or
 * catalogue choices, reporting each rejection as a usage_error whose message starts with the
 * option and its text. read_options only checks names and pairs them with values; the parse_
 * functions validate each value afterwards.
 */
#include "cli/arguments.h"

#include <cmath>
#include <optional>

#include "task/number_text.h"

namespace contourlab {

// Options keep their order and duplicates; an empty argument list gives an empty result.
std::vector<command_option> read_options(const std::vector<std::string>& args,
                                         std::span<const std::string_view> valued,
                                         std::span<const std::string_view> flags) {
    const auto among = [](std::string_view name, std::span<const std::string_view> names) {
        for (std::string_view n : names)
            if (name == n) return true;
        return false;
    };
    std::vector<command_option> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only names starting with "--" split, at the first '=': "--a=1=2" gives name "--a" and
        // value "1=2"; a single-dash name keeps its '='.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
        }
        if (among(name, flags)) {
            // A flag written with '=' is rejected, even when nothing follows the '='.
            if (value) throw usage_error{option_value(name, *value) + ": takes no value"};
            options.push_back({name, {}});
            continue;
        }
        if (!among(name, valued)) throw usage_error{shown(name) + ": unknown option"};
        if (!value) {
            // Without '=' the next argument becomes the value whatever it looks like, and the loop
            // skips it.
            if (i + 1 == args.size()) throw usage_error{name + ": missing value"};
            value = args[++i];
        }
        options.push_back({name, *value});
    }
    return options;
}

std::string option_value(std::string_view option, std::string_view value) {
    return std::string(option) + " " + shown(value);
}

long double parse_finite(std::string_view option, std::string_view text) {
    const auto x = parse_real(text, '.');
    if (!x) throw usage_error{option_value(option, text) + ": not a number"};
    if (!std::isfinite(*x)) throw usage_error{option_value(option, text) + ": not a finite number"};
    return *x;
}

std::pair<long double, long double> parse_finite_pair(std::string_view option, std::string_view text) {
    // Split at the first comma; with no comma both stay empty and the text is rejected.
    const auto comma = text.find(',');
    std::optional<long double> x1, x2;
    if (comma != std::string_view::npos) {
        x1 = parse_real(text.substr(0, comma), '.');
        x2 = parse_real(text.substr(comma + 1), '.');
    }
    if (!x1 || !x2 || !std::isfinite(*x1) || !std::isfinite(*x2))
        throw usage_error{option_value(option, text) + ": expected two finite numbers X1,X2"};
    return {*x1, *x2};
}

int parse_choice(std::string_view option, std::string_view text, std::span<const std::string_view> names,
                 const char* expected) {
    int i = 0;
    for (std::string_view name : names) {
        // A choice matches its key or its position in decimal: "1" selects the second name, but
        // "01" matches nothing.
        if (text == name || text == std::to_string(i)) return i;
        ++i;
    }
    throw usage_error{option_value(option, text) + ": expected " + expected};
}

function_kind parse_function(std::string_view option, std::string_view text) {
    return *function_kind_at(
        parse_choice(option, text, function_keys, "0, 1, 2, quadratic, biquadratic or rosenbrock"));
}

method_kind parse_method(std::string_view option, std::string_view text) {
    return *method_kind_at(
        parse_choice(option, text, method_keys,
                     "0 to 12, steepest, conjugate, newton, newton-general, dfp, simplex, nelder-mead, "
                     "bfgs, trust-region, gradient, momentum, nesterov or adam"));
}

long double parse_positive(std::string_view option, std::string_view text) {
    const long double x = parse_finite(option, text);
    // !(x > 0) rejects zero and negative values; NaN and infinities were already refused by
    // parse_finite.
    if (!(x > 0)) throw usage_error{option_value(option, text) + ": must be positive"};
    return x;
}

}  // namespace contourlab
