#include "view/step_table.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "dialogs/number_text.h"
#include "dialogs/shown_text.h"
#include "numeric/step_log.h"
#include "view/view_state.h"

namespace relieflab {

StepTableModel::StepTableModel(const ViewState* state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

void StepTableModel::Refresh() {
    const int steps = state_->ShowPath ? std::clamp<int>(state_->CurrentStep, 0, StepLogSize - 1) : 0;
    SetRows(steps + 1);
    emit dataChanged(index(0, 0), index(rows_ - 1, 5));
}

void StepTableModel::SetRows(int rows) {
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

int StepTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int StepTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QString StepTableModel::CellText(int row, int col) const {
    if (row == 0) {  // the start point; its number cell stays empty
        const TStartDisplay& s = state_->StartDisplay;
        switch (col) {
            case 1: return FixedText(s.X1, 6, 4);
            case 2: return FixedText(s.X2, 6, 4);
            case 3: return FixedText(s.Value, 10, 8);
            default: return {};
        }
    }
    const TStepRecord& r = StepLog[row];
    switch (col) {
        case 0: return QString::number(row);
        case 1: return FixedText(r.X1, 6, 4);
        case 2: return FixedText(r.X2, 6, 4);
        case 3: return FixedText(r.F, 8, 6);
        case 4: return FixedText(r.GradNorm, 8, 6);
        case 5: return ShownName(r.Note);
        default: return {};
    }
}

QVariant StepTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    // The full text also as a tooltip, for a column the user has narrowed.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return CellText(index.row(), index.column());
}

QVariant StepTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kHeadings[] = {"N", "x1", "x2", "f(x1,x2)", "-|grad(X)|", QT_TR_NOOP("Прим")};
    if (section < 0 || section >= 6) return {};
    return tr(kHeadings[section]);
}

}  // namespace relieflab

namespace relieflab {

namespace {

// Widths of cell texts in a view: a text is measured by its shape, every
// digit as the font's widest digit, and each shape only once.
class CellWidths {
public:
    explicit CellWidths(const QTableView& view) : metrics_(view.font()) {
        widest_digit_ = QLatin1Char('0');
        for (char c = '1'; c <= '9'; ++c)
            if (metrics_.horizontalAdvance(QLatin1Char(c)) > metrics_.horizontalAdvance(widest_digit_))
                widest_digit_ = QLatin1Char(c);
        // The item text's margins on both sides, as the style pads a cell, and
        // the grid line.
        margin_ = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 2;
    }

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

void FitStepColumns(QTableView& view, const StepTableModel& model) {
    CellWidths cell_width(view);
    const int rows = model.rowCount();
    for (int col = 0; col < model.columnCount(); ++col) {
        int width = view.horizontalHeader()->sectionSizeHint(col);
        for (int row = 0; row < rows; ++row) width = std::max(width, cell_width(model.CellText(row, col)));
        view.setColumnWidth(col, width);
    }
}

int TypicalStepTableWidth(const QTableView& view) {
    CellWidths cell_width(view);
    static const char* const kTypical[5] = {"999", "-9,9999", "-9,9999", "-99,99999999", "99,999999"};
    int width = 2 * view.frameWidth() + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    for (int col = 0; col < 5; ++col)
        width += std::max(view.horizontalHeader()->sectionSizeHint(col),
                          cell_width(QString::fromUtf8(kTypical[col])));
    // The notes column: its widest note in the language shown.
    int note = view.horizontalHeader()->sectionSizeHint(5);
    for (const std::string_view text : {NoteReduction, NoteExpansion, NoteContraction})
        note = std::max(note, cell_width(ShownName(text)));
    width += note;
    return width;
}

}  // namespace relieflab
