/*
 * Out-of-line parts of level_line: construction, room for a sweep, and add_roots' rarer steps of
 * closing a turned curve and placing a lone root.
 */
#include "plot/level_line.h"

namespace contourlab {

level_line::level_line(long double area_size, long double level) : half_size_(area_size / 2), level_(level) {}

level_line::level_line(long double area_size, long double level, long double centre_x2, bool mirror_x2)
    : half_size_(area_size / 2), level_(level), centre_x2_(centre_x2), mirror_x2_(mirror_x2) {}

// One point per column at each end, plus two for the closing repeat and the drawer's completion.
void level_line::reserve_columns(std::size_t columns) { points_.reserve(columns + 2, columns + 2); }

void level_line::close() {
    plot_point head;
    // An empty chain stays empty, since first finds no head.
    if (points_.first(head)) points_.append(head);
}

void level_line::add_single_root(const plot_point& p, int ends) {
    if (previous_count_ == 0) {
        points_.append(p);
        return;
    }
    switch (ends) {
        case 0: points_.prepend(p); break;
        case 1: points_.append(p); break;
        // With ends 2 the same root joins both ends.
        case 2:
            points_.append(p);
            points_.prepend(p);
            break;
        default: break;
    }
}

}  // namespace contourlab
