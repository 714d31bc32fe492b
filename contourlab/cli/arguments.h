#pragma once
// What the runner's two modes share in reading their command lines: the
// fault of a bad argument, argument texts made safe for the one-line error
// message, and readers of the numbers the computations can use.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/program_info.h"
#include "task/run_export.h"  // the catalogues' names

namespace contourlab {

// A command-line fault: the text after "contourlab-run: " on the one line
// of the error message.
struct usage_error {
    std::string message;
};

// One option of a command line with its value: "--grid 10" or
// "--grid=10"; a flag (--csv) has an empty value.
struct command_option {
    std::string name;
    std::string value;
};

// The options of a command line, in order. An option of `valued` takes the
// argument after it, or the text after its '=', as its value; a flag of
// `flags` takes none. Usage errors: "unknown option" for any other
// argument, "missing value" for a valued option at the end, "takes no
// value" for a flag written with '='.
std::vector<command_option> read_options(const std::vector<std::string>& args,
                                         std::span<const std::string_view> valued,
                                         std::span<const std::string_view> flags);

// "option value", the value shown as shown() of resources/program_info.h
// shows it.
std::string option_value(std::string_view option, std::string_view value);

// A real with '.' as the decimal point that the computation can use: a usage
// error "not a number" for a text that is none, "not a finite number" for
// one beyond the extended range (1e5000).
long double parse_finite(std::string_view option, std::string_view text);

// Two such reals written X1,X2; a usage error "expected two finite numbers
// X1,X2" otherwise.
std::pair<long double, long double> parse_finite_pair(std::string_view option, std::string_view text);

// The index of a name among names, or the index itself written in digits;
// a usage error "expected <expected>" otherwise.
int parse_choice(std::string_view option, std::string_view text, std::span<const std::string_view> names,
                 const char* expected);

// A test function or a method given by its key or its catalogue number
// (--function rosenbrock, --method 6).
function_kind parse_function(std::string_view option, std::string_view text);
method_kind parse_method(std::string_view option, std::string_view text);

// A finite real above zero; a usage error "must be positive" otherwise.
long double parse_positive(std::string_view option, std::string_view text);

}  // namespace contourlab
