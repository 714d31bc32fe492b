/*
 * Builds the about box in its constructor: a framed panel of labels with the name, two lines of
 * description and the version, and an OK button below it. The button's click accepts the dialog.
 * The widgets are created with new and handed to layouts, so Qt's parent ownership deletes them
 * with the dialog.
 */
#include "dialogs/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace relieflab {

about_box::about_box(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("О программе"));
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* text = new QVBoxLayout(panel);
    text->addWidget(new QLabel(QStringLiteral("<b>relieflab</b>")));
    text->addWidget(new QLabel(tr("Методы минимизации функций двух переменных")));
    text->addWidget(new QLabel(tr("Поверхность функции, ограничения и ход метода в трёх измерениях")));
    // The version --version prints.
    text->addWidget(new QLabel(tr("Версия %1").arg(QStringLiteral(LABS_VERSION))));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

}  // namespace relieflab
