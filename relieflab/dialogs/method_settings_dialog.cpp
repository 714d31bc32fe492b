/*
 * Edits the settings of one chosen optimisation method in a grid of eight rows; set_method shows
 * only the rows that method has. The local setting() maps a method and a field to a pointer inside
 * a method_settings, and every step uses it: set_method for visibility and default texts,
 * show_settings to fill fields, and shows and apply to gather and write values in enum order.
 * apply works on a copy of problem_.methods and commits only after parsing and valid() both
 * succeed, so a rejected entry leaves the problem untouched. showEvent reads method_, so
 * set_method must come before the dialog is shown.
 */
#include "dialogs/method_settings_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/number_text.h"

namespace relieflab {

namespace {

// Where each field lives in the settings of `method`; null where it has none.
double* setting(method_settings& s, method_kind method, method_settings_dialog::field_kind kind) {
    using k = method_settings_dialog;
    switch (method) {
        case method_kind::trust_region:
            return kind == k::initial_radius ? &s.trust_region.initial_radius
                   : kind == k::max_radius   ? &s.trust_region.max_radius
                   : kind == k::eta          ? &s.trust_region.eta
                                             : nullptr;
        case method_kind::gradient_descent: return kind == k::rate ? &s.gradient_descent.rate : nullptr;
        case method_kind::momentum:
        case method_kind::nesterov: {
            // Momentum and Nesterov share fixed_step_settings, so one branch serves both by
            // choosing which member to reference.
            fixed_step_settings& f = method == method_kind::momentum ? s.momentum : s.nesterov;
            return kind == k::rate ? &f.rate : kind == k::momentum ? &f.momentum : nullptr;
        }
        case method_kind::adam:
            return kind == k::rate      ? &s.adam.rate
                   : kind == k::beta1   ? &s.adam.beta1
                   : kind == k::beta2   ? &s.adam.beta2
                   : kind == k::epsilon ? &s.adam.epsilon
                                        : nullptr;
        // Any other method gets no fields, so every row stays hidden.
        default: return nullptr;
    }
}

}  // namespace

method_settings_dialog::method_settings_dialog(problem& problem, QWidget* parent)
    : problem_dialog(parent), problem_(problem) {
    const char* const names[field_count] = {"initial_radius", "max_radius", "eta",   "rate",
                                            "momentum",       "beta1",      "beta2", "epsilon"};
    const QString texts[field_count] = {tr("Начальный радиус Δ₀:"),
                                        tr("Наибольший радиус Δmax:"),
                                        tr("Порог η:"),
                                        tr("Шаг α:"),
                                        tr("Инерция β:"),
                                        QStringLiteral("β₁:"),
                                        QStringLiteral("β₂:"),
                                        QStringLiteral("ε:")};
    const QString hints[field_count] = {tr("Радиус доверительной области на первом шаге"),
                                        tr("Выше этого значения радиус не растет"),
                                        tr("Шаг принимается, если ρ > η"),
                                        tr("Скорость обучения: x ← x − α·∇F"),
                                        tr("Доля прошлого перемещения: v ← β·v − α·∇F"),
                                        tr("Затухание среднего градиента"),
                                        tr("Затухание среднего квадрата градиента"),
                                        tr("Добавка к знаменателю")};
    auto* grid = new QGridLayout;
    for (int i = 0; i < field_count; ++i) {
        labels_[i] = new QLabel(texts[i]);
        labels_[i]->setToolTip(hints[i]);
        fields_[i] = number_field(QLatin1String(names[i]));
        fields_[i]->setFixedWidth(120);
        fields_[i]->setToolTip(hints[i]);
        labels_[i]->setBuddy(fields_[i]);
        defaults_texts_[i] = new QLabel;
        defaults_texts_[i]->setEnabled(false);  // grey: what "По умолчанию" loads
        grid->addWidget(labels_[i], i, 0);
        grid->addWidget(fields_[i], i, 1);
        grid->addWidget(defaults_texts_[i], i, 2);
    }
    defaults_ = new QPushButton(tr("По умолчанию"), this);
    defaults_->setObjectName(QStringLiteral("defaults"));
    // Keeps this button from becoming the default when it takes focus, so Enter in a field does
    // not load the defaults.
    defaults_->setAutoDefault(false);
    // Only the fields are filled with a value-initialised method_settings; the problem changes
    // only if the dialog later applies.
    connect(defaults_, &QPushButton::clicked, this, [this] { show_settings(method_settings{}); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults_);
    buttons->addStretch();
    buttons->addWidget(close_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Gives every row a visibility state and a default text before the first show.
    set_method(method_kind::trust_region);
}

bool method_settings_dialog::shows(field_kind kind) const {
    // The values in probe are never read; only whether setting() returns a pointer for method_
    // matters.
    method_settings probe;
    return setting(probe, method_, kind) != nullptr;
}

void method_settings_dialog::set_method(method_kind method) {
    method_ = method;
    setWindowTitle(method == method_kind::trust_region ? tr("Параметры доверительной области")
                   : method == method_kind::adam ? tr("Параметры метода Adam")
                                                 : tr("Параметры шага"));
    // The same default-constructed settings that the defaults button loads, so the grey text
    // matches what that button puts in the fields.
    method_settings defaults;
    for (int i = 0; i < field_count; ++i) {
        const double* value = setting(defaults, method, field_kind(i));
        labels_[i]->setVisible(value != nullptr);
        fields_[i]->setVisible(value != nullptr);
        defaults_texts_[i]->setVisible(value != nullptr);
        if (value) defaults_texts_[i]->setText(tr("(по умолчанию %1)").arg(general_text(*value)));
    }
    // Resizes the window to fit the rows now visible.
    adjustSize();
}

void method_settings_dialog::show_settings(const method_settings& settings) {
    // Copied because setting() needs a non-const reference.
    method_settings shown = settings;
    for (int i = 0; i < field_count; ++i)
        if (const double* value = setting(shown, method_, field_kind(i)))
            fields_[i]->setText(general_text(*value));
}

void method_settings_dialog::showEvent(QShowEvent* event) {
    show_settings(problem_.methods);
    problem_dialog::showEvent(event);
}

bool method_settings_dialog::apply() {
    std::vector<QLineEdit*> shown;
    for (int i = 0; i < field_count; ++i)
        if (shows(field_kind(i))) shown.push_back(fields_[i]);
    std::vector<double> v;
    field_error error;
    if (!read_numbers(shown, v, error)) {
        refuse_field(error.field, error.message);
        return false;
    }
    // Starts from every method's current settings, so values of methods not being edited carry
    // over unchanged.
    method_settings entered = problem_.methods;
    std::size_t next = 0;
    for (int i = 0; i < field_count; ++i)
        if (double* value = setting(entered, method_, field_kind(i))) *value = v[next++];
    // Any method not named here is checked as gradient_descent.
    const bool ok = method_ == method_kind::trust_region ? valid(entered.trust_region)
                    : method_ == method_kind::adam       ? valid(entered.adam)
                    : method_ == method_kind::momentum   ? valid(entered.momentum)
                    : method_ == method_kind::nesterov   ? valid(entered.nesterov)
                                                         : valid(entered.gradient_descent);
    if (!ok) {
        const QString rule = method_ == method_kind::trust_region
                                 ? tr("Нужно: 0 < начальный радиус ≤ наибольший радиус, 0 ≤ η < 1.")
                             : method_ == method_kind::adam
                                 ? tr("Нужно: α > 0, 0 ≤ β₁ < 1, 0 ≤ β₂ < 1, ε > 0.")
                             : method_ == method_kind::gradient_descent ? tr("Нужно: α > 0.")
                                                                        : tr("Нужно: α > 0, 0 ≤ β < 1.");
        // valid() returns only a bool, so the message lists every rule of the method and the
        // dialog stays open on the first visible field.
        refuse_field(shown.front(), rule);
        return false;
    }
    problem_.methods = entered;
    return true;
}

}  // namespace relieflab
