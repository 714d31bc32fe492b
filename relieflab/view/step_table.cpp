/*
 * Shows the start point and the logged steps in a six-column table model, and sizes the columns of
 * a view that shows it. The row count is the model's only own state: refresh derives it from the
 * view state, inserts or removes the difference, then marks every cell changed. cell_text reads
 * the start display or the log on each call. The width helpers measure texts through a cache keyed
 * by their shape, each digit replaced by the font's widest, so texts of equal shape are measured
 * once.
 */
#include "view/step_table.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "dialogs/number_text.h"
#include "dialogs/shown_text.h"
#include "view/view_state.h"

namespace relieflab {

step_table_model::step_table_model(const step_log* log, const view_state* state, QObject* parent)
    : QAbstractTableModel(parent), log_(log), state_(state) {}

void step_table_model::refresh() {
    // Without the path only the start row is listed; current_step 7 gives 8 rows, and the clamp
    // keeps the last row below step_log_size.
    const int steps = state_->show_path ? std::clamp<int>(state_->current_step, 0, step_log_size - 1) : 0;
    set_rows(steps + 1);
    // Every cell is reported, since the log or the start point may change while the row count
    // stays the same.
    emit dataChanged(index(0, 0), index(rows_ - 1, 5));
}

void step_table_model::set_rows(int rows) {
    // Only the difference is inserted or removed: going from 3 rows to 5 inserts rows 3 and 4.
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

int step_table_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int step_table_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QString step_table_model::cell_text(int row, int col) const {
    if (row == 0) {  // the start point; its number cell stays empty
        const shown_start_point& s = state_->start_display;
        switch (col) {
            case 1: return fixed_text(s.x1, 6, 4);
            case 2: return fixed_text(s.x2, 6, 4);
            case 3: return fixed_text(s.value, 10, 8);
            default: return {};
        }
    }
    // Row n reads log record n, so each step keeps its number in column 0.
    const step_record& r = log_->records[static_cast<std::size_t>(row)];
    switch (col) {
        case 0: return QString::number(row);
        case 1: return fixed_text(r.x1, 6, 4);
        case 2: return fixed_text(r.x2, 6, 4);
        case 3: return fixed_text(r.f, 8, 6);
        case 4: return fixed_text(r.grad_norm, 8, 6);
        case 5: return shown_name(r.note);
        default: return {};
    }
}

QVariant step_table_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    // The full text also as a tooltip, for a column the user has narrowed.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return cell_text(index.row(), index.column());
}

QVariant step_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Only the last heading is marked for translation, but each one passes through tr.
    static const char* const headings[] = {"N", "x1", "x2", "f(x1,x2)", "-|grad(X)|", QT_TR_NOOP("Прим")};
    if (section < 0 || section >= 6) return {};
    return tr(headings[section]);
}

}  // namespace relieflab

namespace relieflab {

namespace {

// Widths of cell texts in a view: a text is measured by its shape, every
// digit as the font's widest digit, and each shape only once.
class cell_widths {
public:
    explicit cell_widths(const QTableView& view) : metrics_(view.font()) {
        widest_digit_ = QLatin1Char('0');
        for (char c = '1'; c <= '9'; ++c)
            if (metrics_.horizontalAdvance(QLatin1Char(c)) > metrics_.horizontalAdvance(widest_digit_))
                widest_digit_ = QLatin1Char(c);
        // The item text's margins on both sides, as the style pads a cell, and
        // the grid line.
        margin_ = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 2;
    }

    // Takes the text by value so it can rewrite its digits: if 8 is widest, -1,2345 and -3,0000
    // both become -8,8888 and share one measurement.
    int operator()(QString text) {
        for (QChar& c : text)
            if (c.isDigit()) c = widest_digit_;
        auto it = widths_.constFind(text);
        if (it == widths_.constEnd()) it = widths_.insert(text, metrics_.horizontalAdvance(text) + margin_);
        return *it;
    }

private:
    QFontMetrics metrics_;
    QChar widest_digit_;
    int margin_ = 0;
    QHash<QString, int> widths_;
};

}  // namespace

void fit_step_columns(QTableView& view, const step_table_model& model) {
    cell_widths cell_width(view);
    const int rows = model.rowCount();
    for (int col = 0; col < model.columnCount(); ++col) {
        int width = view.horizontalHeader()->sectionSizeHint(col);
        // Row 0, the start point, is measured too, and the wider of the heading and the widest
        // cell wins.
        for (int row = 0; row < rows; ++row) width = std::max(width, cell_width(model.cell_text(row, col)));
        view.setColumnWidth(col, width);
    }
}

int typical_step_table_width(const QTableView& view) {
    cell_widths cell_width(view);
    static const char* const typical[5] = {"999", "-9,9999", "-9,9999", "-99,99999999", "99,999999"};
    // The frame on both sides and the vertical scroll bar are counted first.
    int width = 2 * view.frameWidth() + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    for (int col = 0; col < 5; ++col)
        width += std::max(view.horizontalHeader()->sectionSizeHint(col),
                          cell_width(QString::fromUtf8(typical[col])));
    // The notes column: its widest note in the language shown.
    int note = view.horizontalHeader()->sectionSizeHint(5);
    // Notes are measured in their shown text, so the column's width follows the language shown.
    for (const std::string_view text : {note_reduction, note_expansion, note_contraction})
        note = std::max(note, cell_width(shown_name(text)));
    width += note;
    return width;
}

}  // namespace relieflab
