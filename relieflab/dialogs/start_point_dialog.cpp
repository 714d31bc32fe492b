/*
 * Dialog that reads a start point from two fields and keeps it for the window to take after it
 * closes with OK.
 */
#include "dialogs/start_point_dialog.h"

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
    // Modal to the main window only, as the problem dialogs: the help
    // window its F1 opens stays usable.
    setWindowModality(Qt::WindowModal);
    x1_field_ = new QLineEdit(QStringLiteral("-2"));
    x2_field_ = new QLineEdit(QStringLiteral("1"));
    ok_button_ = new QPushButton(QStringLiteral("OK"));
    ok_button_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // As the default button, OK is also triggered by Enter in either field.
    ok_button_->setDefault(true);
    connect(ok_button_, &QPushButton::clicked, this, &start_point_dialog::accept_point);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("x1")), 0, 0);
    layout->addWidget(x1_field_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("x2")), 1, 0);
    layout->addWidget(x2_field_, 1, 1);
    layout->addWidget(ok_button_, 2, 1);
}

void start_point_dialog::accept_point() {
    std::vector<double> v;
    field_error error;
    // Both fields must parse; otherwise the bad field is refused, the dialog stays open, and x1_
    // and x2_ keep their previous values.
    if (!read_numbers({x1_field_, x2_field_}, v, error)) {
        refuse_field(error.field, error.message);
        return;
    }
    // Stored only on success, just before accept closes the dialog.
    x1_ = v[0];
    x2_ = v[1];
    accept();
}

}  // namespace relieflab
