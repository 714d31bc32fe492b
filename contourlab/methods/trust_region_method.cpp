/*
 * Runs one dogleg trust-region step per call, on a gradient and Hessian cached for the point at_.
 * step reuses g_ and b_ while x has not moved, so a rejected step costs no new derivatives. dogleg
 * builds the step from them; newton_step's Cholesky solve doubles as the test of whether B is
 * positive definite, and curvature gives the model's quadratic term. step then compares the actual
 * decrease with the predicted one, moves x or not, resizes radius_ and writes note_. start must
 * come before the first step: it sets the radius and drops the cache.
 */
#include "methods/trust_region_method.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/float_faults.h"
#include "resources/translation.h"

namespace contourlab {

namespace {

// Exact comparison of each coordinate of the column vectors. One tiny difference counts as another
// point.
bool same_point(const matrix& a, const matrix& b) {
    for (int i = 1; i <= a.rows(); ++i)
        if (a.get(i, 1) != b.get(i, 1)) return false;
    return true;
}

// Solves B p = -g by the Cholesky factorisation B = L L^T; false when B is
// not positive definite (a pivot not above zero).
bool newton_step(const matrix& b, const matrix& g, matrix& p) {
    const int n = b.rows();
    std::vector<long double> l(std::size_t(n) * std::size_t(n), 0);
    const auto at = [&](int i, int j) -> long double& { return l[std::size_t(i * n + j)]; };
    for (int j = 0; j < n; ++j) {
        long double d = b.get(j + 1, j + 1);
        for (int k = 0; k < j; ++k) d -= at(j, k) * at(j, k);
        // The negated test also fails on NaN. A zero or negative pivot means B is not positive
        // definite, and p is left unfinished.
        if (!(d > 0)) return false;
        at(j, j) = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            long double e = b.get(i + 1, j + 1);
            for (int k = 0; k < j; ++k) e -= at(i, k) * at(j, k);
            at(i, j) = e / at(j, j);
        }
    }
    std::vector<long double> z(std::size_t(n), 0);  // L z = -g, then L^T p = z
    for (int i = 0; i < n; ++i) {
        long double e = -g.get(i + 1, 1);
        for (int k = 0; k < i; ++k) e -= at(i, k) * z[std::size_t(k)];
        z[std::size_t(i)] = e / at(i, i);
    }
    // Back substitution with L^T, read as at(k, i). The p entries for k > i are already set,
    // because i runs downward.
    for (int i = n - 1; i >= 0; --i) {
        long double e = z[std::size_t(i)];
        for (int k = i + 1; k < n; ++k) e -= at(k, i) * p.get(k + 1, 1);
        p.set(i + 1, 1, e / at(i, i));
    }
    check_float_faults();
    return true;
}

// v^T B v.
long double curvature(const matrix& b, const matrix& v) {
    long double sum = 0;
    for (int i = 1; i <= b.rows(); ++i)
        for (int j = 1; j <= b.cols(); ++j) sum += v.get(i, 1) * b.get(i, j) * v.get(j, 1);
    check_float_faults();
    return sum;
}

}  // namespace

trust_region_method::trust_region_method(std::uint8_t dimension)
    : minimization_method(dimension), at_(dimension, 1), g_(dimension, 1), b_(dimension, dimension) {
    trust_region_method::set_default_parameters();
}

void trust_region_method::set_default_parameters() { settings_ = trust_region_settings{}; }

bool trust_region_method::set_settings(const trust_region_settings& s) {
    if (!valid(s)) return false;
    settings_ = s;
    return true;
}

void trust_region_method::edit_parameters(method_dialogs& dialogs) {
    trust_region_settings s = settings_;
    // The dialog edits a copy that is stored through set_settings, so invalid input leaves
    // settings_ as it was.
    apply_answer(dialogs.edit_trust_region(s), *this, [&] { set_settings(s); });
}

void trust_region_method::copy_parameters(const minimization_method& other) {
    // Only another trust_region_method has settings to copy; other methods are ignored.
    if (const auto* same = dynamic_cast<const trust_region_method*>(&other)) set_settings(same->settings());
}

void trust_region_method::start(const matrix& x0) {
    minimization_method::start(x0);
    radius_ = settings_.initial_radius;
    // Clearing both flags forces fresh derivatives even when x0 equals the cached point at_.
    has_gradient_ = has_hessian_ = false;
}

bool trust_region_method::dogleg(matrix& p) const {
    const long double gg = dot(g_, g_);
    const long double gn = std::sqrt(gg);
    const long double gbg = curvature(b_, g_);
    if (!newton_step(b_, g_, p)) {
        // The model's minimum along -g within the region.
        const long double tau = gbg <= 0 ? 1 : std::min(gn * gg / (radius_ * gbg), 1.0L);
        p.assign(g_);
        p.scale(-tau * radius_ / gn);
        // The Cauchy point is on the boundary only when tau was not cut below 1.
        return tau == 1;
    }
    if (p.norm() <= radius_) return false;     // the Newton step, inside
    // Cholesky succeeded, so B is positive definite and gbg > 0 for the nonzero g that step
    // guarantees.
    matrix u = matrix::scaled(g_, -gg / gbg);  // the Cauchy step pU
    const long double un = u.norm();
    if (un >= radius_) {
        p.assign(g_);
        p.scale(-radius_ / gn);
        return true;
    }
    // pU + t (pB - pU) on the boundary: |pU|^2 + 2 t pU.d + t^2 |d|^2 = delta^2.
    p.subtract(u);  // d = pB - pU
    const long double a = dot(p, p);
    const long double half_b = dot(u, p);
    // This is |pU|^2 - delta^2, negative here because |pU| < delta. So the discriminant is
    // positive and the + root gives t > 0. Example: |pU| = 0.6, delta = 1 gives c = -0.64.
    const long double c = (un - radius_) * (un + radius_);
    const long double t = (-half_b + std::sqrt(half_b * half_b - a * c)) / a;
    p.scale(t);
    p.add(u);
    check_float_faults();
    return true;
}

long double trust_region_method::step(matrix& x) {
    note_.clear();
    // Derivatives are evaluated only when x differs from the point they belong to.
    if (!has_gradient_ || !same_point(x, at_)) {
        function_.gradient(x, g_);
        at_.assign(x);
        has_gradient_ = true;
        has_hessian_ = false;
    }
    const long double gn = g_.norm();
    if (gn == 0) return 0;
    if (!has_hessian_) {
        function_.hessian(x, b_);
        has_hessian_ = true;
    }

    matrix p(dimension_, 1);
    const bool boundary = dogleg(p);
    // m(0) - m(p) = -(g.p + p^T B p / 2).
    const long double predicted = -(dot(g_, p) + curvature(b_, p) / 2);
    if (!(predicted > 0)) {
        note_ = LAB_TR("methods", "нет убывания");
        return 0;
    }
    matrix trial(x);
    trial.add(p);
    // A step below the rounding of x's coordinates would repeat forever, so the run ends here.
    if (same_point(trial, x)) {
        note_ = LAB_TR("methods", "шаг < округления");
        return 0;
    }
    const long double rho = (function_.value(x) - function_.value(trial)) / predicted;
    check_float_faults();

    const bool accepted = rho > settings_.eta;
    const long double old_radius = radius_;
    // A rejection always shrinks the radius. With eta = 0.5 and rho = 0.4 the step is rejected and
    // delta falls to delta/4, even though rho >= 1/4.
    if (rho < 0.25L || !accepted) radius_ /= 4;
    else if (rho > 0.75L && boundary)
        radius_ = radius_ > settings_.max_radius / 2 ? settings_.max_radius : radius_ * 2;

    // Short enough for the step table's last column: "принят; Δ↑".
    note_ = accepted ? LAB_TR("methods", "принят") : LAB_TR("methods", "отклонен");
    note_ += radius_ > old_radius   ? LAB_TR("methods", "; Δ↑")
             : radius_ < old_radius ? LAB_TR("methods", "; Δ↓")
                                    : LAB_TR("methods", "; Δ=");
    // x, at_, g_ and b_ are unchanged, so the next step reuses both derivatives with the smaller
    // radius.
    if (!accepted) return gn;
    x.assign(trial);
    // The new point's gradient is cached, and its Hessian is fetched only if the next step needs
    // it.
    function_.gradient(x, g_);
    at_.assign(x);
    has_hessian_ = false;
    return g_.norm();
}

}  // namespace contourlab
