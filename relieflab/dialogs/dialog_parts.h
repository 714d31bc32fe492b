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
QLineEdit* FormulaPiece(const QString& text);
// An editable number field of a formula.
QLineEdit* NumberField(const QString& name);
// A row of widgets, left to right.
QHBoxLayout* FormulaRow(std::initializer_list<QWidget*> widgets);

// A field whose text is not a usable number, and why.
struct FieldError {
    QLineEdit* field = nullptr;  // not owned
    QString message;
};

// Reads every field as a typed number (ReadNumber). On success fills
// `values` in field order; otherwise returns false with the first bad field
// in `error` and `values` untouched.
bool ReadNumbers(const std::vector<QLineEdit*>& fields, std::vector<double>& values, FieldError& error);

// Shows `message` as a warning and puts the focus on `field` with its text
// selected, so that the user can retype it at once.
void RefuseField(QWidget* dialog, QLineEdit* field, const QString& message);

// A problem dialog: modal, closed by its "Закрыть" button (Escape clicks it
// too), which first applies the fields through Apply(). A dialog whose
// fields cannot be applied stays open.
class ProblemDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProblemDialog(QWidget* parent = nullptr);
    QPushButton* CloseButton() const { return close_button_; }

protected:
    // Copies the fields into the problem state (the close button's handler);
    // false, after telling the user which field is wrong, when it cannot.
    virtual bool Apply() = 0;
    void keyPressEvent(QKeyEvent* event) override;

    QPushButton* close_button_;  // owned by the dialog through Qt's parent
};

}  // namespace relieflab
