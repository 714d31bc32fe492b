/*
 * Lets the user pick one of three line searches and set a step or tolerance for each. Rows are
 * built in the order of line_search_at(row), so fields_[i], choices_[i] and
 * problem_.line_search_steps[i] all refer to the same search. On show, the fields and the radio
 * choice are loaded from the problem. apply parses all three fields, checks each against its own
 * search with line_step_problem, and writes the steps and the choice only if every check passes.
 */
#include "dialogs/line_search_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/number_text.h"
#include "dialogs/shown_text.h"
#include "numeric/line_search.h"

namespace relieflab {

line_search_dialog::line_search_dialog(problem& problem, QWidget* parent)
    : problem_dialog(parent), problem_(problem) {
    setWindowTitle(tr("Выберите метод одномерной минимизации"));
    const char* const names[line_search_count] = {"sequential", "uniform", "dichotomy"};
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Погрешность")), 0, 1);
    for (int row = 0; row < line_search_count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        fields_[i] = number_field(QLatin1String(names[i]));
        // showEvent replaces this text from the problem before the dialog is first seen.
        fields_[i]->setText(QStringLiteral("0.001"));
        choices_[i] = new QRadioButton(shown_name(line_search_name(*line_search_at(row))));
        layout->addWidget(choices_[i], row + 1, 0);
        layout->addWidget(fields_[i], row + 1, 1);
    }
    // Starts with uniform checked; showEvent changes it whenever the problem's choice maps to a
    // row.
    choice(line_search_kind::uniform)->setChecked(true);
    layout->addWidget(close_button_, line_search_count + 1, 1);
}

void line_search_dialog::showEvent(QShowEvent* event) {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(general_text(problem_.line_search_steps[i]));
    // A kind whose row is not below line_search_count has no button, so the previous choice stays
    // checked.
    if (row_of(problem_.line_search) < line_search_count) choice(problem_.line_search)->setChecked(true);
    problem_dialog::showEvent(event);
}

bool line_search_dialog::apply() {
    std::vector<double> v;
    field_error error;
    if (!read_numbers({fields_.begin(), fields_.end()}, v, error)) {
        refuse_field(error.field, error.message);
        return false;
    }
    // The smallest step named with the decimal separator the fields take.
    const QString separator = QLocale().decimalPoint();
    const char point =
        separator.size() == 1 && separator.front().unicode() < 0x80 ? char(separator.front().unicode()) : '.';
    for (int row = 0; row < line_search_count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const std::string problem = line_step_problem(*line_search_at(row), v[i], point);
        if (problem.empty()) continue;
        refuse_field(fields_[i],
                     choices_[i]->text() + QStringLiteral(": ") + QString::fromStdString(problem));
        return false;
    }
    // Steps are written only after all three rows pass, in row order v[0], v[1], v[2].
    problem_.line_search_steps = {v[0], v[1], v[2]};
    for (int row = 0; row < line_search_count; ++row)
        if (choices_[static_cast<std::size_t>(row)]->isChecked()) problem_.line_search = *line_search_at(row);
    return true;
}

}  // namespace relieflab
