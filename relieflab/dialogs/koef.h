#pragma once
// "Коэффициенты при функциях": the coefficients of the three functions.
// Shown, every field receives its coefficient; "Закрыть" reads all 17
// fields back, and when one of them is not a usable number changes nothing,
// says why and stays open on that field; "Default" loads the second
// coefficient set at once.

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

    // Loads the "Default" coefficient sets and shows them.
    void default_koef();

    // The fields kk1..kk6, kb1..kb6, kr1..kr5 (1-based as named).
    QLineEdit* kk(int i) const { return kk_[i - 1]; }
    QLineEdit* kb(int i) const { return kb_[i - 1]; }
    QLineEdit* kr(int i) const { return kr_[i - 1]; }
    QPushButton* default_button() const { return default_button_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    void show_coefficients();

    problem& problem_;
    std::array<QLineEdit*, 6> kk_{};
    std::array<QLineEdit*, 6> kb_{};
    std::array<QLineEdit*, 5> kr_{};
    QPushButton* default_button_;
};

}  // namespace relieflab
