#pragma once
// The step table in the main window: a table view over the task's
// results_table. After each command sync() shows the rows the table gained,
// widens the step and number columns to the widest text they show, so that
// none is cut, and scrolls to the current row; when the table goes back to
// its start row (a new run) the columns return to their first widths and
// fit the new run's texts. The progress measure's column stands before the
// note. Ctrl+C puts the selected cells onto the clipboard.

#include <QTableView>

#include <array>
#include <cstddef>
#include <memory>
#include <set>
#include <string>

namespace contourlab {

class results_model;
class results_table;

class results_view : public QTableView {
    Q_OBJECT
public:
    static constexpr int column_count = 7;  // results_table::column_count

    explicit results_view(QWidget* parent = nullptr);
    ~results_view() override;

    // Shows `table` (not owned; it must outlive the view or be forgotten
    // first) with its columns at these widths in pixels; the note column
    // takes what the view has beyond them.
    void show_table(const results_table& table, const std::array<int, column_count>& widths);
    // Lets go of the table.
    void forget_table();
    results_model& model() const { return *model_; }

    // The view in step with the table.
    void sync();
    // The selected cells as the table shows them, rows by line feeds and
    // cells by tabs, over the rectangle that holds the selection (cells in
    // it that are not selected stay empty), so that a spreadsheet takes
    // them as they are.
    void copy_selection() const;

private:
    // A text is measured only when it is at least as long as the longest
    // one so far and of a shape not measured yet, which keeps a complete
    // run from measuring every row.
    void fit_columns();

    const results_table* table_ = nullptr;  // not owned
    std::unique_ptr<results_model> model_;
    std::array<int, column_count> first_widths_{};     // as show_table set them
    int measured_rows_ = 1;                            // table rows whose widths fit_columns has seen
    std::array<std::size_t, column_count> longest_{};  // the longest text seen in each column
    std::array<std::set<std::string>, column_count> measured_shapes_;  // shapes of those texts measured
};

}  // namespace contourlab
