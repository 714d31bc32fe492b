#pragma once
// "Погрешность": the stopping tolerance Epsilon of every method, a finite
// number above 0.

#include "dialogs/dialog_parts.h"

namespace relieflab {

class tolerance_dialog final : public problem_dialog {
    Q_OBJECT
public:
    explicit tolerance_dialog(QWidget* parent = nullptr);
    QLineEdit* edit1() const { return edit1_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    QLineEdit* edit1_;
};

}  // namespace relieflab
