/*
 * Checks that the settings the dialogs return can be run; share() is false for NaN because both
 * its comparisons fail.
 */
#include "methods/method_dialogs.h"

#include <cmath>

namespace contourlab {

namespace {

// 0 <= x < 1.
bool share(long double x) { return x >= 0 && x < 1; }

}  // namespace

// Example: radii 1 and 100 with eta 0.25 pass; eta 1 fails.
bool valid(const trust_region_settings& s) {
    return std::isfinite(s.max_radius) && s.initial_radius > 0 && s.initial_radius <= s.max_radius &&
           share(s.eta);
}

// The momentum is checked even for the rate-only dialog, so its default 0.9 must stay in range.
bool valid(const fixed_step_settings& s) { return std::isfinite(s.rate) && s.rate > 0 && share(s.momentum); }

bool valid(const adam_settings& s) {
    return std::isfinite(s.rate) && s.rate > 0 && share(s.beta1) && share(s.beta2) &&
           std::isfinite(s.epsilon) && s.epsilon > 0;
}

}  // namespace contourlab
