#include "plot/level_lines_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "resources/translation.h"

namespace contourlab {

namespace {

// Columns solved in one call of level_roots_many and threaded right after,
// while their answers are still in the first-level cache.
constexpr std::size_t sweep_block = 256;

// The walk's first position: one step s beyond the minimum in both coordinates.
void start_walk(const function_descriptor& d, matrix& p, long double step) {
    p.set(1, 1, d.solution.x1 + step);
    p.set(2, 1, d.solution.x2 + step);
    check_float_faults();
}

// One walk step: p moves by `step` along the gradient at p, turned so that
// its x1 part is not negative.
void walk_on(const function_descriptor& d, matrix& p, matrix& g, long double step) {
    d.gradient(p, g);
    if (!(g.get(1, 1) >= 0)) g.scale(-1);
    const long double length = g.norm();
    if (length == 0) throw e_zero_divide();
    g.scale(step / length);
    check_float_faults();
    p.add(g);
    check_float_faults();
}

// The largest value of f on a 33 x 33 lattice over [x_lo, x_hi] x [-half, half],
// with the axes x1 = 0 and x2 = 0 where they cross the region.
long double largest_on_lattice(const function_descriptor& d, long double x_lo, long double x_hi,
                               long double half) {
    constexpr int n = 32;
    matrix p(2, 1);
    long double top = -std::numeric_limits<long double>::infinity();
    const auto at = [&](long double x1, long double x2) {
        p.set(1, 1, x1);
        p.set(2, 1, x2);
        top = std::max(top, d.value(p));
    };
    const auto column = [&](long double x1) {
        for (int j = 0; j <= n; ++j) at(x1, -half + half / n * (2 * j));
        at(x1, 0);
    };
    for (int i = 0; i <= n; ++i) column(x_lo + (x_hi - x_lo) / n * i);
    if (x_lo < 0 && 0 < x_hi) column(0);
    return top;
}

}  // namespace

e_sampling_too_large::e_sampling_too_large(limit which)
    : std::length_error(which == limit::abscissae ? LAB_TR("level lines", "Слишком много точек сетки!")
                        : which == limit::levels
                            ? LAB_TR("level lines", "Слишком много линий уровня!")
                            : LAB_TR("level lines", "Линии уровня не помещаются в памяти!")),
      which_(which) {}

level_lines_builder::level_lines_builder() { invalidate(true); }

level_lines_builder::~level_lines_builder() { clear_lines(); }

void level_lines_builder::invalidate(bool flag) {
    if (!flag) return;
    dirty_ = true;
    clear_lines();
    // The sampling goes with the lines: a fine grid's abscissae are large.
    abscissae_.reset();
    abscissa_count_ = 0;
}

void level_lines_builder::clear_lines() { lines_.clear(); }

bool level_lines_builder::ready() const {
    return area_size_ != 0 && grid_size_ != 0 && level_steps_ != 0 && descriptor_.value &&
           descriptor_.level_roots;
}

void level_lines_builder::set_area_size(long double size) {
    invalidate(dirty_ || size != area_size_);
    area_size_ = size;
}

void level_lines_builder::set_grid_size(std::int32_t size) {
    invalidate(dirty_ || size != grid_size_);
    grid_size_ = size;
}

void level_lines_builder::set_level_steps(std::int32_t steps) {
    invalidate(dirty_ || steps != level_steps_);
    level_steps_ = steps;
}

void level_lines_builder::set_offset(long double x1, long double x2) {
    invalidate(dirty_ || x1 != offset_.x1 || x2 != offset_.x2);
    offset_ = {x1, x2};
}

void level_lines_builder::set_function(const function_descriptor& descriptor) {
    invalidate(true);
    descriptor_ = descriptor;
}

level_lines_builder::sampling level_lines_builder::plan_abscissae() const {
    // The count is formed in reals: grid + 1 and the offset's share may
    // exceed any integer type. A count below one samples nothing.
    long double h = -area_size_ / grid_size_;
    long double count;
    long double first;
    if (descriptor_.traits & trait_mirror_x1) {
        // From 0 leftwards over the left half; the offset, in whole steps
        // (nearest, halves to even), lengthens or shortens the half.
        count = (grid_size_ / 2) + 1.0L + std::nearbyint(offset_.x1 / h);
        first = 0;
    } else {
        count = grid_size_ + 1.0L;
        first = -area_size_ / 2 + offset_.x1;
        h = -h;
    }
    if (!(count >= 1)) count = 0;
    if (count > max_abscissae) throw e_sampling_too_large(e_sampling_too_large::limit::abscissae);
    check_float_faults();
    return {first, h, static_cast<std::size_t>(count)};
}

bool level_lines_builder::fill_abscissae() {
    const sampling plan = plan_abscissae();
    if (abscissa_count_ != plan.count) {
        abscissae_.reset();
        abscissae_ = std::make_unique_for_overwrite<long double[]>(plan.count);
        abscissa_count_ = plan.count;
    }
    if (plan.count == 0) return true;
    // A running sum, so that the abscissae are the ones a stepping sampler meets.
    long double* const x = abscissae_.get();
    x[0] = plan.first;
    for (std::size_t begin = 1; begin < plan.count; begin += columns_per_event) {
        if (begin > 1) {
            handle_pending_events();
            if (cancel_requested_) return false;
        }
        const std::size_t end = std::min(plan.count, begin + columns_per_event);
        for (std::size_t i = begin; i < end; ++i) x[i] = x[i - 1] + plan.step;
    }
    check_float_faults();
    return true;
}

bool level_lines_builder::sweep(long double level, level_line& line) {
    level_solution roots[sweep_block];
    std::size_t since_event = 0;
    for (std::size_t end = abscissa_count_; end > 0;) {
        const std::size_t begin = end > sweep_block ? end - sweep_block : 0;
        const std::span<const long double> xs(abscissae_.get() + begin, end - begin);
        if (descriptor_.level_roots_many) {
            descriptor_.level_roots_many(xs, level, roots);
        } else {
            for (std::size_t i = 0; i < xs.size(); ++i) roots[i] = descriptor_.level_roots(xs[i], level);
        }
        for (std::size_t i = xs.size(); i-- > 0;) line.add_roots(roots[i], xs[i]);
        end = begin;
        since_event += xs.size();
        if (since_event >= columns_per_event && end > 0) {
            since_event = 0;
            handle_pending_events();
            if (cancel_requested_) return false;
        }
    }
    return true;
}

bool level_lines_builder::produce() { return produce_lines(nullptr); }

bool level_lines_builder::produce_lines(const std::function<bool(level_line&)>& completed) {
    cancel_requested_ = false;
    if (!ready()) return false;

    clear_float_faults();
    clear_lines();
    if (!fill_abscissae()) {
        dirty_ = false;  // cancelled before the first level: no lines
        return true;
    }

    const long double step = area_size_ / level_steps_;
    matrix p(2, 1);
    matrix g(2, 1);
    start_walk(descriptor_, p, step);

    const std::size_t columns = abscissa_count_;
    std::size_t bytes = 0;
    std::size_t swept = 0;
    for (;;) {
        const long double level = descriptor_.value(p);
        if (++swept > level_limit_) throw e_sampling_too_large(e_sampling_too_large::limit::levels);
        // Room for every point a sweep and the drawer can add, so that the
        // line never moves in memory while it grows: on a fine grid one
        // such move would copy hundreds of megabytes between two calls of
        // the hook. Pages the line never reaches are never touched.
        auto line = std::make_unique<level_line>(area_size_, level);
        line->reserve_columns(columns);
        handle_pending_events();

        // A cancel in the middle of a level leaves its line incomplete: it is dropped.
        if (!sweep(level, *line)) break;
        check_float_faults();

        if (line->is_empty()) break;
        bytes += sizeof(level_line) + line->get_line(0)->count() * sizeof(plot_point);
        if (bytes > line_memory_limit_) {
            // Lines that do not fit are no use: they are given back at once,
            // with the sampling.
            line.reset();
            invalidate(true);
            throw e_sampling_too_large(e_sampling_too_large::limit::line_memory);
        }
        lines_.push_back(std::move(line));
        if (completed && !completed(*lines_.back())) break;
        if (cancel_requested_) break;

        walk_on(descriptor_, p, g, step);
    }
    dirty_ = false;
    return true;
}

level_lines_builder::size level_lines_builder::measure(std::size_t level_limit) const {
    if (!ready()) return {};
    clear_float_faults();
    const sampling plan = plan_abscissae();
    size result{plan.count, 0};

    // Nothing sampled: the first level has no root and ends the walk.
    long double top = -std::numeric_limits<long double>::infinity();
    if (plan.count > 0) {
        const long double last = plan.first + plan.step * static_cast<long double>(plan.count - 1);
        try {
            top = largest_on_lattice(descriptor_, std::min(plan.first, last), std::max(plan.first, last),
                                     area_size_ / 2);
        } catch (const e_float&) {
            // Values beyond the extended range: no bound from the region.
            top = std::numeric_limits<long double>::infinity();
        }
    }

    const long double step = area_size_ / level_steps_;
    matrix p(2, 1);
    matrix g(2, 1);
    try {
        start_walk(descriptor_, p, step);
        for (;;) {
            const long double level = descriptor_.value(p);
            if (++result.levels > level_limit) {
                result.levels = level_limit + 1;
                break;
            }
            if (!(level <= top)) break;
            walk_on(descriptor_, p, g, step);
        }
    } catch (const e_float&) {
        // `produce` fails at the same place, after sweeping the levels counted.
    }
    clear_float_faults();
    return result;
}

}  // namespace contourlab
