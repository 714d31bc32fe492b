#include "ui/main_window.h"
#include "ui/help_window.h"

#include "algebra/float_faults.h"
#include "plot/draw/qt_map_view.h"
#include "resources/strings.h"
#include "task/end_diagnosis.h"
#include "task/known_minima.h"
#include "ui/application.h"
#include "ui/command_table.h"
#include "ui/comparison_window.h"
#include "ui/convergence_plot.h"
#include "ui/dialogs.h"
#include "ui/interaction.h"
#include "ui/locale_text.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/method_settings_dialogs.h"
#include "ui/pictures.h"
#include "ui/results_model.h"
#include "ui/results_view.h"
#include "ui/status_panels.h"
#include "ui/window_geometry.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace contourlab {

namespace {

// How often a complete run lets the window draw its table, map and plot
// again: between two of these it only handles pending input.
constexpr int complete_run_refresh_ms = 100;
// The side of the comparison window's map.
constexpr int comparison_map_side = 360;
// The height the convergence plot's dock starts with.
constexpr int plot_height = 230;
const QString dock_state_key = QStringLiteral("main_window/state");
const QString geometry_key = QStringLiteral("main_window/geometry");
const QString comparison_geometry_key = QStringLiteral("compare_window/geometry");

// The task's warnings as warning boxes; its line breaks are carriage returns.
class message_sink final : public task_messages {
public:
    void warning(const std::string& text) override {
        current_interaction().warn(
            QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
};

// The choice shown in a selector box and its menu: the row of a catalogue
// index checked in both, or none (index -1).
void show_choice(QComboBox& box, const QList<QAction*>& items, int index) {
    {
        const QSignalBlocker block(&box);
        box.setCurrentIndex(index);
    }
    if (index >= 0) {
        items[index]->setChecked(true);
    } else {
        for (QAction* a : items) a->setChecked(false);
    }
}

}  // namespace

main_window::main_window(int map_side, QWidget* parent)
    : QMainWindow(parent),
      // The window's measures are given for a font of about 5 pixels per
      // character; they grow with the font the window really has.
      layout_scale_(std::max(1.0, fontMetrics().averageCharWidth() / 5.0)) {
    setWindowTitle(display_title());
    setWindowIcon(program_icon());

    view_ = std::make_unique<qt_map_view>(map_side);
    messages_ = std::make_unique<message_sink>();
    method_dialogs_ = std::make_unique<qt_method_dialogs>();

    tool_bar_ = addToolBar(tr("Панель инструментов"));
    tool_bar_->setObjectName(QStringLiteral("tool_bar"));
    tool_bar_->setMovable(false);
    tool_bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tool_bar_->toggleViewAction()->setVisible(false);
    tool_bar_->setContextMenuPolicy(Qt::PreventContextMenu);
    create_tool_bar_widgets();
    create_dock();
    commands_ = std::make_unique<command_table>(*this, *tool_bar_, command_list());
    create_central();
    status_ = new status_panels(*statusBar());
    // The form's size, and wide enough for the whole tool bar and status bar;
    // the plot's dock below the map and the table adds its height.
    resize(std::max({scaled(765), tool_bar_->sizeHint().width() + 8, statusBar()->sizeHint().width()}),
           scaled(350) + scaled(plot_height));
    resizeDocks({convergence_dock_}, {scaled(plot_height)}, Qt::Vertical);

    task_ = std::make_unique<optimization_task>(view_.get());
    task_->set_messages(messages_.get());
    task_->set_decimal_point(locale_decimal_point());
    task_->set_row_written([this](const task_row_values& row) {
        log_.add(row);
        rows_.add(row, task_->counts());
    });
    task_->set_between_batches([this] {
        // Input is handled after every batch, but the table, the map and the
        // plot are drawn again only now and then: drawing them after every
        // batch cost far more than the steps.
        if (!since_refresh_.isValid() || since_refresh_.elapsed() >= complete_run_refresh_ms) {
            update_controls();
            map_->picture().update();
            since_refresh_.start();
        }
        process_pending_events();
    });
    view_->set_computation_hooks(
        [this](bool& cancel_flag) {
            cancel_dialog_ = std::make_unique<cancel_dialog>(this);
            cancel_dialog_->show_for(cancel_flag);
        },
        [this] { cancel_dialog_.reset(); });
    view_->set_drawn_hook([this] { task_->show_start_point(false); });
    view_->set_pending_events_hook(process_pending_events);
    table_->show_table(task_->table(),
                       {scaled(40), scaled(43), scaled(44), scaled(67), scaled(40), scaled(40), scaled(40)});
    table_->model().set_rows(&rows_);
    // The columns, and the note column wide enough for the simplex's notes.
    const int note_width = std::max(
        scaled(40), table_->fontMetrics().horizontalAdvance(string_table_text(str_note_expansion)) + 10);
    // Room for the widest texts a run usually shows (a step number,
    // coordinates with a sign and four significant digits, F and the norms
    // with an exponent) beside the longest note, so that number columns that
    // grow during a run never squeeze the notes. At the default size the map,
    // a square bounded by the height, loses nothing to it.
    const QFontMetrics metrics = table_->fontMetrics();
    const auto room = [&metrics](const char* text) {
        return metrics.horizontalAdvance(QString::fromLatin1(text)) + 8;
    };
    const int table_width = room("99999") + 2 * room("-0.0001234") + room("-1.23457E-10") +
                            2 * room("1.234E-10") + note_width + 2 * table_->frameWidth() +
                            table_->verticalScrollBar()->sizeHint().width() + 4;
    if (auto* splitter = qobject_cast<QSplitter*>(centralWidget()))
        splitter->setSizes({std::max(100, width() - table_width), table_width});
    map_->picture().set_picture(&view_->picture());

    step_timer_ = new QTimer(this);
    step_timer_->setInterval(1000);
    connect(step_timer_, &QTimer::timeout, this, &main_window::auto_step);
    step_timer_->start();

    // The idle refresh: when the event loop is about to wait.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &main_window::update_controls);

    new_problem();
    restore_window_geometry(*this, geometry_key);
    restoreState(QSettings().value(dock_state_key).toByteArray());
}

main_window::~main_window() {
    // The widgets outlive this body (Qt deletes them afterwards): they let go
    // of the table and the picture first. The task draws through the view,
    // so it goes before the view.
    step_timer_->stop();
    table_->forget_table();
    map_->picture().set_picture(nullptr);
    task_.reset();
}

results_model& main_window::model() const { return table_->model(); }

QAction* main_window::command(std::string_view name) const {
    QAction* action = commands_->action(name);
    if (!action) qFatal("main_window: no command %.*s", int(name.size()), name.data());
    return action;
}

QAction* main_window::function_command(function_kind function) const {
    return command("function_" + std::string(function_key(function)));
}

QAction* main_window::method_command(method_kind method) const {
    return command("method_" + std::string(method_key(method)));
}

QList<QAction*> main_window::function_commands() const {
    QList<QAction*> actions;
    for (const function_kind f : function_kinds) actions << function_command(f);
    return actions;
}

QList<QAction*> main_window::method_commands() const {
    QList<QAction*> actions;
    for (const method_kind m : method_kinds) actions << method_command(m);
    return actions;
}

QList<QAction*> main_window::language_commands() const {
    return {command("language_russian"), command("language_english")};
}

const QImage& main_window::function_picture() const { return status_->formula_picture(); }

std::optional<function_kind> main_window::chosen_function() const {
    return function_kind_at(function_box_->currentIndex());
}

std::optional<method_kind> main_window::chosen_method() const {
    return method_kind_at(method_box_->currentIndex());
}

void main_window::create_tool_bar_widgets() {
    const QString function_hint = tr("Выбор типа целевой фукнции");
    function_label_ = new QLabel(tr(" Функция: "), tool_bar_);
    function_label_->setAlignment(Qt::AlignCenter);
    function_label_->setToolTip(function_hint);
    function_box_ = new QComboBox(tool_bar_);
    function_box_->setToolTip(function_hint);
    for (const function_kind f : function_kinds)
        function_box_->addItem(QString::fromStdString(function_name(f)));
    method_label_ = new QLabel(tr(" Метод: "), tool_bar_);
    method_box_ = new QComboBox(tool_bar_);
    method_box_->setToolTip(tr("Выбор метода решения задачи"));
    for (const method_kind m : method_kinds) method_box_->addItem(QString::fromStdString(method_name(m)));
    // Each box as wide as its longest name, at least as the form has it.
    const std::pair<QComboBox*, int> widths[] = {{function_box_, 109}, {method_box_, 166}};
    for (const auto& [box, width] : widths) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setFixedWidth(std::max(scaled(width), box->sizeHint().width()));
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 2 * box->view()->frameWidth() + 8);
    }
    method_box_width_ = method_box_->width();
    connect(function_box_, &QComboBox::currentIndexChanged, this,
            [this](int row) { choose_function(function_kind_at(row)); });
    connect(method_box_, &QComboBox::currentIndexChanged, this,
            [this](int row) { choose_method(method_kind_at(row)); });
}

void main_window::create_central() {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    map_ = new map_area(*view_, splitter);
    map_->picture().set_popup(commands_->menu(map_menu));
    connect(&map_->picture(), &map_widget::mouse_moved, this, &main_window::show_mouse_point);
    table_ = new results_view(splitter);
    connect_map();
    splitter->addWidget(map_);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    setCentralWidget(splitter);
}

void main_window::create_dock() {
    convergence_ = new convergence_plot;
    // The run stops when its method's progress measure falls to the
    // tolerance: the tolerance line belongs to the measure's curve.
    const QColor measure_colour(44, 160, 44);
    convergence_->set_curves(
        {{&log_, log_quantity::gradient, QStringLiteral("lg |∇F|"), QColor(31, 119, 180)},
         {&log_, log_quantity::excess, QStringLiteral("lg (F − F*)"), QColor(214, 39, 40)},
         {&log_, log_quantity::measure, tr("lg меры"), measure_colour}});
    convergence_->set_tolerance_style(tr("lg ε (для меры)"), measure_colour);
    // No lower than the axis titles need: below it the chart elides them.
    convergence_->setMinimumHeight(std::max(scaled(110), convergence_->whole_titles_height()));
    convergence_dock_ = new QDockWidget(tr("График сходимости"), this);
    convergence_dock_->setObjectName(QStringLiteral("convergence_dock"));
    convergence_dock_->setWidget(convergence_);
    convergence_dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                   QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::BottomDockWidgetArea, convergence_dock_);
}

void main_window::sync_plot() {
    // A table back at its start row has no run to plot.
    if (task_->steps_taken() == 0 && !log_.empty()) log_.reset(log_.minimum());
    if (task_->steps_taken() == 0) rows_.clear();
    convergence_->set_tolerance(task_->stop_tolerance());
    if (convergence_dock_->isVisible()) convergence_->refresh();
}

void main_window::show_changes() {
    table_->sync();
    sync_plot();
    map_->picture().update();
}

void main_window::new_problem() {
    map_->reset();
    view_->set_region(optimization_task::default_area_size, {});
    task_->file_new();
    choose_function(std::nullopt);
    choose_method(std::nullopt);
    write_setting_captions();
    status_->clear_mouse();
    show_changes();
}

void main_window::choose_function(std::optional<function_kind> function) {
    show_choice(*function_box_, function_commands(), function ? index_of(*function) : -1);
    task_->function_changed(function);
    // F* of the plot: the value at the function's known minimum.
    log_.reset(task_->function() ? minimum_value(task_->function()->describe()) : 0);
    rows_.clear();
    status_->show_formula(function);
    show_changes();
}

void main_window::choose_method(std::optional<method_kind> method) {
    show_choice(*method_box_, method_commands(), method ? index_of(*method) : -1);
    task_->method_changed(method);
}

void main_window::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fit_method_box();
}

void main_window::fit_method_box() {
    if (!tool_bar_ || !method_box_ || method_box_width_ == 0) return;
    // What stands before the box on the bar, at the widths it asks for.
    int before = 0;
    const int spacing = tool_bar_->layout() ? tool_bar_->layout()->spacing() : 0;
    for (QAction* a : tool_bar_->actions()) {
        QWidget* item = tool_bar_->widgetForAction(a);
        if (item == method_box_) break;
        if (item && a->isVisible()) before += item->sizeHint().width() + spacing;
    }
    // Room for the bar's margins, its handle and the extension button.
    const int reserve = 2 * tool_bar_->style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent) +
                        2 * tool_bar_->style()->pixelMetric(QStyle::PM_ToolBarItemMargin) + 16;
    const int room = width() - before - reserve;
    const int fitted = std::clamp(room, std::min(scaled(100), method_box_width_), method_box_width_);
    if (fitted != method_box_->width()) method_box_->setFixedWidth(fitted);
}

// Closing the window ends a complete run and a map computation that are
// waiting in their event handling, so the program can end.
void main_window::closeEvent(QCloseEvent* event) {
    task_->set_complete(false);
    task_->set_auto(false);
    view_->drawer().request_cancel();
    if (comparison_) {
        comparison_->cancel();
        comparison_->close();
        // Shown when it was made; where it was last, even when closed since.
        save_window_geometry(*comparison_, comparison_geometry_key);
    }
    QSettings().setValue(dock_state_key, saveState());
    save_window_geometry(*this, geometry_key);
    QMainWindow::closeEvent(event);
}

void main_window::choose_language(language lang) {
    remember_language(lang);
    if (lang == current_language()) return;
    // Said in the language chosen, which the student reads.
    current_interaction().inform(text_in(lang, "contourlab::main_window",
                                         QT_TR_NOOP("Язык окна сменится при следующем запуске программы.")));
}

void main_window::compare_methods() {
    if (!task_->available(task_command::compare)) return;
    if (!comparison_) {
        comparison_ = new comparison_window(this);
        connect(comparison_, &comparison_window::method_taken, this, &main_window::take_method);
        connect(comparison_, &comparison_window::running_changed, this, [this](bool running) {
            task_->set_comparing(running);
            update_controls();
        });
        comparison_->resize(scaled(1000), scaled(720));
        // No larger than the screen it opens on (a laptop's 1024 x 768).
        if (const QScreen* screen = this->screen())
            comparison_->resize(comparison_->size().boundedTo(screen->availableGeometry().size()));
        restore_window_geometry(*comparison_, comparison_geometry_key);
    }
    comparison_window::request r;
    r.function = *chosen_function();
    r.start = {task_->start_point().get(1, 1), task_->start_point().get(2, 1)};
    r.tolerance = task_->stop_tolerance();
    // The current method runs with its settings as they are now, the others
    // with their defaults (a method chosen anew starts with its defaults).
    const std::optional<method_kind> current = chosen_method();
    std::shared_ptr<minimization_method> settings;
    if (task_->method() && current) {
        settings = create_method(*current);
        settings->copy_parameters(*task_->method());
    }
    r.make_method = [settings, current](method_kind method) {
        std::unique_ptr<minimization_method> m = create_method(method);
        if (settings && method == current) m->copy_parameters(*settings);
        return m;
    };
    // The level lines of the map shown here, drawn again at the comparison's side.
    const int side = scaled(comparison_map_side);
    r.map = QImage(side, side, QImage::Format_RGB32);
    if (task_->map_shown()) {
        view_->drawer().draw_lines(r.map);
        view_->drawer().for_each_piece(side, [&r](std::span<const QPoint> piece) {
            r.lines.emplace_back(QList<QPoint>(piece.begin(), piece.end()));
        });
    } else {
        r.map.fill(view_->drawer().background_colour());
    }
    qt_map_view::draw_axes(r.map);
    r.transform = view_->transform().with_side(side);
    update_controls();
    comparison_->run(std::move(r));
    update_controls();
}

void main_window::take_method(method_kind method) {
    if (task_->map_computing()) return;
    if (method != chosen_method() || !task_->method()) {
        if (task_->steps_taken() > 0) restart();
        choose_method(method);
    }
    show_changes();
    raise();
    activateWindow();
}

void main_window::help() {
    if (const auto method = chosen_method()) show_help(help_page(*method));
    else if (const auto function = chosen_function()) show_help(help_page(*function));
    else show_help(help_contents_page);
}

void main_window::about() {
    about_box about(this);
    current_interaction().run_dialog(about);
}

void main_window::update_controls() {
    if (!task_ || !table_) return;
    // An entry from the event loop of its own (not through an event): the
    // flags the refresh raises are not a computation's.
    const float_faults_kept keep;
    optimization_task& t = *task_;
    t.apply_refresh_rules();
    commands_->refresh([&t](task_command c) { return t.available(c); });
    const bool timer = t.available(task_command::timer);
    if (timer != step_timer_->isActive()) timer ? step_timer_->start() : step_timer_->stop();
    statusBar()->setVisible(command("view_status_bar")->isChecked());
    tool_bar_->setVisible(command("view_tool_bar")->isChecked());
    table_->setVisible(command("view_results")->isChecked());
    status_->show_status(status_with_map(t.status_text()));
    if (const auto& d = t.diagnosis())
        status_->show_diagnosis(QString::fromStdString(diagnosis_text(*d, locale_decimal_point())),
                                QString::fromStdString(diagnosis_details(*d, locale_decimal_point())),
                                !d->clean());
    else status_->show_diagnosis({}, {}, false);
    status_->show_counts(t.counts());
    table_->sync();
    sync_plot();
}

}  // namespace contourlab
