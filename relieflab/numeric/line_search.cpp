#include "numeric/line_search.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/texts.h"

namespace relieflab {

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

fixed_vector trial(const objective& f, const fixed_vector& x, const fixed_vector& d, extended t) {
    const fixed_vector step = vec_scale(d, static_cast<double>(t));
    return f.constrained() ? add_packed(f.layout, x, step) : vec_add(x, step);
}

// The value the walking searches compare.
double walk_value(const objective& f, const fixed_vector& y) {
    return f.constrained() ? lagrange_residual(f, y) : target_value(f.problem, y, f.counts);
}

// The walk y_i = x + (i h scale) d for i = first..last, each point compared
// with the one before it (the first with x itself): the index before the
// first rise of the value, or `never` when the walk does not rise. A walk
// longer than max_walk_points stops after that many points and, seeing no
// rise, returns its last index.
std::int64_t last_before_rise(const objective& f, const fixed_vector& x, const fixed_vector& d, extended h,
                              extended scale, std::int64_t first, std::int64_t last, std::int64_t never) {
    fixed_vector y = x;
    if (last - first >= max_walk_points) {
        last = first + max_walk_points - 1;
        never = last;
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const double f0 = walk_value(f, y);
        y = trial(f, x, d, i * h * scale);
        const double f1 = walk_value(f, y);
        if (f1 > f0) return i - 1;
    }
    return never;
}

double sequential_search(const objective& f, const fixed_vector& x, const fixed_vector& d, extended h,
                         extended a, extended b) {
    const std::int64_t n = sequential_points(h, a, b);
    std::int64_t best = last_before_rise(f, x, d, h, 1, 1, n, n);
    if (best == 0) best = 1;
    return static_cast<double>(best * h);
}

double uniform_search(const objective& f, const fixed_vector& x, const fixed_vector& d, extended h,
                      extended a, extended b) {
    // Coarse steps of 10 h find where the value rises, fine steps of h then
    // walk from x over that stretch again.
    const std::int64_t coarse = coarse_points(h, a, b);
    const std::int64_t rise = last_before_rise(f, x, d, h, 10, 1, coarse, -1);
    const std::int64_t m = rise < 0 ? coarse : rise * 10;
    std::int64_t best = last_before_rise(f, x, d, h, 1, m, 10 * m, 0);
    if (best == 0) best = 1;
    return static_cast<double>(best * h);
}

double dichotomy(const objective& f, const fixed_vector& x, const fixed_vector& d, double delta, double a,
                 double b) {
    while (std::fabs(a - b) >= delta) {
        const double m = (a + b) / 2;
        // A tolerance the interval cannot reach (0 or below, or under the
        // spacing of the numbers) ends the halving once it stops shrinking.
        if (m == a || m == b) break;
        const double f1 = target_value(f.problem, trial(f, x, d, extended(m) - delta), f.counts);
        const double f2 = target_value(f.problem, trial(f, x, d, extended(m) + delta), f.counts);
        if (f1 < f2) b = m;
        else a = m;
    }
    return (a + b) / 2;
}

}  // namespace

line_step_fault check_line_step(line_search_kind kind, double step) {
    if (!(step > 0) || std::isinf(step)) return line_step_fault::not_positive;
    const bool walks = kind == line_search_kind::sequential || kind == line_search_kind::uniform;
    if (walks && step < min_walk_step[row_of(kind)]) return line_step_fault::too_small;
    return line_step_fault::none;
}

std::string line_step_problem(line_search_kind kind, double step, char decimal_point) {
    switch (check_line_step(kind, step)) {
        case line_step_fault::none: return {};
        case line_step_fault::not_positive:
            return core_text("relieflab::Messages", "шаг должен быть положительным числом");
        case line_step_fault::too_small: break;
    }
    char minimum[32];
    char* end = std::to_chars(minimum, minimum + sizeof minimum, min_walk_step[row_of(kind)],
                              std::chars_format::fixed)
                    .ptr;
    std::replace(minimum, end, '.', decimal_point);
    return fill_text(
        core_text("relieflab::Messages",
                  "шаг слишком мал: поиск проверял бы больше %1 точек; нужен шаг не меньше %2"),
        {std::to_string(max_walk_points), std::string_view(minimum, std::size_t(end - minimum))});
}

double line_search(const objective& f, const fixed_vector& x, const fixed_vector& d, double a, double b) {
    const line_search_kind kind = f.problem.line_search;
    if (row_of(kind) >= line_search_count) return 0.0;
    const double step = f.problem.line_search_step();
    const extended h = step;
    switch (kind) {
        case line_search_kind::sequential: return sequential_search(f, x, d, h, a, b);
        case line_search_kind::uniform: return uniform_search(f, x, d, h, a, b);
        case line_search_kind::dichotomy: return dichotomy(f, x, d, step, a, b);
    }
    return 0.0;
}

}  // namespace relieflab
