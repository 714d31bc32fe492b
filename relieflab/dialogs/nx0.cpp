#include "dialogs/nx0.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace relieflab {

Tfnx0::Tfnx0(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Установка Х0"));
  edit1_ = new QLineEdit(QStringLiteral("-2"));
  edit2_ = new QLineEdit(QStringLiteral("1"));
  ok_button_ = new QPushButton(QStringLiteral("OK"));
  ok_button_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  ok_button_->setDefault(true);
  connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("x1")), 0, 0);
  layout->addWidget(edit1_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("x2")), 1, 0);
  layout->addWidget(edit2_, 1, 1);
  layout->addWidget(ok_button_, 2, 1);
}

}  // namespace relieflab
