#include "view/step_table.h"

#include <algorithm>

#include "numeric/step_log.h"
#include "view/number_text.h"
#include "view/view_state.h"

namespace relieflab {

StepTableModel::StepTableModel(const ViewState* state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

void StepTableModel::Refresh() {
  if (!state_->ShowPath) {
    SetRows(1);
  } else if (state_->CurrentStep > 0) {
    SetRows(std::min(state_->CurrentStep, StepLogSize - 1) + 1);
  } else {
    // Same rows; the start row may have changed.
    emit dataChanged(index(0, 0), index(0, 5));
    return;
  }
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, 5));
}

void StepTableModel::SetRows(int rows) {
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
}

int StepTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int StepTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 6;
}

QVariant StepTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const int row = index.row();
  const int col = index.column();
  if (row == 0) {  // the start point; its number cell stays empty
    const TStartDisplay& s = state_->StartDisplay;
    switch (col) {
      case 1: return FixedText(s.X1, 6, 4);
      case 2: return FixedText(s.X2, 6, 4);
      case 3: return FixedText(s.Value, 10, 8);
      default: return {};
    }
  }
  const TStepRecord& r = StepLog[row];
  switch (col) {
    case 0: return QString::number(row);
    case 1: return FixedText(r.X1, 6, 4);
    case 2: return FixedText(r.X2, 6, 4);
    case 3: return FixedText(r.F, 8, 6);
    case 4: return FixedText(r.GradNorm, 8, 6);
    case 5: return QString::fromUtf8(r.Note.data(), qsizetype(r.Note.size()));
    default: return {};
  }
}

QVariant StepTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kHeadings[] = {"N", "x1", "x2", "f(x1,x2)", "-|grad(X)|", "Прим"};
  if (section < 0 || section >= 6) return {};
  return QString::fromUtf8(kHeadings[section]);
}

}  // namespace relieflab
