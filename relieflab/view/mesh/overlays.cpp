#include "view/mesh/overlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "view/mesh/surface.h"

namespace relieflab {

namespace {

double Value(double x1, double x2) { return TargetValue(MakeVector(2, x1, x2)); }

// Steps of the log that exist: the playback position within the last run.
std::int32_t LoggedSteps(std::int32_t steps) {
    return std::clamp<std::int32_t>(steps, 0, std::clamp<std::int32_t>(StepCount, 0, StepLogSize - 1));
}

// The wall rows between `low` and `high`: the band's ends and, between
// them, every multiple of the top level, so that the lattice of a wall
// keeps its lines at the heights of whole surface heights.
std::vector<double> WallRows(const HeightBand& band) {
    std::vector<double> rows{band.low};
    constexpr int kMaxRows = 2 * kLineTableHalf;
    double spacing = std::fabs(TopLevel);
    if (!(spacing > 0.0) || (band.high - band.low) / spacing > kMaxRows)
        spacing = (band.high - band.low) / kMaxRows;
    if (spacing > 0.0) {
        for (double z = (std::floor(band.low / spacing) + 1.0) * spacing; z < band.high; z += spacing)
            if (z > band.low) rows.push_back(z);
    }
    rows.push_back(band.high);
    return rows;
}

// A wall through the boundary points (x[i], y[i]), i = 0..n-1, as one
// quadrilateral per boundary piece and row, corners in the order
// (bottom, next bottom, next top, top) or, for the bound walls,
// (bottom, top, next top, next bottom).
void WallQuads(DrawList& list, const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>& rows, bool bound_order) {
    list.Begin(Primitive::Quads);
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
            const double z0 = rows[j], z1 = rows[j + 1];
            if (bound_order) {
                list.Vertex(x[i], y[i], z0);
                list.Vertex(x[i], y[i], z1);
                list.Vertex(x[i + 1], y[i + 1], z1);
                list.Vertex(x[i + 1], y[i + 1], z0);
            } else {
                list.Vertex(x[i], y[i], z0);
                list.Vertex(x[i + 1], y[i + 1], z0);
                list.Vertex(x[i + 1], y[i + 1], z1);
                list.Vertex(x[i], y[i], z1);
            }
        }
    }
    list.End();
}

// The style of a wall in one of the two passes: outlines in the first pass
// (and in both when faces are wireframes), filled faces otherwise.
void WallStyle(DrawList& list, int pass, bool wireframe, Rgb line, Rgb fill) {
    if (pass == 0 || wireframe) {
        list.SetFaces(Faces::Outline);
        list.LineWidth(2.0f);
        list.Colour(line.r, line.g, line.b);
    } else {
        list.SetFaces(Faces::Filled);
        list.Colour(fill.r, fill.g, fill.b);
        list.LineWidth(1.0f);
    }
}

// Where the wall of a bound A x = C stands: x = C / A; none for A = 0.
bool BoundPosition(const TConstraint& bound, double& at) {
    at = bound.C / bound.A;
    return std::isfinite(at);
}

}  // namespace

void AppendSimplices(DrawList& list, std::uint8_t method, std::int32_t steps) {
    const std::int32_t last = std::min(steps, SimplexCount - 1);
    if ((method != 5 && method != 6) || steps <= 0 || last < 0) return;
    list.Colour(1.0f, 0.0f, 0.0f);
    list.LineWidth(2.0f);
    list.SetFaces(Faces::Outline);  // stays so for the rest of the frame
    for (const double lift : {kSimplexLift, -kSimplexLift}) {
        list.Begin(Primitive::Triangles);
        for (std::int32_t j = 0; j <= last; ++j)
            for (const TVector& v : SimplexLog[j]) list.Vertex(v(1), v(2), TargetValue(v) + lift);
        list.End();
    }
}

void AppendPath(DrawList& list, const OverlayInput& in) {
    list.Colour(0.0f, 1.0f, 0.0f);
    if (!in.show_path) return;
    const std::int32_t steps = LoggedSteps(in.steps);
    for (const double lift : {kPathLift, -kPathLift}) {
        list.Begin(Primitive::LineStrip);
        list.Vertex(in.start_x1, in.start_x2, in.start_value);
        for (std::int32_t i = 1; i <= steps; ++i) {
            const TStepRecord& a = StepLog[i - 1];
            const TStepRecord& b = StepLog[i];
            for (int t = 0; t <= kPathPieces; ++t) {
                const double share = static_cast<double>(t) / kPathPieces;
                const double q1 = a.X1 + share * (b.X1 - a.X1);
                const double q2 = a.X2 + share * (b.X2 - a.X2);
                list.Vertex(q1, q2, Value(q1, q2) + lift);
            }
        }
        list.End();
    }
    list.Colour(0.0f, 0.0f, 0.0f);
    list.LineWidth(3.0f);
    list.Begin(Primitive::Points);
    for (const double lift : {kPathLift, -kPathLift})
        for (std::int32_t i = 1; i <= steps; ++i)
            list.Vertex(StepLog[i].X1, StepLog[i].X2, Value(StepLog[i].X1, StepLog[i].X2) + lift);
    list.End();
}

HeightBand WallBand() {
    if (TopLevel == 0.0) return {};
    const double top = TopLevel;
    double low = RingValues[0][0];  // the value at the minimum
    if (!std::isfinite(low) || low > top) low = std::min(0.0, top);
    return {low, top + (top - low) / 10.0};
}

void AppendWalls(DrawList& list, bool wireframe) {
    if (ConstraintFlags == 0) return;
    const std::vector<double> rows = WallRows(WallBand());
    std::vector<double> line_x, line_y, curve_x, curve_y;
    for (int i = -kLineTableHalf; i <= kLineTableHalf; ++i) {
        line_x.push_back(ConstraintLineTable[i + kLineTableHalf][0]);
        line_y.push_back(i);
        curve_x.push_back((i * i * i) / 250.0);
        curve_y.push_back(ConstraintLineTable[i + kLineTableHalf][1]);
    }
    std::vector<double> across_x2, across_x1, x1_at, x2_at;
    double b1 = 0.0, b2 = 0.0;
    const bool x1_wall = BoundPosition(X1Bound, b1);
    const bool x2_wall = BoundPosition(X2Bound, b2);
    for (int i = -kBoundWallHalf; i <= kBoundWallHalf; ++i) {
        across_x2.push_back(i * ExtentX2);
        across_x1.push_back(i * ExtentX1);
        x1_at.push_back(b1);
        x2_at.push_back(b2);
    }
    for (int pass = 0; pass <= 1; ++pass) {
        if (ConstraintFlags & LinearFlag) {
            WallStyle(list, pass, wireframe, {0.0f, 0.5f, 1.0f}, {0.9f, 0.5f, 0.7f});
            WallQuads(list, line_x, line_y, rows, false);
        }
        if (ConstraintFlags & QuadFlag) {
            WallStyle(list, pass, wireframe, {0.2f, 0.2f, 0.2f}, {0.4f, 0.5f, 1.0f});
            WallQuads(list, curve_x, curve_y, rows, false);
        }
        if ((ConstraintFlags & X1BoundFlag) && x1_wall) {
            WallStyle(list, pass, wireframe, {0.8f, 0.3f, 0.1f}, {1.0f, 0.5f, 0.3f});
            WallQuads(list, x1_at, across_x2, rows, true);
        }
        // The bound on x2 keeps the style that the element before it left.
        if ((ConstraintFlags & X2BoundFlag) && x2_wall) WallQuads(list, across_x1, x2_at, rows, true);
    }
}

DrawList OverlayList(const OverlayInput& in) {
    DrawList list;
    AppendSimplices(list, in.method, in.steps);
    // The start point's colour and width stay for what follows it.
    list.Colour(0.0f, 0.0f, 0.0f);
    list.LineWidth(3.0f);
    AppendPath(list, in);
    AppendWalls(list, in.wireframe);
    return list;
}

DrawList StartMarker() {
    DrawList list;
    const double arm = kMarkerArm;
    auto cross = [&list](double a) {
        list.Begin(Primitive::Lines);
        list.Vertex(-a, -a, 0.0);
        list.Vertex(a, a, 0.0);
        list.Vertex(-a, a, 0.0);
        list.Vertex(a, -a, 0.0);
        list.End();
    };
    list.Colour(1.0f, 1.0f, 1.0f);
    list.LineWidth(6.0f);
    cross(arm + 1.0);
    list.Colour(0.0f, 0.0f, 0.0f);
    list.LineWidth(3.0f);
    cross(arm);
    return list;
}

}  // namespace relieflab
