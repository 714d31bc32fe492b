/*
 * Runs every optimization method on the current problem, one method per event-loop turn, and shows
 * one result row per run. CompareTableModel holds the finished MethodResult rows and turns them
 * into cell text, tooltips, alignment and colour. Start snapshots the settings, start point and
 * known minima, clears the model and schedules RunNext with a zero-delay timer. Each RunNext runs
 * one method, appends its row and schedules the next one. The chain ends through End when
 * MethodCount methods have run, when the problem differs from the snapshot, or when Stop or
 * closing the window clears running_. UpdateButtons ties every button to running_ and the row
 * count.
 */
#include "view/compare_window.h"

#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "dialogs/number_text.h"
#include "dialogs/save_file.h"
#include "dialogs/shown_text.h"
#include "numeric/constraints.h"
#include "numeric/csv_table.h"
#include "numeric/problem.h"

namespace relieflab {

namespace {

// Small numbers (norms, distances) in three significant digits, as
// 0,000123 or 1,23e-07, in the user's locale.
QString Short(double v) {
    // NaN and infinities get fixed text before locale formatting, so they read the same in every
    // locale.
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Three significant digits in 'g' form, so 12345.6 becomes 1.23e+04, with the locale's decimal
    // sign.
    return QLocale().toString(v, 'g', 3);
}

// Translated where they are shown, in the table model's context.
const char* const kHeadings[CompareTableModel::Columns] = {
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Метод"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Шагов"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Выч. F"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Выч. ∇F"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Выч. ∇²F"),
    "x1",
    "x2",
    "f(x1,x2)",
    "|grad f|",
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "До минимума"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Окончание"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Время, мс")};
// One hint per column, in the Column enum's order, used by headerData as the header tooltip.
// Heading entries without the translation mark are passed to tr() too and come back unchanged.
const char* const kHints[CompareTableModel::Columns] = {
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Метод"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Число шагов прогона"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Вычислений функции"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Вычислений градиента"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Вычислений матрицы вторых производных"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Конечная точка"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Конечная точка"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Значение функции в конечной точке"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Норма градиента функции в конечной точке"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel",
                      "Расстояние от конечной точки до ближайшего известного минимума функции"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Чем закончился прогон"),
    QT_TRANSLATE_NOOP("relieflab::CompareTableModel", "Время прогона")};

}  // namespace

void CompareTableModel::Clear() {
    beginResetModel();
    rows_.clear();
    // Whether a minimum is known is fixed when a comparison starts; without one, the Distance
    // column shows a dash instead of a number.
    minimum_known_ = FunctionMinima().Count > 0;
    endResetModel();
}

void CompareTableModel::Append(const MethodResult& row) {
    const int at = static_cast<int>(rows_.size());
    // Inserting at the old size announces exactly one new last row, so views add it without a
    // reset.
    beginInsertRows({}, at, at);
    rows_.push_back(row);
    endInsertRows();
}

QString CompareTableModel::EndedText(const MethodResult& r) {
    QString text;
    // A fault is reported in place of the stop reason; the note about ignored constraints is added
    // in either case.
    if (!r.Fault.empty()) {
        text = tr("сбой: %1").arg(QString::fromStdString(r.Fault));
    } else {
        switch (r.Stop) {
            case RunStop::Tolerance: text = tr("точность достигнута"); break;
            case RunStop::StepLimit: text = tr("предел шагов"); break;
            case RunStop::SingularMatrix: text = tr("матрица вырождена"); break;
            case RunStop::NotFinite: text = tr("нечисловое значение"); break;
            case RunStop::None: text = tr("не выполнен"); break;
        }
    }
    if (r.IgnoredConstraints) text += tr(", ограничения не учтены");
    return text;
}

QString CompareTableModel::CellText(int row, int column) const {
    // A row out of range gives empty text instead of reading past rows_.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const MethodResult& r = rows_[static_cast<std::size_t>(row)];
    switch (column) {
        case Method: return ShownName(MethodName(r.Method));
        case Steps: return QString::number(r.Steps);
        case Values: return QString::number(r.Counts.Values);
        case Gradients: return QString::number(r.Counts.Gradients);
        case Hessians: return QString::number(r.Counts.Hessians);
        case X1: return FixedText(r.X1, 6, 4);
        case X2: return FixedText(r.X2, 6, 4);
        // A finite value gets eight significant digits; a non-finite one reads as NAN, INF or -INF
        // through Short.
        case F: return std::isfinite(r.F) ? QLocale().toString(r.F, 'g', 8) : Short(r.F);
        case GradNorm: return Short(r.GradNorm);
        case Distance: return minimum_known_ ? Short(r.Distance) : QStringLiteral("—");
        case Ended: return EndedText(r);
        // Seconds are shown as milliseconds with two decimals: 0.0123456 s becomes 12.35.
        case Time: return QLocale().toString(r.Seconds * 1e3, 'f', 2);
        default: return {};
    }
}

int CompareTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CompareTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant CompareTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const MethodResult& r = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return CellText(index.row(), index.column());
        case Qt::ToolTipRole:
            // Explains the dash that CellText puts in the Distance column when no minimum is
            // known.
            if (index.column() == Distance && !minimum_known_)
                return tr("Минимум функции при этих коэффициентах неизвестен");
            return CellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            // The two text columns are left-aligned; all the numeric ones are right-aligned.
            return index.column() == Method || index.column() == Ended
                       ? int(Qt::AlignLeft | Qt::AlignVCenter)
                       : int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // A run that did not meet its tolerance stands out.
            if (r.Stop != RunStop::Tolerance || !r.Fault.empty()) return QBrush(QColor(160, 0, 0));
            return {};
        default: return {};
    }
}

QVariant CompareTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the column headers have text; the vertical header is hidden by the window.
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns) return {};
    if (role == Qt::DisplayRole) return tr(kHeadings[section]);
    if (role == Qt::ToolTipRole) return tr(kHints[section]);
    return {};
}

CompareWindow::CompareWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Сравнение методов"));
    // Modeless, so the main window stays usable while the comparison runs and afterwards.
    setModal(false);
    auto* column = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setWordWrap(true);
    column->addWidget(caption_);

    table_ = new QTableView(this);
    table_->setModel(&model_);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(false);
    column->addWidget(table_, 1);

    auto* row = new QHBoxLayout;
    status_ = new QLabel(this);
    row->addWidget(status_, 1);
    progress_ = new QProgressBar(this);
    // The range matches next_, which counts the finished methods.
    progress_->setRange(0, MethodCount);
    progress_->setFixedWidth(160);
    row->addWidget(progress_);
    stop_ = new QPushButton(tr("Остановить"), this);
    take_ = new QPushButton(tr("Взять метод"), this);
    take_->setToolTip(tr("Выбрать метод выделенной строки в главном окне и выполнить его"));
    save_table_ = new QPushButton(tr("Сохранить таблицу…"), this);
    save_table_->setToolTip(tr("Таблица сравнения в файл CSV"));
    save_picture_ = new QPushButton(tr("Сохранить рисунок…"), this);
    save_picture_->setToolTip(tr("Таблица сравнения, как она видна, в файл PNG"));
    auto* close = new QPushButton(tr("Закрыть"), this);
    for (QPushButton* button : {stop_, take_, save_table_, save_picture_, close}) {
        // Not auto-default, so none of the buttons becomes the dialog's default button.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    column->addLayout(row);

    connect(stop_, &QPushButton::clicked, this, &CompareWindow::Stop);
    connect(take_, &QPushButton::clicked, this, &CompareWindow::TakeSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(save_table_, &QPushButton::clicked, this, &CompareWindow::SaveTable);
    connect(save_picture_, &QPushButton::clicked, this, &CompareWindow::SavePicture);
    connect(table_, &QTableView::doubleClicked, this, &CompareWindow::TakeSelected);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CompareWindow::UpdateButtons);
    FitColumns();
    UpdateButtons();
}

void CompareWindow::Start(const TVector& start) {
    // Ends a comparison still running before its state is replaced.
    Stop();
    start_ = start;
    // This snapshot is what RunNext compares the current problem against before every run.
    settings_ = CurrentSettings(0, start);
    minima_ = FunctionMinima();
    model_.Clear();
    next_ = 0;
    seconds_ = 0;
    running_ = true;

    // A LineSearchKind of 3 or more falls back to kind 0, both for the name and for the step
    // shown.
    const QString line_search = ShownName(LineSearchName(LineSearchKind < 3 ? LineSearchKind : 0));
    caption_->setText(tr("Функция: %1;  начальная точка (%2; %3);  точность %4;  "
                         "одномерный поиск: %5, шаг %6;  %7")
                          .arg(ShownName(FunctionName(FuncKind)), GeneralText(start(1)),
                               GeneralText(start(2)), GeneralText(Epsilon), line_search,
                               GeneralText(LineSearchStep[LineSearchKind < 3 ? LineSearchKind : 0]),
                               ConstraintFlags != 0 ? tr("с ограничениями") : tr("без ограничений")));
    progress_->setValue(0);
    UpdateButtons();
    // The first run starts on a later turn of the event loop, so Start returns and the window can
    // paint its caption first.
    QTimer::singleShot(0, this, &CompareWindow::RunNext);
}

void CompareWindow::Stop() {
    // Runs are synchronous inside RunNext, so a click or a close only arrives between runs; the
    // RunNext already queued then sees running_ false and returns.
    if (!running_) return;
    End(tr("Остановлено: выполнено методов %1 из %2").arg(model_.rowCount()).arg(MethodCount));
}

void CompareWindow::RunNext() {
    if (!running_) return;  // stopped while this turn was waiting
    // The problem is checked again before each run, because the main window may change it between
    // turns.
    if (!SameSettings(CurrentSettings(0, start_), settings_)) {
        End(tr("Задача изменилась: сравнение остановлено после %1 из %2 методов")
                .arg(model_.rowCount())
                .arg(MethodCount));
        return;
    }
    status_->setText(
        tr("Выполняется: %1 (%2 из %3)…").arg(ShownName(MethodName(next_))).arg(next_ + 1).arg(MethodCount));
    {
        const SavedLog saved;  // the main window's log comes back after the run
        const MethodResult row = RunForComparison(static_cast<std::uint8_t>(next_), start_, minima_);
        // The main window's iteration log is restored at once, before the row is appended and
        // anything is repainted.
        saved.Restore();
        seconds_ += row.Seconds;
        model_.Append(row);
    }
    ++next_;
    progress_->setValue(next_);
    FitColumns();
    // The comparison ends once next_ reaches MethodCount, after that method's row has been added.
    if (next_ >= MethodCount) {
        End(tr("Готово: %1 методов за %2 мс")
                .arg(MethodCount)
                .arg(QLocale().toString(seconds_ * 1e3, 'f', 1)));
        return;
    }
    QTimer::singleShot(0, this, &CompareWindow::RunNext);
}

void CompareWindow::End(const QString& status) {
    running_ = false;
    status_->setText(status);
    UpdateButtons();
}

void CompareWindow::UpdateButtons() {
    stop_->setEnabled(running_);
    progress_->setVisible(running_);
    // Taking a method needs a selected row and no comparison running.
    take_->setEnabled(!running_ && table_->selectionModel()->hasSelection());
    // A stopped comparison with at least one row can be saved too.
    const bool finished = !running_ && model_.rowCount() > 0;
    save_table_->setEnabled(finished);
    save_picture_->setEnabled(finished);
}

void CompareWindow::TakeSelected() {
    if (running_) return;
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    // With single-row selection the first selected row is the only one; its method number is
    // emitted.
    emit MethodTaken(model_.Rows()[static_cast<std::size_t>(rows.first().row())].Method);
}

QString CompareWindow::FileStem() const {
    // The name comes from the function of the snapshot, not from the problem as it is now.
    return QString::fromStdString(FileNameStem(settings_.Func, -1)) + QStringLiteral("-comparison");
}

void CompareWindow::SaveTable() {
    if (running_ || model_.rowCount() == 0) return;
    const QString path = AskSavePath(this, tr("Сохранить таблицу"), FileStem(), QStringLiteral("csv"),
                                     tr("Таблицы CSV (*.csv);;Все файлы (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // Taken from the same snapshot as the model's flag, so the CSV and the table agree on whether
    // distances are known.
    const bool known = minima_.Count > 0;
    WriteWholeFile(this, path,
                   CsvWithComments("relieflab method comparison", settings_, false, [&](std::ostream& out) {
                       WriteComparisonCsv(out, model_.Rows(), known);
                   }));
}

void CompareWindow::SavePicture() {
    if (running_ || model_.rowCount() == 0) return;
    const QString path = AskSavePath(this, tr("Сохранить рисунок"), FileStem(), QStringLiteral("png"),
                                     tr("Рисунки PNG (*.png)"));
    if (path.isEmpty()) return;
    // The caption and the table, without the buttons below them.
    const QRect shown = caption_->geometry().united(table_->geometry());
    WriteWholeFile(this, path, PngBytes(grab(shown).toImage()));
}

void CompareWindow::FitColumns() {
    table_->resizeColumnsToContents();
    int width = 0;
    for (int c = 0; c < CompareTableModel::Columns; ++c) width += table_->columnWidth(c);
    // The minimum width is the sum of all column widths plus both frames and 4 pixels of slack, so
    // no horizontal scroll bar appears.
    table_->setMinimumWidth(width + 2 * table_->frameWidth() + 4);
    const int rows_height =
        table_->horizontalHeader()->height() + MethodCount * table_->verticalHeader()->defaultSectionSize();
    table_->setMinimumHeight(rows_height + 2 * table_->frameWidth() + 2);
}

void CompareWindow::closeEvent(QCloseEvent* event) {
    // Closing ends the comparison so no more runs start while the window is hidden.
    Stop();
    QDialog::closeEvent(event);
}

}  // namespace relieflab
