/*
 * Runs every method in list order from one start point into a shared log and turns each run into a
 * method_result row. A fault is caught and recorded so that the next method still runs. The row's
 * end point, counts and stop reason come from whatever the log holds afterwards.
 */
#include "numeric/compare.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace relieflab {

method_result run_for_comparison(const run_settings& settings, step_log& log, const known_minima& minima) {
    method_result r;
    r.method = settings.method;
    r.ignored_constraints = ignores_constraints(settings.method, settings.constraints);
    // Only run_method is timed, not the description that follows.
    const auto t0 = std::chrono::steady_clock::now();
    try {
        run_method(settings, log);
    } catch (const std::exception& e) {
        r.fault = e.what();
    } catch (...) {
        r.fault = "?";
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A negative step_count is reported as 0 steps.
    r.steps = std::max<std::int32_t>(log.step_count, 0);
    r.counts = log.counts;  // what the run made so far, when it faulted
    r.stop = log.stop;
    const step_record& last = log.record_at(log.step_count);
    r.x1 = last.x1;
    r.x2 = last.x2;
    r.f = last.f;
    // Computed after counts was copied, so this gradient is not part of the row's counts.
    r.grad_norm = vec_norm(target_gradient(settings.problem, make_vector(2, r.x1, r.x2)));
    r.distance = distance_to_nearest(minima, r.x1, r.x2);
    r.diagnosis = diagnose_end(settings, log);
    return r;
}

std::vector<method_result> compare_methods(const problem& problem, const constraint_set& constraints,
                                           const fixed_vector& start, step_log& log) {
    // The known minima are found once and shared by every row.
    const known_minima minima = function_minima(problem);
    std::vector<method_result> rows;
    for (int row = 0; row < method_count; ++row) {
        const run_settings settings{problem, constraints, *method_at(row), start};
        rows.push_back(run_for_comparison(settings, log, minima));
    }
    return rows;
}

}  // namespace relieflab
