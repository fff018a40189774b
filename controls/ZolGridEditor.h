// tZolGridEditor: the column editor of a TZolGeneralGrid, a non-visual component placed beside
// the grid. It draws the cells of its column (text, or a picture from Images) and, while the
// grid has the focus, puts its input control (a one-line edit, a combo box, a TZolSpinEdit or an
// image combo box, by Style) over the selected cell of its column. Every change the user makes
// in the control goes into the cell at once and raises the grid's OnCellChange and
// OnCellEditChange: there is no commit step. Esc cancels: the cell goes back to the text it had
// when the control came over it, by the same way, and the control closes.
// The editor owns its control; the control sits on the grid's viewport.
// Implemented in ZolGridEditor.cpp, ZolGridEditorControls.cpp (input controls) and ZolGridPaint.cpp
// (drawing).
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "controls/ZolGridCells.h"
#include "controls/ZolImageList.h"

class QComboBox;
class QFont;
class QLineEdit;
class QPainter;
class QRect;
class QWidget;
class TZolSpinEdit;

/// What a cell shows: a picture (Picture >= 0) or else a text.
struct tZolCellLook {
  QString Text;
  int Picture = -1;
};

class tZolGridEditor : public QObject {
 public:
  /// The picture index of a cell of a picture style.
  using tZolGetImageIndex =
      std::function<int(int col, int row, tZolGridDrawState state, const QString& value)>;

  explicit tZolGridEditor(QObject* owner = nullptr);
  ~tZolGridEditor() override;

  TZolGeneralGrid* ZolGrid() const { return grid_; }
  /// Leaves the old grid, joins the new one and moves the control onto it.
  void SetZolGrid(TZolGeneralGrid* grid);
  tZolEditorStyle Style() const { return style_; }
  /// Replaces the input control by one of the new style.
  void SetStyle(tZolEditorStyle style);
  int Column() const { return column_; }
  void SetColumn(int column);
  /// Take the automatic column width from the grid's AutoSizeCols (default true).
  bool ParentAutoSizeColumn() const { return parentAutoSizeColumn_; }
  void SetParentAutoSizeColumn(bool value);
  /// Own automatic width, used when ParentAutoSizeColumn is false.
  bool AutoSizeColumn() const { return autoSizeColumn_; }
  void SetAutoSizeColumn(bool value);
  tZolImageList* Images() const { return images_; }
  void SetImages(tZolImageList* images);
  tZolGetImageIndex OnGetImageIndex;
  /// Line r is shown in row r of the column while that cell's text is empty (column titles).
  const QStringList& Titles() const { return titles_; }
  void SetTitles(const QStringList& titles);
  /// When false (and automatic width is off) the column is held at ColWidth.
  bool ParentColWidth() const { return parentColWidth_; }
  void SetParentColWidth(bool value);
  int ColWidth() const { return colWidth_; }
  void SetColWidth(int width);
  /// Also serve the columns to the right that have no editor of their own.
  bool AllowUseToRight() const { return allowUseToRight_; }
  void SetAllowUseToRight(bool value);
  /// Items of the combo box styles; not owned (the list must outlive the editor), and read again
  /// whenever a control is created.
  const QStringList* ItemsList() const { return itemsList_; }
  void SetItemsList(const QStringList* items);

  /// The input control, or none (esNone, esImageList).
  QWidget* Control() const { return control_; }
  QComboBox* ComboBox() const;
  TZolSpinEdit* SpinEdit() const;
  QLineEdit* MaskEdit() const;
  /// What the editor offers: the combo's own items (esDropDown, esDropDownList), ItemsList
  /// (the picture styles), else nothing. Add to the combo's items through ComboBox().
  QStringList CurrentItems() const;
  /// The cell the control stands over; -1 while it is hidden.
  int CurrentCol() const { return currentCol_; }
  int CurrentRow() const { return currentRow_; }

  /// The grid's AutoSizeCols when ParentAutoSizeColumn, else AutoSizeColumn.
  bool EffectiveAutoSize() const;
  /// Row height this editor needs for text rows of height v.
  int RowHeightFor(int v) const;
  /// Holds the column at ColWidth, or widens it (and the control) to fit text; never narrows.
  void FitColumnWidth(int col, const QString& text);
  /// The exit of every input control: hides it; no cell is current any more.
  void HideEditor();
  /// Esc in the input control: the cell, and through OnCellEditChange its owner, get back the
  /// text the cell had when the control came over it; then OnCellEditCancel, and the control
  /// closes with the focus back on the grid.
  void CancelEdit();
  /// What a cell of the column shows in the editor's present style: its text, or the title of
  /// its row while the text is empty; a picture style shows a picture when the index (from
  /// OnGetImageIndex, else the text as an integer, 0 for an empty text) is one of Images.
  tZolCellLook CellLook(int col, int row, tZolGridDrawState state, const QString& cellText) const;

 private:
  friend class TZolGeneralGrid;
  friend class tZolEditorList;

  /// Draws a cell of the column (the grid has drawn the background and chosen the font).
  void PaintCell(QPainter& painter, int col, int row, const QRect& rect, tZolGridDrawState state,
                 const QString& cellText, bool enabled) const;
  /// The control half of painting: shows the control over the selected cell (col, row) of this
  /// editor while the grid is focused, or hides it when its cell is no longer selected.
  void PlaceControl(bool selected, int col, int row, bool enabled, bool focused);
  /// The program has put text into cell (col, row): when the control stands over it, Esc goes
  /// back to that text from now on.
  void CellTextSet(int col, int row, const QString& text);
  void MoveControl();
  void Detach() { grid_ = nullptr; }
  QString DisplayText(int row, const QString& cellText) const;
  int ImageIndex(int col, int row, tZolGridDrawState state, const QString& text) const;
  bool IsPictureStyle() const { return style_ == esImageList || style_ == esDropDownImageList; }
  void Repaint();

  // Input controls (ZolGridEditorControls.cpp)
  void CreateControl();
  void DestroyControl();
  void SetControlValue(const QString& value);
  void ControlChanged(const QString& text, bool fitWidth);
  void CopyItems();
  void FocusChanged(QWidget* old, QWidget* now);
  bool eventFilter(QObject* watched, QEvent* event) override;

  TZolGeneralGrid* grid_ = nullptr;
  tZolEditorStyle style_ = esNone;
  int column_ = 0;
  bool parentAutoSizeColumn_ = true;
  bool autoSizeColumn_ = false;
  QPointer<tZolImageList> images_;  // cleared when the image list goes first
  QStringList titles_;
  bool parentColWidth_ = true;
  int colWidth_ = 64;
  bool allowUseToRight_ = false;
  const QStringList* itemsList_ = nullptr;

  QPointer<QWidget> control_;
  int currentRow_ = -1;  // the control starts hidden, over no cell
  int currentCol_ = -1;
  QString editStartText_;  // the current cell's text when the control came over it
  bool reporting_ = false;  // the control's change is on its way into the cell
  bool painting_ = false;      // guards PlaceControl against re-entry while it moves and focuses
  bool settingValue_ = false;  // the grid is setting the control's value: no change to report
  mutable bool imageIndexFailed_ = false;  // OnGetImageIndex failed and was reported
};
