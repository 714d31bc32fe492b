#pragma once
// The step table of a run: a grid of texts with six columns. Row 0 holds the
// headings, row 1 the start row, row k + 1 the row of step k, so the row
// count is at least 2 and the number of steps taken is row_count() - 2.
// Appending a row costs O(1) (amortised), so a string-grid model can mirror
// tens of thousands of rows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace contourlab {

class results_table {
public:
    static constexpr int column_count = 6;
    static constexpr int min_rows = 2;

    results_table();

    int row_count() const { return static_cast<int>(rows_.size()); }
    // Rows beyond the new count are dropped; new rows are empty. Counts below
    // min_rows are raised to it.
    void set_row_count(int count);

    // Cell text; an empty text for a cell outside the table.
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
    std::vector<std::array<std::string, column_count>> rows_;
    int current_row_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace contourlab
