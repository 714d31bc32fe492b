#include "numeric/constraints.h"

#include "numeric/problem.h"

namespace relieflab {

TConstraint LinearConstraint = StartLinearConstraint;
TConstraint X1Bound = StartX1Bound;
TConstraint X2Bound = StartX2Bound;
TConstraint QuadConstraint = StartQuadConstraint;
std::uint16_t ConstraintFlags = 0;
std::array<std::uint8_t, 5> ConstraintIsEquality = {};
std::array<double, 5> ActiveA = {};
std::array<double, 5> ActiveB = {};
std::array<double, 5> ActiveC = {};
std::array<std::uint8_t, MaxDim + 1> PackedIndex = {
    NotPacked, 1, 2, NotPacked, NotPacked, NotPacked, NotPacked, NotPacked, NotPacked, NotPacked, NotPacked};
double ConstraintLineTable[LineTableRows][3] = {};

namespace {

// Packed position of extended position k, or 0 when k is not in use.
int PackedPosition(int k) {
    const int pos = PackedIndex[k];
    return pos >= 1 && pos < NotPacked ? pos : 0;
}

// The constraint part of the quantities at one extended point. Slots that
// are not active have on == false and take no part in anything.
struct ConstraintTerms {
    double x1 = 0, x2 = 0;
    bool on[5] = {};
    int pos[5] = {};   // packed position of each slot
    double l[5] = {};  // multipliers
    double A[5] = {}, B[5] = {}, C[5] = {};
    double w[5] = {};  // 1 for an equality, lambda for an inequality
    double z[5] = {};  // 0 for an equality, lambda for an inequality
    double s[5] = {};  // d w / d lambda: 0 for an equality, 1 for an inequality
    double g[5] = {};  // constraint functions g_k
};

ConstraintTerms Constraints(const TVector& p) {
    ConstraintTerms q;
    q.x1 = p(1);
    q.x2 = p(2);
    for (int k = 1; k <= 4; ++k) {
        q.pos[k] = PackedPosition(2 + k);
        q.on[k] = q.pos[k] != 0;
        if (!q.on[k]) continue;
        q.l[k] = p(2 + k);
        q.A[k] = ActiveA[k];
        q.B[k] = ActiveB[k];
        q.C[k] = ActiveC[k];
        const bool equality = ConstraintIsEquality[k] == 1;
        q.w[k] = equality ? 1 : q.l[k];
        q.z[k] = equality ? 0 : q.l[k];
        q.s[k] = equality ? 0 : 1;
    }
    const double x1 = q.x1, x2 = q.x2;
    if (q.on[1]) q.g[1] = q.A[1] * x1 + q.B[1] * x2 + q.C[1];
    if (q.on[2]) q.g[2] = q.A[2] * x1 + q.C[2];
    if (q.on[3]) q.g[3] = q.B[3] * x2 + q.C[3];
    if (q.on[4]) q.g[4] = -(q.A[4] * x1 * x1 + q.B[4] * x2 + q.C[4]);
    return q;
}

// t1, t2: the partial derivatives of L = f + sum lambda_k g_k in x1 and x2,
// from the gradient of f at the point (one gradient evaluation).
struct LagrangeTerms : ConstraintTerms {
    double t1 = 0, t2 = 0;
};

LagrangeTerms Terms(const TVector& p) {
    LagrangeTerms q;
    static_cast<ConstraintTerms&>(q) = Constraints(p);
    const TPartials1 grad = GradientAt(q.x1, q.x2);
    double t1 = grad.G1;
    double t2 = grad.G2;
    if (q.on[1]) t1 += q.l[1] * q.A[1], t2 += q.l[1] * q.B[1];
    if (q.on[2]) t1 += q.l[2] * q.A[2];
    if (q.on[3]) t2 += q.l[3] * q.B[3];
    if (q.on[4]) t1 -= 2 * q.l[4] * q.A[4] * q.x1, t2 -= q.l[4] * q.B[4];
    q.t1 = t1;
    q.t2 = t2;
    return q;
}

// Writes value at packed position pos of v when it lies within v's Count.
void SetPacked(TVector& v, int pos, double value) {
    if (pos >= 1 && pos <= ActiveCount(v)) v(pos) = value;
}

TVector MovePacked(const TVector& p, const TVector& d, double sign) {
    TVector r;
    r.Count = p.Count;
    for (int k = 1; k <= MaxDim; ++k) {
        const int pos = PackedPosition(k);
        if (pos != 0) r(k) = p(k) + sign * d(pos);
    }
    return r;
}

}  // namespace

TVector ConstraintSetup(TVector start) {
    TVector p = start;
    for (int k = 3; k <= MaxDim; ++k) p(k) = 0.0;
    PackedIndex.fill(NotPacked);
    PackedIndex[1] = 1;
    PackedIndex[2] = 2;
    ActiveA.fill(0.0);
    ActiveB.fill(0.0);
    ActiveC.fill(0.0);

    struct Entry {
        std::uint16_t flag;
        int slot;
        const TConstraint* record;  // non-owning: one of the four globals
    };
    const Entry order[] = {{LinearFlag, LinearSlot, &LinearConstraint},
                           {X1BoundFlag, X1BoundSlot, &X1Bound},
                           {X2BoundFlag, X2BoundSlot, &X2Bound},
                           {QuadFlag, QuadSlot, &QuadConstraint}};
    int next = 2;
    for (const Entry& entry : order) {
        if ((ConstraintFlags & entry.flag) == 0) continue;
        ++next;
        PackedIndex[2 + entry.slot] = static_cast<std::uint8_t>(next);
        p(2 + entry.slot) = 1.0;
        const TConstraint& r = *entry.record;
        // The boundary of each constraint as entered: the left-hand side
        // minus the right-hand side. 0.0 - C keeps a value of 0 a plain +0.
        switch (entry.slot) {
            case X1BoundSlot:  // A x1 - C
                ActiveA[entry.slot] = r.A, ActiveB[entry.slot] = 0.0, ActiveC[entry.slot] = 0.0 - r.C;
                break;
            case X2BoundSlot:  // A x2 - C
                ActiveA[entry.slot] = 0.0, ActiveB[entry.slot] = r.A, ActiveC[entry.slot] = 0.0 - r.C;
                break;
            default:  // A x1 + B x2 + C - Z, A x1^2 + B x2 + C - Z
                ActiveA[entry.slot] = r.A, ActiveB[entry.slot] = r.B, ActiveC[entry.slot] = r.C - r.Z;
                break;
        }
    }
    p.Count = static_cast<std::uint8_t>(next);
    return p;
}

TVector PackPoint(TVector p) {
    TVector r;
    r.Count = p.Count;
    for (int k = 1; k <= MaxDim; ++k) {
        const int pos = PackedPosition(k);
        if (pos != 0) r(pos) = p(k);
    }
    return r;
}

TVector AddPacked(TVector p, TVector d) { return MovePacked(p, d, 1.0); }

TVector SubtractPacked(TVector p, TVector d) { return MovePacked(p, d, -1.0); }

double LagrangeResidual(TVector p) {
    const LagrangeTerms q = Terms(p);
    double r = Sqr(q.t1) + Sqr(q.t2);
    for (int k = 1; k <= 4; ++k)
        if (q.on[k]) r = r + Sqr(q.g[k]) * Sqr(q.w[k]);
    return r;
}

TVector LagrangeResidualGradient(TVector p) {
    const LagrangeTerms q = Terms(p);
    const TPartials2 h = HessianAt(q.x1, q.x2);
    const double t1 = q.t1, t2 = q.t2;
    // The derivatives of t1 and t2 in x: the Hessian of f plus the second
    // derivatives of the constraints (only the quadratic one has any).
    double e1 = t1 * (h.H11 - 2 * q.l[4] * q.A[4]) + h.H12 * t2;
    double e2 = h.H12 * t1 + h.H22 * t2;
    if (q.on[1]) e1 += q.w[1] * q.w[1] * q.A[1] * q.g[1], e2 += q.w[1] * q.w[1] * q.B[1] * q.g[1];
    if (q.on[2]) e1 += q.w[2] * q.w[2] * q.A[2] * q.g[2];
    if (q.on[3]) e2 += q.w[3] * q.w[3] * q.B[3] * q.g[3];
    if (q.on[4]) e1 -= 2 * q.w[4] * q.w[4] * q.A[4] * q.x1 * q.g[4], e2 -= q.w[4] * q.w[4] * q.B[4] * q.g[4];

    TVector r;
    r.Count = p.Count;
    SetPacked(r, 1, 2 * e1);
    SetPacked(r, 2, 2 * e2);
    auto g2 = [&](int k) { return q.g[k] * q.g[k]; };
    if (q.on[1]) SetPacked(r, q.pos[1], 2 * (q.z[1] * g2(1) + q.A[1] * t1 + q.B[1] * t2));
    if (q.on[2]) SetPacked(r, q.pos[2], 2 * (q.z[2] * g2(2) + q.A[2] * t1));
    if (q.on[3]) SetPacked(r, q.pos[3], 2 * (q.z[3] * g2(3) + q.B[3] * t2));
    if (q.on[4]) SetPacked(r, q.pos[4], 2 * (q.z[4] * g2(4) - 2 * q.A[4] * q.x1 * t1 - q.B[4] * t2));
    return r;
}

TVector LagrangeGradient(TVector p) {
    const ConstraintTerms q = Constraints(p);
    const double x1 = q.x1, x2 = q.x2;
    const TPartials1 grad = GradientAt(x1, x2);
    double e1 = grad.G1;
    double e2 = grad.G2;
    if (q.on[1]) e1 += q.l[1] * q.A[1], e2 += q.l[1] * q.B[1];
    if (q.on[2]) e1 += q.l[2] * q.A[2];
    if (q.on[3]) e2 += q.l[3] * q.B[3];
    if (q.on[4]) e1 += 2 * q.l[4] * q.A[4] * x1, e2 += q.l[4] * q.B[4];

    TVector r;
    r.Count = p.Count;
    SetPacked(r, 1, e1);
    SetPacked(r, 2, e2);
    if (q.on[1]) SetPacked(r, q.pos[1], q.w[1] * (q.A[1] * x1 + q.B[1] * x2 + q.C[1]));
    if (q.on[2]) SetPacked(r, q.pos[2], q.w[2] * (q.A[2] * x1 + q.C[2]));
    if (q.on[3]) SetPacked(r, q.pos[3], q.w[3] * (q.B[3] * x2 + q.C[3]));
    if (q.on[4]) SetPacked(r, q.pos[4], q.w[4] * (q.A[4] * x1 * x1 + q.B[4] * x2 + q.C[4]));
    return r;
}

TMatrix LagrangeHessian(TVector p) {
    const ConstraintTerms q = Constraints(p);
    const double x1 = q.x1, x2 = q.x2;
    const TPartials2 h = HessianAt(x1, x2);
    TMatrix m;
    m.Rows = m.Cols = p.Count;
    const int n = ActiveCount(p);
    auto set = [&](int i, int j, double v) {
        if (i >= 1 && i <= n && j >= 1 && j <= n) m(i, j) = v;
    };
    set(1, 1, h.H11 + (q.on[4] ? 2 * q.l[4] * q.A[4] : 0));
    set(1, 2, h.H12);
    set(2, 1, h.H12);
    set(2, 2, h.H22);
    // The rows of x1 and x2 against the multipliers, and each multiplier's
    // row: its constraint's derivatives times w, and d w / d lambda times the
    // constraint on the diagonal.
    const double dx1[5] = {0, q.A[1], q.A[2], 0, 2 * q.A[4] * x1};
    const double dx2[5] = {0, q.B[1], 0, q.B[3], q.B[4]};
    const double value[5] = {0, q.A[1] * x1 + q.B[1] * x2 + q.C[1], q.A[2] * x1 + q.C[2],
                             q.B[3] * x2 + q.C[3], q.A[4] * x1 * x1 + q.B[4] * x2 + q.C[4]};
    for (int k = 1; k <= 4; ++k) {
        if (!q.on[k]) continue;
        const int pk = q.pos[k];
        set(1, pk, dx1[k]);
        set(2, pk, dx2[k]);
        set(pk, 1, q.w[k] * dx1[k]);
        set(pk, 2, q.w[k] * dx2[k]);
        set(pk, pk, q.s[k] * value[k]);
    }
    return m;
}

void SetConstraints(std::span<const ConstraintEntry> entries) {
    ConstraintFlags = 0;
    for (const ConstraintEntry& c : entries) {
        int slot = 0;
        TConstraint* record = nullptr;  // non-owning: one of the four globals
        switch (c.Flag) {
            case LinearFlag: slot = LinearSlot, record = &LinearConstraint; break;
            case X1BoundFlag: slot = X1BoundSlot, record = &X1Bound; break;
            case X2BoundFlag: slot = X2BoundSlot, record = &X2Bound; break;
            case QuadFlag: slot = QuadSlot, record = &QuadConstraint; break;
            default: continue;
        }
        ConstraintFlags |= c.Flag;
        *record = c.Record;
        if (c.Flag == X1BoundFlag || c.Flag == X2BoundFlag) record->B = record->Z = 0.0;
        ConstraintIsEquality[slot] = c.Equality ? 1 : 0;
    }
    BuildConstraintLineTable();
}

void BuildConstraintLineTable() {
    for (auto& row : ConstraintLineTable)
        for (double& cell : row) cell = 0.0;
    for (int r = 0; r < LineTableRows; ++r) {
        const int i = r - 12;
        if (ConstraintFlags & LinearFlag) {
            const TConstraint& k = LinearConstraint;
            ConstraintLineTable[r][0] = (k.Z - k.B * i - k.C) / k.A;
        }
        if (ConstraintFlags & QuadFlag) {
            const TConstraint& k = QuadConstraint;
            const double t = (i * i * i) / 250.0;
            ConstraintLineTable[r][1] = (k.Z - k.A * Sqr(t) - k.C) / k.B;
        }
    }
}

}  // namespace relieflab
