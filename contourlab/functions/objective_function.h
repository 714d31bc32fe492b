#pragma once
// The protocol of contourlab's test functions of two variables: value,
// gradient, Hessian, the roots x2 of f(x1, x2) = level for a given x1, the
// known minimum and a few traits. The rest of the program reaches a
// function through a function_descriptor, a record of bound operations
// copied by value into the method and into the level-line sampler.
// The catalogue of the test functions is functions/function_catalogue.h.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace contourlab {

class matrix;

// A point of the plane.
struct point2 {
    long double x1 = 0;
    long double x2 = 0;
};

// Roots x2 of the level equation f(x1, x2) = level at one abscissa x1.
struct level_solution {
    // -1: the equation has neither a quadratic nor a linear term
    // (degenerate); otherwise the number of roots, 0, 1 or 2.
    std::int8_t count = 0;
    // The roots sit in roots[1] and roots[2], as many as count says;
    // roots[0] and roots[3] are never written.
    std::array<long double, 4> roots{};
    // Where a root joins the traced line: 0 prepend, 1 append, 2 both
    // (the quadratic and Rosenbrock functions always say 2).
    std::uint8_t ends = 0;
};

// Bits of objective_function::traits().
enum function_trait : std::uint8_t {
    trait_mirror_x1 = 1,  // f(-x1, x2) = f(x1, x2)
    trait_mirror_x2 = 2,  // f(x1, -x2) = f(x1, x2)
    trait_editable = 4,   // edit_parameters() has something to edit
    trait_quadratic_family = 8,
    trait_test_function = 16,
};

// How often a run evaluated the function, its gradient and its Hessian.
struct evaluation_counts {
    std::uint64_t value = 0;
    std::uint64_t gradient = 0;
    std::uint64_t hessian = 0;
    friend bool operator==(const evaluation_counts&, const evaluation_counts&) = default;
};

// The operations of one function object, bound to it. Empty bindings (the
// default) mean that no function is chosen: test `value` before use.
// value, gradient and hessian test the floating-point flags after the
// evaluation and throw e_float (algebra/float_faults.h) on a fault;
// level_roots does not. A descriptor is valid only while its function lives.
struct function_descriptor {
    std::function<long double(const matrix& p)> value;
    std::function<level_solution(long double x1, long double level)> level_roots;
    // The same for many abscissae: out[i] belongs to x1[i].
    std::function<void(std::span<const long double> x1, long double level, level_solution* out)>
        level_roots_many;
    // Fill the 2x1 gradient g / the 2x2 Hessian h at p and return it.
    std::function<matrix&(const matrix& p, matrix& g)> gradient;
    std::function<matrix&(const matrix& p, matrix& h)> hessian;
    std::uint8_t traits = 0;
    point2 solution;
};

// Raised by the biquadratic's level_roots: "Неизвестное решение!".
class e_function_description : public std::runtime_error {
public:
    e_function_description();
};

class objective_function {
public:
    objective_function() = default;
    objective_function(const objective_function&) = delete;
    objective_function& operator=(const objective_function&) = delete;
    virtual ~objective_function() = default;

    // Roots x2 of f(x1, x2) = level.
    virtual level_solution level_roots(long double x1, long double level) const = 0;
    // out[i] := level_roots(x1[i], level) for every i: one indirect call for a
    // whole column sweep. Subclasses override it with a loop that writes the
    // answers in place, so entries of roots that count does not cover may
    // keep what they held before.
    virtual void level_roots_many(std::span<const long double> x1, long double level,
                                  level_solution* out) const;
    // f at the 2x1 point p.
    virtual long double value(const matrix& p) const = 0;
    // Fills the 2x1 matrix g with the gradient at p and returns it.
    virtual matrix& gradient(const matrix& p, matrix& g) const = 0;
    // Fills the 2x2 matrix h with the Hessian at p and returns it.
    virtual matrix& hessian(const matrix& p, matrix& h) const = 0;
    // No test function has editable parameters: does nothing.
    virtual void edit_parameters() {}
    // Loads the default coefficients and what the function derives from them.
    virtual void set_defaults() = 0;
    // A bit set of function_trait.
    virtual std::uint8_t traits() const { return 0; }
    // The known minimum.
    virtual point2 get_solution() const = 0;

    // The bound operations of this object, its traits and its minimum.
    // With `counts`, every call of the bound value, gradient and hessian is
    // counted there (not owned; it must outlive every copy of the
    // descriptor): a method that works through such a descriptor has its
    // work counted where it happens, line searches included.
    function_descriptor describe(evaluation_counts* counts = nullptr) const;

    const std::vector<long double>& coefficients() const { return coefficients_; }

    static long double pow2(long double x) { return x * x; }
    static long double pow3(long double x) { return x * (x * x); }
    static long double pow4(long double x) { return x * (x * (x * x)); }

protected:
    std::vector<long double> coefficients_;
};

// Roots of A*y^2 + B*y + C = 0 with exact comparisons: -1 when A = B = 0
// (y1, y2 untouched); 1 with y1 = -C/B when A = 0; 1 with the double root
// in y1; 0 when the discriminant is negative or NaN; else 2 with
// y1 = (-B + sqrt(D))/(2A) and y2 = (-B - sqrt(D))/(2A).
// Inline: the level-line sweep calls it for every column of every level.
inline int solve_quadratic(long double a, long double b, long double c, long double& y1, long double& y2) {
    if (a == 0) {
        if (b == 0) return -1;
        y1 = -c / b;
        return 1;
    }
    const long double d = b * b - (a * 4) * c;
    if (d == 0) {
        y1 = -b / (a * 2);
        return 1;
    }
    if (!(d > 0)) return 0;  // negative or NaN
    const long double s = std::sqrt(d);
    y1 = (-b + s) / (a * 2);
    y2 = (-b - s) / (a * 2);
    return 2;
}

}  // namespace contourlab
