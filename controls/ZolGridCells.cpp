/*
 * Looks up, and on request creates, per-cell records by a linear scan of a list sorted by column
 * then row; a new cell goes in where the scan stopped, so the order holds without sorting.
 */
#include "controls/ZolGridCells.h"

size_t tZolGeneralGridCellList::ScanTo(int col, int row) const {
  size_t i = 0;
  while (i < cells_.size() && (cells_[i]->Col < col || (cells_[i]->Col == col && cells_[i]->Row < row))) ++i;
  return i;
}

tZolGeneralGridCell* tZolGeneralGridCellList::FindCell(int col, int row, bool create) {
  const size_t at = ScanTo(col, row);
  if (at < cells_.size() && cells_[at]->Col == col && cells_[at]->Row == row) return cells_[at].get();
  if (!create) return nullptr;
  auto cell = std::make_unique<tZolGeneralGridCell>();
  cell->Col = col;
  cell->Row = row;
  cell->List = this;
  return cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(at), std::move(cell))->get();
}

const tZolGeneralGridCell* tZolGeneralGridCellList::FindCell(int col, int row) const {
  const size_t at = ScanTo(col, row);
  return at < cells_.size() && cells_[at]->Col == col && cells_[at]->Row == row ? cells_[at].get() : nullptr;
}
