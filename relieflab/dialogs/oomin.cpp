/*
 * Dialog for choosing the problem's line search and the step of each of its three searches. The
 * widget arrays and the problem use two orders: in edits_ and radios_, index 0 is uniform, 1
 * dichotomy and 2 sequential, while line_search_steps and apply's loop go by kind (0 sequential, 1
 * uniform, 2 dichotomy). showEvent copies the problem into the widgets each time the dialog opens.
 * apply writes the widgets back only when every field parses and every search accepts its step.
 */
#include "dialogs/oomin.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/number_text.h"
#include "dialogs/shown_text.h"
#include "numeric/line_search.h"

namespace relieflab {

line_search_dialog::line_search_dialog(problem& problem, QWidget* parent)
    : problem_dialog(parent), problem_(problem) {
    setWindowTitle(tr("Выберите метод одномерной минимизации"));
    for (int i = 0; i < 3; ++i) {
        edits_[i] = number_field(QStringLiteral("Edit%1").arg(i + 1));
        // Placeholder only; showEvent overwrites it with the problem's steps before the dialog is
        // seen.
        edits_[i]->setText(QStringLiteral("0.001"));
    }
    radios_[2] = new QRadioButton(shown_name(line_search_name(line_search_kind::sequential)));
    radios_[0] = new QRadioButton(shown_name(line_search_name(line_search_kind::uniform)));
    radios_[1] = new QRadioButton(shown_name(line_search_name(line_search_kind::dichotomy)));
    radios_[0]->setChecked(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Погрешность")), 0, 1);
    layout->addWidget(radios_[2], 1, 0);
    layout->addWidget(edits_[2], 1, 1);
    layout->addWidget(radios_[0], 2, 0);
    layout->addWidget(edits_[0], 2, 1);
    layout->addWidget(radios_[1], 3, 0);
    layout->addWidget(edits_[1], 3, 1);
    layout->addWidget(close_button_, 4, 1);
}

void line_search_dialog::showEvent(QShowEvent* event) {
    const auto& steps = problem_.line_search_steps;
    // Kind order to widget order: steps[1] (uniform) goes to edits_[0], steps[2] (dichotomy) to
    // edits_[1], and steps[0] (sequential) to edits_[2].
    edits_[0]->setText(general_text(steps[1]));
    edits_[1]->setText(general_text(steps[2]));
    edits_[2]->setText(general_text(steps[0]));
    switch (problem_.line_search) {
        case line_search_kind::sequential: radios_[2]->setChecked(true); break;
        case line_search_kind::uniform: radios_[0]->setChecked(true); break;
        case line_search_kind::dichotomy: radios_[1]->setChecked(true); break;
    }
    problem_dialog::showEvent(event);
}

bool line_search_dialog::apply() {
    // The field and the button of each search, by kind.
    QLineEdit* const fields[3] = {edits_[2], edits_[0], edits_[1]};
    std::vector<double> v;
    field_error error;
    // All three fields are read before any step is checked, so v holds them in kind order.
    if (!read_numbers({fields[0], fields[1], fields[2]}, v, error)) {
        refuse_field(this, error.field, error.message);
        return false;
    }
    const QRadioButton* const names[3] = {radios_[2], radios_[0], radios_[1]};
    // The first step its search refuses stops the loop, and that search's button text is put
    // before the message.
    for (int kind = 0; kind < line_search_count; ++kind) {
        const std::string problem = line_step_problem(*line_search_at(kind), v[kind]);
        if (problem.empty()) continue;
        refuse_field(this, fields[kind],
                     names[kind]->text() + QStringLiteral(": ") + QString::fromStdString(problem));
        return false;
    }
    // Written only after every check has passed, so a refused dialog leaves the problem unchanged.
    problem_.line_search_steps = {v[0], v[1], v[2]};
    if (radios_[2]->isChecked()) problem_.line_search = line_search_kind::sequential;
    if (radios_[0]->isChecked()) problem_.line_search = line_search_kind::uniform;
    if (radios_[1]->isChecked()) problem_.line_search = line_search_kind::dichotomy;
    return true;
}

}  // namespace relieflab
