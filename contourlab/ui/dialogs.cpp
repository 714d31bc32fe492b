/*
 * Builds three small dialogs with fixed pixel layouts: a form for the two start coordinates, a
 * modeless cancel window for a long computation, and an about box. edit_point fills the coordinate
 * form from the caller's values, runs it through the current interaction and writes back only
 * after both texts parse. The cancel dialog holds a pointer to a caller's flag, given by show_for,
 * and sets it when the student cancels. Each form widens beyond its base size when a translated
 * text needs more room.
 */
#include "ui/dialogs.h"

#include "resources/strings.h"
#include "ui/interaction.h"
#include "ui/locale_text.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace contourlab {

namespace {

// Fixed-size dialogs are laid out in pixels; a small pixel font keeps the
// texts inside their boxes whatever the desktop's default font is.
void use_dialog_font(QWidget* dialog) {
    QFont font = dialog->font();
    // A pixel size, not a point size, so the text matches the fixed pixel geometry below.
    font.setPixelSize(11);
    dialog->setFont(font);
}

// Sets the geometry and returns the same pointer with its own type, so a widget can be created,
// placed and stored in one expression.
template <typename W>
W* place(W* widget, int x, int y, int w, int h) {
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The label is sized to its text, so the caller can read its right edge and place the next widget
// after it.
QLabel* text_label(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

}  // namespace

start_point_dialog::start_point_dialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Установка начальных координат"));
    use_dialog_font(this);
    // Each edit starts where the form puts it, or after its label when the
    // label is wider than the form allows.
    const QLabel* label1 = text_label(this, QStringLiteral("X1:"), 16, 12);
    // If the label's right edge is 40, the edit starts at 44 instead of 32.
    x1 = place(new QLineEdit(this), std::max(32, label1->geometry().right() + 4), 8, 65, 21);
    x1->setObjectName(QStringLiteral("x1"));
    const QLabel* label2 =
        text_label(this, QStringLiteral("X2:"), std::max(152, x1->geometry().right() + 20), 12);
    x2 = place(new QLineEdit(this), std::max(176, label2->geometry().right() + 4), 8, 65, 21);
    x2->setObjectName(QStringLiteral("x2"));
    // The form keeps 30 pixels after the second edit, and is never narrower than 270.
    setFixedSize(std::max(270, x2->geometry().right() + 30), 87);
    ok_button = place(new QPushButton(QStringLiteral("OK"), this), 56, 56, 75, 25);
    ok_button->setObjectName(QStringLiteral("ok"));
    ok_button->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok_button->setDefault(true);
    cancel_button = place(new QPushButton(tr("Отмена"), this), 144, 56, 75, 25);
    cancel_button->setObjectName(QStringLiteral("cancel"));
    cancel_button->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(x1, x2);
    x1->setFocus();
}

// Returns false when the form is cancelled or either text fails to parse. Both texts are parsed
// before either value is written, so x1 and x2 stay as they were on any failure.
bool edit_point(const std::optional<QString>& caption, long double& x1, long double& x2) {
    start_point_dialog form(QApplication::activeWindow());
    form.x1->setText(real_text(x1));
    form.x2->setText(real_text(x2));
    if (caption) form.setWindowTitle(*caption);
    if (current_interaction().run_dialog(form) != QDialog::Accepted) return false;
    const auto a = read_real(form.x1->text());
    const auto b = read_real(form.x2->text());
    if (!a || !b) {
        current_interaction().inform(string_table_text(str_bad_character));
        return false;
    }
    x1 = *a;
    x2 = *b;
    return true;
}

// With CustomizeWindowHint and only the title hint, the window shows a title bar without its other
// buttons, so the Cancel button and Escape are the ways to close it.
cancel_dialog::cancel_dialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(tr("Я думаю..."));
    use_dialog_font(this);
    // Modeless, so showing it does not block the computation that polls the flag.
    setModal(false);
    message =
        place(new QLabel(tr("Идет обработка данных. Для отмены нажмите кнопку"), this), 40, 16, 185, 32);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    QFont big = message->font();
    big.setPixelSize(13);
    message->setFont(big);
    // The text takes as many lines as it needs; the button goes below it.
    const int text_height = std::max(32, message->heightForWidth(185));
    message->resize(185, text_height);
    const int button_top = std::max(56, 16 + text_height + 8);
    setFixedSize(239, button_top + 48);
    wrong_button = place(new QToolButton(this), 5, 16, 23, 22);
    wrong_button->setObjectName(QStringLiteral("wrong"));
    wrong_button->setAutoRaise(true);
    wrong_button->setIcon(pointing_hand_icon());
    cancel_button = place(new QPushButton(tr("Отмена"), this), 88, button_top, 75, 25);
    cancel_button->setObjectName(QStringLiteral("cancel"));
    cancel_button->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel_button->setDefault(true);
    connect(cancel_button, &QPushButton::clicked, this, &cancel_dialog::cancel_computation);
    connect(wrong_button, &QToolButton::clicked, this, &cancel_dialog::say_wrong_button);
}

// The flag must stay alive while the dialog can still be clicked. repaint draws the dialog at
// once, before the caller's work starts.
void cancel_dialog::show_for(bool& flag) {
    cancel_flag_ = &flag;
    show();
    raise();
    repaint();
}

// Before any show_for the pointer is null, and this only hides the dialog.
void cancel_dialog::cancel_computation() {
    if (cancel_flag_) *cancel_flag_ = true;
    hide();
}

void cancel_dialog::say_wrong_button() { current_interaction().inform(tr("Да не эту!")); }

// Escape and closing go through the same path, so they also set the caller's flag.
void cancel_dialog::reject() { cancel_computation(); }

about_box::about_box(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("О программе"));
    use_dialog_font(this);
    auto* icon = place(new QLabel(this), 8, 64, 33, 33);
    icon->setPixmap(program_icon().pixmap(33, 33));

    struct line {
        const char* text;
        int y;
        bool bold;
    };
    // QT_TR_NOOP only marks the texts for translation. They are translated by tr in the loop
    // below.
    const line lines[] = {
        {QT_TR_NOOP("Учебная лаборатория численных методов"), 8, true},
        {QT_TR_NOOP("Минимизация функций двух переменных: карта линий уровня"), 32, false},
        {QT_TR_NOOP("Кафедра вычислительной математики"), 56, false},
        {QT_TR_NOOP("Авторы: разработчики contourlab"), 112, false},
        {QT_TR_NOOP("Версия %1, 2026"), 136, false},  // the version the build knows
    };
    // The form is 356 wide; it grows when a line needs more room.
    int width = 356;
    std::vector<QLabel*> labels;
    for (const line& l : lines) {
        QString text = tr(l.text);
        // The build's version replaces the %1 after translation, so a translated line keeps its
        // placeholder.
        if (text.contains(QStringLiteral("%1"))) text = text.arg(QStringLiteral(LABS_VERSION));
        auto* label = new QLabel(text, this);
        if (l.bold) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // Lines above y 100 are centred across the form with 8-pixel margins. The lower ones start
        // at 56, leaving room on the left. A centred line whose text needs 400 pixels makes the
        // form 416 wide.
        const bool centred = l.y < 100;
        width = std::max(width, label->sizeHint().width() + (centred ? 16 : 64));
        labels.push_back(label);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool centred = lines[i].y < 100;
        place(labels[i], centred ? 8 : 56, lines[i].y, width - (centred ? 16 : 64), 20);
        if (centred) labels[i]->setAlignment(Qt::AlignCenter);
    }
    setFixedSize(width, 199);
    // The OK button is placed from the form's right edge, so it follows any widening.
    auto* ok = place(new QPushButton(QStringLiteral("OK"), this), width - 84, 168, 75, 25);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace contourlab
