// The regular simplex and Nelder-Mead runs (declared in runs.h).

#include <cmath>

#include "numeric/constraints.h"
#include "numeric/run_context.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"

namespace relieflab {

namespace {

constexpr double simplex_edge = 2.0;   // edge of the start triangle
constexpr double shrink_factor = 0.5;  // reduction toward the best vertex
constexpr double reflect_coef = 1.0;   // Nelder-Mead alpha
constexpr double expand_coef = 2.0;    // Nelder-Mead gamma
constexpr double contract_coef = 0.5;  // Nelder-Mead beta

using triangle = simplex;

// Orders the vertices by the ordering values r: best, second, worst. Ties
// keep the earlier vertex ahead of a later one.
triangle sort3(const triangle& v, const double r[3]) {
    const int b = r[0] <= r[1] ? 0 : 1;
    const int o = 1 - b;
    int best, second;
    if (r[b] > r[2]) {
        best = 2;
        second = b;
    } else {
        best = b;
        second = r[o] > r[2] ? 2 : o;
    }
    const int worst = 3 - best - second;
    return {v[best], v[second], v[worst]};
}

template <typename Order>
triangle sort_by(const triangle& v, Order order) {
    const double r[3] = {order(v[0]), order(v[1]), order(v[2])};
    return sort3(v, r);
}

// The start triangle with edge simplex_edge over the first n elements of x0:
// vertex 2 moves element 1 by the small offset and the others by the large
// one, vertex 3 moves element 2 by the small offset and the others by the
// large one.
triangle start_triangle(const fixed_vector& x0, int n) {
    using extended = long double;
    const extended root_n = std::sqrt(extended(n)), root_n1 = std::sqrt(extended(n + 1));
    const extended small = simplex_edge * (root_n1 - 1) / (2 * root_n);
    const extended large = simplex_edge * (root_n1 + 1) / (2 * root_n);
    triangle t = {x0, x0, x0};
    for (int j = 1; j <= n && j <= max_dim; ++j) {
        t[1](j) = static_cast<double>(x0(j) + (j == 1 ? small : large));
        t[2](j) = static_cast<double>(x0(j) + (j == 2 ? small : large));
    }
    return t;
}

// v1 + factor (v - v1), the reduction of v toward v1.
fixed_vector shrink(const fixed_vector& v1, const fixed_vector& v) {
    return vec_add(v1, vec_scale(vec_sub(v, v1), shrink_factor));
}

void store_simplex(step_log& log, const triangle& t) {
    if (log.step_count < 0 || log.step_count >= step_log_size) return;
    const auto at = static_cast<std::size_t>(log.step_count);
    if (log.simplices.size() <= at) log.simplices.resize(at + 1);
    log.simplices[at] = t;
    log.simplex_count = log.step_count + 1;
}

}  // namespace

simplex sort_simplex(const objective& f, const simplex& v) {
    if (f.constrained())
        return sort_by(v, [&f](const fixed_vector& x) { return vec_norm(anti_gradient(f, x)); });
    return sort_simplex_by_value(f, v);
}

simplex sort_simplex_by_value(const objective& f, const simplex& v) {
    return sort_by(v, [&f](const fixed_vector& x) { return target_value(f.problem, x, f.counts); });
}

// In a constrained run the vertices are combined in the packed layout
// (x1, x2, the multipliers of the active constraints), so that every
// multiplier moves with the triangle; they are expanded to the extended
// point to be evaluated and logged.
void run_regular_simplex(const run_settings& settings, step_log& log) {
    run_context run(settings, log);
    const bool constrained = run.constrained();
    fixed_vector x0 = settings.start;
    int n = 2;
    fixed_vector zero;  // the extended point all of whose used positions are 0
    if (constrained) {
        x0 = run.setup(x0);
        n = x0.count;
        zero.count = x0.count;
        x0 = pack_point(run.layout, x0);
    }
    auto extended = [&](const fixed_vector& v) { return constrained ? add_packed(run.layout, zero, v) : v; };
    auto grad_norm = [&](const fixed_vector& v) { return vec_norm(anti_gradient(run.f, extended(v))); };
    // A measure computed only to be written into the log: not counted.
    auto shown_grad_norm = [&](const fixed_vector& v) {
        eval_counts uncounted;
        const objective shown{settings.problem, run.layout, uncounted};
        return vec_norm(anti_gradient(shown, extended(v)));
    };
    auto extended_triangle = [&](const triangle& t) {
        return triangle{extended(t[0]), extended(t[1]), extended(t[2])};
    };

    triangle v = start_triangle(x0, n);
    while (grad_norm(v[0]) > run.tolerance()) {
        if (log.step_count >= regular_simplex_step_limit) {
            --log.step_count;  // the last step's record is the last record
            log.stop = run_stop::step_limit;
            return;
        }
        if (constrained) {
            // sort_simplex of the extended vertices, kept in the packed layout.
            const double order[3] = {grad_norm(v[0]), grad_norm(v[1]), grad_norm(v[2])};
            v = sort3(v, order);
        } else {
            v = sort_simplex(run.f, v);
        }
        log.record_at(log.step_count).note = {};

        const fixed_vector worst = v[2];
        v[2] = vec_sub(vec_add(v[0], v[1]), v[2]);
        const bool better =
            constrained ? lagrange_residual(run.f, extended(v[2])) < lagrange_residual(run.f, extended(worst))
                        : grad_norm(v[2]) < grad_norm(worst);
        if (!better) {
            v[2] = worst;
            v[1] = shrink(v[0], v[1]);
            v[2] = shrink(v[0], v[2]);
            log.record_at(log.step_count).note = note_reduction;
        }
        log_step(log, settings.problem, extended(v[2]), shown_grad_norm(v[2]));
        store_simplex(log, extended_triangle(v));
        ++log.step_count;
    }
    // The norm the loop test has just measured.
    const double last = shown_grad_norm(v[0]);
    log_step(log, settings.problem, extended(v[0]), last);
    log.stop = ended_by(last, log.record_at(log.step_count).f);
}

// Nelder-Mead works on the plain function even while constraints are
// active, so its stopping test and the logged norm are those of the plain
// gradient.
void run_nelder_mead(const run_settings& settings, step_log& log) {
    run_context run(settings, log);
    const problem& p = settings.problem;
    auto grad_norm = [&](const fixed_vector& v) { return vec_norm(target_gradient(p, v, log.counts)); };
    auto shown_grad_norm = [&](const fixed_vector& v) { return vec_norm(target_gradient(p, v)); };
    auto f = [&](const fixed_vector& v) { return target_value(p, v, log.counts); };

    triangle v = start_triangle(settings.start, 2);
    while (grad_norm(v[0]) > run.tolerance()) {
        if (log.step_count >= nelder_mead_step_limit) {
            // As for the regular simplex: the last step's record is the last
            // record, so no uncomputed record follows it.
            --log.step_count;
            log.stop = run_stop::step_limit;
            return;
        }
        v = sort_simplex_by_value(run.f, v);
        step_record& record = log.record_at(log.step_count);
        record.note = {};
        const fixed_vector worst = v[2];
        const fixed_vector sum = vec_add(v[0], v[1]);

        const fixed_vector xr =
            vec_sub(vec_scale(sum, (1 + reflect_coef) / 2), vec_scale(v[2], reflect_coef));
        v[2] = xr;
        if (f(xr) < f(v[0])) {
            const fixed_vector xe =
                vec_add(vec_scale(sum, (1 - expand_coef) / 2), vec_scale(xr, expand_coef));
            if (f(xe) < f(xr)) v[2] = xe;
            record.note = note_expansion;
        } else if (f(xr) <= f(v[1])) {
            // the reflected vertex stays
        } else {
            const fixed_vector& toward = f(worst) < f(xr) ? worst : xr;
            const fixed_vector xc =
                vec_add(vec_scale(sum, (1 - contract_coef) / 2), vec_scale(toward, contract_coef));
            record.note = note_contraction;
            if (f(xc) < f(xr)) {
                v[2] = xc;
            } else {
                v[2] = worst;
                v[1] = shrink(v[0], v[1]);
                v[2] = shrink(v[0], v[2]);
                record.note = note_reduction;
            }
        }
        log_step(log, p, v[2], shown_grad_norm(v[2]));
        store_simplex(log, v);
        ++log.step_count;
    }
    const double last = shown_grad_norm(v[0]);
    log_step(log, p, v[0], last);
    log.stop = ended_by(last, log.record_at(log.step_count).f);
}

}  // namespace relieflab
