#pragma once
// The main window: the map on the left, the step table on the right, the
// convergence plot of the run in a dock below them, the tool bar and the
// status bar. It owns the optimization task and the map view for its whole
// life and turns every command (menu item, tool button, shortcut, timer
// tick) into a call on one of them.
//
// Its commands are one table (main_window_commands.cpp, built by
// ui/command_table.h): what each shows, where it appears and what it runs.
// When a command is available is the task's to say: whenever the event
// loop is about to wait, update_controls() asks the task for every command
// of the table and shows the task's status text and the run's evaluation
// counts. The map's zoom and scrolling are ui/map_area.h, the status bar's
// panels ui/status_panels.h, the step table ui/results_view.h.
//
// "Сравнить методы" runs every method from the start point in the
// comparison window (ui/comparison_window.h) without touching the run
// here; from there a method can be taken as this window's method.
//
// The window's geometry, where the dock stands and whether it is shown, the
// comparison window's geometry and the language chosen in the menu are kept
// between starts (QSettings), the geometries saved when the window is closed.

#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"
#include "plot/level_lines_builder.h"
#include "task/optimization_task.h"
#include "task/run_export.h"
#include "task/run_log.h"
#include "ui/language.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QRect>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QTimer;
class QToolBar;

namespace contourlab {

class cancel_dialog;
class command_table;
class comparison_window;
class convergence_plot;
class map_area;
class method_dialogs;
class qt_map_view;
class results_model;
class results_view;
class status_panels;
struct command_entry;

class main_window : public QMainWindow {
    Q_OBJECT
public:
    // map_side: the side N of the square map picture, in pixels; 0 means
    // the map view's default (half the primary screen's width).
    explicit main_window(int map_side = 0, QWidget* parent = nullptr);
    ~main_window() override;

    optimization_task& task() { return *task_; }
    qt_map_view& view() { return *view_; }
    results_model& model() const;

    // The action of a command of the table by its name ("map_draw",
    // "run_step", ...); a name the table does not hold is a fault.
    QAction* command(std::string_view name) const;
    // The catalogue's commands, and the languages' (Russian, English).
    QAction* function_command(function_kind function) const;
    QAction* method_command(method_kind method) const;
    QList<QAction*> function_commands() const;
    QList<QAction*> method_commands() const;
    QList<QAction*> language_commands() const;

    QToolBar* tool_bar() const { return tool_bar_; }
    QLabel* function_label() const { return function_label_; }
    QComboBox* function_box() const { return function_box_; }
    QComboBox* method_box() const { return method_box_; }
    results_view& table() const { return *table_; }
    map_area& map() const { return *map_; }
    status_panels& status() const { return *status_; }
    QTimer* step_timer() const { return step_timer_; }
    QDockWidget* convergence_dock() const { return convergence_dock_; }
    convergence_plot& convergence() const { return *convergence_; }

    // The run's log behind the convergence plot.
    const run_log& log() const { return log_; }
    // The rows of the run in full precision, as a saved table holds them.
    const run_rows& rows() const { return rows_; }
    // The comparison window (null before the first comparison).
    comparison_window* comparison() const { return comparison_; }
    // The formula picture shown in the status bar (null when no function).
    const QImage& function_picture() const;

public slots:
    void new_problem();
    void choose_function(std::optional<function_kind> function);
    void choose_method(std::optional<method_kind> method);
    void edit_function_parameters();
    void edit_method_settings();
    // The map toggle: draws the map (a cancel dialog while it is computed)
    // or takes it away.
    void toggle_map();
    void ask_area_size();
    void ask_grid_size();
    void ask_level_steps();
    void ask_offset();
    void ask_tolerance();
    void ask_start_point();
    // The point under the mouse as the start point (the map's pop-up menu).
    void start_at_mouse_point();
    void step();
    void toggle_auto();
    void toggle_complete();
    void restart();
    // The timer's tick: a step while automatic stepping is on.
    void auto_step();
    void compare_methods();
    // Makes a method the current one, restarting a run that has steps (the
    // method cannot change during a run).
    void take_method(method_kind method);
    // The step table as CSV, the map as PNG or SVG, in a file the student
    // chooses.
    void save_table();
    void save_picture();
    void zoom_larger();
    void zoom_smaller();
    void about();
    // The help at the page of what the window shows: the current method's,
    // else the current function's, else the contents.
    void help();
    // The readout of the map's point under the mouse at (x, y).
    void show_mouse_point(int x, int y);
    // The map's region: the wheel's zoom about the point under the pointer
    // (eighths of a degree, 120 a notch), a rectangle of the map widget
    // made the whole map, a pan by (dx, dy) widget pixels, the function's
    // usual region again. Each recomputes a shown map, keeping the run.
    void zoom_region_at(int x, int y, int eighths);
    void zoom_to_rectangle(QRect rectangle);
    void pan_map(int dx, int dy);
    void reset_region();
    // The level spacing of the map (a shown map is computed again).
    void choose_spacing(level_spacing spacing);
    // A left click on the map: the point under it is the start point.
    void start_at_click(int x, int y);
    // Applies the availability rules and the status text; also called
    // between the batches of a complete run.
    void update_controls();
    // Remembers the language for the next start and says so.
    void choose_language(language lang);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window's menus, as the table of commands numbers them.
    enum menu_number : int {
        file_menu,
        view_menu,
        zoom_menu,
        language_menu,
        function_menu,
        image_menu,
        method_menu,
        actions_menu,
        help_menu,
        map_menu,      // the map's pop-up menu
        spacing_menu,  // the level spacing, in the image menu
    };
    // The table of commands (main_window_commands.cpp).
    std::vector<command_entry> command_list();
    void create_tool_bar_widgets();
    // In a window too narrow for the whole tool bar the method box gives up
    // width (its list keeps the whole names), so that it stays on the bar
    // while the buttons after it go behind the bar's extension button.
    void fit_method_box();
    void create_central();
    void create_dock();
    // The log follows the table, the plot the log; cheap when nothing changed.
    void sync_plot();
    void write_setting_captions();
    // The map widget's signals and the table's clicks (main_window_map.cpp).
    void connect_map();
    // A new region (side and centre) for the map; a shown map is computed
    // again with the run's overlays. False when it is refused.
    bool apply_region(long double side, point2 centre);
    void recompute_shown_map();
    // Whether the map's stale lines are within max_map_levels (measured
    // before computing); a warning says why not.
    bool map_size_allowed();
    static const std::int32_t max_grid_size;
    static const std::int32_t max_level_steps;
    static const std::size_t max_map_levels;
    // The world point at a position of the map widget, exactly.
    point2 world_at(double x, double y) const;
    // The task's status text, with a note when the map shown has no line.
    QString status_with_map(const std::string& text) const;
    // The F values of the run's rows, for the path spacing.
    std::vector<long double> path_values() const;
    // After a command: the table takes the new rows and scrolls to the
    // current one; the plot and the map show what changed.
    void show_changes();
    void set_start_point(long double x1, long double x2);
    // The steps of an automatic or complete run (`steps`); its toggle goes
    // off when a step fails.
    void keep_stepping(void (optimization_task::*steps)(), void (optimization_task::*toggle)(bool));
    std::optional<function_kind> chosen_function() const;
    std::optional<method_kind> chosen_method() const;

    int scaled(int pixels) const { return int(pixels * layout_scale_); }

    double layout_scale_;
    std::unique_ptr<qt_map_view> view_;
    std::unique_ptr<task_messages> messages_;  // the task's warnings as warning boxes
    std::unique_ptr<optimization_task> task_;
    std::unique_ptr<method_dialogs> method_dialogs_;
    std::unique_ptr<cancel_dialog> cancel_dialog_;  // while the map is computed
    std::unique_ptr<command_table> commands_;
    // Widgets, owned by the window (Qt parent).
    QToolBar* tool_bar_ = nullptr;
    QLabel* function_label_ = nullptr;
    QComboBox* function_box_ = nullptr;
    QLabel* method_label_ = nullptr;
    QComboBox* method_box_ = nullptr;
    int method_box_width_ = 0;  // wide enough for every name
    map_area* map_ = nullptr;
    results_view* table_ = nullptr;
    status_panels* status_ = nullptr;
    QDockWidget* convergence_dock_ = nullptr;
    convergence_plot* convergence_ = nullptr;
    QTimer* step_timer_ = nullptr;
    comparison_window* comparison_ = nullptr;
    run_log log_;
    run_rows rows_;
    QElapsedTimer since_refresh_;    // the last refresh of a complete run
    int mouse_x_ = 0, mouse_y_ = 0;  // last mouse position over the map
};

}  // namespace contourlab
