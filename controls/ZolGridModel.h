// The table model behind TZolGeneralGrid: its row and column counts, and its cells as the grid
// keeps them (display text, and flags that keep the fixed rows and columns out of selection).
// The grid is the only writer; the model only tells the view what changed.
#pragma once

#include <QAbstractTableModel>

class TZolGeneralGrid;

class tZolGridModel : public QAbstractTableModel {
 public:
  explicit tZolGridModel(TZolGeneralGrid* grid);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void SetRowCount(int count);
  void SetColCount(int count);
  /// The fixed rows or columns changed: every cell's flags may have.
  void FlagsChanged();
  void CellChanged(int col, int row);

 private:
  TZolGeneralGrid* grid_;
  int rows_ = 5;
  int cols_ = 5;
};
