#pragma once
// "Список ограничений": the four constraints, each ticked on or off, with
// its coefficients and its relation ("=" an equality, any other text an
// inequality). Shown, the ticks and relations are those of the active
// constraints and the fields hold the records. "Закрыть" reads every ticked
// row; when all fields are numbers it makes exactly the ticked constraints
// active (set_constraints), otherwise it reports "Введите правильное
// значение" with the reason, leaves the constraints as they were and stays
// open on the bad field.

#include <array>
#include <cstdint>
#include <vector>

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

    // The row of the constraint with this flag (linear_flag, x1_bound_flag,
    // x2_bound_flag, quadratic_flag): its tick, its relation and its fields, i =
    // 0..3 for A, B, C, Z of the linear and the quadratic constraint, 0 and 1
    // for the coefficient and the value of a bound. Null for anything else.
    QCheckBox* tick(std::uint16_t flag) const;
    QComboBox* relation(std::uint16_t flag) const;
    QLineEdit* field(std::uint16_t flag, int i) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    // One constraint's row, in slot order.
    struct row {
        std::uint16_t flag;
        int slot;
        QCheckBox* tick;
        QComboBox* relation;
        std::vector<QLineEdit*> fields;  // A, B, C, Z; a bound: coefficient, value
    };
    const row* row_for(std::uint16_t flag) const;

    constraint_set& constraints_;
    std::array<row, 4> rows_;
};

}  // namespace relieflab
