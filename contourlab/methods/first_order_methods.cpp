/*
 * Implements the fixed-step, momentum, Nesterov and Adam updates on top of minimization_method.
 * start puts the gradient at the starting point into g_ and clears each method's own state. Each
 * step updates x in place from g_, or for Nesterov from a gradient at a look-ahead point, checks
 * for floating-point faults, and calls measure_at. measure_at refreshes g_ at the new point for
 * the next step and returns its norm. Parameters change only through the validating setters, which
 * the dialogs and copy_parameters both go through.
 */
#include "methods/first_order_methods.h"

#include <cmath>

#include "algebra/float_faults.h"

namespace contourlab {

namespace {

// Zeros every entry; the matrix indices run from 1.
void set_zero(matrix& m) {
    for (int i = 1; i <= m.rows(); ++i)
        for (int j = 1; j <= m.cols(); ++j) m.set(i, j, 0);
}

}  // namespace

// ---- common ----------------------------------------------------------------

first_order_method::first_order_method(std::uint8_t dimension)
    : minimization_method(dimension), g_(dimension, 1) {}

void first_order_method::start(const matrix& x0) {
    minimization_method::start(x0);
    // Fills g_ so that the first step already has the gradient at x0 and does not take it itself.
    function_.gradient(x0, g_);
}

long double first_order_method::measure_at(const matrix& x) {
    // Leaves g_ holding grad F(x), which the next step uses as the gradient at the current point.
    function_.gradient(x, g_);
    return g_.norm();
}

// ---- gradient descent ------------------------------------------------------

gradient_descent_method::gradient_descent_method(std::uint8_t dimension) : first_order_method(dimension) {
    gradient_descent_method::set_default_parameters();
}

void gradient_descent_method::set_default_parameters() { rate_ = fixed_step_settings{}.rate; }

bool gradient_descent_method::set_rate(long double rate) {
    // A rejected rate leaves rate_ as it was.
    if (!valid(fixed_step_settings{.rate = rate})) return false;
    rate_ = rate;
    return true;
}

void gradient_descent_method::edit_parameters(method_dialogs& dialogs) {
    fixed_step_settings s{.rate = rate_};
    apply_answer(dialogs.edit_fixed_step(s, false), *this, [&] { set_rate(s.rate); });
}

void gradient_descent_method::copy_parameters(const minimization_method& other) {
    // Only another gradient descent passes its rate; any other method leaves this one unchanged.
    if (const auto* same = dynamic_cast<const gradient_descent_method*>(&other)) set_rate(same->rate());
}

long double gradient_descent_method::step(matrix& x) {
    // Example: rate 0.001 and g = (2, -4) move x by (-0.002, 0.004).
    for (int i = 1; i <= dimension_; ++i) x.set(i, 1, x.get(i, 1) - rate_ * g_.get(i, 1));
    check_float_faults();
    return measure_at(x);
}

// ---- momentum and Nesterov -------------------------------------------------

momentum_method::momentum_method(std::uint8_t dimension, bool look_ahead)
    : first_order_method(dimension),
      look_ahead_(look_ahead),
      v_(dimension, 1),
      ahead_(dimension, 1),
      g_ahead_(dimension, 1) {
    momentum_method::set_default_parameters();
}

void momentum_method::set_default_parameters() { settings_ = fixed_step_settings{}; }

bool momentum_method::set_settings(const fixed_step_settings& s) {
    if (!valid(s)) return false;
    settings_ = s;
    return true;
}

void momentum_method::edit_parameters(method_dialogs& dialogs) {
    fixed_step_settings s = settings_;
    apply_answer(dialogs.edit_fixed_step(s, true), *this, [&] { set_settings(s); });
}

void momentum_method::copy_parameters(const minimization_method& other) {
    const auto* same = dynamic_cast<const momentum_method*>(&other);
    // Momentum and Nesterov share this class, so the look_ahead test keeps settings from passing
    // between the two.
    if (same && same->look_ahead() == look_ahead_) set_settings(same->settings());
}

void momentum_method::start(const matrix& x0) {
    first_order_method::start(x0);
    // A zero velocity makes the first step plain gradient descent: v = -alpha g.
    set_zero(v_);
}

long double momentum_method::step(matrix& x) {
    const long double alpha = settings_.rate, beta = settings_.momentum;
    const matrix* g = &g_;  // the gradient at x
    if (look_ahead_) {
        for (int i = 1; i <= dimension_; ++i) ahead_.set(i, 1, x.get(i, 1) + beta * v_.get(i, 1));
        check_float_faults();
        // g_ahead_ gets the gradient at x + beta v; g_ keeps the old gradient until measure_at
        // replaces it.
        g = &function_.gradient(ahead_, g_ahead_);
    }
    for (int i = 1; i <= dimension_; ++i) {
        // The velocity is updated before x, so x moves by the new v.
        v_.set(i, 1, beta * v_.get(i, 1) - alpha * g->get(i, 1));
        x.set(i, 1, x.get(i, 1) + v_.get(i, 1));
    }
    check_float_faults();
    return measure_at(x);
}

// ---- Adam ------------------------------------------------------------------

adam_method::adam_method(std::uint8_t dimension)
    : first_order_method(dimension), m_(dimension, 1), v_(dimension, 1) {
    adam_method::set_default_parameters();
}

void adam_method::set_default_parameters() { settings_ = adam_settings{}; }

bool adam_method::set_settings(const adam_settings& s) {
    if (!valid(s)) return false;
    settings_ = s;
    return true;
}

void adam_method::edit_parameters(method_dialogs& dialogs) {
    adam_settings s = settings_;
    apply_answer(dialogs.edit_adam(s), *this, [&] { set_settings(s); });
}

void adam_method::copy_parameters(const minimization_method& other) {
    if (const auto* same = dynamic_cast<const adam_method*>(&other)) set_settings(same->settings());
}

void adam_method::start(const matrix& x0) {
    first_order_method::start(x0);
    set_zero(m_);
    set_zero(v_);
    // The powers restart at beta^0, so the first step uses beta1^1 and beta2^1 in the bias
    // corrections.
    beta1_power_ = beta2_power_ = 1;
}

long double adam_method::step(matrix& x) {
    const adam_settings& s = settings_;
    // Raised before the loop, so during step t they hold beta1^t and beta2^t.
    beta1_power_ *= s.beta1;
    beta2_power_ *= s.beta2;
    for (int i = 1; i <= dimension_; ++i) {
        const long double g = g_.get(i, 1);
        const long double m = s.beta1 * m_.get(i, 1) + (1 - s.beta1) * g;
        const long double v = s.beta2 * v_.get(i, 1) + (1 - s.beta2) * (g * g);
        m_.set(i, 1, m);
        v_.set(i, 1, v);
        const long double m_hat = m / (1 - beta1_power_);
        const long double v_hat = v / (1 - beta2_power_);
        // Example at t = 1 with beta1 = 0.9: m = 0.1 g and m^ = 0.1 g / 0.1 = g, likewise v^ =
        // g^2, so the coordinate moves by alpha g / (|g| + epsilon), about alpha in the sign of g.
        x.set(i, 1, x.get(i, 1) - s.rate * m_hat / (std::sqrt(v_hat) + s.epsilon));
    }
    check_float_faults();
    return measure_at(x);
}

}  // namespace contourlab
