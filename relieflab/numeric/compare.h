#pragma once
// All seven methods run from one start point on the current problem, side
// by side: how many steps each took, what it cost in evaluations of the
// function, its gradient and its Hessian, where it ended and how far from
// the answer, how its run ended, and how long it took.
//
// Each run is exactly the run of that method list item alone (RunMethod
// with MethodKind set to the item, as the window's run command does), so a
// row holds the same steps, final point and counts as a run of that method
// by itself. A run that faults (a singular matrix, values that are not
// numbers, an exception) says so in its row, and the comparison goes on
// with the next method.

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/known_minima.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/vectors.h"

namespace relieflab {

constexpr int MethodCount = 7;

struct MethodResult {
    std::uint8_t Method = 0;
    std::int32_t Steps = 0;  // StepCount of the run (0 when it did not start)
    TEvalCounts Counts;
    double X1 = 0, X2 = 0, F = 0;  // the last record: where the run ended
    double GradNorm = 0;           // |grad f| there (the plain function's gradient)
    double Distance = 0;           // to the nearest known minimum; NaN when none is known
    RunStop Stop = RunStop::None;
    bool IgnoredConstraints = false;  // Nelder-Mead while constraints are active
    std::string Fault;                // what an exception said; empty when none escaped
    double Seconds = 0;               // the run alone
};

// Runs method list item `method` from `start` on the current problem and
// describes the run. MethodKind is the item for the run and has its old
// value again afterwards; a singular matrix is recorded, not reported
// through the hook. The log is the run's afterwards.
MethodResult RunForComparison(std::uint8_t method, const TVector& start, const KnownMinima& minima);
// The seven runs in list order; the log is the last one's afterwards.
std::vector<MethodResult> CompareMethods(const TVector& start);

// A copy of the log as it is (its records, triangles, step count, how its
// run ended and its counts), to put back after runs that must leave it as
// it was. Copies only the part of the arrays the run used.
class SavedLog {
public:
    SavedLog();
    // Makes the log exactly what it was: ClearStepLog, then the saved part.
    void Restore() const;

private:
    std::vector<TStepRecord> records_;
    std::vector<TEvalCounts> counts_of_records_;
    std::vector<TSimplex> simplices_;
    std::int32_t stepCount_;
    std::int32_t simplexCount_;
    RunStop stop_;
    TEvalCounts counts_;
};

}  // namespace relieflab
