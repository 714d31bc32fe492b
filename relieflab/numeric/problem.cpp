/*
 * Maps catalogue rows to function, method and line-search kinds and kinds to their display names,
 * checks method settings, and evaluates the three test functions. Value, gradient and Hessian each
 * switch on the problem's function kind and unpack that kind's coefficient array by structured
 * binding. The vector and matrix forms wrap the two-variable partials into the point's active
 * size. Every counting evaluation bumps its counter before anything else, so a problem without a
 * function still counts.
 */
#include "numeric/problem.h"

#include <cmath>

#include "numeric/texts.h"

namespace relieflab {

namespace {

// Display names in catalogue order: row_of(kind) indexes these tables, so their order follows the
// enums.
constexpr std::string_view function_names[function_count] = {
    RELIEFLAB_TR_NOOP("relieflab::Names", "Квадратичная"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Биквадратичная"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Розенброка")};
constexpr std::string_view method_names[method_count] = {
    RELIEFLAB_TR_NOOP("relieflab::Names", "Наискорейшего спуска"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Сопряженных градиентов"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Ньютона"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Ньютона обобщенный"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Девидона-Флетчера-Пауэла"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Регулярного симплекса"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Деформируемого многогранника"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "БФГШ"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Доверительной области"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Спуска с постоянным шагом"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Тяжелого шарика"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Нестерова"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Adam")};
constexpr std::string_view line_search_names[line_search_count] = {
    RELIEFLAB_TR_NOOP("relieflab::Names", "Последовательного поиска"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Равномерой итерации"),
    RELIEFLAB_TR_NOOP("relieflab::Names", "Дихтомии")};

// Rejects any row outside [0, count) before casting: for functions (count 3), row 2 gives the
// Rosenbrock kind, while row 3 or -1 gives nothing.
template <typename Kind>
std::optional<Kind> catalogue_entry(int row, int count) {
    if (row < 0 || row >= count) return std::nullopt;
    return static_cast<Kind>(row);
}

// The bound comes from the array's own size N, so a kind cast from an out-of-range number yields
// an empty view instead of reading past the table.
template <std::size_t N>
std::string_view catalogue_name(const std::string_view (&names)[N], int row) {
    return row >= 0 && row < static_cast<int>(N) ? names[row] : std::string_view();
}

}  // namespace

std::optional<function_kind> function_at(int row) {
    return catalogue_entry<function_kind>(row, function_count);
}
std::optional<method_kind> method_at(int row) { return catalogue_entry<method_kind>(row, method_count); }
std::optional<line_search_kind> line_search_at(int row) {
    return catalogue_entry<line_search_kind>(row, line_search_count);
}

std::string_view function_name(function_kind kind) { return catalogue_name(function_names, row_of(kind)); }
std::string_view method_name(method_kind kind) { return catalogue_name(method_names, row_of(kind)); }
std::string_view line_search_name(line_search_kind kind) {
    return catalogue_name(line_search_names, row_of(kind));
}

// A NaN fails every comparison here, so it fails the check. Requiring initial_radius <= a finite
// max_radius also keeps the initial radius finite.
bool valid(const trust_region_settings& s) {
    return std::isfinite(s.max_radius) && s.initial_radius > 0 && s.initial_radius <= s.max_radius &&
           s.eta >= 0 && s.eta < 1;
}

bool valid(const fixed_step_settings& s) {
    return std::isfinite(s.rate) && s.rate > 0 && s.momentum >= 0 && s.momentum < 1;
}

bool valid(const adam_settings& s) {
    return std::isfinite(s.rate) && s.rate > 0 && std::isfinite(s.epsilon) && s.epsilon > 0 && s.beta1 >= 0 &&
           s.beta1 < 1 && s.beta2 >= 0 && s.beta2 < 1;
}

// The value is counted before the function check. Example with the start Rosenbrock set (a=10,
// b=-1, c=1, d=1, e=-1) at (1, 1): inner = 1 - 1 = 0, linear = 1 - 1 = 0, so f = 0. With the start
// quadratic set at the origin, f is just its constant, 22.
double target_value(const problem& p, const fixed_vector& x, eval_counts& counts) {
    ++counts.values;
    const double x1 = x(1), x2 = x(2);
    if (!p.function) return 0.0;
    switch (*p.function) {
        case function_kind::quadratic: {
            const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
            return a * x1 * x1 + b * x2 * x2 + c * x1 * x2 + d * x1 + e * x2 + f;
        }
        case function_kind::biquadratic: {
            const auto& [a, b, c, d, e, f] = p.coefficients.biquadratic;
            const double s1 = x1 * x1, s2 = x2 * x2;
            return a * s1 * s1 + b * s1 * s2 + c * s2 * s2 + d * s1 + e * s2 + f;
        }
        case function_kind::rosenbrock: {
            const auto& [a, b, c, d, e] = p.coefficients.rosenbrock;
            const double inner = x1 * x1 + b * x2;
            const double linear = d * x1 + e;
            return a * sqr(inner) + c * sqr(linear);
        }
    }
    return 0.0;
}

// Each formula's partials written out. For Rosenbrock these are 4a x1 (x1^2 + b x2) + 2cd (d x1 +
// e) and 2ab (x1^2 + b x2), expanded. With the start Rosenbrock set at (1, 1) both vanish: 40 - 40
// + 2 - 2 = 0 and -20 + 20 = 0.
first_partials gradient_at(const problem& p, double x1, double x2, eval_counts& counts) {
    ++counts.gradients;
    if (!p.function) return {};
    switch (*p.function) {
        case function_kind::quadratic: {
            const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
            return {2 * a * x1 + c * x2 + d, 2 * b * x2 + c * x1 + e};
        }
        case function_kind::biquadratic: {
            const auto& [a, b, c, d, e, f] = p.coefficients.biquadratic;
            return {4 * a * x1 * x1 * x1 + 2 * b * x1 * x2 * x2 + 2 * d * x1,
                    4 * c * x2 * x2 * x2 + 2 * b * x1 * x1 * x2 + 2 * e * x2};
        }
        case function_kind::rosenbrock: {
            const auto& [a, b, c, d, e] = p.coefficients.rosenbrock;
            return {4 * a * x1 * x1 * x1 + 4 * a * b * x1 * x2 + 2 * c * d * d * x1 + 2 * c * d * e,
                    2 * a * b * x1 * x1 + 2 * a * b * b * x2};
        }
    }
    return {};
}

// Only the three distinct entries are returned, since the matrix is symmetric. For the quadratic
// they are constant, {2a, c, 2b}, which gives {12, -4, 6} for the start set.
second_partials hessian_at(const problem& p, double x1, double x2, eval_counts& counts) {
    ++counts.hessians;
    if (!p.function) return {};
    switch (*p.function) {
        case function_kind::quadratic: {
            const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
            return {2 * a, c, 2 * b};
        }
        case function_kind::biquadratic: {
            const auto& [a, b, c, d, e, f] = p.coefficients.biquadratic;
            return {12 * a * x1 * x1 + 2 * b * x2 * x2 + 2 * d, 4 * b * x1 * x2,
                    12 * c * x2 * x2 + 2 * b * x1 * x1 + 2 * e};
        }
        case function_kind::rosenbrock: {
            const auto& [a, b, c, d, e] = p.coefficients.rosenbrock;
            return {12 * a * x1 * x1 + 4 * a * b * x2 + 2 * c * d * d, 4 * a * b * x1, 2 * a * b * b};
        }
    }
    return {};
}

fixed_vector target_gradient(const problem& p, const fixed_vector& x, eval_counts& counts) {
    const first_partials d = gradient_at(p, x(1), x(2), counts);
    fixed_vector g;
    g.count = x.count;
    // Only the active block is written: a point with count 0 (no start
    // point yet) has the zero vector as its gradient.
    if (x.count >= 1) g(1) = d.g1;
    if (x.count >= 2) g(2) = d.g2;
    return g;
}

// h12 is mirrored into both off-diagonal cells. A one-element point gets only h11.
fixed_matrix target_hessian(const problem& p, const fixed_vector& x, eval_counts& counts) {
    const second_partials d = hessian_at(p, x(1), x(2), counts);
    fixed_matrix h;
    h.rows = h.cols = x.count;
    if (x.count >= 1) h(1, 1) = d.h11;
    if (x.count >= 2) {
        h(1, 2) = h(2, 1) = d.h12;
        h(2, 2) = d.h22;
    }
    return h;
}

// Counts into a local that is then discarded, so values computed only for display leave a run's
// tallies unchanged.
double target_value(const problem& p, const fixed_vector& x) {
    eval_counts uncounted;
    return target_value(p, x, uncounted);
}

fixed_vector target_gradient(const problem& p, const fixed_vector& x) {
    eval_counts uncounted;
    return target_gradient(p, x, uncounted);
}

}  // namespace relieflab
