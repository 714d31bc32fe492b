/*
 * Dialog that edits the problem's stopping tolerance. showEvent loads the tolerance into the
 * single field, and apply parses it and writes it back only when it is above zero.
 */
#include "dialogs/tolerance_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/number_text.h"

namespace relieflab {

tolerance_dialog::tolerance_dialog(problem& problem, QWidget* parent)
    : problem_dialog(parent), problem_(problem) {
    setWindowTitle(tr("Погрешность"));
    field_ = number_field(QStringLiteral("tolerance"));
    field_->setFixedWidth(120);
    // Placeholder only; showEvent replaces it with the problem's tolerance.
    field_->setText(QStringLiteral("0,001"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(close_button_);
}

void tolerance_dialog::showEvent(QShowEvent* event) {
    field_->setText(general_text(problem_.tolerance));
    problem_dialog::showEvent(event);
}

bool tolerance_dialog::apply() {
    std::vector<double> v;
    field_error error;
    if (!read_numbers({field_}, v, error)) {
        refuse_field(error.field, error.message);
        return false;
    }
    // A tolerance of 0 or below is never met: every run would go on to its
    // step limit.
    if (!(v[0] > 0.0)) {
        // The negated test also refuses NaN, because every comparison with NaN is false.
        refuse_field(field_, tr("Погрешность должна быть больше нуля"));
        return false;
    }
    problem_.tolerance = v[0];
    return true;
}

}  // namespace relieflab
