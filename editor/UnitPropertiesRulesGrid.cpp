// The Rules page's grid: one rule per row, the new-rule row below them, the column editors,
// and every edit of a cell carried into its rule.
#include <optional>
#include <utility>

#include <QComboBox>
#include <QSignalBlocker>
#include <QTabBar>

#include "controls/ZolDialogs.h"
#include "controls/ZolGeneralGrid.h"
#include "controls/ZolImageList.h"
#include "controls/ZolStrings.h"
#include "editor/RuleHistory.h"
#include "editor/UnitPropertiesRuleDetail.h"
#include "editor/UnitPropertiesRules.h"
#include "editor/UnitPropertiesRulesColumns.h"
#include "platform/Error.h"
#include "rules/UnitFile.h"

namespace {

const QString kNewSection = QStringLiteral("<New>");

/// The actions whose argument is the parm, and those whose argument is a section.
bool TakesParm(int action) {
  return (action >= ra_Space_Before && action <= ra_Tabstop_After) || action == ra_Exit_Subsection ||
         action == ra_Align_After || (action >= ra_Join_Before && action <= ra_Case);
}
bool TakesSection(int action) {
  return (action >= ra_Change_Section && action <= ra_Change_Subsection) || action == ra_Exit_While_Section ||
         action == ra_Exit_Through_Section;
}

/// The parm as the cell shows it: the number, or the stored text when that is no number (so a
/// damaged rule file still shows every rule, and the user can type the number over it).
QString ParmText(const tBeautifierRule& rule) {
  try {
    return QString::number(rule.GetParm());
  } catch (const TalvexError&) {
    return Q(rule.RuleActionParm->GetValue());
  }
}

/// The item chosen in a drop-down column: the index in its combo box, which lists the names in
/// ordinal order; without a combo box showing value, the position of value among names.
int ChosenOrdinal(const tZolGridEditor& editor, const QStringList& names, const QString& value) {
  if (const QComboBox* combo = editor.ComboBox(); combo && combo->currentText() == value) return combo->currentIndex();
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(value, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

/// "Tahoma", 11 pixels high (the platform's nearest face where Tahoma is missing).
QFont GridFont() {
  QFont font("Tahoma");
  font.setPixelSize(11);
  return font;
}

}  // namespace

// ---- building

void TRulesPage::BuildGrid(QWidget* parent) {
  ZolGeneralGridRules = new TZolGeneralGrid(parent);
  TZolGeneralGrid& grid = *ZolGeneralGridRules;
  grid.SetColCount(kColCount);
  grid.SetRowCount(2);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  const int widths[] = {32, 160, 160, 160, 160, 40, 70};
  for (int col = 0; col < kColCount; ++col) grid.SetColWidths(col, widths[col]);
  grid.SetNormalFont(GridFont());
  grid.SetErrorFont(GridFont());
  grid.setFont(GridFont());

  ImageListCheckbox = new tZolImageList(40, 24, this);
  ImageListCheckbox->Add(CheckboxPicture(false));
  ImageListCheckbox->Add(CheckboxPicture(true));

  ZolGridEditorExpressionType = AddColumnEditor(kColType, esDropDownList, "Expression Type", &expressionTypeNames_);
  ZolGridEditorExpression = AddColumnEditor(kColValue, esMaskEdit, "Expression", nullptr);
  ZolGridEditorRuleType = AddColumnEditor(kColAction, esDropDownList, "Rule", &ruleActionNames_);
  ZolGridEditorParm = AddColumnEditor(kColParm, esSpinEdit, "Parm", &sectionNames_);
  ZolGridEditorStopAfter = new tZolGridEditor(this);
  ZolGridEditorStopAfter->SetZolGrid(&grid);
  ZolGridEditorStopAfter->SetColumn(kColStop);
  ZolGridEditorStopAfter->SetImages(ImageListCheckbox);
  ZolGridEditorStopAfter->SetStyle(esImageList);
  ZolGridEditorStopAfter->SetParentAutoSizeColumn(false);
  ZolGridEditorStopAfter->SetColWidth(40);
  ZolGridEditorStopAfter->SetParentColWidth(false);
  ZolGridEditorStopAfter->SetTitles({"Stop"});
  // The new-rule row shows no box: its rule, once made, starts with the flag set.
  ZolGridEditorStopAfter->OnGetImageIndex = [](int, int, tZolGridDrawState, const QString& value) {
    bool number = false;
    const int index = value.toInt(&number);
    return number ? index : -1;
  };

  grid.SetCellText(kColNumber, 0, "#");  // the rule's number (UnitPropertiesRulesMarks.cpp)
  grid.SetCellText(kColFired, 0, "On sample");

  grid.OnSelectCell = [this](int col, int row, bool& canSelect) { ZolGeneralGridRulesSelectCell(col, row, canSelect); };
  grid.OnCellEditChange = [this](int col, int row, const QString& value) {
    ZolGeneralGridRulesCellEditChange(col, row, value);
  };
  grid.OnCellEditStart = [this](int col, int row, const QString&) { ZolGeneralGridRulesCellEditStart(col, row); };
  grid.OnCellEditCancel = [this](int col, int row, const QString&) { ZolGeneralGridRulesCellEditCancel(col, row); };
  grid.viewport()->setAcceptDrops(true);
  grid.viewport()->installEventFilter(this);
}

tZolGridEditor* TRulesPage::AddColumnEditor(int column, tZolEditorStyle style, const QString& title,
                                            const QStringList* items) {
  auto* editor = new tZolGridEditor(this);
  editor->SetZolGrid(ZolGeneralGridRules);
  editor->SetColumn(column);
  editor->SetItemsList(items);
  editor->SetStyle(style);
  editor->SetParentAutoSizeColumn(false);
  editor->SetColWidth(160);
  editor->SetParentColWidth(false);
  editor->SetTitles({title});
  return editor;
}

// ---- rows

int TRulesPage::RuleCount() const {
  const tBeautifierRuleBlock* section = CurrentSection();
  return section ? section->Rules->RuleCount() : 0;
}

void TRulesPage::OfferSectionNames() {
  StringList names;
  EnsureCurrentRuleSet().RuleBlocks->GetSectionNames(names, true);
  sectionNames_.clear();
  for (const String& name : names) sectionNames_ << Q(name);
  // A drop-down that stands over a cell keeps its items until it is shown again.
  if (ZolGridEditorParm->CurrentRow() < 0) ZolGridEditorParm->SetItemsList(&sectionNames_);
}

void TRulesPage::FillRuleRow(int i) {
  TZolGeneralGrid& grid = *ZolGeneralGridRules;
  const int row = i + 1;
  if (i < 0 || i >= RuleCount()) {
    for (int col = kColType; col <= kColStop; ++col) grid.SetCellText(col, row, QString());
    FillRuleMarks(i);
    return;
  }
  const tBeautifierRule& rule = CurrentSection()->Rules->GetRule(i);
  grid.SetCellText(kColType, row, Q(rule.GetRuleTypeText()));
  grid.SetCellText(kColValue, row, Q(rule.GetRuleValue()));
  grid.SetCellText(kColAction, row, Q(rule.GetActionText()));
  const int action = rule.GetAction();
  if (TakesParm(action)) {
    grid.SetCellStyle(kColParm, row, esSpinEdit);
    grid.SetCellText(kColParm, row, ParmText(rule));
  } else if (TakesSection(action)) {
    OfferSectionNames();
    grid.SetCellStyle(kColParm, row, esDropDownList);
    grid.SetCellText(kColParm, row, Q(rule.GetSectionName()));
  } else {  // ra_None, or an action that the rule file names wrongly: no argument
    grid.SetCellStyle(kColParm, row, esNone);
    grid.SetCellText(kColParm, row, QString());
  }
  grid.SetCellText(kColStop, row, rule.GetStop() ? "1" : "0");
  FillRuleMarks(i);
}

void TRulesPage::FillRulesGrid() {
  const int n = RuleCount();
  OfferSectionNames();
  ZolGeneralGridRules->SetRowCount(n + 2);
  for (int i = 0; i <= n; ++i) FillRuleRow(i);
  ShowRuleDetail(ZolGeneralGridRules->Row());
}

void TRulesPage::ShowRuleDetail(int row) {
  const int r = row - 1;
  tBeautifierRuleBlock* section = CurrentSection();
  RuleDetail->ShowRule(section && r >= 0 && r < RuleCount() ? &section->Rules->GetRule(r) : nullptr);
}

void TRulesPage::GrowRulesTo(int r) {
  CurrentSection()->Rules->SetMaxIndex(r);
  ZolGeneralGridRules->SetRowCount(RuleCount() + 2);
}

// ---- edits

void TRulesPage::ZolGeneralGridRulesCellEditChange(int col, int row, const QString& value) {
  const int r = row - 1;
  tBeautifierRuleBlock* section = CurrentSection();
  if (r < 0 || !section) return;
  std::optional<tRuleHistory::tStep> step;
  if (History) step.emplace(*History);
  const bool created = r >= RuleCount();
  if (created) {
    GrowRulesTo(r);
    FillRuleRow(row);  // the new new-rule row
    if (cellEdit_.Col == col && cellEdit_.Row == row) cellEdit_.MadeRule = r;
  }
  tBeautifierRule& rule = section->Rules->GetRule(r);
  switch (col) {
    case kColType:
      if (const int type = ChosenOrdinal(*ZolGridEditorExpressionType, expressionTypeNames_, value); type >= 0)
        rule.SetRuleType(type);
      break;
    case kColValue:
      rule.SetRuleValue(S(value));
      break;
    case kColAction:
      if (const int action = ChosenOrdinal(*ZolGridEditorRuleType, ruleActionNames_, value);
          action >= 0 && action != rule.GetAction()) {
        rule.SetAction(action);
        FillRuleRow(r);  // the parm cell takes the text and the input control of the new action
      }
      break;
    case kColParm:
      if (TakesParm(rule.GetAction())) {
        rule.SetParm(StrToInt(S(value)));
      } else if (TakesSection(rule.GetAction())) {
        if (value == kNewSection) {
          NewSectionPrompt(col, row);
        } else {
          if (History) History->RecordSectionReference(*rule.RuleBlock);
          rule.SetSectionByName(S(value));
        }
      }
      break;
    default:
      break;
  }
  if (created) FillRuleRow(r);
}

void TRulesPage::ZolGeneralGridRulesCellEditStart(int col, int row) {
  const tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  cellEdit_ = {col, row, ruleSet.Modified(), ruleSet.RuleBlocks->SectionCount(), -1, History ? History->StepCount() : -1};
  if (History) History->BreakMerge();  // what this cell takes is a step of its own
}

void TRulesPage::ZolGeneralGridRulesCellEditCancel(int col, int row) {
  const tCellEdit edit = std::exchange(cellEdit_, tCellEdit());
  tBeautifierRuleBlock* section = CurrentSection();
  if (edit.Col != col || edit.Row != row || !section) return;
  if (edit.MadeRule >= 0 && edit.MadeRule == RuleCount() - 1) {
    section->Rules->DeleteItem(edit.MadeRule);
    FillRulesGrid();
  }
  tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  if (!edit.RuleSetWasModified && ruleSet.RuleBlocks->SectionCount() == edit.Sections) ruleSet.SetModified(false);
  // What the edit did is taken back: nothing of it is left to undo (a new section that it made
  // stays, as it stays in the rule set).
  if (History && edit.HistorySteps >= 0 && ruleSet.RuleBlocks->SectionCount() == edit.Sections)
    History->ForgetSince(edit.HistorySteps);
}

void TRulesPage::NewSectionPrompt(int col, int row) {
  QString name;
  if (!ZolDialogs().InputQuery(this, "New Section Name:", "Create New Section", name) || name.isEmpty()) {
    ShowParmCell(col, row);
    return;
  }
  tBeautifierRuleBlockArray& sections = *EnsureCurrentRuleSet().RuleBlocks;
  sections.SetMaxIndex(sections.MaxIndex() + 1);
  sections.GetSection(sections.MaxIndex()).SetName(S(name));
  tBeautifierRule& rule = CurrentSection()->Rules->GetRule(row - 1);
  if (History) History->RecordSectionReference(*rule.RuleBlock);
  rule.SetSectionByName(S(name));
  ZolGeneralGridRules->SetCellText(col, row, name);
  if (QComboBox* combo = ZolGridEditorParm->ComboBox()) {
    combo->addItem(name);
    combo->setCurrentIndex(combo->count() - 1);
  }
  TabControlRules->addTab(TabCaption(name));
}

void TRulesPage::ShowParmCell(int col, int row) {
  // The cell and its drop-down still show "<New>": back to the section the rule refers to, so
  // that "<New>" can be chosen again.
  FillRuleRow(row - 1);
  if (QComboBox* combo = ZolGridEditorParm->ComboBox(); combo && ZolGridEditorParm->CurrentRow() == row) {
    const QSignalBlocker quiet(combo);
    const QString shown = ZolGeneralGridRules->GetCellText(col, row);
    combo->setCurrentIndex(shown.isEmpty() ? -1 : combo->findText(shown, Qt::MatchFixedString));
  }
}

void TRulesPage::ZolGeneralGridRulesSelectCell(int col, int row, bool&) {
  const int r = row - 1;
  tBeautifierRuleBlock* section = CurrentSection();
  ShowRuleDetail(row);
  if (col != kColStop || r < 0 || !section) return;
  std::optional<tRuleHistory::tStep> step;
  if (History) step.emplace(*History);
  if (r >= RuleCount()) {
    GrowRulesTo(r);  // a new rule, with the stop flag it starts with
    FillRuleRow(row);
  } else {
    tBeautifierRule& rule = section->Rules->GetRule(r);
    rule.SetStop(!rule.GetStop());
  }
  FillRuleRow(r);
  ShowRuleDetail(row);
}
