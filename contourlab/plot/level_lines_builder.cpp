#include "plot/level_lines_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// The least and the largest value of f on a 33 x 33 lattice over
// [x_lo, x_hi] x [c2 - half, c2 + half], with the axes x1 = 0 and x2 = 0
// where they cross the region.
struct value_range {
    long double least = std::numeric_limits<long double>::infinity();
    long double largest = -std::numeric_limits<long double>::infinity();
};
value_range range_on_lattice(const function_descriptor& d, long double x_lo, long double x_hi, long double c2,
                             long double half) {
    constexpr int n = 32;
    matrix p(2, 1);
    value_range r;
    const auto at = [&](long double x1, long double x2) {
        p.set(1, 1, x1);
        p.set(2, 1, x2);
        const long double v = d.value(p);
        r.least = std::min(r.least, v);
        r.largest = std::max(r.largest, v);
    };
    const bool crosses_x1_axis = c2 - half < 0 && 0 < c2 + half;
    const auto column = [&](long double x1) {
        // With c2 = 0 the lattice's heights are -half + half / n * 2j as such.
        for (int j = 0; j <= n; ++j) at(x1, c2 + (-half + half / n * (2 * j)));
        if (crosses_x1_axis || c2 == 0) at(x1, 0);
    };
    for (int i = 0; i <= n; ++i) column(x_lo + (x_hi - x_lo) / n * i);
    if (x_lo < 0 && 0 < x_hi) column(0);
    return r;
}

}  // namespace

e_sampling_too_large::e_sampling_too_large(limit which)
    : std::length_error(which == limit::abscissae ? LAB_TR("level lines", "Слишком много точек сетки!")
                        : which == limit::levels
                            ? LAB_TR("level lines", "Слишком много линий уровня!")
                            : LAB_TR("level lines", "Линии уровня не помещаются в памяти!")),
      which_(which) {}

namespace {

// The lines of one computation take a few megabytes at the usual settings,
// and a zoom or a pan frees them and takes them again at once. By default
// the C library maps each line's block from the system and gives it back
// on release, so every recomputation faults in and clears every page again,
// which costs as much as computing the roots. Blocks up to line_heap_limit
// come from the heap instead, and the heap keeps what is freed up to twice
// that at its top; larger blocks, a fine grid's, are still mapped and given
// back at once.
constexpr int line_heap_limit = 32 << 20;

void keep_line_memory_at_hand() {
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, line_heap_limit);
        mallopt(M_TRIM_THRESHOLD, 2 * line_heap_limit);
        return true;
    }();
    (void)once;
#endif
}

}  // namespace

level_lines_builder::level_lines_builder() {
    keep_line_memory_at_hand();
    invalidate(true);
}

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

void level_lines_builder::release_sampling() {
    abscissae_.reset();
    abscissa_count_ = 0;
}

std::size_t level_lines_builder::line_bytes() const {
    std::size_t bytes = 0;
    for (const auto& line : lines_)
        bytes += sizeof(level_line) + line->get_line(0)->count() * sizeof(plot_point);
    return bytes;
}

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

void level_lines_builder::set_centre(long double x1, long double x2) {
    invalidate(dirty_ || x1 != centre_.x1 || x2 != centre_.x2);
    centre_ = {x1, x2};
}

void level_lines_builder::set_spacing(level_spacing spacing) {
    invalidate(dirty_ || spacing != spacing_);
    spacing_ = spacing;
}

void level_lines_builder::set_path_levels(std::vector<long double> levels) {
    invalidate(dirty_ || (spacing_ == level_spacing::path && levels != path_levels_));
    path_levels_ = std::move(levels);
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
    if ((descriptor_.traits & trait_mirror_x1) && centre_.x1 == 0) {
        // From 0 leftwards over the left half; the offset, in whole steps
        // (nearest, halves to even), lengthens or shortens the half.
        count = (grid_size_ / 2) + 1.0L + std::nearbyint(offset_.x1 / h);
        first = 0;
    } else if (descriptor_.traits & trait_mirror_x1) {
        // The mirror image of the region on the left of x1 = 0: from 0 (or
        // from the region's image nearest to it) leftwards to its far side.
        const long double near = std::fabs(centre_.x1) - area_size_ / 2;
        const long double far = std::fabs(centre_.x1) + area_size_ / 2;
        first = near > 0 ? -near : 0;
        count = std::floor((far + first) / -h) + 1.0L + std::nearbyint(offset_.x1 / h);
    } else {
        count = grid_size_ + 1.0L;
        first = -area_size_ / 2 + offset_.x1 + centre_.x1;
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

std::unique_ptr<level_line> level_lines_builder::new_line(long double level) const {
    // Room for every point a sweep and the drawer can add, so that the line
    // never moves in memory while it grows: on a fine grid one such move
    // would copy hundreds of megabytes between two calls of the hook. Pages
    // the line never reaches are never touched.
    auto line = std::make_unique<level_line>(area_size_, level, centre_.x2,
                                             (descriptor_.traits & trait_mirror_x2) != 0);
    line->reserve_columns(abscissa_count_);
    return line;
}

void level_lines_builder::keep_line(std::unique_ptr<level_line> line, std::size_t& bytes) {
    bytes += sizeof(level_line) + line->get_line(0)->count() * sizeof(plot_point);
    if (bytes > line_memory_limit_) {
        // Lines that do not fit are no use: they are given back at once,
        // with the sampling.
        line.reset();
        invalidate(true);
        throw e_sampling_too_large(e_sampling_too_large::limit::line_memory);
    }
    lines_.push_back(std::move(line));
}

bool level_lines_builder::produce_lines(const std::function<bool(level_line&)>& completed) {
    cancel_requested_ = false;
    if (!ready()) return false;

    clear_float_faults();
    clear_lines();
    if (!fill_abscissae()) {
        dirty_ = false;  // cancelled before the first level: no lines
        return true;
    }
    if (spacing_ != level_spacing::walk) {
        produce_listed(completed);
        dirty_ = false;
        return true;
    }

    const long double step = area_size_ / level_steps_;
    matrix p(2, 1);
    matrix g(2, 1);
    start_walk(descriptor_, p, step);

    std::size_t bytes = 0;
    std::size_t swept = 0;
    for (;;) {
        const long double level = descriptor_.value(p);
        if (++swept > level_limit_) throw e_sampling_too_large(e_sampling_too_large::limit::levels);
        auto line = new_line(level);
        handle_pending_events();

        // A cancel in the middle of a level leaves its line incomplete: it is dropped.
        if (!sweep(level, *line)) break;
        check_float_faults();

        if (line->is_empty()) break;
        keep_line(std::move(line), bytes);
        if (completed && !completed(*lines_.back())) break;
        if (cancel_requested_) break;

        walk_on(descriptor_, p, g, step);
    }
    dirty_ = false;
    return true;
}

void level_lines_builder::produce_listed(const std::function<bool(level_line&)>& completed) {
    const std::vector<long double> levels = listed_levels();
    if (levels.size() > level_limit_) throw e_sampling_too_large(e_sampling_too_large::limit::levels);
    std::size_t bytes = 0;
    for (const long double level : levels) {
        auto line = new_line(level);
        handle_pending_events();
        if (cancel_requested_ || !sweep(level, *line)) return;
        check_float_faults();
        if (line->is_empty()) continue;
        keep_line(std::move(line), bytes);
        if (completed && !completed(*lines_.back())) return;
        if (cancel_requested_) return;
    }
}

std::vector<long double> level_lines_builder::listed_levels() const {
    std::vector<long double> levels;
    if (!ready() || spacing_ == level_spacing::walk) return levels;
    if (spacing_ == level_spacing::path) {
        for (const long double v : path_levels_)
            if (std::isfinite(v)) levels.push_back(v);
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        if (levels.size() > max_path_levels) {
            // Evenly by rank, the lowest and the highest among them.
            std::vector<long double> picked(max_path_levels);
            const std::size_t last = levels.size() - 1;
            for (std::size_t k = 0; k < max_path_levels; ++k)
                picked[k] = levels[k * last / (max_path_levels - 1)];
            levels = std::move(picked);
        }
        return levels;
    }
    // Logarithmic in F - F*.
    matrix s(2, 1);
    s.set(1, 1, descriptor_.solution.x1);
    s.set(2, 1, descriptor_.solution.x2);
    clear_float_faults();
    const long double lowest = descriptor_.value(s);
    const long double half = area_size_ / 2;
    const value_range r = range_on_lattice(descriptor_, centre_.x1 - half + offset_.x1,
                                           centre_.x1 + half + offset_.x1, centre_.x2, half);
    check_float_faults();
    const long double b = r.largest - lowest;
    if (!(b > 0) || !std::isfinite(b)) return levels;
    // With the minimiser in the region the least value there is F* itself;
    // the lattice would only see the value at its nearest node.
    const bool minimum_inside = std::fabs(descriptor_.solution.x1 - (centre_.x1 + offset_.x1)) <= half &&
                                std::fabs(descriptor_.solution.x2 - centre_.x2) <= half;
    const long double a = minimum_inside ? b * 1e-8L : std::max(r.least - lowest, b * 1e-8L);
    const long double lg_a = std::log10(a), lg_b = std::log10(b);
    const int k = std::abs(level_steps_);
    for (int i = 0; i < k; ++i) {
        const long double share = (i + 0.5L) / k;
        levels.push_back(lowest + std::pow(10.0L, lg_a + (lg_b - lg_a) * share));
    }
    check_float_faults();
    return levels;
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
            top = range_on_lattice(descriptor_, std::min(plan.first, last), std::max(plan.first, last),
                                   centre_.x2, area_size_ / 2)
                      .largest;
        } catch (const e_float&) {
            // Values beyond the extended range: no bound from the region.
            top = std::numeric_limits<long double>::infinity();
        }
    }

    if (spacing_ != level_spacing::walk) {
        try {
            result.levels = listed_levels().size();
        } catch (const e_float&) {
            result.levels = 0;
        }
        if (result.levels > level_limit) result.levels = level_limit + 1;
        clear_float_faults();
        return result;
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
