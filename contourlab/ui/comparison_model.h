#pragma once
// The table of a comparison of the methods on screen: one row per method of
// the catalogue, in catalogue order, over the comparison's results. A
// method not run (yet) shows its name and "Не запускался" only. Numbers
// are rounded to their digits as in the step table; a cell's tooltip holds
// the whole number (or, for the end of a run, the warning or the error).
// Beside how the run ended stands what its end point is (task/end_diagnosis.h),
// the details in the tooltip.

#include "task/method_comparison.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPen>
#include <QPixmap>

namespace contourlab {

class comparison_model : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column {
        method_column,
        steps_column,
        values_column,     // evaluations of F
        gradients_column,  // of grad F
        hessians_column,   // of the Hessian
        x1_column,
        x2_column,
        value_column,     // F at the final point
        gradient_column,  // |grad F| there
        distance_column,  // to the nearest known minimum
        end_column,
        end_point_column,  // the diagnosis of the final point
        time_column,       // milliseconds
        column_count
    };

    explicit comparison_model(QObject* parent = nullptr);

    // The results to show (not owned; null for none). Every row is read
    // again.
    void set_results(const std::vector<method_run>* results);
    // Rows changed in the results (a method finished): read again.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The colour of a method's path and curves.
    static QColor colour(method_kind method);
    // Its line: solid for the classical methods, dashed for those after
    // them (BFGS onwards), so that no two methods share colour and line.
    static Qt::PenStyle line_style(method_kind method);
    // The pen of its path and curves, `width` pixels wide.
    static QPen pen(method_kind method, qreal width);
    // A short stroke of that pen, for a legend.
    static QPixmap stroke(method_kind method, int width, int height);

private:
    const std::vector<method_run>* results_ = nullptr;  // not owned
};

}  // namespace contourlab
