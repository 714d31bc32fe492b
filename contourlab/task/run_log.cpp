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
                        above ? log10_of(row.value - minimum_) : std::numeric_limits<double>::quiet_NaN()});
    ++revision_;
}

}  // namespace contourlab
