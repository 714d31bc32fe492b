#include "numeric/problem.h"

#include "numeric/constraints.h"
#include "numeric/texts.h"

namespace relieflab {

std::uint8_t func_kind = func_none;
std::uint8_t method_kind = 0;
quad_coefs quad_coef = start_quad_coef;
biquad_coefs biquad_coef = start_biquad_coef;
rosen_coefs rosen_coef = start_rosen_coef;
double epsilon = 0.001;
std::uint8_t line_search_kind = 0;
std::array<double, 3> line_search_step = {0.001, 0.001, 0.001};
eval_counts eval_counter;

namespace {

constexpr std::string_view function_names[] = {RELIEFLAB_TR_NOOP("relieflab::Names", "Квадратичная"),
                                               RELIEFLAB_TR_NOOP("relieflab::Names", "Биквадратичная"),
                                               RELIEFLAB_TR_NOOP("relieflab::Names", "Розенброка")};
constexpr std::string_view method_names[] = {
    RELIEFLAB_TR_NOOP("relieflab::Names", "Наискорейшего спуска"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Сопряженных градиентов"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Ньютона"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Ньютона обобщенный"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Девидона-Флетчера-Пауэла"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Регулярного симплекса"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Деформируемого многогранника")};

}  // namespace

constexpr std::string_view line_search_names[] = {
    RELIEFLAB_TR_NOOP("relieflab::Names", "Последовательного поиска"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Равномерой итерации"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Дихтомии")};

std::string_view function_name(int kind) {
    return kind >= 0 && kind < 3 ? function_names[kind] : std::string_view();
}

std::string_view method_name(int kind) {
    return kind >= 0 && kind < 7 ? method_names[kind] : std::string_view();
}

std::string_view line_search_name(int kind) {
    return kind >= 0 && kind < 3 ? line_search_names[kind] : std::string_view();
}

void load_default_coefficients() {
    quad_coef = default_quad_coef;
    biquad_coef = default_biquad_coef;
    rosen_coef = default_rosen_coef;
}

double target_value(fixed_vector x) {
    ++eval_counter.values;
    const double x1 = x(1), x2 = x(2);
    switch (func_kind) {
        case func_quadratic: {
            const auto& [a, b, c, d, e, f] = quad_coef;
            return a * x1 * x1 + b * x2 * x2 + c * x1 * x2 + d * x1 + e * x2 + f;
        }
        case func_biquadratic: {
            const auto& [a, b, c, d, e, f] = biquad_coef;
            const double s1 = x1 * x1, s2 = x2 * x2;
            return a * s1 * s1 + b * s1 * s2 + c * s2 * s2 + d * s1 + e * s2 + f;
        }
        case func_rosenbrock: {
            const auto& [a, b, c, d, e] = rosen_coef;
            const double inner = x1 * x1 + b * x2;
            const double linear = d * x1 + e;
            return a * sqr(inner) + c * sqr(linear);
        }
        default: return 0.0;
    }
}

first_partials gradient_at(double x1, double x2) {
    ++eval_counter.gradients;
    switch (func_kind) {
        case func_quadratic: {
            const auto& [a, b, c, d, e, f] = quad_coef;
            return {2 * a * x1 + c * x2 + d, 2 * b * x2 + c * x1 + e};
        }
        case func_biquadratic: {
            const auto& [a, b, c, d, e, f] = biquad_coef;
            return {4 * a * x1 * x1 * x1 + 2 * b * x1 * x2 * x2 + 2 * d * x1,
                    4 * c * x2 * x2 * x2 + 2 * b * x1 * x1 * x2 + 2 * e * x2};
        }
        case func_rosenbrock: {
            const auto& [a, b, c, d, e] = rosen_coef;
            return {4 * a * x1 * x1 * x1 + 4 * a * b * x1 * x2 + 2 * c * d * d * x1 + 2 * c * d * e,
                    2 * a * b * x1 * x1 + 2 * a * b * b * x2};
        }
        default: return {};
    }
}

second_partials hessian_at(double x1, double x2) {
    ++eval_counter.hessians;
    switch (func_kind) {
        case func_quadratic: {
            const auto& [a, b, c, d, e, f] = quad_coef;
            return {2 * a, c, 2 * b};
        }
        case func_biquadratic: {
            const auto& [a, b, c, d, e, f] = biquad_coef;
            return {12 * a * x1 * x1 + 2 * b * x2 * x2 + 2 * d, 4 * b * x1 * x2,
                    12 * c * x2 * x2 + 2 * b * x1 * x1 + 2 * e};
        }
        case func_rosenbrock: {
            const auto& [a, b, c, d, e] = rosen_coef;
            return {12 * a * x1 * x1 + 4 * a * b * x2 + 2 * c * d * d, 4 * a * b * x1, 2 * a * b * b};
        }
        default: return {};
    }
}

fixed_vector target_gradient(fixed_vector x) {
    const first_partials p = gradient_at(x(1), x(2));
    fixed_vector g;
    g.count = x.count;
    // Only the active block is written: a point with Count 0 (no start
    // point yet) has the zero vector as its gradient.
    if (x.count >= 1) g(1) = p.g1;
    if (x.count >= 2) g(2) = p.g2;
    return g;
}

fixed_matrix target_hessian(fixed_vector x) {
    const second_partials p = hessian_at(x(1), x(2));
    fixed_matrix h;
    h.rows = h.cols = x.count;
    if (x.count >= 1) h(1, 1) = p.h11;
    if (x.count >= 2) {
        h(1, 2) = h(2, 1) = p.h12;
        h(2, 2) = p.h22;
    }
    return h;
}

fixed_vector anti_gradient(fixed_vector x) {
    if (constraint_flags == 0) return vec_scale(target_gradient(x), -1.0);
    return vec_scale(lagrange_residual_gradient(x), -1.0);
}

}  // namespace relieflab
