#pragma once
// The iteration log that every run fills and the window plays back, and the
// one-dimensional searches the gradient methods use for their step length.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/problem.h"
#include "numeric/texts.h"
#include "numeric/vectors.h"

namespace relieflab {

// Notes of the steps.
constexpr std::string_view NoteStart = "0";
constexpr std::string_view NoteReduction = RELIEFLAB_TR_NOOP("relieflab::Names", "редукция");
constexpr std::string_view NoteExpansion = RELIEFLAB_TR_NOOP("relieflab::Names", "растяжение");
constexpr std::string_view NoteContraction = RELIEFLAB_TR_NOOP("relieflab::Names", "сжатие");

struct TStepRecord {
    double X1 = 0;
    double X2 = 0;
    double F = 0;         // TargetValue of the point (the plain function)
    double GradNorm = 0;  // the norm column; which norm depends on the method
    // Non-owning: always one of the Note* literals above or empty.
    std::string_view Note;
};

using TSimplex = std::array<TVector, 3>;  // best, second, vertex changed by the step

constexpr int StepLogSize = 100001;  // indices 0..100000

// How the last run ended.
enum class RunStop {
    None,            // no run since the log was cleared
    Tolerance,       // the progress measure met Epsilon
    StepLimit,       // the run's step limit ended it first
    SingularMatrix,  // Newton's matrix could not be inverted
    NotFinite,       // the measure became NaN: the arithmetic broke down
};

// One instance each for the life of the program.
extern std::array<TStepRecord, StepLogSize> StepLog;
// After a run: the index of the last record it wrote (records 0..StepCount).
extern std::int32_t StepCount;
// StepCounts[i]: the evaluations the run had made when it wrote record i
// (the last record of a run holds the run's totals, see RunMethod). Kept
// beside the records, not in them, so that clearing the whole log costs no
// more than it did; like the records, entries 0..StepCount are the run's.
extern std::array<TEvalCounts, StepLogSize> StepCounts;
extern std::array<TSimplex, StepLogSize> SimplexLog;
// Number of SimplexLog entries (0..SimplexCount-1) the last run wrote; 0
// after a run of a gradient method. ClearStepLog resets it; SimplexLog
// itself is not cleared.
extern std::int32_t SimplexCount;
extern RunStop LogStop;  // how the run that wrote the log ended
// The evaluations of the function, its gradient and its Hessian that the
// run which wrote the log made (set by RunMethod).
extern TEvalCounts LogCounts;

// Zeroes every record (numbers 0, empty note) and the counts of the records
// the last run wrote, StepCount := 0, SimplexCount := 0, LogStop := None,
// LogCounts := 0; the run that clears the log counts its evaluations from
// zero (EvalCounts := 0).
void ClearStepLog();

// StepLog[index], or a scratch record that is no part of the log when index
// lies outside 0..StepLogSize-1: no computed index reaches past the array.
TStepRecord& StepRecordAt(std::int32_t index);
// StepCounts[index], or a scratch entry outside the array.
TEvalCounts& StepCountsAt(std::int32_t index);

// Writes x at StepCount: X1, X2, F = TargetValue(x), the given norm and the
// evaluations counted so far. F is written for the table only and is not
// counted. The note of the record is kept.
void LogStep(const TVector& x, double gradNorm);

// Step length along d from x on the interval [a, b] by the search `kind`
// with h = LineSearchStep[kind]:
//   0 sequential: walk x + i h d, i = 1..n, n = trunc((b - a)/h), until the
//     value rises; returns (i - 1) h, at least h, n h when it never rises.
//   1 uniform: a coarse walk with step 10 h finds the first rise at
//     i = M/10 + 1, then a fine walk with step h from M h to 10 M h; returns
//     the last point before the fine rise, h when there is none.
//   2 dichotomy: halves [a, b] comparing f at the midpoint -/+ h until the
//     interval is shorter than h (or cannot shrink any more); returns its
//     midpoint.
// The quotients that set the walk lengths are truncated from 80-bit
// extended precision (1/0.001 gives 999); a step that allows no walk (0,
// negative, NaN) gives the single step h. Every walk stops after
// MaxWalkPoints points, which bounds the work of one search (a step that
// would walk further is refused by LineStepProblem). Kinds 0 and 1 compare the
// Lagrange residual while constraints are active, kind 2 always compares f.
// Trial points move with AddPacked in a constrained run. Any other kind
// returns 0.
double LineSearch(TVector x, TVector d, std::uint8_t kind, double a, double b);

// The most points one sequential or uniform search may compare. The walks
// of a search never go beyond it, and LineStepProblem refuses the steps
// that would need more, so that a run of up to 9999 steps ends in seconds
// however small a step is typed (about ten on this project's machines when
// every search walks its whole length).
constexpr std::int64_t MaxWalkPoints = 10000;
// The smallest steps of the sequential (kind 0) and uniform (kind 1)
// searches on [0, 1] within that bound: the sequential walk compares 1/h
// points, the uniform one up to 1/(10 h) coarse and about 9/h fine points.
constexpr double MinWalkStep[2] = {1e-4, 1e-3};
// Empty when `step` suits search `kind` on [0, 1]; otherwise a message that
// says why not: not a positive number, or (kinds 0 and 1) a step whose walk
// would need more than MaxWalkPoints points. The dichotomy takes any
// positive tolerance: its halving ends when the interval stops shrinking.
std::string LineStepProblem(std::uint8_t kind, double step);

}  // namespace relieflab
