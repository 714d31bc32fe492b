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
// seven methods from the start point in a window of their own. A dock below
// the view plots how the logged run converged, with a marker at the
// playback position. Mouse and keypad turn the scene,
// the right button picks the start point on the surface, and moving the
// pointer shows the surface point under it in the status bar.

#include <QMainWindow>
#include <QPoint>
#include <cstdint>
#include <memory>

#include <optional>

#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/session.h"
#include "view/language.h"
#include "view/view_state.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace relieflab {

class compare_window;
class convergence_plot;
class scene_view;
class step_table_model;
class about_box;
class coefficients_dialog;
class constraints_dialog;
class tolerance_dialog;
class line_search_dialog;
class start_point_dialog;

class main_window final : public QMainWindow {
    Q_OBJECT
public:
    // A window with a session of its own in the start state; creates the
    // dialogs, each once for the life of the window.
    main_window();
    ~main_window() override;

    // Commands, named after the controls that carry them.
    void button1_click();                   // build the surface of the chosen function
    void button2_click();                   // run the chosen method and show its whole log
    void button3_click();                   // constraints dialog
    void n17_click();                       // start point dialog
    void speed_button4_click();             // automatic run: the whole log at once
    void speed_button5_click();             // start / step
    void speed_button6_click();             // restart the playback
    void speed_button7_click();             // 2-D / 3-D
    void coefficients_click();              // coefficients dialog
    void tolerance_click();                 // tolerance dialog
    void line_search_click();               // line search dialog
    void about_click();                     // about box
    void compare_click();                   // compare all seven methods from the start point
    void save_table_click();                // the iteration log to a CSV file
    void save_picture_click();              // the scene's current frame to a PNG file
    void choose_function(int index);        // the "Функции" items: select and build
    void choose_method_and_run(int index);  // the methods menu items: select and run

    // Mouse and keyboard, in scene pixels and virtual key codes (27 Escape,
    // 97..105 the keypad digits 1..9, 107 and 109 the keypad's + and -, 187
    // and 189 those of the main keyboard). A left or middle drag turns the
    // scene by the pointer's movement; the keypad digits turn it by
    // rotation_step degrees, 5 resets the view; + and - and the wheel zoom
    // about the centre; the right button picks the start point on the
    // surface.
    void form_mouse_down(Qt::MouseButton button, int x, int y);
    void form_mouse_move(int x, int y);
    void form_mouse_up();
    void form_key_down(int key);
    // A wheel turn in eighths of a degree (120 per notch), away from the user
    // positive.
    void form_wheel(int angle_delta);

    // Takes the window's place and that of the comparison window from the
    // settings, and keeps them there when they close (the program does this;
    // a window made without it leaves the settings alone).
    void remember_between_starts();
    // The language items (Russian, English): the choice is kept for the next
    // start, which shows it.
    void choose_language(language language);

    // The problem or the log may have changed: drops a log that no longer
    // belongs to the problem, brings the start row, the step table, the
    // counters and the notice up to date and redraws the frame.
    void repaint();
    // Makes (x1, x2) the start point of the next run (start row and marker).
    void set_start_point(double x1, double x2);

    // Read access for the tests and the screenshot script.
    const view_state& state() const { return state_; }
    // The session the window works on; tests may set its problem up.
    relieflab::session& session() { return session_; }
    const relieflab::session& session() const { return session_; }
    scene_view* scene() const { return scene_; }
    QTableView* s_g1() const { return sg1_; }
    step_table_model* table() const { return table_.get(); }
    QComboBox* combo_box1() const { return combo_function_; }
    QComboBox* combo_box2() const { return combo_method_; }
    QCheckBox* check_box1() const { return check_wireframe_; }
    QLabel* label4() const { return label4_; }
    QLabel* label7() const { return label7_; }
    QLabel* panel3() const { return panel3_; }
    // The evaluations of F, its gradient and its Hessian of the run shown,
    // beside its timing.
    QLabel* counts_label() const { return counts_label_; }
    compare_window* comparison() const { return compare_.get(); }
    convergence_plot* plot() const { return plot_; }
    QDockWidget* plot_dock() const { return plot_dock_; }
    QString status_text() const;
    // What the status bar says about the last command (a step limit, ignored
    // constraints, a command that needs a function or a method); empty when
    // there is nothing to say.
    QString notice_text() const;
    const QString& formula_text() const { return formula_text_; }
    QAction* action(const QString& text) const;
    coefficients_dialog* koef_dialog() const { return koef_.get(); }
    constraints_dialog* ogr_dialog() const { return ogr_.get(); }
    tolerance_dialog* wwod_dialog() const { return wwod_.get(); }
    line_search_dialog* oomin_dialog() const { return oomin_.get(); }
    start_point_dialog* nx0_dialog() const { return nx0_.get(); }
    about_box* about_dialog() const { return about_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_menus();
    QWidget* build_tool_bar();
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
    QTableView* sg1_ = nullptr;
    QComboBox* combo_function_ = nullptr;
    QComboBox* combo_method_ = nullptr;
    QCheckBox* check_wireframe_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* panel3_ = nullptr;
    QLabel* counts_label_ = nullptr;
    QAction* compare_action_ = nullptr;
    QAction* save_table_action_ = nullptr;
    convergence_plot* plot_ = nullptr;
    QDockWidget* plot_dock_ = nullptr;
    QLabel* status_label_ = nullptr;
    QLabel* notice_label_ = nullptr;
    QAction* view_toggle_ = nullptr;
    QAction* russian_ = nullptr;
    QAction* english_ = nullptr;
    bool remember_ = false;        // places are kept in the settings
    bool compare_placed_ = false;  // the comparison window's place is restored
    std::unique_ptr<step_table_model> table_;

    std::unique_ptr<line_search_dialog> oomin_;
    std::unique_ptr<coefficients_dialog> koef_;
    std::unique_ptr<tolerance_dialog> wwod_;
    std::unique_ptr<constraints_dialog> ogr_;
    std::unique_ptr<start_point_dialog> nx0_;
    std::unique_ptr<about_box> about_;
    std::unique_ptr<compare_window> compare_;
};

}  // namespace relieflab
