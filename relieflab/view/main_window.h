#pragma once
// main_window, the main window: the OpenGL scene, a tool bar with the function
// and method choices and the run controls, the step table on the right, the
// timing line, the status bar and the main menu.
//
// Commands: build the surface of the chosen function; run the chosen
// method from the start point into the iteration log (timed and counted);
// step through the log (each step re-runs the method and shows one step
// more) or show it whole; restart the playback; switch between the
// perspective and the flat view; open the problem dialogs; compare all
// thirteen methods from the start point in a window of their own. The
// commands are one table (main_window_commands.cpp, built by
// command_table.h); which of them can be given the window's session says.
// A dock below the view plots how the logged run converged, with a marker
// at the playback position. Mouse and keypad turn the scene
// (main_window_input.cpp), the right button picks the start point on the
// surface, and moving the pointer shows the surface point under it in the
// status bar.
//
// Each window works on a session of its own: two windows share nothing.

#include <QMainWindow>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/session.h"
#include "view/language.h"
#include "view/view_state.h"

class QAction;
class QComboBox;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QTableView;
class QToolBar;

namespace relieflab {

class command_table;
struct command_entry;
class comparison_window;
class convergence_plot;
class scene_view;
class step_table_model;
class about_box;
class coefficients_dialog;
class constraints_dialog;
class tolerance_dialog;
class line_search_dialog;
class start_point_dialog;
class method_settings_dialog;

class main_window final : public QMainWindow {
    Q_OBJECT
public:
    // A window with a session of its own in the start state; creates the
    // dialogs, each once for the life of the window.
    main_window();
    ~main_window() override;

    // The commands.
    void build_surface();         // build the surface of the chosen function
    void run_method();            // run the chosen method and show its whole log
    void step_forward();          // start / step
    void restart();               // back to the start of the log shown
    void toggle_view();           // 2-D / 3-D
    void toggle_wireframe();      // faces filled / as outlines (the space bar)
    void ask_start_point();       // start point dialog
    void edit_constraints();      // constraints dialog
    void edit_coefficients();     // coefficients dialog
    void edit_tolerance();        // tolerance dialog
    void edit_line_search();      // line search dialog
    void edit_method_settings();  // the chosen method's own settings
    void show_about();            // about box
    // The help at the page of what the window shows: the chosen method's,
    // else the built function's, else the contents (F1, Помощь > Справка).
    void show_context_help();
    void compare_methods();                          // compare all thirteen methods from the start point
    void save_table();                               // the iteration log to a CSV file
    void save_picture();                             // the scene's current frame to a PNG file
    void choose_function(function_kind function);    // the "Функции" items: select and build
    void choose_method_and_run(method_kind method);  // the methods menu items: select and run
    void choose_language(language chosen);           // kept for the next start, which shows it

    // Mouse and keyboard, in scene pixels and virtual key codes (27 Escape,
    // 97..105 the keypad digits 1..9, 107 and 109 the keypad's + and -, 187
    // and 189 those of the main keyboard). A left or middle drag turns the
    // scene by the pointer's movement; the keypad digits turn it by
    // rotation_step degrees, 5 resets the view; + and - and the wheel zoom
    // about the centre; the right button picks the start point on the
    // surface.
    void mouse_pressed(Qt::MouseButton button, int x, int y);
    void mouse_moved(int x, int y);
    void mouse_released();
    void key_pressed(int key);
    // A wheel turn in eighths of a degree (120 per notch), away from the user
    // positive.
    void wheel_turned(int angle_delta);

    // Takes the window's place and that of the comparison window from the
    // settings, and keeps them there when they close (the program does this;
    // a window made without it leaves the settings alone).
    void remember_between_starts();

    // The problem or the log may have changed: drops a log that no longer
    // belongs to the problem, brings the start row, the step table, the
    // counters, the notice and the commands up to date and redraws the frame.
    void repaint();
    // Makes (x1, x2) the start point of the next run (start row and marker).
    void set_start_point(double x1, double x2);

    // Read access for the tests and the screenshot script.
    const view_state& state() const { return state_; }
    // The session the window works on; tests may set its problem up.
    relieflab::session& session() { return session_; }
    const relieflab::session& session() const { return session_; }
    scene_view* scene() const { return scene_; }
    QTableView* step_view() const { return step_view_; }
    step_table_model* table() const { return table_.get(); }
    QComboBox* function_box() const { return function_box_; }
    QComboBox* method_box() const { return method_box_; }
    // The number of steps in the log shown, and the playback position.
    QLabel* log_steps_label() const { return log_steps_label_; }
    QLabel* position_label() const { return position_label_; }
    // The timing of the run shown.
    QLabel* timing_label() const { return timing_label_; }
    // The evaluations of F, its gradient and its Hessian of the run shown,
    // beside its timing.
    QLabel* counts_label() const { return counts_label_; }
    comparison_window* comparison() const { return comparison_.get(); }
    convergence_plot* plot() const { return plot_; }
    QDockWidget* plot_dock() const { return plot_dock_; }
    QString status_text() const;
    // What the status bar says about the last command (a step limit, ignored
    // constraints, a command that needs a function or a method); empty when
    // there is nothing to say.
    QString notice_text() const;
    const QString& formula_text() const { return formula_text_; }
    // The action whose text is `text` (a menu of the menu bar by its title).
    QAction* action(const QString& text) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The parts of the window (main_window_layout.cpp).
    QWidget* make_central_widget();
    QTableView* make_step_view();
    QWidget* make_run_line();
    void make_plot_dock();
    void make_status_bar();
    void make_menus_and_tool_bar();
    // The tool bar's own widgets: the lists, their labels and the counters.
    void make_tool_bar_widgets();
    // The table of the window's commands (main_window_commands.cpp).
    std::vector<command_entry> commands();
    void set_status_text(const QString& text);
    void focus_scene();
    static int virtual_key(const QKeyEvent& event);
    // Runs the chosen method from the start point into the log, timed: the
    // log's last record; nothing (and a notice) when there is no function or
    // no method to run.
    std::optional<std::int32_t> run_chosen_method();
    // Shows the last listed row of the step table after a run.
    void show_last_row();
    // Brings the convergence plot up to date with the log and the playback
    // position.
    void update_plot();
    // The method the student takes from the comparison: chosen and run.
    void take_method(method_kind method);
    // Runs a problem dialog modally, then shows what changed.
    void edit_problem(QDialog& dialog);

    relieflab::session session_;
    run_hooks hooks_;  // the singular matrix is told in a message box
    view_state state_;
    QString notice_;
    int table_generation_ = 0;  // counts the logs and start points listed
    int fitted_generation_ = -1;
    int fitted_rows_ = -1;
    eval_counts run_counts_;         // of the last run the window made
    bool plotted_log_ = false;       // the plot shows a log ...
    run_settings plotted_settings_;  // ... of these settings
    QString formula_text_;
    bool rotate_drag_ = false;  // a left or middle button is held on the scene
    int last_pointer_x_ = 0;    // pointer position of the last rotation step
    int last_pointer_y_ = 0;
    static constexpr int rotation_step = 3;

    // Widgets are owned by Qt's parent chain; these pointers do not own.
    scene_view* scene_ = nullptr;
    QToolBar* tool_bar_ = nullptr;
    QTableView* step_view_ = nullptr;
    QLabel* function_label_ = nullptr;
    QComboBox* function_box_ = nullptr;
    QLabel* method_label_ = nullptr;
    QComboBox* method_box_ = nullptr;
    QLabel* log_steps_caption_ = nullptr;
    QLabel* log_steps_label_ = nullptr;
    QLabel* position_caption_ = nullptr;
    QLabel* position_label_ = nullptr;
    QLabel* timing_label_ = nullptr;
    QLabel* counts_label_ = nullptr;
    convergence_plot* plot_ = nullptr;
    QDockWidget* plot_dock_ = nullptr;
    QLabel* status_label_ = nullptr;
    QLabel* notice_label_ = nullptr;
    bool remember_ = false;           // places are kept in the settings
    bool comparison_placed_ = false;  // the comparison window's place is restored
    std::unique_ptr<step_table_model> table_;
    std::unique_ptr<command_table> commands_;

    std::unique_ptr<line_search_dialog> line_search_dialog_;
    std::unique_ptr<coefficients_dialog> coefficients_dialog_;
    std::unique_ptr<tolerance_dialog> tolerance_dialog_;
    std::unique_ptr<constraints_dialog> constraints_dialog_;
    std::unique_ptr<start_point_dialog> start_point_dialog_;
    std::unique_ptr<method_settings_dialog> method_settings_dialog_;
    std::unique_ptr<about_box> about_;
    std::unique_ptr<comparison_window> comparison_;
};

}  // namespace relieflab
