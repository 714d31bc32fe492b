#pragma once
// The main window: the map on the left, the step table on the right, the
// convergence plot of the run in a dock below them, the tool bar and the
// status bar. It owns the optimization task and the map view for its whole
// life and turns every command (menu item, tool button, shortcut, timer
// tick) into a call on one of them. Whenever the event loop is about to
// wait, update_controls() re-applies the task's availability rules to every
// command and shows the task's status text and the run's evaluation counts.
//
// "Сравнить методы" runs all seven methods from the start point in the
// comparison window (ui/compare_form.h) without touching the run here;
// from there a method can be taken as this window's method.
//
// The window's geometry, where the dock stands and whether it is shown, the
// comparison window's geometry and the language chosen in the menu are kept
// between starts (QSettings), the geometries saved when the window is closed.

#include "methods/method_dialogs.h"
#include "task/optimization_task.h"
#include "task/run_export.h"
#include "task/run_log.h"
#include "ui/language.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>

#include <set>
#include <string>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTableView;
class QTimer;
class QToolBar;

namespace contourlab {

class convergence_plot;
class map_widget;
class T_compare_form;
class qt_map_view;
class results_model;
class Tcancel_form;

class T_main_form : public QMainWindow {
    Q_OBJECT
public:
    // map_side: the side N of the square map picture, in pixels; 0 means
    // the map view's default (half the primary screen's width).
    explicit T_main_form(int map_side = 0, QWidget* parent = nullptr);
    ~T_main_form() override;

    optimization_task& task() { return *task_; }
    qt_map_view& view() { return *view_; }
    results_model& model() { return *model_; }

    // Commands.
    QAction *file_new_act, *file_open_act, *file_save_act, *file_print_act, *file_exit_act;
    QAction *file_save_table_act, *file_save_picture_act;
    QAction* table_copy_act;  // Ctrl+C in the step table
    QAction *view_results_act, *view_zoom_out_act, *view_zoom_in_act;
    QAction *view_toolbar_act, *view_statusbar_act;
    QAction* function_parameters_act;
    QAction *graph_area_act, *graph_grid_act, *graph_levels_act, *graph_dispose_act, *graph_draw_act;
    QAction* method_parameters_act;
    QAction *action_set_point_act, *action_mistake_act, *action_step_act, *action_auto_act,
        *action_complete_act, *action_restart_act, *action_set_current_point_act, *action_compare_act;
    QAction* help_about_act;
    QList<QAction*> function_items, method_items;  // catalogue items, tag = index
    QList<QAction*> language_items;                // Russian, English

    // Controls.
    QToolBar* _main_toolbar;
    QComboBox* function_box;
    QComboBox* method_box;
    QLabel* function_label;
    QLabel* method_label;
    QTableView* _results_grid;
    QScrollArea* _graph_scroll_box;
    map_widget* _graph_image;
    QMenu* _graph_popup_menu;
    QLabel* status_panel;     // panel 0: the status text
    QLabel* counts_panel;     // the evaluations of the run: "F: 123  ∇F: 45  ∇²F: 6"
    QWidget* function_panel;  // panel 1: the formula picture
    QLabel* mouse_panel;      // panel 2: the mouse readout
    QTimer* action_timer;
    QDockWidget* convergence_dock;
    convergence_plot* convergence;

    // The run's log behind the convergence plot.
    const run_log& log() const { return log_; }
    // The rows of the run in full precision, as a saved table holds them.
    const run_rows& rows() const { return rows_; }
    // The comparison window (null before the first comparison).
    T_compare_form* compare_form() const { return compare_form_; }

    // The formula picture shown in the status bar (null when no function).
    const QImage& function_picture() const { return function_picture_; }

public slots:
    void file_new();
    void function_changed(int index);
    void method_changed(int index);
    void method_parameters();
    void function_parameters_change();
    void graph_draw();
    void graph_area_size_change();
    void graph_grid_size_change();
    void graph_surface_density();
    void graph_dispose();
    void action_mistake();
    void action_set_point();
    void action_set_current_point();
    void action_step();
    void action_auto_on();
    void action_complete();
    void action_restart();
    void action_auto_step();
    void action_compare();
    // The step table as CSV, the map as PNG or SVG, in a file the student
    // chooses; the selected cells onto the clipboard.
    void file_save_table();
    void file_save_picture();
    void table_copy();
    // Makes the method of a catalogue index the current one, restarting a
    // run that has steps (the method cannot change during a run).
    void take_method(int index);
    void view_zoom_out();
    void view_zoom_in();
    void _help_about();
    void _graph_mouse_move(int x, int y);
    // Applies the availability rules and the status text; also called
    // between the batches of a complete run.
    void update_controls();
    // Remembers the language for the next start and says so.
    void choose_language(language lang);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void create_actions();
    void create_menus();
    void create_tool_bar();
    void create_central();
    void create_status_bar();
    void create_dock();
    // The log follows the table, the plot the log; cheap when nothing changed.
    void sync_plot();
    void write_setting_captions();
    void show_changes();
    void sync_table();
    void fit_columns();
    void _resize_graph_image();
    void zoom_to(int zoom);
    int graph_side() const;
    // The middle of the view at these scroll positions, as a share of the map's side.
    void remember_centre(int x, int y);
    void keep_centre();
    void set_start_point(long double x1, long double x2);

    int scaled(int pixels) const { return int(pixels * layout_scale_); }

    class message_sink;
    double layout_scale_;
    std::unique_ptr<qt_map_view> view_;
    std::unique_ptr<message_sink> messages_;
    std::unique_ptr<optimization_task> task_;
    std::unique_ptr<method_dialogs> method_dialogs_;
    std::unique_ptr<Tcancel_form> cancel_form_;  // while the map is computed
    results_model* model_ = nullptr;             // owned by the window (Qt parent)
    QImage function_picture_;
    run_log log_;
    run_rows rows_;
    T_compare_form* compare_form_ = nullptr;  // owned by the window (Qt parent)
    QElapsedTimer since_refresh_;             // the last refresh of a complete run
    QActionGroup *function_group_, *method_group_;
    int mouse_x_ = 0, mouse_y_ = 0;           // last mouse position over the map
    double centre_x_ = 0.5, centre_y_ = 0.5;  // the map's point in the middle of the view
    bool busy_ = false;                       // the map is being computed
    QString shown_status_;
    evaluation_counts shown_counts_{~0ull, 0, 0};
    int measured_rows_ = 1;                     // table rows whose widths fit_columns has seen
    std::size_t longest_[6] = {};               // the longest text seen in each column
    std::set<std::string> measured_shapes_[6];  // shapes of those texts measured
};

}  // namespace contourlab
