#pragma once
// The three test functions of contourlab, polynomials in x1 and x2.
//
//   quadratic_function    f = a0 x1^2 + a1 x1 x2 + a2 x2^2 + a3 x1 + a4 x2 + a5,
//                         defaults (6, -4, 3, 4 sqrt5, 8 sqrt5, 22),
//                         minimum (-sqrt5, -2 sqrt5) with value -28.
//   biquadratic_function  the quadratic in x1^2 and x2^2 with the linear
//                         coefficients negated: (6, -4, 3, -4 sqrt5, -8 sqrt5, 22);
//                         four minima (+-5^(1/4), +-20^(1/4)) with value -28,
//                         a local maximum 22 at the origin; mirror-symmetric.
//   rosenbrock_function   f = a0 (x1^2 - a2 x2)^2 + (x1 - a1)^2, defaults
//                         (100, 1, 1), minimum (1, 1) with value 0.
//
// Gradients and Hessians are the exact derivatives. level_roots solves the
// level equation, which is quadratic in x2 (quadratic), in x2^2
// (biquadratic) or in a2 x2 (Rosenbrock), with solve_quadratic;
// level_roots_many does the same column by column, writing each answer in
// place (a level_solution returned by value and copied costs more than the
// solving: its 80-bit stores are reloaded as 128-bit words).

#include "functions/objective_function.h"

namespace contourlab {

class quadratic_function : public objective_function {
public:
    quadratic_function();

    level_solution level_roots(long double x1, long double level) const override;
    void level_roots_many(std::span<const long double> x1, long double level,
                          level_solution* out) const override;
    long double value(const matrix& p) const override;
    matrix& gradient(const matrix& p, matrix& g) const override;
    matrix& hessian(const matrix& p, matrix& h) const override;
    // The coefficients above and the minimum -H^-1 b of the quadratic form
    // (left at the origin when H is singular).
    void set_defaults() override;
    std::uint8_t traits() const override { return trait_quadratic_family | trait_test_function; }
    point2 get_solution() const override { return solution_; }

protected:
    // level_roots written into r: count, ends and the roots count says; the
    // other entries of r.roots are left as they are.
    void roots_into(level_solution& r, long double x1, long double level) const;

    point2 solution_;
};

class biquadratic_function : public quadratic_function {
public:
    biquadratic_function();

    // Only the non-negative roots x2; the mirror images follow from the
    // traits. Throws e_function_description for a non-zero double root in x2^2.
    level_solution level_roots(long double x1, long double level) const override;
    void level_roots_many(std::span<const long double> x1, long double level,
                          level_solution* out) const override;
    long double value(const matrix& p) const override;
    matrix& gradient(const matrix& p, matrix& g) const override;
    matrix& hessian(const matrix& p, matrix& h) const override;
    // The quadratic's defaults; the minimum (sqrt(-s1), sqrt(-s2)) from the
    // quadratic's minimum s; then a3 and a4 negated.
    void set_defaults() override;
    std::uint8_t traits() const override {
        return trait_mirror_x1 | trait_mirror_x2 | trait_quadratic_family | trait_test_function;
    }

private:
    void roots_into(level_solution& r, long double x1, long double level) const;
};

class rosenbrock_function : public objective_function {
public:
    rosenbrock_function();

    level_solution level_roots(long double x1, long double level) const override;
    void level_roots_many(std::span<const long double> x1, long double level,
                          level_solution* out) const override;
    long double value(const matrix& p) const override;
    matrix& gradient(const matrix& p, matrix& g) const override;
    matrix& hessian(const matrix& p, matrix& h) const override;
    void set_defaults() override;
    std::uint8_t traits() const override { return trait_test_function; }
    // (1, 1) whatever the coefficients.
    point2 get_solution() const override { return {1, 1}; }

private:
    void roots_into(level_solution& r, long double x1, long double level) const;
};

}  // namespace contourlab
