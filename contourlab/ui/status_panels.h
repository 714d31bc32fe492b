#pragma once
// The main window's status bar, in two rows: the task's status text and
// the diagnosis of the run's end point ("седловая точка; F выросла"), then
// the evaluations of the run ("F: 123  ∇F: 45  ∇²F: 6"), the formula
// picture of the function and the readout of the point under the mouse.
// Each panel is as wide as its widest text at the bar's font, so that none
// is cut and none overlaps another down to a window 800 pixels wide; the
// diagnosis takes the rest of its row, its details in its tooltip.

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
    // The diagnosis of the end point (empty: none) and its details for the
    // tooltip; `warning` colours it as an end that is not a clean minimum.
    void show_diagnosis(const QString& text, const QString& details, bool warning);
    void show_counts(const evaluation_counts& counts);
    // The formula picture of a function; nothing without one.
    void show_formula(std::optional<function_kind> function);
    void show_mouse(const QString& readout);
    void clear_mouse();

    QLabel* status;     // the status text
    QLabel* diagnosis;  // what the end point is
    QLabel* counts;     // the run's evaluations
    QWidget* formula;   // the formula picture, at its top-left corner
    QLabel* mouse;      // the point under the mouse

    const QImage& formula_picture() const { return formula_picture_; }

private:
    QImage formula_picture_;
    QString shown_status_;
    QString shown_diagnosis_;
    evaluation_counts shown_counts_{~0ull, 0, 0};
};

}  // namespace contourlab
