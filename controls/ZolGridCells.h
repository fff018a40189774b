// What the general grid keeps per cell: its text, an override of the column editor's style and
// an error flag, in a list sorted by column and then row. Cells exist only for cells that were
// given a text, a style or an error flag.
#pragma once

#include <memory>
#include <vector>

#include <QFlags>
#include <QString>

class TZolGeneralGrid;
class tZolGeneralGridCellList;

/// Editing styles of a column editor: the input control over the selected cell, and whether the
/// cell shows its text or a picture.
enum tZolEditorStyle {
  esNone,               ///< no control; text
  esMaskEdit,           ///< one-line edit; text
  esDropDown,           ///< combo box with editable text; text
  esDropDownList,       ///< combo box that only selects from its list; text
  esImageList,          ///< no control; picture from Images
  esSpinEdit,           ///< TZolSpinEdit; text
  esDropDownImageList,  ///< select-only combo box drawn as pictures; picture from Images
};

/// How a cell is drawn: the draw grid's cell draw state.
enum tZolGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using tZolGridDrawState = QFlags<tZolGridDrawStateFlag>;

struct tZolGeneralGridCell {
  int Row = 0;
  int Col = 0;
  QString Text;
  bool Error = false;      ///< draws the cell in the grid's ErrorFont
  bool StyleSet = false;   ///< the cell overrides its column editor's style with Style
  tZolEditorStyle Style = esNone;
  tZolGeneralGridCellList* List = nullptr;
};

/// Owning list of cells, sorted by column and, within a column, by row, both ascending.
class tZolGeneralGridCellList {
 public:
  explicit tZolGeneralGridCellList(TZolGeneralGrid* grid) : grid_(grid) {}

  /// Scans from the start to the first cell past (col, row); answers the cell, or none, or when
  /// asked to create, a new cell inserted where the scan stopped.
  tZolGeneralGridCell* FindCell(int col, int row, bool create);
  const tZolGeneralGridCell* FindCell(int col, int row) const;

  int Count() const { return int(cells_.size()); }
  const tZolGeneralGridCell& operator[](int index) const { return *cells_[index]; }
  TZolGeneralGrid* Grid() const { return grid_; }

 private:
  size_t ScanTo(int col, int row) const;

  TZolGeneralGrid* grid_;
  std::vector<std::unique_ptr<tZolGeneralGridCell>> cells_;
};
