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

// Reads every field as a number in the user's locale. On success fills
// `values` in field order; otherwise returns false with the offending text
// in `bad_text` and `values` untouched.
bool ReadNumbers(std::initializer_list<const QLineEdit*> fields, std::vector<double>& values,
                 QString& bad_text);
// The message for a field that is not a number.
QString NotANumberMessage(const QString& text);

// A problem dialog: modal, closed by its "Закрыть" button (Escape clicks it
// too), which first applies the fields through Apply().
class ProblemDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ProblemDialog(QWidget* parent = nullptr);
  QPushButton* CloseButton() const { return close_button_; }

 protected:
  // Copies the fields into the problem state (the close button's handler).
  virtual void Apply() = 0;
  void keyPressEvent(QKeyEvent* event) override;

  QPushButton* close_button_;  // owned by the dialog through Qt's parent
};

}  // namespace relieflab
