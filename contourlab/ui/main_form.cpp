/*
 * Builds the program's main window: a scrollable square map of level lines, a table of the
 * method's steps beside it, status panels, a dockable convergence plot, and menus and a tool bar
 * whose actions run commands on optimization_task. Each command changes the task and then calls
 * show_changes, which syncs the table model and the convergence log with the task and repaints the
 * map. The task reports each written row to log_ for the plot and to rows_ for the CSV export.
 * update_controls enables actions from the task's available commands and busy_, and runs whenever
 * the event loop is about to wait. centre_x_ and centre_y_ keep the fraction of the map at the
 * middle of the view across zoom and resize. The constructor creates the view before the task and
 * the task before the model, and the destructor takes them down in the reverse order.
 */
#include "ui/main_form.h"

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/function_abstract.h"
#include "methods/method_abstract.h"
#include "plot/draw/qt_map_view.h"
#include "resources/strings.h"
#include "task/known_minima.h"
#include "task/truncate_digits.h"
#include "ui/application.h"
#include "ui/compare_form.h"
#include "ui/convergence_plot.h"
#include "ui/dialogs.h"
#include "ui/file_export.h"
#include "ui/interaction.h"
#include "ui/language.h"
#include "ui/locale_text.h"
#include "ui/map_widget.h"
#include "ui/method_settings_dialogs.h"
#include "ui/pictures.h"
#include "ui/prompts.h"
#include "ui/results_model.h"
#include "ui/window_geometry.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace contourlab {

namespace {

// How often a complete run lets the window draw its table, map and plot
// again: between two of these it only handles pending input.
constexpr int complete_run_refresh_ms = 100;
// The side of the comparison window's map.
constexpr int comparison_map_side = 360;
// The height the convergence plot's dock starts with.
constexpr int plot_height = 230;
// Keys in QSettings for the tool bar and dock layout and for both windows' geometries. closeEvent
// writes them, and the constructor and action_compare read them back.
const QString dock_state_key = QStringLiteral("main_window/state");
const QString geometry_key = QStringLiteral("main_window/geometry");
const QString compare_geometry_key = QStringLiteral("compare_window/geometry");

// The raw text of a string table id, for prompts and for the captions that filled() completes with
// a value.
QString table_text(int id) { return QString::fromStdString(load_string(id)); }

// "%g" / "%d" of a caption filled with the value's text.
QString filled(int id, const QString& value) {
    QString text = table_text(id);
    // indexOf gives -1 for a marker that is absent, so the max is the position of whichever marker
    // is present. For "Area: %g" it is 6 and the two marker characters are replaced by the value.
    // A text with neither marker stays as loaded.
    const qsizetype at = std::max(text.indexOf(QStringLiteral("%g")), text.indexOf(QStringLiteral("%d")));
    if (at >= 0) text.replace(at, 2, value);
    return text;
}

// Status bar panel 1: the formula picture at the panel's top-left corner.
class picture_panel : public QWidget {
public:
    // The panel keeps a reference, not a copy. function_changed assigns a new image to the form's
    // function_picture_ and calls update, so the panel then paints the new formula.
    picture_panel(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // With no function chosen the image is null, and the panel stays empty.
        if (picture_.isNull()) return;
        QPainter(this).drawImage(0, 0, picture_);
    }

private:
    const QImage& picture_;  // owned by the window
};

}  // namespace

// The task's warnings as warning boxes; its line breaks are carriage returns.
class T_main_form::message_sink final : public task_messages {
public:
    void warning(const std::string& text) override {
        user().warn(QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
};

// Widgets are built first, then the task whose hooks reach into them. The constructor ends with
// file_new, which needs all of them, and only then restores the saved geometry and dock state.
T_main_form::T_main_form(int map_side, QWidget* parent)
    : QMainWindow(parent),
      // The window's measures are given for a font of about 5 pixels per
      // character; they grow with the font the window really has.
      layout_scale_(std::max(1.0, fontMetrics().averageCharWidth() / 5.0)) {
    setWindowTitle(display_title());
    setWindowIcon(program_icon());

    // The view comes first because the task is constructed with view_.get() and draws through it.
    // The destructor resets the task before the view goes.
    view_ = std::make_unique<qt_map_view>(map_side);
    messages_ = std::make_unique<message_sink>();
    method_dialogs_ = std::make_unique<qt_method_dialogs>();

    // The order matters: the actions exist before the menus and tool bar that hold them, and
    // _graph_popup_menu (made in create_menus) exists before create_central hands it to the map
    // widget.
    create_actions();
    create_menus();
    create_tool_bar();
    create_central();
    create_status_bar();
    create_dock();
    // The form's size, and wide enough for the whole tool bar and status bar;
    // the plot's dock below the map and the table adds its height.
    resize(std::max({scaled(765), _main_toolbar->sizeHint().width() + 8, statusBar()->sizeHint().width()}),
           scaled(350) + scaled(plot_height));
    resizeDocks({convergence_dock}, {scaled(plot_height)}, Qt::Vertical);

    task_ = std::make_unique<optimization_task>(view_.get());
    task_->set_messages(messages_.get());
    task_->set_decimal_point(locale_decimal_point());
    // Every row the task writes goes to two places: log_ feeds both curves of the convergence
    // plot, and rows_ keeps the row with the evaluation counts of that moment for the CSV export.
    task_->set_row_written([this](const task_row_values& row) {
        log_.add(row);
        rows_.add(row, task_->counts());
    });
    task_->set_between_batches([this] {
        // Input is handled after every batch, but the table, the map and the
        // plot are drawn again only now and then: drawing them after every
        // batch cost far more than the steps.
        if (!since_refresh_.isValid() || since_refresh_.elapsed() >= complete_run_refresh_ms) {
            const float_faults_kept keep;  // the drawing's flags are not the run's
            update_controls();
            _graph_image->update();
            since_refresh_.start();
        }
        // Runs after every batch, refreshed or not, so that a cancel, the close button and other
        // input reach the window during a complete run.
        process_pending_events();
    });
    // While the map is computed, a cancel dialog is bound to the drawer's cancel flag; the second
    // hook destroys it when the computation ends.
    view_->set_computation_hooks(
        [this](bool& cancel_flag) {
            cancel_form_ = std::make_unique<Tcancel_form>(this);
            cancel_form_->show_for(cancel_flag);
        },
        [this] { cancel_form_.reset(); });
    view_->set_drawn_hook([this] { task_->show_start_point(false); });
    view_->set_pending_events_hook(process_pending_events);
    // The model reads the task's table directly. sync_table tells it when rows are added, and the
    // destructor detaches and deletes it before the task goes.
    model_ = new results_model(task_->table(), this);
    _results_grid->setModel(model_);
    // The form's widths for the six fixed columns, scaled with the font. fit_columns later only
    // widens columns 0 to 4.
    const int widths[] = {40, 43, 44, 67, 40, 40};
    for (int c = 0; c < 6; ++c) _results_grid->setColumnWidth(c, scaled(widths[c]));
    // The note column takes what the table has beyond the fixed widths.
    _results_grid->horizontalHeader()->setStretchLastSection(true);
    const int table_width = scaled(285) + 40 + _results_grid->verticalScrollBar()->sizeHint().width();
    // The map gets whatever the window's width leaves beyond the table, at least 100 pixels. The
    // splitter's stretch factors then give later resizes to the map.
    if (auto* splitter = qobject_cast<QSplitter*>(centralWidget()))
        splitter->setSizes({std::max(100, width() - table_width), table_width});
    // The widget paints the view's picture through this pointer; the destructor sets it back to
    // null before the view is destroyed.
    _graph_image->set_picture(&view_->picture());

    // Ticks once a second for the automatic run. update_controls starts or stops it as
    // task_command::timer allows, so it does not tick while stepping is not possible.
    action_timer = new QTimer(this);
    action_timer->setInterval(1000);
    connect(action_timer, &QTimer::timeout, this, &T_main_form::action_auto_step);
    action_timer->start();

    // The idle refresh: when the event loop is about to wait.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &T_main_form::update_controls);

    // file_new resets the zoom, the centre, the task and both choices. A resize caused by the
    // restored geometry reaches _resize_graph_image through the event filter.
    file_new();
    restore_window_geometry(*this, geometry_key);
    // restoreState finds the tool bar and the dock by their object names. On the first start the
    // value is empty and the layout stays as built.
    restoreState(QSettings().value(dock_state_key).toByteArray());
}

T_main_form::~T_main_form() {
    // The widgets outlive this body (Qt deletes them afterwards): they let go
    // of the table and the picture first. The task draws through the view,
    // so it goes before the view.
    action_timer->stop();
    // The view lets go of the model before it is deleted. model_ is set to null so that
    // update_controls, if it is called now, returns at once.
    _results_grid->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    _graph_image->set_picture(nullptr);
    // Reset in this body, not left to member destruction, so the task always goes before view_
    // whatever order the members are declared in.
    task_.reset();
}

void T_main_form::create_actions() {
    // The tool tip is the hint, or without one the text with its mnemonic ampersand removed:
    // "&Open" shows as "Open". Every action is added to the window itself, so its shortcut works
    // whatever bar is hidden.
    auto make = [this](const QString& text, int icon = -1, const QString& hint = {},
                       const QKeySequence& key = {}) {
        auto* a = new QAction(text, this);
        if (icon >= 0) a->setIcon(image_list_icon(icon));
        a->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')) : hint);
        if (!key.isEmpty()) a->setShortcut(key);
        addAction(a);  // shortcuts work whatever bar is hidden
        return a;
    };
    file_new_act = make(tr("Созд&ать"), icon_new, tr("Новая задача"), QKeySequence(Qt::CTRL | Qt::Key_N));
    file_open_act =
        make(tr("&Открыть"), icon_open, tr("Загрузить задачу из файла"), QKeySequence(Qt::CTRL | Qt::Key_O));
    file_save_act =
        make(tr("&Сохранить"), icon_save, tr("Сохранить задачу в файле"), QKeySequence(Qt::CTRL | Qt::Key_S));
    file_print_act = make(tr("&Печать"), -1, {}, QKeySequence(Qt::CTRL | Qt::Key_P));
    // Open, save and print sit in the menu and the tool bar but stay hidden; print is also
    // disabled.
    for (QAction* hidden : {file_open_act, file_save_act, file_print_act}) hidden->setVisible(false);
    file_print_act->setEnabled(false);
    file_exit_act = make(tr("В&ыход"));
    file_save_table_act = make(tr("Сохранить &таблицу…"), -1, tr("Записать таблицу шагов в файл CSV"));
    file_save_picture_act =
        make(tr("Сохранить &рисунок…"), -1, tr("Записать карту линий уровня в файл PNG или SVG"));

    view_results_act = make(tr("&Результаты"), icon_results, tr("Показать (скрыть) окно результатов шагов"));
    view_zoom_out_act =
        make(tr("&Крупнее"), icon_zoom_larger, tr("Увеличить изображение"), QKeySequence(Qt::Key_F8));
    view_zoom_in_act =
        make(tr("&Мельче"), icon_zoom_smaller, tr("Уменьшить изображение"), QKeySequence(Qt::Key_F9));
    view_toolbar_act = make(tr("&Панель инструментов"));
    view_statusbar_act = make(tr("&Строка состояния"));
    // These start checked to match the visible table and bars. Toggling any of them goes through
    // update_controls, which shows or hides the matching part.
    for (QAction* check : {view_results_act, view_toolbar_act, view_statusbar_act}) {
        check->setCheckable(true);
        check->setChecked(true);
    }

    function_parameters_act =
        make(tr("&Параметры..."), icon_parameters, tr("Изменить параметры целевой функции"));
    function_parameters_act->setVisible(false);

    // Their captions stay empty until write_setting_captions fills them with the current values.
    graph_area_act = make(QString());
    graph_grid_act = make(QString());
    graph_levels_act = make(QString());
    graph_dispose_act = make(tr("Смещение..."));
    graph_dispose_act->setVisible(false);
    graph_draw_act = make(tr("П&остроить!"), icon_draw, tr("Изобразить целевую функцию"));
    // Checkable: its checked state says whether the map is shown, and graph_draw reads it to
    // choose between drawing and clearing.
    graph_draw_act->setCheckable(true);

    method_parameters_act =
        make(tr("Параметры..."), icon_parameters, tr("Изменить параметры метода оптимизации"));

    action_set_point_act =
        make(tr("Задать стартовые координаты"), icon_start_point, tr("Установить стартовую точку"));
    action_mistake_act = make(QString());
    action_step_act =
        make(tr("&Старт / шаг"), icon_step, tr("Выполнить шаг оптимизации"), QKeySequence(Qt::Key_F7));
    action_auto_act = make(tr("Автоматический расчет"), icon_auto, tr("Автоматическая оптимизация"));
    action_complete_act =
        make(tr("Вычислить полностью"), icon_complete, tr("Оптимизировать без участия оператора"));
    action_restart_act = make(tr("&Рестарт с точки..."), icon_restart, tr("Сброс результатов оптимизации"));
    action_auto_act->setCheckable(true);
    action_complete_act->setCheckable(true);
    action_set_current_point_act = make(tr("Установить как стартовую точку"), icon_start_point);
    action_compare_act = make(tr("Сравнить методы"), icon_compare,
                              tr("Все семь методов из стартовой точки: шаги, вычисления, пути и сходимость"));
    help_about_act = make(tr("&О программе..."));

    function_group_ = new QActionGroup(this);
    method_group_ = new QActionGroup(this);
    // ExclusiveOptional allows at most one checked action and also none. function_changed(-1) and
    // method_changed(-1) rely on this after file_new.
    for (QActionGroup* g : {function_group_, method_group_})
        g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // One action is made per name until function_name returns an empty string. The action's data
    // and its list position equal the function's index, as do the tool bar box entries built from
    // the same list.
    for (int i = 0; !function_name(i).empty(); ++i) {
        QAction* a = make(QString::fromStdString(function_name(i)));
        a->setCheckable(true);
        a->setData(i);
        function_group_->addAction(a);
        function_items << a;
        connect(a, &QAction::triggered, this, [this, i] { function_changed(i); });
    }
    for (int i = 0; !method_name(i).empty(); ++i) {
        QAction* a = make(QString::fromStdString(method_name(i)));
        a->setCheckable(true);
        a->setData(i);
        method_group_->addAction(a);
        method_items << a;
        connect(a, &QAction::triggered, this, [this, i] { method_changed(i); });
    }

    connect(file_new_act, &QAction::triggered, this, &T_main_form::file_new);
    connect(file_exit_act, &QAction::triggered, this, &QWidget::close);
    connect(file_save_table_act, &QAction::triggered, this, &T_main_form::file_save_table);
    connect(file_save_picture_act, &QAction::triggered, this, &T_main_form::file_save_picture);
    connect(view_results_act, &QAction::toggled, this, [this] { update_controls(); });
    connect(view_toolbar_act, &QAction::toggled, this, [this] { update_controls(); });
    connect(view_statusbar_act, &QAction::toggled, this, [this] { update_controls(); });
    connect(view_zoom_out_act, &QAction::triggered, this, &T_main_form::view_zoom_out);
    connect(view_zoom_in_act, &QAction::triggered, this, &T_main_form::view_zoom_in);
    connect(function_parameters_act, &QAction::triggered, this, &T_main_form::function_parameters_change);
    connect(graph_area_act, &QAction::triggered, this, &T_main_form::graph_area_size_change);
    connect(graph_grid_act, &QAction::triggered, this, &T_main_form::graph_grid_size_change);
    connect(graph_levels_act, &QAction::triggered, this, &T_main_form::graph_surface_density);
    connect(graph_dispose_act, &QAction::triggered, this, &T_main_form::graph_dispose);
    connect(graph_draw_act, &QAction::triggered, this, &T_main_form::graph_draw);
    connect(method_parameters_act, &QAction::triggered, this, &T_main_form::method_parameters);
    connect(action_set_point_act, &QAction::triggered, this, &T_main_form::action_set_point);
    connect(action_mistake_act, &QAction::triggered, this, &T_main_form::action_mistake);
    connect(action_step_act, &QAction::triggered, this, &T_main_form::action_step);
    connect(action_auto_act, &QAction::triggered, this, &T_main_form::action_auto_on);
    connect(action_complete_act, &QAction::triggered, this, &T_main_form::action_complete);
    connect(action_restart_act, &QAction::triggered, this, &T_main_form::action_restart);
    connect(action_set_current_point_act, &QAction::triggered, this, &T_main_form::action_set_current_point);
    connect(help_about_act, &QAction::triggered, this, &T_main_form::_help_about);
    connect(action_compare_act, &QAction::triggered, this, &T_main_form::action_compare);
}

void T_main_form::create_menus() {
    QMenu* file = menuBar()->addMenu(tr("&Файл"));
    file->addAction(file_new_act);
    // Hidden like the open, save and print actions beside it, so the visible menu shows no empty
    // group.
    file->addSeparator()->setVisible(false);
    file->addAction(file_open_act);
    file->addAction(file_save_act);
    file->addSeparator()->setVisible(false);
    file->addAction(file_print_act);
    file->addSeparator();
    file->addAction(file_save_table_act);
    file->addAction(file_save_picture_act);
    file->addSeparator();
    file->addAction(file_exit_act);

    QMenu* view = menuBar()->addMenu(tr("&Вид"));
    view->addAction(view_results_act);
    view->addSeparator();
    QMenu* zoom = view->addMenu(tr("&Масштаб"));
    zoom->addAction(view_zoom_out_act);
    zoom->addAction(view_zoom_in_act);
    view->addSeparator();
    view->addAction(view_toolbar_act);
    view->addAction(view_statusbar_act);
    view->addSeparator();
    // Named in both languages, so that a student who reads no Russian finds it.
    QMenu* languages = view->addMenu(tr("&Язык (Language)"));
    auto* language_group = new QActionGroup(this);
    // The check follows the running language. choose_language only stores a choice for the next
    // start, so a new check shows the language that will be used then.
    const language choices[] = {language::russian, language::english};
    for (const language lang : choices) {
        QAction* a =
            languages->addAction(lang == language::russian ? tr("Русский") : QStringLiteral("English"));
        a->setCheckable(true);
        a->setChecked(lang == current_language());
        language_group->addAction(a);
        language_items << a;
        connect(a, &QAction::triggered, this, [this, lang] { choose_language(lang); });
    }

    QMenu* function = menuBar()->addMenu(tr("&Функция"));
    function->addActions(function_items);
    function->addSeparator()->setVisible(false);
    function->addAction(function_parameters_act);

    QMenu* graph = menuBar()->addMenu(tr("&Изображение"));
    graph->addAction(graph_area_act);
    graph->addAction(graph_grid_act);
    graph->addAction(graph_levels_act);
    graph->addAction(graph_dispose_act);
    graph->addSeparator();
    graph->addAction(graph_draw_act);

    QMenu* method = menuBar()->addMenu(tr("М&етод"));
    method->addActions(method_items);
    method->addSeparator();
    method->addAction(method_parameters_act);

    QMenu* actions = menuBar()->addMenu(tr("&Действия"));
    actions->addAction(action_set_point_act);
    actions->addAction(action_mistake_act);
    actions->addSeparator();
    actions->addAction(action_step_act);
    actions->addAction(action_auto_act);
    actions->addAction(action_complete_act);
    actions->addAction(action_restart_act);
    actions->addSeparator();
    actions->addAction(action_compare_act);

    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    help->addAction(help_about_act);

    // Made here so that create_central, which runs later, can hand it to the map widget.
    _graph_popup_menu = new QMenu(this);
    _graph_popup_menu->addAction(action_set_current_point_act);
}

void T_main_form::create_tool_bar() {
    _main_toolbar = addToolBar(tr("Панель инструментов"));
    _main_toolbar->setObjectName(QStringLiteral("_main_toolbar"));
    _main_toolbar->setMovable(false);
    _main_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The tool bar's own visibility toggle is hidden and its context menu refused. View > Tool bar
    // (view_toolbar_act) is the only switch, and update_controls applies it.
    _main_toolbar->toggleViewAction()->setVisible(false);
    _main_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    QToolBar* t = _main_toolbar;
    t->addAction(file_new_act);
    t->addAction(file_open_act);
    t->addAction(file_save_act);
    t->addSeparator();
    t->addAction(view_results_act);
    t->addSeparator();
    t->addAction(view_zoom_out_act);
    t->addAction(view_zoom_in_act);
    t->addSeparator();

    const QString function_hint = tr("Выбор типа целевой фукнции");
    function_label = new QLabel(tr(" Функция: "), t);
    function_label->setAlignment(Qt::AlignCenter);
    function_label->setToolTip(function_hint);
    t->addWidget(function_label);
    function_box = new QComboBox(t);
    function_box->setToolTip(function_hint);
    // The boxes mirror the action groups: entry i of a box and item i of its group name the same
    // function or method.
    for (QAction* a : function_items) function_box->addItem(a->text());
    t->addWidget(function_box);
    t->addSeparator();
    t->addAction(function_parameters_act);
    t->addAction(graph_draw_act);
    t->addSeparator();

    method_label = new QLabel(tr(" Метод: "), t);
    t->addWidget(method_label);
    method_box = new QComboBox(t);
    method_box->setToolTip(tr("Выбор метода решения задачи"));
    for (QAction* a : method_items) method_box->addItem(a->text());
    // Each box as wide as its longest name, at least as the form has it.
    const std::pair<QComboBox*, int> widths[] = {{function_box, 109}, {method_box, 166}};
    for (const auto& [box, width] : widths) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The fixed width is the larger of the form's scaled width and the box's own size hint.
        // The popup list is as wide as its longest entry plus its frame and 8 pixels.
        box->setFixedWidth(std::max(scaled(width), box->sizeHint().width()));
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 2 * box->view()->frameWidth() + 8);
    }
    t->addWidget(method_box);
    t->addSeparator();
    t->addAction(method_parameters_act);
    t->addSeparator();
    t->addAction(action_set_point_act);
    t->addAction(action_step_act);
    t->addAction(action_auto_act);
    t->addAction(action_complete_act);
    t->addAction(action_restart_act);
    t->addSeparator();
    t->addAction(action_compare_act);

    // The box's signal reaches function_changed with sender() equal to the box, so that method
    // does not set the box back.
    connect(function_box, &QComboBox::currentIndexChanged, this, &T_main_form::function_changed);
    connect(method_box, &QComboBox::currentIndexChanged, this, &T_main_form::method_changed);
}

void T_main_form::create_central() {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);

    _graph_scroll_box = new QScrollArea(splitter);
    // Not resizable: the map widget has a fixed square size set by _resize_graph_image, and the
    // scroll area only scrolls it.
    _graph_scroll_box->setWidgetResizable(false);
    _graph_scroll_box->setCursor(Qt::CrossCursor);
    // Watched for its own Resize events, on which eventFilter resizes the map to the new client
    // area.
    _graph_scroll_box->installEventFilter(this);
    _graph_image = new map_widget;
    _graph_image->set_popup(_graph_popup_menu);
    // Where the user scrolls to (the position the action gives the bar, before
    // the bar takes it on).
    QScrollBar* h = _graph_scroll_box->horizontalScrollBar();
    QScrollBar* v = _graph_scroll_box->verticalScrollBar();
    connect(h, &QScrollBar::actionTriggered, this,
            [this, h, v] { remember_centre(h->sliderPosition(), v->value()); });
    connect(v, &QScrollBar::actionTriggered, this,
            [this, h, v] { remember_centre(h->value(), v->sliderPosition()); });
    // When a resize or a zoom changes a bar's range, keep_centre moves both bars so the remembered
    // centre is in the middle again.
    for (QScrollBar* bar : {h, v}) connect(bar, &QScrollBar::rangeChanged, this, &T_main_form::keep_centre);
    _graph_scroll_box->setWidget(_graph_image);
    connect(_graph_image, &map_widget::mouse_moved, this, &T_main_form::_graph_mouse_move);

    _results_grid = new QTableView(splitter);
    _results_grid->setHorizontalHeader(new results_header(_results_grid));
    _results_grid->setItemDelegate(new results_delegate(_results_grid));
    _results_grid->verticalHeader()->hide();
    _results_grid->verticalHeader()->setDefaultSectionSize(22);
    _results_grid->horizontalHeader()->setDefaultSectionSize(40);
    _results_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    _results_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _results_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Ctrl+C while the table has the focus: before the view's own copy of
    // the current cell.
    table_copy_act = new QAction(tr("Копировать"), _results_grid);
    table_copy_act->setShortcut(QKeySequence::Copy);
    table_copy_act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    _results_grid->addAction(table_copy_act);
    connect(table_copy_act, &QAction::triggered, this, &T_main_form::table_copy);
    _results_grid->setShowGrid(true);
    _results_grid->setWordWrap(false);

    splitter->addWidget(_graph_scroll_box);
    splitter->addWidget(_results_grid);
    // When the window is resized, the map side takes the whole change and the table keeps its
    // width.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    setCentralWidget(splitter);
}

void T_main_form::create_status_bar() {
    QStatusBar* bar = statusBar();
    bar->setFixedHeight(25);
    bar->setSizeGripEnabled(false);
    bar->setToolTip(tr("Целевая функция с коэффициентами"));
    const QFontMetrics metrics(bar->font());
    // The status text takes what it needs (a long run's text is the widest).
    status_panel = new QLabel(tr("Состояние:"), bar);
    // The minimum fits the finished status with 1000 and the tick count with 10000 filled in, side
    // by side.
    status_panel->setMinimumWidth(
        metrics.horizontalAdvance(filled(str_status_finished, QStringLiteral("1000")) +
                                  filled(str_status_ticks, QStringLiteral("10000"))));
    // The formula panel is as wide as the widest formula.
    int formula = 0;
    // Every formula is rendered once here to find the widest, so the panel keeps one width
    // whichever function is chosen.
    for (int i = 0; !function_name(i).empty(); ++i)
        formula = std::max(formula,
                           formula_picture(QString::fromStdString(contourlab::function_picture(i))).width());
    function_panel = new picture_panel(function_picture_, bar);
    function_panel->setFixedWidth(formula + 8);
    // The readout takes the rest, and at least room for a point and its F.
    mouse_panel = new QLabel(QStringLiteral("x1 =, x2 ="), bar);
    mouse_panel->setMinimumWidth(
        metrics.horizontalAdvance(QStringLiteral("x1 = -7,499   x2 = -7,499   F = 1,234E+15")));
    counts_panel = new QLabel(bar);
    counts_panel->setToolTip(tr("Сколько раз метод вычислил функцию, градиент и матрицу вторых производных"));
    counts_panel->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("F: 12345  ∇F: 1234  ∇²F: 1234")));
    bar->addWidget(status_panel);
    bar->addWidget(counts_panel);
    bar->addWidget(function_panel);
    // Stretch factor 1: the readout takes whatever width the other panels leave.
    bar->addWidget(mouse_panel, 1);
}

void T_main_form::create_dock() {
    convergence = new convergence_plot;
    // Both curves come from log_: the gradient norm and the excess of F over F*, which
    // function_changed sets from the known minimum.
    convergence->set_curves(
        {{&log_, log_quantity::gradient, QStringLiteral("lg |∇F|"), QColor(31, 119, 180)},
         {&log_, log_quantity::excess, QStringLiteral("lg (F − F*)"), QColor(214, 39, 40)}});
    convergence->setMinimumHeight(scaled(110));
    convergence_dock = new QDockWidget(tr("График сходимости"), this);
    convergence_dock->setObjectName(QStringLiteral("convergence_dock"));
    convergence_dock->setWidget(convergence);
    convergence_dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                  QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::BottomDockWidgetArea, convergence_dock);
    QAction* toggle = convergence_dock->toggleViewAction();
    toggle->setToolTip(tr("Показать (скрыть) график сходимости"));
    // In "&Вид", after the results.
    const QList<QAction*> view_items = menuBar()->actions();
    for (QAction* item : view_items)
        if (item->menu() && item->menu()->actions().contains(view_results_act)) {
            // Inserted before the menu's second action, which puts it right after
            // view_results_act. value(1) gives null for a menu of one action, and insertAction
            // then appends.
            item->menu()->insertAction(item->menu()->actions().value(1), toggle);
            break;
        }
}

void T_main_form::sync_plot() {
    // A table back at its start row has no run to plot.
    if (task_->steps_taken() == 0 && !log_.empty()) log_.reset(log_.minimum());
    if (task_->steps_taken() == 0) rows_.clear();
    convergence->set_tolerance(task_->stop_tolerance());
    // A hidden plot is not redrawn; only the tolerance line value is kept current.
    if (convergence_dock->isVisible()) convergence->refresh();
}

void T_main_form::write_setting_captions() {
    const solutions_drawer& d = view_->drawer();
    // Each caption gets its value through filled(). An area of 7.5 shows as "7,5" under a locale
    // whose decimal point is a comma, because real_text uses the locale's point.
    graph_area_act->setText(filled(str_area_caption, real_text(d.area_size())));
    graph_grid_act->setText(filled(str_grid_caption, QString::number(d.grid_size())));
    graph_levels_act->setText(filled(str_levels_caption, QString::number(d.level_steps())));
    action_mistake_act->setText(filled(str_tolerance_caption, real_text(task_->stop_tolerance())));
}

// After a command: the table takes the new rows and scrolls to the current
// one; the map shows what was drawn.
void T_main_form::show_changes() {
    sync_table();
    sync_plot();
    _graph_image->update();
}

void T_main_form::sync_table() {
    // sync returns whether rows were added. Columns are fitted either way, but the view moves to
    // the current row only for new rows; the model row is current_row() minus one.
    const bool added = model_->sync();
    fit_columns();
    if (!added) return;
    const QModelIndex current = model_->index(task_->table().current_row() - 1, 0);
    _results_grid->setCurrentIndex(current);
    _results_grid->scrollTo(current);
}

// The step and number columns grow to the widest text they show, so that
// none is cut; a text is measured only when it is at least as long as the
// longest one so far and of a shape not measured yet, which keeps a
// complete run from measuring every row.
void T_main_form::fit_columns() {
    const results_table& table = task_->table();
    const int rows = table.row_count();
    // measured_rows_ is the row count at the previous call. A shorter table starts again from row
    // 1, and row 0 is never measured.
    if (rows < measured_rows_) measured_rows_ = 1;  // shortened: the start row may have changed
    const QFontMetrics metrics(_results_grid->font());
    for (int c = 0; c <= 4; ++c) {
        // The last row measured before is measured again, since it may have been rewritten. For
        // example, with 5 rows measured and now 7, rows 4 to 6 are measured.
        for (int r = std::max(1, measured_rows_ - 1); r < rows; ++r) {
            const std::string& text = table.cell(c, r);
            // Texts shorter than the longest so far cannot widen the column. A longer one starts a
            // new set of shapes for that length.
            if (text.size() < longest_[c]) continue;
            if (text.size() > longest_[c]) measured_shapes_[c].clear();
            longest_[c] = text.size();
            // Digits have one width in the table's fonts: a text whose
            // shape (every digit as 0) was measured is as wide as that one.
            std::string shape = text;
            // For example, "-1.234" and "-5.678" share the shape "-0.000", so only the first of
            // them is measured.
            for (char& ch : shape)
                if (ch >= '1' && ch <= '9') ch = '0';
            if (!measured_shapes_[c].insert(std::move(shape)).second) continue;
            const int needed = metrics.horizontalAdvance(QString::fromStdString(text)) + 8;
            // Columns only grow, so a user's wider setting is kept.
            if (needed > _results_grid->columnWidth(c)) _results_grid->setColumnWidth(c, needed);
        }
    }
    measured_rows_ = rows;
}

void T_main_form::file_new() {
    // Zoom 1 and a centred view are set before the task is reset, so the task's first drawing
    // already goes to the new side.
    view_->set_zoom(1);
    centre_x_ = centre_y_ = 0.5;
    _resize_graph_image();
    task_->file_new();
    // -1 clears both choices: no box entry, no checked action and no function or method in the
    // task.
    function_changed(-1);
    method_changed(-1);
    write_setting_captions();
    mouse_panel->clear();
    show_changes();
}

void T_main_form::function_changed(int index) {
    // Called from a menu action or from file_new, the box is set with its signals blocked, so
    // currentIndexChanged does not call this method a second time.
    if (sender() != function_box) {
        const QSignalBlocker block(function_box);
        function_box->setCurrentIndex(index);
    }
    // -1 unchecks the group, which ExclusiveOptional allows. An index beyond the items still goes
    // to the task, without any check mark.
    if (index < 0) {
        if (QAction* checked = function_group_->checkedAction()) checked->setChecked(false);
    } else if (index < function_items.size()) {
        function_items[index]->setChecked(true);
    }
    task_->function_changed(index);
    // F* of the plot: the value at the function's known minimum.
    log_.reset(task_->function() ? minimum_value(task_->function()->describe()) : 0);
    rows_.clear();
    const std::string name = contourlab::function_picture(index);
    // An empty picture name gives a null image, which picture_panel leaves unpainted.
    function_picture_ = name.empty() ? QImage() : formula_picture(QString::fromStdString(name));
    function_panel->update();
    show_changes();
}

void T_main_form::method_changed(int index) {
    if (sender() != method_box) {
        const QSignalBlocker block(method_box);
        method_box->setCurrentIndex(index);
    }
    if (index < 0) {
        if (QAction* checked = method_group_->checkedAction()) checked->setChecked(false);
    } else if (index < method_items.size()) {
        method_items[index]->setChecked(true);
    }
    task_->method_changed(index);
}

void T_main_form::method_parameters() {
    method_abstract* method = task_->method();
    if (!method) return;
    // Neither the timer nor a complete run may step while the dialog is open.
    const bool auto_was = task_->auto_on(), complete_was = task_->complete_on();
    task_->set_auto(false);
    task_->set_complete(false);
    // The guard puts both run states back when edit_parameters returns or throws.
    struct restore {
        optimization_task& task;
        bool a, c;
        ~restore() {
            task.set_auto(a);
            task.set_complete(c);
        }
    } guard{*task_, auto_was, complete_was};
    method->edit_parameters(*method_dialogs_);
}

void T_main_form::function_parameters_change() {
    if (function_abstract* f = task_->function()) f->edit_parameters();
}

void T_main_form::graph_draw() {
    // Unchecking only clears the picture and tells the task that no map is shown.
    if (!graph_draw_act->isChecked()) {
        view_->clear_picture();
        task_->set_map_shown(false);
        _graph_image->update();
        return;
    }
    bool ok = false;
    // busy_ makes allow() refuse every command while draw_map runs its own event handling, so no
    // command changes the task or the view during the draw.
    busy_ = true;
    update_controls();
    try {
        ok = view_->draw_map();
    } catch (...) {
        busy_ = false;
        task_->set_map_shown(false);
        graph_draw_act->setChecked(false);
        update_controls();
        throw;
    }
    busy_ = false;
    activateWindow();  // the cancel dialog had the focus
    // A draw that returns false leaves the action unchecked and the task marked as showing no map.
    graph_draw_act->setChecked(ok);
    task_->set_map_shown(ok);
    update_controls();
    _graph_image->update();
}

void T_main_form::graph_area_size_change() {
    long double size = view_->drawer().area_size();
    // The prompt edits size in place, and the caption changes only when the value was accepted.
    if (input_positive_real(table_text(str_area_prompt), size, optimization_task::default_area_size)) {
        view_->set_area_size(size);
        write_setting_captions();
    }
}

void T_main_form::graph_grid_size_change() {
    std::int32_t size = view_->drawer().grid_size();
    if (input_positive_integer(table_text(str_grid_prompt), size, optimization_task::default_grid_size)) {
        view_->set_grid_size(size);
        write_setting_captions();
    }
}

void T_main_form::graph_surface_density() {
    std::int32_t steps = view_->drawer().level_steps();
    if (input_positive_integer(table_text(str_levels_prompt), steps,
                               optimization_task::default_level_steps)) {
        view_->set_level_steps(steps);
        write_setting_captions();
    }
}

void T_main_form::graph_dispose() {
    const point2 offset = view_->drawer().offset();
    long double x1 = offset.x1, x2 = offset.x2;
    edit_point(table_text(str_offset_caption), x1, x2);
    view_->set_offset(x1, x2);
}

void T_main_form::action_mistake() {
    long double tolerance = task_->stop_tolerance();
    if (input_positive_real(table_text(str_tolerance_prompt), tolerance,
                            optimization_task::default_stop_tolerance)) {
        task_->set_stop_tolerance(tolerance);
        write_setting_captions();
    }
}

void T_main_form::action_set_point() {
    // The start point is a 2×1 column: entry (1,1) is x1 and entry (2,1) is x2.
    long double x1 = task_->start_point().get(1, 1), x2 = task_->start_point().get(2, 1);
    if (edit_point(std::nullopt, x1, x2)) {
        set_start_point(x1, x2);
    } else {
        // Also after a cancel: the marker is drawn again in place.
        task_->set_start_point(x1, x2);
        show_changes();
    }
}

void T_main_form::action_set_current_point() {
    // mouse_x_ and mouse_y_ are the last position _graph_mouse_move saw over the map.
    const point2 p = view_->pixel_to_point(mouse_x_, mouse_y_, _graph_image->width());
    set_start_point(p.x1, p.x2);
}

// A point where the function cannot be evaluated is refused with a warning;
// the start point, its row and its marker stay as they were.
void T_main_form::set_start_point(long double x1, long double x2) {
    if (const auto refusal = task_->start_point_refusal(x1, x2)) {
        messages_->warning(*refusal);
        return;
    }
    task_->set_start_point(x1, x2);
    show_changes();
}

void T_main_form::action_step() {
    // The step runs first and show_changes follows, so the new row is selected and scrolled to.
    task_->action_step();
    show_changes();
}

// Only the flag is set here; the timer's ticks run the steps through action_auto_step.
void T_main_form::action_auto_on() { task_->set_auto(action_auto_act->isChecked()); }

// A step that fails with an exception (division by zero, overflow) ends the
// automatic or complete run before the error box shows: otherwise the timer
// would fail again behind the box every second.
void T_main_form::action_complete() {
    task_->set_complete(action_complete_act->isChecked());
    try {
        // The whole run happens inside this call. Input between batches is handled by the
        // between_batches hook set in the constructor.
        task_->action_complete();
    } catch (...) {
        task_->set_complete(false);
        show_changes();
        throw;
    }
    show_changes();
}

void T_main_form::action_restart() {
    task_->action_restart();
    // After a restart neither run is left checked.
    action_auto_act->setChecked(false);
    action_complete_act->setChecked(false);
    show_changes();
}

void T_main_form::action_auto_step() {
    try {
        // Runs on every timer tick; the task decides whether a step is due.
        task_->action_auto_step();
    } catch (...) {
        task_->set_auto(false);
        show_changes();
        throw;
    }
    show_changes();
}

// Closing the window ends a complete run and a map computation that are
// waiting in their event handling, so the program can end.
void T_main_form::closeEvent(QCloseEvent* event) {
    task_->set_complete(false);
    task_->set_auto(false);
    // Lets a map computation that is waiting in its event handling return, so the window can
    // close.
    view_->drawer().request_cancel();
    if (compare_form_) {
        compare_form_->cancel();
        compare_form_->close();
        // Shown when it was made; where it was last, even when closed since.
        save_window_geometry(*compare_form_, compare_geometry_key);
    }
    // saveState records the tool bar and convergence dock by their object names, which
    // restoreState needs.
    QSettings().setValue(dock_state_key, saveState());
    save_window_geometry(*this, geometry_key);
    QMainWindow::closeEvent(event);
}

void T_main_form::choose_language(language lang) {
    // The choice is stored even when it is the running language; in that case no message shows.
    remember_language(lang);
    if (lang == current_language()) return;
    // Said in the language chosen, which the student reads.
    user().inform(text_in(lang, "contourlab::T_main_form",
                          QT_TR_NOOP("Язык окна сменится при следующем запуске программы.")));
}

void T_main_form::action_compare() {
    // Refused while a map is drawn, without a function, or while a comparison is already running.
    if (busy_ || !task_->function() || (compare_form_ && compare_form_->running())) return;
    if (!compare_form_) {
        // Made once with this window as parent and reused by later comparisons; its geometry is
        // restored only then.
        compare_form_ = new T_compare_form(this);
        connect(compare_form_, &T_compare_form::method_taken, this, &T_main_form::take_method);
        connect(compare_form_, &T_compare_form::running_changed, this, &T_main_form::update_controls);
        compare_form_->resize(scaled(1000), scaled(720));
        restore_window_geometry(*compare_form_, compare_geometry_key);
    }
    T_compare_form::request r;
    r.function = function_box->currentIndex();
    r.start = {task_->start_point().get(1, 1), task_->start_point().get(2, 1)};
    r.tolerance = task_->stop_tolerance();
    // The current method runs with its settings as they are now, the others
    // with their defaults (a method chosen anew starts with its defaults).
    const int current = method_box->currentIndex();
    // A copy of the current method's settings is made now. The shared_ptr captured below keeps it,
    // so later edits in this window do not reach the comparison.
    std::shared_ptr<method_abstract> settings;
    if (task_->method()) {
        settings = create_method(current);
        if (settings) settings->copy_parameters(*task_->method());
    }
    // The current index gets the copied settings; every other index, or a run with no method
    // chosen, gets create_method's fresh method. A null from create_method is passed on.
    r.make_method = [settings, current](int index) {
        std::unique_ptr<method_abstract> m = create_method(index);
        if (m && settings && index == current) m->copy_parameters(*settings);
        return m;
    };
    // The level lines of the map shown here, drawn again at the comparison's side.
    const int side = scaled(comparison_map_side);
    r.map = QImage(side, side, QImage::Format_RGB32);
    // With a map shown, its lines are drawn again at the comparison's side, and their pieces are
    // kept as point lists. Otherwise only the background colour fills it.
    if (task_->map_shown()) {
        view_->drawer().draw_lines(r.map);
        view_->drawer().for_each_piece(side, [&r](std::span<const QPoint> piece) {
            r.lines.emplace_back(QList<QPoint>(piece.begin(), piece.end()));
        });
    } else {
        r.map.fill(view_->drawer().background_colour());
    }
    qt_map_view::draw_axes(r.map);
    // The transform is scaled to the same side, so the comparison's paths lie on this map.
    r.transform = view_->transform().with_side(side);
    // Called before and after the run, so the compare and complete actions are off while it runs
    // and on again when it returns.
    update_controls();
    compare_form_->run(std::move(r));
    update_controls();
}

void T_main_form::take_method(int index) {
    if (busy_ || index < 0 || index >= method_items.size()) return;
    if (index != method_box->currentIndex() || !task_->method()) {
        // A run that has taken steps is restarted before the method changes. The same method with
        // a method object already set only refreshes and raises this window.
        if (task_->steps_taken() > 0) action_restart();
        method_changed(index);
    }
    show_changes();
    raise();
    activateWindow();
}

// Adds 1 to the zoom, which multiplies the map side in graph_side; update_controls keeps the zoom
// within 1 to 8.
void T_main_form::view_zoom_out() { zoom_to(view_->zoom() + 1); }

void T_main_form::view_zoom_in() { zoom_to(view_->zoom() - 1); }

// The zoom keeps the point of interest where the user sees it: the run's
// current point (or the start marker) when it is in view, otherwise the
// middle of the view.
void T_main_form::zoom_to(int zoom) {
    const int old_side = _graph_image->width();
    view_->set_zoom(zoom);
    const int side = graph_side();
    const pixel at = view_->focus();
    const QSize viewport = _graph_scroll_box->viewport()->size();
    // Only a focus that lies on the picture and is visible in the viewport becomes the centre.
    // Example: fx 0.5, old side 800, scroll 200 and viewport 400 give seen_x 200. At a new side of
    // 1600, centre_x is 0.5 + (200 − 200)/1600 = 0.5, and keep_centre scrolls to 600, so the focus
    // at pixel 800 shows at 200 again.
    if (view_->transform().on_picture(at) && old_side > 0) {
        const double fx = (at.x + 0.5) / view_->side(), fy = (at.y + 0.5) / view_->side();
        const int seen_x = int(fx * old_side) - _graph_scroll_box->horizontalScrollBar()->value();
        const int seen_y = int(fy * old_side) - _graph_scroll_box->verticalScrollBar()->value();
        if (seen_x >= 0 && seen_y >= 0 && seen_x < viewport.width() && seen_y < viewport.height()) {
            centre_x_ = fx + (viewport.width() / 2.0 - seen_x) / side;
            centre_y_ = fy + (viewport.height() / 2.0 - seen_y) / side;
        }
    }
    _resize_graph_image();
}

void T_main_form::_help_about() {
    Tabout_form about(this);
    user().run_dialog(about);
}

void T_main_form::_graph_mouse_move(int x, int y) {
    const point2 p = view_->pixel_to_point(x, y, _graph_image->width());
    mouse_x_ = x;
    mouse_y_ = y;
    // A field width of 4 right-aligns shorter coordinate texts to at least four characters.
    QString text = QStringLiteral("x1 = %1   x2 = %2").arg(real_text(p.x1), 4).arg(real_text(p.x2), 4);
    if (const function_abstract* f = task_->function()) {
        matrix at(2, 1);
        at.set(1, 1, p.x1);
        at.set(2, 1, p.x2);
        // Far out (a huge region) F may overflow: the readout then shows the
        // coordinates only, rather than an error box for every mouse move.
        try {
            // The flags are cleared before and checked after this one evaluation, so only its own
            // overflow ends in the e_float caught below.
            clear_float_faults();
            const long double value = f->value(at);
            check_float_faults();
            text += QStringLiteral("   F = ") + real_text(truncate_digits(4, value));
        } catch (const e_float&) {
        }
    }
    mouse_panel->setText(text);
    mouse_panel->setToolTip(text);
}

// The client area as if no scroll bar were shown, so the side does not
// depend on whether the previous side needed scroll bars.
int T_main_form::graph_side() const {
    const QSize client = _graph_scroll_box->maximumViewportSize();
    // The larger side keeps the square map covering the whole view. For example, a 600×500 client
    // at zoom 3 gives a side of 1800.
    return std::max(client.width(), client.height()) * view_->zoom();
}

void T_main_form::_resize_graph_image() {
    const int side = graph_side();
    _graph_image->setFixedSize(side, side);
    view_->set_shown_side(side);
    // Called after the new size is set, so the bar values come from the new side.
    keep_centre();
}

// The point of the map the user looks at stays in the middle of the view: a
// new side (zoom, a resized window) scales the picture about it, not about
// its top left corner. Also when the scroll area sets its bars' ranges
// after a resize.
void T_main_form::keep_centre() {
    const int side = _graph_image->width();
    const QSize viewport = _graph_scroll_box->viewport()->size();
    // Example: centre 0.5, side 1800 and a viewport 600 wide give a bar value of 600. QScrollBar
    // clamps a value outside its range.
    _graph_scroll_box->horizontalScrollBar()->setValue(
        int(std::lround(centre_x_ * side - viewport.width() / 2.0)));
    _graph_scroll_box->verticalScrollBar()->setValue(
        int(std::lround(centre_y_ * side - viewport.height() / 2.0)));
}

void T_main_form::remember_centre(int x, int y) {
    const int side = _graph_image->width();
    if (side <= 0) return;
    const QSize viewport = _graph_scroll_box->viewport()->size();
    // Clamped to the picture: for a viewport wider than the map, the computed fraction may pass 1.
    centre_x_ = std::clamp((x + viewport.width() / 2.0) / side, 0.0, 1.0);
    centre_y_ = std::clamp((y + viewport.height() / 2.0) / side, 0.0, 1.0);
}

bool T_main_form::eventFilter(QObject* watched, QEvent* event) {
    // Only the scroll area's resizes are taken; the event still goes on to the base filter.
    if (watched == _graph_scroll_box && event->type() == QEvent::Resize) _resize_graph_image();
    return QMainWindow::eventFilter(watched, event);
}

void T_main_form::update_controls() {
    // Does nothing without the task or the model, as during the destructor once model_ is null.
    if (!task_ || !model_) return;
    optimization_task& t = *task_;
    t.apply_refresh_rules();
    // A command is allowed only when no map is being drawn and the task offers it.
    auto allow = [&](task_command c) { return !busy_ && t.available(c); };

    const bool comparing = compare_form_ && compare_form_->running();
    // While the methods are compared nothing else runs long: the comparison
    // waits while a handler runs.
    graph_draw_act->setEnabled(allow(task_command::draw_map) && !comparing);
    // Kept checked during a draw, so the button stays pressed while busy_ is set.
    graph_draw_act->setChecked(t.map_shown() || busy_);
    for (QAction* a : {graph_area_act, graph_grid_act, graph_levels_act, graph_dispose_act})
        a->setEnabled(allow(task_command::map_settings));
    action_restart_act->setEnabled(allow(task_command::restart));
    action_step_act->setEnabled(allow(task_command::step));
    action_auto_act->setEnabled(allow(task_command::auto_step));
    action_auto_act->setChecked(t.auto_on());
    action_complete_act->setEnabled(allow(task_command::complete) && !comparing);
    action_compare_act->setEnabled(!busy_ && t.function() && !comparing && !t.complete_on());
    action_complete_act->setChecked(t.complete_on());
    const bool timer = allow(task_command::timer);
    // The timer runs only while timer ticks are allowed, and is started or stopped only on a
    // change.
    if (timer != action_timer->isActive()) timer ? action_timer->start() : action_timer->stop();
    for (QAction* a : {action_set_point_act, action_set_current_point_act, action_mistake_act})
        a->setEnabled(allow(task_command::start_point));
    const bool choose_function = allow(task_command::choose_function);
    function_box->setEnabled(choose_function);
    function_label->setEnabled(choose_function);
    for (QAction* a : function_items) a->setEnabled(choose_function);
    function_parameters_act->setEnabled(allow(task_command::function_parameters));
    const bool choose_method = allow(task_command::choose_method);
    method_box->setEnabled(choose_method);
    for (QAction* a : method_items) a->setEnabled(choose_method);
    method_parameters_act->setEnabled(allow(task_command::method_parameters));
    view_zoom_out_act->setEnabled(!busy_ && view_->zoom() < 8);
    view_zoom_in_act->setEnabled(!busy_ && view_->zoom() > 1);
    file_new_act->setEnabled(!busy_);
    file_save_table_act->setEnabled(!busy_ && !rows_.empty());
    file_save_picture_act->setEnabled(!busy_);

    statusBar()->setVisible(view_statusbar_act->isChecked());
    _main_toolbar->setVisible(view_toolbar_act->isChecked());
    _results_grid->setVisible(view_results_act->isChecked());

    // The status text is set only when it changes, since this method runs each time the event loop
    // is about to wait.
    const QString status = QString::fromStdString(t.status_text());
    if (status != shown_status_) {
        shown_status_ = status;
        status_panel->setText(status);
        status_panel->setToolTip(status);
    }
    const evaluation_counts& counts = t.counts();
    if (counts != shown_counts_) {
        shown_counts_ = counts;
        counts_panel->setText(QStringLiteral("F: %1  ∇F: %2  ∇²F: %3")
                                  .arg(counts.value)
                                  .arg(counts.gradient)
                                  .arg(counts.hessian));
    }
    // The table and the plot follow every refresh, including those made during a complete run.
    sync_table();
    sync_plot();
}

void T_main_form::file_save_table() {
    // Checked again here with the same conditions that enable the action.
    if (busy_ || rows_.empty()) return;
    const auto target = ask_table_target(
        export_name(function_box->currentIndex(), method_box->currentIndex(), QStringLiteral("table")));
    if (!target) return;
    // The run's description is written first, then the rows, into one text saved as one file.
    run_description d;
    d.function = function_box->currentIndex();
    d.function_object = task_->function();
    d.method = method_box->currentIndex();
    d.method_object = task_->method();
    d.start = {task_->start_point().get(1, 1), task_->start_point().get(2, 1)};
    d.tolerance = task_->stop_tolerance();
    d.date = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    std::ostringstream out;
    write_description(out, d);
    rows_.write_csv(out);
    save_file(target->path, QByteArray::fromStdString(out.str()));
}

void T_main_form::file_save_picture() {
    if (busy_) return;
    const auto target = ask_picture_target(
        export_name(function_box->currentIndex(), method_box->currentIndex(), QStringLiteral("map")));
    if (!target) return;
    const QImage& picture = view_->picture();
    QByteArray bytes;
    // Type 0 writes the map picture as PNG bytes. Any other type writes SVG drawn through
    // paint_vector.
    if (target->type == 0) {
        bytes = png_bytes(picture);
    } else {
        bytes = svg_bytes(picture.size(), tr("Линии уровня"),
                          [this](QPainter& painter) { view_->paint_vector(painter); });
    }
    save_file(target->path, bytes);
}

// The selected cells as the table shows them, rows by line feeds and cells
// by tabs, over the rectangle that holds the selection (cells in it that
// are not selected stay empty), so that a spreadsheet takes them as they are.
void T_main_form::table_copy() {
    const QModelIndexList selected = _results_grid->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    std::map<std::pair<int, int>, QString> cells;
    // The rectangle starts at the first index and grows to hold every selected cell.
    int top = selected.front().row(), bottom = top, left = selected.front().column(), right = left;
    for (const QModelIndex& i : selected) {
        // For example, selecting (2,1) and (3,3) gives rows 2 to 3 and columns 1 to 3. The copy is
        // then a line of one value followed by two tabs, and a line of two tabs followed by the
        // other value.
        cells[{i.row(), i.column()}] = model_->data(i).toString();
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left) text += QLatin1Char('\t');
            if (const auto it = cells.find({r, c}); it != cells.end()) text += it->second;
        }
        text += QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace contourlab
