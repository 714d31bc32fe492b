/*
 * Runs the one-dimensional searches for the direction methods. line_search copies the caller's
 * direction into h_ and dispatches on search_kind_; each search then scales h_ or turns it into
 * the bracket end. The uniform iteration reuses uniform_search, whose shrinking of h_ and whose
 * walk_value_ carry over from one pass to the next.
 */
#include "methods/line_search_method.h"

#include <cmath>

#include "algebra/float_faults.h"

namespace contourlab {

namespace {
// (5 - sqrt5)/4 and (sqrt5 - 1)/4: the trial points of the golden section
// as fractions of the bracket, measured from its lower end.
constexpr long double golden_far = 0.69098300562505257584L;
constexpr long double golden_near = 0.30901699437494742413L;
}  // namespace

line_search_method::line_search_method(std::uint8_t dimension)
    : minimization_method(dimension), p1_(dimension, 1), p2_(dimension, 1), h_(dimension, 1) {
    line_search_method::set_default_parameters();
}

void line_search_method::set_default_parameters() {
    segments_ = 20;
    tolerance_ = 0.0001L;
    search_kind_ = 2;
}

bool line_search_method::set_settings(const line_search_settings& s) {
    // Fewer than one segment is refused because uniform_search divides by segments_; isfinite
    // refuses NaN and infinite tolerances.
    if (s.search_kind > 2 || s.segments < 1 || !std::isfinite(s.tolerance)) return false;
    search_kind_ = s.search_kind;
    segments_ = s.segments;
    tolerance_ = s.tolerance;
    return true;
}

void line_search_method::edit_parameters(method_dialogs& dialogs) {
    line_search_settings s = settings();
    apply_answer(dialogs.edit_line_search(s), *this, [&] { set_settings(s); });
}

void line_search_method::copy_parameters(const minimization_method& other) {
    if (const auto* search = dynamic_cast<const line_search_method*>(&other))
        set_settings(search->settings());
}

void line_search_method::line_search(matrix& x, const matrix& h) {
    // Copying keeps the caller's h intact, since every search overwrites h_.
    h_.assign(h);
    switch (search_kind_) {
        case 0: uniform_search(x); break;
        case 1: golden_section(x); break;
        default: uniform_iteration(x); break;
    }
}

bool line_search_method::uniform_search(matrix& x) {
    // Scaling h_ itself makes each repeated walk shorter: with N = 20, h/20 on the first pass and
    // h/400 on the second.
    h_.scale(1.0L / segments_);
    walk_value_ = function_.value(x);
    for (std::int32_t i = 1; i <= segments_; ++i) {
        p1_.assign(x);
        x.add(h_);
        const long double f = function_.value(x);
        if (f <= walk_value_) {
            walk_value_ = f;
        } else {
            // Back exactly to the last accepted point (x - h may differ
            // from it by rounding).
            x.assign(p1_);
            // False when the very first step already raised f, so x is unchanged.
            return i > 1;
        }
    }
    return true;
}

void line_search_method::uniform_iteration(matrix& x) {
    long double current = function_.value(x);
    for (int pass = 1; pass <= max_passes; ++pass) {
        const long double previous = current;
        const bool moved = uniform_search(x);
        current = walk_value_;
        // A walk that could not move, or changed f by the tolerance or more, goes on to a finer
        // walk, up to max_passes.
        if (moved && std::fabs(current - previous) < tolerance_) return;
    }
}

void line_search_method::golden_section(matrix& x) {
    // x is the lower end a and moves in place; h_ becomes the upper end b.
    h_.add(x);
    // Example along [0, 1]: p1 sits at 0.691 and p2 at 0.309; if f(p1) < f(p2) the lower end moves
    // to 0.691, otherwise the upper end moves to 0.309.
    for (int pass = 1;; ++pass) {
        p1_.assign(h_);
        p1_.subtract(x);
        p1_.scale(golden_far);
        p1_.add(x);
        const long double f1 = function_.value(p1_);
        p2_.assign(h_);
        p2_.subtract(x);
        p2_.scale(golden_near);
        p2_.add(x);
        const long double f2 = function_.value(p2_);
        const long double spread = std::fabs(p1_.norm() - p2_.norm());
        // On either stop the midpoint of the two trial points is returned.
        if (spread < tolerance_ || pass == max_passes) {
            x.assign(p1_);
            x.add(p2_);
            x.scale(0.5L);
            return;
        }
        if (f1 < f2) x.assign(p1_);
        else h_.assign(p2_);
    }
}

}  // namespace contourlab
