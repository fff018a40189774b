// The column editor's properties, column width and the placing of its input control.
#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolGuard.h"
#include "controls/ZolImageList.h"

tZolGridEditor::tZolGridEditor(QObject* owner) : QObject(owner) {
  // Every focus change in the application reaches FocusChanged for as long as the editor lives.
  connect(qApp, &QApplication::focusChanged, this, &tZolGridEditor::FocusChanged);
}

tZolGridEditor::~tZolGridEditor() {
  // Leaves the grid first so its editor list no longer holds this editor, then repaints so the
  // column is drawn without it.
  if (grid_) {
    grid_->RemoveEditor(this);
    grid_->Repaint();
  }
  // The control may be parented to the grid's viewport, so the editor deletes it itself; the
  // QPointer is null if the viewport already destroyed it, and deleting null does nothing.
  delete control_.data();
}

void tZolGridEditor::Repaint() {
  if (grid_) grid_->Repaint();
}

void tZolGridEditor::SetZolGrid(TZolGeneralGrid* grid) {
  if (grid == grid_) return;
  if (grid_) {
    grid_->RemoveEditor(this);
    grid_->Repaint();
  }
  grid_ = grid;
  if (!grid_) return;
  // The existing control moves onto the new grid's viewport, whose coordinates CellRect gives.
  if (control_) control_->setParent(grid_->viewport());
  grid_->AddEditor(this);
  grid_->Repaint();
}

void tZolGridEditor::SetColumn(int column) {
  column_ = column;
  // The column and AllowUseToRight decide which columns the editor serves, so the grid recomputes
  // the row height from the editors' needs.
  if (grid_) grid_->UpdateRowHeights();
  Repaint();
}

void tZolGridEditor::SetAllowUseToRight(bool value) {
  allowUseToRight_ = value;
  if (grid_) grid_->UpdateRowHeights();
  Repaint();
}

void tZolGridEditor::SetAutoSizeColumn(bool value) {
  if (value == autoSizeColumn_) return;
  autoSizeColumn_ = value;
  // An explicit own setting stops taking either the automatic flag or the width from the grid, so
  // FitColumnWidth then follows autoSizeColumn_ alone.
  parentAutoSizeColumn_ = false;
  parentColWidth_ = false;
  Repaint();
}

void tZolGridEditor::SetParentAutoSizeColumn(bool value) {
  if (value == parentAutoSizeColumn_) return;
  parentAutoSizeColumn_ = value;
  Repaint();
}

void tZolGridEditor::SetParentColWidth(bool value) {
  parentColWidth_ = value;
  // Taking the width from the grid cancels own automatic width; giving it up applies ColWidth to
  // the column at once instead of waiting for a paint.
  if (value) {
    autoSizeColumn_ = false;
    Repaint();
  } else if (grid_) {
    grid_->SetColWidths(column_, colWidth_);
  }
}

void tZolGridEditor::SetColWidth(int width) {
  colWidth_ = width;
  Repaint();
}

void tZolGridEditor::SetTitles(const QStringList& titles) {
  titles_ = titles;
  Repaint();
}

bool tZolGridEditor::EffectiveAutoSize() const {
  // With the parent flag set but no grid, the answer is false.
  return parentAutoSizeColumn_ ? grid_ && grid_->AutoSizeCols() : autoSizeColumn_;
}

int tZolGridEditor::RowHeightFor(int v) const {
  // Zero asks nothing of the row height; picture styles need the image height, or nothing without
  // images.
  if (style_ == esNone) return 0;
  if (IsPictureStyle()) return images_ ? images_->Height() : 0;
  return v;
}

void tZolGridEditor::FitColumnWidth(int col, const QString& text) {
  if (!grid_) return;
  try {
    const bool autoWidth = EffectiveAutoSize();
    // Neither grid width nor automatic width: the column is held at ColWidth, set only when it
    // differs.
    if (!parentColWidth_ && !autoWidth) {
      if (grid_->ColWidths(col) != colWidth_) grid_->SetColWidths(col, colWidth_);
      return;
    }
    // Grid width without automatic width: the grid's width stands.
    if (!autoWidth) return;
    if (IsPictureStyle()) {
      if (images_ && grid_->ColWidths(col) != images_->Width()) grid_->SetColWidths(col, images_->Width());
      return;
    }
    // If the text advances 40 pixels and "XX" 14, a combo or spin column wants 54 + 16 = 70 for
    // its button.
    int wanted = QFontMetrics(grid_->NormalFont()).horizontalAdvance(text + "XX");
    if (style_ == esDropDown || style_ == esDropDownList || style_ == esSpinEdit) wanted += 16;
    // Only widens; a wider column keeps its width.
    if (grid_->ColWidths(col) < wanted) {
      grid_->SetColWidths(col, wanted);
      if (control_) control_->resize(wanted, control_->height());
    }
  } catch (...) {
    // A width that cannot be worked out leaves the column as it is.
  }
}

void tZolGridEditor::PlaceControl(bool selected, int col, int row, bool enabled, bool focused) {
  if (painting_ || !grid_) return;
  // Showing and focusing the control can paint again and call back here; nested calls return at
  // once, and the flag clears on every return.
  QScopedValueRollback<bool> painting(painting_, true);
  const bool isCurrent = row == currentRow_ && col == currentCol_;
  if (!selected || !enabled) {
    // The control's cell is drawn unselected, or the grid is disabled.
    if (control_ && (currentRow_ >= 0 || !enabled)) {
      // The grid takes the focus before the control hides, so the focus does not go wherever Qt
      // sends it from a hidden widget.
      if (control_->isAncestorOf(QApplication::focusWidget()) || control_->hasFocus()) grid_->setFocus();
      HideEditor();
    }
    return;
  }
  // A cell's own style replaces the editor's style, and so its control, only as the control comes
  // over a new cell.
  if (focused && !isCurrent && grid_->CellHasStyle(col, row) && grid_->GetCellStyle(col, row) != style_)
    SetStyle(grid_->GetCellStyle(col, row));
  const QString cellText = grid_->GetCellText(col, row);
  // Fitted to the shown text, which is the row's title while the cell is empty.
  FitColumnWidth(col, DisplayText(row, cellText));
  if (!control_) return;
  if (focused && !isCurrent) {
    currentRow_ = row;
    currentCol_ = col;
    editStartText_ = cellText;
    // Shown before MoveControl, which does nothing while the control is hidden.
    control_->show();
    SetControlValue(cellText);
    MoveControl();
    control_->setFocus(Qt::OtherFocusReason);
    if (grid_->OnCellEditStart) Guarded(grid_, [&] { grid_->OnCellEditStart(col, row, cellText); });
  } else if (!focused && !isCurrent && currentRow_ >= 0) {
    HideEditor();  // the control's former cell is drawn unselected now
  }
  if (QLineEdit* edit = MaskEdit()) edit->setFont(grid_->CellHasError(col, row) ? grid_->ErrorFont() : grid_->NormalFont());
}

void tZolGridEditor::MoveControl() {
  if (!grid_ || !control_ || control_->isHidden() || currentRow_ < 0) return;
  const QRect cell = grid_->CellRect(currentCol_, currentRow_);
  const int height = std::max(cell.height(), control_->minimumSizeHint().height());
  // Centred on the cell at least at its minimum height: a 20-pixel cell with a 24-pixel control
  // puts the control 2 pixels above the cell.
  control_->setGeometry(cell.left(), cell.top() - (height - cell.height()) / 2, cell.width(), height);
}

void tZolGridEditor::HideEditor() {
  if (control_) control_->hide();
  currentRow_ = -1;
  currentCol_ = -1;
}

void tZolGridEditor::CellTextSet(int col, int row, const QString& text) {
  // While reporting_ is set the change comes from the control itself, so only text the program
  // sets moves what Esc goes back to.
  if (col == currentCol_ && row == currentRow_ && !reporting_) editStartText_ = text;
}

void tZolGridEditor::CancelEdit() {
  // Copied before the callbacks, which may move the editor to another grid or hide the control and
  // clear the current cell.
  TZolGeneralGrid* grid = grid_;
  const int col = currentCol_;
  const int row = currentRow_;
  const QString text = editStartText_;
  // The control shows the text again without reporting it, so that it reads as that text when
  // the one report below reaches the owner (a drop-down's owner reads its chosen item).
  SetControlValue(text);
  // Reports the restored text as a user change; the image combo style skips width fitting.
  ControlChanged(text, style_ != esDropDownImageList);
  if (grid->OnCellEditCancel) Guarded(grid, [&] { grid->OnCellEditCancel(col, row, text); });
  // A handler that moved the editor to another grid or detached it leaves the grid's control state
  // alone.
  if (grid_ != grid) return;
  grid->DismissControl();
  HideEditor();
}
