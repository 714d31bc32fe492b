#pragma once
// Constraints and the Lagrange residual.
//
// Up to four constraints on the problem's function f, each an equality or
// an inequality, stated as the user enters them:
//   linear      A x1 + B x2 + C  against Z
//   bound x1    A x1             against the value C
//   bound x2    A x2             against the value C
//   quadratic   A x1^2 + B x2 + C  against Z
// Each becomes a constraint function g_k that is zero on the constraint's
// boundary, in a fixed slot order (unlike the flag bits):
//   slot 1 linear      g1 = A1 x1 + B1 x2 + C1        (C1 = C - Z)
//   slot 2 bound x1    g2 = A2 x1 + C2                (A2 = A, C2 = -C)
//   slot 3 bound x2    g3 = B3 x2 + C3                (B3 = A, C3 = -C)
//   slot 4 quadratic   g4 = -(A4 x1^2 + B4 x2 + C4)   (C4 = C - Z)
// with the active coefficients a, b, c of the run's constraint_layout, which
// constraint_setup derives from the set. With Z = 0 and bound values 0 the
// active constants are the records' C themselves. A constrained run moves
// the extended point
//   (x1, x2, lambda_1 .. lambda_4 at fixed positions 3..6), count = 2 + active,
// and measures gradients and steps in the packed layout
//   (x1, x2, multipliers of the active slots in slot order).
// The layout's packed_index maps extended positions to packed positions
// (not_packed for positions not in use).
//
// With w_k = 1 for an equality and lambda_k for an inequality, f1, f2 the
// gradient and f11, f12, f22 the Hessian of f, the partial derivatives of
// L = f + sum lambda_k g_k are
//   t1 = f1 + l1 A1 + l2 A2 - 2 l4 A4 x1
//   t2 = f2 + l1 B1 + l3 B3 - l4 B4
// and the residual R = t1^2 + t2^2 + sum g_k^2 w_k^2 is zero exactly at a
// stationary point of L where every equality holds and every inequality has
// lambda_k g_k = 0. Its gradient needs the derivatives of t1 and t2 in x:
// f11 - 2 l4 A4, f12 and f22. Newton's method instead solves the system
// G = 0 of lagrange_gradient (grad f + sum lambda_k grad g_k, w_k g_k) with
// its Jacobian lagrange_hessian, which writes the quadratic constraint with
// the opposite sign. For the quadratic f = a x1^2 + b x2^2 + c x1 x2 + d x1
// + e x2 + f the derivatives are f1 = 2a x1 + c x2 + d, f2 = 2b x2 + c x1
// + e, f11 = 2a, f12 = c, f22 = 2b, computed in exactly these forms.
//
// The derivatives of f come from gradient_at and hessian_at and are counted
// as evaluations of f: lagrange_residual and lagrange_gradient each cost one
// gradient, lagrange_residual_gradient one gradient and one Hessian,
// lagrange_hessian one Hessian. The constraints themselves cost nothing.

#include <array>
#include <cstdint>
#include <span>

#include "numeric/problem.h"
#include "numeric/vectors.h"

namespace relieflab {

struct constraint_record {
    double a = 0, b = 0, c = 0, z = 0;
};

// Flag bits of constraint_set::active.
constexpr std::uint16_t linear_flag = 1;
constexpr std::uint16_t quadratic_flag = 2;
constexpr std::uint16_t x1_bound_flag = 4;
constexpr std::uint16_t x2_bound_flag = 8;

// Slots (index into is_equality and the layout's a, b, c).
constexpr int linear_slot = 1;
constexpr int x1_bound_slot = 2;
constexpr int x2_bound_slot = 3;
constexpr int quadratic_slot = 4;

constexpr std::uint8_t not_packed = 10;  // packed_index of a position not in use
constexpr int line_table_rows = 25;      // rows for i = -12..12

constexpr constraint_record start_linear_constraint = {10, 5, 10, 0};
constexpr constraint_record start_x1_bound = {1, 0, 0, 0};
constexpr constraint_record start_x2_bound = {1, 0, 0, 0};
constexpr constraint_record start_quadratic_constraint = {1, -6, -2, 0};

// The constraints as the user states them: the four records as last
// entered, which of them are active, and the relation of each slot. A
// record keeps its numbers while its constraint is inactive.
struct constraint_set {
    constraint_record linear = start_linear_constraint;        // A x1 + B x2 + C against Z
    constraint_record x1_bound = start_x1_bound;               // A x1 against C
    constraint_record x2_bound = start_x2_bound;               // A x2 against C
    constraint_record quadratic = start_quadratic_constraint;  // A x1^2 + B x2 + C against Z
    std::uint16_t active = 0;                                  // flag bits above
    std::array<bool, 5> is_equality = {};                      // slots 1..4: "=", otherwise "=>"

    const constraint_record& record(int slot) const;
    constraint_record& record(int slot);
};

// One constraint as the user states it, for set_constraints.
struct constraint_entry {
    std::uint16_t flag = 0;    // linear_flag, x1_bound_flag, x2_bound_flag or quadratic_flag
    constraint_record record;  // a bound: coefficient in A, value in C
    bool equality = false;     // "=", otherwise "=>"
};

// Makes exactly the listed constraints active: the flags, their records (a
// bound keeps B and Z at 0) and their relations. Constraints not listed
// become inactive and keep their records and relations. Used by the
// constraints dialog and the command-line runner.
void set_constraints(constraint_set& constraints, std::span<const constraint_entry> entries);

// What a run under a constraint set works with: the active coefficients by
// slot, the relations, and where each extended position lies in the packed
// layout. Without active constraints: positions 1 and 2 only.
struct constraint_layout {
    std::uint16_t active = 0;
    std::array<bool, 5> is_equality = {};
    std::array<double, 5> a = {};  // slots 1..4
    std::array<double, 5> b = {};
    std::array<double, 5> c = {};
    std::array<std::uint8_t, max_dim + 1> packed_index = {not_packed, 1,          2,          not_packed,
                                                          not_packed, not_packed, not_packed, not_packed,
                                                          not_packed, not_packed, not_packed};
};

// The layout of a run under `constraints`, and the extended point of its
// start (multipliers 1.0).
fixed_vector constraint_setup(const constraint_set& constraints, fixed_vector start,
                              constraint_layout& layout);
// Extended point -> packed vector; count kept.
fixed_vector pack_point(const constraint_layout& layout, const fixed_vector& p);
// Extended point p moved by the packed vector d (positions not in use
// become 0); count of p.
fixed_vector add_packed(const constraint_layout& layout, const fixed_vector& p, const fixed_vector& d);
fixed_vector subtract_packed(const constraint_layout& layout, const fixed_vector& p, const fixed_vector& d);

// The function a run minimizes: the problem's function under the layout's
// constraints, its evaluations counted in `counts`. Not owning; it lives as
// long as the run.
struct objective {
    const relieflab::problem& problem;
    const constraint_layout& layout;
    eval_counts& counts;

    bool constrained() const { return layout.active != 0; }
};

double lagrange_residual(const objective& f, const fixed_vector& p);
fixed_vector lagrange_residual_gradient(const objective& f, const fixed_vector& p);  // packed, count of p
fixed_vector lagrange_gradient(const objective& f, const fixed_vector& p);           // packed, count of p
fixed_matrix lagrange_hessian(const objective& f, const fixed_vector& p);  // Jacobian of lagrange_gradient
// The direction the gradient methods follow: minus the gradient of f in a
// plain run, minus lagrange_residual_gradient while any constraint is active.
fixed_vector anti_gradient(const objective& f, const fixed_vector& x);

// Row i + 12 for i = -12..12 of the constraints' boundaries as the scene
// draws them: column 0 x1 of the linear constraint's line at x2 = i,
// column 1 x2 of the quadratic constraint's curve at x1 = i^3/250, column 2
// zero; a column of an inactive constraint is zero.
using constraint_line_table = std::array<std::array<double, 3>, line_table_rows>;
constraint_line_table line_table_of(const constraint_set& constraints);

}  // namespace relieflab
