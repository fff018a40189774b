// The window as a whole: its pages, and what its show handler binds. A bound memo shows its
// property's lines and writes every change back, which marks the file that holds it modified.
#include <QGroupBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "controls/ZolGeneralGrid.h"
#include "editor/UnitProperties.h"
#include "editor/UnitPropertiesRules.h"
#include "tests/editor/EditorBench.h"
#include "tests/rules/RuleText.h"

namespace {

// Builds two sections: "Global", which holds one rule (";", Line_After), and an empty "Body". The
// capitalisation list is Begin and WriteLn.
std::string TwoSections() {
  return RuleText({{"Global", 2, {{"Other", ";", "Line_After", 1}}}, {"Body", 4, {}}}, {"Begin", "WriteLn"});
}

}  // namespace

class TestFormProperties : public QObject {
  Q_OBJECT
 private slots:
  void OpensOnTheTestPage();
  void MemosShowTheirPropertiesAndWriteBack();
  void TheRuleFileEditFollowsTheConfiguration();
  void TheRulesPageHasATabPerSectionAndRefreshesWhenShown();
  void EscInACellCancelsThatEditOnly();
};

void TestFormProperties::OpensOnTheTestPage() {
  tEditorBench bench(TwoSections(), {"x"});
  TFormProperties& w = *bench.Window;
  QCOMPARE(w.windowTitle(), "Talvex Beautifier Properties");
  QStringList pages;
  for (int i = 0; i < w.PageControlProperties->count(); ++i) pages << w.PageControlProperties->tabText(i);
  QCOMPARE(pages, (QStringList{"Test", "Rules", "Capitalisation", "Notes", "Comments"}));
  QCOMPARE(w.PageControlProperties->currentWidget(), w.TabSheetTest);
  // The Notes page is expected to hold nine group boxes.
  QCOMPARE(w.TabSheetNotes->findChildren<QGroupBox*>().size(), qsizetype(9));
  QVERIFY(!w.SpeedButtonReset->isEnabled());
  QVERIFY(w.MemoTest->isEnabled());
}

void TestFormProperties::MemosShowTheirPropertiesAndWriteBack() {
  tEditorBench bench(TwoSections(), {"sample"});
  TFormProperties& w = *bench.Window;
  QCOMPARE(Joined(*w.MemoCapitalisation), "Begin|WriteLn");
  QCOMPARE(Joined(*w.MemoTest), "sample");
  QCOMPARE(w.MemoComments->toPlainText(), "");
  QVERIFY(!bench.RuleSet().Modified());
  QVERIFY(!bench.Cfg->Modified());

  // The capitalisation list belongs to the rule set, so only the rule set is marked modified. The
  // configuration stays unmodified.
  w.MemoCapitalisation->appendPlainText("Exit");
  QCOMPARE(Joined(*bench.RuleSet().Capitalisation), "Begin|WriteLn|Exit");
  QVERIFY(bench.RuleSet().Modified());
  QVERIFY(!bench.Cfg->Modified());

  w.MemoComments->setPlainText("why");
  QCOMPARE(Joined(*bench.RuleSet().Comments), "why");

  // The sample belongs to the configuration, so only that is marked modified here.
  w.MemoTest->setPlainText("other");
  QCOMPARE(Joined(*bench.Cfg->TestFile), "other");
  QVERIFY(bench.Cfg->Modified());
}

void TestFormProperties::TheRuleFileEditFollowsTheConfiguration() {
  tEditorBench bench(TwoSections(), {});
  TFormProperties& w = *bench.Window;
  QCOMPARE(w.EditTVXfile->text(), "rules.tvx");
  QVERIFY(w.EditTVXfile->isReadOnly());
  bench.Folder.Write("other.tvx", TwoSections());
  // Setting the property alone updates the read-only edit, without any further call.
  bench.Cfg->RuleFile->SetValue(u"other.tvx");
  QCOMPARE(w.EditTVXfile->text(), "other.tvx");
}

void TestFormProperties::TheRulesPageHasATabPerSectionAndRefreshesWhenShown() {
  tEditorBench bench(TwoSections(), {});
  TFormProperties& w = *bench.Window;
  QCOMPARE(w.RulesPage->TabControlRules->count(), 2);
  QCOMPARE(w.RulesPage->TabControlRules->tabText(1), "Body");
  w.RulesPage->TabControlRules->setCurrentIndex(1);
  // The section is renamed in the model while the Rules page is hidden. Showing the page must
  // refresh the name of the current tab, tab 1.
  bench.RuleSet().GetSection(1).SetName(u"Renamed");
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  QCOMPARE(w.RulesPage->EditBlockName->text(), "Renamed");
}

void TestFormProperties::EscInACellCancelsThatEditOnly() {
  tEditorBench bench(TwoSections(), {});
  TFormProperties& w = *bench.Window;
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  TZolGeneralGrid& grid = *w.RulesPage->ZolGeneralGridRules;
  // The grid needs focus, so that the second Escape further down reaches it after the cell editor
  // has closed.
  grid.setFocus(Qt::MouseFocusReason);
  grid.SetCurrentCell(2, 1);  // the value of the rule ";"
  grid.UpdateEditors();
  QLineEdit* value = w.RulesPage->ZolGridEditorExpression->MaskEdit();
  QVERIFY(value->isVisible());
  // Each key is written into the rule at once, so ";" becomes ";x" before any commit.
  QTest::keyClicks(value, "x");
  const tBeautifierRule& rule = bench.RuleSet().GlobalSection().Rules->GetRule(0);
  QCOMPARE(rule.GetRuleValue(), u";x");

  // Escape restores ";" in both the rule and the grid, clears the modified flag and keeps the
  // window open.
  QTest::keyClick(value, Qt::Key_Escape);
  QVERIFY(w.isVisible());
  QVERIFY(!value->isVisible());
  QCOMPARE(rule.GetRuleValue(), u";");
  QCOMPARE(grid.GetCellText(2, 1), ";");
  QVERIFY(!bench.RuleSet().Modified());
  QVERIFY(bench.Dialogs.PromptsShown.empty());

  // No cell editor is open now: Esc closes the window, and with nothing to save asks nothing.
  QVERIFY(grid.hasFocus());
  // With no cell editor open, the same key closes the dialog as Rejected, and no save prompt
  // appears.
  QTest::keyClick(&grid, Qt::Key_Escape);
  QVERIFY(!w.isVisible());
  QCOMPARE(w.result(), int(QDialog::Rejected));
  QVERIFY(bench.Dialogs.PromptsShown.empty());
}

TALVEX_CONTROLS_TEST(TestFormProperties)
#include "Window_test.moc"
