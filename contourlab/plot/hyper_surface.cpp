/*
 * Threads roots into a point chain: it reserves room, closes the chain by repeating its head at
 * the tail, and places a lone root at the head, the tail or both ends.
 */
#include "plot/hyper_surface.h"

namespace contourlab {

hyper_surface::hyper_surface(long double area_size, long double level)
    : half_size_(area_size / 2), level_(level) {}

void hyper_surface::reserve_columns(std::size_t columns) { points_.reserve(columns + 2, columns + 2); }

void hyper_surface::close() {
    plot_point head;
    if (points_.first(head)) points_.append(head);
}

void hyper_surface::add_single_root(const plot_point& p, int ends) {
    // After a column without roots the root starts the chain at the tail, whatever ends says.
    if (previous_count_ == 0) {
        points_.append(p);
        return;
    }
    switch (ends) {
        case 0: points_.prepend(p); break;
        case 1: points_.append(p); break;
        case 2:
            points_.append(p);
            points_.prepend(p);
            break;
        default: break;
    }
}

}  // namespace contourlab
