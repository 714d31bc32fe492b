#pragma once
// Command line of relieflab-run: parsing into a plain description of the
// problem and the run, and applying it to the program-wide state.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "numeric/constraints.h"
#include "numeric/vectors.h"

namespace relieflab::cli {

// A bad command line: the message names the option and the value.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConstraintOption {
    std::uint16_t flag = 0;  // LinearFlag, X1BoundFlag, X2BoundFlag or QuadFlag
    TConstraint record;
    bool equality = false;
};

struct Options {
    bool help = false;
    std::uint8_t function = 0;
    std::optional<std::uint8_t> method;
    std::optional<std::array<double, 2>> start;
    std::optional<double> epsilon;
    std::optional<std::uint8_t> lineSearch;
    std::optional<double> lineStep;
    std::optional<std::array<double, 6>> quad;
    std::optional<std::array<double, 6>> biquad;
    std::optional<std::array<double, 5>> rosen;
    std::vector<ConstraintOption> constraints;
    bool build = false;
    bool csv = false;
};

// Parses the arguments after the program name; throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// Writes the settings into the state (after ResetState): function,
// coefficients, tolerance, line search, constraints (flags, records,
// relations, line table, as the constraints dialog does when it closes).
void ApplyOptions(const Options& options);

// The start point of the run: (x1, x2) with Count 2, or Count 0 without --start.
TVector StartPoint(const Options& options);

extern const char* const UsageText;

}  // namespace relieflab::cli
