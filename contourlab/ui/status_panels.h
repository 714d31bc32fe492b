#pragma once
// The main window's status bar: the task's status text, the evaluations of
// the run ("F: 123  ∇F: 45  ∇²F: 6"), the formula picture of the function
// and the readout of the point under the mouse. Each panel is as wide as
// its widest text at the bar's font, so that none is cut.

#include "functions/function_catalogue.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QStatusBar;
class QWidget;

namespace contourlab {

class status_panels : public QObject {
    Q_OBJECT
public:
    // Puts the panels on the bar (which owns them).
    explicit status_panels(QStatusBar& bar);

    // What the panels show; a text or counts shown already are not set again.
    void show_status(const QString& status);
    void show_counts(const evaluation_counts& counts);
    // The formula picture of a function; nothing without one.
    void show_formula(std::optional<function_kind> function);
    void show_mouse(const QString& readout);
    void clear_mouse();

    QLabel* status;    // the status text
    QLabel* counts;    // the run's evaluations
    QWidget* formula;  // the formula picture, at its top-left corner
    QLabel* mouse;     // the point under the mouse

    const QImage& formula_picture() const { return formula_picture_; }

private:
    QImage formula_picture_;
    QString shown_status_;
    evaluation_counts shown_counts_{~0ull, 0, 0};
};

}  // namespace contourlab
