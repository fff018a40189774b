// TZolGeneralGrid: a grid on Qt's table view that keeps a text, a style override and an error
// flag per cell (tZolGeneralGridCellList) and hands the drawing and editing of each column to a
// column editor (tZolGridEditor, ZolGridEditor.h). Row and column numbers count the fixed rows
// and columns: with one fixed row, row 0 is the title row and the first data row is row 1.
// Qt's own in-place editing is off; all editing goes through the column editors.
//   TZolGeneralGrid grid;               tZolGridEditor name;
//   grid.SetColCount(3);                name.SetZolGrid(&grid);
//   grid.SetRowCount(5);                name.SetColumn(1);
//   grid.OnCellEditChange = ...;        name.SetStyle(esMaskEdit);
// Implemented in ZolGeneralGrid.cpp, ZolGridFixedCells.cpp (fixed rows and columns) and
// ZolGridPaint.cpp (drawing).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QFont>
#include <QTableView>

#include "controls/ZolGridCells.h"
#include "controls/ZolGridEditor.h"

class tZolGridModel;

/// The grid's editors, not owned; destroying the list detaches them from the grid.
class tZolEditorList {
 public:
  explicit tZolEditorList(TZolGeneralGrid* grid) : grid_(grid) {}
  ~tZolEditorList();
  tZolEditorList(const tZolEditorList&) = delete;
  tZolEditorList& operator=(const tZolEditorList&) = delete;

  void Add(tZolGridEditor* editor) { editors_.push_back(editor); }
  /// Removes the first occurrence.
  void Remove(tZolGridEditor* editor);
  /// The editor of column col; else the nearest editor to its left that allows use to the right
  /// (the earlier one on a tie); else none.
  tZolGridEditor* EditorForColumn(int col) const;
  const std::vector<tZolGridEditor*>& Items() const { return editors_; }
  TZolGeneralGrid* Grid() const { return grid_; }

 private:
  TZolGeneralGrid* grid_;
  std::vector<tZolGridEditor*> editors_;
};

class TZolGeneralGrid : public QTableView {
 public:
  /// Raised with the cell and its new text.
  using tOnCellChange = std::function<void(int col, int row, const QString& value)>;
  /// Raised before a cell becomes the selected one, by mouse, keyboard or SetCurrentCell;
  /// setting canSelect false keeps the selection where it is.
  using tOnSelectCell = std::function<void(int col, int row, bool& canSelect)>;

  explicit TZolGeneralGrid(QWidget* parent = nullptr);
  ~TZolGeneralGrid() override;

  // The draw grid: counts include the fixed rows and columns, which are drawn as titles and
  // never selected.
  int ColCount() const;
  void SetColCount(int count);
  int RowCount() const;
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);
  int DefaultColWidth() const;
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int height);
  int ColWidths(int col) const { return columnWidth(col); }
  void SetColWidths(int col, int width) { setColumnWidth(col, width); }
  int RowHeights(int row) const { return rowHeight(row); }
  void SetRowHeights(int row, int height) { setRowHeight(row, height); }
  /// The selected cell; -1 when there is none.
  int Col() const;
  int Row() const;
  /// Selects a cell (raising OnSelectCell first) and scrolls it into view; whether it was selected.
  bool SetCurrentCell(int col, int row);
  bool IsFixedCell(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
  /// The cell's rectangle in viewport coordinates.
  QRect CellRect(int col, int row) const;
  /// The cell under a viewport position; false when there is none.
  bool MouseToCell(const QPoint& position, int& col, int& row) const;
  tOnSelectCell OnSelectCell;

  /// When set, the default row height is computed by UpdateRowHeights.
  bool AutoSizeRows() const { return autoSizeRows_; }
  void SetAutoSizeRows(bool value);
  /// Automatic column width for the editors that take it from the grid.
  bool AutoSizeCols() const { return autoSizeCols_; }
  void SetAutoSizeCols(bool value);
  /// Margin above and below the text, in hundredths of the text height (default 25).
  int TextVMargin100() const { return textVMargin100_; }
  void SetTextVMargin100(int value) { textVMargin100_ = value; }
  /// Lower bound of the row height that UpdateRowHeights computes (default 16).
  int MinRowHeight() const { return minRowHeight_; }
  void SetMinRowHeight(int value) { minRowHeight_ = value; }
  /// Fonts of cells with a clear and a set error flag; copies, made from the grid's font.
  const QFont& NormalFont() const { return normalFont_; }
  void SetNormalFont(const QFont& font);
  const QFont& ErrorFont() const { return errorFont_; }
  void SetErrorFont(const QFont& font);

  /// Raised when a cell's stored text changes.
  tOnCellChange OnCellChange;
  /// Raised when the user changes the value in a column editor's input control, after OnCellChange.
  tOnCellChange OnCellEditChange;
  /// Raised when an input control comes over a cell, with the cell's text: what Esc goes back to.
  tOnCellChange OnCellEditStart;
  /// Raised when Esc has put the cell back to the text it had when the control came over it
  /// (through OnCellChange and OnCellEditChange, as if the user had typed it) and closed the
  /// control, so that the owner can undo what the edit did besides.
  tOnCellChange OnCellEditCancel;

  /// Empty when the cell does not exist.
  QString GetCellText(int col, int row) const;
  /// Stores a different text and raises OnCellChange; an equal text changes nothing.
  void SetCellText(int col, int row, const QString& text);
  /// Overrides the column editor's style for this cell.
  void SetCellStyle(int col, int row, tZolEditorStyle style);
  tZolEditorStyle GetCellStyle(int col, int row) const;
  bool CellHasStyle(int col, int row) const;
  bool CellHasError(int col, int row) const;
  void SetCellError(int col, int row, bool error);
  const tZolGeneralGridCellList& Cells() const { return cells_; }
  /// What the cell shows now, as its column editor (or the plain grid) draws it.
  tZolCellLook CellLook(int col, int row) const;

  /// With AutoSizeRows: the default row height fits the tallest need of the column editors.
  void UpdateRowHeights();
  /// Called by an editor's SetZolGrid.
  void AddEditor(tZolGridEditor* editor);
  void RemoveEditor(tZolGridEditor* editor);
  tZolGridEditor* EditorForColumn(int col) const { return editors_->EditorForColumn(col); }
  const tZolEditorList& Editors() const { return *editors_; }

  /// Set while the grid has the keyboard focus (its input controls take it away at once).
  bool HasFocus() const { return hasFocus_; }
  /// Redraws every cell and, just after, shows or hides the input controls to match.
  void Repaint();
  /// Shows the input control of the selected cell's editor when the grid has the focus (unless
  /// Esc closed it over that cell), and hides the controls whose cell is no longer selected.
  /// Repaint runs it queued.
  void UpdateEditors();
  bool IsDestroying() const { return destroying_; }

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void updateGeometries() override;

 public:
  // Fixed rows and columns stay in place while the rest scrolls (ZolGridFixedCells.cpp).
  QRect visualRect(const QModelIndex& index) const override;
  QModelIndex indexAt(const QPoint& position) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class tZolGridDelegate;
  friend class tZolGridEditor;

  void DrawCell(QPainter& painter, const QRect& rect, int col, int row, bool selected) const;
  tZolGridDrawState DrawState(int col, int row, bool selected) const;
  void DrawBackground(QPainter& painter, const QRect& rect, tZolGridDrawState state) const;
  void DrawFixedCells(QPainter& painter) const;
  int FixedHeight() const;  // of the fixed rows together
  int FixedWidth() const;   // of the fixed columns together
  bool AskSelectCell(int col, int row);
  void EnsureCurrentCell();
  void RefreshCell(int col, int row);
  void HoldColumnWidth(int col);
  /// Moves the selection one cell on from an input control (Tab, Shift+Tab, Up, Down).
  bool StepFromControl(CursorAction action);
  /// After Esc: the focus comes back to the grid, and the selected cell shows no input control
  /// until the user comes back to it (a click, Enter or F2, another cell, or the focus returning).
  void DismissControl();
  void RestoreControl();

  tZolGridModel* model_;
  std::unique_ptr<tZolEditorList> editors_;
  tZolGeneralGridCellList cells_;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  bool autoSizeRows_ = false;
  bool autoSizeCols_ = false;
  int textVMargin100_ = 25;
  int minRowHeight_ = 16;
  QFont normalFont_;
  QFont errorFont_;
  bool hasFocus_ = false;
  bool destroying_ = false;
  bool updatePending_ = false;
  bool updating_ = false;
  bool controlDismissed_ = false;
};
