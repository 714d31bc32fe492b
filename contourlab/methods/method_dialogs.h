#pragma once
// How the methods ask the user for their settings. The core shows no
// windows: a method's edit_parameters(dialogs) calls the method_dialogs
// object its caller passes, which the main window implements with its
// modal dialogs and a test implements with scripted answers. Callers that
// only want to set values use the methods' setters instead.
//
// Each dialog receives the current settings in `settings` and shows them.
// The implementation validates what the user types (malformed numbers are
// reported by the dialog itself, which keeps the focus in the offending
// box, so only well-formed values ever come back) and returns how the
// dialog was closed. Only when it returns `confirmed` (or true) must
// `settings` hold the values the user entered; on `cancelled` and
// `defaults` its content is ignored. The method applies the result:
// confirmed -> the entered values, defaults -> its default parameters,
// cancelled -> nothing.

#include <cstdint>
#include <string>

namespace contourlab {

// How a settings dialog was closed.
enum class dialog_result {
    cancelled,  // Cancel button or the window closed
    confirmed,  // OK button
    defaults,   // the "&По умолчанию" button
};

// The method's side of a settings dialog's answer: confirmed -> set_entered()
// (the method's setter with what the user entered), defaults -> the method's
// default parameters, cancelled -> nothing.
template <class method_type, class setter>
void apply_answer(dialog_result answer, method_type& method, setter&& set_entered) {
    switch (answer) {
        case dialog_result::confirmed: set_entered(); break;
        case dialog_result::defaults: method.set_default_parameters(); break;
        case dialog_result::cancelled: break;
    }
}

// Settings of the one-dimensional search of the line-search methods.
struct line_search_settings {
    // 0 uniform search ("Равномерный поиск"), 1 golden section
    // ("Золотого сечения"), 2 uniform iteration ("Равномерной итерации").
    std::uint8_t search_kind = 2;
    // Number of equal steps of the uniform walk; the dialog's spin box
    // offers 10..1000 in steps of 10.
    std::int32_t segments = 20;
    // Stop tolerance of the golden section and of the uniform iteration.
    long double tolerance = 0.0001L;
};

// Coefficients of the Nelder-Mead method and the side of its initial simplex.
struct nelder_mead_settings {
    long double alpha = 1;    // reflection
    long double beta = 0.5L;  // contraction
    long double gamma = 2;    // expansion
    long double side = 2;     // side length of the regular initial simplex
};

// Settings of the trust-region method.
struct trust_region_settings {
    long double initial_radius = 1;  // the radius of the first step, delta0
    long double max_radius = 100;    // the radius never grows beyond it, delta_max
    long double eta = 0.25L;         // a step is accepted when rho > eta
};

// Settings of gradient descent with a fixed step (the rate only) and of the
// momentum and Nesterov methods (the rate and the momentum).
struct fixed_step_settings {
    long double rate = 0.001L;    // alpha, the learning rate
    long double momentum = 0.9L;  // beta, the share of the last move kept
};

// Settings of Adam.
struct adam_settings {
    long double rate = 0.05L;     // alpha, the step of a coordinate at most (about)
    long double beta1 = 0.9L;     // decay of the mean of the gradient
    long double beta2 = 0.999L;   // decay of the mean of its square
    long double epsilon = 1e-8L;  // added to the root in the denominator
};

// Whether settings can be run: finite numbers with 0 < delta0 <= delta_max
// and 0 <= eta < 1; a rate above 0 and a momentum from 0 up to 1 (not
// included); Adam's rate and epsilon above 0 and both decays from 0 up to 1.
bool valid(const trust_region_settings& s);
bool valid(const fixed_step_settings& s);
bool valid(const adam_settings& s);

class method_dialogs {
public:
    virtual ~method_dialogs() = default;

    // The dialog "Выбор метода одномерного поиска": a choice of the three
    // search kinds, the number of segments (enabled unless the golden
    // section is chosen) and the tolerance (enabled unless the uniform
    // search is chosen; a malformed text gives "Некорректный символ!").
    virtual dialog_result edit_line_search(line_search_settings& settings) = 0;

    // The prompt for a non-negative real (the window's input_positive_real):
    // shows `prompt` followed by `recommended` in parentheses and `value`
    // as the initial text; asks again on malformed text ("Введен
    // недопустимый символ!") or a negative number ("Значение должно быть
    // положительным!"); 0 is accepted. Returns true with the entered value
    // in `value` when the user confirms, false when they cancel.
    virtual bool ask_positive_real(const std::string& prompt, long double recommended,
                                   long double& value) = 0;

    // The dialog "Коэффициенты метода Нелдера-Мида": four boxes for alpha,
    // beta, gamma and side; a malformed text gives "Некорректный символ!".
    // Values are not range-checked.
    virtual dialog_result edit_nelder_mead(nelder_mead_settings& settings) = 0;

    // The dialogs of the trust region ("Параметры доверительной области":
    // the initial radius, the largest radius and eta), of the fixed step
    // ("Параметры шага": the rate alone, or with `with_momentum` the rate
    // and the momentum) and of Adam ("Параметры метода Adam": alpha, beta1,
    // beta2, epsilon). A malformed text gives "Некорректный символ!";
    // settings that are not valid() are refused with a message naming the
    // rule, and the dialog stays open.
    virtual dialog_result edit_trust_region(trust_region_settings& settings) = 0;
    virtual dialog_result edit_fixed_step(fixed_step_settings& settings, bool with_momentum) = 0;
    virtual dialog_result edit_adam(adam_settings& settings) = 0;
};

}  // namespace contourlab
