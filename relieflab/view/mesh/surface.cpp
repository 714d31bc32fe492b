#include "view/mesh/surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/constraints.h"
#include "numeric/known_minima.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/texts.h"

namespace relieflab {

fixed_vector ring_points[ring_slot_count][ring_point_count];
double ring_values[ring_slot_count][ring_point_count];
fixed_vector fine_ring_points[fine_ring_slot_count][ring_point_count];
double fine_ring_values[fine_ring_slot_count][ring_point_count];
std::int32_t ring_count = 0;
double surface_grid[grid_size][grid_size];
double grid_step = 0.0;
double extent_x1 = 0.0;
double extent_x2 = 0.0;
double top_level = 0.0;
centre_point mesh_centre;

namespace {

constexpr double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// Coefficients A, B, C of A z^2 + B z + C = 0 for the active function.
struct quadratic {
    double a = quiet_nan;
    double b = quiet_nan;
    double c = quiet_nan;
};

quadratic level_equation(std::uint8_t kind, double coord, double level) {
    const double x = coord;
    switch (func_kind) {
        case 0: {
            const auto& k = quad_coef;  // a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f
            if (kind == 1) return {k[1], k[2] * x + k[4], k[0] * x * x + k[3] * x + k[5] - level};
            return {k[0], k[2] * x + k[3], k[1] * x * x + k[4] * x + k[5] - level};
        }
        case 1: {
            const auto& k = biquad_coef;  // a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f
            const double x2 = x * x;
            return {k[2], k[1] * x2 + k[4], k[0] * x2 * x2 + k[3] * x2 + k[5] - level};
        }
        case 2: {
            const auto& k = rosen_coef;  // a (x1^2 + b x2)^2 + c (d x1 + e)^2
            const double x2 = x * x;
            return {k[0] * k[1] * k[1], 2.0 * k[0] * k[1] * x2,
                    k[0] * x2 * x2 + k[2] * k[3] * k[3] * x2 + 2.0 * k[2] * k[3] * k[4] * x +
                        k[2] * k[4] * k[4] - level};
        }
        default: return {};
    }
}

fixed_vector point(double x1, double x2) { return make_vector(2, x1, x2); }

fixed_vector reflect(const fixed_vector& p) {
    return point(2.0 * mesh_centre.x1 - p(1), 2.0 * mesh_centre.x2 - p(2));
}

// The minimum that the run left at step_log[step_count].
void centre_from_log(bool absolute) {
    const std::int32_t last_index = step_count < 0               ? 0
                                    : step_count < step_log_size ? step_count
                                                                 : step_log_size - 1;
    const step_record& last = step_log[last_index];
    mesh_centre.x1 = absolute ? std::fabs(last.x1) : last.x1;
    mesh_centre.x2 = absolute ? std::fabs(last.x2) : last.x2;
}

void fill_centre_ring(int points) {
    const fixed_vector c = point(mesh_centre.x1, mesh_centre.x2);
    const double v = target_value(c);
    for (int k = 0; k < points; ++k) {
        ring_points[0][k] = c;
        ring_values[0][k] = v;
    }
}

// A sample of the biquadratic and Rosenbrock rings: (t, root), or the empty
// point when the root is 0 or does not exist.
fixed_vector sample(std::uint8_t kind, double t, double level) {
    const double root = level_root(kind, t, level);
    if (root == 0.0 || std::isnan(root)) return point(0.0, 0.0);
    return point(t, root);
}

void store_ring(const fixed_vector (&p)[ring_point_count], fixed_vector (&points)[ring_point_count],
                double (&values)[ring_point_count]) {
    for (int k = 0; k < ring_point_count; ++k) {
        points[k] = p[k];
        values[k] = target_value(p[k]);
    }
}

// One biquadratic ring on level L in the first quadrant: the outer branch
// over x1 in [0, 3 m1], then the inner branch back over [0, 3 m2].
void biquadratic_ring(double level, fixed_vector (&points)[ring_point_count],
                      double (&values)[ring_point_count]) {
    fixed_vector p[ring_point_count];
    const double h1 = 3.0 * mesh_centre.x1 / 120.0;
    for (int j = 0; j <= 120; ++j) p[j] = sample(1, j * h1, level);
    const double h2 = 3.0 * mesh_centre.x2 / 120.0;
    for (int j = 0; j <= 120; ++j) p[240 - j] = sample(2, j * h2, level);
    store_ring(p, points, values);
}

// The centring runs look for the minimum of f itself: the surface is the
// graph of f, whatever constraints a run may add.
class plain_runs {
public:
    plain_runs() : saved_(constraint_flags) { constraint_flags = 0; }
    ~plain_runs() { constraint_flags = saved_; }
    plain_runs(const plain_runs&) = delete;
    plain_runs& operator=(const plain_runs&) = delete;

private:
    std::uint16_t saved_;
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

level_ellipse quadratic_ellipse() {
    const auto& [a, b, c, d, e, f] = quad_coef;
    level_ellipse el;
    el.centre = quadratic_stationary_point();
    el.min_value = target_value(el.centre);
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

double level_discriminant(std::uint8_t kind, double coord, double level) {
    const quadratic q = level_equation(kind, coord, level);
    return q.b * q.b - 4.0 * q.a * q.c;
}

double level_root(std::uint8_t kind, double coord, double level) {
    const quadratic q = level_equation(kind, coord, level);
    const double d = q.b * q.b - 4.0 * q.a * q.c;
    switch (func_kind) {
        case 0: return (std::sqrt(d) - q.b) / (2.0 * q.a);
        case 1: {
            if (d < 0.0) return 0.0;
            const double u =
                kind == 1 ? (std::sqrt(d) - q.b) / (2.0 * q.a) : (-q.b - std::sqrt(d)) / (2.0 * q.a);
            return u < 0.0 ? 0.0 : std::sqrt(u);
        }
        case 2: return kind == 1 ? (std::sqrt(d) - q.b) / (2.0 * q.a) : (-std::sqrt(d) - q.b) / (2.0 * q.a);
        default: return quiet_nan;
    }
}

std::string surface_problem(std::uint8_t func_kind) {
    if (func_kind != func_quadratic) return {};
    const auto& [a, b, c, d, e, f] = quad_coef;
    const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
                        std::isfinite(e) && std::isfinite(f);
    if (finite && a > 0.0 && 4.0 * a * b - c * c > 0.0) return {};
    return core_text("relieflab::Messages",
                     "Поверхность не построена: линии уровня квадратичной функции не замкнуты "
                     "(нужно a > 0 и 4ab > c²)");
}

bool build_quadratic_surface() {
    if (!surface_problem(func_quadratic).empty()) return false;
    {
        const plain_runs plain;
        run_conjugate_gradients(point(2.0, 2.0));
    }
    centre_from_log(false);
    const double m1 = mesh_centre.x1;
    const double m2 = mesh_centre.x2;
    const level_ellipse ellipse = quadratic_ellipse();
    ring_count = 10;
    fixed_vector r[121];
    for (int d = 10; d >= 1; --d) {
        const double level = target_value(point(m1 + d, m2 + d));
        fixed_vector a, b;
        double long_semi_axis = 0.0;
        upper_arc_ends(ellipse, level, a, b, long_semi_axis);
        // Upper arc from B to A, sampled evenly in x1.
        r[0] = b;
        r[30] = a;
        const double h1 = (a(1) - b(1)) / 30.0;
        for (int i = 1; i <= 29; ++i) {
            const double t = b(1) + i * h1;
            r[i] = point(t, level_root(1, t, level));
        }
        for (int k = 1; k <= 30; ++k) r[k + 60] = reflect(r[k]);
        const fixed_vector b_mirror = reflect(b);
        r[60] = b_mirror;
        // Right arc from A down to B', sampled evenly in x2.
        const double h2 = (b_mirror(2) - a(2)) / 30.0;
        for (int k = 31; k <= 59; ++k) {
            const double s = a(2) + (k - 30) * h2;
            r[k] = point(level_root(2, s, level), s);
        }
        for (int k = 31; k <= 60; ++k) r[k + 60] = reflect(r[k]);
        for (int k = 0; k <= 120; ++k) {
            ring_points[d][k] = r[k];
            ring_values[d][k] = target_value(r[k]);
        }
        if (d == 10) {
            // The divisors: the x1 of the outer ring's corner A, unless that
            // corner lies so near the x2 axis that the picture would blow up; at
            // least a quarter of the ring's long semi-axis.
            extent_x1 = extent_x2 = std::max(std::fabs(a(1)), long_semi_axis / 4.0);
            top_level = level;
        }
    }
    fill_centre_ring(121);
    grid_step = 1.0;
    return true;
}

void build_biquadratic_surface() {
    {
        const plain_runs plain;
        run_conjugate_gradients(point(-2.0, -4.0));
    }
    centre_from_log(true);
    const double f0 = target_value(point(mesh_centre.x1, mesh_centre.x2));
    ring_count = 15;
    for (int i = 1; i <= 15; ++i)
        biquadratic_ring(f0 + static_cast<double>(i) * i, ring_points[i], ring_values[i]);
    double top = 0.0;
    for (int i = 1; i <= 49; ++i) {
        const double s = ring_count - 1 + i / 50.0;
        top = f0 + s * s;
        biquadratic_ring(top, fine_ring_points[i - 1], fine_ring_values[i - 1]);
    }
    extent_x1 = extent_x2 = 60.0 * (3.0 * mesh_centre.x1 / 120.0);
    top_level = top;
    fill_centre_ring(ring_point_count);
    // First multiple of 0.01 on the diagonal where f rises above top_level.
    // The cap ends the search for coefficients whose function never does.
    constexpr int max_grid_search = 1000000;
    double g = 0.0;
    for (int n = 0; n < max_grid_search && !(target_value(point(g, g)) > top_level); ++n) g += 0.01;
    grid_step = g / 120.0;
    for (int r = -120; r <= 120; ++r) {
        for (int s = -120; s <= 120; ++s) {
            const double v = target_value(point(r * grid_step, 2.0 * s * grid_step));
            surface_grid[r + grid_centre][s + grid_centre] = v > top_level ? 0.0 : v;
        }
    }
}

void build_rosenbrock_surface() {
    {
        const plain_runs plain;
        run_newton(point(2.0, 2.0));
    }
    centre_from_log(true);
    const double m1 = mesh_centre.x1;
    ring_count = 12;
    const double g = 12.0 / (3.0 * m1);
    const double h = 3.0 * m1 / 60.0;
    double level = 0.0;
    for (int i = 1; i <= 12; ++i) {
        level = target_value(point(i / g, i / g));
        fixed_vector p[ring_point_count];
        for (int j = 0; j <= 60; ++j) p[j] = sample(1, j * h, level);
        for (int j = 0; j <= 59; ++j) p[120 - j] = sample(2, j * h, level);
        for (int j = 0; j <= 60; ++j) p[120 + j] = sample(1, -j * h, level);
        for (int j = 0; j <= 59; ++j) p[240 - j] = sample(2, -j * h, level);
        store_ring(p, ring_points[i], ring_values[i]);
        ring_count = i;
    }
    fill_centre_ring(ring_point_count);
    extent_x1 = extent_x2 = 3.0 * m1;
    top_level = target_value(point(3.0 * m1, 3.0 * m1));
    grid_step = 0.05;
    for (int k = -60; k <= 60; ++k) {
        for (int s = -120; s <= 120; ++s) {
            const double v = target_value(point(k * 0.05, 3.0 * s * 0.05));
            surface_grid[k + grid_centre][s + grid_centre] = v > level ? 0.0 : v;
        }
    }
}

std::string build_surface(std::uint8_t func_kind) {
    std::string problem = surface_problem(func_kind);
    if (!problem.empty()) return problem;
    switch (func_kind) {
        case func_quadratic: build_quadratic_surface(); break;
        case func_biquadratic: build_biquadratic_surface(); break;
        case func_rosenbrock: build_rosenbrock_surface(); break;
        default: break;
    }
    return {};
}

void reset_surface() {
    for (auto& ring : ring_points)
        for (auto& p : ring) p = fixed_vector{};
    for (auto& ring : fine_ring_points)
        for (auto& p : ring) p = fixed_vector{};
    for (auto& ring : ring_values)
        for (double& v : ring) v = 0.0;
    for (auto& ring : fine_ring_values)
        for (double& v : ring) v = 0.0;
    for (auto& row : surface_grid)
        for (double& v : row) v = 0.0;
    ring_count = 0;
    grid_step = extent_x1 = extent_x2 = top_level = 0.0;
    mesh_centre = centre_point{};
}

}  // namespace relieflab
