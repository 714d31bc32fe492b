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
    if (std::string topic = help_topic::current(); !topic.empty()) page = std::move(topic);
    add_help_key(dialog, [page] { return page; });
}

dialog_result result_of(int code) {
    if (code == QDialog::Accepted) return dialog_result::confirmed;
    if (code == defaults_result) return dialog_result::defaults;
    return dialog_result::cancelled;
}

}  // namespace

real_edit::real_edit(long double value, QWidget* parent) : QLineEdit(parent), value_(value) {
    setText(real_text(value));
}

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
    kind = new QButtonGroup(this);
    const char* names[] = {QT_TR_NOOP("Равномерный поиск"), QT_TR_NOOP("Золотого сечения"),
                           QT_TR_NOOP("Равномерной итерации")};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(tr(names[i]), group);
        kind->addButton(radio, i);
        group_layout->addWidget(radio);
    }
    if (QAbstractButton* chosen = kind->button(settings.search_kind)) chosen->setChecked(true);
    layout->addWidget(group);

    auto* form = new QFormLayout;
    segments_label = new QLabel(tr("Участков"), this);
    segments = new QSpinBox(this);
    segments->setRange(10, 1000);
    segments->setSingleStep(10);
    segments->setToolTip(tr("Количество участков"));
    segments->setValue(settings.segments);
    form->addRow(segments_label, segments);
    tolerance_label = new QLabel(tr("Погрешность"), this);
    tolerance = new real_edit(settings.tolerance, this);
    form->addRow(tolerance_label, tolerance);
    layout->addLayout(form);
    layout->addWidget(settings_buttons(this));

    connect(kind, &QButtonGroup::idClicked, this, [this] { enable_boxes(); });
    enable_boxes();
    add_method_help(*this, "line_search");
}

void line_search_dialog::enable_boxes() {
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
    if (tolerance->validate()) QDialog::accept();
}

nelder_mead_dialog::nelder_mead_dialog(const nelder_mead_settings& settings, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Коэффициенты метода Нелдера-Мида"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    auto add = [&](const QString& label, const QString& hint, long double value) {
        auto* box = new real_edit(value, this);
        if (!hint.isEmpty()) box->setToolTip(hint);
        form->addRow(label, box);
        return box;
    };
    alpha_box = add(QStringLiteral("α ≅ 1:"), tr("Коэффициент отражения"), settings.alpha);
    beta_box = add(QStringLiteral("0,4 ≤ β ≤ 0,6 :"), tr("Коэффициент сжатия"), settings.beta);
    gamma_box = add(QStringLiteral("1,8 ≤ γ ≤ 2,5:"), tr("Коэффициент растяжения"), settings.gamma);
    side_box = add(tr("Сторона:"), {}, settings.side);
    layout->addLayout(form);
    layout->addWidget(settings_buttons(this));
    add_method_help(*this, help_page(method_kind::nelder_mead));
}

nelder_mead_settings nelder_mead_dialog::settings() const {
    return {alpha_box->value(), beta_box->value(), gamma_box->value(), side_box->value()};
}

void nelder_mead_dialog::accept() {
    for (real_edit* box : {alpha_box, beta_box, gamma_box, side_box})
        if (!box->validate()) return;
    QDialog::accept();
}

dialog_result qt_method_dialogs::edit_line_search(line_search_settings& settings) {
    line_search_dialog dialog(settings, QApplication::activeWindow());
    const dialog_result result = result_of(current_interaction().run_dialog(dialog));
    if (result == dialog_result::confirmed) settings = dialog.settings();
    return result;
}

bool qt_method_dialogs::ask_positive_real(const std::string& prompt, long double recommended,
                                          long double& value) {
    return input_positive_real(QString::fromStdString(prompt), value, recommended);
}

dialog_result qt_method_dialogs::edit_nelder_mead(nelder_mead_settings& settings) {
    nelder_mead_dialog dialog(settings, QApplication::activeWindow());
    const dialog_result result = result_of(current_interaction().run_dialog(dialog));
    if (result == dialog_result::confirmed) settings = dialog.settings();
    return result;
}

}  // namespace contourlab
