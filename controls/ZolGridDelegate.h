// The item delegate of TZolGeneralGrid: every cell the view paints is drawn by the grid
// (background, font) and then by the cell's column editor.
#pragma once

#include <QStyledItemDelegate>

class TZolGeneralGrid;

class tZolGridDelegate : public QStyledItemDelegate {
 public:
  explicit tZolGridDelegate(TZolGeneralGrid* grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TZolGeneralGrid* grid_;
};

/// Draws text with its top left corner 2 pixels in from the rectangle's, clipped to it.
void ZolDrawCellText(QPainter& painter, const QRect& rect, const QString& text);
