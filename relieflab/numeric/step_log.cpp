#include "numeric/step_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/constraints.h"
#include "numeric/problem.h"

namespace relieflab {

std::array<step_record, step_log_size> step_log;
std::int32_t step_count = 0;
std::array<eval_counts, step_log_size> step_counts;
std::array<simplex, step_log_size> simplex_log;
std::int32_t simplex_count = 0;
run_stop log_stop = run_stop::none;
eval_counts log_counts;

void clear_step_log() {
    step_log.fill(step_record{});
    std::fill(step_counts.begin(),
              step_counts.begin() + std::clamp<std::int32_t>(step_count + 1, 1, step_log_size),
              eval_counts{});
    step_count = 0;
    simplex_count = 0;
    log_stop = run_stop::none;
    log_counts = {};
    eval_counter = {};
}

step_record& step_record_at(std::int32_t index) {
    static step_record scratch;
    if (index < 0 || index >= step_log_size) return scratch;
    return step_log[static_cast<std::size_t>(index)];
}

eval_counts& step_counts_at(std::int32_t index) {
    static eval_counts scratch;
    if (index < 0 || index >= step_log_size) return scratch;
    return step_counts[static_cast<std::size_t>(index)];
}

void log_step(const fixed_vector& x, double grad_norm) {
    step_record& r = step_record_at(step_count);
    r.x1 = x(1);
    r.x2 = x(2);
    {
        const uncounted_evaluations shown;
        r.f = target_value(x);
    }
    r.grad_norm = grad_norm;
    step_counts_at(step_count) = eval_counter;
}

namespace {

using extended = long double;  // the quotients and step products

// trunc(q) for a quotient that sets a walk length. NaN, negative and
// infinite quotients (a step of 0, whose walk would stand still) give no
// walk; huge ones are capped at the largest 32-bit count.
std::int64_t walk_length(extended q) {
    constexpr extended cap = std::numeric_limits<std::int32_t>::max();
    if (!(q >= 0) || std::isinf(q)) return 0;
    if (q >= cap) return static_cast<std::int64_t>(cap);
    return static_cast<std::int64_t>(q);
}

// The walk lengths of the sequential search (its points) and of the uniform
// search (its coarse points) for step h on [a, b].
std::int64_t sequential_points(extended h, extended a, extended b) { return walk_length((b - a) / h); }
std::int64_t coarse_points(extended h, extended a, extended b) { return walk_length((b - a) / (h * 10)); }

fixed_vector trial(const fixed_vector& x, const fixed_vector& d, extended t) {
    const fixed_vector step = vec_scale(d, static_cast<double>(t));
    return constraint_flags != 0 ? add_packed(x, step) : vec_add(x, step);
}

// The value the walking searches compare.
double walk_value(const fixed_vector& y) {
    return constraint_flags != 0 ? lagrange_residual(y) : target_value(y);
}

// The walk y_i = x + (i h scale) d for i = first..last, each point compared
// with the one before it (the first with x itself): the index before the
// first rise of the value, or `never` when the walk does not rise. A walk
// longer than max_walk_points stops after that many points and, seeing no
// rise, returns its last index.
std::int64_t last_before_rise(const fixed_vector& x, const fixed_vector& d, extended h, extended scale,
                              std::int64_t first, std::int64_t last, std::int64_t never) {
    fixed_vector y = x;
    if (last - first >= max_walk_points) {
        last = first + max_walk_points - 1;
        never = last;
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const double f0 = walk_value(y);
        y = trial(x, d, i * h * scale);
        const double f1 = walk_value(y);
        if (f1 > f0) return i - 1;
    }
    return never;
}

double sequential_search(const fixed_vector& x, const fixed_vector& d, extended h, extended a, extended b) {
    const std::int64_t n = sequential_points(h, a, b);
    std::int64_t best = last_before_rise(x, d, h, 1, 1, n, n);
    if (best == 0) best = 1;
    return static_cast<double>(best * h);
}

double uniform_search(const fixed_vector& x, const fixed_vector& d, extended h, extended a, extended b) {
    // Coarse steps of 10 h find where the value rises, fine steps of h then
    // walk from x over that stretch again.
    const std::int64_t coarse = coarse_points(h, a, b);
    const std::int64_t rise = last_before_rise(x, d, h, 10, 1, coarse, -1);
    const std::int64_t m = rise < 0 ? coarse : rise * 10;
    std::int64_t best = last_before_rise(x, d, h, 1, m, 10 * m, 0);
    if (best == 0) best = 1;
    return static_cast<double>(best * h);
}

double dichotomy(const fixed_vector& x, const fixed_vector& d, double delta, double a, double b) {
    while (std::fabs(a - b) >= delta) {
        const double m = (a + b) / 2;
        // A tolerance the interval cannot reach (0 or below, or under the
        // spacing of the numbers) ends the halving once it stops shrinking.
        if (m == a || m == b) break;
        const double f1 = target_value(trial(x, d, extended(m) - delta));
        const double f2 = target_value(trial(x, d, extended(m) + delta));
        if (f1 < f2) b = m;
        else a = m;
    }
    return (a + b) / 2;
}

// The most points the search compares on [0, 1] with step h.
std::int64_t worst_walk(std::uint8_t kind, extended h) {
    if (kind == 0) return sequential_points(h, 0, 1);
    const std::int64_t coarse = coarse_points(h, 0, 1);
    // The fine walk runs from M to 10 M, M = 10 (i - 1) for a rise at coarse
    // point i, or M = coarse points when there is none.
    const std::int64_t m = std::max<std::int64_t>(10 * (coarse - 1), coarse);
    return coarse + 9 * m + 1;
}

}  // namespace

std::string line_step_problem(std::uint8_t kind, double step) {
    if (!(step > 0) || std::isinf(step))
        return core_text("relieflab::Messages", "шаг должен быть положительным числом");
    if (kind > 1 || worst_walk(kind, step) <= max_walk_points) return {};
    char minimum[32];
    char* end = std::to_chars(minimum, minimum + sizeof minimum, min_walk_step[kind]).ptr;
    return fill_text(
        core_text("relieflab::Messages",
                  "шаг слишком мал: поиск проверял бы больше %1 точек; нужен шаг не меньше %2"),
        {std::to_string(max_walk_points), std::string_view(minimum, std::size_t(end - minimum))});
}

double line_search(fixed_vector x, fixed_vector d, std::uint8_t kind, double a, double b) {
    if (kind > 2) return 0.0;
    const extended h = line_search_step[kind];
    switch (kind) {
        case 0: return sequential_search(x, d, h, a, b);
        case 1: return uniform_search(x, d, h, a, b);
        default: return dichotomy(x, d, line_search_step[kind], a, b);
    }
}

}  // namespace relieflab
