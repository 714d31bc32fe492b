#pragma once
// "Погрешность": the stopping tolerance of every method, a finite
// number above 0.

#include "dialogs/dialog_parts.h"
#include "numeric/problem.h"

namespace relieflab {

class tolerance_dialog final : public problem_dialog {
    Q_OBJECT
public:
    // Edits the tolerance of `problem` (not owned; it outlives the dialog).
    explicit tolerance_dialog(problem& problem, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    problem& problem_;
    QLineEdit* field_;
};

}  // namespace relieflab
