#include "dialogs/wwod.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "numeric/problem.h"
#include "view/interaction.h"
#include "view/number_text.h"

namespace relieflab {

TFWwod::TFWwod(QWidget* parent) : ProblemDialog(parent) {
  setWindowTitle(QStringLiteral("Погрешность"));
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

void TFWwod::Apply() {
  std::vector<double> v;
  QString bad;
  if (!ReadNumbers({edit1_}, v, bad)) {
    CurrentInteraction().Warn(this, NotANumberMessage(bad));
    return;
  }
  Epsilon = v[0];
}

}  // namespace relieflab
