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
};
// The one-dimensional searches that choose the step length of the gradient
// methods (line_search.h).
enum class line_search_kind : std::uint8_t { sequential, uniform, dichotomy };

inline constexpr int function_count = 3;
inline constexpr int method_count = 7;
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

struct problem {
    std::optional<function_kind> function;  // none: no function
    coefficient_sets coefficients = start_coefficients;
    double tolerance = 0.001;  // epsilon, the stopping tolerance of every method
    line_search_kind line_search = line_search_kind::sequential;
    // The step of the sequential and uniform searches, the tolerance of the
    // dichotomy, each kept for its own search.
    std::array<double, line_search_count> line_search_steps = {0.001, 0.001, 0.001};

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
