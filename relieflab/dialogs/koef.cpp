/*
 * Edits the three coefficient sets of a problem (quadratic, biquadratic and Rosenbrock) through 17
 * number fields laid out as formulas. The fields are refilled from problem_.coefficients when the
 * dialog is built, each time it is shown and after "Default". apply parses all 17 fields together
 * and writes them back only when every one is a number, so a bad field leaves the problem
 * unchanged. The order of fields in apply must match the offsets 0, 6 and 12 that it uses to index
 * v.
 */
#include "dialogs/koef.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/number_text.h"

namespace relieflab {

coefficients_dialog::coefficients_dialog(problem& problem, QWidget* parent)
    : problem_dialog(parent), problem_(problem) {
    setWindowTitle(tr("Коэффициенты при функциях"));
    // Object names run kk1..kk6 but the array is 0-based; the kk(i) accessor subtracts one to
    // bridge the two.
    for (int i = 0; i < 6; ++i) kk_[i] = number_field(QStringLiteral("kk%1").arg(i + 1));
    for (int i = 0; i < 6; ++i) kb_[i] = number_field(QStringLiteral("kb%1").arg(i + 1));
    for (int i = 0; i < 5; ++i) kr_[i] = number_field(QStringLiteral("kr%1").arg(i + 1));
    auto p = [](const char* text) { return formula_piece(QString::fromUtf8(text)); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Квадратичная :        ax^2+by^2+cxy+dx+ey+f  ")));
    layout->addLayout(
        formula_row({kk_[0], p("x1^2"), p("+"), kk_[1], p("x2^2"), p("+"), kk_[2], p("x1 x2"), p("+"), kk_[3],
                     p("x1"), p("+"), kk_[4], p("x2"), p("+"), kk_[5], p("="), p("F(X)")}));
    layout->addWidget(new QLabel(tr("Биквадратичная :   ax^4+bx^2*y^2+cy^4+dx^2+ey^2+f")));
    layout->addLayout(
        formula_row({kb_[0], p("x1^4"), p("+"), kb_[1], p("x1^2*x2^2"), p("+"), kb_[2], p("x2^4"), p("+"),
                     kb_[3], p("x1^2"), p("+"), kb_[4], p("x2^2"), p("+"), kb_[5], p("="), p("F(X)")}));
    layout->addWidget(new QLabel(tr("Розенброка  :          a(x^2+by)^2+c(dx+e)^2")));
    // The Rosenbrock row has five fields: kr_[0] before (x1^2 + kr_[1]·x2)^2, and kr_[2] before
    // (kr_[3]·x1 + kr_[4])^2.
    layout->addLayout(formula_row({kr_[0], p("( x1^2"), p("+"), kr_[1], p("x2)^2"), p("+"), kr_[2], p("* ("),
                                   kr_[3], p("x1"), p("+"), kr_[4], p(") ^2"), p("="), p("F(X)")}));
    default_button_ = new QPushButton(QStringLiteral("Default"));
    connect(default_button_, &QPushButton::clicked, this, &coefficients_dialog::default_koef);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(default_button_);
    // close_button_ comes from problem_dialog. The stretch before both buttons pushes them to the
    // right edge.
    buttons->addWidget(close_button_);
    layout->addLayout(buttons);
    show_coefficients();
}

void coefficients_dialog::default_koef() {
    // The problem changes here at once, not when the dialog closes. Refreshing the fields keeps a
    // later apply from writing the old typed values back over the defaults.
    problem_.coefficients = default_coefficients;
    show_coefficients();
}

void coefficients_dialog::showEvent(QShowEvent* event) {
    // Refilling on every show discards text that was typed but never applied.
    show_coefficients();
    problem_dialog::showEvent(event);
}

void coefficients_dialog::show_coefficients() {
    const coefficient_sets& k = problem_.coefficients;
    for (int i = 0; i < 6; ++i) kk_[i]->setText(general_text(k.quadratic[i]));
    for (int i = 0; i < 6; ++i) kb_[i]->setText(general_text(k.biquadratic[i]));
    for (int i = 0; i < 5; ++i) kr_[i]->setText(general_text(k.rosenbrock[i]));
}

bool coefficients_dialog::apply() {
    std::vector<double> v;
    field_error error;
    // The fields are passed as kk, then kb, then kr, so v[0..5], v[6..11] and v[12..16] land in
    // the three sets below. On failure the copy loops never run.
    if (!read_numbers({kk_[0], kk_[1], kk_[2], kk_[3], kk_[4], kk_[5], kb_[0], kb_[1], kb_[2], kb_[3], kb_[4],
                       kb_[5], kr_[0], kr_[1], kr_[2], kr_[3], kr_[4]},
                      v, error)) {
        // Reports the field that read_numbers named and keeps the dialog open on it.
        refuse_field(this, error.field, error.message);
        return false;
    }
    coefficient_sets& k = problem_.coefficients;
    for (int i = 0; i < 6; ++i) k.quadratic[i] = v[i];
    for (int i = 0; i < 6; ++i) k.biquadratic[i] = v[6 + i];
    for (int i = 0; i < 5; ++i) k.rosenbrock[i] = v[12 + i];
    return true;
}

}  // namespace relieflab
