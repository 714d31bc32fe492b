#pragma once
// The main window's small dialogs: the two-coordinate point dialog, the
// cancel dialog shown while the map is computed, and the about box.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace contourlab {

// Asks for two coordinates (the start point, the region offset).
class Tinput_point_form : public QDialog {
    Q_OBJECT
public:
    explicit Tinput_point_form(QWidget* parent = nullptr);

    QLineEdit* x1;  // owned by the dialog (Qt parent)
    QLineEdit* x2;
    QPushButton* btOK;
    QPushButton* btCancel;
};

// Runs a point dialog on (x1, x2): both edits show the point in general
// format, `caption` (when given) replaces the dialog's caption. On OK both
// texts are read in the user's locale; if either is not a number a notice
// says so and the point stays as it was. Returns true when the point was set.
bool edit_point(const std::optional<QString>& caption, long double& x1, long double& x2);

// Stays on top while the map is computed; its cancel button (or Esc) sets
// the bound flag and hides the dialog. The picture button beside the text
// is not the cancel button: it only answers with a notice.
class Tcancel_form : public QDialog {
    Q_OBJECT
public:
    explicit Tcancel_form(QWidget* parent = nullptr);

    // Binds the flag (not owned; it must outlive the dialog's showing),
    // shows the dialog without blocking and paints it at once.
    void show_for(bool& flag);

    QLabel* Label1;
    QToolButton* SpeedButton1;
    QPushButton* BitBtn1;

public slots:
    void BitBtn1Click();
    void SpeedButton1Click();

protected:
    void reject() override;  // Esc works like the cancel button

private:
    bool* cancel_flag_ = nullptr;  // not owned
};

// Who made the program; shown modally by the main window.
class Tabout_form : public QDialog {
    Q_OBJECT
public:
    explicit Tabout_form(QWidget* parent = nullptr);
};

}  // namespace contourlab
