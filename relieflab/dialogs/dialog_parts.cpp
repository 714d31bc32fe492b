#include "dialogs/dialog_parts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include "view/number_text.h"

namespace relieflab {

QLineEdit* FormulaPiece(const QString& text) {
  auto* piece = new QLineEdit(text);
  piece->setReadOnly(true);
  piece->setFocusPolicy(Qt::NoFocus);
  piece->setAlignment(Qt::AlignCenter);
  piece->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; border: none; }"));
  const int width = QFontMetrics(piece->font()).horizontalAdvance(text) + 8;
  piece->setFixedWidth(width);
  return piece;
}

QLineEdit* NumberField(const QString& name) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setFixedWidth(64);
  return field;
}

QHBoxLayout* FormulaRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  row->setSpacing(1);
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch(1);
  return row;
}

bool ReadNumbers(std::initializer_list<const QLineEdit*> fields, std::vector<double>& values,
                 QString& bad_text) {
  std::vector<double> read;
  read.reserve(fields.size());
  for (const QLineEdit* field : fields) {
    double v = 0.0;
    if (!ParseNumber(field->text(), v)) {
      bad_text = field->text();
      return false;
    }
    read.push_back(v);
  }
  values = std::move(read);
  return true;
}

QString NotANumberMessage(const QString& text) {
  return QStringLiteral("«%1» не является числом").arg(text);
}

ProblemDialog::ProblemDialog(QWidget* parent) : QDialog(parent) {
  close_button_ = new QPushButton(QStringLiteral("Закрыть"), this);
  close_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  connect(close_button_, &QPushButton::clicked, this, [this] {
    Apply();
    reject();
  });
}

void ProblemDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close_button_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace relieflab
