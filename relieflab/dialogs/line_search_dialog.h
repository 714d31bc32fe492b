#pragma once
// "Выберите метод одномерной минимизации": the line search and the step
// (or tolerance) of each of the three searches. A step that its search
// cannot use (see line_step_problem) keeps the dialog open on its field.

#include <array>

#include "dialogs/dialog_parts.h"
#include "numeric/problem.h"

class QRadioButton;

namespace relieflab {

class line_search_dialog final : public problem_dialog {
    Q_OBJECT
public:
    // Edits the line search of `problem` (not owned; it outlives the dialog).
    explicit line_search_dialog(problem& problem, QWidget* parent = nullptr);
    // The step field and the choice of each search.
    QLineEdit* field(line_search_kind kind) const { return fields_[index(kind)]; }
    QRadioButton* choice(line_search_kind kind) const { return choices_[index(kind)]; }

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    static std::size_t index(line_search_kind kind) { return static_cast<std::size_t>(row_of(kind)); }

    problem& problem_;
    std::array<QLineEdit*, line_search_count> fields_;
    std::array<QRadioButton*, line_search_count> choices_;
};

}  // namespace relieflab
