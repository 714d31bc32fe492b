#pragma once
// Level lines of a function over a square region, by exact root finding.
//
// The region is a square of side `area_size` about its centre (c1, c2),
// (0, 0) unless set, moved by `offset`. It is sampled at `grid_size` + 1
// abscissae x1 (a running sum of the step area_size / grid_size); when the
// function is mirror-symmetric in x1 only the left half, from 0 leftwards,
// is sampled and the drawer mirrors. About a centre with c1 != 0 that half
// reaches to -(|c1| + area_size / 2), and when the region does not reach
// x1 = 0 only the mirror image of the region is sampled, from
// -(|c1| - area_size / 2) on.
//
// The levels are spaced evenly in distance, not in value: with the walk step
// s = area_size / level_steps the walk starts at P = minimum + (s, s) and
// moves by s along the gradient, turned so that its x1 part is not negative;
// each position gives the level L = f(P). For each level the abscissae are
// swept from the last to the first, the roots x2 of f(x1, x2) = L come from
// the function's closed-form `level_roots`, and a level_line threads them
// into one chain. The walk ends at the first level whose line has no root
// within the region (|x2| <= area_size / 2), or when a cancel was requested.
//
// That walk is the default spacing. Two more spacings sweep a list of levels
// fixed before the sweep, innermost first, and keep every line that
// crosses the region (a level whose line misses it is skipped, not the end):
//   logarithmic: level_steps levels F* + d_k, with the d_k spaced evenly in
//     lg d between a = max(m - F*, 1e-8 (M - F*)) and b = M - F*, at the
//     middles of level_steps equal parts (m and M the least and largest
//     values on a lattice over the region, F* the value at the minimum; m
//     is F* when the minimiser lies in the region):
//     where F rises by orders of magnitude (a valley) every order gets lines;
//   path: the values given by set_path_levels (the values of a run's
//     points), sorted, without repeats, at most max_path_levels of them
//     (evenly picked by rank, the lowest and the highest kept).
//
// The computation is headless; once per level, and within a level after
// every `columns_per_event` columns, it calls the pending-events hook,
// through which a window lets its cancel button set the cancel flag. So the
// work between two calls is bounded whatever the grid.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "algebra/float_faults.h"
#include "functions/objective_function.h"
#include "plot/level_line.h"

namespace contourlab {

// Raised by `produce` when the settings ask for more samples or line points
// than it will hold in memory (see the limits of level_lines_builder).
class e_sampling_too_large : public std::length_error {
public:
    enum class limit { abscissae, line_memory, levels };
    explicit e_sampling_too_large(limit which);
    limit which() const { return which_; }

private:
    limit which_;
};

// How the levels are chosen (see above).
enum class level_spacing { walk, logarithmic, path };

class level_lines_builder {
public:
    // The path spacing sweeps at most this many levels.
    static constexpr std::size_t max_path_levels = 256;

    // At most this many abscissae are sampled (256 MiB of reals) ...
    static constexpr std::size_t max_abscissae = std::size_t{1} << 24;
    // ... and the points of all lines together take at most this many bytes
    // (2 GiB).
    static constexpr std::size_t max_line_bytes = std::size_t{1} << 31;
    // Within a level the pending-events hook is called after every this many
    // columns (a few milliseconds of work).
    static constexpr std::size_t columns_per_event = std::size_t{1} << 15;

    // The size of a computation at the present settings, found without
    // sweeping: `produce` would sample `abscissae` columns per level, and its
    // walk ends at the latest with the first level above the largest value
    // the function takes on a lattice over the sampled region (a level above
    // every value has no root there). `levels` counts the levels swept, that
    // last one included; when the walk would go beyond the limit given to
    // `measure`, levels = limit + 1. A walk that faults ends the count where
    // `produce` would fail.
    struct size {
        std::size_t abscissae = 0;
        std::size_t levels = 0;
    };

    level_lines_builder();
    level_lines_builder(const level_lines_builder&) = delete;
    level_lines_builder& operator=(const level_lines_builder&) = delete;
    virtual ~level_lines_builder();

    // With flag true: the lines are stale and are freed at once.
    virtual void invalidate(bool flag);
    // Frees every line.
    virtual void clear_lines();
    // Computes `lines`; false (and nothing changed) when not `ready`. The
    // lines found before a cancel stay and count as current; a level whose
    // sweep a cancel interrupts is dropped. Throws e_unhandled_root_count,
    // e_function_description, e_float (a zero gradient on the walk is an
    // e_zero_divide) or e_sampling_too_large; the lines computed so far then
    // stay (except when they outgrow their memory limit: they are freed with
    // the abscissae) and the result stays stale.
    virtual bool produce();
    // A size, a grid and a step count other than 0, and a function.
    virtual bool ready() const;

    // Setters: a changed value makes the lines stale (and frees them).
    void set_area_size(long double size);
    void set_grid_size(std::int32_t size);
    void set_level_steps(std::int32_t steps);
    void set_offset(long double x1, long double x2);
    // The region's centre; the region of the program's settings lies about
    // (0, 0).
    void set_centre(long double x1, long double x2);
    void set_spacing(level_spacing spacing);
    // The values the path spacing draws lines at (in any order); stale
    // lines when the spacing is `path` and they differ.
    void set_path_levels(std::vector<long double> levels);
    // Always makes the lines stale; the descriptor is copied.
    void set_function(const function_descriptor& descriptor);
    // At most this many levels are swept (the default: no limit); a walk
    // that goes on makes `produce` throw e_sampling_too_large. Does not
    // make the lines stale.
    void set_level_limit(std::size_t levels) { level_limit_ = levels; }
    // The points of all lines take at most this many bytes (the default:
    // max_line_bytes); more makes `produce` throw e_sampling_too_large.
    void set_line_memory_limit(std::size_t bytes) { line_memory_limit_ = bytes; }

    // See `size`; {0, 0} when not `ready`. Throws what `produce` throws for
    // too many abscissae and for faults of the function on the lattice.
    size measure(std::size_t level_limit) const;

    long double area_size() const { return area_size_; }
    std::int32_t grid_size() const { return grid_size_; }
    std::int32_t level_steps() const { return level_steps_; }
    point2 offset() const { return offset_; }
    point2 centre() const { return centre_; }
    level_spacing spacing() const { return spacing_; }
    // The levels a listed spacing sweeps, innermost first (empty for the
    // walk and when not `ready`). Throws e_float when the function cannot be
    // evaluated at its minimum or on the lattice.
    std::vector<long double> listed_levels() const;
    bool dirty() const { return dirty_; }
    const function_descriptor& descriptor() const { return descriptor_; }

    // The sampled abscissae of the last `produce`; freed with the lines.
    std::span<const long double> abscissae() const { return {abscissae_.get(), abscissa_count_}; }
    // The computed lines, innermost level first; each has at least one root
    // within the region.
    const std::vector<std::unique_ptr<level_line>>& lines() const { return lines_; }

    // Gives the sampled abscissae back (the lines stay current); the next
    // `produce` samples again.
    void release_sampling();
    // The bytes the points of all lines take.
    std::size_t line_bytes() const;

    // Cancelling: `produce` (and the drawer's rendering) clears the flag when
    // it starts and stops at its next check once it is set. A cancel dialog
    // may hold the reference while the computation runs.
    bool& cancel_flag() { return cancel_requested_; }
    bool cancel_requested() const { return cancel_requested_; }
    void request_cancel() { cancel_requested_ = true; }

    // Called once per level and after every `columns_per_event` columns of
    // a level (and by the drawer while it draws) so that a window can handle
    // its pending events; empty by default. The hook must not change the
    // settings, the function or the lines.
    void set_pending_events_hook(std::function<void()> hook) { pending_events_ = std::move(hook); }

protected:
    // `produce`, calling `completed` with every line as soon as it has been
    // added to `lines`; when it returns false the walk ends there, as after
    // a cancel. Null: `produce` itself.
    bool produce_lines(const std::function<bool(level_line&)>& completed);

    // Whatever the window runs in between may leave floating-point flags
    // raised by code that is not ours; they must not fail our next check.
    void handle_pending_events() {
        if (!pending_events_) return;
        pending_events_();
        clear_float_faults();
    }

private:
    // The sampling of the settings: `count` abscissae from `first` by `step`.
    struct sampling {
        long double first = 0;
        long double step = 0;
        std::size_t count = 0;
    };
    sampling plan_abscissae() const;
    // false when a cancel came in while a long sampling was filled.
    bool fill_abscissae();
    // Threads the roots of every abscissa, from the last to the first, into
    // line, a block of columns at a time; false when a cancel came in
    // between (the line is then incomplete).
    bool sweep(long double level, level_line& line);
    // A new empty line of `level` over the region, with room for a sweep.
    std::unique_ptr<level_line> new_line(long double level) const;
    // Adds a finished line to `lines`, within the memory limit; `bytes`
    // counts the lines so far.
    void keep_line(std::unique_ptr<level_line> line, std::size_t& bytes);
    // The listed spacings' part of produce_lines.
    void produce_listed(const std::function<bool(level_line&)>& completed);

    long double area_size_ = 0;
    std::int32_t grid_size_ = 0;
    std::int32_t level_steps_ = 0;
    point2 offset_;
    point2 centre_;
    level_spacing spacing_ = level_spacing::walk;
    std::vector<long double> path_levels_;
    bool dirty_ = true;
    function_descriptor descriptor_;
    std::unique_ptr<long double[]> abscissae_;
    std::size_t abscissa_count_ = 0;
    std::vector<std::unique_ptr<level_line>> lines_;
    std::size_t level_limit_ = SIZE_MAX;
    std::size_t line_memory_limit_ = max_line_bytes;
    bool cancel_requested_ = false;
    std::function<void()> pending_events_;
};

}  // namespace contourlab
