#pragma once
// "Коэффициенты при функциях": the coefficients of the three functions.
// Shown, every field receives its coefficient; "Закрыть" reads all 17
// fields back, and when one of them is not a usable number changes nothing,
// says why and stays open on that field; "По умолчанию" ("Default" in
// English) loads the second coefficient set at once.

#include <array>

#include "dialogs/dialog_parts.h"
#include "numeric/problem.h"

class QLineEdit;

namespace relieflab {

class coefficients_dialog final : public problem_dialog {
    Q_OBJECT
public:
    // Edits the coefficients of `problem` (not owned; it outlives the dialog).
    explicit coefficients_dialog(problem& problem, QWidget* parent = nullptr);

    // Loads the default coefficient sets and shows them.
    void load_default_coefficients();

    // The fields of the coefficients a, b, c, ... (1-based) of each function.
    QLineEdit* quadratic_field(int i) const { return quadratic_[static_cast<std::size_t>(i - 1)]; }
    QLineEdit* biquadratic_field(int i) const { return biquadratic_[static_cast<std::size_t>(i - 1)]; }
    QLineEdit* rosenbrock_field(int i) const { return rosenbrock_[static_cast<std::size_t>(i - 1)]; }
    QPushButton* default_button() const { return default_button_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    void show_coefficients();
    // Every field, in the order of the coefficient sets.
    std::vector<QLineEdit*> fields() const;

    problem& problem_;
    std::array<QLineEdit*, 6> quadratic_{};
    std::array<QLineEdit*, 6> biquadratic_{};
    std::array<QLineEdit*, 5> rosenbrock_{};
    QPushButton* default_button_;
};

}  // namespace relieflab
