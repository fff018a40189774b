// Finding rules across the sections (the find box and its list of results), showing a rule
// selected, deleting the selected rule with Delete, and showing the rule set again after undo
// or redo.
#include <optional>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabBar>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolGuard.h"
#include "controls/ZolStrings.h"
#include "editor/RuleHistory.h"
#include "editor/UnitPropertiesRules.h"
#include "editor/UnitPropertiesRulesColumns.h"
#include "platform/Error.h"
#include "rules/UnitFile.h"

namespace {

// Both search loops stop once the list holds this many items, so matches past the 500th are never
// listed.
constexpr int kMostFound = 500;

/// What a search looks through, and what a result shows: the rule in one line.
QString RuleLine(const tBeautifierRule& rule, int number) {
  // Actions for which NeedsSection holds show their section's name, any other action but ra_None
  // shows the stored parm text, and ra_None leaves the parm empty.
  QString parm;
  if (NeedsSection(rule.GetAction()))
    parm = Q(rule.GetSectionName());
  else if (rule.GetAction() != ra_None)
    parm = Q(rule.RuleActionParm->GetValue());
  // trimmed() drops the trailing space that an empty parm would leave at the end of the line.
  QString line = QString("%1  %2  \"%3\"  %4 %5")
                     .arg(QString::number(number), Q(rule.GetRuleTypeText()), Q(rule.GetRuleValue()),
                          Q(rule.GetActionText()), parm)
                     .trimmed();
  // The conditions and flags of the rule language's second edition, where a rule has them.
  const auto add = [&line](const auto* field) {
    // A field that is null or not set adds nothing, so a rule without these extras is searched and
    // shown by its base line alone.
    if (field && field->IsSet()) line += "  " + Q(field->Name()) + " " + Q(field->GetValue());
  };
  add(rule.PreviousType);
  add(rule.PreviousValue);
  add(rule.NextType);
  add(rule.NextValue);
  add(rule.LinePosition);
  add(rule.SameLine);
  add(rule.DispatchAgain);
  add(rule.BeforeComments);
  return line;
}

}  // namespace

// Only the line edit is returned; the result list starts hidden. Both a click and an activation on
// a result reach ListFoundActivated with the item's row.
QWidget* TRulesPage::BuildFindBox(QWidget* parent) {
  EditFind = new QLineEdit(parent);
  EditFind->setPlaceholderText("Find rules in every section");
  EditFind->setClearButtonEnabled(true);
  EditFind->setToolTip("Lists the rules of every section whose section, type, value, action or parm hold all the "
                       "words typed here (ignoring case). Click a rule found to show it.");
  ListFound = new QListWidget(parent);
  ListFound->setVisible(false);
  ListFound->setMaximumHeight(150);
  connect(EditFind, &QLineEdit::textChanged, this, [this] { Guarded(this, [this] { EditFindChange(); }); });
  const auto show = [this](QListWidgetItem* item) { Guarded(this, [&] { ListFoundActivated(ListFound->row(item)); }); };
  connect(ListFound, &QListWidget::itemClicked, this, show);
  connect(ListFound, &QListWidget::itemActivated, this, show);
  return EditFind;
}

void TRulesPage::BuildDeleteKey() {
  ActionDeleteRule = new QAction("Delete the rule", ZolGeneralGridRules);
  ActionDeleteRule->setShortcut(QKeySequence::Delete);
  ActionDeleteRule->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  ZolGeneralGridRules->addAction(ActionDeleteRule);
  connect(ActionDeleteRule, &QAction::triggered, this, [this] { Guarded(this, [this] { DeleteSelectedRule(); }); });
}

void TRulesPage::EditFindChange() {
  ListFound->clear();
  // Runs of blanks collapse, so "  if   then " gives the two words "if" and "then"; text of only
  // blanks gives no words and hides the list.
  const QStringList words = EditFind->text().simplified().split(u' ', Qt::SkipEmptyParts);
  ListFound->setVisible(!words.isEmpty());
  if (words.isEmpty()) return;
  const tBeautifierRuleBlockArray& sections = *EnsureCurrentRuleSet().RuleBlocks;
  for (int s = 0; s < sections.SectionCount() && ListFound->count() < kMostFound; ++s) {
    const tBeautifierRuleBlock& section = sections.GetSection(s);
    const QString name = Q(section.GetName());
    for (int r = 0; r < section.Rules->RuleCount() && ListFound->count() < kMostFound; ++r) {
      const QString line = RuleLine(section.Rules->GetRule(r), r + 1);
      // The section name is searched too, so typing a section's name lists every rule of that
      // section.
      const QString searched = name + u' ' + line;
      if (!std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return searched.contains(word, Qt::CaseInsensitive); }))
        continue;
      auto* item = new QListWidgetItem(name + ":  " + line, ListFound);
      // The section index and the zero-based rule index are kept on the item. The "no rule" item
      // carries neither, and ListFoundActivated ignores it for that reason.
      item->setData(Qt::UserRole, s);
      item->setData(Qt::UserRole + 1, r);
    }
  }
  if (ListFound->count() == 0) new QListWidgetItem("No rule holds these words", ListFound);
}

void TRulesPage::ListFoundActivated(int row) {
  const QListWidgetItem* item = ListFound->item(row);
  if (!item || !item->data(Qt::UserRole).isValid()) return;
  ShowRule(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
}

void TRulesPage::ShowRule(int section, int rule) {
  const tBeautifierRuleBlockArray& sections = *EnsureCurrentRuleSet().RuleBlocks;
  // The index must be a section of the rule set and also a tab; otherwise nothing changes.
  if (section < 0 || section >= sections.SectionCount() || section >= TabControlRules->count()) return;
  if (TabControlRules->currentIndex() != section) {
    const QSignalBlocker quiet(TabControlRules);  // shown once, below
    TabControlRules->setCurrentIndex(section);
  }
  ShowCurrentSection();
  // This is checked only after the section is shown, because RuleCount reads the current section.
  // A rule of -1 leaves just the section shown.
  if (rule < 0 || rule >= RuleCount()) return;
  // Grid rows are the rule index plus one, because row 0 holds the titles.
  ZolGeneralGridRules->SetCurrentCell(kColValue, rule + 1);
  ZolGeneralGridRules->scrollTo(ZolGeneralGridRules->model()->index(rule + 1, kColValue), QAbstractItemView::PositionAtCenter);
  ZolGeneralGridRules->setFocus(Qt::OtherFocusReason);
}

void TRulesPage::ShowRuleSetAgain(const std::vector<int>& path) {
  RebuildNameLists();
  RebuildTabs();
  const tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  int section = -1;
  int rule = -1;
  // A rule is picked only when path[0] names the RuleBlocks child and path[1] is a section in
  // range. path[3] is taken as the rule only when path[2] names that section's Rules child;
  // otherwise only the section is shown.
  if (path.size() >= 2 && path[0] < ruleSet.ChildCount() && ruleSet.Child(path[0]) == ruleSet.RuleBlocks &&
      path[1] < ruleSet.RuleBlocks->SectionCount()) {
    section = path[1];
    const tBeautifierRuleBlock& shown = ruleSet.GetSection(section);
    if (path.size() >= 4 && path[2] < shown.ChildCount() && shown.Child(path[2]) == shown.Rules) rule = path[3];
  }
  if (section >= 0)
    ShowRule(section, rule);
  else
    ShowCurrentSection();
  // The results are searched again, because the section and rule indices stored on the old items
  // may no longer match the rule set.
  if (!EditFind->text().isEmpty()) EditFindChange();
}

void TRulesPage::DeleteSelectedRule() {
  tBeautifierRuleBlock* section = CurrentSection();
  // The title row and the new-rule row give an index out of range, so Delete does nothing there.
  const int r = ZolGeneralGridRules->Row() - 1;
  if (!section || r < 0 || r >= RuleCount()) return;
  {
    std::optional<tRuleHistory::tStep> step;
    if (History) step.emplace(*History);
    section->Rules->DeleteItem(r);
  }
  FillRulesGrid();
  // The selection stays on the same row, or moves up when the last rule went. For example,
  // deleting rule 4 of 4 (r = 3) leaves 3 rules, and min(3, 2) + 1 selects row 3.
  if (RuleCount() > 0) ZolGeneralGridRules->SetCurrentCell(kColValue, std::min(r, RuleCount() - 1) + 1);
}
