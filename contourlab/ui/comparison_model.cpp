/*
 * Serves the results of a method comparison to a Qt table view, and gives each method the colour
 * and line style that the map, the curves and the legends share. The model never owns its data:
 * set_results() points it at a results vector, which it reads lazily in data(). Rows come from the
 * method catalogue, so their count is fixed whether or not a method has run. refresh() then marks
 * every cell changed rather than inserting rows. Display text is rounded to a few significant
 * digits, and the tooltip of the same cell gives the full value.
 */
#include "ui/comparison_model.h"

#include "methods/method_catalogue.h"
#include "task/number_text.h"
#include "ui/locale_text.h"

#include <QLocale>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace contourlab {

namespace {

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString text(const std::string& s) { return QString::fromStdString(s); }

// Rounded to `digits` significant digits in the locale's notation.
QString rounded(int digits, long double x) { return text(format_general(x, locale_decimal_point(), digits)); }

}  // namespace

comparison_model::comparison_model(QObject* parent) : QAbstractTableModel(parent) {}

// Looked up by the method's catalogue index, so the order of this table must follow the catalogue.
QColor comparison_model::colour(method_kind method) {
    // Colours far from each other and from the map's black lines and green
    // axes, in catalogue order; the newer methods' lines are dashed besides.
    static const QColor colours[method_count] = {
        QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),   QColor(214, 39, 40),
        QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(23, 190, 207),
        QColor(188, 189, 34),  QColor(0, 0, 128),    QColor(190, 0, 190),   QColor(128, 0, 0),
        QColor(0, 128, 128)};
    return colours[index_of(method)];
}

Qt::PenStyle comparison_model::line_style(method_kind method) {
    // Methods before BFGS in catalogue order get a solid line, and BFGS and every later one a
    // dashed line. Where BFGS sits at index k, the method at k−1 is solid and the one at k is
    // dashed.
    return index_of(method) < index_of(method_kind::bfgs) ? Qt::SolidLine : Qt::DashLine;
}

QPen comparison_model::pen(method_kind method, qreal width) {
    // A flat cap keeps dash ends square; the comparison map switches solid pens to a round cap
    // when it draws them.
    return QPen(colour(method), width, line_style(method), Qt::FlatCap, Qt::RoundJoin);
}

// The pixmap starts transparent so the legend's background shows around the stroke. For 26×10, the
// line runs from (1, 5) to (25, 5).
QPixmap comparison_model::stroke(method_kind method, int width, int height) {
    QPixmap line(width, height);
    line.fill(Qt::transparent);
    QPainter p(&line);
    p.setPen(pen(method, 2));
    p.drawLine(1, height / 2, width - 1, height / 2);
    return line;
}

// A full reset makes every attached view drop what it cached about the old results; the vector
// must stay alive until the next call.
void comparison_model::set_results(const std::vector<method_run>* results) {
    beginResetModel();
    results_ = results;
    endResetModel();
}

void comparison_model::refresh() {
    // Rows and columns never change in number, so one range covering the whole table tells the
    // views that any finished run may have changed.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, column_count - 1));
}

int comparison_model::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : method_count;
}

int comparison_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant comparison_model::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the column headings have text; the window hides the row header.
    if (orientation != Qt::Horizontal) return {};
    // The QT_TR_NOOP marks only let the strings be found for translation; tr() translates them on
    // lookup. The symbolic headings stay unmarked.
    static const char* const headings[] = {QT_TR_NOOP("Метод"),
                                           QT_TR_NOOP("Шагов"),
                                           QT_TR_NOOP("Выч. F"),
                                           QT_TR_NOOP("Выч. ∇F"),
                                           QT_TR_NOOP("Выч. ∇²F"),
                                           "x₁",
                                           "x₂",
                                           "F(x₁, x₂)",
                                           "|∇F|",
                                           QT_TR_NOOP("До минимума"),
                                           QT_TR_NOOP("Окончание"),
                                           QT_TR_NOOP("Конечная точка"),
                                           QT_TR_NOOP("Время, мс")};
    static const char* const hints[] = {
        QT_TR_NOOP("Метод минимизации"),
        QT_TR_NOOP("Число шагов метода"),
        QT_TR_NOOP("Сколько раз метод вычислил значение функции (с одномерным поиском)"),
        QT_TR_NOOP("Сколько раз метод вычислил градиент"),
        QT_TR_NOOP("Сколько раз метод вычислил матрицу вторых производных"),
        QT_TR_NOOP("Последняя точка: x₁"),
        QT_TR_NOOP("Последняя точка: x₂"),
        QT_TR_NOOP("Значение функции в последней точке"),
        QT_TR_NOOP("Норма градиента в последней точке"),
        QT_TR_NOOP("Расстояние от последней точки до ближайшего известного минимума"),
        QT_TR_NOOP("Чем закончился расчет"),
        QT_TR_NOOP("Что за точка последняя: по собственным числам матрицы вторых производных, росту F и "
                   "норме градиента"),
        QT_TR_NOOP("Время шагов метода, миллисекунды")};
    // Both tables are indexed by the column number, so any other section gets no text.
    if (section < 0 || section >= column_count) return {};
    if (role == Qt::DisplayRole) return tr(headings[section]);
    if (role == Qt::ToolTipRole) return tr(hints[section]);
    return {};
}

QVariant comparison_model::data(const QModelIndex& index, int role) const {
    // A row turns into a method through the catalogue; an invalid index, or a row with no method,
    // gets no data.
    const std::optional<method_kind> row_method =
        index.isValid() ? method_kind_at(index.row()) : std::nullopt;
    if (!row_method) return {};
    const method_kind method = *row_method;
    const int c = index.column();
    // The method column fills in even for a method that has not run: short name, full name as
    // tooltip and a 12×12 colour swatch.
    if (c == method_column) {
        switch (role) {
            case Qt::DisplayRole: return text(method_short_name(method));
            case Qt::ToolTipRole: return text(method_name(method));
            case Qt::DecorationRole: {
                QPixmap swatch(12, 12);
                swatch.fill(colour(method));
                return swatch;
            }
            default: return {};
        }
    }
    // Text columns align left and number columns right, for every row.
    if (role == Qt::TextAlignmentRole)
        return c == end_column || c == end_point_column ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                        : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    const std::size_t row_at = std::size_t(index.row());
    // The end point's diagnosis turns red when the run has a diagnosis that is not clean;
    // otherwise the view's default colour is used.
    if (role == Qt::ForegroundRole && c == end_point_column && results_ && row_at < results_->size()) {
        const method_run& r = (*results_)[row_at];
        if (r.diagnosis && !r.diagnosis->clean()) return QColor(176, 0, 0);
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const std::size_t row = std::size_t(index.row());
    const method_run* r = results_ && row < results_->size() ? &(*results_)[row] : nullptr;
    // With no results, or a run that has not ended, only the end column shows text: the wording
    // for run_end::none.
    if (!r || r->end == run_end::none) {
        if (c == end_column && role == Qt::DisplayRole) return text(run_end_text(run_end::none));
        return {};
    }
    // A tooltip gets the full number from real_text, and the cell gets it rounded. Coordinates and
    // F keep 6 digits, the gradient norm and the distance 4.
    const bool full = role == Qt::ToolTipRole;
    const auto number = [full](int digits, long double x) {
        // A NaN means the value was never formed, so the cell stays empty.
        if (std::isnan(x)) return QString();  // not formed: a fault at the start
        return full ? real_text(x) : rounded(digits, x);
    };
    switch (c) {
        case steps_column: return QString::number(r->steps);
        case values_column: return QString::number(r->counts.value);
        case gradients_column: return QString::number(r->counts.gradient);
        case hessians_column: return QString::number(r->counts.hessian);
        case x1_column: return number(6, r->final_point.x1);
        case x2_column: return number(6, r->final_point.x2);
        case value_column: return number(6, r->value);
        case gradient_column: return number(4, r->gradient_norm);
        case distance_column: return number(4, r->distance);
        // A fault adds its message to the cell text. The tooltip shows the message alone, with
        // carriage returns turned into line breaks, when there is one; otherwise it shows the same
        // text as the cell.
        case end_column: {
            QString shown = text(run_end_text(r->end));
            if (r->end == run_end::fault) shown += QStringLiteral(": ") + text(r->message);
            if (full && !r->message.empty())
                return text(r->message).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            return shown;
        }
        case end_point_column:
            if (!r->diagnosis) return {};
            return text(full ? diagnosis_details(*r->diagnosis, locale_decimal_point())
                             : diagnosis_text(*r->diagnosis, locale_decimal_point(), false));
        // Below 10 ms two decimals are kept and above one, in the locale's notation: 3.457 ms
        // shows as 3.46, 123.46 ms as 123.5.
        case time_column: {
            const double ms = std::chrono::duration<double, std::milli>(r->time).count();
            return QLocale().toString(ms, 'f', ms < 10 ? 2 : 1);
        }
        default: return {};
    }
}

}  // namespace contourlab
