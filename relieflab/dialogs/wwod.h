#pragma once
// "Погрешность": the stopping tolerance Epsilon of every method, a finite
// number above 0.

#include "dialogs/dialog_parts.h"

namespace relieflab {

class TFWwod final : public ProblemDialog {
    Q_OBJECT
public:
    explicit TFWwod(QWidget* parent = nullptr);
    QLineEdit* Edit1() const { return edit1_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool Apply() override;

private:
    QLineEdit* edit1_;
};

}  // namespace relieflab
