#pragma once
// The level line of one level value, built column by column.
//
// The tracer sweeps the abscissae x1 from right to left and hands each
// column's roots x2 of f(x1, x2) = level to `add_roots`, which threads them
// into one chain of points: with two roots the first (the larger one for the
// test functions) goes to the tail and the second to the head, so the chain
// runs along one branch of the curve and back along the other; with one root
// the function's `ends` answer says which end it joins; when the roots vanish
// after a column with two and `ends` is 2, the curve has turned and the chain
// is closed by repeating its head at the tail.

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "functions/objective_function.h"
#include "plot/point_chain.h"
#include "resources/translation.h"

namespace contourlab {

// Raised by `add_roots` when a column reports a root count it cannot thread
// (anything but 0, 1 or 2, e.g. -1 for a degenerate level equation).
class e_unhandled_root_count : public std::runtime_error {
public:
    e_unhandled_root_count()
        : std::runtime_error(LAB_TR("level lines", "Необрабатываемое количество корней!")) {}
};

class level_line {
public:
    // An empty line of the given level over a square region of side area_size.
    level_line(long double area_size, long double level);
    // The same over the region about a centre at height centre_x2; with
    // mirror_x2 a root counts as inside when it or its mirror image -x2
    // lies within the region (the image is drawn too).
    level_line(long double area_size, long double level, long double centre_x2, bool mirror_x2);

    // Threads one column's roots (at abscissa x1) into the line. Throws
    // e_unhandled_root_count for a count outside 0..2; the line and the
    // remembered count are then unchanged. Inline: the sweep calls it once
    // per abscissa and level.
    void add_roots(const level_solution& r, const long double& x1) {
        const int count = r.count;
        if (count < 0 || count > 2) throw e_unhandled_root_count();
        // With the centre at 0, x2 - 0 is x2 bit for bit.
        for (int i = 1; i <= count && !inside_; ++i)
            inside_ = std::fabs(r.roots[i] - centre_x2_) <= half_size_ ||
                      (mirror_x2_ && std::fabs(r.roots[i] + centre_x2_) <= half_size_);
        switch (count) {
            case 0:
                if (previous_count_ == 2 && r.ends == 2) close();
                break;
            case 1: add_single_root({x1, r.roots[1]}, r.ends); break;
            case 2:
                points_.append(x1, r.roots[1]);
                points_.prepend(x1, r.roots[2]);
                break;
        }
        previous_count_ = count;
    }

    // True when the line has no points or none of its roots came within the
    // region (|x2| <= half the side).
    bool is_empty() const { return points_.empty() || !inside_; }
    // 0 when `is_empty`, else 1: a level line is traced as one chain.
    int line_count() const { return is_empty() ? 0 : 1; }
    // The chain for j = 0, nullptr otherwise. Non-owning; the line keeps it.
    point_chain* get_line(int j) { return j == 0 ? &points_ : nullptr; }
    const point_chain* get_line(int j) const { return j == 0 ? &points_ : nullptr; }

    long double level() const { return level_; }
    // Root count of the previous column (0 before the first).
    int previous_count() const { return previous_count_; }

    // Prepares room for a sweep over `columns` abscissae and the drawer's
    // completion, so that adding roots does not reallocate (each column adds
    // at most one point per end; closing and completing add two more).
    void reserve_columns(std::size_t columns);

private:
    // The curve turned between this column and the previous one: the head
    // is repeated at the tail.
    void close();
    // One root: after a column without roots it starts the chain at the
    // tail; otherwise `ends` says 0 head, 1 tail, 2 both, anything else none.
    void add_single_root(const plot_point& p, int ends);

    int previous_count_ = 0;
    long double half_size_;
    long double level_;
    long double centre_x2_ = 0;
    bool mirror_x2_ = false;
    bool inside_ = false;
    point_chain points_;
};

}  // namespace contourlab
