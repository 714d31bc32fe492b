#pragma once
// The first-order methods of machine learning: a fixed step along the
// gradient ("learning rate"), with momentum, with Nesterov's look-ahead,
// and Adam. None searches along a line or evaluates F; each takes the
// gradient where its update needs it and the gradient at the new point,
// which gives its progress measure and serves the next step.
//
// Stop rule (all four): the progress measure |grad F| at the new point at
// or below the caller's tolerance, or the caller's cycle check: a point
// that comes back exactly to where it was two steps before (a step below
// the rounding of the coordinates, far out, leaves it where it is). A rate
// too large for the function makes the point run away until F or its
// gradient overflows (a floating-point fault that ends the step), and a
// rate too small runs into the caller's step limit.

#include <cstdint>

#include "algebra/matrix.h"
#include "methods/method_dialogs.h"
#include "methods/minimization_method.h"

namespace contourlab {

// The common part: the gradient g at the current point, taken at the start
// and after every step, and the settings of a fixed step.
class first_order_method : public minimization_method {
public:
    explicit first_order_method(std::uint8_t dimension);

    // g := grad F(x0); the subclasses clear their state.
    void start(const matrix& x0) override;
    std::uint8_t features() const override { return feature_settings | feature_cycle_check; }

protected:
    // g := grad F(x); returns |g|, the progress measure.
    long double measure_at(const matrix& x);

    matrix g_;  // gradient at the current point
};

// Gradient descent with a fixed step.
//
// Algorithm: x := x - alpha grad F(x).
// Progress measure: |grad F| at the new point.
// Parameters: alpha = 0.001 (the rate). One gradient per step.
class gradient_descent_method : public first_order_method {
public:
    explicit gradient_descent_method(std::uint8_t dimension);

    void set_default_parameters() override;
    long double step(matrix& x) override;
    // The dialog "Параметры шага" with the rate alone.
    void edit_parameters(method_dialogs& dialogs) override;
    void copy_parameters(const minimization_method& other) override;

    long double rate() const { return rate_; }
    // Takes a finite rate above 0; returns false and changes nothing otherwise.
    bool set_rate(long double rate);

private:
    long double rate_ = 0.001L;
};

// Momentum (the heavy ball) and Nesterov's accelerated gradient.
//
// Algorithm: a velocity v, zero at the start;
//   momentum: v := beta v - alpha grad F(x), x := x + v;
//   Nesterov: v := beta v - alpha grad F(x + beta v), x := x + v, the
//     gradient taken at the look-ahead point where the old velocity leads.
// Progress measure: |grad F| at the new point.
// Parameters: alpha = 0.001 (the rate), beta = 0.9 (the momentum). One
// gradient per step with momentum, two with Nesterov (the look-ahead point
// and the new point).
class momentum_method : public first_order_method {
public:
    explicit momentum_method(std::uint8_t dimension) : momentum_method(dimension, false) {}

    void set_default_parameters() override;
    void start(const matrix& x0) override;
    long double step(matrix& x) override;
    // The dialog "Параметры шага" with the rate and the momentum.
    void edit_parameters(method_dialogs& dialogs) override;
    void copy_parameters(const minimization_method& other) override;

    fixed_step_settings settings() const { return settings_; }
    // Takes valid() settings; returns false and changes nothing otherwise.
    bool set_settings(const fixed_step_settings& s);
    bool look_ahead() const { return look_ahead_; }
    // The velocity of the last step.
    const matrix& velocity() const { return v_; }

protected:
    // look_ahead: Nesterov's gradient at x + beta v.
    momentum_method(std::uint8_t dimension, bool look_ahead);

private:
    bool look_ahead_;
    fixed_step_settings settings_;
    matrix v_;        // velocity
    matrix ahead_;    // the look-ahead point
    matrix g_ahead_;  // the gradient there
};

class nesterov_method : public momentum_method {
public:
    explicit nesterov_method(std::uint8_t dimension) : momentum_method(dimension, true) {}
};

// Adam (Kingma and Ba, 2015).
//
// Algorithm: at step t = 1, 2, ... with g = grad F(x), element by element
//   m := beta1 m + (1 - beta1) g,   v := beta2 v + (1 - beta2) g^2,
//   m^ := m / (1 - beta1^t),        v^ := v / (1 - beta2^t),
//   x := x - alpha m^ / (sqrt(v^) + epsilon),
// m and v zero at the start. Each coordinate moves by about alpha at most,
// whatever the size of the gradient.
// Progress measure: |grad F| at the new point.
// Parameters: alpha = 0.05, beta1 = 0.9, beta2 = 0.999, epsilon = 1e-8.
// One gradient per step.
class adam_method : public first_order_method {
public:
    explicit adam_method(std::uint8_t dimension);

    void set_default_parameters() override;
    void start(const matrix& x0) override;
    long double step(matrix& x) override;
    // The dialog "Параметры метода Adam".
    void edit_parameters(method_dialogs& dialogs) override;
    void copy_parameters(const minimization_method& other) override;

    adam_settings settings() const { return settings_; }
    // Takes valid() settings; returns false and changes nothing otherwise.
    bool set_settings(const adam_settings& s);

private:
    adam_settings settings_;
    matrix m_;                     // mean of the gradient
    matrix v_;                     // mean of its square
    long double beta1_power_ = 1;  // beta1^t
    long double beta2_power_ = 1;  // beta2^t
};

}  // namespace contourlab
