#pragma once
// Command line of relieflab-run: parsing into a plain description of the
// problem and the run, and applying it to a session.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "numeric/constraints.h"
#include "numeric/number_format.h"
#include "numeric/problem.h"
#include "numeric/session.h"

namespace relieflab::cli {

// A bad command line: the message names the option and the value, on one
// line (control characters of the value are escaped, see Printable).
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ::relieflab::printable;

struct runner_options {
    bool help = false;
    function_kind function = function_kind::quadratic;
    std::optional<method_kind> method;
    std::optional<std::array<double, 2>> start;
    std::optional<double> epsilon;
    std::optional<line_search_kind> line_search;
    std::optional<double> line_step;
    std::optional<std::array<double, 6>> quad;
    std::optional<std::array<double, 6>> biquad;
    std::optional<std::array<double, 5>> rosen;
    std::vector<constraint_entry> constraints;
    // The settings of the trust region and the fixed-step methods: each goes
    // to the chosen method, or with --compare to every method that has it.
    std::optional<double> radius, max_radius, eta;
    std::optional<double> rate, momentum, beta1, beta2, adam_epsilon;
    bool build = false;
    bool compare = false;
    bool csv = false;
};

// Parses the arguments after the program name; throws usage_error (also for
// a line step that the chosen search cannot walk, see line_step_problem).
runner_options parse_options(const std::vector<std::string>& args);

// Writes the settings into a fresh session: function, coefficients,
// tolerance, line search, constraints (through set_constraints, as the
// constraints dialog does when it closes), the method, its settings and the
// start point (--start, or the default start (-2, 1)).
void apply_options(const runner_options& options, session& session);

extern const char* const usage_text;

}  // namespace relieflab::cli
