/*
 * Adapts the task's results_table to Qt's model/view. data and headerData read the table's text
 * cells with a one-row offset. Tooltips go back to the run's full-precision rows through
 * whole_number. sync turns changes in row count and revision into Qt's insert, reset and
 * dataChanged signals. rowCount reports shown_rows_ rather than the table's live count, so the
 * view learns of new rows only through sync. results_delegate paints each cell as one elided line,
 * and results_header redraws three headings with lowered indices.
 */
#include "ui/results_model.h"

#include "task/number_text.h"
#include "ui/indexed_text.h"
#include "ui/locale_text.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>

namespace contourlab {

results_model::results_model(const results_table& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    // row_count includes the heading row; a table of headings plus the start row gives one model
    // row.
    shown_rows_ = table_.row_count() - 1;
    seen_revision_ = table_.revision();
}

int results_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_rows_; }

int results_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : results_table::column_count;
}

QVariant results_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        // A cell with no whole value falls through and uses its displayed text as its tooltip.
        case Qt::ToolTipRole:
            if (const auto whole = whole_number(index)) return *whole;
            [[fallthrough]];
        case Qt::DisplayRole:
            // cell() answers an empty text for a row the table no longer has.
            return QString::fromStdString(table_.cell(index.column(), index.row() + 1));
        case Qt::BackgroundRole:
            // Column 0 gets the button colour, like a header column.
            if (index.column() == 0) return QApplication::palette().button();
            return {};
        default: return {};
    }
}

std::optional<QString> results_model::whole_number(const QModelIndex& index) const {
    // With no rows set, or an index past them, there is no whole value, and the tooltip shows the
    // cell text.
    if (!rows_ || std::size_t(index.row()) >= rows_->size()) return std::nullopt;
    // A row of an earlier run that the table no longer shows has no tooltip.
    if (table_.cell(0, index.row() + 1).empty()) return std::nullopt;
    const task_row_values& v = rows_->rows()[std::size_t(index.row())].values;
    std::optional<long double> x;
    // Columns 1 to 4 and the measure column map to row fields; column 0, the note and a field the
    // row lacks give none.
    switch (index.column()) {
        case 1: x = v.x1; break;
        case 2: x = v.x2; break;
        case 3: x = v.value; break;
        case 4: x = v.gradient_norm; break;
        case results_table::measure_column: x = v.measure; break;
        default: return std::nullopt;
    }
    if (!x) return std::nullopt;
    QString text = QString::fromStdString(format_exact(*x));
    // format_exact writes a '.', which is swapped for the locale's decimal point.
    text.replace(QLatin1Char('.'), QLatin1Char(locale_decimal_point()));
    return text;
}

QVariant results_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::ToolTipRole && section == results_table::measure_column)
        return tr(
            "Мера продвижения, которую метод сравнивает с погрешностью: расчет заканчивается, "
            "когда она не больше погрешности");
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(table_.cell(section, 0));
}

bool results_model::sync() {
    const int rows = table_.row_count() - 1;
    const bool revised = table_.revision() != seen_revision_;
    seen_revision_ = table_.revision();
    // Rows were removed: the view is reset, and false is returned so the window does not scroll.
    if (rows < shown_rows_) {
        beginResetModel();
        shown_rows_ = rows;
        endResetModel();
        return false;
    }
    const bool grown = rows > shown_rows_;
    if (grown) {
        // Inserts model rows from the old count to the new last row; with 3 shown and 5 now, rows
        // 3 and 4 are inserted.
        beginInsertRows(QModelIndex(), shown_rows_, rows - 1);
        shown_rows_ = rows;
        endInsertRows();
    }
    // A new revision repaints only the start row (model row 0), the newest row and the headings.
    if (revised) {
        const int last = results_table::column_count - 1;
        emit dataChanged(index(0, 0), index(0, last));
        emit dataChanged(index(rows - 1, 0), index(rows - 1, last));
        emit headerDataChanged(Qt::Horizontal, 0, last);
    }
    return grown;
}

void results_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant background = index.data(Qt::BackgroundRole);
    // The selection colour takes precedence over the column's background.
    if (selected) painter->fillRect(option.rect, option.palette.highlight());
    else if (background.canConvert<QBrush>()) painter->fillRect(option.rect, background.value<QBrush>());
    const QString text = index.data(Qt::DisplayRole).toString();
    // An empty cell gets only its background.
    if (text.isEmpty()) return;
    // Three pixels of padding on the left and two on the right.
    const QRect area = option.rect.adjusted(3, 0, -2, 0);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
}

results_header::results_header(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

void results_header::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
    // The style may leave its own clip behind: the section is drawn in a
    // saved state, and the heading gets a clip of its own cell.
    painter->save();
    QHeaderView::paintSection(painter, rect, logical_index);
    painter->restore();
    // Indexed by logical column; entry 0 is never drawn because of the range check below.
    static const QString markups[] = {
        {}, QStringLiteral("x_1"), QStringLiteral("x_2"), QStringLiteral("F(x_1, x_2)")};
    if (logical_index < 1 || logical_index > 3) return;
    painter->save();
    painter->setClipRect(rect);
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    // Drawn over the style's plain heading, with the button colour passed as the background.
    draw_indexed_text(*painter, parse_indexed(markups[logical_index]), rect.adjusted(3, 1, -1, -1),
                      palette().color(QPalette::Button));
    painter->restore();
}

}  // namespace contourlab
