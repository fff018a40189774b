// The fixed rows and columns of the general grid stay in place while the other cells scroll
// under them, as titles should: the view paints, hit-tests and scrolls as if the fixed cells
// were a band along its top and left edges.
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include "controls/ZolGeneralGrid.h"

int TZolGeneralGrid::FixedHeight() const {
  int height = 0;
  for (int row = 0; row < std::min(fixedRows_, RowCount()); ++row) height += rowHeight(row);
  return height;
}

int TZolGeneralGrid::FixedWidth() const {
  int width = 0;
  for (int col = 0; col < std::min(fixedCols_, ColCount()); ++col) width += columnWidth(col);
  return width;
}

QRect TZolGeneralGrid::visualRect(const QModelIndex& index) const {
  QRect rect = QTableView::visualRect(index);
  if (!index.isValid()) return rect;
  if (index.row() < fixedRows_) rect.moveTop(rowViewportPosition(index.row()) + verticalOffset());
  if (index.column() < fixedCols_) rect.moveLeft(columnViewportPosition(index.column()) + horizontalOffset());
  return rect;
}

QModelIndex TZolGeneralGrid::indexAt(const QPoint& position) const {
  int row = rowAt(position.y());
  if (position.y() < FixedHeight()) row = rowAt(position.y() - verticalOffset());
  int col = columnAt(position.x());
  if (position.x() < FixedWidth()) col = columnAt(position.x() - horizontalOffset());
  return row < 0 || col < 0 ? QModelIndex() : model()->index(row, col);
}

void TZolGeneralGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  if (!index.isValid() || IsFixedCell(index.column(), index.row())) return;
  const QRect rect = QTableView::visualRect(index);
  if (rect.top() < FixedHeight()) verticalScrollBar()->setValue(verticalScrollBar()->value() - (FixedHeight() - rect.top()));
  if (rect.left() < FixedWidth())
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (FixedWidth() - rect.left()));
}

void TZolGeneralGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (fixedRows_ > 0 || fixedCols_ > 0) viewport()->update();  // the moved pixels held the fixed cells
}

void TZolGeneralGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (verticalOffset() == 0 && horizontalOffset() == 0) return;  // fixed cells are where they belong
  QPainter painter(viewport());
  DrawFixedCells(painter);
}

void TZolGeneralGrid::DrawFixedCells(QPainter& painter) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QColor gridLines =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  const QRect area = viewport()->rect();
  const auto draw = [&](int col, int row) {
    const QRect rect = visualRect(model()->index(row, col));
    if (!rect.intersects(area)) return;
    painter.fillRect(rect.adjusted(0, 0, 1, 1), gridLines);
    DrawCell(painter, rect, col, row, false);
  };
  // The fixed columns first, so that the fixed rows (with the corner) lie over them.
  for (int row = fixedRows_; row < RowCount(); ++row)
    for (int col = 0; col < std::min(fixedCols_, ColCount()); ++col) draw(col, row);
  for (int row = 0; row < std::min(fixedRows_, RowCount()); ++row)
    for (int col = 0; col < ColCount(); ++col) draw(col, row);
}
