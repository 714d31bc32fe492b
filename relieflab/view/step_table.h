#pragma once
// The step table: a heading row, the start point, then the logged steps
// 1..n that the scene draws. The model reads the log and the start point
// directly; only the number of rows is its own, so listing more steps is
// one insertion, not a rewrite.

#include <QAbstractTableModel>

namespace relieflab {

struct ViewState;

class StepTableModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  // `state` is not owned and must outlive the model.
  explicit StepTableModel(const ViewState* state, QObject* parent = nullptr);

  // Rows as the grid counts them, the heading row included (at least 2).
  int GridRowCount() const { return rows_ + 1; }
  // Applies the listing rule of a frame: without the path the table is cut
  // to the heading and start rows; with it, to the steps 1..CurrentStep
  // (CurrentStep 0 keeps the rows as they are).
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void SetRows(int rows);

  const ViewState* state_;  // not owned
  int rows_ = 1;            // start row plus listed steps
};

}  // namespace relieflab
