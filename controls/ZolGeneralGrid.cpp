/*
 * Implements a QTableView grid whose text, style and error flags live in cells_, and whose
 * in-place editing is done by tZolGridEditor objects holding controls for columns. Qt's edit
 * triggers are off. Changes such as a new current cell, focus, enabled state, counts or fonts call
 * Repaint, which fits column widths and posts one queued UpdateEditors telling each editor whether
 * it serves the current cell. Moves by key or mouse ask OnSelectCell first, and fixed rows and
 * columns are kept from becoming current.
 */
#include "controls/ZolGeneralGrid.h"

#include <algorithm>
#include <utility>

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include "controls/ZolGridDelegate.h"
#include "controls/ZolGridModel.h"
#include "controls/ZolGuard.h"

// ---- tZolEditorList

tZolEditorList::~tZolEditorList() {
  // Editors are only detached here, never deleted: the list holds raw pointers.
  for (tZolGridEditor* editor : editors_) editor->Detach();
}

void tZolEditorList::Remove(tZolGridEditor* editor) {
  const auto at = std::find(editors_.begin(), editors_.end(), editor);
  // Removing an editor that is not in the list does nothing.
  if (at != editors_.end()) editors_.erase(at);
}

tZolGridEditor* tZolEditorList::EditorForColumn(int col) const {
  for (tZolGridEditor* editor : editors_)
    if (editor->Column() == col) return editor;
  // With no editor on the column itself, the nearest editor to its left that allows use to the
  // right serves it: with such editors on columns 1 and 3, column 5 gets the one on 3 and column 2
  // the one on 1.
  tZolGridEditor* best = nullptr;
  for (tZolGridEditor* editor : editors_)
    if (editor->AllowUseToRight() && editor->Column() < col && (!best || editor->Column() > best->Column()))
      best = editor;
  return best;
}

// ---- TZolGeneralGrid: the draw grid

TZolGeneralGrid::TZolGeneralGrid(QWidget* parent)
    : QTableView(parent),
      model_(new tZolGridModel(this)),
      editors_(std::make_unique<tZolEditorList>(this)),
      cells_(this),
      normalFont_(font()),
      errorFont_(font()) {
  setModel(model_);
  setItemDelegate(new tZolGridDelegate(this));
  // In-place editing goes through the editors' controls, not Qt's own editors.
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectItems);
  setTabKeyNavigation(true);
  setVerticalScrollMode(ScrollPerPixel);  // so that a cell can be scrolled to just below the fixed rows
  setHorizontalScrollMode(ScrollPerPixel);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A minimum section size of 0 lets a column or row shrink to nothing.
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  // After any column resize, an editor's column of fixed width is set back, and every editor
  // control follows the new geometry.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int) {
    HoldColumnWidth(col);
    for (tZolGridEditor* editor : editors_->Items()) editor->MoveControl();
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] {
    for (tZolGridEditor* editor : editors_->Items()) editor->MoveControl();
  });
  // Puts the current cell on the first non-fixed cell when the model has one.
  EnsureCurrentCell();
}

TZolGeneralGrid::~TZolGeneralGrid() {
  // destroying_ makes RemoveEditor, Repaint, UpdateRowHeights and UpdateEditors return at once
  // while the editors detach.
  destroying_ = true;
  editors_.reset();  // detaches the editors; their controls go with the viewport
}

int TZolGeneralGrid::ColCount() const { return model_->columnCount(); }
int TZolGeneralGrid::RowCount() const { return model_->rowCount(); }

void TZolGeneralGrid::SetColCount(int count) {
  model_->SetColCount(count);
  EnsureCurrentCell();
  Repaint();
}

void TZolGeneralGrid::SetRowCount(int count) {
  model_->SetRowCount(count);
  EnsureCurrentCell();
  Repaint();
}

void TZolGeneralGrid::SetFixedCols(int count) {
  // A negative count is held at 0, and the model is told its flags changed.
  fixedCols_ = std::max(count, 0);
  model_->FlagsChanged();
  EnsureCurrentCell();
  Repaint();
}

void TZolGeneralGrid::SetFixedRows(int count) {
  fixedRows_ = std::max(count, 0);
  model_->FlagsChanged();
  EnsureCurrentCell();
  Repaint();
}

int TZolGeneralGrid::DefaultColWidth() const { return horizontalHeader()->defaultSectionSize(); }
void TZolGeneralGrid::SetDefaultColWidth(int width) { horizontalHeader()->setDefaultSectionSize(width); }
int TZolGeneralGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }
void TZolGeneralGrid::SetDefaultRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

int TZolGeneralGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
int TZolGeneralGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

bool TZolGeneralGrid::AskSelectCell(int col, int row) {
  bool canSelect = true;
  // OnSelectCell vetoes by clearing canSelect; when Guarded reports a failure, the move is refused
  // as well.
  if (OnSelectCell && !Guarded(this, [&] { OnSelectCell(col, row, canSelect); })) return false;
  return canSelect;
}

bool TZolGeneralGrid::SetCurrentCell(int col, int row) {
  const QModelIndex target = model_->index(row, col);
  // A cell outside the grid, a fixed cell, or one OnSelectCell refuses leaves the current cell as
  // it is.
  if (!target.isValid() || IsFixedCell(col, row) || !AskSelectCell(col, row)) return false;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  scrollTo(target);
  return true;
}

void TZolGeneralGrid::EnsureCurrentCell() {
  const QModelIndex current = currentIndex();
  if (current.isValid() && !IsFixedCell(current.column(), current.row())) return;
  // A missing or fixed current cell moves just past the fixed area, keeping its column or row
  // where it can: with one fixed row and column, (col 3, row 0) becomes (3, 1), and no current
  // cell becomes (1, 1).
  const int col = std::max(current.isValid() ? current.column() : 0, fixedCols_);
  const int row = std::max(current.isValid() ? current.row() : 0, fixedRows_);
  const QModelIndex target = model_->index(row, col);
  if (target.isValid()) {
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  } else if (current.isValid()) {
    selectionModel()->clear();
  }
}

QRect TZolGeneralGrid::CellRect(int col, int row) const { return visualRect(model_->index(row, col)); }

bool TZolGeneralGrid::MouseToCell(const QPoint& position, int& col, int& row) const {
  const QModelIndex index = indexAt(position);
  col = index.isValid() ? index.column() : -1;
  row = index.isValid() ? index.row() : -1;
  return index.isValid();
}

// ---- properties

void TZolGeneralGrid::SetAutoSizeRows(bool value) {
  if (value == autoSizeRows_) return;
  autoSizeRows_ = value;
  UpdateRowHeights();
}

void TZolGeneralGrid::SetAutoSizeCols(bool value) {
  if (value == autoSizeCols_) return;
  autoSizeCols_ = value;
  Repaint();
}

void TZolGeneralGrid::SetNormalFont(const QFont& font) {
  normalFont_ = font;
  Repaint();
}

void TZolGeneralGrid::SetErrorFont(const QFont& font) {
  errorFont_ = font;
  Repaint();
}

// ---- cells

QString TZolGeneralGrid::GetCellText(int col, int row) const {
  const tZolGeneralGridCell* cell = cells_.FindCell(col, row);
  return cell ? cell->Text : QString();
}

void TZolGeneralGrid::SetCellText(int col, int row, const QString& text) {
  tZolGeneralGridCell* cell = cells_.FindCell(col, row, true);
  if (cell->Text != text) {
    cell->Text = text;
    for (tZolGridEditor* editor : editors_->Items()) editor->CellTextSet(col, row, text);
    // OnCellChange fires only when the text differs, after the editors have seen it; the cell is
    // refreshed either way.
    if (OnCellChange) OnCellChange(cell->Col, cell->Row, cell->Text);
  }
  RefreshCell(col, row);
}

void TZolGeneralGrid::SetCellStyle(int col, int row, tZolEditorStyle style) {
  tZolGeneralGridCell* cell = cells_.FindCell(col, row, true);
  cell->Style = style;
  cell->StyleSet = true;
}

tZolEditorStyle TZolGeneralGrid::GetCellStyle(int col, int row) const {
  const tZolGeneralGridCell* cell = cells_.FindCell(col, row);
  return cell ? cell->Style : esNone;
}

bool TZolGeneralGrid::CellHasStyle(int col, int row) const {
  const tZolGeneralGridCell* cell = cells_.FindCell(col, row);
  return cell && cell->StyleSet;
}

bool TZolGeneralGrid::CellHasError(int col, int row) const {
  const tZolGeneralGridCell* cell = cells_.FindCell(col, row);
  return cell && cell->Error;
}

void TZolGeneralGrid::SetCellError(int col, int row, bool error) {
  cells_.FindCell(col, row, true)->Error = error;
  RefreshCell(col, row);
}

void TZolGeneralGrid::RefreshCell(int col, int row) {
  model_->CellChanged(col, row);
  if (tZolGridEditor* editor = EditorForColumn(col)) {
    // The column's editor fits its width to the text it would show for this cell.
    editor->FitColumnWidth(col, editor->DisplayText(row, GetCellText(col, row)));
  }
}

// ---- editors

void TZolGeneralGrid::UpdateRowHeights() {
  if (!autoSizeRows_ || destroying_) return;
  const int h = QFontMetrics(normalFont_).height();
  // The margin is in hundredths of the font height on each side: a 16-pixel font with
  // textVMargin100_ of 25 gives 16 * 150 / 100 = 24.
  const int v = h * (2 * textVMargin100_ + 100) / 100;
  int m = 0;
  for (int c = 0; c < ColCount(); ++c)
    if (tZolGridEditor* editor = EditorForColumn(c)) m = std::max(m, editor->RowHeightFor(v));
  SetDefaultRowHeight(std::max(m, minRowHeight_));
}

void TZolGeneralGrid::AddEditor(tZolGridEditor* editor) {
  editors_->Add(editor);
  // A new editor's control stays hidden until UpdateEditors places it.
  if (editor->Control()) editor->Control()->hide();
  UpdateRowHeights();
}

void TZolGeneralGrid::RemoveEditor(tZolGridEditor* editor) {
  // While the grid is destroyed the list is being torn down and is left alone.
  if (destroying_) return;
  editors_->Remove(editor);
  UpdateRowHeights();
}

void TZolGeneralGrid::HoldColumnWidth(int col) {
  // Only the column of an editor that neither takes its parent's width nor sizes itself is held at
  // the editor's width.
  if (tZolGridEditor* editor = EditorForColumn(col); editor && !editor->ParentColWidth() &&
                                                     !editor->EffectiveAutoSize() &&
                                                     columnWidth(col) != editor->ColWidth()) {
    setColumnWidth(col, editor->ColWidth());
  }
}

void TZolGeneralGrid::Repaint() {
  if (destroying_) return;
  viewport()->update();
  for (int col = 0; col < ColCount(); ++col) {
    tZolGridEditor* editor = EditorForColumn(col);
    if (!editor) continue;
    // Every row's display text is offered to the column's editor, so the work grows with rows
    // times columns.
    for (int row = 0; row < RowCount(); ++row) editor->FitColumnWidth(col, editor->DisplayText(row, GetCellText(col, row)));
  }
  // Many Repaint calls in one pass of the event loop collapse into one queued UpdateEditors.
  if (!updatePending_) {
    updatePending_ = true;
    QMetaObject::invokeMethod(this, [this] { UpdateEditors(); }, Qt::QueuedConnection);
  }
}

void TZolGeneralGrid::UpdateEditors() {
  updatePending_ = false;
  if (destroying_ || updating_) return;
  // updating_ blocks a reentrant UpdateEditors while controls are placed and is reset to false on
  // return.
  QScopedValueRollback<bool> updating(updating_, true);
  const QModelIndex current = currentIndex();
  const bool selected = current.isValid() && selectionModel()->isSelected(current) &&
                        !IsFixedCell(current.column(), current.row());
  // Only the editor of a selected, non-fixed current cell serves it; all others are told they do
  // not.
  tZolGridEditor* serving = selected ? EditorForColumn(current.column()) : nullptr;
  // The list is copied, so an editor added or removed while controls are placed does not disturb
  // the loop.
  const std::vector<tZolGridEditor*> editors = editors_->Items();
  for (tZolGridEditor* editor : editors)
    editor->PlaceControl(editor == serving, current.column(), current.row(), isEnabled(),
                         hasFocus_ && !controlDismissed_);
}

bool TZolGeneralGrid::StepFromControl(CursorAction action) {
  // The grid's own moveCursor is used, so fixed cells and OnSelectCell's veto apply; false when
  // the cursor cannot move.
  const QModelIndex target = moveCursor(action, Qt::NoModifier);
  if (!target.isValid() || target == currentIndex()) return false;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  setFocus(Qt::TabFocusReason);
  return true;
}

void TZolGeneralGrid::DismissControl() {
  // The flag is set before focus moves, so the Repaint that the grid's focus-in causes does not
  // offer the control focus again.
  controlDismissed_ = true;
  setFocus(Qt::OtherFocusReason);
}

void TZolGeneralGrid::RestoreControl() {
  // Only a dismissed control is restored; otherwise nothing is repainted.
  if (!std::exchange(controlDismissed_, false)) return;
  Repaint();
}

// ---- events

void TZolGeneralGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // A new current cell clears any dismissal.
  controlDismissed_ = false;
  Repaint();
}

void TZolGeneralGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  hasFocus_ = true;
  Repaint();
}

void TZolGeneralGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  hasFocus_ = false;
  // Losing focus also clears the dismissal.
  controlDismissed_ = false;
  Repaint();
}

void TZolGeneralGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Return, Enter or F2 brings a dismissed control back and is not passed on to the table.
  if (controlDismissed_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2)) {
    RestoreControl();
    event->accept();
    return;
  }
  // Esc with no input control open goes on to the window (a dialog closes).
  QTableView::keyPressEvent(event);
}

void TZolGeneralGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) Repaint();
}

void TZolGeneralGrid::mousePressEvent(QMouseEvent* event) {
  // Any press first clears a dismissal; a press that is not a left click on a selectable cell that
  // OnSelectCell accepts only gives the grid focus and is consumed.
  RestoreControl();
  const QModelIndex index = indexAt(event->position().toPoint());
  const bool selectable = index.isValid() && !IsFixedCell(index.column(), index.row());
  if (event->button() != Qt::LeftButton || !selectable || !AskSelectCell(index.column(), index.row())) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void TZolGeneralGrid::mouseMoveEvent(QMouseEvent* event) {
  // Dragging with a button held does not move the selection: a cell is chosen by its click.
  if (event->buttons() != Qt::NoButton) return;
  QTableView::mouseMoveEvent(event);
}

QModelIndex TZolGeneralGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableView::moveCursor(action, modifiers);
  // A move onto a fixed cell or off the grid stays on the current cell; a move to another cell
  // asks OnSelectCell and stays put when refused.
  if (!target.isValid() || IsFixedCell(target.column(), target.row())) return currentIndex();
  if (target == currentIndex()) return target;
  return AskSelectCell(target.column(), target.row()) ? target : currentIndex();
}

void TZolGeneralGrid::updateGeometries() {
  QTableView::updateGeometries();
  // When the view's geometry changes, as on scrolling, every editor control is moved along with
  // its cell.
  for (tZolGridEditor* editor : editors_->Items()) editor->MoveControl();
}
