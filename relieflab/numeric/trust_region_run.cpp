// The trust-region run with the dogleg step (declared in runs.h). It works
// on the plain function of two variables whatever the constraints: the
// model needs the Hessian of what it minimizes, and the Lagrange function
// has a saddle, not a minimum, where the constraints are met.

#include <algorithm>
#include <cmath>

#include "numeric/run_context.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"

namespace relieflab {

namespace {

struct plane_vector {
    double x1 = 0, x2 = 0;
};

double dot(plane_vector a, plane_vector b) { return a.x1 * b.x1 + a.x2 * b.x2; }
double norm(plane_vector a) { return std::sqrt(dot(a, a)); }
plane_vector scaled(plane_vector a, double s) { return {a.x1 * s, a.x2 * s}; }
plane_vector sum(plane_vector a, plane_vector b) { return {a.x1 + b.x1, a.x2 + b.x2}; }
plane_vector difference(plane_vector a, plane_vector b) { return {a.x1 - b.x1, a.x2 - b.x2}; }
// v' B v.
double curvature(const second_partials& b, plane_vector v) {
    return b.h11 * v.x1 * v.x1 + 2 * b.h12 * v.x1 * v.x2 + b.h22 * v.x2 * v.x2;
}

// The Newton step -B^-1 g through the Cholesky factors B = L L'; false when
// B is not positive definite (a pivot not above zero, or no number).
bool newton_step(const second_partials& b, plane_vector g, plane_vector& p) {
    if (!(b.h11 > 0)) return false;
    const double l11 = std::sqrt(b.h11);
    const double l21 = b.h12 / l11;
    const double d2 = b.h22 - l21 * l21;
    if (!(d2 > 0)) return false;
    const double l22 = std::sqrt(d2);
    // L z = -g, then L' p = z.
    const double z1 = -g.x1 / l11;
    const double z2 = (-g.x2 - l21 * z1) / l22;
    p.x2 = z2 / l22;
    p.x1 = (z1 - l21 * p.x2) / l11;
    return true;
}

// The dogleg step within `radius` for the model with gradient g and Hessian
// B; true when it ends on the boundary.
//   B positive definite: the Newton step pB when |pB| <= radius; else the
//   steepest-descent minimizer of the model pU = -(g'g / g'Bg) g, cut at
//   the boundary when |pU| >= radius; else the point where the path
//   pU -> pB crosses the boundary.
//   B not positive definite: the Cauchy point -tau radius g/|g|, tau = 1
//   where g'Bg <= 0, else min(|g|^3 / (radius g'Bg), 1).
bool dogleg(const second_partials& b, plane_vector g, double radius, plane_vector& p) {
    const double gg = dot(g, g);
    const double gn = std::sqrt(gg);
    const double gbg = curvature(b, g);
    if (!newton_step(b, g, p)) {
        const double tau = gbg <= 0 ? 1 : std::min(gn * gg / (radius * gbg), 1.0);
        p = scaled(g, -tau * radius / gn);
        return tau == 1;
    }
    if (norm(p) <= radius) return false;
    const plane_vector u = scaled(g, -gg / gbg);
    const double un = norm(u);
    if (un >= radius) {
        p = scaled(g, -radius / gn);
        return true;
    }
    // pU + t (pB - pU) on the boundary: |pU|^2 + 2 t pU.d + t^2 |d|^2 = radius^2.
    const plane_vector d = difference(p, u);
    const double a = dot(d, d);
    const double half_b = dot(u, d);
    const double c = (un - radius) * (un + radius);
    const double t = (-half_b + std::sqrt(half_b * half_b - a * c)) / a;
    p = sum(u, scaled(d, t));
    return true;
}

void keep_radius(step_log& log, double radius) {
    if (log.step_count < 0 || log.step_count >= step_log_size) return;
    const auto at = static_cast<std::size_t>(log.step_count);
    if (log.regions.size() <= at) log.regions.resize(at + 1);
    log.regions[at] = radius;
    log.region_count = log.step_count + 1;
}

}  // namespace

void run_trust_region(const run_settings& settings, step_log& log) {
    run_context run(settings, log);
    const problem& p = settings.problem;
    const trust_region_settings& k = p.methods.trust_region;
    fixed_vector x = settings.start;
    if (x.count < 2) x = make_vector(2, 0.0, 0.0);
    double radius = k.initial_radius;
    auto gradient = [&](const fixed_vector& at) {
        const first_partials d = gradient_at(p, at(1), at(2), log.counts);
        return plane_vector{d.g1, d.g2};
    };
    plane_vector g = settings.start.count < 2 ? plane_vector{} : gradient(x);
    double gn = norm(g);
    second_partials b;
    bool has_hessian = false;  // b belongs to x
    run.log_point(x, gn);
    keep_radius(log, radius);
    bool broke_down = false;  // the model's figures became no numbers
    while (gn >= run.tolerance()) {
        if (log.step_count >= gradient_step_limit) {
            log.stop = run_stop::step_limit;
            return;
        }
        if (!has_hessian) b = hessian_at(p, x(1), x(2), log.counts);
        has_hessian = true;
        plane_vector step;
        const bool boundary = dogleg(b, g, radius, step);
        const double predicted = -(dot(g, step) + curvature(b, step) / 2);
        const fixed_vector trial = make_vector(2, x(1) + step.x1, x(2) + step.x2);
        std::string_view stopped;
        if (!(predicted > 0)) stopped = note_no_decrease;
        else if (trial(1) == x(1) && trial(2) == x(2)) stopped = note_step_lost;
        if (!stopped.empty()) {
            broke_down = std::isnan(predicted);
            // The method can go no further: a last record at the same point
            // says why.
            ++log.step_count;
            run.log_point(x, gn);
            log.record_at(log.step_count).note = stopped;
            keep_radius(log, radius);
            break;
        }
        const double rho = (target_value(p, x, log.counts) - target_value(p, trial, log.counts)) / predicted;
        const bool accepted = rho > k.eta;
        const double old_radius = radius;
        if (rho < 0.25 || !accepted) radius /= 4;
        else if (rho > 0.75 && boundary) radius = radius > k.max_radius / 2 ? k.max_radius : radius * 2;
        if (accepted) {
            x = trial;
            g = gradient(x);
            gn = norm(g);
            has_hessian = false;
        }
        ++log.step_count;
        run.log_point(x, gn);
        log.record_at(log.step_count).note = !accepted             ? note_rejected
                                             : radius > old_radius ? note_accepted_grown
                                             : radius < old_radius ? note_accepted_shrunk
                                                                   : note_accepted_kept;
        keep_radius(log, radius);
    }
    // A model whose prediction is no number (a Hessian that overflowed)
    // ends the run as a breakdown, not as a method that reached its end.
    log.stop = broke_down ? run_stop::not_finite : ended_by(gn, log.record_at(log.step_count).f);
}

}  // namespace relieflab
