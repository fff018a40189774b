// UnitPropertiesRules: the Rules page of the rule editor (TRulesPage). It shows one section of
// the current rule set at a time: a tab per section, the section's name and unit indent, and
// its rules in the general grid, one rule per row, followed by an empty row in which typing
// starts a new rule. Every edit goes straight into the rule set; the grid's texts are only a
// display copy, rebuilt from the rule set after every change. Rules are moved by dragging
// their handle (column 0), copied by Ctrl-dragging, carried to another section over its tab
// and deleted on the waste bin. Under the grid, a pane shows and edits the conditions and flags
// of the selected rule (UnitPropertiesRuleDetail.h).
//
// The window embeds the page and calls RuleSetLoaded after every rule file read, and
// TabControlRulesChange when the page becomes the active one. Every handler runs inside the
// guard (ZolGuard.h); the new-section prompt goes through the dialog seam (ZolDialogs.h).
// Files: UnitPropertiesRules.cpp (building, tabs, section fields), UnitPropertiesRulesGrid.cpp
// (rows and cell edits), UnitPropertiesRulesDrag.cpp (drag and drop), UnitPropertiesRulesPictures.cpp,
// UnitPropertiesRulesMarks.cpp (rule numbers, counts on the sample, hidden rules, tooltips, column
// widths), UnitPropertiesRulesFind.cpp (search, showing a rule, Delete, the refresh after undo).
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <map>
#include <vector>

#include "controls/ZolGridCells.h"
#include "editor/SampleRun.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class tRuleHistory;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class TRuleDetailPane;
class TZolGeneralGrid;
class TZolSpinEdit;
class tBeautifierRuleBlock;
class tZolGridEditor;
class tZolImageList;

class TRulesPage : public QWidget {
 public:
  /// Builds the page over the current rule set (EnsureCurrentRuleSet), with one tab per section.
  explicit TRulesPage(QWidget* parent);
  ~TRulesPage() override;

  /// After a rule file was read: the name lists and the tabs are rebuilt (the tab shown stays
  /// when the file still has it, else the last one), a drag in progress is forgotten, and the
  /// page is refreshed once the reader has resolved the rules' section references.
  void RuleSetLoaded();

  // Section tabs and section fields ---------------------------------------------------------------
  /// Shows the section of the current tab: its name, unit indent and rules. Moves the focus to
  /// the name edit.
  void TabControlRulesChange();
  /// The current section := the edit's text as its name, and the tab's caption with it.
  void EditBlockNameChange();
  /// The current section's unit indent := the spin edit's value (0 for a text that is no number).
  void ZolSpinEditUnitIndentChange();
  /// The current section's "Include Section" := the section chosen in the drop-down (none for
  /// its first item), one step of the history.
  void ComboIncludeSectionChange();
  /// The current section's "Then Section" := the section chosen in its drop-down (none for its
  /// first item), one step of the history.
  void ComboThenSectionChange();

  // Rules grid ------------------------------------------------------------------------------------
  /// Grid row i + 1 := rule i of the current section; empty cells beyond the last rule.
  void FillRuleRow(int i);
  /// Every rule row and the new-rule row, for the current section.
  void FillRulesGrid();
  /// A value changed in a column editor: into the rule of that row (a new rule in the new-rule row).
  void ZolGeneralGridRulesCellEditChange(int col, int row, const QString& value);
  /// Selecting a Stop cell flips that rule's stop flag (a new rule in the new-rule row); the
  /// detail pane shows the rule of the row selected.
  void ZolGeneralGridRulesSelectCell(int col, int row, bool& canSelect);
  /// An input control came over a cell: the rule set as it is before that cell's edit.
  void ZolGeneralGridRulesCellEditStart(int col, int row);
  /// Esc has put the cell, and its rule, back as they were: a rule that the edit started in the
  /// new-rule row goes again, and a rule set that had nothing to save before the edit has
  /// nothing to save again (unless the edit made a new section, which stays).
  void ZolGeneralGridRulesCellEditCancel(int col, int row);
  /// The detail pane := the rule of grid row Row (none for the title and the new-rule row).
  void ShowRuleDetail(int row);

  // Drag and drop: positions are in the coordinates of the grid's viewport, the tab bar or the
  // waste bin. Qt's mouse and drag events reach these through the page's event filter.
  /// A press on the handle of a rule row with only the left button (move) or left button and
  /// Ctrl (copy) sets the drag state; the drag begins once the mouse moves far enough.
  bool ZolGeneralGridRulesMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                    const QPoint& position);
  /// Whether the dragged rule may drop on the row under position.
  bool ZolGeneralGridRulesDragOver(const QPoint& position) const;
  /// Moves or copies the dragged rule to the row under position.
  void ZolGeneralGridRulesDragDrop(const QPoint& position);
  /// The drag is over (dropped or abandoned): the next move of the mouse starts none.
  void ZolGeneralGridRulesEndDrag();
  /// A drag over a tab shows its section; the tab strip itself never takes the drop.
  bool TabControlRulesDragOver(const QPoint& position);
  /// The waste bin takes moves, never copies.
  bool ImageWasteBinDragOver() const;
  void ImageWasteBinDragDrop();

  // Finding and showing rules (UnitPropertiesRulesFind.cpp) ------------------------------------
  /// Lists in ListFound the rules of every section whose texts (type, value, action, parm,
  /// section name) hold every word typed in EditFind, ignoring case.
  void EditFindChange();
  /// Shows the rule of a row of ListFound.
  void ListFoundActivated(int row);
  /// Makes a section's tab current and selects its rule's row; nothing for a rule not there.
  void ShowRule(int section, int rule);
  /// After undo or redo: tabs, name lists and grid from the rule set as it is now, showing the
  /// section and the rule that path (from the rule set's root) leads into.
  void ShowRuleSetAgain(const std::vector<int>& path);
  /// Deletes the rule of the grid's current row (the Delete key), as the waste bin would.
  void DeleteSelectedRule();

  // Marks beside the rules (UnitPropertiesRulesMarks.cpp) ----------------------------------------
  /// How often each rule acted on the Test page's sample, shown in the "On sample" column.
  void ShowFired(const std::map<tRulePlace, int>& fired);
  /// The earlier rule (index) of the current section that hides rule i: it has Stop, and it
  /// matches every token that rule i matches, so rule i can never act. -1 when none does.
  int HiddenBy(int i) const;
  /// A rule that hides rule i of the current section: one of the sections it includes (whose
  /// rules come first, the farthest section's first), else an earlier rule of its own.
  struct tHider {
    const tBeautifierRuleBlock* Section = nullptr;  ///< none: no rule hides it
    int Rule = -1;
  };
  tHider HiderOf(int i) const;
  /// The tooltip of a cell of the grid: what its action, type, Stop or count means.
  QString CellTip(int col, int row) const;
  /// Columns 1 to 4 share what the grid's width leaves beside the number, Stop and count columns.
  void FitColumns();

  /// The window's history of the rule set's edits: an edit of the page that takes several
  /// changes (a drop, a new rule, a new section) makes one step of it. None: no history.
  tRuleHistory* History = nullptr;

  /// State of a rule drag: the grid row and the tab it started from, and whether it copies.
  /// It stays until the next drag starts.
  int DragSourceRow = 0;
  int DragSourceTab = 0;
  bool DragIsCopy = false;

  /// "<New>" and the names of sections 1 to the last: the items of the Parm column's drop-down.
  const QStringList& SectionNames() const { return sectionNames_; }
  /// Display names of the token types and of the actions, in ordinal order.
  const QStringList& ExpressionTypeNames() const { return expressionTypeNames_; }
  const QStringList& RuleActionNames() const { return ruleActionNames_; }

  // The page's controls, named as the product names them -----------------------------------------
  QTabBar* TabControlRules = nullptr;
  QLineEdit* EditBlockName = nullptr;
  TZolGeneralGrid* ZolGeneralGridRules = nullptr;
  TZolSpinEdit* ZolSpinEditUnitIndent = nullptr;
  QLabel* LabelGlobalIndent = nullptr;
  /// "Include Section": "(none)", then the other sections; each item's data is its section's
  /// index (-1 for none).
  QComboBox* ComboIncludeSection = nullptr;
  /// "Then Section": as ComboIncludeSection, for the section whose rules come after.
  QComboBox* ComboThenSection = nullptr;
  QPlainTextEdit* Memo9 = nullptr;
  QLabel* ImageWasteBin = nullptr;
  tZolImageList* ImageListCheckbox = nullptr;
  tZolGridEditor* ZolGridEditorExpressionType = nullptr;
  tZolGridEditor* ZolGridEditorExpression = nullptr;
  tZolGridEditor* ZolGridEditorRuleType = nullptr;
  tZolGridEditor* ZolGridEditorParm = nullptr;
  tZolGridEditor* ZolGridEditorStopAfter = nullptr;
  TRuleDetailPane* RuleDetail = nullptr;
  QLineEdit* EditFind = nullptr;
  QListWidget* ListFound = nullptr;
  QAction* ActionDeleteRule = nullptr;  // Delete, while the grid has the focus

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building (UnitPropertiesRules.cpp)
  QWidget* BuildSectionBar(QWidget* parent);
  QWidget* BuildSidePanel(QWidget* parent);
  void BuildGrid(QWidget* parent);
  tZolGridEditor* AddColumnEditor(int column, tZolEditorStyle style, const QString& title,
                                  const QStringList* items);
  void RebuildNameLists();
  /// A tab shows a section's name as it is: "&" is no mnemonic there.
  static QString TabCaption(const QString& name);
  void RebuildTabs();
  /// TabControlRulesChange without the focus move.
  void ShowCurrentSection();
  /// The drop-downs' items for the current section ("Include Section", "Then Section"), and
  /// their choices shown.
  void FillIncludeChoices(const tBeautifierRuleBlock* section);
  /// The section a drop-down's choice names; none for "(none)".
  tBeautifierRuleBlock* ChosenSection(const QComboBox& combo) const;

  /// The section of the current tab; none when the tab names no section (no tabs).
  tBeautifierRuleBlock* CurrentSection() const;
  int RuleCount() const;
  /// Grows the current section's rules to last index r and follows with the grid's rows.
  void GrowRulesTo(int r);
  /// SectionNames := "<New>" and the section names; the Parm drop-down offers them afresh.
  void OfferSectionNames();
  /// "<New>" chosen in the Parm column of grid row Row: asks for a name and makes that section.
  void NewSectionPrompt(int col, int row);
  /// The Parm drop-down shows what the cell holds again (after the prompt was cancelled).
  void ShowParmCell(int col, int row);

  // Drag and drop (UnitPropertiesRulesDrag.cpp)
  /// Whether the drag state names a rule of the rule set (a rule file read may have taken it).
  bool DragSourceExists() const;
  bool GridEvent(QEvent* event);
  bool TabBarEvent(QEvent* event);
  bool WasteBinEvent(QEvent* event);
  void StartDrag();

  // Pictures (UnitPropertiesRulesPictures.cpp)
  /// 40 x 24 on grey: an empty box, or a box with a cross.
  static QPixmap CheckboxPicture(bool crossed);
  /// 144 x 144 on a transparent ground.
  static QPixmap WasteBinPicture();

  /// The cell whose input control is open, and what its edit may have to undo on Esc.
  struct tCellEdit {
    int Col = -1;
    int Row = -1;
    bool RuleSetWasModified = false;
    int Sections = 0;
    int MadeRule = -1;  // the rule its first keystroke made in the new-rule row
    int HistorySteps = -1;  // the history's steps before the edit
  };
  /// The row's rule number (column 0) and its count on the sample or its hider (the last column).
  void FillRuleMarks(int i);
  QWidget* BuildFindBox(QWidget* parent);
  void BuildDeleteKey();

  tCellEdit cellEdit_;
  std::map<tRulePlace, int> fired_;
  bool firedKnown_ = false;  // a preview has run
  QStringList sectionNames_;
  QStringList expressionTypeNames_;
  QStringList ruleActionNames_;
  QPoint pressPosition_;      // where the press that armed a drag was
  bool dragArmed_ = false;    // a drag begins when the mouse moves far enough from there
  bool refreshQueued_ = false;
};
