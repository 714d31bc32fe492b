#pragma once
// TfrmGl, the main window: the OpenGL scene, a tool bar with the function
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

#include "numeric/playback.h"
#include "numeric/problem.h"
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

class CompareWindow;
class ConvergencePlot;
class SceneView;
class StepTableModel;
class TAboutBox;
class TFKoef;
class TFOgr;
class TFWwod;
class TFoomin;
class Tfnx0;

class TfrmGl final : public QMainWindow {
    Q_OBJECT
public:
    // Sets the start state of the problem and the view, then creates the
    // dialogs, each once for the life of the window.
    TfrmGl();
    ~TfrmGl() override;

    // Commands, named after the controls that carry them.
    void Button1Click();                 // build the surface of the chosen function
    void Button2Click();                 // run the chosen method and show its whole log
    void Button3Click();                 // constraints dialog
    void N17Click();                     // start point dialog
    void SpeedButton4Click();            // automatic run: the whole log at once
    void SpeedButton5Click();            // start / step
    void SpeedButton6Click();            // restart the playback
    void SpeedButton7Click();            // 2-D / 3-D
    void CoefficientsClick();            // coefficients dialog
    void ToleranceClick();               // tolerance dialog
    void LineSearchClick();              // line search dialog
    void AboutClick();                   // about box
    void CompareClick();                 // compare all seven methods from the start point
    void SaveTableClick();               // the iteration log to a CSV file
    void SavePictureClick();             // the scene's current frame to a PNG file
    void ChooseFunction(int index);      // the "Функции" items: select and build
    void ChooseMethodAndRun(int index);  // the methods menu items: select and run

    // Mouse and keyboard, in scene pixels and virtual key codes (27 Escape,
    // 97..105 the keypad digits 1..9, 107 and 109 the keypad's + and -, 187
    // and 189 those of the main keyboard). A left or middle drag turns the
    // scene by the pointer's movement; the keypad digits turn it by
    // kRotationStep degrees, 5 resets the view; + and - and the wheel zoom
    // about the centre; the right button picks the start point on the
    // surface.
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp();
    void FormKeyDown(int key);
    // A wheel turn in eighths of a degree (120 per notch), away from the user
    // positive.
    void FormWheel(int angle_delta);

    // Takes the window's place and that of the comparison window from the
    // settings, and keeps them there when they close (the program does this;
    // a window made without it leaves the settings alone).
    void RememberBetweenStarts();
    // The language items (Russian, English): the choice is kept for the next
    // start, which shows it.
    void ChooseLanguage(Language language);

    // The problem or the log may have changed: drops a log that no longer
    // belongs to the problem, brings the start row, the step table, the
    // counters and the notice up to date and redraws the frame.
    void Repaint();
    // Makes (x1, x2) the start point of the next run (start row and marker).
    void SetStartPoint(double x1, double x2);

    // Read access for the tests and the screenshot script.
    const ViewState& State() const { return state_; }
    SceneView* Scene() const { return scene_; }
    QTableView* SG1() const { return sg1_; }
    StepTableModel* Table() const { return table_.get(); }
    QComboBox* ComboBox1() const { return combo_function_; }
    QComboBox* ComboBox2() const { return combo_method_; }
    QCheckBox* CheckBox1() const { return check_wireframe_; }
    QLabel* Label4() const { return label4_; }
    QLabel* Label7() const { return label7_; }
    QLabel* Panel3() const { return panel3_; }
    // The evaluations of F, its gradient and its Hessian of the run shown,
    // beside its timing.
    QLabel* CountsLabel() const { return counts_label_; }
    CompareWindow* Comparison() const { return compare_.get(); }
    ConvergencePlot* Plot() const { return plot_; }
    QDockWidget* PlotDock() const { return plot_dock_; }
    QString StatusText() const;
    // What the status bar says about the last command (a step limit, ignored
    // constraints, a command that needs a function or a method); empty when
    // there is nothing to say.
    QString NoticeText() const;
    const QString& FormulaText() const { return formula_text_; }
    QAction* Action(const QString& text) const;
    TFKoef* KoefDialog() const { return koef_.get(); }
    TFOgr* OgrDialog() const { return ogr_.get(); }
    TFWwod* WwodDialog() const { return wwod_.get(); }
    TFoomin* OominDialog() const { return oomin_.get(); }
    Tfnx0* Nx0Dialog() const { return nx0_.get(); }
    TAboutBox* AboutBox() const { return about_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildToolBar();
    void SetStatusText(const QString& text);
    void FocusScene();
    static int VirtualKey(const QKeyEvent& event);
    // The settings a run of the chosen method would use now.
    RunSettings Settings() const;
    // Runs the chosen method from the start point into the log, timed;
    // false (with a notice) when there is no function or no method to run.
    bool RunChosenMethod();
    // Shows the last listed row of the step table after a run.
    void ShowLastRow();
    // Brings the convergence plot up to date with the log and the playback
    // position.
    void UpdatePlot();
    // The method the student takes from the comparison: chosen and run.
    void TakeMethod(int method);

    ViewState state_;
    Playback playback_;
    QString notice_;
    int table_generation_ = 0;  // counts the logs and start points listed
    int fitted_generation_ = -1;
    int fitted_rows_ = -1;
    TEvalCounts run_counts_;        // of the last run the window made
    bool plotted_log_ = false;      // the plot shows a log ...
    RunSettings plotted_settings_;  // ... of these settings
    QString formula_text_;
    bool rotate_drag_ = false;  // a left or middle button is held on the scene
    int last_pointer_x_ = 0;    // pointer position of the last rotation step
    int last_pointer_y_ = 0;
    static constexpr int kRotationStep = 3;

    // Widgets are owned by Qt's parent chain; these pointers do not own.
    SceneView* scene_ = nullptr;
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
    ConvergencePlot* plot_ = nullptr;
    QDockWidget* plot_dock_ = nullptr;
    QLabel* status_label_ = nullptr;
    QLabel* notice_label_ = nullptr;
    QAction* view_toggle_ = nullptr;
    QAction* russian_ = nullptr;
    QAction* english_ = nullptr;
    bool remember_ = false;        // places are kept in the settings
    bool compare_placed_ = false;  // the comparison window's place is restored
    std::unique_ptr<StepTableModel> table_;

    std::unique_ptr<TFoomin> oomin_;
    std::unique_ptr<TFKoef> koef_;
    std::unique_ptr<TFWwod> wwod_;
    std::unique_ptr<TFOgr> ogr_;
    std::unique_ptr<Tfnx0> nx0_;
    std::unique_ptr<TAboutBox> about_;
    std::unique_ptr<CompareWindow> compare_;
};

}  // namespace relieflab
