// What the Rules page shows beside a rule's own cells: its number (column 0, also its drag
// handle), how often it acted on the Test page's sample or, for a rule that can never act, the
// rule that hides it (the last column); the tooltips that explain every cell; and the columns'
// share of the grid's width.
#include <algorithm>

#include <QTabBar>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolStrings.h"
#include "editor/RuleExplanations.h"
#include "editor/UnitPropertiesRules.h"
#include "editor/UnitPropertiesRulesColumns.h"
#include "platform/Error.h"
#include "rules/UnitFile.h"

namespace {

/// Whether every token that rule b matches is matched by rule a as well, as far as can be told
/// without trying texts: a is "*", or has b's very value, or b is a plain word that a matches.
bool Covers(const tBeautifierRule& a, const tBeautifierRule& b) {
  const String& value = b.GetRuleValue();
  if (value.empty()) return false;  // b matches nothing: nothing to hide
  if (a.GetRuleValue() == u"*" || a.GetRuleValue() == value) return true;
  String upper;
  if (!b.Pattern().IsWord(upper)) return false;
  try {
    return a.Matches(value);
  } catch (const TalvexError&) {
    return false;  // a's value is malformed: it stops the run rather than hides b
  }
}

}  // namespace

int TRulesPage::HiddenBy(int i) const {
  const tBeautifierRuleBlock* section = CurrentSection();
  if (!section || i < 0 || i >= section->Rules->RuleCount()) return -1;
  const tBeautifierRule& rule = section->Rules->GetRule(i);
  if (rule.GetRuleType() < 0) return -1;
  for (int j = 0; j < i; ++j) {
    const tBeautifierRule& before = section->Rules->GetRule(j);
    // A rule with conditions may not hold for a token that it matches, and then does not stop it.
    if (before.GetStop() && !before.HasConditions() && before.GetRuleType() == rule.GetRuleType() &&
        Covers(before, rule))
      return j;
  }
  return -1;
}

TRulesPage::tHider TRulesPage::HiderOf(int i) const {
  const tBeautifierRuleBlock* section = CurrentSection();
  if (!section || i < 0 || i >= section->Rules->RuleCount()) return {};
  const tBeautifierRule& rule = section->Rules->GetRule(i);
  if (rule.GetRuleType() < 0) return {};
  const std::vector<const tBeautifierRuleBlock*> chain = section->IncludeChain();
  for (auto from = chain.rbegin(); from != chain.rend(); ++from)
    for (int j = 0; j < (*from)->Rules->RuleCount(); ++j) {
      const tBeautifierRule& before = (*from)->Rules->GetRule(j);
      if (before.GetStop() && !before.HasConditions() && before.GetRuleType() == rule.GetRuleType() &&
          Covers(before, rule))
        return {*from, j};
    }
  const int own = HiddenBy(i);
  return own >= 0 ? tHider{section, own} : tHider{};
}

namespace {

// "2" for a rule of the section shown, "Context 2" for one it takes in.
QString HiderText(const TRulesPage::tHider& hider, const tBeautifierRuleBlock* shown) {
  const QString number = QString::number(hider.Rule + 1);
  return hider.Section == shown ? number : Q(hider.Section->GetName()) + " " + number;
}

}  // namespace

void TRulesPage::FillRuleMarks(int i) {
  TZolGeneralGrid& grid = *ZolGeneralGridRules;
  const int row = i + 1;
  if (i < 0 || i >= RuleCount()) {
    grid.SetCellText(kColNumber, row, QString());
    grid.SetCellText(kColFired, row, QString());
    return;
  }
  grid.SetCellText(kColNumber, row, QString::number(row));
  QString fired;
  const tHider hider = HiderOf(i);
  if (hider.Section) {
    fired = "hidden by " + HiderText(hider, CurrentSection());
  } else if (firedKnown_) {
    const auto count = fired_.find({TabControlRules->currentIndex(), i});
    fired = QString::number(count == fired_.end() ? 0 : count->second);
  }
  grid.SetCellText(kColFired, row, fired);
  grid.SetCellError(kColFired, row, hider.Section != nullptr);
}

void TRulesPage::ShowFired(const std::map<tRulePlace, int>& fired) {
  fired_ = fired;
  firedKnown_ = true;
  for (int i = 0; i < RuleCount(); ++i) FillRuleMarks(i);
}

QString TRulesPage::CellTip(int col, int row) const {
  if (row == 0) {
    switch (col) {
      case kColNumber:
        return "The rule's number in its section: rules are tried in this order. Drag a number to move its rule, "
               "Ctrl-drag to copy it; Delete removes the selected rule.";
      case kColType:
        return "The kind of token the rule looks at.";
      case kColValue:
        return "The text the token must match, ignoring case: ? stands for one character, * for any run of them, "
               "and \\ makes the next \\, * or ? a plain character.";
      case kColAction:
        return "What the rule does to a token that matches.";
      case kColParm:
        return "The number the action takes (spaces, lines, indent units, tab columns), or the section it goes to.";
      case kColStop:
        return Explanation(tExplained::Stop);
      case kColFired:
        return "How often the rule acted on the Test page's sample (0: never), or the rule that keeps it from ever "
               "acting.";
      default:
        return QString();
    }
  }
  const int i = row - 1;
  const tBeautifierRuleBlock* section = CurrentSection();
  if (!section || i < 0 || i >= section->Rules->RuleCount()) return QString();
  const tBeautifierRule& rule = section->Rules->GetRule(i);
  switch (col) {
    case kColNumber:
      return "Rule " + QString::number(row) + ". Drag to move it, Ctrl-drag to copy it.";
    case kColType:
      return Explanation(tExplained::Type, rule.GetRuleType());
    case kColAction:
      return Explanation(tExplained::Action, rule.GetAction());
    case kColStop:
      return Explanation(tExplained::Stop);
    case kColFired: {
      if (const tHider hider = HiderOf(i); hider.Section == section)
        return "This rule never acts: rule " + QString::number(hider.Rule + 1) +
               " comes before it, has Stop, and matches every token this one matches.";
      else if (hider.Section)
        return "This rule never acts: rule " + QString::number(hider.Rule + 1) + " of section \"" +
               Q(hider.Section->GetName()) +
               "\", which this section takes in ahead of its own rules, has Stop and matches every token this one "
               "matches.";
      const QString count = ZolGeneralGridRules->GetCellText(kColFired, row);
      if (count.isEmpty()) return QString();
      return count == "0" ? "This rule did not act on the Test page's sample."
                          : "This rule acted " + count + " times on the Test page's sample.";
    }
    default:
      return QString();
  }
}

void TRulesPage::FitColumns() {
  TZolGeneralGrid& grid = *ZolGeneralGridRules;
  const int fixed = grid.ColWidths(kColNumber) + grid.ColWidths(kColStop) + grid.ColWidths(kColFired);
  const int room = grid.viewport()->width() - fixed;
  const int share = std::max(90, room / 4);
  ZolGridEditorExpressionType->SetColWidth(share);
  ZolGridEditorExpression->SetColWidth(share);
  ZolGridEditorRuleType->SetColWidth(share);
  ZolGridEditorParm->SetColWidth(std::max(90, room - 3 * share));  // and what the division left
}
