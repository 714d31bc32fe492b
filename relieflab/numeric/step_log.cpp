/*
 * Clears the log and gives bounds-checked access to its records and counts; log_step writes the
 * current point at step_count through those accessors, so an out-of-range step index writes a
 * scratch entry, not past the arrays.
 */
#include "numeric/step_log.h"

#include <algorithm>

namespace relieflab {

void step_log::clear() {
    records.fill(step_record{});
    // Only entries 0..step_count are zeroed, the ones the last run wrote (step_count 5 clears
    // 0..5), so this must run before step_count is reset below.
    std::fill(record_counts.begin(),
              record_counts.begin() + std::clamp<std::int32_t>(step_count + 1, 1, step_log_size),
              eval_counts{});
    step_count = 0;
    simplex_count = 0;
    region_count = 0;
    stop = run_stop::none;
    counts = {};
}

step_record& step_log::record_at(std::int32_t index) {
    if (index < 0 || index >= step_log_size) return scratch_record_;
    return records[static_cast<std::size_t>(index)];
}

eval_counts& step_log::record_counts_at(std::int32_t index) {
    if (index < 0 || index >= step_log_size) return scratch_counts_;
    return record_counts[static_cast<std::size_t>(index)];
}

void log_step(step_log& log, const problem& p, const fixed_vector& x, double grad_norm) {
    step_record& r = log.record_at(log.step_count);
    r.x1 = x(1);
    r.x2 = x(2);
    r.f = target_value(p, x);  // shown in the table, not counted
    r.grad_norm = grad_norm;
    log.record_counts_at(log.step_count) = log.counts;
}

}  // namespace relieflab
