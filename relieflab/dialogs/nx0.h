#pragma once
// "Установка Х0": two fields for a start point and an OK button. The
// window reads the fields only when the dialog closes with OK.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace relieflab {

class Tfnx0 final : public QDialog {
  Q_OBJECT
 public:
  explicit Tfnx0(QWidget* parent = nullptr);
  QLineEdit* Edit1() const { return edit1_; }
  QLineEdit* Edit2() const { return edit2_; }
  QPushButton* OkButton() const { return ok_button_; }

 private:
  QLineEdit* edit1_;
  QLineEdit* edit2_;
  QPushButton* ok_button_;
};

}  // namespace relieflab
