#include "numeric/compare.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>

#include "numeric/constraints.h"
#include "numeric/runs.h"

namespace relieflab {

namespace {

// Sets MethodKind and the singular matrix hook for one run and puts both
// back when it ends, however it ends.
class ComparisonRun {
public:
    explicit ComparisonRun(std::uint8_t method) : method_(MethodKind), hook_(SingularMatrixHook()) {
        MethodKind = method;
        SetSingularMatrixHook(nullptr);
    }
    ~ComparisonRun() {
        MethodKind = method_;
        SetSingularMatrixHook(hook_);
    }
    ComparisonRun(const ComparisonRun&) = delete;
    ComparisonRun& operator=(const ComparisonRun&) = delete;

private:
    std::uint8_t method_;
    MessageHook hook_;
};

}  // namespace

MethodResult RunForComparison(std::uint8_t method, const TVector& start, const KnownMinima& minima) {
    MethodResult r;
    r.Method = method;
    r.IgnoredConstraints = IgnoresConstraints(method);
    const auto t0 = std::chrono::steady_clock::now();
    try {
        const ComparisonRun run(method);
        RunMethod(method, start);
    } catch (const std::exception& e) {
        r.Fault = e.what();
    } catch (...) {
        r.Fault = "?";
    }
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.Steps = std::max<std::int32_t>(StepCount, 0);
    r.Counts = r.Fault.empty() ? LogCounts : EvalCounts;
    r.Stop = LogStop;
    const TStepRecord& last = StepRecordAt(StepCount);
    r.X1 = last.X1;
    r.X2 = last.X2;
    r.F = last.F;
    {
        const UncountedEvaluations shown;
        r.GradNorm = VecNorm(TargetGradient(MakeVector(2, r.X1, r.X2)));
    }
    r.Distance = DistanceToNearest(minima, r.X1, r.X2);
    return r;
}

std::vector<MethodResult> CompareMethods(const TVector& start) {
    const KnownMinima minima = FunctionMinima();
    std::vector<MethodResult> rows;
    for (int m = 0; m < MethodCount; ++m)
        rows.push_back(RunForComparison(static_cast<std::uint8_t>(m), start, minima));
    return rows;
}

SavedLog::SavedLog()
    : records_(StepLog.begin(), StepLog.begin() + std::clamp<std::int32_t>(StepCount + 1, 0, StepLogSize)),
      counts_of_records_(StepCounts.begin(),
                         StepCounts.begin() + static_cast<std::ptrdiff_t>(records_.size())),
      simplices_(SimplexLog.begin(),
                 SimplexLog.begin() + std::clamp<std::int32_t>(SimplexCount, 0, StepLogSize)),
      stepCount_(StepCount),
      simplexCount_(SimplexCount),
      stop_(LogStop),
      counts_(LogCounts) {}

void SavedLog::Restore() const {
    ClearStepLog();
    std::copy(records_.begin(), records_.end(), StepLog.begin());
    std::copy(counts_of_records_.begin(), counts_of_records_.end(), StepCounts.begin());
    std::copy(simplices_.begin(), simplices_.end(), SimplexLog.begin());
    StepCount = stepCount_;
    SimplexCount = simplexCount_;
    LogStop = stop_;
    LogCounts = counts_;
}

}  // namespace relieflab
