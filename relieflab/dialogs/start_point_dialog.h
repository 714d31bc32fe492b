#pragma once
// "Установка Х0": two fields for a start point and an OK button. OK closes
// the dialog only when both fields hold usable numbers (otherwise it says
// why and stays open on the bad field); the window then takes x1() and x2().

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace relieflab {

class start_point_dialog final : public QDialog {
    Q_OBJECT
public:
    explicit start_point_dialog(QWidget* parent = nullptr);
    QLineEdit* x1_field() const { return x1_field_; }
    QLineEdit* x2_field() const { return x2_field_; }
    QPushButton* ok_button() const { return ok_button_; }
    // The numbers of the fields when the dialog last closed with OK.
    double x1() const { return x1_; }
    double x2() const { return x2_; }

private:
    // Closes with the point when both fields are numbers.
    void accept_point();

    QLineEdit* x1_field_;
    QLineEdit* x2_field_;
    QPushButton* ok_button_;
    double x1_ = 0.0;
    double x2_ = 0.0;
};

}  // namespace relieflab
