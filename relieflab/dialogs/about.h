#pragma once
// The about box: a fixed text and an OK button.

#include <QDialog>

namespace relieflab {

class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace relieflab
