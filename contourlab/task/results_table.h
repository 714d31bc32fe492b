#pragma once
// The step table of a run: a grid of texts with seven columns (step, x1,
// x2, F, |grad F|, note, and the progress measure the step returned, which
// the run compares with its tolerance). Row 0 holds the
// headings, row 1 the start row, row k + 1 the row of step k, so the row
// count is at least 2 and the number of steps taken is row_count() - 2.
// Appending a row costs O(1) (amortised), so a string-grid model can mirror
// tens of thousands of rows. A headless run that writes its rows out as
// they come keeps only the newest ones (keep_newest_rows), so that the
// table's memory stays bounded however many steps are taken.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace contourlab {

class results_table {
public:
    static constexpr int column_count = 7;
    static constexpr int measure_column = 6;
    static constexpr int min_rows = 2;

    results_table();

    int row_count() const { return static_cast<int>(rows_.size()) + forgotten_; }
    // Rows beyond the new count are dropped; new rows are empty. Counts below
    // min_rows are raised to it.
    void set_row_count(int count);

    // From now on only the texts of the newest `rows` step rows are kept (0:
    // all, the default); older step rows keep their place in the count, but
    // their cells read as empty and writing them is ignored. The headings
    // and the start row are always kept.
    void keep_newest_rows(int rows);

    // Cell text; an empty text for a cell outside the table or forgotten.
    const std::string& cell(int column, int row) const;
    // Writes a cell; a cell outside the table is ignored.
    void set_cell(int column, int row, std::string text);

    // The row the window scrolls to (the newest step row).
    int current_row() const { return current_row_; }
    void set_current_row(int row);

    // Grows by one on every change, so a view can tell cheaply whether it
    // must refresh.
    std::uint64_t revision() const { return revision_; }

private:
    // True for a step row whose texts were given up.
    bool forgotten(int row) const { return row >= min_rows && row < min_rows + forgotten_; }
    // Gives up the oldest step rows beyond the number kept.
    void forget_old_rows();

    // Rows 0 and 1, then the step rows from row min_rows + forgotten_ on.
    std::deque<std::array<std::string, column_count>> rows_;
    int forgotten_ = 0;
    int kept_ = 0;
    int current_row_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace contourlab
