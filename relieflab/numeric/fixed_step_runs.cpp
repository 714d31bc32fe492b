// Gradient descent with a fixed step, momentum, Nesterov's accelerated
// gradient and Adam (declared in runs.h): the methods that take no line
// search and evaluate no value of f to find their way, only the gradient
// (of the Lagrange residual in a constrained run) where their update needs
// it and at each new point, which gives the progress measure and serves
// the next step.

#include <cmath>

#include "numeric/constraints.h"
#include "numeric/run_context.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"

namespace relieflab {

namespace {

// The new point and what the method carries from step to step; every
// vector in the packed layout of the run (x itself extended).
struct fixed_step_state {
    fixed_vector x;
    fixed_vector r;                           // the antigradient at x
    fixed_vector v;                           // the velocity (momentum, Nesterov) or the mean of g^2 (Adam)
    fixed_vector m;                           // Adam: the mean of g
    double beta1_power = 1, beta2_power = 1;  // Adam: beta1^t, beta2^t
};

fixed_vector moved(const run_context& run, const fixed_vector& x, const fixed_vector& step) {
    return run.constrained() ? add_packed(run.layout, x, step) : vec_add(x, step);
}

// One step of settings.method from s.x, which moves; s.r is left for the
// caller to renew at the new point.
void take_step(const run_context& run, fixed_step_state& s) {
    const method_settings& settings = run.settings.problem.methods;
    switch (run.settings.method) {
        case method_kind::gradient_descent: {
            // x - alpha g = x + alpha r.
            s.x = moved(run, s.x, vec_scale(s.r, settings.gradient_descent.rate));
            break;
        }
        case method_kind::momentum:
        case method_kind::nesterov: {
            const fixed_step_settings& k =
                run.settings.method == method_kind::momentum ? settings.momentum : settings.nesterov;
            fixed_vector r = s.r;
            if (run.settings.method == method_kind::nesterov)
                r = anti_gradient(run.f,
                                  moved(run, s.x, vec_scale(s.v, k.momentum)));  // the look-ahead point
            // beta v - alpha g = beta v + alpha r.
            s.v = vec_add(vec_scale(s.v, k.momentum), vec_scale(r, k.rate));
            s.x = moved(run, s.x, s.v);
            break;
        }
        case method_kind::adam: {
            const adam_settings& k = settings.adam;
            s.beta1_power *= k.beta1;
            s.beta2_power *= k.beta2;
            fixed_vector step = s.r;
            for (int i = 1; i <= active_count(s.r); ++i) {
                const double g = -s.r(i);
                s.m(i) = k.beta1 * s.m(i) + (1 - k.beta1) * g;
                s.v(i) = k.beta2 * s.v(i) + (1 - k.beta2) * (g * g);
                const double m_hat = s.m(i) / (1 - s.beta1_power);
                const double v_hat = s.v(i) / (1 - s.beta2_power);
                step(i) = -(k.rate * m_hat / (std::sqrt(v_hat) + k.epsilon));
            }
            s.x = moved(run, s.x, step);
            break;
        }
        default: break;
    }
}

}  // namespace

void run_fixed_step(const run_settings& settings, step_log& log) {
    run_context run(settings, log);
    fixed_step_state s;
    s.x = run.setup(settings.start);
    s.r = anti_gradient(run.f, s.x);
    s.v.count = s.m.count = s.r.count;  // zero
    double norm = vec_norm(s.r);
    run.log_point(s.x, norm);
    while (norm >= run.tolerance()) {
        // The limit ends the loop whatever the tolerance is.
        if (log.step_count >= fixed_step_limit) {
            log.stop = run_stop::step_limit;
            return;
        }
        take_step(run, s);
        ++log.step_count;
        s.r = anti_gradient(run.f, s.x);
        norm = vec_norm(s.r);
        run.log_point(s.x, norm);
        // A rate too large for the function sends the point away until f or
        // the gradient overflow: the run ends there, not at the limit.
        if (!std::isfinite(norm) || !std::isfinite(log.record_at(log.step_count).f)) break;
    }
    log.stop = ended_by(norm, log.record_at(log.step_count).f);
}

}  // namespace relieflab
