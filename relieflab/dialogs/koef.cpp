#include "dialogs/koef.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/number_text.h"
#include "numeric/problem.h"

namespace relieflab {

TFKoef::TFKoef(QWidget* parent) : ProblemDialog(parent) {
    setWindowTitle(tr("Коэффициенты при функциях"));
    for (int i = 0; i < 6; ++i) kk_[i] = NumberField(QStringLiteral("kk%1").arg(i + 1));
    for (int i = 0; i < 6; ++i) kb_[i] = NumberField(QStringLiteral("kb%1").arg(i + 1));
    for (int i = 0; i < 5; ++i) kr_[i] = NumberField(QStringLiteral("kr%1").arg(i + 1));
    auto P = [](const char* text) { return FormulaPiece(QString::fromUtf8(text)); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Квадратичная :        ax^2+by^2+cxy+dx+ey+f  ")));
    layout->addLayout(
        FormulaRow({kk_[0], P("x1^2"), P("+"), kk_[1], P("x2^2"), P("+"), kk_[2], P("x1 x2"), P("+"), kk_[3],
                    P("x1"), P("+"), kk_[4], P("x2"), P("+"), kk_[5], P("="), P("F(X)")}));
    layout->addWidget(new QLabel(tr("Биквадратичная :   ax^4+bx^2*y^2+cy^4+dx^2+ey^2+f")));
    layout->addLayout(
        FormulaRow({kb_[0], P("x1^4"), P("+"), kb_[1], P("x1^2*x2^2"), P("+"), kb_[2], P("x2^4"), P("+"),
                    kb_[3], P("x1^2"), P("+"), kb_[4], P("x2^2"), P("+"), kb_[5], P("="), P("F(X)")}));
    layout->addWidget(new QLabel(tr("Розенброка  :          a(x^2+by)^2+c(dx+e)^2")));
    layout->addLayout(FormulaRow({kr_[0], P("( x1^2"), P("+"), kr_[1], P("x2)^2"), P("+"), kr_[2], P("* ("),
                                  kr_[3], P("x1"), P("+"), kr_[4], P(") ^2"), P("="), P("F(X)")}));
    default_button_ = new QPushButton(QStringLiteral("Default"));
    connect(default_button_, &QPushButton::clicked, this, &TFKoef::default_koef);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(default_button_);
    buttons->addWidget(close_button_);
    layout->addLayout(buttons);
    ShowCoefficients();
}

void TFKoef::default_koef() {
    LoadDefaultCoefficients();
    ShowCoefficients();
}

void TFKoef::showEvent(QShowEvent* event) {
    ShowCoefficients();
    ProblemDialog::showEvent(event);
}

void TFKoef::ShowCoefficients() {
    for (int i = 0; i < 6; ++i) kk_[i]->setText(GeneralText(QuadCoef[i]));
    for (int i = 0; i < 6; ++i) kb_[i]->setText(GeneralText(BiquadCoef[i]));
    for (int i = 0; i < 5; ++i) kr_[i]->setText(GeneralText(RosenCoef[i]));
}

bool TFKoef::Apply() {
    std::vector<double> v;
    FieldError error;
    if (!ReadNumbers({kk_[0], kk_[1], kk_[2], kk_[3], kk_[4], kk_[5], kb_[0], kb_[1], kb_[2], kb_[3], kb_[4],
                      kb_[5], kr_[0], kr_[1], kr_[2], kr_[3], kr_[4]},
                     v, error)) {
        RefuseField(this, error.field, error.message);
        return false;
    }
    for (int i = 0; i < 6; ++i) QuadCoef[i] = v[i];
    for (int i = 0; i < 6; ++i) BiquadCoef[i] = v[6 + i];
    for (int i = 0; i < 5; ++i) RosenCoef[i] = v[12 + i];
    return true;
}

}  // namespace relieflab
