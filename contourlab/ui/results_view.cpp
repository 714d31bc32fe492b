/*
 * A table widget for the step table. show_table builds a results_model over a results_table and
 * applies the starting widths. sync forwards changes to the model, widens columns to fit, and
 * moves to the current row when rows were added. copy_selection puts the selected cells on the
 * clipboard as tab-separated text. fit_columns keeps each column's longest text length and the set
 * of digit shapes already measured, so each call measures only rows and shapes it has not seen.
 * The destructor calls forget_table, which drops the model and the table pointer.
 */
#include "ui/results_view.h"

#include "task/results_table.h"
#include "ui/results_model.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <map>

namespace contourlab {

results_view::results_view(QWidget* parent) : QTableView(parent) {
    // The header and the delegate are parented to the view, which deletes them.
    setHorizontalHeader(new results_header(this));
    setItemDelegate(new results_delegate(this));
    verticalHeader()->hide();
    // Rows 22 pixels high and columns 40 pixels wide until widths are set.
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setDefaultSectionSize(40);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Ctrl+C while the table has the focus: before the view's own copy of
    // the current cell.
    auto* copy = new QAction(tr("Копировать"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &results_view::copy_selection);
    setShowGrid(true);
    setWordWrap(false);
}

results_view::~results_view() { forget_table(); }

void results_view::show_table(const results_table& table, const std::array<int, column_count>& widths) {
    // The widths array must have one entry for each of the table's columns.
    static_assert(column_count == results_table::column_count);
    table_ = &table;
    model_ = std::make_unique<results_model>(table);
    setModel(model_.get());
    first_widths_ = widths;
    for (int c = 0; c < column_count; ++c) setColumnWidth(c, widths[std::size_t(c)]);
    // The measure beside the numbers; the note, last, takes the rest.
    const int note = 5;
    // The note is column 5. When the measure is shown after it, the measure moves into the note's
    // place: visual order 5 (note), 6 (measure) becomes 5 (measure), 6 (note).
    if (horizontalHeader()->visualIndex(results_table::measure_column) >
        horizontalHeader()->visualIndex(note))
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(results_table::measure_column),
                                        horizontalHeader()->visualIndex(note));
    horizontalHeader()->setStretchLastSection(true);
}

void results_view::forget_table() {
    setModel(nullptr);
    model_.reset();
    table_ = nullptr;
}

void results_view::sync() {
    if (!model_) return;
    const bool added = model_->sync();
    fit_columns();
    if (!added) return;
    // current_row counts the heading row, so one less gives the model row.
    const QModelIndex current = model_->index(table_->current_row() - 1, 0);
    setCurrentIndex(current);
    scrollTo(current);
}

void results_view::fit_columns() {
    const int rows = table_->row_count();
    if (rows < measured_rows_) {
        // Shortened: the start row may have changed. Back at the start row
        // a new run begins, and the widths of the last one (its longest
        // numbers) go.
        measured_rows_ = 1;
        // At min_rows or fewer, each column but the stretching note goes back to its starting
        // width, and the remembered lengths and shapes are cleared.
        if (rows <= results_table::min_rows) {
            for (int c = 0; c < column_count; ++c)
                if (c != 5) setColumnWidth(c, first_widths_[std::size_t(c)]);
            longest_ = {};
            for (auto& shapes : measured_shapes_) shapes.clear();
        }
    }
    const QFontMetrics metrics(font());
    for (const int c : {0, 1, 2, 3, 4, results_table::measure_column}) {
        // The loop starts one row before measured_rows_, so the last row measured before is read
        // again: the table may have revised it since.
        for (int r = std::max(1, measured_rows_ - 1); r < rows; ++r) {
            const std::string& text = table_->cell(c, r);
            if (text.size() < longest_[std::size_t(c)]) continue;
            // A longer text makes the shapes measured so far too short to matter. For example,
            // "12.5" gives the shape "00.0"; a later "47.1" has the same shape and is skipped,
            // while "3.75" gives "0.00" and is measured.
            if (text.size() > longest_[std::size_t(c)]) measured_shapes_[std::size_t(c)].clear();
            longest_[std::size_t(c)] = text.size();
            // Digits have one width in the table's fonts: a text whose
            // shape (every digit as 0) was measured is as wide as that one.
            std::string shape = text;
            for (char& ch : shape)
                if (ch >= '1' && ch <= '9') ch = '0';
            if (!measured_shapes_[std::size_t(c)].insert(std::move(shape)).second) continue;
            const int needed = metrics.horizontalAdvance(QString::fromStdString(text)) + 8;
            // Eight pixels of padding; columns only ever widen here.
            if (needed > columnWidth(c)) setColumnWidth(c, needed);
        }
    }
    measured_rows_ = rows;
}

void results_view::copy_selection() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    // Columns in the order the view shows them.
    std::map<std::pair<int, int>, QString> cells;
    const QHeaderView& header = *horizontalHeader();
    int top = selected.front().row(), bottom = top;
    int left = header.visualIndex(selected.front().column()), right = left;
    for (const QModelIndex& i : selected) {
        const int column = header.visualIndex(i.column());
        cells[{i.row(), column}] = model_->data(i).toString();
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, column);
        right = std::max(right, column);
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // Tabs go between columns, and every row, the last one included, ends with a newline.
            if (c > left) text += QLatin1Char('\t');
            if (const auto it = cells.find({r, c}); it != cells.end()) text += it->second;
        }
        text += QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace contourlab
