/*
 * Serves the grid's cells to the view. The row and column counts belong to the model and start at
 * 5 by 5, while each read asks the grid for the text and for whether a cell is fixed. The grid
 * changes the counts through SetRowCount and SetColCount, which wrap each change in the begin and
 * end calls the view needs. It reports new text or new fixed areas through CellChanged and
 * FlagsChanged, which only emit dataChanged.
 */
#include "controls/ZolGridModel.h"

#include <algorithm>

#include "controls/ZolGeneralGrid.h"

tZolGridModel::tZolGridModel(TZolGeneralGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

// Only the invisible root has rows and columns, which keeps the model a flat table.
int tZolGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int tZolGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant tZolGridModel::data(const QModelIndex& index, int role) const {
  // Only the display role answers; every other role gets an empty value, so the view falls back to
  // its defaults.
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return grid_->GetCellText(index.column(), index.row());
}

Qt::ItemFlags tZolGridModel::flags(const QModelIndex& index) const {
  // Fixed cells get no flags at all, so the view can neither select nor enable them.
  if (!index.isValid() || grid_->IsFixedCell(index.column(), index.row())) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void tZolGridModel::SetRowCount(int count) {
  // A negative count is read as 0. Going from 5 rows to 3 removes rows 3 to 4, and going to 7
  // inserts rows 5 to 6.
  count = std::max(count, 0);
  if (count > rows_) {
    beginInsertRows({}, rows_, count - 1);
    rows_ = count;
    endInsertRows();
  } else if (count < rows_) {
    beginRemoveRows({}, count, rows_ - 1);
    rows_ = count;
    endRemoveRows();
  }
}

void tZolGridModel::SetColCount(int count) {
  count = std::max(count, 0);
  if (count > cols_) {
    beginInsertColumns({}, cols_, count - 1);
    cols_ = count;
    endInsertColumns();
  } else if (count < cols_) {
    beginRemoveColumns({}, count, cols_ - 1);
    cols_ = count;
    endRemoveColumns();
  }
}

void tZolGridModel::FlagsChanged() {
  // An empty model has no cell to name, so nothing is emitted.
  if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

void tZolGridModel::CellChanged(int col, int row) {
  // A cell outside the counts is ignored rather than turned into an invalid index.
  if (row >= 0 && row < rows_ && col >= 0 && col < cols_) emit dataChanged(index(row, col), index(row, col));
}
