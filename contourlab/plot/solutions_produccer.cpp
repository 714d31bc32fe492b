/*
 * Samples level lines of a two-variable function over a square area. Each setter drops the stored
 * lines and marks the state dirty when its value changes, or whenever the state is already dirty.
 * produce first lays out the abscissae once. It then walks from the solution point along the
 * gradient, taking one level per step, and builds a hyper_surface from the roots at each abscissa.
 * It stops at the first level that yields no roots, and clears dirty_ only after a full or
 * cancelled run.
 */
#include "plot/solutions_produccer.h"

#include <algorithm>
#include <cmath>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"

namespace contourlab {

e_sampling_too_large::e_sampling_too_large(limit which)
    : std::length_error(which == limit::abscissae ? "Слишком много точек сетки!"
                                                   : "Линии уровня не помещаются в памяти!"),
      which_(which) {}

// Starts dirty with no lines.
solutions_produccer::solutions_produccer() { invalidate(true); }

solutions_produccer::~solutions_produccer() { clear_lines(); }

void solutions_produccer::invalidate(bool flag) {
    if (!flag) return;
    dirty_ = true;
    clear_lines();
}

void solutions_produccer::clear_lines() { lines_.clear(); }

bool solutions_produccer::ready() const {
    // The gradient callback is not part of this test.
    return area_size_ != 0 && grid_size_ != 0 && level_steps_ != 0 && descriptor_.value &&
           descriptor_.level_roots;
}

void solutions_produccer::set_area_size(long double size) {
    invalidate(dirty_ || size != area_size_);
    area_size_ = size;
}

void solutions_produccer::set_grid_size(std::int32_t size) {
    invalidate(dirty_ || size != grid_size_);
    grid_size_ = size;
}

void solutions_produccer::set_level_steps(std::int32_t steps) {
    invalidate(dirty_ || steps != level_steps_);
    level_steps_ = steps;
}

void solutions_produccer::set_offset(long double x1, long double x2) {
    invalidate(dirty_ || x1 != offset_.x1 || x2 != offset_.x2);
    offset_ = {x1, x2};
}

void solutions_produccer::set_function(const function_descriptor& descriptor) {
    invalidate(true);
    descriptor_ = descriptor;
}

void solutions_produccer::fill_abscissae() {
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
        // Example: area 10, grid 20 and offset 0 give 21 points from -5 to 5 in steps of 0.5.
        count = grid_size_ + 1.0L;
        first = -area_size_ / 2 + offset_.x1;
        h = -h;
    }
    // The negated test also maps a NaN count to zero.
    if (!(count >= 1)) count = 0;
    // Throws before resize, so no oversized array is allocated.
    if (count > max_abscissae) throw e_sampling_too_large(e_sampling_too_large::limit::abscissae);
    check_float_faults();

    abscissae_.resize(static_cast<std::size_t>(count));
    if (abscissae_.empty()) return;
    // A running sum, so that the abscissae are the ones a stepping sampler meets.
    abscissae_[0] = first;
    for (std::size_t i = 1; i < abscissae_.size(); ++i) abscissae_[i] = abscissae_[i - 1] + h;
    check_float_faults();
}

void solutions_produccer::sweep_roots(long double level) {
    roots_.resize(abscissae_.size());
    // When the descriptor supplies a batch callback, it fills all roots in one call.
    if (descriptor_.level_roots_many) {
        descriptor_.level_roots_many(abscissae_, level, roots_.data());
    } else {
        for (std::size_t i = 0; i < abscissae_.size(); ++i) roots_[i] = descriptor_.level_roots(abscissae_[i], level);
    }
}

bool solutions_produccer::produce() {
    // Reset on entry, so a cancel requested before this call does not stop the run.
    cancel_requested_ = false;
    if (!ready()) return false;

    clear_float_faults();
    fill_abscissae();
    clear_lines();

    const long double step = area_size_ / level_steps_;
    matrix p(2, 1);
    matrix g(2, 1);
    p.set(1, 1, descriptor_.solution.x1 + step);
    p.set(2, 1, descriptor_.solution.x2 + step);
    check_float_faults();

    const std::size_t columns = abscissae_.size();
    std::size_t bytes = 0;
    for (;;) {
        const long double level = descriptor_.value(p);
        auto line = std::make_unique<hyper_surface>(area_size_, level);
        // The column reservation is capped at 65536.
        line->reserve_columns(std::min<std::size_t>(columns, std::size_t{1} << 16));
        handle_pending_events();

        sweep_roots(level);
        // Columns are fed from the last abscissa to the first; with zero columns, the
        // post-decrement test ends the loop at once.
        for (std::size_t i = columns; i-- > 0;) line->add_roots(roots_[i], abscissae_[i]);
        check_float_faults();

        // A level with no roots ends the walk, and its empty line is discarded.
        if (line->is_empty()) break;
        // Each kept line counts as its object plus the point capacity of its first chain.
        bytes += sizeof(hyper_surface) + line->get_line(0)->capacity() * sizeof(plot_point);
        // The line that crosses the limit is dropped, earlier lines stay in lines_, and dirty_
        // stays true.
        if (bytes > max_line_bytes) throw e_sampling_too_large(e_sampling_too_large::limit::line_memory);
        lines_.push_back(std::move(line));
        // A cancel keeps the line just built, and produce still returns true.
        if (cancel_requested_) break;

        // One walk step of length `step` along the gradient, turned so that
        // its x1 part is not negative.
        descriptor_.gradient(p, g);
        // The negated test also flips a NaN component. For example, (-3, 4) becomes (3, -4).
        if (!(g.get(1, 1) >= 0)) g.scale(-1);
        const long double length = g.norm();
        if (length == 0) throw e_zero_divide();
        // After scaling, the step has norm `step`.
        g.scale(step / length);
        check_float_faults();
        p.add(g);
        check_float_faults();
    }
    dirty_ = false;
    return true;
}

}  // namespace contourlab
