#include "numeric/convergence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/known_minima.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"

namespace relieflab {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// log10 of a positive finite number, otherwise no value.
double Log10(double v) { return v > 0.0 && std::isfinite(v) ? std::log10(v) : NaN; }

}  // namespace

ConvergenceSeries ConvergenceOfLog(const TVector& start) {
    const UncountedEvaluations shown;
    const KnownMinima minima = FunctionMinima();
    ConvergenceSeries s;
    s.GapKnown = minima.Count > 0;
    s.LogTolerance = Log10(Epsilon);
    const std::int32_t last = std::clamp<std::int32_t>(StepCount, 0, StepLogSize - 1);
    s.LogGrad.reserve(static_cast<std::size_t>(last) + 1);
    s.LogGap.reserve(static_cast<std::size_t>(last) + 1);
    for (std::int32_t k = 0; k <= last; ++k) {
        const TVector x = k == 0 ? MakeVector(2, start(1), start(2))
                                 : MakeVector(2, StepLog[static_cast<std::size_t>(k)].X1,
                                              StepLog[static_cast<std::size_t>(k)].X2);
        const double f = k == 0 ? TargetValue(x) : StepLog[static_cast<std::size_t>(k)].F;
        s.LogGrad.push_back(Log10(VecNorm(TargetGradient(x))));
        s.LogGap.push_back(s.GapKnown ? Log10(f - minima.Value) : NaN);
    }
    return s;
}

std::vector<std::vector<PlotPoint>> Decimate(const std::vector<double>& y, std::size_t columns) {
    std::vector<std::vector<PlotPoint>> lines;
    const std::size_t n = y.size();
    if (n == 0) return lines;
    columns = std::max<std::size_t>(columns, 1);
    // Points per column: 1 while everything fits.
    const std::size_t per = n <= 2 * columns ? 1 : (n + columns - 1) / columns;
    std::vector<PlotPoint> line;
    auto endLine = [&] {
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
    };
    for (std::size_t first = 0; first < n; first += per) {
        const std::size_t end = std::min(n, first + per);
        std::size_t lo = end, hi = end;  // indices of the least and the greatest value
        for (std::size_t i = first; i < end; ++i) {
            if (std::isnan(y[i])) {
                if (per == 1) endLine();
                continue;
            }
            if (lo == end || y[i] < y[lo]) lo = i;
            if (hi == end || y[i] > y[hi]) hi = i;
        }
        if (lo == end) {  // nothing but gaps
            endLine();
            continue;
        }
        const std::size_t a = std::min(lo, hi), b = std::max(lo, hi);
        line.push_back({static_cast<double>(a), y[a]});
        if (b != a) line.push_back({static_cast<double>(b), y[b]});
    }
    endLine();
    return lines;
}

}  // namespace relieflab
