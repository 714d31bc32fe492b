/*
 * Drives one comparison of all the methods from a single start point and shows its results as a
 * table, a map of the paths and a convergence plot. run() builds a method_comparison and points
 * the table model and the map at its results vector, which neither of them owns, then runs every
 * method synchronously. The progress hook refreshes the views and pumps pending events between
 * steps, so the window stays responsive and the cancel flag can stop the run. Once the run is
 * over, the buttons to take a method into the main window, or to save the table or the picture,
 * are enabled, provided a comparison exists.
 */
#include "ui/comparison_window.h"

#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"
#include "task/run_export.h"
#include "ui/application.h"
#include "ui/comparison_map.h"
#include "ui/comparison_model.h"
#include "ui/convergence_plot.h"
#include "ui/file_export.h"
#include "ui/help_window.h"
#include "ui/locale_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <sstream>

namespace contourlab {

namespace {

// The colours and short names of the methods, two to a row.
QWidget* make_legend(QWidget* parent) {
    // A four-column grid: method i puts its stroke in column 2·(i % 2) and its name just right of
    // it, on row i / 2. The method at index 5, for example, goes to row 2, columns 2 and 3.
    auto* legend = new QWidget(parent);
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (const method_kind m : method_kinds) {
        const int i = index_of(m);
        auto* swatch = new QLabel(legend);
        swatch->setPixmap(comparison_model::stroke(m, 26, 10));
        auto* name = new QLabel(QString::fromStdString(method_short_name(m)), legend);
        name->setToolTip(QString::fromStdString(method_name(m)));
        grid->addWidget(swatch, i / 2, (i % 2) * 2);
        grid->addWidget(name, i / 2, (i % 2) * 2 + 1);
    }
    // Only the name columns stretch, so the strokes keep their pixmap width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return legend;
}

}  // namespace

comparison_window::comparison_window(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(tr("Сравнение методов"));
    // Closing does not delete the window, so the window and its last comparison outlive a close
    // and are used again by the next run().
    setAttribute(Qt::WA_DeleteOnClose, false);

    setup_label = new QLabel(this);
    setup_label->setWordWrap(true);
    progress = new QProgressBar(this);
    // The bar's value is the number of methods that have finished, out of the catalogue's count.
    progress->setRange(0, method_count);
    progress->setTextVisible(true);
    cancel_button = new QPushButton(tr("Отмена"), this);
    cancel_button->setToolTip(tr("Прервать сравнение; законченные расчеты останутся"));
    connect(cancel_button, &QPushButton::clicked, this, &comparison_window::cancel);

    model = new comparison_model(this);
    table = new QTableView(this);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    // Rows one line of text high: every method's row in view without
    // making the window taller than a laptop's screen.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Every method's row in view, with room for a horizontal scroll bar.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            method_count * table->verticalHeader()->defaultSectionSize() +
                            2 * table->frameWidth() + table->horizontalScrollBar()->sizeHint().height());
    // take_selected() ignores the double-click while a comparison runs.
    connect(table, &QTableView::doubleClicked, this, [this] { take_selected(); });
    // A row's own menu: its method's help page, or the method taken.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->setToolTip(tr("Двойной щелчок: сделать метод текущим; правая кнопка или F1: справка о методе"));
    row_menu = new QMenu(this);
    method_help_action =
        row_menu->addAction(tr("Справка о методе"), this, &comparison_window::show_method_help);
    method_help_action->setShortcut(QKeySequence::HelpContents);
    take_action = row_menu->addAction(tr("Сделать текущим методом"), this, &comparison_window::take_selected);
    // A right click first selects the row under the cursor, so help and taking act on that row. A
    // click below the last row opens no menu. The take action mirrors the take button's state, so
    // it is off during a run.
    connect(table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex row = table->indexAt(at);
        if (!row.isValid()) return;
        table->selectRow(row.row());
        take_action->setEnabled(take_button->isEnabled());
        row_menu->popup(table->viewport()->mapToGlobal(at));
    });
    // F1 opens the selected method's help page, or the comparison's page when no row is selected.
    add_help_key(*this, [this] {
        const auto method = selected_method();
        return method ? help_page(*method) : std::string(help_comparison_page);
    });
    // The take button depends on there being a selection, so every selection change re-evaluates
    // it.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &comparison_window::update_buttons);
    take_button = new QPushButton(tr("Сделать текущим методом"), this);
    take_button->setToolTip(tr("Выбрать метод выделенной строки в главном окне"));
    connect(take_button, &QPushButton::clicked, this, &comparison_window::take_selected);
    save_table_button = new QPushButton(tr("Сохранить таблицу…"), this);
    save_table_button->setToolTip(tr("Записать таблицу сравнения в файл CSV"));
    connect(save_table_button, &QPushButton::clicked, this, &comparison_window::save_table);
    save_picture_button = new QPushButton(tr("Сохранить рисунок…"), this);
    save_picture_button->setToolTip(tr("Записать карту с путями методов в файл PNG или SVG"));
    connect(save_picture_button, &QPushButton::clicked, this, &comparison_window::save_picture);

    map = new comparison_map(this);
    plot = new convergence_plot(this);
    quantity_box = new QComboBox(this);
    quantity_box->addItem(QStringLiteral("lg (F − F*)"));
    quantity_box->addItem(QStringLiteral("lg |∇F|"));
    quantity_box->addItem(tr("lg меры"));
    quantity_box->setToolTip(
        tr("Что показывают кривые: F* — известное значение минимума; мера — то, что метод "
           "сравнивает с погрешностью (пунктир)"));
    // Changing the quantity rebuilds all the curves from the runs' logs.
    connect(quantity_box, &QComboBox::currentIndexChanged, this, &comparison_window::show_curves);
    // The fast methods end within a few steps, the first-order ones take
    // thousands: at first the step axis shows where most runs change.
    all_steps_box = new QCheckBox(tr("Все шаги"), this);
    all_steps_box->setToolTip(
        tr("Ось шагов до конца самого длинного расчета; без отметки — до удвоенной медианы длин расчетов"));
    // Matches the box, which starts unchecked.
    plot->set_all_steps(false);
    connect(all_steps_box, &QCheckBox::toggled, this, [this](bool all) {
        plot->set_all_steps(all);
        plot->refresh();
    });
    // One slow method squeezes the fast ones into a line at step 0; on a
    // logarithmic axis every run has room.
    log_steps_box = new QCheckBox(tr("Логарифмическая ось шагов"), this);
    log_steps_box->setToolTip(tr("Шаги в логарифмическом масштабе: видны и короткие, и длинные расчеты"));
    connect(log_steps_box, &QCheckBox::toggled, this, [this](bool on) {
        plot->set_log_steps(on);
        plot->refresh();
    });
    // The methods' colours are listed beside the plot, under the map: the
    // chart's own legend of thirteen names would take much of its width.
    plot->set_legend_shown(false);

    // The table across the top; under it the map with its legend beside the plot.
    auto* top = new QWidget(this);
    auto* top_layout = new QVBoxLayout(top);
    top_layout->setContentsMargins(0, 0, 0, 0);
    top_layout->addWidget(table);
    auto* take_row = new QHBoxLayout;
    take_row->addWidget(save_table_button);
    take_row->addWidget(save_picture_button);
    take_row->addStretch(1);
    take_row->addWidget(take_button);
    top_layout->addLayout(take_row);

    auto* map_column = new QWidget(this);
    auto* map_layout = new QVBoxLayout(map_column);
    map_layout->setContentsMargins(0, 0, 0, 0);
    map_layout->addWidget(map, 0, Qt::AlignHCenter);
    map_layout->addWidget(make_legend(map_column));
    map_layout->addStretch(1);
    auto* plot_column = new QWidget(this);
    auto* plot_layout = new QVBoxLayout(plot_column);
    plot_layout->setContentsMargins(0, 0, 0, 0);
    auto* quantity_row = new QHBoxLayout;
    quantity_row->addWidget(new QLabel(tr("Кривые:"), plot_column));
    quantity_row->addWidget(quantity_box);
    quantity_row->addWidget(all_steps_box);
    quantity_row->addWidget(log_steps_box);
    quantity_row->addStretch(1);
    plot_layout->addLayout(quantity_row);
    plot_layout->addWidget(plot, 1);
    // The map keeps its size; on a low screen (768 pixels) it scrolls
    // rather than push the window beyond the screen.
    map_scroll_ = new QScrollArea(this);
    map_scroll_->setWidget(map_column);
    map_scroll_->setWidgetResizable(true);
    map_scroll_->setFrameShape(QFrame::NoFrame);
    map_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bottom = new QSplitter(Qt::Horizontal, this);
    bottom->addWidget(map_scroll_);
    bottom->addWidget(plot_column);
    // The map keeps its width when the splitter grows; the plot takes the extra space.
    bottom->setStretchFactor(0, 0);
    bottom->setStretchFactor(1, 1);
    bottom->setChildrenCollapsible(false);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(setup_label);
    auto* progress_row = new QHBoxLayout;
    progress_row->addWidget(progress, 1);
    progress_row->addWidget(cancel_button);
    layout->addLayout(progress_row);
    layout->addWidget(split, 1);

    // The table starts with names only, and since no comparison exists, update_buttons() leaves
    // take and both saves disabled.
    model->set_results(nullptr);
    update_buttons();
}

comparison_window::~comparison_window() = default;

void comparison_window::run(request r) {
    // run() blocks until the comparison ends while still processing events, so a request arriving
    // during a run is dropped.
    if (running_) return;
    comparison_ = std::make_unique<method_comparison>(r.function, r.start, r.tolerance);
    comparison_->set_step_limit(r.step_limit);
    comparison_->set_method_factory(r.make_method);
    // The hook's return value decides whether the comparison goes on.
    comparison_->set_progress_hook([this](const comparison_progress& p) { return progress_made(p); });
    // This reference lives inside comparison_; the model and the map keep its address until the
    // next run replaces the comparison.
    const std::vector<method_run>& results = comparison_->results();
    model->set_results(&results);
    map->set_map(r.map, r.transform, std::move(r.lines));
    // As wide as the map and its legend, with room for the scroll bar.
    map_scroll_->setMinimumWidth(map_scroll_->widget()->minimumSizeHint().width() +
                                 map_scroll_->verticalScrollBar()->sizeHint().width());
    // The whole map and its legend in view where the screen has room for
    // them (the window's frame counted roughly); on a low screen they scroll.
    map_scroll_->setMinimumHeight(map_scroll_->widget()->minimumSizeHint().height());
    // When the window's minimum height exceeds the screen's free height minus 40, the map stops
    // demanding its full height and scrolls instead. For example, with 728 pixels free, a minimum
    // above 688 pixels lets the map scroll.
    if (const QScreen* s = screen(); s && minimumSizeHint().height() > s->availableGeometry().height() - 40)
        map_scroll_->setMinimumHeight(0);
    // Room for the map and everything around it.
    if (!isVisible()) resize(size().expandedTo(minimumSizeHint()));
    map->set_runs(r.start, &results);
    show_curves();
    setup_label->setText(tr("Функция: %1; старт (%2; %3); погрешность %4; не более %5 шагов на метод")
                             .arg(QString::fromStdString(function_name(r.function)), real_text(r.start.x1),
                                  real_text(r.start.x2), real_text(r.tolerance),
                                  QString::number(r.step_limit)));
    // With −1 the first progress report always refreshes the views, even with none finished.
    shown_finished_ = -1;
    running_ = true;
    cancel_requested_ = false;
    update_buttons();
    emit running_changed(true);
    progress->setValue(0);
    show();
    raise();
    activateWindow();

    // Blocks until every method has run or the hook returns false; progress_made() handles
    // everything shown in between.
    comparison_->run();

    running_ = false;
    show_results();
    // A cancelled run leaves the bar at the last finished count; otherwise the bar shows all
    // methods done.
    progress->setValue(comparison_->cancelled() ? progress->value() : method_count);
    progress->setFormat(comparison_->cancelled() ? tr("Сравнение прервано") : tr("Сравнение закончено"));
    update_buttons();
    emit running_changed(false);
}

bool comparison_window::progress_made(const comparison_progress& p) {
    // The views are rebuilt only when another method has finished, not on each step, which keeps
    // long runs from redrawing thousands of times.
    if (p.finished != shown_finished_) {
        shown_finished_ = p.finished;
        show_results();
    }
    progress->setValue(p.finished);
    progress->setFormat(tr("Метод %1 из %2: %3, шагов: %4")
                            .arg(index_of(p.method) + 1)
                            .arg(method_count)
                            .arg(QString::fromStdString(method_short_name(p.method)))
                            .arg(p.steps));
    // Lets clicks, including the cancel button, and repaints through while the comparison holds
    // the event loop.
    process_pending_events();
    return !cancel_requested_;
}

// The model refreshes first so that resizing the columns measures the new text before the window
// is widened to fit.
void comparison_window::show_results() {
    model->refresh();
    table->resizeColumnsToContents();
    fit_table_width();
    map->refresh();
    plot->refresh();
}

// The width the table needs is its header's length plus both frames, the row header if visible and
// a vertical scroll bar. The window grows by the shortfall, capped at the screen's free width
// minus 16, and is never shrunk. For example, a 600-pixel table needing 680 widens a 900-pixel
// window to 980, or to 944 on a screen with 960 free.
void comparison_window::fit_table_width() {
    const int needed = table->horizontalHeader()->length() + 2 * table->frameWidth() +
                       (table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0) +
                       table->verticalScrollBar()->sizeHint().width();
    const int missing = needed - table->width();
    if (missing <= 0) return;
    int wanted = width() + missing;
    if (const QScreen* s = screen()) wanted = std::min(wanted, s->availableGeometry().width() - 16);
    if (wanted > width()) resize(wanted, height());
}

void comparison_window::show_curves() {
    std::vector<convergence_plot::curve> curves;
    if (comparison_) {
        const int chosen = quantity_box->currentIndex();
        // Entry 1 of the box is the gradient norm, entry 2 the measure, and any other index the
        // excess of F over F*.
        const log_quantity quantity = chosen == 1   ? log_quantity::gradient
                                      : chosen == 2 ? log_quantity::measure
                                                    : log_quantity::excess;
        // The tolerance is what each run's measure was compared with: its
        // line goes with the measures' curves only.
        plot->set_tolerance(quantity == log_quantity::measure ? comparison_->tolerance() : 0);
        // Each curve holds the address of a run's log inside the comparison, so the plot reads the
        // logs as they grow.
        for (const method_run& r : comparison_->results())
            curves.push_back({&r.log, quantity, QString::fromStdString(method_short_name(r.method)),
                              comparison_model::colour(r.method), comparison_model::line_style(r.method)});
    }
    plot->set_curves(std::move(curves));
    plot->refresh();
}

void comparison_window::update_buttons() {
    cancel_button->setEnabled(running_);
    // Taking a method needs a finished or cancelled comparison and a selected row.
    take_button->setEnabled(!running_ && comparison_ && table->selectionModel()->hasSelection());
    save_table_button->setEnabled(!running_ && comparison_);
    save_picture_button->setEnabled(!running_ && comparison_);
}

std::optional<method_kind> comparison_window::selected_method() const {
    if (!table->selectionModel()->hasSelection()) return std::nullopt;
    // The first selected row's number is turned into a method through the catalogue, as the model
    // does.
    return method_kind_at(table->selectionModel()->selectedRows().value(0).row());
}

void comparison_window::take_selected() {
    if (running_) return;
    if (const auto method = selected_method()) emit method_taken(*method);
}

void comparison_window::show_method_help() {
    const auto method = selected_method();
    // Falls back to the comparison's help page when no row is selected.
    show_help(method ? help_page(*method) : std::string(help_comparison_page));
}

void comparison_window::save_table() {
    if (running_ || !comparison_) return;
    const function_kind function = comparison_->function();
    // The suggested file name is the function's export name followed by "-comparison"; a cancelled
    // dialog saves nothing.
    const auto target = ask_table_target(export_name(function, std::nullopt, QStringLiteral("comparison")) +
                                         QStringLiteral("-comparison"));
    if (!target) return;
    run_description d;
    d.function = function;
    d.start = comparison_->start();
    d.tolerance = comparison_->tolerance();
    d.step_limit = comparison_->step_limit();
    // The run's settings and the moment of saving, in ISO form, head the file, followed by the
    // comparison table.
    d.date = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    std::ostringstream out;
    write_description(out, d);
    write_comparison(out, *comparison_, true);
    // The whole text is built in memory and written with one call.
    save_file(target->path, QByteArray::fromStdString(out.str()));
}

void comparison_window::save_picture() {
    if (running_ || !comparison_) return;
    const auto target =
        ask_picture_target(export_name(comparison_->function(), std::nullopt, QStringLiteral("comparison")) +
                           QStringLiteral("-comparison"));
    if (!target) return;
    // A target type of 0 saves a PNG of the bitmap export. Any other type saves an SVG, sized by
    // export_size(), whose level lines and paths the map draws as clipped polylines.
    const QByteArray bytes = target->type == 0
                                 ? png_bytes(map->export_image())
                                 : svg_bytes(map->export_size(), windowTitle(),
                                             [this](QPainter& painter) { map->paint_export(painter, true); });
    save_file(target->path, bytes);
}

void comparison_window::closeEvent(QCloseEvent* event) {
    // The comparison is cancelled through cancel() before the close is handled, and since the
    // window is not deleted, its results stay for when it is shown again.
    cancel();
    QWidget::closeEvent(event);
}

}  // namespace contourlab
