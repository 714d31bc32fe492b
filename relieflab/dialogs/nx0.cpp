#include "dialogs/nx0.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dialogs/dialog_parts.h"

namespace relieflab {

Tfnx0::Tfnx0(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowTitleHint) {
    setWindowTitle(tr("Установка Х0"));
    edit1_ = new QLineEdit(QStringLiteral("-2"));
    edit2_ = new QLineEdit(QStringLiteral("1"));
    ok_button_ = new QPushButton(QStringLiteral("OK"));
    ok_button_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok_button_->setDefault(true);
    connect(ok_button_, &QPushButton::clicked, this, &Tfnx0::OkClick);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("x1")), 0, 0);
    layout->addWidget(edit1_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("x2")), 1, 0);
    layout->addWidget(edit2_, 1, 1);
    layout->addWidget(ok_button_, 2, 1);
}

void Tfnx0::OkClick() {
    std::vector<double> v;
    FieldError error;
    if (!ReadNumbers({edit1_, edit2_}, v, error)) {
        RefuseField(this, error.field, error.message);
        return;
    }
    x1_ = v[0];
    x2_ = v[1];
    accept();
}

}  // namespace relieflab
