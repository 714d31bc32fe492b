#pragma once
// The window of the comparison of the methods: what the comparison ran
// (function, start, tolerance, step limit) and how far it has come, the
// table of the runs of every method, the map with their paths and a legend,
// and the convergence plot of all of them below, of log10 (F - F*) or log10 |grad F|
// as the student chooses. A method is taken into the main window as its
// current method with the button under the table or by a double click on
// its row; a row's context menu (right button) and F1 open the help page
// of its method (F1 with no row selected: the page of the comparison).
//
// run() runs the comparison on the GUI thread: the comparison's progress
// hook shows the progress and lets the application handle its pending
// events, so both windows stay responsive, and the cancel button (or
// closing this window) ends the comparison at once. The rows, paths and
// curves of the methods that finished are shown as each one finishes.

#include "task/map_transform.h"
#include "task/method_comparison.h"

#include <QImage>
#include <QPolygon>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableView;

namespace contourlab {

class comparison_map;
class comparison_model;
class convergence_plot;

class comparison_window : public QWidget {
    Q_OBJECT
public:
    struct request {
        function_kind function = function_kind::quadratic;
        point2 start;
        long double tolerance = 0;
        std::int32_t step_limit = method_comparison::default_step_limit;
        method_comparison::method_factory make_method;  // null: the catalogue's defaults
        QImage map;                                     // the level lines and axes to draw the paths on
        std::vector<QPolygon> lines;  // the same lines as pixel chains, for a vector picture
        map_transform transform;      // world points onto that picture
    };

    // A window of its own (Qt::Window) that the parent owns.
    explicit comparison_window(QWidget* parent = nullptr);
    ~comparison_window() override;

    // Shows the window and runs a comparison, returning when it has ended
    // (done or cancelled). Not re-entrant: does nothing while one runs.
    void run(request r);
    bool running() const { return running_; }
    // Ends a running comparison at its next check.
    void cancel() { cancel_requested_ = true; }
    // The comparison shown (null before the first).
    const method_comparison* comparison() const { return comparison_.get(); }

    QLabel* setup_label;
    QProgressBar* progress;
    QPushButton* cancel_button;
    QTableView* table;
    comparison_model* model;
    comparison_map* map;
    convergence_plot* plot;
    QComboBox* quantity_box;
    QCheckBox* all_steps_box;  // the step axis to the end of the longest run
    QCheckBox* log_steps_box;  // a logarithmic step axis
    QPushButton* take_button;
    QPushButton* save_table_button;    // the table as CSV
    QPushButton* save_picture_button;  // the map with its paths as PNG or SVG
    QMenu* row_menu;                   // a row's context menu
    QAction* method_help_action;       // in it: the help page of the row's method
    QAction* take_action;              // in it: the row's method taken

public slots:
    void save_table();
    void save_picture();
    // The help page of the selected row's method (of the comparison with none).
    void show_method_help();

signals:
    // The student takes this method as the main window's.
    void method_taken(method_kind method);
    // A comparison starts or has ended: what other windows offer changes.
    void running_changed(bool running);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The hook of the comparison: progress, pending events, cancel.
    bool progress_made(const comparison_progress& p);
    // Rows, paths and curves read again.
    void show_results();
    // Widens the window, no further than its screen, until every column of
    // the table is in view.
    void fit_table_width();
    void show_curves();
    void update_buttons();
    void take_selected();
    std::optional<method_kind> selected_method() const;

    std::unique_ptr<method_comparison> comparison_;
    QScrollArea* map_scroll_ = nullptr;  // the map and its legend; owned by the window
    bool running_ = false;
    bool cancel_requested_ = false;
    int shown_finished_ = -1;  // methods finished when the results were last shown
};

}  // namespace contourlab
