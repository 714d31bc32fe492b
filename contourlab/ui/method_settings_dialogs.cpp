/*
 * Holds the dialogs that edit the search methods' settings and the qt_method_dialogs entry points
 * that open them. Each entry point builds a dialog on the active window and runs it through
 * current_interaction. It maps the close code to dialog_result and copies the dialog's settings
 * back only on OK. real_edit holds a long double parsed from its text; it is checked when focus
 * leaves the box and again in each dialog's accept, which refuses to close on a bad value.
 * real_settings_dialog is the shared base: a subclass adds boxes with add_box and then calls
 * finish, and it supplies values_valid and rule.
 */
#include "ui/method_settings_dialogs.h"

#include "ui/help_window.h"
#include "ui/interaction.h"
#include "ui/locale_text.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace contourlab {

namespace {

// OK, "Отмена" and "&По умолчанию"; the last closes with defaults_result.
QDialogButtonBox* settings_buttons(QDialog* dialog) {
    // Each button gets an object name, so it can be found by that name. The defaults button closes
    // through done with defaults_result; this goes around accept, so nothing typed is checked or
    // kept.
    auto* box = new QDialogButtonBox(dialog);
    box->addButton(QDialogButtonBox::Ok);
    const auto text = [](const char* source) {
        return QCoreApplication::translate("contourlab::method_settings", source);
    };
    box->addButton(text(QT_TRANSLATE_NOOP("contourlab::method_settings", "Отмена")),
                   QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancel"));
    QPushButton* defaults = box->addButton(
        text(QT_TRANSLATE_NOOP("contourlab::method_settings", "&По умолчанию")), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaults"));
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(defaults, &QPushButton::clicked, dialog, [dialog] { dialog->done(defaults_result); });
    return box;
}

// F1 opens the page of the method the dialog is shown for, else `page`.
void add_method_help(QDialog& dialog, std::string page) {
    // A non-empty current help topic replaces page. The lambda holds its own copy of the chosen
    // page.
    if (std::string topic = help_topic::current(); !topic.empty()) page = std::move(topic);
    add_help_key(dialog, [page] { return page; });
}

dialog_result result_of(int code) {
    // Any other code, including QDialog::Rejected, counts as cancelled.
    if (code == QDialog::Accepted) return dialog_result::confirmed;
    if (code == defaults_result) return dialog_result::defaults;
    return dialog_result::cancelled;
}

// Shows a settings dialog through the interaction layer; on OK its settings.
template <class dialog_type, class settings_type>
dialog_result run_settings_dialog(dialog_type& dialog, settings_type& settings) {
    const dialog_result result = result_of(current_interaction().run_dialog(dialog));
    // On defaults and cancel, settings keeps the caller's values.
    if (result == dialog_result::confirmed) settings = dialog.settings();
    return result;
}

}  // namespace

real_edit::real_edit(long double value, QWidget* parent) : QLineEdit(parent), value_(value) {
    setText(real_text(value));
}

// On a parse failure, value_ keeps its last good value, the student is told, and the box takes
// focus back.
bool real_edit::validate() {
    if (const auto number = read_real(text())) {
        value_ = *number;
        return true;
    }
    current_interaction().inform(tr("Некорректный символ!"));
    setFocus(Qt::OtherFocusReason);
    return false;
}

void real_edit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the window (a message box, another application) is not leaving the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) validate();
}

line_search_dialog::line_search_dialog(const line_search_settings& settings, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Выбор метода одномерного поиска"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(tr("Метод"), this);
    auto* group_layout = new QVBoxLayout(group);
    // The button ids 0, 1 and 2 follow the order of names and are the values of search_kind.
    kind = new QButtonGroup(this);
    const char* names[] = {QT_TR_NOOP("Равномерный поиск"), QT_TR_NOOP("Золотого сечения"),
                           QT_TR_NOOP("Равномерной итерации")};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(tr(names[i]), group);
        kind->addButton(radio, i);
        group_layout->addWidget(radio);
    }
    // A search_kind with no button leaves nothing checked. settings() then reads checkedId -1 as
    // 0.
    if (QAbstractButton* chosen = kind->button(settings.search_kind)) chosen->setChecked(true);
    layout->addWidget(group);

    auto* form = new QFormLayout;
    segments_label = new QLabel(tr("Участков"), this);
    segments = new QSpinBox(this);
    // The spin box clamps settings.segments into 10 to 1000.
    segments->setRange(10, 1000);
    segments->setSingleStep(10);
    segments->setToolTip(tr("Количество участков"));
    segments->setValue(settings.segments);
    form->addRow(segments_label, segments);
    tolerance_label = new QLabel(tr("Погрешность (> 0)"), this);
    tolerance = new real_edit(settings.tolerance, this);
    tolerance->setToolTip(tr("Поиск заканчивается, когда его отрезок короче погрешности; она больше нуля"));
    form->addRow(tolerance_label, tolerance);
    layout->addLayout(form);
    layout->addWidget(settings_buttons(this));

    connect(kind, &QButtonGroup::idClicked, this, [this] { enable_boxes(); });
    enable_boxes();
    add_method_help(*this, "line_search");
}

void line_search_dialog::enable_boxes() {
    // Id 0 uses only the segments, id 1 only the tolerance, and id 2 both. With nothing checked
    // (-1), both stay enabled.
    const int chosen = kind->checkedId();
    segments_label->setEnabled(chosen != 1);
    segments->setEnabled(chosen != 1);
    tolerance_label->setEnabled(chosen != 0);
    tolerance->setEnabled(chosen != 0);
}

line_search_settings line_search_dialog::settings() const {
    line_search_settings s;
    s.search_kind = static_cast<std::uint8_t>(std::max(0, kind->checkedId()));
    s.segments = segments->value();
    s.tolerance = tolerance->value();
    return s;
}

void line_search_dialog::accept() {
    // The tolerance text is parsed even when its box is disabled. Only the rule that it must be
    // above zero depends on the box being enabled.
    if (!tolerance->validate()) return;
    // At 0 or below the searches that use the tolerance never end their
    // interval and run to their pass limit at every step.
    if (tolerance->isEnabled() && !(tolerance->value() > 0)) {
        current_interaction().inform(tr("Погрешность поиска должна быть больше нуля."));
        tolerance->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

nelder_mead_dialog::nelder_mead_dialog(const nelder_mead_settings& settings, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Коэффициенты метода Нелдера-Мида"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    // Boxes follow the form's order. An empty hint sets no tooltip.
    auto add = [&](const QString& label, const QString& hint, long double value) {
        auto* box = new real_edit(value, this);
        if (!hint.isEmpty()) box->setToolTip(hint);
        form->addRow(label, box);
        return box;
    };
    // These labels are fixed text, not passed through tr.
    alpha_box = add(QStringLiteral("α ≅ 1:"), tr("Коэффициент отражения"), settings.alpha);
    beta_box = add(QStringLiteral("0,4 ≤ β ≤ 0,6 :"), tr("Коэффициент сжатия"), settings.beta);
    gamma_box = add(QStringLiteral("1,8 ≤ γ ≤ 2,5:"), tr("Коэффициент растяжения"), settings.gamma);
    side_box = add(tr("Сторона:"), tr("Длина стороны начального симплекса"), settings.side);
    layout->addLayout(form);
    auto* limits = new QLabel(
        tr("α, β, γ ≥ 0; сторона такая, что вершины первого симплекса и F в них вычисляются"), this);
    limits->setObjectName(QStringLiteral("limits"));
    layout->addWidget(limits);
    layout->addWidget(settings_buttons(this));
    add_method_help(*this, help_page(method_kind::nelder_mead));
}

nelder_mead_settings nelder_mead_dialog::settings() const {
    return {alpha_box->value(), beta_box->value(), gamma_box->value(), side_box->value()};
}

void nelder_mead_dialog::accept() {
    // All four boxes are parsed first, stopping at the first bad one, which validate has already
    // focused.
    for (real_edit* box : {alpha_box, beta_box, gamma_box, side_box})
        if (!box->validate()) return;
    // A negative coefficient turns a reflection, a contraction or an
    // expansion into its opposite.
    for (real_edit* box : {alpha_box, beta_box, gamma_box})
        if (box->value() < 0) {
            current_interaction().inform(tr("Коэффициенты α, β и γ не могут быть отрицательными."));
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    QDialog::accept();
}

real_settings_dialog::real_settings_dialog(const QString& title, QWidget* parent) : QDialog(parent) {
    // The constructor lays out only the form. finish adds the buttons under it, so it must come
    // after every add_box call.
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    form_ = new QFormLayout;
    layout->addLayout(form_);
}

real_edit* real_settings_dialog::add_box(const QString& label, const QString& hint, long double value) {
    auto* box = new real_edit(value, this);
    box->setToolTip(hint);
    form_->addRow(label, box);
    // boxes_ keeps the order the boxes were added. accept parses them in that order, and focuses
    // the first one when the rule fails.
    boxes_.push_back(box);
    return box;
}

void real_settings_dialog::finish(const std::string& page) {
    layout()->addWidget(settings_buttons(this));
    add_method_help(*this, page);
}

void real_settings_dialog::accept() {
    for (real_edit* box : boxes_)
        if (!box->validate()) return;
    // When values_valid fails, rule() is shown and focus goes to the first box, whichever value
    // broke the rule.
    if (!values_valid()) {
        current_interaction().inform(rule());
        boxes_.front()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

trust_region_dialog::trust_region_dialog(const trust_region_settings& settings, QWidget* parent)
    : real_settings_dialog(tr("Параметры доверительной области"), parent) {
    initial_radius_box = add_box(tr("Начальный радиус:"), tr("Радиус доверительной области на первом шаге"),
                                 settings.initial_radius);
    max_radius_box =
        add_box(tr("Наибольший радиус:"), tr("Выше этого значения радиус не растет"), settings.max_radius);
    eta_box = add_box(tr("Порог η:"), tr("Шаг принимается, если ρ > η"), settings.eta);
    finish(help_page(method_kind::trust_region));
}

trust_region_settings trust_region_dialog::settings() const {
    return {initial_radius_box->value(), max_radius_box->value(), eta_box->value()};
}

QString trust_region_dialog::rule() const {
    return tr("Нужно: 0 < начальный радиус ≤ наибольший радиус, 0 ≤ η < 1.");
}

fixed_step_dialog::fixed_step_dialog(const fixed_step_settings& settings, bool with_momentum, QWidget* parent)
    : real_settings_dialog(tr("Параметры шага"), parent),
      momentum_box(nullptr),
      momentum_(settings.momentum) {
    rate_box = add_box(tr("Шаг α:"), tr("Скорость обучения: x ← x − α·∇F"), settings.rate);
    if (with_momentum)
        momentum_box =
            add_box(tr("Инерция β:"), tr("Доля прошлого перемещения: v ← β·v − α·∇F"), settings.momentum);
    // The help page depends on whether the momentum box is shown.
    finish(help_page(with_momentum ? method_kind::momentum : method_kind::gradient_descent));
}

fixed_step_settings fixed_step_dialog::settings() const {
    return {rate_box->value(), momentum_box ? momentum_box->value() : momentum_};
}

QString fixed_step_dialog::rule() const {
    return momentum_box ? tr("Нужно: α > 0, 0 ≤ β < 1.") : tr("Нужно: α > 0.");
}

adam_dialog::adam_dialog(const adam_settings& settings, QWidget* parent)
    : real_settings_dialog(tr("Параметры метода Adam"), parent) {
    rate_box =
        add_box(tr("Шаг α:"), tr("Наибольшее перемещение по координате за шаг (примерно)"), settings.rate);
    beta1_box = add_box(QStringLiteral("β₁:"), tr("Затухание среднего градиента"), settings.beta1);
    beta2_box = add_box(QStringLiteral("β₂:"), tr("Затухание среднего квадрата градиента"), settings.beta2);
    epsilon_box = add_box(QStringLiteral("ε:"), tr("Добавка к знаменателю"), settings.epsilon);
    finish(help_page(method_kind::adam));
}

adam_settings adam_dialog::settings() const {
    return {rate_box->value(), beta1_box->value(), beta2_box->value(), epsilon_box->value()};
}

QString adam_dialog::rule() const { return tr("Нужно: α > 0, 0 ≤ β₁ < 1, 0 ≤ β₂ < 1, ε > 0."); }

dialog_result qt_method_dialogs::edit_line_search(line_search_settings& settings) {
    // Same steps as run_settings_dialog, written out. The active window is the parent and may be
    // null.
    line_search_dialog dialog(settings, QApplication::activeWindow());
    const dialog_result result = result_of(current_interaction().run_dialog(dialog));
    if (result == dialog_result::confirmed) settings = dialog.settings();
    return result;
}

bool qt_method_dialogs::ask_positive_real(const std::string& prompt, long double recommended,
                                          long double& value) {
    // The prompt goes to input_positive_real together with the recommended value; value is changed
    // there.
    return input_positive_real(QString::fromStdString(prompt), value, recommended);
}

dialog_result qt_method_dialogs::edit_nelder_mead(nelder_mead_settings& settings) {
    nelder_mead_dialog dialog(settings, QApplication::activeWindow());
    const dialog_result result = result_of(current_interaction().run_dialog(dialog));
    if (result == dialog_result::confirmed) settings = dialog.settings();
    return result;
}

dialog_result qt_method_dialogs::edit_trust_region(trust_region_settings& settings) {
    trust_region_dialog dialog(settings, QApplication::activeWindow());
    return run_settings_dialog(dialog, settings);
}

dialog_result qt_method_dialogs::edit_fixed_step(fixed_step_settings& settings, bool with_momentum) {
    fixed_step_dialog dialog(settings, with_momentum, QApplication::activeWindow());
    return run_settings_dialog(dialog, settings);
}

dialog_result qt_method_dialogs::edit_adam(adam_settings& settings) {
    adam_dialog dialog(settings, QApplication::activeWindow());
    return run_settings_dialog(dialog, settings);
}

}  // namespace contourlab
