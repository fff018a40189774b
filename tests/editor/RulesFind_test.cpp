// The Rules page's help in finding one's way: the search across sections, rules that can never
// act marked with the rule that hides them, how often each rule acted on the sample, the Delete
// key, the tooltips that explain every action, type, Stop and Unit Indent, and columns that
// share the grid's width.
#include <QAction>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolSpinEdit.h"
#include "editor/RuleExplanations.h"
#include "editor/UnitPropertiesRules.h"
#include "tests/editor/EditorBench.h"
#include "tests/rules/RuleText.h"

namespace {

std::string ThreeSections() {
  return RuleText({{"Global", 2,
                    {{"Name_Or_Label", "begin", "Line_After", 1},
                     {"Name_Or_Label", "uses", "Change_Section", 0, true, "Uses"},
                     {"Other", ";", "Line_After", 1}}},
                   {"Uses", 4, {{"Other", ",", "Space_After", 1}, {"Name_Or_Label", "begin", "Exit_Subsection", 1}}},
                   {"Case", 0, {TestRule("Name_Or_Label", "of", "Change_Indent_After", 1).Position("First")}}});
}

QStringList Found(const TRulesPage& page) {
  QStringList found;
  for (int i = 0; i < page.ListFound->count(); ++i) found << page.ListFound->item(i)->text();
  return found;
}

/// Column c of every rule row of the grid.
QStringList Column(const TRulesPage& page, int c) {
  QStringList cells;
  for (int row = 1; row < page.ZolGeneralGridRules->RowCount() - 1; ++row)
    cells << page.ZolGeneralGridRules->GetCellText(c, row);
  return cells;
}

}  // namespace

class TestRulesFind : public QObject {
  Q_OBJECT
 private slots:
  void SearchFindsRulesInEverySectionAndShowsThem();
  void RulesThatCanNeverActAreMarked_data();
  void RulesThatCanNeverActAreMarked();
  void CountsShowHowOftenEachRuleActedOnTheSample();
  void DeleteRemovesTheSelectedRule();
  void EveryActionTypeStopAndUnitIndentIsExplained();
  void ColumnsShareTheGridsWidth();
  void TheWindowFitsAScreenAtScaleFactorTwo();
  void TheTestFileDialogOffersEveryPascalExtension();
};

void TestRulesFind::SearchFindsRulesInEverySectionAndShowsThem() {
  tEditorBench bench(ThreeSections(), {"a;"});
  TFormProperties& w = *bench.Window;
  TRulesPage& page = *w.RulesPage;
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  QVERIFY(!page.ListFound->isVisibleTo(&page));

  page.EditFind->setText("begin");
  QVERIFY(page.ListFound->isVisibleTo(&page));
  QCOMPARE(Found(page), (QStringList{"Global:  1  Name Or Label  \"begin\"  Line After 1",
                                     "Uses:  2  Name Or Label  \"begin\"  Exit Subsection 1"}));
  // Every word must be there, in any field: section, type, value, action, parm.
  page.EditFind->setText("uses BEGIN exit");
  QCOMPARE(Found(page), QStringList{"Uses:  2  Name Or Label  \"begin\"  Exit Subsection 1"});
  page.EditFind->setText("change section");
  QCOMPARE(Found(page), QStringList{"Global:  2  Name Or Label  \"uses\"  Change Section Uses"});
  page.EditFind->setText("nowhere");
  QCOMPARE(Found(page), QStringList{"No rule holds these words"});
  page.ListFoundActivated(0);  // the note leads nowhere
  QCOMPARE(page.TabControlRules->currentIndex(), 0);

  // A result shows its rule, selected.
  page.EditFind->setText("indent");
  QCOMPARE(Found(page), QStringList{"Case:  1  Name Or Label  \"of\"  Change Indent After 1  Line Position lp_First"});
  page.EditFind->setText("line position first");  // the conditions count as well
  QCOMPARE(Found(page).size(), 1);
  QTest::mouseClick(page.ListFound->viewport(), Qt::LeftButton, {},
                    page.ListFound->visualItemRect(page.ListFound->item(0)).center());
  QCOMPARE(page.TabControlRules->currentIndex(), 2);
  QCOMPARE(page.ZolGeneralGridRules->Row(), 1);
  QCOMPARE(page.EditBlockName->text(), "Case");
  page.EditFind->clear();
  QVERIFY(!page.ListFound->isVisibleTo(&page));
}

void TestRulesFind::RulesThatCanNeverActAreMarked_data() {
  QTest::addColumn<QString>("first");  // type|value|stop[|line position] of the rule before
  QTest::addColumn<QString>("second");
  QTest::addColumn<QString>("mark");   // the second rule's mark
  QTest::newRow("a star with Stop hides all") << "Name_Or_Label|*|1" << "Name_Or_Label|begin|1" << "hidden by 1";
  QTest::newRow("the same value with Stop") << "Other|;|1" << "Other|;|0" << "hidden by 1";
  QTest::newRow("a pattern that takes the word") << "Name_Or_Label|beg?n|1" << "Name_Or_Label|BEGIN|1"
                                                 << "hidden by 1";
  QTest::newRow("without Stop the next rule acts too") << "Name_Or_Label|*|0" << "Name_Or_Label|begin|1" << "";
  QTest::newRow("another type") << "Other|*|1" << "Name_Or_Label|begin|1" << "";
  QTest::newRow("a pattern that takes only some words") << "Name_Or_Label|beg*|1" << "Name_Or_Label|b*|1" << "";
  QTest::newRow("a word that the pattern misses") << "Name_Or_Label|end*|1" << "Name_Or_Label|begin|1" << "";
  QTest::newRow("a condition may not hold") << "Name_Or_Label|*|1|First" << "Name_Or_Label|begin|1" << "";
}

void TestRulesFind::RulesThatCanNeverActAreMarked() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QString, mark);
  const auto rule = [](const QString& text) {
    const QStringList parts = text.split(u'|');
    TestRule made(parts[0].toStdString(), parts[1].toStdString(), "Space_Before", 1, parts[2] == "1");
    if (parts.size() > 3) made.Position(parts[3].toStdString());  // a condition on the line
    return made;
  };
  tEditorBench bench(RuleText({{"Global", 2, {rule(first), rule(second)}}}), {""});
  TRulesPage& page = *bench.Window->RulesPage;
  bench.Window->PageControlProperties->setCurrentWidget(bench.Window->TabSheetRules);
  QCOMPARE(page.ZolGeneralGridRules->GetCellText(6, 2), mark);
  QCOMPARE(page.HiddenBy(1), mark.isEmpty() ? -1 : 0);
  if (!mark.isEmpty())
    QVERIFY(page.CellTip(6, 2).contains("never acts: rule 1 comes before it, has Stop, and matches every token"));
}

void TestRulesFind::CountsShowHowOftenEachRuleActedOnTheSample() {
  tEditorBench bench(ThreeSections(), {"uses a,b,c; begin x;"});
  TFormProperties& w = *bench.Window;
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  QCOMPARE(Column(*w.RulesPage, 6), (QStringList{"", "", ""}));  // no preview yet
  QCOMPARE(Column(*w.RulesPage, 0), (QStringList{"1", "2", "3"}));
  w.FlushPreview();
  QCOMPARE(Column(*w.RulesPage, 6), (QStringList{"0", "1", "2"}));  // "begin" went to Uses' rule
  QCOMPARE(w.RulesPage->CellTip(6, 1), "This rule did not act on the Test page's sample.");
  QCOMPARE(w.RulesPage->CellTip(6, 3), "This rule acted 2 times on the Test page's sample.");
  w.RulesPage->ShowRule(1, 0);
  QCOMPARE(Column(*w.RulesPage, 6), (QStringList{"2", "1"}));
}

void TestRulesFind::DeleteRemovesTheSelectedRule() {
  tEditorBench bench(ThreeSections(), {"a;"});
  TFormProperties& w = *bench.Window;
  TRulesPage& page = *w.RulesPage;
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  QCOMPARE(page.ActionDeleteRule->shortcut(), QKeySequence(QKeySequence::Delete));
  page.ShowRule(0, 1);
  page.ActionDeleteRule->trigger();
  QCOMPARE(Column(page, 2), (QStringList{"begin", ";"}));
  QCOMPARE(page.ZolGeneralGridRules->Row(), 2);  // the next rule is selected
  QVERIFY(bench.RuleSet().Modified());
  page.ShowRule(0, 1);
  page.ActionDeleteRule->trigger();
  page.ActionDeleteRule->trigger();
  QCOMPARE(Column(page, 2), QStringList());
  page.ActionDeleteRule->trigger();  // the new-rule row has no rule to delete
  QCOMPARE(bench.RuleSet().GlobalSection().Rules->RuleCount(), 0);
}

void TestRulesFind::EveryActionTypeStopAndUnitIndentIsExplained() {
  for (int action = 0; action < kRuleActionTypeCount; ++action) {
    const QString tip = Explanation(tExplained::Action, action);
    QVERIFY2(tip.contains("<pre>Before:") && tip.contains("After:"), qPrintable(tip));
  }
  for (int type = 0; type < kExpressionTypeCount; ++type)
    QVERIFY2(!Explanation(tExplained::Type, type).isEmpty(), qPrintable(QString::number(type)));
  QVERIFY(Explanation(tExplained::Type, kExpressionTypeCount).isEmpty());
  QCOMPARE(ActionExplanation("ra_Line_After"), Explanation(tExplained::Action, ra_Line_After));

  // The page shows them where the user looks: the cells, the titles, the Unit Indent box.
  tEditorBench bench(ThreeSections(), {"a;"});
  TRulesPage& page = *bench.Window->RulesPage;
  QCOMPARE(page.CellTip(3, 1), Explanation(tExplained::Action, ra_Line_After));
  QCOMPARE(page.CellTip(1, 1), Explanation(tExplained::Type, et_Name_Or_Label));
  QCOMPARE(page.CellTip(5, 0), Explanation(tExplained::Stop));
  QCOMPARE(page.CellTip(5, 3), Explanation(tExplained::Stop));
  QCOMPARE(page.ZolSpinEditUnitIndent->parentWidget()->toolTip(), Explanation(tExplained::UnitIndent));
  QVERIFY(!page.CellTip(2, 0).isEmpty());
}

void TestRulesFind::ColumnsShareTheGridsWidth() {
  tEditorBench bench(ThreeSections(), {"a;"});
  TFormProperties& w = *bench.Window;
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  const TZolGeneralGrid& grid = *w.RulesPage->ZolGeneralGridRules;
  for (const QSize size : {QSize(1026, 629), QSize(1400, 700), QSize(900, 600)}) {
    w.resize(size);
    w.layout()->activate();
    w.RulesPage->FitColumns();  // as the grid's resize does
    int total = 0;
    for (int col = 0; col < grid.ColCount(); ++col) total += grid.ColWidths(col);
    QCOMPARE(total, grid.viewport()->width());
    QCOMPARE(grid.ColWidths(1), grid.ColWidths(2));
  }
}

void TestRulesFind::TheWindowFitsAScreenAtScaleFactorTwo() {
  // A full-HD screen at a scale factor of 2 gives the window 960 x 540 (less its bars).
  tEditorBench bench(ThreeSections(), {"a;"});
  const QSize least = bench.Window->minimumSizeHint();
  QString pages;  // which page asks for the room, when one asks too much
  for (int i = 0; i < bench.Window->PageControlProperties->count(); ++i) {
    const QSize page = bench.Window->PageControlProperties->widget(i)->minimumSizeHint();
    pages += QString(" %1 %2 x %3").arg(bench.Window->PageControlProperties->tabText(i)).arg(page.width()).arg(page.height());
  }
  QVERIFY2(least.width() <= 940 && least.height() <= 500,
           qPrintable(QString("%1 x %2:%3").arg(least.width()).arg(least.height()).arg(pages)));
  // The window takes no more than the screen's room, or than its least size where the room is
  // smaller still (the test platform's screen is 800 x 600).
  const QRect room = bench.Window->screen()->availableGeometry();
  QVERIFY(bench.Window->width() <= std::max(room.width(), least.width()));
  QVERIFY(bench.Window->height() <= std::max(room.height(), least.height()));
}

void TestRulesFind::TheTestFileDialogOffersEveryPascalExtension() {
  tEditorBench bench(ThreeSections(), {"a;"});
  for (const tZolFileDialogSettings* settings : {&bench.Window->OpenDialogTest, &bench.Window->SaveDialogTest}) {
    for (const char* extension : {"*.pas", "*.pp", "*.p", "*.inc", "*.dpr", "*.lpr", "*.dpk"})
      QVERIFY2(settings->Filter.section(u'|', 1, 1).contains(extension), qPrintable(settings->Filter));
    QVERIFY(settings->Filter.endsWith("All files (*)|*"));
  }
}

TALVEX_CONTROLS_TEST(TestRulesFind)
#include "RulesFind_test.moc"
