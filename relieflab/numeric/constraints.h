#pragma once
// Constraints and the Lagrange residual.
//
// Up to four constraints on the active function f, each an equality or an
// inequality, stated as the user enters them:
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
// with the active coefficients ActiveA/B/C that ConstraintSetup derives from
// the four records. With Z = 0 and bound values 0 the active constants are
// the records' C themselves. A constrained run moves the extended point
//   (x1, x2, lambda_1 .. lambda_4 at fixed positions 3..6), Count = 2 + active,
// and measures gradients and steps in the packed layout
//   (x1, x2, multipliers of the active slots in slot order).
// PackedIndex maps extended positions to packed positions (NotPacked for
// positions not in use).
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
// G = 0 of LagrangeGradient (grad f + sum lambda_k grad g_k, w_k g_k) with
// its Jacobian LagrangeHessian, which writes the quadratic constraint with
// the opposite sign. For the quadratic f = a x1^2 + b x2^2 + c x1 x2 + d x1
// + e x2 + f the derivatives are f1 = 2a x1 + c x2 + d, f2 = 2b x2 + c x1
// + e, f11 = 2a, f12 = c, f22 = 2b, computed in exactly these forms.
//
// The derivatives of f come from GradientAt and HessianAt and are counted
// as evaluations of f (EvalCounts): LagrangeResidual and LagrangeGradient
// each cost one gradient, LagrangeResidualGradient one gradient and one
// Hessian, LagrangeHessian one Hessian. The constraints themselves cost
// nothing.

#include <array>
#include <cstdint>
#include <span>

#include "numeric/vectors.h"

namespace relieflab {

struct TConstraint {
    double A = 0, B = 0, C = 0, Z = 0;
};

// Flag bits of ConstraintFlags.
constexpr std::uint16_t LinearFlag = 1;
constexpr std::uint16_t QuadFlag = 2;
constexpr std::uint16_t X1BoundFlag = 4;
constexpr std::uint16_t X2BoundFlag = 8;

// Slots (index into ConstraintIsEquality, ActiveA/B/C).
constexpr int LinearSlot = 1;
constexpr int X1BoundSlot = 2;
constexpr int X2BoundSlot = 3;
constexpr int QuadSlot = 4;

constexpr std::uint8_t NotPacked = 10;  // PackedIndex of a position not in use
constexpr int LineTableRows = 25;       // rows for i = -12..12

// The four records as last entered: A x1 + B x2 + C against Z (linear),
// A x1 against C (bound x1), A x2 against C (bound x2),
// A x1^2 + B x2 + C against Z (quadratic).
extern TConstraint LinearConstraint;
extern TConstraint X1Bound;
extern TConstraint X2Bound;
extern TConstraint QuadConstraint;
constexpr TConstraint StartLinearConstraint = {10, 5, 10, 0};
constexpr TConstraint StartX1Bound = {1, 0, 0, 0};
constexpr TConstraint StartX2Bound = {1, 0, 0, 0};
constexpr TConstraint StartQuadConstraint = {1, -6, -2, 0};

extern std::uint16_t ConstraintFlags;                     // active constraints, bits above
extern std::array<std::uint8_t, 5> ConstraintIsEquality;  // slots 1..4: 1 "=", 0 "=>"
extern std::array<double, 5> ActiveA;                     // slots 1..4 of the current run
extern std::array<double, 5> ActiveB;
extern std::array<double, 5> ActiveC;
extern std::array<std::uint8_t, MaxDim + 1> PackedIndex;  // positions 1..10
// Row i + 12 for i = -12..12: column 0 x1 of the linear constraint's line at
// x2 = i, column 1 x2 of the quadratic constraint's curve at x1 = i^3/250,
// column 2 zero.
extern double ConstraintLineTable[LineTableRows][3];

// One constraint as the user states it, for SetConstraints.
struct ConstraintEntry {
    std::uint16_t Flag = 0;  // LinearFlag, X1BoundFlag, X2BoundFlag or QuadFlag
    TConstraint Record;      // a bound: coefficient in A, value in C
    bool Equality = false;   // "=", otherwise "=>"
};

// Makes exactly the listed constraints active: ConstraintFlags, their records
// (a bound keeps B and Z at 0), their relations, and the line table.
// Constraints not listed become inactive and keep their records and
// relations. Used by the constraints dialog and the command-line runner.
void SetConstraints(std::span<const ConstraintEntry> entries);

// Builds the extended point from a start point (multipliers 1.0) and fills
// ActiveA/B/C and PackedIndex for the current run.
TVector ConstraintSetup(TVector start);
// Extended point -> packed vector; Count kept.
TVector PackPoint(TVector p);
// Extended point p moved by the packed vector d (positions not in use
// become 0); Count of p.
TVector AddPacked(TVector p, TVector d);
TVector SubtractPacked(TVector p, TVector d);

double LagrangeResidual(TVector p);
TVector LagrangeResidualGradient(TVector p);  // packed, Count of p
TVector LagrangeGradient(TVector p);          // packed, Count of p
TMatrix LagrangeHessian(TVector p);           // Jacobian of LagrangeGradient

// Fills ConstraintLineTable from the records and ConstraintFlags.
void BuildConstraintLineTable();

}  // namespace relieflab
