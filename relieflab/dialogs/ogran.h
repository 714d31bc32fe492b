#pragma once
// "Список ограничений": the four constraints, each ticked on or off, with
// its coefficients and its relation ("=" an equality, any other text an
// inequality). Shown, the ticks and relations are those of the active
// constraints and the fields hold the records. "Закрыть" reads every ticked
// row; when all fields are numbers it makes exactly the ticked constraints
// active (set_constraints), otherwise it reports "Введите правильное
// значение" with the reason, leaves the constraint state as it was and
// stays open on the bad field.

#include "dialogs/dialog_parts.h"
#include "numeric/constraints.h"

class QCheckBox;
class QComboBox;

namespace relieflab {

class constraints_dialog final : public problem_dialog {
    Q_OBJECT
public:
    // Edits `constraints` (not owned; they outlive the dialog).
    explicit constraints_dialog(constraint_set& constraints, QWidget* parent = nullptr);

    // check_box1 linear, CheckBox2 quadratic, CheckBox4 bound on x1,
    // CheckBox5 bound on x2.
    QCheckBox* check_box(int i) const;
    // combo_box1 linear, combo_box2 quadratic, ComboBox3 bound on x1,
    // ComboBox4 bound on x2.
    QComboBox* combo_box(int i) const { return combos_[i - 1]; }
    // Edit10, Edit13, Edit16, Edit18 (linear A, B, C, Z); Edit1, Edit30
    // (x1 bound); Edit2, Edit31 (x2 bound); Edit5, Edit8, Edit19, Edit20
    // (quadratic A, B, C, Z). Null for any other number.
    QLineEdit* edit(int i) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    constraint_set& constraints_;
    QCheckBox* linear_;
    QCheckBox* quadratic_;
    QCheckBox* x1_bound_;
    QCheckBox* x2_bound_;
    QComboBox* combos_[4];
    QLineEdit* lin_[4];   // A, B, C, Z
    QLineEdit* quad_[4];  // A, B, C, Z
    QLineEdit* x1_[2];    // coefficient, value
    QLineEdit* x2_[2];    // coefficient, value
};

}  // namespace relieflab
