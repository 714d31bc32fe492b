#include "task/run_log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contourlab {

namespace {

// A coordinate as a double without the overflow a plain conversion of a
// far-out 80-bit value raises.
double coordinate(long double x) {
    constexpr long double largest = std::numeric_limits<double>::max();
    if (x > largest) return std::numeric_limits<double>::infinity();
    if (x < -largest) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(x);  // NaN stays NaN
}

}  // namespace

double run_log::log10_of(long double x) {
    if (!(x > 0) || !std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(std::log10(x));
}

void run_log::reset(long double minimum) {
    minimum_ = minimum;
    samples_.clear();
    ++revision_;
}

void run_log::add(const task_row_values& row) {
    const std::size_t step = static_cast<std::size_t>(std::max(row.row - 1, 0));
    if (step > samples_.size()) return;
    samples_.resize(step);
    // F - F* only where F lies above F* (so the difference cannot overflow
    // towards minus infinity), and both are finite.
    const bool above = std::isfinite(row.value) && row.value > minimum_;
    samples_.push_back({coordinate(row.x1), coordinate(row.x2), log10_of(row.gradient_norm),
                        above ? log10_of(row.value - minimum_) : std::numeric_limits<double>::quiet_NaN(),
                        row.measure ? log10_of(*row.measure) : std::numeric_limits<double>::quiet_NaN()});
    ++revision_;
}

std::vector<std::vector<curve_point>> curve_segments(const run_log& log, log_quantity quantity,
                                                     std::size_t max_points) {
    std::vector<std::vector<curve_point>> segments;
    bool open = false;  // the last segment takes the next points
    const auto add = [&](std::size_t step, double value) {
        if (!open) segments.emplace_back();
        segments.back().push_back({static_cast<double>(step), value});
        open = true;
    };
    const std::size_t n = log.size();
    if (n <= std::max<std::size_t>(max_points, 2)) {
        for (std::size_t i = 0; i < n; ++i) {
            const double v = log.at(i, quantity);
            if (std::isnan(v)) open = false;
            else add(i, v);
        }
        return segments;
    }
    // Two points a bucket: the first lowest and the last highest.
    const std::size_t width = (n + max_points / 2 - 1) / std::max<std::size_t>(max_points / 2, 1);
    for (std::size_t first = 0; first < n; first += width) {
        const std::size_t last = std::min(n, first + width);
        std::size_t low = n, high = n;
        for (std::size_t i = first; i < last; ++i) {
            const double v = log.at(i, quantity);
            if (std::isnan(v)) continue;
            if (low == n || v < log.at(low, quantity)) low = i;
            if (high == n || v >= log.at(high, quantity)) high = i;  // a flat bucket spans its width
        }
        if (low == n) {
            open = false;
            continue;
        }
        add(std::min(low, high), log.at(std::min(low, high), quantity));
        if (low != high) add(std::max(low, high), log.at(std::max(low, high), quantity));
    }
    return segments;
}

}  // namespace contourlab
