// The Rules page tests' bench: a page in a window over a small current rule set, answered by
// scripted dialogs, and what the tests read back from the rule set.
#pragma once

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolScriptedDialogs.h"
#include "controls/ZolSpinEdit.h"
#include "controls/ZolStrings.h"
#include "editor/UnitPropertiesRuleDetail.h"
#include "editor/UnitPropertiesRules.h"
#include "rules/UnitFile.h"
#include "tests/controls/ControlsTest.h"
#include "tests/rules/RuleSetBuilders.h"

/// Global (unit indent 2, three rules), Uses (4, one rule), Case (0, none).
inline void FillSample(tBeautifierFile& rules) {
  tBeautifierRuleBlock& global = rules.GlobalSection();
  AddSection(rules, u"Uses", 4);
  AddSection(rules, u"Case", 0);
  AddRule(global, et_Name_Or_Label, u"begin", ra_Line_After, 1);
  AddRule(global, et_Maths_Symbol, u":=", ra_Space_Before, 1, u"", false);
  AddRule(global, et_Name_Or_Label, u"uses", ra_Change_Section, 0, u"Uses");
  AddRule(rules.GetSection(1), et_Other, u";", ra_Exit_Subsection, 1);
}

/// The values of a section's rules, in order.
inline QStringList Values(int section) {
  QStringList values;
  const tBeautifierRuleList& rules = *EnsureCurrentRuleSet().GetSection(section).Rules;
  for (int i = 0; i < rules.RuleCount(); ++i) values << Q(rules.GetRule(i).GetRuleValue());
  return values;
}

/// A section's rules as the rule set holds them, one "type|value|action|parm|stop|section" each.
inline QStringList Rules(int section) {
  QStringList rules;
  const tBeautifierRuleList& list = *EnsureCurrentRuleSet().GetSection(section).Rules;
  for (int i = 0; i < list.RuleCount(); ++i) {
    const tBeautifierRule& rule = list.GetRule(i);
    rules << QStringList{Q(rule.GetRuleTypeText()), Q(rule.GetRuleValue()), Q(rule.GetActionText()),
                         QString::number(rule.GetParm()), rule.GetStop() ? "1" : "0", Q(rule.GetSectionName())}
                 .join('|');
  }
  return rules;
}

/// A page in a window over a fresh current rule set; modal windows are answered by dialogs.
struct tPage {
  struct tFreshRuleSet {
    tFreshRuleSet() { SetCurrentRuleSet(nullptr); }
    ~tFreshRuleSet() { SetCurrentRuleSet(nullptr); }
  } fresh;
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride useDialogs{dialogs};
  std::unique_ptr<QWidget> window;
  TRulesPage* page = nullptr;
  TZolGeneralGrid* grid = nullptr;

  explicit tPage(bool sample = true) {
    if (sample) FillSample(EnsureCurrentRuleSet());
    window = std::make_unique<QWidget>();
    page = new TRulesPage(window.get());
    (new QVBoxLayout(window.get()))->addWidget(page);
    window->resize(1026, 560);
    grid = page->ZolGeneralGridRules;
  }
  ~tPage() { window.reset(); }  // the page goes before the rule set

  void ShowTab(int tab) const { page->TabControlRules->setCurrentIndex(tab); }
  /// Selects a cell the way a click does: the grid takes the focus and the cell changes; the
  /// input control is placed now, as the grid's queued update does once the event loop runs.
  void Select(int col, int row) const {
    grid->setFocus(Qt::MouseFocusReason);
    grid->SetCurrentCell(col, row);
    grid->UpdateEditors();
  }
  /// The texts of columns 1 to 5 of a grid row.
  QString Row(int row) const {
    QStringList cells;
    for (int col = 1; col <= 5; ++col) cells << grid->GetCellText(col, row);
    return cells.join('|');
  }
  QPoint At(int row) const { return grid->CellRect(1, row).center(); }
  tBeautifierRule& Rule(int section, int index) const {
    return EnsureCurrentRuleSet().GetSection(section).Rules->GetRule(index);
  }
  QStringList Tabs() const {
    QStringList tabs;
    for (int i = 0; i < page->TabControlRules->count(); ++i) tabs << page->TabControlRules->tabText(i);
    return tabs;
  }
};
