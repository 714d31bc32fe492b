#pragma once
// The about box: a fixed text and an OK button.

#include <QDialog>

namespace relieflab {

class about_box final : public QDialog {
    Q_OBJECT
public:
    explicit about_box(QWidget* parent = nullptr);
};

}  // namespace relieflab
