// Drawing of the general grid's cells: the grid's part (background, font, plain columns) and the
// column editors' part (text, title, or picture).
#include <exception>
#include <utility>

#include <QPainter>
#include <QStyleOptionFocusRect>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolGridDelegate.h"
#include "controls/ZolGuard.h"
#include "controls/ZolImageList.h"
#include "platform/Strings.h"

void ZolDrawCellText(QPainter& painter, const QRect& rect, const QString& text) {
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  painter.restore();
}

tZolGridDelegate::tZolGridDelegate(TZolGeneralGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void tZolGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Selection comes from the view; focus is added by DrawState from the grid's own flag.
  grid_->DrawCell(*painter, option.rect, index.column(), index.row(), option.state & QStyle::State_Selected);
}

// ---- the grid's part

void TZolGeneralGrid::DrawBackground(QPainter& painter, const QRect& rect, tZolGridDrawState state) const {
  // A disabled grid draws every cell in the Disabled colour group.
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  // A fixed cell is drawn raised, light at the top and left and mid at the bottom and right. The
  // pen is left as ButtonText for the text drawn after it.
  if (state & gdFixed) {
    painter.fillRect(rect, palette().brush(group, QPalette::Button));
    painter.setPen(palette().color(group, QPalette::Light));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(palette().color(group, QPalette::Mid));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.setPen(palette().color(group, QPalette::ButtonText));
  } else if ((state & gdSelected) && !(state & gdFocused)) {
    painter.fillRect(rect, palette().brush(group, QPalette::Highlight));
    painter.setPen(palette().color(group, QPalette::HighlightedText));
  } else {
    painter.fillRect(rect, palette().brush(group, QPalette::Base));
    painter.setPen(palette().color(group, QPalette::Text));
  }
  if (state & gdFocused) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect.adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(group, QPalette::Base);
    painter.save();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    painter.restore();
  }
}

// A fixed cell is never selected, and focus only marks a selected cell. A selected plain cell with
// hasFocus_ set gives gdSelected and gdFocused.
tZolGridDrawState TZolGeneralGrid::DrawState(int col, int row, bool selected) const {
  tZolGridDrawState state;
  if (IsFixedCell(col, row)) state |= gdFixed;
  if (selected && !(state & gdFixed)) state |= gdSelected;
  if ((state & gdSelected) && hasFocus_) state |= gdFocused;
  return state;
}

tZolCellLook TZolGeneralGrid::CellLook(int col, int row) const {
  const QModelIndex index = model()->index(row, col);
  // Selection is read from the selection model, because no paint option is at hand here.
  const bool selected = index.isValid() && selectionModel()->isSelected(index);
  if (const tZolGridEditor* editor = EditorForColumn(col))
    return editor->CellLook(col, row, DrawState(col, row, selected), GetCellText(col, row));
  // A column without an editor shows its raw text.
  return {GetCellText(col, row)};
}

void TZolGeneralGrid::DrawCell(QPainter& painter, const QRect& rect, int col, int row, bool selected) const {
  const tZolGridDrawState state = DrawState(col, row, selected);
  painter.save();
  DrawBackground(painter, rect, state);
  painter.setFont(CellHasError(col, row) ? errorFont_ : normalFont_);
  const QString text = GetCellText(col, row);
  if (const tZolGridEditor* editor = EditorForColumn(col)) {
    // The pen chosen by DrawBackground is still set, because the painter is saved before and
    // restored only after the text is drawn.
    editor->PaintCell(painter, col, row, rect, state, text, isEnabled());
  } else {
    ZolDrawCellText(painter, rect, text);
  }
  painter.restore();
}

// ---- the column editor's part

QString tZolGridEditor::DisplayText(int row, const QString& cellText) const {
  // An empty cell shows its row's title when there is one. With titles Name and Size, an empty row
  // 1 shows Size, and an empty row 2 stays empty.
  return cellText.isEmpty() && row >= 0 && row < titles_.size() ? titles_[row] : cellText;
}

int tZolGridEditor::ImageIndex(int col, int row, tZolGridDrawState state, const QString& text) const {
  // The handler takes precedence. Without it, empty text gives picture 0, a number gives itself
  // ("3" gives 3), and any other text gives -1, meaning no picture.
  if (OnGetImageIndex) return OnGetImageIndex(col, row, state, text);
  if (text.isEmpty()) return 0;
  int32_t index = -1;
  return TryStrToInt(text.toStdU16String(), index) ? index : -1;
}

tZolCellLook tZolGridEditor::CellLook(int col, int row, tZolGridDrawState state, const QString& cellText) const {
  tZolCellLook look{DisplayText(row, cellText)};
  if (!IsPictureStyle() || !images_) return look;
  int index = -1;
  // A failing image index handler draws the text; its message is shown after the painting,
  // never inside it, and once until the handler succeeds again (every repaint would fail anew).
  try {
    // The index is taken from the display text, so an empty cell is judged by its title.
    index = ImageIndex(col, row, state, look.Text);
    imageIndexFailed_ = false;
  } catch (...) {
    // std::exchange answers the earlier flag, so only the first failure in a row is posted. Queued
    // on the grid, the message is dropped if the grid is destroyed first.
    if (!std::exchange(imageIndexFailed_, true) && grid_) {
      QMetaObject::invokeMethod(
          grid_,
          [grid = grid_, failure = std::current_exception()] {
            Guarded(grid, [&] { std::rethrow_exception(failure); });
          },
          Qt::QueuedConnection);
    }
  }
  // An index outside the list leaves the text showing; index 5 with 3 pictures draws text.
  if (index >= 0 && index < images_->Count()) look.Picture = index;
  return look;
}

void tZolGridEditor::PaintCell(QPainter& painter, int col, int row, const QRect& rect, tZolGridDrawState state,
                               const QString& cellText, bool) const {
  const tZolCellLook look = CellLook(col, row, state, cellText);
  if (look.Picture >= 0) {
    // The picture is drawn at the cell's top left, always as enabled, whatever the grid's state.
    images_->Draw(painter, rect.left(), rect.top(), look.Picture, true);
  } else {
    ZolDrawCellText(painter, rect, look.Text);
  }
}
