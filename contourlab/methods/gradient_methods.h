#pragma once
// The direction methods over the line search of line_search_method:
// conjugate gradients and the quasi-Newton methods DFP and BFGS.
// Neither normalises its direction: the length of the vector handed to the
// line search fixes the segment that is searched.

#include "algebra/matrix.h"
#include "methods/line_search_method.h"

namespace contourlab {

// Fletcher-Reeves conjugate gradients with restarts.
//
// Algorithm: start with d = -g(x0). A step searches the segment [x, x + d],
// takes the new gradient g+ and sets d := -g+ + (|g+|^2/|g|^2) d. After
// every step whose number since the last restart equals the dimension
// (with two variables: steps 3, 6, 9, ...) the direction restarts at
// d = -g(x) and the note says "Сброс".
// Progress measure: the length of the new direction computed in the step
// (before a restart replaces it); 0 without a search when g = 0.
// Stop rule: the measure at or below the caller's tolerance, or a new point
// equal to the one two steps before (the caller's cycle check).
// Parameters: those of the line search (segments 20, tolerance 0.0001,
// uniform iteration).
class conjugate_gradients_method : public line_search_method {
public:
    explicit conjugate_gradients_method(std::uint8_t dimension);

    void start(const matrix& x0) override;
    long double step(matrix& x) override;

private:
    void restart(const matrix& x);

    matrix d_;  // search direction
    matrix g_;  // gradient at the current point
    std::int32_t since_reset_ = 0;
};

// Common part of the quasi-Newton methods (DFP, BFGS): an estimate H of
// the inverse Hessian, the identity at the start, and a step that searches
// the segment [x, x - H g] and measures how the point and the gradient
// changed. The subclasses update H from those differences.
class quasi_newton_method : public line_search_method {
public:
    explicit quasi_newton_method(std::uint8_t dimension);

    // H := I, g := grad F(x0); clears the note.
    void start(const matrix& x0) override;

    // The current inverse-Hessian estimate.
    const matrix& inverse_hessian() const { return h_; }

protected:
    // Searches [x, x - H g], moving x to x+; then s := x+ - x (s must be
    // n x 1), y := g+ - g (n x 1) and g := g+. Returns the length of the move.
    long double search_along_estimate(matrix& x, matrix& s, matrix& y);

    matrix h_;  // inverse-Hessian estimate
    matrix g_;  // gradient at the current point
};

// Davidon-Fletcher-Powell quasi-Newton method.
//
// Algorithm: keep an estimate H of the inverse Hessian, starting at the
// identity. A step searches the segment [x, x - H g]; with s = x+ - x and
// y = g+ - g it updates H += s s^T/(s^T y) - H y y^T H/(y^T H y), only when
// both denominators are non-zero.
// Progress measure: the length of the move; 0 (and H kept) when s^T y = 0
// or y^T H y = 0, which ends the run although x may have moved.
// Stop rule: the measure at or below the caller's tolerance, or the
// caller's cycle check.
// Parameters: those of the line search. The note stays empty.
class davidon_fletcher_powell_method : public quasi_newton_method {
public:
    explicit davidon_fletcher_powell_method(std::uint8_t dimension);

    long double step(matrix& x) override;
};

// Broyden-Fletcher-Goldfarb-Shanno quasi-Newton method.
//
// Algorithm: the step of DFP (a search of the segment [x, x - H g] from
// H = I), with the BFGS update of the inverse-Hessian estimate: with
// s = x+ - x, y = g+ - g and sigma = s^T y,
//     H+ = (I - s y^T/sigma) H (I - y s^T/sigma) + s s^T/sigma
//        = H + (sigma + y^T H y)/sigma^2 s s^T - (H y s^T + s y^T H)/sigma.
// The update keeps H symmetric positive definite when sigma > 0 (the
// curvature condition); when sigma <= 0 H is kept and the note says so
// ("sᵀy ≤ 0: H та же").
// Progress measure: |grad F| at the new point.
// Stop rule: the measure at or below the caller's tolerance, or the
// caller's cycle check (a search that cannot move the point leaves it
// where it was, two steps running).
// Parameters: those of the line search (segments 20, tolerance 0.0001,
// uniform iteration), as for DFP.
class bfgs_method : public quasi_newton_method {
public:
    explicit bfgs_method(std::uint8_t dimension);

    long double step(matrix& x) override;
};

}  // namespace contourlab
