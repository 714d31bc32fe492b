/*
 * Runs every method in turn on a snapshot of the session's problem and shows one table row and one
 * plot curve per run. comparison_table_model keeps the method_result of each finished run and
 * turns it into cell text, tooltips, alignment and a dark red foreground for runs that did not end
 * cleanly at the tolerance. start stops any comparison in progress, snapshots the settings, clears
 * the model and plot and schedules run_next with a zero-delay timer. Each run_next checks that the
 * problem is unchanged, runs the next method into the window's own step log, appends its row and
 * curve, and schedules itself again until all methods have run. end clears running_; taking a
 * method and saving are refused while it is set.
 */
#include "view/comparison_window.h"

#include <QBrush>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "dialogs/file_export.h"
#include "dialogs/number_text.h"
#include "dialogs/shown_text.h"
#include "numeric/constraints.h"
#include "numeric/convergence.h"
#include "numeric/csv_table.h"
#include "numeric/end_diagnosis.h"
#include "numeric/problem.h"
#include "numeric/session.h"
#include "view/comparison_plot.h"
#include "view/help_window.h"

namespace relieflab {

namespace {

// Small numbers (norms, distances) in three significant digits, as
// 0,000123 or 1,23e-07, in the user's locale.
QString Short(double v) {
    // Values that are not finite get fixed spellings before locale formatting; 'g' with 3 keeps
    // three significant digits and switches to exponent form for very small values.
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QLocale().toString(v, 'g', 3);
}

// Translated where they are shown, in the table model's context.
const char* const headings[comparison_table_model::columns] = {
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Метод"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Шагов"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Выч. F"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Выч. ∇F"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Выч. ∇²F"),
    "x1",
    "x2",
    "f(x1,x2)",
    "|grad f|",
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "До минимума"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Окончание"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Время, мс")};
// One tooltip per column, in the order of the column enum; the entries without a translation
// marker are not collected for translation.
const char* const hints[comparison_table_model::columns] = {
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Метод"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Число шагов прогона"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Вычислений функции"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Вычислений градиента"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Вычислений матрицы вторых производных"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Конечная точка"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Конечная точка"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Значение функции в конечной точке"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Норма градиента функции в конечной точке"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model",
                      "Расстояние от конечной точки до ближайшего известного минимума функции"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Чем закончился прогон"),
    QT_TRANSLATE_NOOP("relieflab::comparison_table_model", "Время прогона")};

}  // namespace

// A full reset rather than row removal, because the flag changes how the distance column of every
// row reads.
void comparison_table_model::clear(bool minimum_known) {
    beginResetModel();
    rows_.clear();
    minimum_known_ = minimum_known;
    endResetModel();
}

// The insert notifications around push_back let views add one row without resetting.
void comparison_table_model::append(const method_result& row) {
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(row);
    endInsertRows();
}

// A fault message takes the place of the stop reason; the ignored-constraints note and, for a
// tolerance stop, an unclean diagnosis are appended, e.g. "точность достигнута, ограничения не
// учтены; " followed by the diagnosis text.
QString comparison_table_model::ended_text(const method_result& r) {
    QString text;
    if (!r.fault.empty()) {
        text = tr("сбой: %1").arg(QString::fromStdString(r.fault));
    } else {
        switch (r.stop) {
            case run_stop::tolerance: text = tr("точность достигнута"); break;
            case run_stop::step_limit: text = tr("предел шагов"); break;
            case run_stop::singular_matrix: text = tr("матрица вырождена"); break;
            case run_stop::not_finite: text = tr("нечисловое значение"); break;
            case run_stop::none: text = tr("не выполнен"); break;
        }
    }
    if (r.ignored_constraints) text += tr(", ограничения не учтены");
    // A tolerance met where the run is not at a clean minimum.
    if (r.stop == run_stop::tolerance && r.fault.empty() && r.diagnosis && !r.diagnosis->clean())
        text += QStringLiteral("; ") + QString::fromStdString(diagnosis_text(*r.diagnosis));
    return text;
}

QString comparison_table_model::cell_text(int row, int column) const {
    // Rows outside the table give an empty text instead of an out-of-range read.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const method_result& r = rows_[static_cast<std::size_t>(row)];
    switch (column) {
        case method: return shown_name(method_name(r.method));
        case steps: return QString::number(r.steps);
        case values: return QString::number(r.counts.values);
        case gradients: return QString::number(r.counts.gradients);
        case hessians: return QString::number(r.counts.hessians);
        case x1: return fixed_text(r.x1, 6, 4);
        case x2: return fixed_text(r.x2, 6, 4);
        // A finite value gets eight significant digits; NaN and infinities use Short's spellings.
        case f: return std::isfinite(r.f) ? QLocale().toString(r.f, 'g', 8) : Short(r.f);
        case grad_norm: return Short(r.grad_norm);
        case distance: return minimum_known_ ? Short(r.distance) : QStringLiteral("—");
        case ended: return ended_text(r);
        // Seconds to milliseconds with two decimals, e.g. 0.01234 s shows as 12.34, or 12,34 in a
        // locale with a decimal comma.
        case time: return QLocale().toString(r.seconds * 1e3, 'f', 2);
        default: return {};
    }
}

int comparison_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int comparison_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant comparison_table_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const method_result& r = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return cell_text(index.row(), index.column());
        case Qt::ToolTipRole:
            // Explains the dash that cell_text puts in this column when no minimum is known.
            if (index.column() == distance && !minimum_known_)
                return tr("Минимум функции при этих коэффициентах неизвестен");
            return cell_text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return index.column() == method || index.column() == ended
                       ? int(Qt::AlignLeft | Qt::AlignVCenter)
                       : int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // A run that did not meet its tolerance stands out.
            if (r.stop != run_stop::tolerance || !r.fault.empty() || (r.diagnosis && !r.diagnosis->clean()))
                return QBrush(QColor(160, 0, 0));
            return {};
        default: return {};
    }
}

QVariant comparison_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns) return {};
    // Translated here from the stored source text, in the same context the QT_TRANSLATE_NOOP
    // markers name.
    if (role == Qt::DisplayRole) return tr(headings[section]);
    if (role == Qt::ToolTipRole) return tr(hints[section]);
    return {};
}

// Top to bottom: caption, table, all-steps box, plot with its legend beside it, then the status
// row with buttons; the plot row gets the spare height.
comparison_window::comparison_window(const session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(tr("Сравнение методов"));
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
    column->addWidget(table_);

    // The fast methods end within a few steps, the fixed-step ones take
    // thousands: at first the step axis shows where most runs change.
    all_steps_ = new QCheckBox(tr("Все шаги"), this);
    all_steps_->setToolTip(
        tr("Ось шагов до конца самого длинного расчета; без отметки — до удвоенной медианы длин расчетов"));
    column->addWidget(all_steps_);
    plot_ = new comparison_plot(this);
    legend_ = comparison_plot::make_legend(this);
    auto* plot_row = new QHBoxLayout;
    plot_row->addWidget(plot_, 1);
    plot_row->addWidget(legend_);
    column->addLayout(plot_row, 1);
    // Toggling only refits the plot's axes; nothing is run again.
    connect(all_steps_, &QCheckBox::toggled, plot_, &comparison_plot::set_all_steps);

    auto* row = new QHBoxLayout;
    status_ = new QLabel(this);
    row->addWidget(status_, 1);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, method_count);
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
        // QPushButtons in a QDialog are auto-default, so without this Enter would press one of
        // them.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    column->addLayout(row);

    connect(stop_, &QPushButton::clicked, this, &comparison_window::stop);
    connect(take_, &QPushButton::clicked, this, &comparison_window::take_selected);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(save_table_, &QPushButton::clicked, this, &comparison_window::save_table);
    connect(save_picture_, &QPushButton::clicked, this, &comparison_window::save_picture);
    connect(table_, &QTableView::doubleClicked, this, &comparison_window::take_selected);
    // A row's own menu: its method's help page, or the method taken.
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->setToolTip(tr("Двойной щелчок: взять метод; правая кнопка или F1: справка о методе"));
    row_menu_ = new QMenu(this);
    method_help_ = row_menu_->addAction(tr("Справка о методе"), this, &comparison_window::show_method_help);
    method_help_->setShortcut(QKeySequence::HelpContents);
    take_action_ = row_menu_->addAction(tr("Взять метод"), this, &comparison_window::take_selected);
    // A right click outside any row does nothing; the clicked row is selected first so that the
    // help and take items, which read the selection, act on it, and the take item follows the
    // button's enabled state.
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex row = table_->indexAt(at);
        if (!row.isValid()) return;
        table_->selectRow(row.row());
        take_action_->setEnabled(take_->isEnabled());
        row_menu_->popup(table_->viewport()->mapToGlobal(at));
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &comparison_window::update_buttons);
    // Sized before any row exists, from the headers and the reserved row height.
    fit_columns();
    update_buttons();
}

comparison_window::~comparison_window() = default;

void comparison_window::start() {
    // A comparison already running ends before the snapshot is replaced.
    stop();
    settings_ = session_.settings();
    const problem& p = settings_.problem;
    minima_ = function_minima(p);
    // The log is made once and reused by every later comparison.
    if (!log_) log_ = std::make_unique<step_log>();
    model_.clear(minima_.count > 0);
    // The tolerance line sits at lg of the tolerance, e.g. 1e-5 gives -5; a tolerance of zero or
    // less has no logarithm, so no line is drawn.
    plot_->clear(p.tolerance > 0 ? std::log10(p.tolerance) : std::numeric_limits<double>::quiet_NaN());
    next_ = 0;
    seconds_ = 0;
    running_ = true;

    const line_search_kind search =
        row_of(p.line_search) < line_search_count ? p.line_search : line_search_kind::sequential;
    const fixed_vector& start = settings_.start;
    caption_->setText(
        tr("Функция: %1;  начальная точка (%2; %3);  точность %4;  "
           "одномерный поиск: %5, шаг %6;  %7")
            .arg(p.function ? shown_name(function_name(*p.function)) : QString(), general_text(start(1)),
                 general_text(start(2)), general_text(p.tolerance), shown_name(line_search_name(search)),
                 general_text(p.line_search_steps[static_cast<std::size_t>(row_of(search))]),
                 settings_.constraints.active != 0 ? tr("с ограничениями") : tr("без ограничений")));
    progress_->setValue(0);
    update_buttons();
    // Zero delay: the first run starts on the next turn of the event loop, after start has
    // returned.
    QTimer::singleShot(0, this, &comparison_window::run_next);
}

void comparison_window::stop() {
    // Only clears running_ through end; a run in progress finishes on its own, and the run_next
    // already queued then returns at its first check.
    if (!running_) return;
    end(tr("Остановлено: выполнено методов %1 из %2").arg(model_.rowCount()).arg(method_count));
}

void comparison_window::run_next() {
    if (!running_) return;  // stopped while this turn was waiting
    // The problem as it is now, for the start point and the method given
    // when the comparison began.
    run_settings now = session_.settings();
    // The method and start point are copied from the snapshot, so changing only these in the main
    // window does not stop the comparison; any other difference does.
    now.method = settings_.method;
    now.start = settings_.start;
    if (!same_settings(now, settings_)) {
        end(tr("Задача изменилась: сравнение остановлено после %1 из %2 методов")
                .arg(model_.rowCount())
                .arg(method_count));
        return;
    }
    const method_kind method = *method_at(next_);
    status_->setText(tr("Выполняется: %1 (%2 из %3)…")
                         .arg(shown_name(method_name(method)))
                         .arg(next_ + 1)
                         .arg(method_count));
    run_settings run = settings_;  // the method's own copy of the problem
    run.method = method;
    // The run fills *log_, which the curve below reads right after it, before the next run uses
    // the same log.
    const method_result row = run_for_comparison(run, *log_, minima_);
    seconds_ += row.seconds;
    model_.append(row);
    plot_->add_curve(method, convergence_of_log(run.problem, *log_, run.start));
    ++next_;
    progress_->setValue(next_);
    fit_columns();
    // After the last method the status gives the total time of all runs; otherwise the next run is
    // queued, so events such as a stop click are handled between runs.
    if (next_ >= method_count) {
        end(tr("Готово: %1 методов за %2 мс")
                .arg(method_count)
                .arg(QLocale().toString(seconds_ * 1e3, 'f', 1)));
        return;
    }
    QTimer::singleShot(0, this, &comparison_window::run_next);
}

void comparison_window::end(const QString& status) {
    running_ = false;
    status_->setText(status);
    update_buttons();
}

// Stop and progress only while running; taking needs an idle window and a selected row; saving
// needs an idle window and at least one row, so a stopped comparison with some rows can still be
// saved.
void comparison_window::update_buttons() {
    stop_->setEnabled(running_);
    progress_->setVisible(running_);
    take_->setEnabled(!running_ && table_->selectionModel()->hasSelection());
    const bool finished = !running_ && model_.rowCount() > 0;
    save_table_->setEnabled(finished);
    save_picture_->setEnabled(finished);
}

std::optional<method_kind> comparison_window::selected_method() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    const auto row = static_cast<std::size_t>(rows.first().row());
    // The selected row is checked against the model's rows before its method is read.
    if (row >= model_.rows().size()) return std::nullopt;
    return model_.rows()[row].method;
}

void comparison_window::take_selected() {
    // This guard also covers the double-click and the row menu, which bypass the button's enabled
    // state.
    if (running_) return;
    if (const std::optional<method_kind> method = selected_method()) emit method_taken(*method);
}

void comparison_window::show_method_help() {
    const std::optional<method_kind> method = selected_method();
    // With no row selected, the comparison's own help page opens.
    show_help(method ? help_page(*method) : std::string(help_comparison_page));
}

QString comparison_window::file_stem() const {
    return QString::fromStdString(file_name_stem(settings_.problem.function, std::nullopt)) +
           QStringLiteral("-comparison");
}

void comparison_window::save_table() {
    if (running_ || model_.rowCount() == 0) return;
    // Returns when the save dialog is cancelled.
    const auto target = ask_table_target(file_stem());
    if (!target) return;
    // Taken from the same minima as the flag given to model_.clear in start, so the file and the
    // table agree on the distance column.
    const bool known = minima_.count > 0;
    save_file(target->path,
              csv_with_comments("relieflab method comparison", settings_, false,
                                [&](std::ostream& out) { write_comparison_csv(out, model_.rows(), known); }));
}

void comparison_window::save_picture() {
    if (running_ || model_.rowCount() == 0) return;
    const auto target = ask_picture_target(file_stem());
    if (!target) return;
    // The caption and the table, without the buttons below them.
    const QRect shown = caption_->geometry().united(table_->geometry());
    save_file(target->path, png_bytes(grab(shown).toImage()));
}

void comparison_window::fit_columns() {
    table_->resizeColumnsToContents();
    int width = 0;
    for (int c = 0; c < comparison_table_model::columns; ++c) width += table_->columnWidth(c);
    // The sum of the column widths plus the frame on both sides and a small margin, so no column
    // is hidden behind a scroll bar.
    table_->setMinimumWidth(width + 2 * table_->frameWidth() + 4);
    const int rows_height =
        table_->horizontalHeader()->height() + method_count * table_->verticalHeader()->defaultSectionSize();
    table_->setMinimumHeight(rows_height + 2 * table_->frameWidth() + 2);
}

void comparison_window::closeEvent(QCloseEvent* event) {
    // Stopping here means a queued run_next does nothing once the window closes.
    stop();
    QDialog::closeEvent(event);
}

}  // namespace relieflab
