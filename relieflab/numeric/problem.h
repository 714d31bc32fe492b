#pragma once
// The problem state shared by the whole program and the three test
// functions of two variables evaluated from it.
//
//   func_kind 0  quadratic     f = a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
//   func_kind 1  biquadratic   f = a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f
//   func_kind 2  Rosenbrock    f = a (x1^2 + b x2)^2 + c (d x1 + e)^2
//
// Any other func_kind means "no function": the value, the gradient and the
// Hessian are all zero. The evaluations read the state at the moment of the
// call; elements of a point beyond the second are ignored. Floating-point
// faults are not checked: they give infinities and NaNs.

#include <array>
#include <cstdint>
#include <string_view>

#include "numeric/vectors.h"

namespace relieflab {

using quad_coefs = std::array<double, 6>;    // a, b, c, d, e, f
using biquad_coefs = std::array<double, 6>;  // a, b, c, d, e, f
using rosen_coefs = std::array<double, 5>;   // a, b, c, d, e

constexpr std::uint8_t func_quadratic = 0;
constexpr std::uint8_t func_biquadratic = 1;
constexpr std::uint8_t func_rosenbrock = 2;
constexpr std::uint8_t func_none = 100;         // nothing built yet
constexpr std::uint8_t func_none_chosen = 255;  // built with no function chosen

// The coefficient sets the window starts with, and the second set that the
// coefficient dialog's "Default" command loads.
constexpr quad_coefs start_quad_coef = {6, 3, -4, 8.944, 17.889, 22};
constexpr biquad_coefs start_biquad_coef = {6, -4, 3, -8.944, -17.889, 22};
constexpr rosen_coefs start_rosen_coef = {10, -1, 1, 1, -1};
constexpr quad_coefs default_quad_coef = {0.6, 0.3, -0.4, 0.1, 0.2, 0.4};
constexpr biquad_coefs default_biquad_coef = {0.6, -0.4, 0.3, -0.1, -0.2, -0.2};
constexpr rosen_coefs default_rosen_coef = {1, -1, 1, 1, -1};

// Global problem state, one instance for the life of the program.
extern std::uint8_t func_kind;    // active function, see above
extern std::uint8_t method_kind;  // method list item of the last run, 0..6
extern quad_coefs quad_coef;
extern biquad_coefs biquad_coef;
extern rosen_coefs rosen_coef;
extern double epsilon;                          // stopping tolerance of every method
extern std::uint8_t line_search_kind;           // 0 sequential, 1 uniform, 2 dichotomy
extern std::array<double, 3> line_search_step;  // step (kinds 0, 1) or tolerance (kind 2)

// Display names of the functions (0..2), of the method list items (0..6)
// and of the line searches (line_search_kind 0..2); an empty text for any
// other index. Written in Russian: a window shows them through
// translated_text(names_context, ...).
std::string_view function_name(int kind);
std::string_view method_name(int kind);
std::string_view line_search_name(int kind);

// Loads the "Default" coefficient sets into quad_coef, biquad_coef, rosen_coef.
void load_default_coefficients();

// How often the active function has been evaluated: each target_value adds
// one value, each target_gradient or gradient_at one gradient, each
// target_hessian or hessian_at one Hessian, whatever the function (also "no
// function"). Every run starts counting from zero (clear_step_log), so after
// a run the counts are the work that run did. Counting is the only thing
// these evaluations write.
struct eval_counts {
    std::int64_t values = 0;
    std::int64_t gradients = 0;
    std::int64_t hessians = 0;

    friend bool operator==(const eval_counts&, const eval_counts&) = default;
};
extern eval_counts eval_counter;

// The evaluations made while an object of this class lives are not
// counted: what a run computes only to show it (the values and norms it
// writes into its log for the table) is no work of the method.
class uncounted_evaluations {
public:
    uncounted_evaluations() : saved_(eval_counter) {}
    ~uncounted_evaluations() { eval_counter = saved_; }
    uncounted_evaluations(const uncounted_evaluations&) = delete;
    uncounted_evaluations& operator=(const uncounted_evaluations&) = delete;

private:
    eval_counts saved_;
};

// The first and second partial derivatives of the active function.
struct first_partials {
    double g1 = 0, g2 = 0;  // df/dx1, df/dx2
};
struct second_partials {
    double h11 = 0, h12 = 0, h22 = 0;  // d2f/dx1^2, d2f/dx1dx2, d2f/dx2^2
};
first_partials gradient_at(double x1, double x2);
second_partials hessian_at(double x1, double x2);

double target_value(fixed_vector x);
// Count of x; elements 1, 2 = df/dx1, df/dx2 (gradient_at); the rest 0.
fixed_vector target_gradient(fixed_vector x);
// Rows = Cols = Count of x; the 2 x 2 block of second derivatives
// (hessian_at), the rest 0.
fixed_matrix target_hessian(fixed_vector x);
// The direction the gradient methods follow: minus the gradient of f in a
// plain run, minus lagrange_residual_gradient while any constraint is active.
fixed_vector anti_gradient(fixed_vector x);

}  // namespace relieflab
