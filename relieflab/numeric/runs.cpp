#include "numeric/runs.h"

#include <cmath>
#include <cstring>

#include "numeric/constraints.h"
#include "numeric/line_search.h"
#include "numeric/run_context.h"
#include "numeric/step_log.h"
#include "numeric/texts.h"

namespace relieflab {

namespace {

// x + s d, in the packed layout in a constrained run.
fixed_vector move(const run_context& run, const fixed_vector& x, const fixed_vector& d, double s) {
    const fixed_vector step = vec_scale(d, s);
    return run.constrained() ? add_packed(run.layout, x, step) : vec_add(x, step);
}

double search(const run_context& run, const fixed_vector& x, const fixed_vector& d) {
    return line_search(run.f, x, d, 0.0, 1.0);
}

template <typename T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool same_constraint(const constraint_record& a, const constraint_record& b) {
    return same_bits(a.a, b.a) && same_bits(a.b, b.b) && same_bits(a.c, b.c) && same_bits(a.z, b.z);
}

}  // namespace

bool same_settings(const run_settings& a, const run_settings& b) {
    const problem &p = a.problem, &q = b.problem;
    if (p.function != q.function || a.method != b.method || p.line_search != q.line_search ||
        a.constraints.active != b.constraints.active ||
        a.constraints.is_equality != b.constraints.is_equality || a.start.count != b.start.count)
        return false;
    if (!same_bits(p.coefficients.quadratic, q.coefficients.quadratic) ||
        !same_bits(p.coefficients.biquadratic, q.coefficients.biquadratic) ||
        !same_bits(p.coefficients.rosenbrock, q.coefficients.rosenbrock) ||
        !same_bits(p.tolerance, q.tolerance) || !same_bits(p.line_search_steps, q.line_search_steps) ||
        !same_bits(p.methods, q.methods) || !same_bits(a.start.elems, b.start.elems))
        return false;
    for (int slot = linear_slot; slot <= quadratic_slot; ++slot)
        if (!same_constraint(a.constraints.record(slot), b.constraints.record(slot))) return false;
    return true;
}

run_stop ended_by(double measure, double value) {
    return std::isfinite(measure) && std::isfinite(value) ? run_stop::tolerance : run_stop::not_finite;
}

namespace {

// The value of f at the last record the run wrote.
double last_value(step_log& log) { return log.record_at(log.step_count).f; }

}  // namespace

std::int32_t step_limit_of(method_kind method) {
    switch (method) {
        case method_kind::steepest_descent:
        case method_kind::conjugate_gradients:
        case method_kind::davidon_fletcher_powell:
        case method_kind::bfgs:
        case method_kind::trust_region: return gradient_step_limit;
        case method_kind::newton:
        case method_kind::generalized_newton: return newton_step_limit;
        case method_kind::regular_simplex: return regular_simplex_step_limit;
        case method_kind::nelder_mead: return nelder_mead_step_limit;
        case method_kind::gradient_descent:
        case method_kind::momentum:
        case method_kind::nesterov:
        case method_kind::adam: return fixed_step_limit;
    }
    return 0;
}

bool has_own_settings(method_kind method) {
    switch (method) {
        case method_kind::trust_region:
        case method_kind::gradient_descent:
        case method_kind::momentum:
        case method_kind::nesterov:
        case method_kind::adam: return true;
        default: return false;
    }
}

bool ignores_constraints(method_kind method, const constraint_set& constraints) {
    return (method == method_kind::nelder_mead || method == method_kind::trust_region) &&
           constraints.active != 0;
}

std::string run_notice(const run_settings& settings, const step_log& log) {
    std::string notice;
    auto add = [&notice](const std::string& text) {
        if (!notice.empty()) notice += ". ";
        notice += text;
    };
    if (log.stop == run_stop::step_limit)
        add(fill_text(
            core_text("relieflab::Messages", "Остановлено по пределу в %1 шагов: точность не достигнута"),
            {std::to_string(step_limit_of(settings.method))}));
    if (log.stop == run_stop::not_finite)
        add(core_text("relieflab::Messages", "Вычисление прервано: получено нечисловое значение"));
    if (ignores_constraints(settings.method, settings.constraints))
        add(core_text("relieflab::Messages", "Метод не учитывает ограничения"));
    return notice;
}

void run_steepest_descent(const run_settings& settings, step_log& log) {
    run_context run(settings, log);
    fixed_vector x = run.setup(settings.start);
    fixed_vector d = anti_gradient(run.f, x);
    double gn = vec_norm(d);
    run.log_point(x, gn);
    log.record_at(log.step_count).note = note_start;
    while (gn >= run.tolerance()) {
        // The limit ends the loop whatever the tolerance is (a norm of 0
        // would not end it for a tolerance of 0 or below).
        if (log.step_count >= gradient_step_limit) {
            log.stop = run_stop::step_limit;
            return;
        }
        x = move(run, x, d, search(run, x, d));
        ++log.step_count;
        // Every record carries the norm at its own point, the last one
        // included: the one that met the tolerance.
        d = anti_gradient(run.f, x);
        gn = vec_norm(d);
        run.log_point(x, gn);
    }
    log.stop = ended_by(gn, last_value(log));
}

void run_conjugate_gradients(const run_settings& settings, step_log& log) {
    run_context run(settings, log);
    fixed_vector x = settings.start;
    run.log_point(x, 0.0);
    std::int32_t restart = 10;
    x = run.setup(x);
    fixed_vector r = anti_gradient(run.f, x);
    fixed_vector p = r;
    while (vec_norm(r) > run.tolerance()) {
        x = move(run, x, p, search(run, x, p));
        r = anti_gradient(run.f, x);
        if (log.step_count == restart) {
            ++log.step_count;
            p = r;
            restart += 10;
        } else {
            double beta;
            if (!run.constrained()) {
                // Conjugate to the previous direction with respect to the
                // Hessian at the new point: (r + beta p)' H p = 0.
                const fixed_vector q = mat_mul_vec(target_hessian(settings.problem, x, log.counts), p);
                beta = -vec_dot(q, r) / vec_dot(q, p);
            } else {
                beta = vec_dot(vec_sub(r, p), r) / sqr(vec_norm(p));
            }
            ++log.step_count;
            p = vec_add(r, vec_scale(p, beta));
        }
        run.log_point(x, vec_norm(p));
        if (log.step_count >= gradient_step_limit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    log.stop = vec_norm(r) > run.tolerance() ? run_stop::step_limit : ended_by(vec_norm(r), last_value(log));
}

void run_newton(const run_settings& settings, step_log& log, const run_hooks& hooks) {
    run_context run(settings, log);
    fixed_vector x = settings.start;
    run.log_point(x, 0.0);
    fixed_vector g;
    fixed_matrix h;
    auto evaluate = [&] {
        if (run.constrained()) {
            g = lagrange_gradient(run.f, x);
            h = lagrange_hessian(run.f, x);
        } else {
            g = target_gradient(settings.problem, x, log.counts);
            h = target_hessian(settings.problem, x, log.counts);
        }
    };
    x = run.setup(x);
    evaluate();
    while (vec_norm(g) >= run.tolerance()) {
        fixed_matrix hi = h;
        double det = 0.0;
        bool singular = false;
        mat_invert(hi, det, singular);
        if (singular) {
            log.stop = run_stop::singular_matrix;
            if (hooks.singular_matrix) hooks.singular_matrix(singular_matrix_message);
            return;
        }
        const fixed_vector newton_step = mat_mul_vec(hi, g);
        double t = 1.0;
        if (settings.method == method_kind::generalized_newton)
            t = search(run, x, vec_scale(newton_step, -1.0));
        const fixed_vector step = vec_scale(newton_step, t);
        x = run.constrained() ? subtract_packed(run.layout, x, step) : vec_sub(x, step);
        ++log.step_count;
        run.log_point(x, vec_norm(g));
        evaluate();
        if (log.step_count >= newton_step_limit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    log.stop = vec_norm(g) >= run.tolerance() ? run_stop::step_limit : ended_by(vec_norm(g), last_value(log));
}

namespace {

// The inverse-Hessian update of a quasi-Newton run from the step sigma and
// gamma, the change of the antigradient (minus the change of the
// gradient); returns the step's note.
using inverse_update = std::string_view (*)(fixed_matrix& h, const fixed_vector& sigma,
                                            const fixed_vector& gamma);

std::string_view dfp_update(fixed_matrix& h, const fixed_vector& sigma, const fixed_vector& gamma) {
    const fixed_vector h_gamma = mat_mul_vec(h, gamma);
    // H - sigma sigma' / (gamma' sigma) - (H gamma) gamma' H / ((H gamma)' gamma):
    // the usual update, since gamma is the negated gradient change.
    h = mat_sub(mat_sub(h, mat_scale(vec_outer(sigma, sigma), 1.0 / vec_dot(gamma, sigma))),
                mat_scale(mat_mul(vec_outer(h_gamma, gamma), h), 1.0 / vec_dot(h_gamma, gamma)));
    return {};
}

std::string_view bfgs_update(fixed_matrix& h, const fixed_vector& sigma, const fixed_vector& gamma) {
    const fixed_vector y = vec_scale(gamma, -1.0);  // the change of the gradient
    const double sy = vec_dot(sigma, y);
    // Without curvature along the step (s'y <= 0, or no number) the update
    // would lose positive definiteness: H stays as it is.
    if (!(sy > 0)) return note_update_skipped;
    const fixed_vector hy = mat_mul_vec(h, y);
    const double yhy = vec_dot(y, hy);
    // H + ((s'y + y'Hy) / (s'y)^2) s s' - (H y s' + s y'H) / (s'y), H symmetric.
    h = mat_add(mat_sub(h, mat_scale(mat_add(vec_outer(hy, sigma), vec_outer(sigma, hy)), 1.0 / sy)),
                mat_scale(vec_outer(sigma, sigma), (sy + yhy) / (sy * sy)));
    return {};
}

}  // namespace

void run_quasi_newton(const run_settings& settings, step_log& log) {
    const inverse_update update = settings.method == method_kind::bfgs ? bfgs_update : dfp_update;
    run_context run(settings, log);
    fixed_vector x = settings.start;
    run.log_point(x, 0.0);
    x = run.setup(x);
    fixed_vector r = anti_gradient(run.f, x);
    fixed_matrix h = mat_identity(x.count);
    while (vec_norm(r) >= run.tolerance()) {
        const fixed_vector d = mat_mul_vec(h, r);
        const fixed_vector next = move(run, x, d, search(run, x, d));
        const fixed_vector r_next = anti_gradient(run.f, next);
        const fixed_vector sigma = run.constrained()
                                       ? vec_sub(pack_point(run.layout, next), pack_point(run.layout, x))
                                       : vec_sub(next, x);
        const fixed_vector gamma = vec_sub(r_next, r);  // minus the change of the gradient
        const std::string_view note = update(h, sigma, gamma);
        ++log.step_count;
        x = next;
        r = r_next;
        run.log_point(x, vec_norm(r));
        log.record_at(log.step_count).note = note;
        if (log.step_count >= gradient_step_limit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    log.stop = vec_norm(r) >= run.tolerance() ? run_stop::step_limit : ended_by(vec_norm(r), last_value(log));
}

void run_method(const run_settings& settings, step_log& log, const run_hooks& hooks) {
    // Every run clears the log, which starts the count from zero; what the
    // run does after writing its last record (the measures that ended it)
    // is counted in that record too.
    switch (settings.method) {
        case method_kind::steepest_descent: run_steepest_descent(settings, log); break;
        case method_kind::conjugate_gradients: run_conjugate_gradients(settings, log); break;
        case method_kind::newton:
        case method_kind::generalized_newton: run_newton(settings, log, hooks); break;
        case method_kind::davidon_fletcher_powell:
        case method_kind::bfgs: run_quasi_newton(settings, log); break;
        case method_kind::regular_simplex: run_regular_simplex(settings, log); break;
        case method_kind::nelder_mead: run_nelder_mead(settings, log); break;
        case method_kind::trust_region: run_trust_region(settings, log); break;
        case method_kind::gradient_descent:
        case method_kind::momentum:
        case method_kind::nesterov:
        case method_kind::adam: run_fixed_step(settings, log); break;
        default: return;
    }
    log.record_counts_at(log.step_count) = log.counts;
}

}  // namespace relieflab
