#include "numeric/runs.h"

#include <cmath>
#include <utility>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "numeric/texts.h"

namespace relieflab {

namespace {

message_hook installed_singular_matrix_hook;  // empty: nothing is reported

bool constrained() { return constraint_flags != 0; }

// Writes x at step_count with an empty note.
void log_point(const fixed_vector& x, double grad_norm) {
    log_step(x, grad_norm);
    step_record_at(step_count).note = {};
}

// x + s d, in the packed layout in a constrained run.
fixed_vector move(const fixed_vector& x, const fixed_vector& d, double s) {
    const fixed_vector step = vec_scale(d, s);
    return constrained() ? add_packed(x, step) : vec_add(x, step);
}

double search(const fixed_vector& x, const fixed_vector& d) {
    return line_search(x, d, line_search_kind, 0.0, 1.0);
}

}  // namespace

run_stop ended_by(double measure) { return std::isnan(measure) ? run_stop::not_finite : run_stop::tolerance; }

std::int32_t step_limit_of(std::uint8_t method) {
    switch (method) {
        case 0:
        case 1:
        case 4: return gradient_step_limit;
        case 2:
        case 3: return newton_step_limit;
        case 5: return regular_simplex_step_limit;
        case 6: return nelder_mead_step_limit;
        default: return 0;
    }
}

bool ignores_constraints(std::uint8_t method) { return method == 6 && constraint_flags != 0; }

std::string run_notice(std::uint8_t method) {
    std::string notice;
    auto add = [&notice](const std::string& text) {
        if (!notice.empty()) notice += ". ";
        notice += text;
    };
    if (log_stop == run_stop::step_limit)
        add(fill_text(
            core_text("relieflab::Messages", "Остановлено по пределу в %1 шагов: точность не достигнута"),
            {std::to_string(step_limit_of(method))}));
    if (log_stop == run_stop::not_finite)
        add(core_text("relieflab::Messages", "Вычисление прервано: получено нечисловое значение"));
    if (ignores_constraints(method)) add(core_text("relieflab::Messages", "Метод не учитывает ограничения"));
    return notice;
}

void set_singular_matrix_hook(message_hook hook) { installed_singular_matrix_hook = std::move(hook); }

const message_hook& singular_matrix_hook() { return installed_singular_matrix_hook; }

void run_steepest_descent(fixed_vector start) {
    clear_step_log();
    fixed_vector x = start;
    if (constrained()) x = constraint_setup(x);
    fixed_vector d = anti_gradient(x);
    double gn = vec_norm(d);
    log_point(x, gn);
    step_record_at(step_count).note = note_start;
    while (gn >= epsilon) {
        // The limit ends the loop whatever Epsilon is (a norm of 0 would
        // not end it for an Epsilon of 0 or below).
        if (step_count >= gradient_step_limit) {
            log_stop = run_stop::step_limit;
            return;
        }
        x = move(x, d, search(x, d));
        ++step_count;
        // Every record carries the norm at its own point, the last one
        // included: the one that met the tolerance.
        d = anti_gradient(x);
        gn = vec_norm(d);
        log_point(x, gn);
    }
    log_stop = ended_by(gn);
}

void run_conjugate_gradients(fixed_vector start) {
    clear_step_log();
    fixed_vector x = start;
    log_point(x, 0.0);
    std::int32_t restart = 10;
    if (constrained()) x = constraint_setup(x);
    fixed_vector r = anti_gradient(x);
    fixed_vector p = r;
    while (vec_norm(r) > epsilon) {
        x = move(x, p, search(x, p));
        r = anti_gradient(x);
        if (step_count == restart) {
            ++step_count;
            p = r;
            restart += 10;
        } else {
            double beta;
            if (!constrained()) {
                // Conjugate to the previous direction with respect to the
                // Hessian at the new point: (r + beta p)' H p = 0.
                const fixed_vector q = mat_mul_vec(target_hessian(x), p);
                beta = -vec_dot(q, r) / vec_dot(q, p);
            } else {
                beta = vec_dot(vec_sub(r, p), r) / sqr(vec_norm(p));
            }
            ++step_count;
            p = vec_add(r, vec_scale(p, beta));
        }
        log_point(x, vec_norm(p));
        if (step_count >= gradient_step_limit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    log_stop = vec_norm(r) > epsilon ? run_stop::step_limit : ended_by(vec_norm(r));
}

void run_newton(fixed_vector start) {
    clear_step_log();
    fixed_vector x = start;
    log_point(x, 0.0);
    fixed_vector g;
    fixed_matrix h;
    auto evaluate = [&] {
        if (constrained()) {
            g = lagrange_gradient(x);
            h = lagrange_hessian(x);
        } else {
            g = target_gradient(x);
            h = target_hessian(x);
        }
    };
    if (constrained()) x = constraint_setup(x);
    evaluate();
    while (vec_norm(g) >= epsilon) {
        fixed_matrix hi = h;
        double det = 0.0;
        bool singular = false;
        mat_invert(hi, det, singular);
        if (singular) {
            log_stop = run_stop::singular_matrix;
            if (installed_singular_matrix_hook) installed_singular_matrix_hook(singular_matrix_message);
            return;
        }
        const fixed_vector newton_step = mat_mul_vec(hi, g);
        double t = 1.0;
        if (method_kind == 3) t = search(x, vec_scale(newton_step, -1.0));
        const fixed_vector step = vec_scale(newton_step, t);
        x = constrained() ? subtract_packed(x, step) : vec_sub(x, step);
        ++step_count;
        log_point(x, vec_norm(g));
        evaluate();
        if (step_count >= newton_step_limit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    log_stop = vec_norm(g) >= epsilon ? run_stop::step_limit : ended_by(vec_norm(g));
}

void run_dfp(fixed_vector start) {
    clear_step_log();
    fixed_vector x = start;
    log_point(x, 0.0);
    if (constrained()) x = constraint_setup(x);
    fixed_vector r = anti_gradient(x);
    fixed_matrix h = mat_identity(x.count);
    while (vec_norm(r) >= epsilon) {
        const fixed_vector d = mat_mul_vec(h, r);
        const fixed_vector next = move(x, d, search(x, d));
        const fixed_vector r_next = anti_gradient(next);
        const fixed_vector sigma =
            constrained() ? vec_sub(pack_point(next), pack_point(x)) : vec_sub(next, x);
        const fixed_vector gamma = vec_sub(r_next, r);  // minus the change of the gradient
        const fixed_vector h_gamma = mat_mul_vec(h, gamma);
        // H - sigma sigma' / (gamma' sigma) - (H gamma) gamma' H / ((H gamma)' gamma):
        // the usual update, since gamma is the negated gradient change.
        h = mat_sub(mat_sub(h, mat_scale(vec_outer(sigma, sigma), 1.0 / vec_dot(gamma, sigma))),
                    mat_scale(mat_mul(vec_outer(h_gamma, gamma), h), 1.0 / vec_dot(h_gamma, gamma)));
        ++step_count;
        x = next;
        r = r_next;
        log_point(x, vec_norm(r));
        if (step_count >= gradient_step_limit) break;
    }
    // Ended by the limit unless the last step also met the tolerance.
    log_stop = vec_norm(r) >= epsilon ? run_stop::step_limit : ended_by(vec_norm(r));
}

namespace {

void run_item(std::uint8_t method, const fixed_vector& start) {
    switch (method) {
        case 0: run_steepest_descent(start); break;
        case 1: run_conjugate_gradients(start); break;
        case 2:
        case 3: run_newton(start); break;
        case 4: run_dfp(start); break;
        case 5: run_regular_simplex(start); break;
        case 6: run_nelder_mead(start); break;
        default: break;
    }
}

}  // namespace

void run_method(std::uint8_t method, fixed_vector start) {
    // Every run clears the log, which starts the count from zero; what the
    // run does after writing its last record (the measures that ended it)
    // is counted in that record too.
    if (method > 6) return;
    run_item(method, start);
    log_counts = eval_counter;
    step_counts_at(step_count) = log_counts;
}

}  // namespace relieflab
