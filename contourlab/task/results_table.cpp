#include "task/results_table.h"

#include <algorithm>

namespace contourlab {

results_table::results_table() : rows_(min_rows) {}

void results_table::set_row_count(int count) {
    rows_.resize(static_cast<std::size_t>(std::max(count, min_rows)));
    current_row_ = std::min(current_row_, row_count() - 1);
    ++revision_;
}

const std::string& results_table::cell(int column, int row) const {
    static const std::string empty;
    if (column < 0 || column >= column_count || row < 0 || row >= row_count()) return empty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void results_table::set_cell(int column, int row, std::string text) {
    if (column < 0 || column >= column_count || row < 0 || row >= row_count()) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
    ++revision_;
}

void results_table::set_current_row(int row) {
    current_row_ = std::clamp(row, 0, row_count() - 1);
    ++revision_;
}

}  // namespace contourlab
