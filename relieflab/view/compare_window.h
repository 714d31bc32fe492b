#pragma once
// The comparison window: all seven methods run from the current start point
// on the current problem, one row each (steps, evaluations of F, its
// gradient and its Hessian, final point, value, gradient norm, distance to
// the nearest known minimum, how the run ended, time). A method can be taken
// from the table into the main window, which then runs it.
//
// The runs go one per turn of the event loop, so the windows stay
// responsive and the comparison can be stopped between runs; after each run
// the iteration log is put back as it was (SavedLog), so the main window's
// log, table, path and plot never see the comparison. A change of the
// problem while it runs stops it: the rest would belong to another problem.

#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

#include "numeric/compare.h"
#include "numeric/known_minima.h"
#include "numeric/playback.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace relieflab {

class CompareTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Method,
        Steps,
        Values,
        Gradients,
        Hessians,
        X1,
        X2,
        F,
        GradNorm,
        Distance,
        Ended,
        Time,
        Columns
    };

    explicit CompareTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void Clear();
    void Append(const MethodResult& row);
    const std::vector<MethodResult>& Rows() const { return rows_; }

    // What the cells say, in the user's locale.
    QString CellText(int row, int column) const;
    static QString EndedText(const MethodResult& row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<MethodResult> rows_;
    bool minimum_known_ = false;
};

class CompareWindow final : public QDialog {
    Q_OBJECT
public:
    explicit CompareWindow(QWidget* parent = nullptr);

    // Compares the seven methods from `start` on the problem as it is now
    // (a comparison still running is stopped first).
    void Start(const TVector& start);
    // Stops after the run in progress; the rows so far stay.
    void Stop();
    bool Running() const { return running_; }

    const CompareTableModel& Model() const { return model_; }
    QTableView* Table() const { return table_; }
    QLabel* Caption() const { return caption_; }
    QLabel* Status() const { return status_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* TakeButton() const { return take_; }
    QPushButton* SaveTableButton() const { return save_table_; }
    QPushButton* SavePictureButton() const { return save_picture_; }

    // The table to a CSV file with a heading that names the problem; the
    // table as the window shows it (with its caption) to a PNG file.
    void SaveTable();
    void SavePicture();

signals:
    // The student takes this method (0..6) into the main window.
    void MethodTaken(int method);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RunNext();
    void End(const QString& status);
    void UpdateButtons();
    void TakeSelected();
    // The name the save dialogs suggest, without its extension.
    QString FileStem() const;
    void FitColumns();

    CompareTableModel model_;
    RunSettings settings_;  // of the problem being compared
    KnownMinima minima_;
    TVector start_;
    int next_ = 0;  // the method that runs next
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
};

}  // namespace relieflab
