/*
 * Builds a small start-point dialog with two fields, preset to -2 and 1, and an OK button.
 * ok_click parses both fields; if one is not a number it reports the problem and stays open,
 * otherwise it stores x1_ and x2_ and accepts.
 */
#include "dialogs/nx0.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dialogs/dialog_parts.h"

namespace relieflab {

start_point_dialog::start_point_dialog(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowTitleHint) {
    setWindowTitle(tr("Установка Х0"));
    edit1_ = new QLineEdit(QStringLiteral("-2"));
    edit2_ = new QLineEdit(QStringLiteral("1"));
    ok_button_ = new QPushButton(QStringLiteral("OK"));
    ok_button_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // As the default button, OK is triggered by Enter in either field.
    ok_button_->setDefault(true);
    connect(ok_button_, &QPushButton::clicked, this, &start_point_dialog::ok_click);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("x1")), 0, 0);
    layout->addWidget(edit1_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("x2")), 1, 0);
    layout->addWidget(edit2_, 1, 1);
    layout->addWidget(ok_button_, 2, 1);
}

void start_point_dialog::ok_click() {
    std::vector<double> v;
    field_error error;
    if (!read_numbers({edit1_, edit2_}, v, error)) {
        refuse_field(this, error.field, error.message);
        return;
    }
    // x1_ and x2_ change only after both fields parse; accept() then closes the dialog with the
    // Accepted result.
    x1_ = v[0];
    x2_ = v[1];
    accept();
}

}  // namespace relieflab
