#pragma once
// The problem state shared by the whole program and the three test
// functions of two variables evaluated from it.
//
//   FuncKind 0  quadratic     f = a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
//   FuncKind 1  biquadratic   f = a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f
//   FuncKind 2  Rosenbrock    f = a (x1^2 + b x2)^2 + c (d x1 + e)^2
//
// Any other FuncKind means "no function": the value, the gradient and the
// Hessian are all zero. The evaluations read the state at the moment of the
// call; elements of a point beyond the second are ignored. Floating-point
// faults are not checked: they give infinities and NaNs.

#include <array>
#include <cstdint>
#include <string_view>

#include "numeric/vectors.h"

namespace relieflab {

using QuadCoefs = std::array<double, 6>;    // a, b, c, d, e, f
using BiquadCoefs = std::array<double, 6>;  // a, b, c, d, e, f
using RosenCoefs = std::array<double, 5>;   // a, b, c, d, e

constexpr std::uint8_t FuncQuadratic = 0;
constexpr std::uint8_t FuncBiquadratic = 1;
constexpr std::uint8_t FuncRosenbrock = 2;
constexpr std::uint8_t FuncNone = 100;        // nothing built yet
constexpr std::uint8_t FuncNoneChosen = 255;  // built with no function chosen

// The coefficient sets the window starts with, and the second set that the
// coefficient dialog's "Default" command loads.
constexpr QuadCoefs StartQuadCoef = {6, 3, -4, 8.944, 17.889, 22};
constexpr BiquadCoefs StartBiquadCoef = {6, -4, 3, -8.944, -17.889, 22};
constexpr RosenCoefs StartRosenCoef = {10, -1, 1, 1, -1};
constexpr QuadCoefs DefaultQuadCoef = {0.6, 0.3, -0.4, 0.1, 0.2, 0.4};
constexpr BiquadCoefs DefaultBiquadCoef = {0.6, -0.4, 0.3, -0.1, -0.2, -0.2};
constexpr RosenCoefs DefaultRosenCoef = {1, -1, 1, 1, -1};

// Global problem state, one instance for the life of the program.
extern std::uint8_t FuncKind;    // active function, see above
extern std::uint8_t MethodKind;  // method list item of the last run, 0..6
extern QuadCoefs QuadCoef;
extern BiquadCoefs BiquadCoef;
extern RosenCoefs RosenCoef;
extern double Epsilon;                        // stopping tolerance of every method
extern std::uint8_t LineSearchKind;           // 0 sequential, 1 uniform, 2 dichotomy
extern std::array<double, 3> LineSearchStep;  // step (kinds 0, 1) or tolerance (kind 2)

// Display names of the functions (0..2), of the method list items (0..6)
// and of the line searches (LineSearchKind 0..2); an empty text for any
// other index. Written in Russian: a window shows them through
// TranslatedText(NamesContext, ...).
std::string_view FunctionName(int kind);
std::string_view MethodName(int kind);
std::string_view LineSearchName(int kind);

// Loads the "Default" coefficient sets into QuadCoef, BiquadCoef, RosenCoef.
void LoadDefaultCoefficients();

// How often the active function has been evaluated: each TargetValue adds
// one value, each TargetGradient or GradientAt one gradient, each
// TargetHessian or HessianAt one Hessian, whatever the function (also "no
// function"). Every run starts counting from zero (ClearStepLog), so after
// a run the counts are the work that run did. Counting is the only thing
// these evaluations write.
struct TEvalCounts {
    std::int64_t Values = 0;
    std::int64_t Gradients = 0;
    std::int64_t Hessians = 0;

    friend bool operator==(const TEvalCounts&, const TEvalCounts&) = default;
};
extern TEvalCounts EvalCounts;

// The evaluations made while an object of this class lives are not
// counted: what a run computes only to show it (the values and norms it
// writes into its log for the table) is no work of the method.
class UncountedEvaluations {
public:
    UncountedEvaluations() : saved_(EvalCounts) {}
    ~UncountedEvaluations() { EvalCounts = saved_; }
    UncountedEvaluations(const UncountedEvaluations&) = delete;
    UncountedEvaluations& operator=(const UncountedEvaluations&) = delete;

private:
    TEvalCounts saved_;
};

// The first and second partial derivatives of the active function.
struct TPartials1 {
    double G1 = 0, G2 = 0;  // df/dx1, df/dx2
};
struct TPartials2 {
    double H11 = 0, H12 = 0, H22 = 0;  // d2f/dx1^2, d2f/dx1dx2, d2f/dx2^2
};
TPartials1 GradientAt(double x1, double x2);
TPartials2 HessianAt(double x1, double x2);

double TargetValue(TVector x);
// Count of x; elements 1, 2 = df/dx1, df/dx2 (GradientAt); the rest 0.
TVector TargetGradient(TVector x);
// Rows = Cols = Count of x; the 2 x 2 block of second derivatives
// (HessianAt), the rest 0.
TMatrix TargetHessian(TVector x);
// The direction the gradient methods follow: minus the gradient of f in a
// plain run, minus LagrangeResidualGradient while any constraint is active.
TVector AntiGradient(TVector x);

}  // namespace relieflab
