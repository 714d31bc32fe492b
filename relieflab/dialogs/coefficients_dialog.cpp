/*
 * Edits, in place, the function coefficients of a problem held by reference. The constructor makes
 * one named field per coefficient, lays each set out as a formula row with the fields as factors,
 * and fills them from the problem. show_coefficients copies the problem into the fields at
 * construction, on every show and after the defaults are loaded. apply reads every field in the
 * order of fields() and writes back only when all of them read as numbers. Its offsets 6 and 12
 * depend on that order: six quadratic fields, then six biquadratic, then the Rosenbrock ones.
 */
#include "dialogs/coefficients_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/number_text.h"

namespace relieflab {

namespace {

// The fields of one coefficient set, named after the set and the letter.
template <std::size_t N>
void make_fields(std::array<QLineEdit*, N>& fields, const char* set) {
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = number_field(
            QStringLiteral("%1_%2").arg(QLatin1String(set)).arg(QChar(static_cast<char16_t>(u'a' + i))));
}

// The coefficient set into the fields, and back.
template <std::size_t N>
void show_set(const std::array<double, N>& set, const std::array<QLineEdit*, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) fields[i]->setText(general_text(set[i]));
}

template <std::size_t N>
void take_set(std::array<double, N>& set, std::vector<double>::const_iterator values) {
    // Copies N values from the iterator onward, so at least N must remain from that point in the
    // list read.
    std::copy(values, values + N, set.begin());
}

}  // namespace

coefficients_dialog::coefficients_dialog(problem& problem, QWidget* parent)
    : problem_dialog(parent), problem_(problem) {
    setWindowTitle(tr("Коэффициенты при функциях"));
    make_fields(quadratic_, "quadratic");
    make_fields(biquadratic_, "biquadratic");
    make_fields(rosenbrock_, "rosenbrock");
    auto p = [](const char* text) { return formula_piece(QString::fromUtf8(text)); };
    const auto& q = quadratic_;
    const auto& b = biquadratic_;
    const auto& r = rosenbrock_;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Квадратичная :        ax^2+by^2+cxy+dx+ey+f  ")));
    // The six quadratic fields are placed as a x1^2 + b x2^2 + c x1x2 + d x1 + e x2 + f, so each
    // index keeps the letter of the label above.
    layout->addLayout(formula_row({q[0], p("x1^2"), p("+"), q[1], p("x2^2"), p("+"), q[2], p("x1 x2"), p("+"),
                                   q[3], p("x1"), p("+"), q[4], p("x2"), p("+"), q[5], p("="), p("F(X)")}));
    layout->addWidget(new QLabel(tr("Биквадратичная :   ax^4+bx^2*y^2+cy^4+dx^2+ey^2+f")));
    layout->addLayout(
        formula_row({b[0], p("x1^4"), p("+"), b[1], p("x1^2*x2^2"), p("+"), b[2], p("x2^4"), p("+"), b[3],
                     p("x1^2"), p("+"), b[4], p("x2^2"), p("+"), b[5], p("="), p("F(X)")}));
    layout->addWidget(new QLabel(tr("Розенброка  :          a(x^2+by)^2+c(dx+e)^2")));
    // The five Rosenbrock fields read as a(x1^2 + b x2)^2 + c(d x1 + e)^2.
    layout->addLayout(formula_row({r[0], p("( x1^2"), p("+"), r[1], p("x2)^2"), p("+"), r[2], p("* ("), r[3],
                                   p("x1"), p("+"), r[4], p(") ^2"), p("="), p("F(X)")}));
    default_button_ = new QPushButton(tr("По умолчанию"));
    connect(default_button_, &QPushButton::clicked, this, &coefficients_dialog::load_default_coefficients);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(default_button_);
    buttons->addWidget(close_button_);
    layout->addLayout(buttons);
    show_coefficients();
}

void coefficients_dialog::load_default_coefficients() {
    // The defaults go into the problem at once, without waiting for apply.
    problem_.coefficients = default_coefficients;
    show_coefficients();
}

void coefficients_dialog::showEvent(QShowEvent* event) {
    // Refilling on each show replaces text left in the fields from an earlier showing with the
    // problem's current values.
    show_coefficients();
    problem_dialog::showEvent(event);
}

void coefficients_dialog::show_coefficients() {
    const coefficient_sets& k = problem_.coefficients;
    show_set(k.quadratic, quadratic_);
    show_set(k.biquadratic, biquadratic_);
    show_set(k.rosenbrock, rosenbrock_);
}

std::vector<QLineEdit*> coefficients_dialog::fields() const {
    std::vector<QLineEdit*> all(quadratic_.begin(), quadratic_.end());
    all.insert(all.end(), biquadratic_.begin(), biquadratic_.end());
    all.insert(all.end(), rosenbrock_.begin(), rosenbrock_.end());
    return all;
}

bool coefficients_dialog::apply() {
    std::vector<double> v;
    field_error error;
    // Nothing is written before this test, so when any field fails, the problem keeps all three
    // sets, even those whose fields read well.
    if (!read_numbers(fields(), v, error)) {
        refuse_field(error.field, error.message);
        return false;
    }
    coefficient_sets& k = problem_.coefficients;
    take_set(k.quadratic, v.cbegin());
    take_set(k.biquadratic, v.cbegin() + 6);
    take_set(k.rosenbrock, v.cbegin() + 12);
    return true;
}

}  // namespace relieflab
