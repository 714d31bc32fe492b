#include "numeric/compare.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>

#include "numeric/constraints.h"
#include "numeric/runs.h"

namespace relieflab {

namespace {

// Sets method_kind and the singular matrix hook for one run and puts both
// back when it ends, however it ends.
class comparison_run {
public:
    explicit comparison_run(std::uint8_t method) : method_(method_kind), hook_(singular_matrix_hook()) {
        method_kind = method;
        set_singular_matrix_hook(nullptr);
    }
    ~comparison_run() {
        method_kind = method_;
        set_singular_matrix_hook(hook_);
    }
    comparison_run(const comparison_run&) = delete;
    comparison_run& operator=(const comparison_run&) = delete;

private:
    std::uint8_t method_;
    message_hook hook_;
};

}  // namespace

method_result run_for_comparison(std::uint8_t method, const fixed_vector& start, const known_minima& minima) {
    method_result r;
    r.method = method;
    r.ignored_constraints = ignores_constraints(method);
    const auto t0 = std::chrono::steady_clock::now();
    try {
        const comparison_run run(method);
        run_method(method, start);
    } catch (const std::exception& e) {
        r.fault = e.what();
    } catch (...) {
        r.fault = "?";
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.steps = std::max<std::int32_t>(step_count, 0);
    r.counts = r.fault.empty() ? log_counts : eval_counter;
    r.stop = log_stop;
    const step_record& last = step_record_at(step_count);
    r.x1 = last.x1;
    r.x2 = last.x2;
    r.f = last.f;
    {
        const uncounted_evaluations shown;
        r.grad_norm = vec_norm(target_gradient(make_vector(2, r.x1, r.x2)));
    }
    r.distance = distance_to_nearest(minima, r.x1, r.x2);
    return r;
}

std::vector<method_result> compare_methods(const fixed_vector& start) {
    const known_minima minima = function_minima();
    std::vector<method_result> rows;
    for (int m = 0; m < method_count; ++m)
        rows.push_back(run_for_comparison(static_cast<std::uint8_t>(m), start, minima));
    return rows;
}

saved_log::saved_log()
    : records_(step_log.begin(),
               step_log.begin() + std::clamp<std::int32_t>(step_count + 1, 0, step_log_size)),
      counts_of_records_(step_counts.begin(),
                         step_counts.begin() + static_cast<std::ptrdiff_t>(records_.size())),
      simplices_(simplex_log.begin(),
                 simplex_log.begin() + std::clamp<std::int32_t>(simplex_count, 0, step_log_size)),
      step_count_(step_count),
      simplex_count_(simplex_count),
      stop_(log_stop),
      counts_(log_counts) {}

void saved_log::restore() const {
    clear_step_log();
    std::copy(records_.begin(), records_.end(), step_log.begin());
    std::copy(counts_of_records_.begin(), counts_of_records_.end(), step_counts.begin());
    std::copy(simplices_.begin(), simplices_.end(), simplex_log.begin());
    step_count = step_count_;
    simplex_count = simplex_count_;
    log_stop = stop_;
    log_counts = counts_;
}

}  // namespace relieflab
