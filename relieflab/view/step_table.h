#pragma once
// The step table: a heading row, the start point, then the logged steps
// 1..n that the scene draws. The model reads the log and the shown start
// point directly; only the number of rows is its own, so listing more steps
// is one insertion, not a rewrite.

#include <QAbstractTableModel>

#include "numeric/step_log.h"

class QTableView;

namespace relieflab {

struct view_state;

class step_table_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The log and the view state are not owned and must outlive the model.
    step_table_model(const step_log* log, const view_state* state, QObject* parent = nullptr);

    // Rows as the grid counts them, the heading row included (at least 2).
    int grid_row_count() const { return rows_ + 1; }
    // Lists what the scene draws: the start row, and with the path the steps
    // 1..current_step; every listed cell is read again (the log or the start
    // point may have changed).
    void refresh();
    // The text of a cell as the table shows it; the start point is row 0.
    QString cell_text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void set_rows(int rows);

    const step_log* log_;      // not owned
    const view_state* state_;  // not owned
    int rows_ = 1;             // start row plus listed steps
};

// Sets every column of `view` (showing `model`) to the width of its widest
// listed cell or its heading, so that no number is ever cut; a table wider
// than its panel scrolls sideways. Cells are measured by the shape of their
// text (every digit as the font's widest digit), so a long log costs one
// formatting pass.
void fit_step_columns(QTableView& view, const step_table_model& model);

// The width of a table whose columns hold a typical run whole (up to 999
// steps, coordinates below 10 and values below 100 in magnitude, the
// longest note) beside a vertical scroll bar: the table panel is made this
// wide, and wider contents scroll sideways.
int typical_step_table_width(const QTableView& view);

}  // namespace relieflab
