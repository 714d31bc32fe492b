#include "numeric/surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/constraints.h"
#include "numeric/known_minima.h"
#include "numeric/runs.h"
#include "numeric/texts.h"

namespace relieflab {

namespace {

constexpr double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// Coefficients A, B, C of A z^2 + B z + C = 0 for the problem's function.
struct quadratic {
    double a = quiet_nan;
    double b = quiet_nan;
    double c = quiet_nan;
};

quadratic level_equation(const problem& p, std::uint8_t kind, double coord, double level) {
    const double x = coord;
    if (!p.function) return {};
    switch (*p.function) {
        case function_kind::quadratic: {
            const auto& k = p.coefficients.quadratic;  // a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
            if (kind == 1) return {k[1], k[2] * x + k[4], k[0] * x * x + k[3] * x + k[5] - level};
            return {k[0], k[2] * x + k[3], k[1] * x * x + k[4] * x + k[5] - level};
        }
        case function_kind::biquadratic: {
            const auto& k =
                p.coefficients.biquadratic;  // a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f
            const double x2 = x * x;
            return {k[2], k[1] * x2 + k[4], k[0] * x2 * x2 + k[3] * x2 + k[5] - level};
        }
        case function_kind::rosenbrock: {
            const auto& k = p.coefficients.rosenbrock;  // a (x1^2 + b x2)^2 + c (d x1 + e)^2
            const double x2 = x * x;
            return {k[0] * k[1] * k[1], 2.0 * k[0] * k[1] * x2,
                    k[0] * x2 * x2 + k[2] * k[3] * k[3] * x2 + 2.0 * k[2] * k[3] * k[4] * x +
                        k[2] * k[4] * k[4] - level};
        }
    }
    return {};
}

fixed_vector point(double x1, double x2) { return make_vector(2, x1, x2); }

// A builder at work: the problem it samples, the surface it fills and the
// log its centring run writes. The values it stores are shown, not counted.
struct builder {
    const problem& p;
    surface_samples& surface;
    step_log& log;
    const run_hooks& hooks;

    double value(const fixed_vector& x) const { return target_value(p, x); }

    fixed_vector reflect(const fixed_vector& x) const {
        return point(2.0 * surface.centre.x1 - x(1), 2.0 * surface.centre.x2 - x(2));
    }

    // The minimum of f itself, from `start` by `method`: the surface is the
    // graph of f, whatever constraints a run may add. The centre is the
    // point the run left at its last record.
    void find_centre(method_kind method, const fixed_vector& start, bool absolute) const {
        const run_settings plain{p, constraint_set{}, method, start};
        if (method == method_kind::newton) run_newton(plain, log, hooks);
        else run_conjugate_gradients(plain, log);
        const std::int32_t last_index = log.step_count < 0               ? 0
                                        : log.step_count < step_log_size ? log.step_count
                                                                         : step_log_size - 1;
        const step_record& last = log.records[static_cast<std::size_t>(last_index)];
        surface.centre.x1 = absolute ? std::fabs(last.x1) : last.x1;
        surface.centre.x2 = absolute ? std::fabs(last.x2) : last.x2;
    }

    void fill_centre_ring(int points) const {
        const fixed_vector c = point(surface.centre.x1, surface.centre.x2);
        const double v = value(c);
        for (int k = 0; k < points; ++k) {
            surface.ring_points[0][k] = c;
            surface.ring_values[0][k] = v;
        }
    }

    // A sample of the biquadratic and Rosenbrock rings: (t, root), or the
    // empty point when the root is 0 or does not exist.
    fixed_vector sample(std::uint8_t kind, double t, double level) const {
        const double root = level_root(p, kind, t, level);
        if (root == 0.0 || std::isnan(root)) return point(0.0, 0.0);
        return point(t, root);
    }

    void store_ring(const fixed_vector (&ring)[ring_point_count], fixed_vector (&points)[ring_point_count],
                    double (&values)[ring_point_count]) const {
        for (int k = 0; k < ring_point_count; ++k) {
            points[k] = ring[k];
            values[k] = value(ring[k]);
        }
    }

    // One biquadratic ring on level L in the first quadrant: the outer branch
    // over x1 in [0, 3 m1], then the inner branch back over [0, 3 m2].
    void biquadratic_ring(double level, fixed_vector (&points)[ring_point_count],
                          double (&values)[ring_point_count]) const {
        fixed_vector ring[ring_point_count];
        const double h1 = 3.0 * surface.centre.x1 / 120.0;
        for (int j = 0; j <= 120; ++j) ring[j] = sample(1, j * h1, level);
        const double h2 = 3.0 * surface.centre.x2 / 120.0;
        for (int j = 0; j <= 120; ++j) ring[240 - j] = sample(2, j * h2, level);
        store_ring(ring, points, values);
    }
};

// The level ellipse f = L of a positive definite quadratic
//   f = a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
// around its exact minimum m*. Its axes point along the eigenvectors of the
// form [[a, c/2], [c/2, b]]: u at the angle phi with tan 2 phi = c / (a - b)
// (the larger eigenvalue) and v = u turned by 90 degrees; the semi-axis
// along a unit vector w is sqrt((L - f(m*)) / (w' Q w)).
struct level_ellipse {
    fixed_vector centre;  // m*
    double min_value;     // f(m*)
    double dir[4][2];     // u, v, -u, -v: each the one before turned by 90 degrees
    double form[2];       // w' Q w along u and along v
};

level_ellipse quadratic_ellipse(const problem& p) {
    const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
    level_ellipse el;
    el.centre = quadratic_stationary_point(p);
    el.min_value = target_value(p, el.centre);
    const double phi = 0.5 * std::atan2(c, a - b);
    const double cu = std::cos(phi), su = std::sin(phi);
    const double dirs[4][2] = {{cu, su}, {-su, cu}, {-cu, -su}, {su, -cu}};
    for (int k = 0; k < 4; ++k) {
        el.dir[k][0] = dirs[k][0];
        el.dir[k][1] = dirs[k][1];
    }
    auto form = [&](double x, double y) { return a * x * x + c * x * y + b * y * y; };
    el.form[0] = form(cu, su);
    el.form[1] = form(-su, cu);
    return el;
}

// The two axis ends of the level-L ellipse that bound its upper arc: A, the
// end whose direction from the centre lies in the quadrant x >= 0, y > 0,
// and B, the next end counter-clockwise (x < 0, y >= 0). The arc from B to A
// passes the topmost point and is the upper root x2(x1) of the level
// equation; the arc from A to the reflection of B passes the rightmost point
// and is the right root x1(x2). The four half-open quadrants hold one end
// each, whatever the ellipse's orientation.
void upper_arc_ends(const level_ellipse& el, double level, fixed_vector& a_end, fixed_vector& b_end,
                    double& long_semi_axis) {
    const double rise = level - el.min_value;
    const double semi[2] = {std::sqrt(rise / el.form[0]), std::sqrt(rise / el.form[1])};
    long_semi_axis = std::max(semi[0], semi[1]);
    int k = 0;
    while (k < 3 && !(el.dir[k][0] >= 0.0 && el.dir[k][1] > 0.0)) ++k;
    const int next = (k + 1) % 4;
    a_end = point(el.centre(1) + semi[k % 2] * el.dir[k][0], el.centre(2) + semi[k % 2] * el.dir[k][1]);
    b_end = point(el.centre(1) + semi[next % 2] * el.dir[next][0],
                  el.centre(2) + semi[next % 2] * el.dir[next][1]);
}

}  // namespace

double level_discriminant(const problem& p, std::uint8_t kind, double coord, double level) {
    const quadratic q = level_equation(p, kind, coord, level);
    return q.b * q.b - 4.0 * q.a * q.c;
}

double level_root(const problem& p, std::uint8_t kind, double coord, double level) {
    const quadratic q = level_equation(p, kind, coord, level);
    const double d = q.b * q.b - 4.0 * q.a * q.c;
    if (!p.function) return quiet_nan;
    switch (*p.function) {
        case function_kind::quadratic: return (std::sqrt(d) - q.b) / (2.0 * q.a);
        case function_kind::biquadratic: {
            if (d < 0.0) return 0.0;
            const double u =
                kind == 1 ? (std::sqrt(d) - q.b) / (2.0 * q.a) : (-q.b - std::sqrt(d)) / (2.0 * q.a);
            return u < 0.0 ? 0.0 : std::sqrt(u);
        }
        case function_kind::rosenbrock:
            return kind == 1 ? (std::sqrt(d) - q.b) / (2.0 * q.a) : (-std::sqrt(d) - q.b) / (2.0 * q.a);
    }
    return quiet_nan;
}

surface_refusal check_surface(const problem& p) {
    if (p.function != function_kind::quadratic) return surface_refusal::none;
    const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
    const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
                        std::isfinite(e) && std::isfinite(f);
    if (finite && a > 0.0 && definite_form(a, b, c)) return surface_refusal::none;
    return surface_refusal::open_level_curves;
}

surface_refusal check_figures(const surface_samples& surface) {
    if (!std::isfinite(surface.centre.x1) || !std::isfinite(surface.centre.x2))
        return surface_refusal::centre;
    if (!std::isfinite(surface.extent_x1) || !std::isfinite(surface.extent_x2))
        return surface_refusal::extent;
    if (!std::isfinite(surface.top_level)) return surface_refusal::top_level;
    if (!std::isfinite(surface.grid_step)) return surface_refusal::grid_step;
    return surface_refusal::none;
}

std::string surface_refusal_text(surface_refusal refusal) {
    switch (refusal) {
        case surface_refusal::none: return {};
        case surface_refusal::open_level_curves:
            return core_text("relieflab::Messages",
                             "Поверхность не построена: линии уровня квадратичной функции не замкнуты "
                             "(нужно a > 0 и 4ab > c²)");
        case surface_refusal::centre:
            return core_text("relieflab::Messages",
                             "Поверхность не построена: не удалось вычислить её центр, минимум функции "
                             "(получено нечисловое значение)");
        case surface_refusal::extent:
            return core_text("relieflab::Messages",
                             "Поверхность не построена: не удалось вычислить её размеры по x1 и x2 "
                             "(получено нечисловое значение)");
        case surface_refusal::top_level:
            return core_text("relieflab::Messages",
                             "Поверхность не построена: не удалось вычислить её верхний уровень "
                             "(получено нечисловое значение)");
        case surface_refusal::grid_step:
            return core_text("relieflab::Messages",
                             "Поверхность не построена: не удалось вычислить шаг её сетки "
                             "(получено нечисловое значение)");
    }
    return {};
}

std::string surface_problem(const problem& p) { return surface_refusal_text(check_surface(p)); }

bool build_quadratic_surface(const problem& p, surface_samples& surface, step_log& log) {
    if (check_surface(p) != surface_refusal::none) return false;
    const builder build{p, surface, log, {}};
    build.find_centre(method_kind::conjugate_gradients, point(2.0, 2.0), false);
    const double m1 = surface.centre.x1;
    const double m2 = surface.centre.x2;
    const level_ellipse ellipse = quadratic_ellipse(p);
    surface.ring_count = 10;
    fixed_vector r[121];
    for (int d = 10; d >= 1; --d) {
        const double level = build.value(point(m1 + d, m2 + d));
        fixed_vector a, b;
        double long_semi_axis = 0.0;
        upper_arc_ends(ellipse, level, a, b, long_semi_axis);
        // Upper arc from B to A, sampled evenly in x1.
        r[0] = b;
        r[30] = a;
        const double h1 = (a(1) - b(1)) / 30.0;
        for (int i = 1; i <= 29; ++i) {
            const double t = b(1) + i * h1;
            r[i] = point(t, level_root(p, 1, t, level));
        }
        for (int k = 1; k <= 30; ++k) r[k + 60] = build.reflect(r[k]);
        const fixed_vector b_mirror = build.reflect(b);
        r[60] = b_mirror;
        // Right arc from A down to B', sampled evenly in x2.
        const double h2 = (b_mirror(2) - a(2)) / 30.0;
        for (int k = 31; k <= 59; ++k) {
            const double s = a(2) + (k - 30) * h2;
            r[k] = point(level_root(p, 2, s, level), s);
        }
        for (int k = 31; k <= 60; ++k) r[k + 60] = build.reflect(r[k]);
        for (int k = 0; k <= 120; ++k) {
            surface.ring_points[d][k] = r[k];
            surface.ring_values[d][k] = build.value(r[k]);
        }
        if (d == 10) {
            // The divisors: the x1 of the outer ring's corner A, unless that
            // corner lies so near the x2 axis that the picture would blow up; at
            // least a quarter of the ring's long semi-axis.
            surface.extent_x1 = surface.extent_x2 = std::max(std::fabs(a(1)), long_semi_axis / 4.0);
            surface.top_level = level;
        }
    }
    build.fill_centre_ring(121);
    surface.grid_step = 1.0;
    return true;
}

void build_biquadratic_surface(const problem& p, surface_samples& surface, step_log& log) {
    const builder build{p, surface, log, {}};
    build.find_centre(method_kind::conjugate_gradients, point(-2.0, -4.0), true);
    const double f0 = build.value(point(surface.centre.x1, surface.centre.x2));
    surface.ring_count = 15;
    for (int i = 1; i <= 15; ++i)
        build.biquadratic_ring(f0 + static_cast<double>(i) * i, surface.ring_points[i],
                               surface.ring_values[i]);
    double top = 0.0;
    for (int i = 1; i <= 49; ++i) {
        const double s = surface.ring_count - 1 + i / 50.0;
        top = f0 + s * s;
        build.biquadratic_ring(top, surface.fine_ring_points[i - 1], surface.fine_ring_values[i - 1]);
    }
    surface.extent_x1 = surface.extent_x2 = 60.0 * (3.0 * surface.centre.x1 / 120.0);
    surface.top_level = top;
    build.fill_centre_ring(ring_point_count);
    // First multiple of 0.01 on the diagonal where f rises above the top
    // level. The cap ends the search for coefficients whose function never
    // does.
    constexpr int max_grid_search = 1000000;
    double g = 0.0;
    for (int n = 0; n < max_grid_search && !(build.value(point(g, g)) > surface.top_level); ++n) g += 0.01;
    surface.grid_step = g / 120.0;
    for (int r = -120; r <= 120; ++r) {
        for (int s = -120; s <= 120; ++s) {
            const double v = build.value(point(r * surface.grid_step, 2.0 * s * surface.grid_step));
            surface.grid[r + grid_centre][s + grid_centre] = v > surface.top_level ? 0.0 : v;
        }
    }
}

void build_rosenbrock_surface(const problem& p, surface_samples& surface, step_log& log,
                              const run_hooks& hooks) {
    const builder build{p, surface, log, hooks};
    build.find_centre(method_kind::newton, point(2.0, 2.0), true);
    const double m1 = surface.centre.x1;
    surface.ring_count = 12;
    const double g = 12.0 / (3.0 * m1);
    const double h = 3.0 * m1 / 60.0;
    double level = 0.0;
    for (int i = 1; i <= 12; ++i) {
        level = build.value(point(i / g, i / g));
        fixed_vector ring[ring_point_count];
        for (int j = 0; j <= 60; ++j) ring[j] = build.sample(1, j * h, level);
        for (int j = 0; j <= 59; ++j) ring[120 - j] = build.sample(2, j * h, level);
        for (int j = 0; j <= 60; ++j) ring[120 + j] = build.sample(1, -j * h, level);
        for (int j = 0; j <= 59; ++j) ring[240 - j] = build.sample(2, -j * h, level);
        build.store_ring(ring, surface.ring_points[i], surface.ring_values[i]);
        surface.ring_count = i;
    }
    build.fill_centre_ring(ring_point_count);
    surface.extent_x1 = surface.extent_x2 = 3.0 * m1;
    surface.top_level = build.value(point(3.0 * m1, 3.0 * m1));
    surface.grid_step = 0.05;
    for (int k = -60; k <= 60; ++k) {
        for (int s = -120; s <= 120; ++s) {
            const double v = build.value(point(k * 0.05, 3.0 * s * 0.05));
            surface.grid[k + grid_centre][s + grid_centre] = v > level ? 0.0 : v;
        }
    }
}

surface_refusal try_build_surface(const problem& p, surface_samples& surface, step_log& log,
                                  const run_hooks& hooks) {
    if (const surface_refusal refused = check_surface(p); refused != surface_refusal::none) return refused;
    if (!p.function) return surface_refusal::none;
    switch (*p.function) {
        case function_kind::quadratic: build_quadratic_surface(p, surface, log); break;
        case function_kind::biquadratic: build_biquadratic_surface(p, surface, log); break;
        case function_kind::rosenbrock: build_rosenbrock_surface(p, surface, log, hooks); break;
    }
    // Figures that are not numbers would scale the whole scene to nothing.
    const surface_refusal refused = check_figures(surface);
    if (refused != surface_refusal::none) reset_surface(surface);
    return refused;
}

std::string build_surface(const problem& p, surface_samples& surface, step_log& log, const run_hooks& hooks) {
    return surface_refusal_text(try_build_surface(p, surface, log, hooks));
}

void reset_surface(surface_samples& surface) {
    for (auto& ring : surface.ring_points)
        for (auto& p : ring) p = fixed_vector{};
    for (auto& ring : surface.fine_ring_points)
        for (auto& p : ring) p = fixed_vector{};
    for (auto& ring : surface.ring_values)
        for (double& v : ring) v = 0.0;
    for (auto& ring : surface.fine_ring_values)
        for (double& v : ring) v = 0.0;
    for (auto& row : surface.grid)
        for (double& v : row) v = 0.0;
    surface.ring_count = 0;
    surface.grid_step = surface.extent_x1 = surface.extent_x2 = surface.top_level = 0.0;
    surface.centre = centre_point{};
}

}  // namespace relieflab
