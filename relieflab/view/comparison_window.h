#pragma once
// The comparison window: all thirteen methods run from the session's start
// point on its problem, one row each (steps, evaluations of F, its gradient
// and its Hessian, final point, value, gradient norm, distance to the
// nearest known minimum, how the run ended, time), and below the table the
// curves of lg |grad f| against the step of every run (comparison_plot.h),
// the step axis to the longest run with "Все шаги". A method can be taken
// from the table into the main window, which then runs it. A row's context
// menu (right button) opens its method's help page or takes it; F1 opens
// the selected row's page (the comparison's page with none selected), as
// the main window sets up.
//
// The runs go one per turn of the event loop, so the windows stay
// responsive and the comparison can be stopped between runs. They run into
// a log of the comparison's own, so the main window's log, table, path and
// plot never see the comparison. A change of the problem while it runs
// stops it: the rest would belong to another problem.

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "numeric/compare.h"
#include "numeric/known_minima.h"
#include "numeric/runs.h"
#include "numeric/session.h"
#include "numeric/step_log.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

namespace relieflab {

class comparison_plot;

class comparison_table_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column {
        method,
        steps,
        values,
        gradients,
        hessians,
        x1,
        x2,
        f,
        grad_norm,
        distance,
        ended,
        time,
        columns
    };

    explicit comparison_table_model(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // No rows; the distances of the coming rows are shown when `minimum_known`.
    void clear(bool minimum_known);
    void append(const method_result& row);
    const std::vector<method_result>& rows() const { return rows_; }

    // What the cells say, in the user's locale.
    QString cell_text(int row, int column) const;
    static QString ended_text(const method_result& row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<method_result> rows_;
    bool minimum_known_ = false;
};

class comparison_window final : public QDialog {
    Q_OBJECT
public:
    // Compares on `session` (not owned; it must outlive the window).
    explicit comparison_window(const session& session, QWidget* parent = nullptr);
    ~comparison_window() override;

    // Compares the thirteen methods from the session's start point on its
    // problem as it is now (a comparison still running is stopped first).
    void start();
    // Stops after the run in progress; the rows so far stay.
    void stop();
    bool running() const { return running_; }

    const comparison_table_model& model() const { return model_; }
    QTableView* table() const { return table_; }
    QLabel* caption() const { return caption_; }
    QLabel* status() const { return status_; }
    QPushButton* stop_button() const { return stop_; }
    QPushButton* take_button() const { return take_; }
    QPushButton* save_table_button() const { return save_table_; }
    QPushButton* save_picture_button() const { return save_picture_; }
    comparison_plot* plot() const { return plot_; }
    QCheckBox* all_steps_box() const { return all_steps_; }
    // The list of the curves' strokes and names beside the plot.
    QWidget* legend() const { return legend_; }
    // A row's context menu, its help item and its item that takes the method.
    QMenu* row_menu() const { return row_menu_; }
    QAction* method_help_action() const { return method_help_; }
    QAction* take_action() const { return take_action_; }
    // The method of the selected row, if a row is selected.
    std::optional<method_kind> selected_method() const;
    // The help page of the selected row's method (of the comparison with none).
    void show_method_help();

    // The table to a CSV file with a heading that names the problem; the
    // table as the window shows it (with its caption) to a PNG file.
    void save_table();
    void save_picture();

signals:
    // The student takes this method into the main window.
    void method_taken(relieflab::method_kind method);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void run_next();
    void end(const QString& status);
    void update_buttons();
    void take_selected();
    // The name the save dialogs suggest, without its extension.
    QString file_stem() const;
    void fit_columns();

    const session& session_;  // not owned
    comparison_table_model model_;
    run_settings settings_;  // of the problem being compared
    known_minima minima_;
    std::unique_ptr<step_log> log_;  // the runs' own log, made at the first comparison
    int next_ = 0;                   // the method that runs next
    bool running_ = false;
    double seconds_ = 0;  // the runs so far
    // Owned by Qt's parent chain.
    QLabel* caption_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* take_ = nullptr;
    QPushButton* save_table_ = nullptr;
    QPushButton* save_picture_ = nullptr;
    comparison_plot* plot_ = nullptr;
    QCheckBox* all_steps_ = nullptr;
    QWidget* legend_ = nullptr;
    QMenu* row_menu_ = nullptr;
    QAction* method_help_ = nullptr;
    QAction* take_action_ = nullptr;
};

}  // namespace relieflab
