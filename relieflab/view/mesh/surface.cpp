#include "view/mesh/surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/constraints.h"
#include "numeric/known_minima.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/texts.h"

namespace relieflab {

TVector RingPoints[kRingSlots][kRingPoints];
double RingValues[kRingSlots][kRingPoints];
TVector FineRingPoints[kFineRingSlots][kRingPoints];
double FineRingValues[kFineRingSlots][kRingPoints];
std::int32_t RingCount = 0;
double SurfaceGrid[kGridSize][kGridSize];
double GridStep = 0.0;
double ExtentX1 = 0.0;
double ExtentX2 = 0.0;
double TopLevel = 0.0;
TMeshCentre MeshCentre;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coefficients A, B, C of A z^2 + B z + C = 0 for the active function.
struct Quadratic {
    double a = kNaN;
    double b = kNaN;
    double c = kNaN;
};

Quadratic LevelEquation(std::uint8_t kind, double coord, double level) {
    const double x = coord;
    switch (FuncKind) {
        case 0: {
            const auto& k = QuadCoef;  // a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
            if (kind == 1) return {k[1], k[2] * x + k[4], k[0] * x * x + k[3] * x + k[5] - level};
            return {k[0], k[2] * x + k[3], k[1] * x * x + k[4] * x + k[5] - level};
        }
        case 1: {
            const auto& k = BiquadCoef;  // a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f
            const double x2 = x * x;
            return {k[2], k[1] * x2 + k[4], k[0] * x2 * x2 + k[3] * x2 + k[5] - level};
        }
        case 2: {
            const auto& k = RosenCoef;  // a (x1^2 + b x2)^2 + c (d x1 + e)^2
            const double x2 = x * x;
            return {k[0] * k[1] * k[1], 2.0 * k[0] * k[1] * x2,
                    k[0] * x2 * x2 + k[2] * k[3] * k[3] * x2 + 2.0 * k[2] * k[3] * k[4] * x +
                        k[2] * k[4] * k[4] - level};
        }
        default: return {};
    }
}

TVector Point(double x1, double x2) { return MakeVector(2, x1, x2); }

TVector Reflect(const TVector& p) { return Point(2.0 * MeshCentre.X1 - p(1), 2.0 * MeshCentre.X2 - p(2)); }

// The minimum that the run left at StepLog[StepCount].
void CentreFromLog(bool absolute) {
    const std::int32_t last_index = StepCount < 0 ? 0 : StepCount < StepLogSize ? StepCount : StepLogSize - 1;
    const TStepRecord& last = StepLog[last_index];
    MeshCentre.X1 = absolute ? std::fabs(last.X1) : last.X1;
    MeshCentre.X2 = absolute ? std::fabs(last.X2) : last.X2;
}

void FillCentreRing(int points) {
    const TVector c = Point(MeshCentre.X1, MeshCentre.X2);
    const double v = TargetValue(c);
    for (int k = 0; k < points; ++k) {
        RingPoints[0][k] = c;
        RingValues[0][k] = v;
    }
}

// A sample of the biquadratic and Rosenbrock rings: (t, root), or the empty
// point when the root is 0 or does not exist.
TVector Sample(std::uint8_t kind, double t, double level) {
    const double root = LevelRoot(kind, t, level);
    if (root == 0.0 || std::isnan(root)) return Point(0.0, 0.0);
    return Point(t, root);
}

void StoreRing(const TVector (&p)[kRingPoints], TVector (&points)[kRingPoints],
               double (&values)[kRingPoints]) {
    for (int k = 0; k < kRingPoints; ++k) {
        points[k] = p[k];
        values[k] = TargetValue(p[k]);
    }
}

// One biquadratic ring on level L in the first quadrant: the outer branch
// over x1 in [0, 3 m1], then the inner branch back over [0, 3 m2].
void BiquadraticRing(double level, TVector (&points)[kRingPoints], double (&values)[kRingPoints]) {
    TVector p[kRingPoints];
    const double h1 = 3.0 * MeshCentre.X1 / 120.0;
    for (int j = 0; j <= 120; ++j) p[j] = Sample(1, j * h1, level);
    const double h2 = 3.0 * MeshCentre.X2 / 120.0;
    for (int j = 0; j <= 120; ++j) p[240 - j] = Sample(2, j * h2, level);
    StoreRing(p, points, values);
}

// The centring runs look for the minimum of f itself: the surface is the
// graph of f, whatever constraints a run may add.
class PlainRuns {
public:
    PlainRuns() : saved_(ConstraintFlags) { ConstraintFlags = 0; }
    ~PlainRuns() { ConstraintFlags = saved_; }
    PlainRuns(const PlainRuns&) = delete;
    PlainRuns& operator=(const PlainRuns&) = delete;

private:
    std::uint16_t saved_;
};

// The level ellipse f = L of a positive definite quadratic
//   f = a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
// around its exact minimum m*. Its axes point along the eigenvectors of the
// form [[a, c/2], [c/2, b]]: u at the angle phi with tan 2 phi = c / (a - b)
// (the larger eigenvalue) and v = u turned by 90 degrees; the semi-axis
// along a unit vector w is sqrt((L - f(m*)) / (w' Q w)).
struct LevelEllipse {
    TVector centre;    // m*
    double min_value;  // f(m*)
    double dir[4][2];  // u, v, -u, -v: each the one before turned by 90 degrees
    double form[2];    // w' Q w along u and along v
};

LevelEllipse QuadraticEllipse() {
    const auto& [a, b, c, d, e, f] = QuadCoef;
    LevelEllipse el;
    el.centre = QuadraticStationaryPoint();
    el.min_value = TargetValue(el.centre);
    const double phi = 0.5 * std::atan2(c, a - b);
    const double cu = std::cos(phi), su = std::sin(phi);
    const double dirs[4][2] = {{cu, su}, {-su, cu}, {-cu, -su}, {su, -cu}};
    for (int k = 0; k < 4; ++k) {
        el.dir[k][0] = dirs[k][0];
        el.dir[k][1] = dirs[k][1];
    }
    auto form = [&](double x, double y) { return a * x * x + c * x * y + b * y * y; };
    el.form[0] = form(cu, su);
    el.form[1] = form(-su, cu);
    return el;
}

// The two axis ends of the level-L ellipse that bound its upper arc: A, the
// end whose direction from the centre lies in the quadrant x >= 0, y > 0,
// and B, the next end counter-clockwise (x < 0, y >= 0). The arc from B to A
// passes the topmost point and is the upper root x2(x1) of the level
// equation; the arc from A to the reflection of B passes the rightmost point
// and is the right root x1(x2). The four half-open quadrants hold one end
// each, whatever the ellipse's orientation.
void UpperArcEnds(const LevelEllipse& el, double level, TVector& a_end, TVector& b_end,
                  double& long_semi_axis) {
    const double rise = level - el.min_value;
    const double semi[2] = {std::sqrt(rise / el.form[0]), std::sqrt(rise / el.form[1])};
    long_semi_axis = std::max(semi[0], semi[1]);
    int k = 0;
    while (k < 3 && !(el.dir[k][0] >= 0.0 && el.dir[k][1] > 0.0)) ++k;
    const int next = (k + 1) % 4;
    a_end = Point(el.centre(1) + semi[k % 2] * el.dir[k][0], el.centre(2) + semi[k % 2] * el.dir[k][1]);
    b_end = Point(el.centre(1) + semi[next % 2] * el.dir[next][0],
                  el.centre(2) + semi[next % 2] * el.dir[next][1]);
}

}  // namespace

double LevelDiscriminant(std::uint8_t kind, double coord, double level) {
    const Quadratic q = LevelEquation(kind, coord, level);
    return q.b * q.b - 4.0 * q.a * q.c;
}

double LevelRoot(std::uint8_t kind, double coord, double level) {
    const Quadratic q = LevelEquation(kind, coord, level);
    const double d = q.b * q.b - 4.0 * q.a * q.c;
    switch (FuncKind) {
        case 0: return (std::sqrt(d) - q.b) / (2.0 * q.a);
        case 1: {
            if (d < 0.0) return 0.0;
            const double u =
                kind == 1 ? (std::sqrt(d) - q.b) / (2.0 * q.a) : (-q.b - std::sqrt(d)) / (2.0 * q.a);
            return u < 0.0 ? 0.0 : std::sqrt(u);
        }
        case 2: return kind == 1 ? (std::sqrt(d) - q.b) / (2.0 * q.a) : (-std::sqrt(d) - q.b) / (2.0 * q.a);
        default: return kNaN;
    }
}

std::string SurfaceProblem(std::uint8_t func_kind) {
    if (func_kind != FuncQuadratic) return {};
    const auto& [a, b, c, d, e, f] = QuadCoef;
    const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
                        std::isfinite(e) && std::isfinite(f);
    if (finite && a > 0.0 && 4.0 * a * b - c * c > 0.0) return {};
    return CoreText("relieflab::Messages",
                    "Поверхность не построена: линии уровня квадратичной функции не замкнуты "
                    "(нужно a > 0 и 4ab > c²)");
}

bool BuildQuadraticSurface() {
    if (!SurfaceProblem(FuncQuadratic).empty()) return false;
    {
        const PlainRuns plain;
        RunConjugateGradients(Point(2.0, 2.0));
    }
    CentreFromLog(false);
    const double m1 = MeshCentre.X1;
    const double m2 = MeshCentre.X2;
    const LevelEllipse ellipse = QuadraticEllipse();
    RingCount = 10;
    TVector r[121];
    for (int d = 10; d >= 1; --d) {
        const double level = TargetValue(Point(m1 + d, m2 + d));
        TVector a, b;
        double long_semi_axis = 0.0;
        UpperArcEnds(ellipse, level, a, b, long_semi_axis);
        // Upper arc from B to A, sampled evenly in x1.
        r[0] = b;
        r[30] = a;
        const double h1 = (a(1) - b(1)) / 30.0;
        for (int i = 1; i <= 29; ++i) {
            const double t = b(1) + i * h1;
            r[i] = Point(t, LevelRoot(1, t, level));
        }
        for (int k = 1; k <= 30; ++k) r[k + 60] = Reflect(r[k]);
        const TVector b_mirror = Reflect(b);
        r[60] = b_mirror;
        // Right arc from A down to B', sampled evenly in x2.
        const double h2 = (b_mirror(2) - a(2)) / 30.0;
        for (int k = 31; k <= 59; ++k) {
            const double s = a(2) + (k - 30) * h2;
            r[k] = Point(LevelRoot(2, s, level), s);
        }
        for (int k = 31; k <= 60; ++k) r[k + 60] = Reflect(r[k]);
        for (int k = 0; k <= 120; ++k) {
            RingPoints[d][k] = r[k];
            RingValues[d][k] = TargetValue(r[k]);
        }
        if (d == 10) {
            // The divisors: the x1 of the outer ring's corner A, unless that
            // corner lies so near the x2 axis that the picture would blow up; at
            // least a quarter of the ring's long semi-axis.
            ExtentX1 = ExtentX2 = std::max(std::fabs(a(1)), long_semi_axis / 4.0);
            TopLevel = level;
        }
    }
    FillCentreRing(121);
    GridStep = 1.0;
    return true;
}

void BuildBiquadraticSurface() {
    {
        const PlainRuns plain;
        RunConjugateGradients(Point(-2.0, -4.0));
    }
    CentreFromLog(true);
    const double f0 = TargetValue(Point(MeshCentre.X1, MeshCentre.X2));
    RingCount = 15;
    for (int i = 1; i <= 15; ++i)
        BiquadraticRing(f0 + static_cast<double>(i) * i, RingPoints[i], RingValues[i]);
    double top = 0.0;
    for (int i = 1; i <= 49; ++i) {
        const double s = RingCount - 1 + i / 50.0;
        top = f0 + s * s;
        BiquadraticRing(top, FineRingPoints[i - 1], FineRingValues[i - 1]);
    }
    ExtentX1 = ExtentX2 = 60.0 * (3.0 * MeshCentre.X1 / 120.0);
    TopLevel = top;
    FillCentreRing(kRingPoints);
    // First multiple of 0.01 on the diagonal where f rises above TopLevel.
    // The cap ends the search for coefficients whose function never does.
    constexpr int kMaxGridSearch = 1000000;
    double g = 0.0;
    for (int n = 0; n < kMaxGridSearch && !(TargetValue(Point(g, g)) > TopLevel); ++n) g += 0.01;
    GridStep = g / 120.0;
    for (int r = -120; r <= 120; ++r) {
        for (int s = -120; s <= 120; ++s) {
            const double v = TargetValue(Point(r * GridStep, 2.0 * s * GridStep));
            SurfaceGrid[r + kGridCentre][s + kGridCentre] = v > TopLevel ? 0.0 : v;
        }
    }
}

void BuildRosenbrockSurface() {
    {
        const PlainRuns plain;
        RunNewton(Point(2.0, 2.0));
    }
    CentreFromLog(true);
    const double m1 = MeshCentre.X1;
    RingCount = 12;
    const double g = 12.0 / (3.0 * m1);
    const double h = 3.0 * m1 / 60.0;
    double level = 0.0;
    for (int i = 1; i <= 12; ++i) {
        level = TargetValue(Point(i / g, i / g));
        TVector p[kRingPoints];
        for (int j = 0; j <= 60; ++j) p[j] = Sample(1, j * h, level);
        for (int j = 0; j <= 59; ++j) p[120 - j] = Sample(2, j * h, level);
        for (int j = 0; j <= 60; ++j) p[120 + j] = Sample(1, -j * h, level);
        for (int j = 0; j <= 59; ++j) p[240 - j] = Sample(2, -j * h, level);
        StoreRing(p, RingPoints[i], RingValues[i]);
        RingCount = i;
    }
    FillCentreRing(kRingPoints);
    ExtentX1 = ExtentX2 = 3.0 * m1;
    TopLevel = TargetValue(Point(3.0 * m1, 3.0 * m1));
    GridStep = 0.05;
    for (int k = -60; k <= 60; ++k) {
        for (int s = -120; s <= 120; ++s) {
            const double v = TargetValue(Point(k * 0.05, 3.0 * s * 0.05));
            SurfaceGrid[k + kGridCentre][s + kGridCentre] = v > level ? 0.0 : v;
        }
    }
}

std::string BuildSurface(std::uint8_t func_kind) {
    std::string problem = SurfaceProblem(func_kind);
    if (!problem.empty()) return problem;
    switch (func_kind) {
        case FuncQuadratic: BuildQuadraticSurface(); break;
        case FuncBiquadratic: BuildBiquadraticSurface(); break;
        case FuncRosenbrock: BuildRosenbrockSurface(); break;
        default: break;
    }
    return {};
}

void ResetSurface() {
    for (auto& ring : RingPoints)
        for (auto& p : ring) p = TVector{};
    for (auto& ring : FineRingPoints)
        for (auto& p : ring) p = TVector{};
    for (auto& ring : RingValues)
        for (double& v : ring) v = 0.0;
    for (auto& ring : FineRingValues)
        for (double& v : ring) v = 0.0;
    for (auto& row : SurfaceGrid)
        for (double& v : row) v = 0.0;
    RingCount = 0;
    GridStep = ExtentX1 = ExtentX2 = TopLevel = 0.0;
    MeshCentre = TMeshCentre{};
}

}  // namespace relieflab
