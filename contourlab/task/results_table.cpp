/*
 * Stores the step table's texts in a deque that holds rows 0 and 1 and then only the step rows
 * still kept; forgotten_ counts the step rows dropped from its front, which row_count still
 * includes, and every change bumps revision_.
 */
#include "task/results_table.h"

#include <algorithm>

namespace contourlab {

results_table::results_table() : rows_(min_rows) {}

void results_table::set_row_count(int count) {
    count = std::max(count, min_rows);
    // When the new count leaves no held step row, the deque keeps just rows 0 and 1 and forgotten_
    // shrinks to match: count 5 with forgotten_ 10 gives forgotten_ 3.
    if (count <= min_rows + forgotten_) {
        rows_.resize(min_rows);
        forgotten_ = count - min_rows;
    } else {
        rows_.resize(static_cast<std::size_t>(count - forgotten_));
        forget_old_rows();
    }
    current_row_ = std::min(current_row_, row_count() - 1);
    ++revision_;
}

void results_table::keep_newest_rows(int rows) {
    kept_ = std::max(rows, 0);
    forget_old_rows();
}

void results_table::forget_old_rows() {
    if (kept_ == 0) return;
    // The rows at the front of a deque go at constant cost.
    const auto step_rows = static_cast<int>(rows_.size()) - min_rows;
    if (step_rows <= kept_) return;
    const int excess = step_rows - kept_;
    rows_.erase(rows_.begin() + min_rows, rows_.begin() + min_rows + excess);
    forgotten_ += excess;
}

const std::string& results_table::cell(int column, int row) const {
    static const std::string empty;
    if (column < 0 || column >= column_count || row < 0 || row >= row_count() || forgotten(row)) return empty;
    // Row r ≥ 2 sits at deque index r - forgotten_.
    const int at = row < min_rows ? row : row - forgotten_;
    return rows_[static_cast<std::size_t>(at)][static_cast<std::size_t>(column)];
}

void results_table::set_cell(int column, int row, std::string text) {
    if (column < 0 || column >= column_count || row < 0 || row >= row_count() || forgotten(row)) return;
    const int at = row < min_rows ? row : row - forgotten_;
    rows_[static_cast<std::size_t>(at)][static_cast<std::size_t>(column)] = std::move(text);
    ++revision_;
}

void results_table::set_current_row(int row) {
    current_row_ = std::clamp(row, 0, row_count() - 1);
    ++revision_;
}

}  // namespace contourlab
