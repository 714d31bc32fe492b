#pragma once
// The problem a run minimizes: one of three test functions of two variables
// with its coefficients, the stopping tolerance and the line search, and
// the evaluations of the function.
//
//   quadratic     f = a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
//   biquadratic   f = a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f
//   Rosenbrock    f = a (x1^2 + b x2)^2 + c (d x1 + e)^2
//
// Without a function (or with a kind outside the catalogue) the value, the
// gradient and the Hessian are all zero. Elements of a point beyond the
// second are ignored. Floating-point faults are not checked: they give
// infinities and NaNs.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "numeric/vectors.h"

namespace relieflab {

// The catalogues, in the order the window lists them and the runner numbers
// them (row_of and the *_at functions convert; nothing else does).
enum class function_kind : std::uint8_t { quadratic, biquadratic, rosenbrock };
enum class method_kind : std::uint8_t {
    steepest_descent,
    conjugate_gradients,
    newton,
    generalized_newton,  // Newton's direction, the step length by the line search
    davidon_fletcher_powell,
    regular_simplex,
    nelder_mead,
    bfgs,              // quasi-Newton with the Broyden-Fletcher-Goldfarb-Shanno update
    trust_region,      // the dogleg step within a trusted radius
    gradient_descent,  // a fixed step along the antigradient (the learning rate)
    momentum,          // the heavy ball
    nesterov,          // Nesterov's accelerated gradient
    adam,
};
// The one-dimensional searches that choose the step length of the gradient
// methods (line_search.h).
enum class line_search_kind : std::uint8_t { sequential, uniform, dichotomy };

inline constexpr int function_count = 3;
inline constexpr int method_count = 13;
inline constexpr int line_search_count = 3;

// The entry at `row` of a catalogue; nothing outside it.
std::optional<function_kind> function_at(int row);
std::optional<method_kind> method_at(int row);
std::optional<line_search_kind> line_search_at(int row);
// The row of an entry (its number on the runner's command line).
constexpr int row_of(function_kind kind) { return static_cast<int>(kind); }
constexpr int row_of(method_kind kind) { return static_cast<int>(kind); }
constexpr int row_of(line_search_kind kind) { return static_cast<int>(kind); }

// Display names, in Russian: a window shows them through
// translated_text(names_context, ...). Empty for a value outside the
// catalogue.
std::string_view function_name(function_kind kind);
std::string_view method_name(method_kind kind);
std::string_view line_search_name(line_search_kind kind);

// The coefficients of the three functions, in the order of the formulas
// above: a, b, c, d, e, f (Rosenbrock a..e).
struct coefficient_sets {
    std::array<double, 6> quadratic{};
    std::array<double, 6> biquadratic{};
    std::array<double, 5> rosenbrock{};
};

// The sets the window starts with, and the second set that the coefficient
// dialog's "Default" command loads.
constexpr coefficient_sets start_coefficients = {
    {6, 3, -4, 8.944, 17.889, 22}, {6, -4, 3, -8.944, -17.889, 22}, {10, -1, 1, 1, -1}};
constexpr coefficient_sets default_coefficients = {
    {0.6, 0.3, -0.4, 0.1, 0.2, 0.4}, {0.6, -0.4, 0.3, -0.1, -0.2, -0.2}, {1, -1, 1, 1, -1}};

// The settings of the methods that have settings of their own, each method
// its own set (the defaults as listed).
struct trust_region_settings {
    double initial_radius = 1;  // delta0, the radius of the first step
    double max_radius = 100;    // delta_max: the radius never grows beyond it
    double eta = 0.25;          // a step is accepted when rho > eta
};
// Gradient descent uses the rate alone; momentum and Nesterov both.
struct fixed_step_settings {
    double rate = 0.001;    // alpha, the learning rate
    double momentum = 0.9;  // beta, the share of the last move kept
};
struct adam_settings {
    double rate = 0.05;     // alpha: about the largest move of a coordinate in one step
    double beta1 = 0.9;     // decay of the mean of the gradient
    double beta2 = 0.999;   // decay of the mean of its square
    double epsilon = 1e-8;  // added to the root in the denominator
};
struct method_settings {
    trust_region_settings trust_region;
    fixed_step_settings gradient_descent;
    fixed_step_settings momentum;
    fixed_step_settings nesterov;
    adam_settings adam;
};

// Whether settings can run: finite numbers with 0 < delta0 <= delta_max and
// 0 <= eta < 1; a rate above 0 and a momentum in [0, 1); Adam's rate and
// epsilon above 0 and both decays in [0, 1).
bool valid(const trust_region_settings& s);
bool valid(const fixed_step_settings& s);
bool valid(const adam_settings& s);

struct problem {
    std::optional<function_kind> function;  // none: no function
    coefficient_sets coefficients = start_coefficients;
    double tolerance = 0.001;  // epsilon, the stopping tolerance of every method
    line_search_kind line_search = line_search_kind::sequential;
    // The step of the sequential and uniform searches, the tolerance of the
    // dichotomy, each kept for its own search.
    std::array<double, line_search_count> line_search_steps = {0.001, 0.001, 0.001};
    // The settings of the trust region and of the fixed-step methods.
    method_settings methods;

    double line_search_step() const { return line_search_steps[static_cast<std::size_t>(line_search)]; }
};

// How often a function has been evaluated: its value, its gradient and its
// Hessian, each evaluation at a point counted as one, whatever the function
// (also "no function").
struct eval_counts {
    std::int64_t values = 0;
    std::int64_t gradients = 0;
    std::int64_t hessians = 0;

    friend bool operator==(const eval_counts&, const eval_counts&) = default;
};

// The first and second partial derivatives of the function.
struct first_partials {
    double g1 = 0, g2 = 0;  // df/dx1, df/dx2
};
struct second_partials {
    double h11 = 0, h12 = 0, h22 = 0;  // d2f/dx1^2, d2f/dx1dx2, d2f/dx2^2
};

// The evaluations of the problem's function. Each adds one to `counts`:
// target_value a value, target_gradient and gradient_at a gradient,
// target_hessian and hessian_at a Hessian. The forms without `counts` are
// for what is only shown, and count nowhere.
first_partials gradient_at(const problem& p, double x1, double x2, eval_counts& counts);
second_partials hessian_at(const problem& p, double x1, double x2, eval_counts& counts);
double target_value(const problem& p, const fixed_vector& x, eval_counts& counts);
// count of x; elements 1, 2 = df/dx1, df/dx2 (gradient_at); the rest 0.
fixed_vector target_gradient(const problem& p, const fixed_vector& x, eval_counts& counts);
// rows = cols = count of x; the 2 x 2 block of second derivatives
// (hessian_at), the rest 0.
fixed_matrix target_hessian(const problem& p, const fixed_vector& x, eval_counts& counts);

double target_value(const problem& p, const fixed_vector& x);
fixed_vector target_gradient(const problem& p, const fixed_vector& x);

}  // namespace relieflab
