#pragma once
// Common base of the methods that pick a direction and then minimise along
// it (conjugate gradients, DFP, generalised Newton): the one-dimensional
// search over the segment [x, x + h], where h is the direction vector with
// the length the subclass chose. The search only looks forward from x.
//
// Variants (search_kind):
//   0 uniform search: walk from x in N equal steps h/N while f does not
//     increase; stop before the first increase.
//   1 golden section: keep a bracket [a, b] = [x, x + h]; compare the trial
//     points p1 = a + 0.690983(b - a) and p2 = a + 0.309017(b - a); move a
//     onto p1 when f(p1) < f(p2), else b onto p2. Stop when the lengths of
//     p1 and p2 as position vectors differ by less than the tolerance, at
//     their midpoint.
//   2 uniform iteration (default): repeat the uniform walk from where the
//     last one ended, each time with a step N times shorter (h/N, h/N^2,
//     ...), until a walk takes its first step and changes f by less than
//     the tolerance.
// Parameters: segments N = 20, tolerance = 0.0001, search_kind = 2. A
// tolerance of 0 or below never satisfies the stop tests; the golden
// section and the uniform iteration therefore also end after max_passes
// iterations, long after the segment has shrunk below rounding.
// The search has no progress measure of its own: the subclasses measure
// the moved point. features(): settings dialog and cycle check.

#include "algebra/matrix.h"
#include "methods/method_dialogs.h"
#include "methods/minimization_method.h"

namespace contourlab {

class line_search_method : public minimization_method {
public:
    static constexpr int max_passes = 1000;

    explicit line_search_method(std::uint8_t dimension);

    // segments 20, tolerance 0.0001, uniform iteration.
    void set_default_parameters() override;
    // The line-search dialog: OK takes the entered settings, the defaults
    // button restores the defaults, Cancel changes nothing.
    void edit_parameters(method_dialogs& dialogs) override;
    std::uint8_t features() const override { return feature_settings | feature_cycle_check; }
    void copy_parameters(const minimization_method& other) override;

    // Moves x towards the minimum of f on [x, x + h]; h is not changed.
    void line_search(matrix& x, const matrix& h);

    line_search_settings settings() const { return {search_kind_, segments_, tolerance_}; }
    // Takes settings with search_kind 0..2, at least one segment and a
    // tolerance that is a number (not infinite); returns false and changes
    // nothing otherwise. A change takes effect at the next line_search.
    bool set_settings(const line_search_settings& s);

protected:
    // One walk of up to N steps h/N from x, shrinking the work segment by N
    // first. True when the walk took at least its first step.
    bool uniform_search(matrix& x);

private:
    void uniform_iteration(matrix& x);
    void golden_section(matrix& x);

    std::int32_t segments_ = 20;
    long double tolerance_ = 0.0001L;
    std::uint8_t search_kind_ = 2;
    matrix p1_;                   // trial point; the last accepted point of a walk
    matrix p2_;                   // trial point
    matrix h_;                    // work copy of the segment vector; the far end b
    long double walk_value_ = 0;  // f at the point a walk ended at
};

}  // namespace contourlab
