/*
 * Supplies the building blocks of the problem dialogs: fixed formula pieces and number fields laid
 * out in rows, all-or-nothing reading of a group of fields, and the refusal that sends the user
 * back to a bad field. problem_dialog routes both its close button and Escape through the
 * subclass's apply(), and closes only when that returns true.
 */
#include "dialogs/dialog_parts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include "dialogs/interaction.h"
#include "dialogs/number_text.h"

namespace relieflab {

QLineEdit* formula_piece(const QString& text) {
    auto* piece = new QLineEdit(text);
    piece->setReadOnly(true);
    // The piece is read-only and takes no focus, so Tab moves only between the editable number
    // fields.
    piece->setFocusPolicy(Qt::NoFocus);
    piece->setAlignment(Qt::AlignCenter);
    piece->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; border: none; }"));
    // Each piece is as wide as its text plus 8 pixels of margin, so "x1" and "+" take different
    // widths.
    const int width = QFontMetrics(piece->font()).horizontalAdvance(text) + 8;
    piece->setFixedWidth(width);
    return piece;
}

QLineEdit* number_field(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setFixedWidth(64);
    return field;
}

QHBoxLayout* formula_row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    for (QWidget* w : widgets) row->addWidget(w);
    row->addStretch(1);
    return row;
}

bool read_numbers(const std::vector<QLineEdit*>& fields, std::vector<double>& values, field_error& error) {
    // Values are collected here and moved into `values` only after every field has parsed, so a
    // failure leaves the caller's vector as it was.
    std::vector<double> read;
    read.reserve(fields.size());
    for (QLineEdit* field : fields) {
        double v = 0.0;
        const QString problem = read_number(field->text(), v);
        if (!problem.isEmpty()) {
            error = {field, problem};
            return false;
        }
        read.push_back(v);
    }
    values = std::move(read);
    return true;
}

void refuse_field(QLineEdit* field, const QString& message) {
    current_interaction().warn(message);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

problem_dialog::problem_dialog(QWidget* parent) : QDialog(parent) {
    // Modal to the window that opens it, not to the whole program: the help
    // window its F1 opens stays usable (scrolled, its links followed) while
    // the dialog waits.
    setWindowModality(Qt::WindowModal);
    close_button_ = new QPushButton(tr("Закрыть"), this);
    close_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // reject() closes the dialog only after apply() has succeeded; a false result leaves it open
    // on the field that apply() refused.
    connect(close_button_, &QPushButton::clicked, this, [this] {
        if (apply()) reject();
    });
}

void problem_dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through the close button so that the fields are applied; QDialog's own
        // handling would reject without calling apply().
        close_button_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace relieflab
