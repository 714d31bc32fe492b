#include "dialogs/ogran.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "numeric/constraints.h"
#include "view/interaction.h"
#include "view/number_text.h"

namespace relieflab {

namespace {

QComboBox* RelationBox(const QString& name) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems({QStringLiteral("="), QStringLiteral("=>")});
  box->setCurrentIndex(0);
  box->setFixedWidth(56);
  return box;
}

std::uint8_t IsEquality(const QComboBox* box) { return box->currentText() == "=" ? 1 : 0; }

}  // namespace

TFOgr::TFOgr(QWidget* parent) : ProblemDialog(parent) {
  setWindowTitle(QStringLiteral("Список ограничений"));
  linear_ = new QCheckBox(QStringLiteral("Линейное"));
  quadratic_ = new QCheckBox(QStringLiteral("Квадратичное"));
  x1_bound_ = new QCheckBox(QStringLiteral("              x1"));
  x2_bound_ = new QCheckBox(QStringLiteral("              x2"));
  const char* const lin_names[4] = {"Edit10", "Edit13", "Edit16", "Edit18"};
  const char* const quad_names[4] = {"Edit5", "Edit8", "Edit19", "Edit20"};
  for (int i = 0; i < 4; ++i) {
    lin_[i] = NumberField(QString::fromLatin1(lin_names[i]));
    quad_[i] = NumberField(QString::fromLatin1(quad_names[i]));
    combos_[i] = RelationBox(QStringLiteral("ComboBox%1").arg(i + 1));
  }
  x1_[0] = NumberField(QStringLiteral("Edit1"));
  x1_[1] = NumberField(QStringLiteral("Edit30"));
  x2_[0] = NumberField(QStringLiteral("Edit2"));
  x2_[1] = NumberField(QStringLiteral("Edit31"));
  auto P = [](const char* text) { return FormulaPiece(QString::fromUtf8(text)); };

  auto* grid = new QGridLayout(this);
  grid->addWidget(linear_, 0, 0);
  grid->addLayout(FormulaRow({lin_[0], P("x1"), P("+"), lin_[1], P("x2"), P("+"), lin_[2]}), 0, 1);
  grid->addLayout(FormulaRow({combos_[0], lin_[3]}), 0, 2);
  grid->addWidget(x1_bound_, 1, 0);
  grid->addLayout(FormulaRow({x1_[0], P("* x1")}), 1, 1);
  grid->addLayout(FormulaRow({combos_[2], x1_[1]}), 1, 2);
  grid->addWidget(x2_bound_, 2, 0);
  grid->addLayout(FormulaRow({x2_[0], P("* x2")}), 2, 1);
  grid->addLayout(FormulaRow({combos_[3], x2_[1]}), 2, 2);
  grid->addWidget(quadratic_, 3, 0);
  grid->addLayout(FormulaRow({quad_[0], P("x1"), P("^"), P("2"), P("+"), quad_[1], P("x2"), P("+"),
                              quad_[2]}),
                  3, 1);
  grid->addLayout(FormulaRow({combos_[1], quad_[3]}), 3, 2);
  grid->addWidget(close_button_, 4, 2);

  LinearConstraint = StartLinearConstraint;
  X1Bound = StartX1Bound;
  X2Bound = StartX2Bound;
  QuadConstraint = StartQuadConstraint;
}

WallBoxes TFOgr::Boxes() const {
  return {linear_->isChecked(), quadratic_->isChecked(), x1_bound_->isChecked(),
          x2_bound_->isChecked()};
}

QCheckBox* TFOgr::CheckBox(int i) const {
  switch (i) {
    case 1: return linear_;
    case 2: return quadratic_;
    case 4: return x1_bound_;
    case 5: return x2_bound_;
    default: return nullptr;
  }
}

QLineEdit* TFOgr::Edit(int i) const {
  switch (i) {
    case 10: return lin_[0];
    case 13: return lin_[1];
    case 16: return lin_[2];
    case 18: return lin_[3];
    case 5: return quad_[0];
    case 8: return quad_[1];
    case 19: return quad_[2];
    case 20: return quad_[3];
    case 1: return x1_[0];
    case 30: return x1_[1];
    case 2: return x2_[0];
    case 31: return x2_[1];
    default: return nullptr;
  }
}

void TFOgr::showEvent(QShowEvent* event) {
  lin_[0]->setText(GeneralText(LinearConstraint.A));
  lin_[1]->setText(GeneralText(LinearConstraint.B));
  lin_[2]->setText(GeneralText(LinearConstraint.C));
  lin_[3]->setText(GeneralText(LinearConstraint.Z));
  x1_[0]->setText(GeneralText(X1Bound.A));
  x1_[1]->setText(GeneralText(X1Bound.C));
  x2_[0]->setText(GeneralText(X2Bound.A));
  x2_[1]->setText(GeneralText(X2Bound.C));
  quad_[0]->setText(GeneralText(QuadConstraint.A));
  quad_[1]->setText(GeneralText(QuadConstraint.B));
  quad_[2]->setText(GeneralText(QuadConstraint.C));
  quad_[3]->setText(GeneralText(QuadConstraint.Z));
  ProblemDialog::showEvent(event);
}

// Every ticked row is read before anything changes, so that a field that is
// not a number cannot leave the constraints half rebuilt.
void TFOgr::Apply() {
  std::vector<double> lin, x1, x2, quad;
  QString bad;
  const bool ok = (!linear_->isChecked() || ReadNumbers({lin_[0], lin_[1], lin_[2], lin_[3]}, lin, bad)) &&
                  (!x1_bound_->isChecked() || ReadNumbers({x1_[0], x1_[1]}, x1, bad)) &&
                  (!x2_bound_->isChecked() || ReadNumbers({x2_[0], x2_[1]}, x2, bad)) &&
                  (!quadratic_->isChecked() || ReadNumbers({quad_[0], quad_[1], quad_[2], quad_[3]}, quad, bad));
  if (!ok) {
    CurrentInteraction().Warn(this, QStringLiteral("Введите правильное значение"));
    return;
  }
  ConstraintFlags = 0;
  if (linear_->isChecked()) {
    LinearConstraint = {lin[0], lin[1], lin[2], lin[3]};
    ConstraintFlags |= LinearFlag;
    ConstraintIsEquality[LinearSlot] = IsEquality(combos_[0]);
  }
  if (x1_bound_->isChecked()) {
    X1Bound.A = x1[0];
    X1Bound.C = x1[1];
    ConstraintFlags |= X1BoundFlag;
    ConstraintIsEquality[X1BoundSlot] = IsEquality(combos_[2]);
  }
  if (x2_bound_->isChecked()) {
    X2Bound.A = x2[0];
    X2Bound.C = x2[1];
    ConstraintFlags |= X2BoundFlag;
    ConstraintIsEquality[X2BoundSlot] = IsEquality(combos_[3]);
  }
  if (quadratic_->isChecked()) {
    QuadConstraint = {quad[0], quad[1], quad[2], quad[3]};
    ConstraintFlags |= QuadFlag;
    ConstraintIsEquality[QuadSlot] = IsEquality(combos_[1]);
  }
  BuildConstraintLineTable();
}

}  // namespace relieflab
