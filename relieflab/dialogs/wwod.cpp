/*
 * Tolerance dialog tied to Epsilon. showEvent shows Epsilon's current value, and Apply parses the
 * single field and stores it only when it is above zero; otherwise the dialog stays open on the
 * field.
 */
#include "dialogs/wwod.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/number_text.h"
#include "numeric/problem.h"

namespace relieflab {

TFWwod::TFWwod(QWidget* parent) : ProblemDialog(parent) {
    setWindowTitle(tr("Погрешность"));
    edit1_ = NumberField(QStringLiteral("Edit1"));
    edit1_->setFixedWidth(120);
    edit1_->setText(QStringLiteral("0,001"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit1_);
    layout->addWidget(close_button_);
}

void TFWwod::showEvent(QShowEvent* event) {
    edit1_->setText(GeneralText(Epsilon));
    ProblemDialog::showEvent(event);
}

bool TFWwod::Apply() {
    std::vector<double> v;
    FieldError error;
    if (!ReadNumbers({edit1_}, v, error)) {
        RefuseField(this, error.field, error.message);
        return false;
    }
    // A tolerance of 0 or below is never met: every run would go on to its
    // step limit.
    if (!(v[0] > 0.0)) {
        // The negated comparison also refuses NaN.
        RefuseField(this, edit1_, tr("Погрешность должна быть больше нуля"));
        return false;
    }
    // Reached only after both checks, so a refused entry leaves Epsilon as it was.
    Epsilon = v[0];
    return true;
}

}  // namespace relieflab
