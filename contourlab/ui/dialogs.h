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
class start_point_dialog : public QDialog {
    Q_OBJECT
public:
    explicit start_point_dialog(QWidget* parent = nullptr);

    QLineEdit* x1;  // owned by the dialog (Qt parent)
    QLineEdit* x2;
    QPushButton* ok_button;
    QPushButton* cancel_button;
};

// Runs a point dialog on (x1, x2): both edits show the point in general
// format, `caption` (when given) replaces the dialog's caption. On OK both
// texts are read in the user's locale; if either is not a number a notice
// says so and the point stays as it was. Returns true when the point was set.
bool edit_point(const std::optional<QString>& caption, long double& x1, long double& x2);

// Stays on top while the map is computed; its cancel button (or Esc) sets
// the bound flag and hides the dialog. The picture button beside the text
// is not the cancel button: it only answers with a notice.
class cancel_dialog : public QDialog {
    Q_OBJECT
public:
    explicit cancel_dialog(QWidget* parent = nullptr);

    // Binds the flag (not owned; it must outlive the dialog's showing),
    // shows the dialog without blocking and paints it at once.
    void show_for(bool& flag);

    QLabel* message;
    QToolButton* wrong_button;
    QPushButton* cancel_button;

public slots:
    void cancel_computation();
    void say_wrong_button();

protected:
    void reject() override;  // Esc works like the cancel button

private:
    bool* cancel_flag_ = nullptr;  // not owned
};

// Who made the program; shown modally by the main window.
class about_box : public QDialog {
    Q_OBJECT
public:
    explicit about_box(QWidget* parent = nullptr);
};

}  // namespace contourlab
