// The regular simplex and Nelder-Mead runs (declared in runs.h).

#include <cmath>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"

namespace relieflab {

namespace {

constexpr double SimplexEdge = 2.0;   // edge of the start triangle
constexpr double ShrinkFactor = 0.5;  // reduction toward the best vertex
constexpr double ReflectCoef = 1.0;   // Nelder-Mead alpha
constexpr double ExpandCoef = 2.0;    // Nelder-Mead gamma
constexpr double ContractCoef = 0.5;  // Nelder-Mead beta

using Triangle = TSimplex;

// Orders the vertices by the ordering values r: best, second, worst. Ties
// keep the earlier vertex ahead of a later one.
Triangle Sort3(const Triangle& v, const double r[3]) {
    const int b = r[0] <= r[1] ? 0 : 1;
    const int o = 1 - b;
    int best, second;
    if (r[b] > r[2]) {
        best = 2;
        second = b;
    } else {
        best = b;
        second = r[o] > r[2] ? 2 : o;
    }
    const int worst = 3 - best - second;
    return {v[best], v[second], v[worst]};
}

Triangle SortBy(const Triangle& v, double (*order)(const TVector&)) {
    const double r[3] = {order(v[0]), order(v[1]), order(v[2])};
    return Sort3(v, r);
}

double ValueOf(const TVector& v) { return TargetValue(v); }
double AntiGradientNorm(const TVector& v) { return VecNorm(AntiGradient(v)); }

// The start triangle with edge SimplexEdge over the first n elements of x0:
// vertex 2 moves element 1 by the small offset and the others by the large
// one, vertex 3 moves element 2 by the small offset and the others by the
// large one.
Triangle StartTriangle(const TVector& x0, int n) {
    using Real = long double;
    const Real rootN = std::sqrt(Real(n)), rootN1 = std::sqrt(Real(n + 1));
    const Real small = SimplexEdge * (rootN1 - 1) / (2 * rootN);
    const Real large = SimplexEdge * (rootN1 + 1) / (2 * rootN);
    Triangle t = {x0, x0, x0};
    for (int j = 1; j <= n && j <= MaxDim; ++j) {
        t[1](j) = static_cast<double>(x0(j) + (j == 1 ? small : large));
        t[2](j) = static_cast<double>(x0(j) + (j == 2 ? small : large));
    }
    return t;
}

// v1 + factor (v - v1), the reduction of v toward v1.
TVector Shrink(const TVector& v1, const TVector& v) {
    return VecAdd(v1, VecScale(VecSub(v, v1), ShrinkFactor));
}

// A measure computed only to be written into the log: not counted.
template <typename Measure>
double Shown(Measure measure) {
    const UncountedEvaluations shown;
    return measure();
}

void StoreSimplex(const Triangle& t) {
    if (StepCount < 0 || StepCount >= StepLogSize) return;
    SimplexLog[static_cast<std::size_t>(StepCount)] = t;
    SimplexCount = StepCount + 1;
}

}  // namespace

TSimplex SortSimplex(TSimplex v) { return SortBy(v, ConstraintFlags != 0 ? AntiGradientNorm : ValueOf); }

TSimplex SortSimplexByValue(TSimplex v) { return SortBy(v, ValueOf); }

// In a constrained run the vertices are combined in the packed layout
// (x1, x2, the multipliers of the active constraints), so that every
// multiplier moves with the triangle; they are expanded to the extended
// point to be evaluated and logged.
void RunRegularSimplex(TVector start) {
    ClearStepLog();
    const bool constrained = ConstraintFlags != 0;
    TVector x0 = start;
    int n = 2;
    TVector zero;  // the extended point all of whose used positions are 0
    if (constrained) {
        x0 = ConstraintSetup(x0);
        n = x0.Count;
        zero.Count = x0.Count;
        x0 = PackPoint(x0);
    }
    auto extended = [&](const TVector& v) { return constrained ? AddPacked(zero, v) : v; };
    auto gradNorm = [&](const TVector& v) { return VecNorm(AntiGradient(extended(v))); };
    auto extendedTriangle = [&](const Triangle& t) {
        return Triangle{extended(t[0]), extended(t[1]), extended(t[2])};
    };

    Triangle v = StartTriangle(x0, n);
    while (gradNorm(v[0]) > Epsilon) {
        if (StepCount >= RegularSimplexStepLimit) {
            --StepCount;  // the last step's record is the last record
            LogStop = RunStop::StepLimit;
            return;
        }
        if (constrained) {
            // SortSimplex of the extended vertices, kept in the packed layout.
            const double order[3] = {gradNorm(v[0]), gradNorm(v[1]), gradNorm(v[2])};
            v = Sort3(v, order);
        } else {
            v = SortSimplex(v);
        }
        StepRecordAt(StepCount).Note = {};

        const TVector worst = v[2];
        v[2] = VecSub(VecAdd(v[0], v[1]), v[2]);
        const bool better = constrained ? LagrangeResidual(extended(v[2])) < LagrangeResidual(extended(worst))
                                        : gradNorm(v[2]) < gradNorm(worst);
        if (!better) {
            v[2] = worst;
            v[1] = Shrink(v[0], v[1]);
            v[2] = Shrink(v[0], v[2]);
            StepRecordAt(StepCount).Note = NoteReduction;
        }
        LogStep(extended(v[2]), Shown([&] { return gradNorm(v[2]); }));
        StoreSimplex(extendedTriangle(v));
        ++StepCount;
    }
    // The norm the loop test has just measured.
    const double last = Shown([&] { return gradNorm(v[0]); });
    LogStep(extended(v[0]), last);
    LogStop = EndedBy(last);
}

// Nelder-Mead works on the plain function even while constraints are
// active, so its stopping test and the logged norm are those of the plain
// gradient.
void RunNelderMead(TVector start) {
    ClearStepLog();
    auto gradNorm = [](const TVector& v) { return VecNorm(TargetGradient(v)); };
    auto f = [](const TVector& v) { return TargetValue(v); };

    Triangle v = StartTriangle(start, 2);
    while (gradNorm(v[0]) > Epsilon) {
        if (StepCount >= NelderMeadStepLimit) {
            // As for the regular simplex: the last step's record is the last
            // record, so no uncomputed record follows it.
            --StepCount;
            LogStop = RunStop::StepLimit;
            return;
        }
        v = SortSimplexByValue(v);
        TStepRecord& record = StepRecordAt(StepCount);
        record.Note = {};
        const TVector worst = v[2];
        const TVector sum = VecAdd(v[0], v[1]);

        const TVector xr = VecSub(VecScale(sum, (1 + ReflectCoef) / 2), VecScale(v[2], ReflectCoef));
        v[2] = xr;
        if (f(xr) < f(v[0])) {
            const TVector xe = VecAdd(VecScale(sum, (1 - ExpandCoef) / 2), VecScale(xr, ExpandCoef));
            if (f(xe) < f(xr)) v[2] = xe;
            record.Note = NoteExpansion;
        } else if (f(xr) <= f(v[1])) {
            // the reflected vertex stays
        } else {
            const TVector& toward = f(worst) < f(xr) ? worst : xr;
            const TVector xc = VecAdd(VecScale(sum, (1 - ContractCoef) / 2), VecScale(toward, ContractCoef));
            record.Note = NoteContraction;
            if (f(xc) < f(xr)) {
                v[2] = xc;
            } else {
                v[2] = worst;
                v[1] = Shrink(v[0], v[1]);
                v[2] = Shrink(v[0], v[2]);
                record.Note = NoteReduction;
            }
        }
        LogStep(v[2], Shown([&] { return gradNorm(v[2]); }));
        StoreSimplex(v);
        ++StepCount;
    }
    const double last = Shown([&] { return gradNorm(v[0]); });
    LogStep(v[0], last);
    LogStop = EndedBy(last);
}

}  // namespace relieflab
