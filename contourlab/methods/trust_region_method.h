#pragma once
// A trust-region method with the dogleg step.
//
// Algorithm: the model m(p) = F(x) + g^T p + p^T B p / 2 with the gradient
// g and the exact Hessian B at x is trusted within a radius delta (delta0
// at the start). Each step takes the dogleg step p within the radius:
//   - B positive definite: the Newton step pB = -B^-1 g when |pB| <= delta
//     (inside the region); else the Cauchy step along -g to the model's
//     minimum pU = -(g^T g / g^T B g) g, cut at the boundary when
//     |pU| >= delta; else the point where the path pU -> pB crosses the
//     boundary;
//   - B not positive definite: the Cauchy point, -tau delta g/|g| with
//     tau = 1 where g^T B g <= 0, else min(|g|^3 / (delta g^T B g), 1).
// rho = (F(x) - F(x + p)) / (m(0) - m(p)), the actual decrease over the
// predicted one, decides: the step is accepted when rho > eta; the radius
// shrinks to delta/4 when rho < 1/4 or the step is rejected, grows to
// min(2 delta, delta_max) when rho > 3/4 and p reached the boundary, and
// stays otherwise. The note says whether the step was accepted and how the
// radius changed: "принят; Δ↑", "отклонен; Δ↓", "принят; Δ=", short enough
// for the step table's last column.
// Progress measure: |grad F| at the point after the step (a rejected step
// keeps the point); 0 without a step when the gradient vanishes, when the
// model promises no decrease, or when the step is lost in the rounding of
// the coordinates (x + p = x): the method can go no further, and the
// note says why.
// Stop rule: the measure at or below the caller's tolerance.
// Parameters: initial radius delta0 = 1, largest radius delta_max = 100,
// eta = 0.25. Two values of F per step; one gradient per accepted point
// and one Hessian per point a step starts from (a rejected step leaves the
// point, and the next step reuses both).
// features(): settings dialog and the region drawn around the point.

#include "algebra/matrix.h"
#include "methods/method_dialogs.h"
#include "methods/minimization_method.h"

namespace contourlab {

class trust_region_method : public minimization_method {
public:
    explicit trust_region_method(std::uint8_t dimension);

    void set_default_parameters() override;
    void start(const matrix& x0) override;
    long double step(matrix& x) override;
    void edit_parameters(method_dialogs& dialogs) override;
    void copy_parameters(const minimization_method& other) override;
    std::uint8_t features() const override { return feature_settings | feature_region; }
    long double region_radius() const override { return radius_; }

    trust_region_settings settings() const { return settings_; }
    // Takes valid() settings; returns false and changes nothing otherwise.
    // A new initial radius takes effect at the next start, a new largest
    // radius and eta at the next step.
    bool set_settings(const trust_region_settings& s);

    // The radius of the next step.
    long double radius() const { return radius_; }

private:
    // The dogleg step p within the radius, from g_ and b_ (the Cauchy point
    // where B is not positive definite); true when p reached the boundary.
    bool dogleg(matrix& p) const;

    trust_region_settings settings_;
    long double radius_ = 1;
    bool has_gradient_ = false;  // g_ belongs to the point at_
    bool has_hessian_ = false;   // and b_ too
    matrix at_;                  // where g_ (and b_) were evaluated
    matrix g_;                   // gradient there
    matrix b_;                   // Hessian there
};

}  // namespace contourlab
