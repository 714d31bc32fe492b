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
};

}  // namespace contourlab
