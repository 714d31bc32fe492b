#pragma once
// "Выберите метод одномерной минимизации": the line search and the step
// (or tolerance) of each of the three searches. A step that its search
// cannot use (see line_step_problem) keeps the dialog open on its field.

#include "dialogs/dialog_parts.h"
#include "numeric/problem.h"

class QRadioButton;

namespace relieflab {

class line_search_dialog final : public problem_dialog {
    Q_OBJECT
public:
    // Edits the line search of `problem` (not owned; it outlives the dialog).
    explicit line_search_dialog(problem& problem, QWidget* parent = nullptr);
    // Edit3 / RadioButton3: sequential search (kind 0); Edit1 / RadioButton1:
    // uniform iteration (kind 1); Edit2 / RadioButton2: dichotomy (kind 2).
    QLineEdit* edit(int i) const { return edits_[i - 1]; }
    QRadioButton* radio_button(int i) const { return radios_[i - 1]; }

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    problem& problem_;
    QLineEdit* edits_[3];
    QRadioButton* radios_[3];
};

}  // namespace relieflab
