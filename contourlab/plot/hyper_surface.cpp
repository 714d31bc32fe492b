#include "plot/hyper_surface.h"

#include <cmath>

namespace contourlab {

hyper_surface::hyper_surface(long double area_size, long double level)
    : half_size_(area_size / 2), level_(level) {}

void hyper_surface::reserve_columns(std::size_t columns) {
    points_.reserve(columns + 2, columns + 2);
}

void hyper_surface::add_roots(const level_solution& r, long double x1) {
    const int count = r.count;
    if (count < 0 || count > 2) throw e_unhandled_root_count();

    for (int i = 1; i <= count && !inside_; ++i) inside_ = std::fabs(r.roots[i]) <= half_size_;

    switch (count) {
    case 0:
        // The curve turned between this column and the previous one: close it.
        if (previous_count_ == 2 && r.ends == 2) {
            plot_point head;
            if (points_.first(head)) points_.append(head);
        }
        break;
    case 1: {
        const plot_point p{x1, r.roots[1]};
        if (previous_count_ == 0) {
            points_.append(p);
        } else {
            switch (r.ends) {
            case 0: points_.prepend(p); break;
            case 1: points_.append(p); break;
            case 2:
                points_.append(p);
                points_.prepend(p);
                break;
            default: break;
            }
        }
        break;
    }
    case 2:
        points_.append({x1, r.roots[1]});
        points_.prepend({x1, r.roots[2]});
        break;
    }
    previous_count_ = count;
}

}  // namespace contourlab
