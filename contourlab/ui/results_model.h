#pragma once
// The step table on screen: a table model over the task's results_table.
// Model row r is table row r + 1 (the start row first); the table's row 0
// (the headings) becomes the horizontal header. sync() tells the view what
// changed since the last call: appended rows are inserted (O(rows added)),
// a shortened table is reset, and the start row and the newest row are
// repainted when the table's revision moved.
//
// The table holds numbers rounded for reading; a number cell's tooltip
// holds its whole value, from the run's rows (set_rows) where it has them.

#include "task/results_table.h"
#include "task/run_export.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <cstdint>
#include <optional>

namespace contourlab {

class results_model : public QAbstractTableModel {
    Q_OBJECT
public:
    // table: not owned; must outlive the model.
    explicit results_model(const results_table& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Brings the model in step with the table; returns true when rows were
    // added (the window then scrolls to the current row).
    bool sync();

    // The run's rows at full precision, for the tooltips (not owned; null
    // for none): entry k belongs to model row k.
    void set_rows(const run_rows* rows) { rows_ = rows; }

private:
    // The whole value behind a number cell, in the locale's notation.
    std::optional<QString> whole_number(const QModelIndex& index) const;

    const results_table& table_;      // not owned
    const run_rows* rows_ = nullptr;  // not owned
    int shown_rows_ = 0;              // model rows the view knows about
    std::uint64_t seen_revision_ = 0;
};

// The table's header: the headings of the coordinate and value columns are
// drawn with lowered digits (x1, x2, F(x1, x2)), the others as plain texts.
class results_header : public QHeaderView {
    Q_OBJECT
public:
    explicit results_header(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;
};

// Draws a cell as one line of plain text (elided when too long) on its
// background: the style's generic item drawing lays every text out as a
// paragraph, which made repainting the table the main cost of a complete run.
class results_delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace contourlab
