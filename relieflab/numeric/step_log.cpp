#include "numeric/step_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/constraints.h"
#include "numeric/problem.h"

namespace relieflab {

std::array<TStepRecord, StepLogSize> StepLog;
std::int32_t StepCount = 0;
std::array<TEvalCounts, StepLogSize> StepCounts;
std::array<TSimplex, StepLogSize> SimplexLog;
std::int32_t SimplexCount = 0;
RunStop LogStop = RunStop::None;
TEvalCounts LogCounts;

void ClearStepLog() {
    StepLog.fill(TStepRecord{});
    std::fill(StepCounts.begin(),
              StepCounts.begin() + std::clamp<std::int32_t>(StepCount + 1, 1, StepLogSize), TEvalCounts{});
    StepCount = 0;
    SimplexCount = 0;
    LogStop = RunStop::None;
    LogCounts = {};
    EvalCounts = {};
}

TStepRecord& StepRecordAt(std::int32_t index) {
    static TStepRecord scratch;
    if (index < 0 || index >= StepLogSize) return scratch;
    return StepLog[static_cast<std::size_t>(index)];
}

TEvalCounts& StepCountsAt(std::int32_t index) {
    static TEvalCounts scratch;
    if (index < 0 || index >= StepLogSize) return scratch;
    return StepCounts[static_cast<std::size_t>(index)];
}

void LogStep(const TVector& x, double gradNorm) {
    TStepRecord& r = StepRecordAt(StepCount);
    r.X1 = x(1);
    r.X2 = x(2);
    {
        const UncountedEvaluations shown;
        r.F = TargetValue(x);
    }
    r.GradNorm = gradNorm;
    StepCountsAt(StepCount) = EvalCounts;
}

namespace {

using Real = long double;  // the quotients and step products

// trunc(q) for a quotient that sets a walk length. NaN, negative and
// infinite quotients (a step of 0, whose walk would stand still) give no
// walk; huge ones are capped at the largest 32-bit count.
std::int64_t WalkLength(Real q) {
    constexpr Real cap = std::numeric_limits<std::int32_t>::max();
    if (!(q >= 0) || std::isinf(q)) return 0;
    if (q >= cap) return static_cast<std::int64_t>(cap);
    return static_cast<std::int64_t>(q);
}

// The walk lengths of the sequential search (its points) and of the uniform
// search (its coarse points) for step h on [a, b].
std::int64_t SequentialPoints(Real h, Real a, Real b) { return WalkLength((b - a) / h); }
std::int64_t CoarsePoints(Real h, Real a, Real b) { return WalkLength((b - a) / (h * 10)); }

TVector Trial(const TVector& x, const TVector& d, Real t) {
    const TVector step = VecScale(d, static_cast<double>(t));
    return ConstraintFlags != 0 ? AddPacked(x, step) : VecAdd(x, step);
}

// The value the walking searches compare.
double WalkValue(const TVector& y) { return ConstraintFlags != 0 ? LagrangeResidual(y) : TargetValue(y); }

// The walk y_i = x + (i h scale) d for i = first..last, each point compared
// with the one before it (the first with x itself): the index before the
// first rise of the value, or `never` when the walk does not rise. A walk
// longer than MaxWalkPoints stops after that many points and, seeing no
// rise, returns its last index.
std::int64_t LastBeforeRise(const TVector& x, const TVector& d, Real h, Real scale, std::int64_t first,
                            std::int64_t last, std::int64_t never) {
    TVector y = x;
    if (last - first >= MaxWalkPoints) {
        last = first + MaxWalkPoints - 1;
        never = last;
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const double f0 = WalkValue(y);
        y = Trial(x, d, i * h * scale);
        const double f1 = WalkValue(y);
        if (f1 > f0) return i - 1;
    }
    return never;
}

double SequentialSearch(const TVector& x, const TVector& d, Real h, Real a, Real b) {
    const std::int64_t n = SequentialPoints(h, a, b);
    std::int64_t best = LastBeforeRise(x, d, h, 1, 1, n, n);
    if (best == 0) best = 1;
    return static_cast<double>(best * h);
}

double UniformSearch(const TVector& x, const TVector& d, Real h, Real a, Real b) {
    // Coarse steps of 10 h find where the value rises, fine steps of h then
    // walk from x over that stretch again.
    const std::int64_t coarse = CoarsePoints(h, a, b);
    const std::int64_t rise = LastBeforeRise(x, d, h, 10, 1, coarse, -1);
    const std::int64_t m = rise < 0 ? coarse : rise * 10;
    std::int64_t best = LastBeforeRise(x, d, h, 1, m, 10 * m, 0);
    if (best == 0) best = 1;
    return static_cast<double>(best * h);
}

double Dichotomy(const TVector& x, const TVector& d, double delta, double a, double b) {
    while (std::fabs(a - b) >= delta) {
        const double m = (a + b) / 2;
        // A tolerance the interval cannot reach (0 or below, or under the
        // spacing of the numbers) ends the halving once it stops shrinking.
        if (m == a || m == b) break;
        const double f1 = TargetValue(Trial(x, d, Real(m) - delta));
        const double f2 = TargetValue(Trial(x, d, Real(m) + delta));
        if (f1 < f2) b = m;
        else a = m;
    }
    return (a + b) / 2;
}

// The most points the search compares on [0, 1] with step h.
std::int64_t WorstWalk(std::uint8_t kind, Real h) {
    if (kind == 0) return SequentialPoints(h, 0, 1);
    const std::int64_t coarse = CoarsePoints(h, 0, 1);
    // The fine walk runs from M to 10 M, M = 10 (i - 1) for a rise at coarse
    // point i, or M = coarse points when there is none.
    const std::int64_t m = std::max<std::int64_t>(10 * (coarse - 1), coarse);
    return coarse + 9 * m + 1;
}

}  // namespace

std::string LineStepProblem(std::uint8_t kind, double step) {
    if (!(step > 0) || std::isinf(step))
        return CoreText("relieflab::Messages", "шаг должен быть положительным числом");
    if (kind > 1 || WorstWalk(kind, step) <= MaxWalkPoints) return {};
    char minimum[32];
    char* end = std::to_chars(minimum, minimum + sizeof minimum, MinWalkStep[kind]).ptr;
    return FillText(CoreText("relieflab::Messages",
                             "шаг слишком мал: поиск проверял бы больше %1 точек; нужен шаг не меньше %2"),
                    {std::to_string(MaxWalkPoints), std::string_view(minimum, std::size_t(end - minimum))});
}

double LineSearch(TVector x, TVector d, std::uint8_t kind, double a, double b) {
    if (kind > 2) return 0.0;
    const Real h = LineSearchStep[kind];
    switch (kind) {
        case 0: return SequentialSearch(x, d, h, a, b);
        case 1: return UniformSearch(x, d, h, a, b);
        default: return Dichotomy(x, d, LineSearchStep[kind], a, b);
    }
}

}  // namespace relieflab
