#include "dialogs/oomin.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/number_text.h"
#include "dialogs/shown_text.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"

namespace relieflab {

TFoomin::TFoomin(QWidget* parent) : ProblemDialog(parent) {
    setWindowTitle(tr("Выберите метод одномерной минимизации"));
    for (int i = 0; i < 3; ++i) {
        edits_[i] = NumberField(QStringLiteral("Edit%1").arg(i + 1));
        edits_[i]->setText(QStringLiteral("0.001"));
    }
    radios_[2] = new QRadioButton(ShownName(LineSearchName(0)));  // sequential search
    radios_[0] = new QRadioButton(ShownName(LineSearchName(1)));  // uniform iteration
    radios_[1] = new QRadioButton(ShownName(LineSearchName(2)));  // dichotomy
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

void TFoomin::showEvent(QShowEvent* event) {
    edits_[0]->setText(GeneralText(LineSearchStep[1]));
    edits_[1]->setText(GeneralText(LineSearchStep[2]));
    edits_[2]->setText(GeneralText(LineSearchStep[0]));
    switch (LineSearchKind) {
        case 0: radios_[2]->setChecked(true); break;
        case 1: radios_[0]->setChecked(true); break;
        case 2: radios_[1]->setChecked(true); break;
        default: break;
    }
    ProblemDialog::showEvent(event);
}

bool TFoomin::Apply() {
    // The field and the button of each search, by kind.
    QLineEdit* const fields[3] = {edits_[2], edits_[0], edits_[1]};
    std::vector<double> v;
    FieldError error;
    if (!ReadNumbers({fields[0], fields[1], fields[2]}, v, error)) {
        RefuseField(this, error.field, error.message);
        return false;
    }
    const QRadioButton* const names[3] = {radios_[2], radios_[0], radios_[1]};
    for (std::uint8_t kind = 0; kind < 3; ++kind) {
        const std::string problem = LineStepProblem(kind, v[kind]);
        if (problem.empty()) continue;
        RefuseField(this, fields[kind],
                    names[kind]->text() + QStringLiteral(": ") + QString::fromStdString(problem));
        return false;
    }
    LineSearchStep = {v[0], v[1], v[2]};
    if (radios_[2]->isChecked()) LineSearchKind = 0;
    if (radios_[0]->isChecked()) LineSearchKind = 1;
    if (radios_[1]->isChecked()) LineSearchKind = 2;
    return true;
}

}  // namespace relieflab
