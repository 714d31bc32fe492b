/*
 * Turns a step log into per-step convergence curves and thins such a curve for a narrow plot. The
 * curves are log10 of the gradient norm and log10 of the gap above the least known minimum value,
 * plus the log10 tolerance. convergence_of_log rebuilds step 0 from the start point. decimate then
 * splits one curve into polylines at NaN gaps, keeping each bucket's extreme points.
 */
#include "numeric/convergence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/known_minima.h"

namespace relieflab {

namespace {

constexpr double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// log10 of a positive finite number, otherwise no value.
double log10_or_nan(double v) { return v > 0.0 && std::isfinite(v) ? std::log10(v) : quiet_nan; }

}  // namespace

convergence_series convergence_of_log(const problem& p, const step_log& log, const fixed_vector& start) {
    const known_minima minima = function_minima(p);
    convergence_series s;
    s.gap_known = minima.count > 0;
    s.log_tolerance = log10_or_nan(p.tolerance);
    // With step_count 5 the series has six entries, k = 0..5. A count at or past step_log_size is
    // cut to the last slot, and a negative one keeps only k = 0.
    const std::int32_t last = std::clamp<std::int32_t>(log.step_count, 0, step_log_size - 1);
    s.log_grad.reserve(static_cast<std::size_t>(last) + 1);
    s.log_gap.reserve(static_cast<std::size_t>(last) + 1);
    for (std::int32_t k = 0; k <= last; ++k) {
        const step_record& r = log.records[static_cast<std::size_t>(k)];
        // Step 0 comes from `start`, with its value recomputed, because record 0 of the simplex
        // methods is their first step.
        const fixed_vector x = k == 0 ? make_vector(2, start(1), start(2)) : make_vector(2, r.x1, r.x2);
        const double f = k == 0 ? target_value(p, x) : r.f;
        // A zero gradient gives NaN here, and so does a non-finite one, so both become gaps.
        s.log_grad.push_back(log10_or_nan(vec_norm(target_gradient(p, x))));
        s.log_gap.push_back(s.gap_known ? log10_or_nan(f - minima.value) : quiet_nan);
    }
    return s;
}

std::vector<std::vector<plot_point>> decimate(const std::vector<double>& y, std::size_t columns) {
    std::vector<std::vector<plot_point>> lines;
    const std::size_t n = y.size();
    if (n == 0) return lines;
    columns = std::max<std::size_t>(columns, 1);
    // Points per column: 1 while everything fits.
    const std::size_t per = n <= 2 * columns ? 1 : (n + columns - 1) / columns;
    std::vector<plot_point> line;
    auto end_line = [&] {
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
    };
    for (std::size_t first = 0; first < n; first += per) {
        const std::size_t end = std::min(n, first + per);
        std::size_t lo = end, hi = end;  // indices of the least and the greatest value
        for (std::size_t i = first; i < end; ++i) {
            if (std::isnan(y[i])) {
                // Only with one index per bucket does a NaN break the line; in a wider bucket it
                // is skipped.
                if (per == 1) end_line();
                continue;
            }
            if (lo == end || y[i] < y[lo]) lo = i;
            if (hi == end || y[i] > y[hi]) hi = i;
        }
        if (lo == end) {  // nothing but gaps
            end_line();
            continue;
        }
        // The extremes are emitted in index order so x keeps increasing; a one-valued bucket
        // yields a single point.
        const std::size_t a = std::min(lo, hi), b = std::max(lo, hi);
        line.push_back({static_cast<double>(a), y[a]});
        if (b != a) line.push_back({static_cast<double>(b), y[b]});
    }
    end_line();
    return lines;
}

}  // namespace relieflab
