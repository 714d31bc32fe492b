#include "numeric/runs.h"

#include <cmath>
#include <utility>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/texts.h"

namespace relieflab {

namespace {

MessageHook singularMatrixHook;  // empty: nothing is reported

bool Constrained() { return ConstraintFlags != 0; }

// Writes x at StepCount with an empty note.
void LogPoint(const TVector& x, double gradNorm) {
    LogStep(x, gradNorm);
    StepRecordAt(StepCount).Note = {};
}

// x + s d, in the packed layout in a constrained run.
TVector Move(const TVector& x, const TVector& d, double s) {
    const TVector step = VecScale(d, s);
    return Constrained() ? AddPacked(x, step) : VecAdd(x, step);
}

double Search(const TVector& x, const TVector& d) { return LineSearch(x, d, LineSearchKind, 0.0, 1.0); }

}  // namespace

RunStop EndedBy(double measure) { return std::isnan(measure) ? RunStop::NotFinite : RunStop::Tolerance; }

std::int32_t StepLimitOf(std::uint8_t method) {
    switch (method) {
        case 0:
        case 1:
        case 4: return GradientStepLimit;
        case 2:
        case 3: return NewtonStepLimit;
        case 5: return RegularSimplexStepLimit;
        case 6: return NelderMeadStepLimit;
        default: return 0;
    }
}

bool IgnoresConstraints(std::uint8_t method) { return method == 6 && ConstraintFlags != 0; }

std::string RunNotice(std::uint8_t method) {
    std::string notice;
    auto add = [&notice](const std::string& text) {
        if (!notice.empty()) notice += ". ";
        notice += text;
    };
    if (LogStop == RunStop::StepLimit)
        add(FillText(
            CoreText("relieflab::Messages", "Остановлено по пределу в %1 шагов: точность не достигнута"),
            {std::to_string(StepLimitOf(method))}));
    if (LogStop == RunStop::NotFinite)
        add(CoreText("relieflab::Messages", "Вычисление прервано: получено нечисловое значение"));
    if (IgnoresConstraints(method)) add(CoreText("relieflab::Messages", "Метод не учитывает ограничения"));
    return notice;
}

void SetSingularMatrixHook(MessageHook hook) { singularMatrixHook = std::move(hook); }

const MessageHook& SingularMatrixHook() { return singularMatrixHook; }

void RunSteepestDescent(TVector start) {
    ClearStepLog();
    TVector x = start;
    if (Constrained()) x = ConstraintSetup(x);
    TVector d = AntiGradient(x);
    double gn = VecNorm(d);
    LogPoint(x, gn);
    StepRecordAt(StepCount).Note = NoteStart;
    while (gn >= Epsilon) {
        // The limit ends the loop whatever Epsilon is (a norm of 0 would
        // not end it for an Epsilon of 0 or below).
        if (StepCount >= GradientStepLimit) {
            LogStop = RunStop::StepLimit;
            return;
        }
        x = Move(x, d, Search(x, d));
        ++StepCount;
        // Every record carries the norm at its own point, the last one
        // included: the one that met the tolerance.
        d = AntiGradient(x);
        gn = VecNorm(d);
        LogPoint(x, gn);
    }
    LogStop = EndedBy(gn);
}

void RunConjugateGradients(TVector start) {
    ClearStepLog();
    TVector x = start;
    LogPoint(x, 0.0);
    std::int32_t restart = 10;
    if (Constrained()) x = ConstraintSetup(x);
    TVector r = AntiGradient(x);
    TVector p = r;
    while (VecNorm(r) > Epsilon) {
        x = Move(x, p, Search(x, p));
        r = AntiGradient(x);
        if (StepCount == restart) {
            ++StepCount;
            p = r;
            restart += 10;
        } else {
            double beta;
            if (!Constrained()) {
                // Conjugate to the previous direction with respect to the
                // Hessian at the new point: (r + beta p)' H p = 0.
                const TVector q = MatMulVec(TargetHessian(x), p);
                beta = -VecDot(q, r) / VecDot(q, p);
            } else {
                beta = VecDot(VecSub(r, p), r) / Sqr(VecNorm(p));
            }
            ++StepCount;
            p = VecAdd(r, VecScale(p, beta));
        }
        LogPoint(x, VecNorm(p));
        if (StepCount >= GradientStepLimit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    LogStop = VecNorm(r) > Epsilon ? RunStop::StepLimit : EndedBy(VecNorm(r));
}

void RunNewton(TVector start) {
    ClearStepLog();
    TVector x = start;
    LogPoint(x, 0.0);
    TVector g;
    TMatrix h;
    auto evaluate = [&] {
        if (Constrained()) {
            g = LagrangeGradient(x);
            h = LagrangeHessian(x);
        } else {
            g = TargetGradient(x);
            h = TargetHessian(x);
        }
    };
    if (Constrained()) x = ConstraintSetup(x);
    evaluate();
    while (VecNorm(g) >= Epsilon) {
        TMatrix hi = h;
        double det = 0.0;
        bool singular = false;
        MatInvert(hi, det, singular);
        if (singular) {
            LogStop = RunStop::SingularMatrix;
            if (singularMatrixHook) singularMatrixHook(SingularMatrixMessage);
            return;
        }
        const TVector newtonStep = MatMulVec(hi, g);
        double t = 1.0;
        if (MethodKind == 3) t = Search(x, VecScale(newtonStep, -1.0));
        const TVector step = VecScale(newtonStep, t);
        x = Constrained() ? SubtractPacked(x, step) : VecSub(x, step);
        ++StepCount;
        LogPoint(x, VecNorm(g));
        evaluate();
        if (StepCount >= NewtonStepLimit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    LogStop = VecNorm(g) >= Epsilon ? RunStop::StepLimit : EndedBy(VecNorm(g));
}

void RunDFP(TVector start) {
    ClearStepLog();
    TVector x = start;
    LogPoint(x, 0.0);
    if (Constrained()) x = ConstraintSetup(x);
    TVector r = AntiGradient(x);
    TMatrix h = MatIdentity(x.Count);
    while (VecNorm(r) >= Epsilon) {
        const TVector d = MatMulVec(h, r);
        const TVector next = Move(x, d, Search(x, d));
        const TVector rNext = AntiGradient(next);
        const TVector sigma = Constrained() ? VecSub(PackPoint(next), PackPoint(x)) : VecSub(next, x);
        const TVector gamma = VecSub(rNext, r);  // minus the change of the gradient
        const TVector hGamma = MatMulVec(h, gamma);
        // H - sigma sigma' / (gamma' sigma) - (H gamma) gamma' H / ((H gamma)' gamma):
        // the usual update, since gamma is the negated gradient change.
        h = MatSub(MatSub(h, MatScale(VecOuter(sigma, sigma), 1.0 / VecDot(gamma, sigma))),
                   MatScale(MatMul(VecOuter(hGamma, gamma), h), 1.0 / VecDot(hGamma, gamma)));
        ++StepCount;
        x = next;
        r = rNext;
        LogPoint(x, VecNorm(r));
        if (StepCount >= GradientStepLimit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    LogStop = VecNorm(r) >= Epsilon ? RunStop::StepLimit : EndedBy(VecNorm(r));
}

namespace {

void RunItem(std::uint8_t method, const TVector& start) {
    switch (method) {
        case 0: RunSteepestDescent(start); break;
        case 1: RunConjugateGradients(start); break;
        case 2:
        case 3: RunNewton(start); break;
        case 4: RunDFP(start); break;
        case 5: RunRegularSimplex(start); break;
        case 6: RunNelderMead(start); break;
        default: break;
    }
}

}  // namespace

void RunMethod(std::uint8_t method, TVector start) {
    // Every run clears the log, which starts the count from zero; what the
    // run does after writing its last record (the measures that ended it)
    // is counted in that record too.
    if (method > 6) return;
    RunItem(method, start);
    LogCounts = EvalCounts;
    StepCountsAt(StepCount) = LogCounts;
}

}  // namespace relieflab
