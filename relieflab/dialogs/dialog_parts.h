#pragma once
// Pieces shared by the problem dialogs: formula rows made of editable
// fields between grey read-only pieces, reading a group of fields as
// numbers, and the dialog base with its "Закрыть" button.

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <initializer_list>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace relieflab {

// A fixed piece of a formula ("x1", "^", "2", "+", "=", "F(X)").
QLineEdit* formula_piece(const QString& text);
// An editable number field of a formula.
QLineEdit* number_field(const QString& name);
// A row of widgets, left to right.
QHBoxLayout* formula_row(std::initializer_list<QWidget*> widgets);

// A field whose text is not a usable number, and why.
struct field_error {
    QLineEdit* field = nullptr;  // not owned
    QString message;
};

// Reads every field as a typed number (read_number). On success fills
// `values` in field order; otherwise returns false with the first bad field
// in `error` and `values` untouched.
bool read_numbers(const std::vector<QLineEdit*>& fields, std::vector<double>& values, field_error& error);

// Shows `message` as a warning and puts the focus on `field` with its text
// selected, so that the user can retype it at once.
void refuse_field(QLineEdit* field, const QString& message);

// A problem dialog: modal to the window that opens it (the help window
// stays usable), closed by its "Закрыть" button (Escape clicks it too),
// which first applies the fields through apply(). A dialog whose fields
// cannot be applied stays open.
class problem_dialog : public QDialog {
    Q_OBJECT
public:
    explicit problem_dialog(QWidget* parent = nullptr);
    QPushButton* close_button() const { return close_button_; }

protected:
    // Copies the fields into the problem state (the close button's handler);
    // false, after telling the user which field is wrong, when it cannot.
    virtual bool apply() = 0;
    void keyPressEvent(QKeyEvent* event) override;

    QPushButton* close_button_;  // owned by the dialog through Qt's parent
};

}  // namespace relieflab
