// The Rules page's grid cells: edits through every column editor, the parm cell that follows the
// action, the new-rule row, the Stop toggle, Esc, the new-section prompt, the section's name and
// unit indent.
#include "tests/editor/RulesPageBench.h"

// Qt Test runs each private slot as one test; a slot with a _data twin runs once per row the twin
// adds, and reads that row's columns through QFETCH or QTEST.
class TestRulesPageCells : public QObject {
  Q_OBJECT
 private slots:
  void EditsTypeValueAndActionThroughTheirEditors();
  void ParmCellFollowsTheAction_data();
  void ParmCellFollowsTheAction();
  void ParmEditorsWriteTheRule();
  void TypingInTheNewRuleRowMakesARule_data();
  void TypingInTheNewRuleRowMakesARule();
  void StopCellFlipsOnEverySelection();
  void EscPutsTheRuleBack_data();
  void EscPutsTheRuleBack();
  void NewSectionPrompt_data();
  void NewSectionPrompt();
  void SectionNameAndUnitIndent();
};

// ---- cell edits

void TestRulesPageCells::EditsTypeValueAndActionThroughTheirEditors() {
  tPage p;
  ShowActivated(*p.window);
  // Row 1 of Global is the sample's "begin" rule: Name Or Label, Line After 1, stop set.
  p.Select(1, 1);
  QComboBox* types = p.page->ZolGridEditorExpressionType->ComboBox();
  QVERIFY(types && types->isVisible());
  QCOMPARE(types->currentText(), QString("Name Or Label"));
  // One step down from "Name Or Label" lands on "Maths Symbol", and the rule takes the new type at
  // once, with no Enter; the section's HasRuleType sees it too.
  QTest::keyClick(types, Qt::Key_Down);
  QCOMPARE(p.Rule(0, 0).GetRuleType(), int(et_Maths_Symbol));
  QCOMPARE(EnsureCurrentRuleSet().GlobalSection().HasRuleType(et_Maths_Symbol), true);

  p.Select(2, 1);
  // The typed text goes after the value already in the edit, so "begin" becomes "beginx*" in the
  // rule.
  QTest::keyClicks(p.page->ZolGridEditorExpression->MaskEdit(), "x*");
  QCOMPARE(Q(p.Rule(0, 0).GetRuleValue()), QString("beginx*"));

  p.Select(3, 1);
  QComboBox* actions = p.page->ZolGridEditorRuleType->ComboBox();
  QCOMPARE(actions->currentText(), QString("Line After"));
  // One step up from "Line After" gives "Line Before".
  QTest::keyClick(actions, Qt::Key_Up);
  QCOMPARE(p.Rule(0, 0).GetAction(), int(ra_Line_Before));
  // The parm 1 and the stop 1 are still the sample rule's own; only the three edited cells
  // changed.
  QCOMPARE(p.Row(1), QString("Maths Symbol|beginx*|Line Before|1|1"));
  QVERIFY(p.dialogs.Errors.isEmpty());
}

// Each row gives the ":=" rule a new action and says what its parm cell then shows. Actions that
// take a number keep the rule's parm 1, section actions show nothing since no section is set yet,
// and actions with no parm get a plain cell with no editor.
void TestRulesPageCells::ParmCellFollowsTheAction_data() {
  QTest::addColumn<int>("action");
  QTest::addColumn<QString>("parm");
  QTest::addColumn<int>("style");
  QTest::addColumn<bool>("control");  // an input control stands over the cell when selected
  QTest::newRow("space after: the number") << int(ra_Space_After) << "1" << int(esSpinEdit) << true;
  QTest::newRow("exit subsection: the number") << int(ra_Exit_Subsection) << "1" << int(esSpinEdit) << true;
  QTest::newRow("change section: no section yet") << int(ra_Change_Section) << "" << int(esDropDownList) << true;
  QTest::newRow("change subsection") << int(ra_Change_Subsection) << "" << int(esDropDownList) << true;
  QTest::newRow("none: nothing to edit") << int(ra_None) << "" << int(esNone) << false;
  QTest::newRow("exit while section") << int(ra_Exit_While_Section) << "" << int(esDropDownList) << true;
  QTest::newRow("exit through section") << int(ra_Exit_Through_Section) << "" << int(esDropDownList) << true;
  QTest::newRow("save sections: nothing to edit") << int(ra_Save_Sections) << "" << int(esNone) << false;
  QTest::newRow("align after: the offset") << int(ra_Align_After) << "1" << int(esSpinEdit) << true;
  QTest::newRow("align end: nothing to edit") << int(ra_Align_End_Before) << "" << int(esNone) << false;
  QTest::newRow("max blank lines: the number") << int(ra_Max_Blank_Lines) << "1" << int(esSpinEdit) << true;
  QTest::newRow("case: the form") << int(ra_Case) << "1" << int(esSpinEdit) << true;
}

void TestRulesPageCells::ParmCellFollowsTheAction() {
  QFETCH(int, action);
  tPage p;
  ShowActivated(*p.window);
  p.Select(3, 2);  // ":=", Space Before 1
  // The action drop-down's index is the action's own value, as the compare with GetAction below
  // shows.
  p.page->ZolGridEditorRuleType->ComboBox()->setCurrentIndex(action);
  QCOMPARE(p.Rule(0, 1).GetAction(), action);
  QTEST(p.grid->GetCellText(4, 2), "parm");
  QTEST(int(p.grid->GetCellStyle(4, 2)), "style");
  p.Select(4, 2);
  QTEST(p.page->ZolGridEditorParm->Control() != nullptr, "control");
  // For Change Section the parm drop-down offers "<New>" first, then the sample's sections after
  // Global.
  if (action == ra_Change_Section)
    QCOMPARE(p.page->ZolGridEditorParm->CurrentItems(), QStringList({"<New>", "Uses", "Case"}));
}

void TestRulesPageCells::ParmEditorsWriteTheRule() {
  tPage p;
  ShowActivated(*p.window);
  p.Select(4, 1);  // "begin", Line After 1: a spin edit
  TZolSpinEdit* spin = p.page->ZolGridEditorParm->SpinEdit();
  QVERIFY(spin && spin->isVisible());
  // One step up turns parm 1 into 2, written to the rule at once.
  QTest::keyClick(spin, Qt::Key_Up);
  QCOMPARE(p.Rule(0, 0).GetParm(), 2);
  QTest::keyClick(spin, Qt::Key_Backspace);  // no number: the rule keeps its parm
  QCOMPARE(p.Rule(0, 0).GetParm(), 2);

  p.Select(4, 3);  // "uses", Change Section "Uses": the section drop-down
  QComboBox* sections = p.page->ZolGridEditorParm->ComboBox();
  QVERIFY(sections && sections->isVisible());
  QCOMPARE(sections->currentText(), QString("Uses"));
  // Choosing "Case" both renames the reference and points the rule's block at section 2 itself; no
  // new-section prompt appears, since "<New>" was not chosen.
  sections->setCurrentIndex(sections->findText("Case"));
  QCOMPARE(Q(p.Rule(0, 2).GetSectionName()), QString("Case"));
  QVERIFY(p.Rule(0, 2).RuleBlock->Target() == &EnsureCurrentRuleSet().GetSection(2));
  QVERIFY(p.dialogs.InputQueriesShown.isEmpty());
}

// Case (tab 2) has no rules, so row 1 is the new-rule row. Typing into its type, value or action
// cell makes one rule with the other cells at their defaults: type and action None, stop 1, and a
// parm that is empty for None but 0 for Space Before, which takes a number.
void TestRulesPageCells::TypingInTheNewRuleRowMakesARule_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("input");  // a drop-down's item, or what is typed
  QTest::addColumn<QString>("row");
  QTest::newRow("expression type") << 1 << "Other" << "Other||None||1";
  QTest::newRow("expression") << 2 << "end" << "None|end|None||1";
  QTest::newRow("rule") << 3 << "Space Before" << "None||Space Before|0|1";
}

void TestRulesPageCells::TypingInTheNewRuleRowMakesARule() {
  QFETCH(int, col);
  QFETCH(QString, input);
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(2);  // "Case", no rules
  p.Select(col, 1);
  // Drop-down columns come with a combo box; the value column has a mask edit instead.
  tZolGridEditor* editor = p.grid->EditorForColumn(col);
  if (QComboBox* combo = editor->ComboBox()) {
    combo->setCurrentIndex(combo->findText(input));
  } else {
    QTest::keyClicks(editor->MaskEdit(), input);
  }
  // One rule is made, and the grid keeps a new-rule row after it: title row, the rule and the
  // new-rule row make 3.
  QCOMPARE(EnsureCurrentRuleSet().GetSection(2).Rules->RuleCount(), 1);
  QTEST(p.Row(1), "row");
  QCOMPARE(p.grid->RowCount(), 3);
  QCOMPARE(p.Row(2), QString("||||"));
  QVERIFY(p.Rule(2, 0).GetStop());
}

void TestRulesPageCells::StopCellFlipsOnEverySelection() {
  tPage p;
  ShowActivated(*p.window);
  // Row 2 is ":=", whose stop starts at 0; each click selects the cell and flips the flag, even a
  // second click on the cell already selected.
  const QPoint stop = p.grid->CellRect(5, 2).center();
  QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, stop);
  QCOMPARE(p.Rule(0, 1).GetStop(), true);
  QCOMPARE(p.grid->GetCellText(5, 2), QString("1"));
  QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, stop);  // the same cell again
  QCOMPARE(p.Rule(0, 1).GetStop(), false);
  QCOMPARE(p.grid->GetCellText(5, 2), QString("0"));

  // The new-rule row: a rule with the stop flag it starts with, not flipped.
  QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, p.grid->CellRect(5, 4).center());
  // The click on the new-rule row's Stop cell made a fourth rule with stop 1, so the grid now has
  // the title row, four rules and a new-rule row, 6 in all; picture 1 is the box of a set flag.
  QCOMPARE(EnsureCurrentRuleSet().GlobalSection().Rules->RuleCount(), 4);
  QCOMPARE(p.Rule(0, 3).GetStop(), true);
  QCOMPARE(p.Row(4), QString("None||None||1"));
  QCOMPARE(p.grid->RowCount(), 6);
  QCOMPARE(p.grid->CellLook(5, 4).Picture, 1);
}

// Each row edits one cell and then presses Esc. The section's rules, the row's cells, the row
// count and the parm style must all be as before, with 3 sections and nothing to save, except for
// "<New>", whose prompt is answered "Loop".
void TestRulesPageCells::EscPutsTheRuleBack_data() {
  QTest::addColumn<int>("tab");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("input");  // a drop-down's item, or what is typed
  QTest::addColumn<int>("sections");   // after Esc
  QTest::addColumn<bool>("modified");  // the rule set, saved before the edit, after Esc
  QTest::newRow("type") << 0 << 1 << 1 << "Other" << 3 << false;
  QTest::newRow("value") << 0 << 2 << 1 << "xy" << 3 << false;
  QTest::newRow("action, and the parm cell with it") << 0 << 3 << 2 << "Change Section" << 3 << false;
  QTest::newRow("parm") << 0 << 4 << 1 << "2" << 3 << false;
  QTest::newRow("section") << 0 << 4 << 3 << "Case" << 3 << false;
  // Tab 2 has no rules: the typing starts a rule there, and Esc must take it away again.
  QTest::newRow("a rule started in the new-rule row") << 2 << 2 << 1 << "end" << 3 << false;
  // Made through its own prompt, a new section stays (and leaves something to save).
  QTest::newRow("a new section") << 0 << 4 << 3 << "<New>" << 4 << true;
}

void TestRulesPageCells::EscPutsTheRuleBack() {
  QFETCH(int, tab);
  QFETCH(int, col);
  QFETCH(int, row);
  QFETCH(QString, input);
  tPage p;
  EnsureCurrentRuleSet().SetModified(false);  // as saved
  // Only the "<New>" row reaches the prompt and uses this answer.
  p.dialogs.InputAnswers = {QString("Loop")};
  ShowActivated(*p.window);
  p.ShowTab(tab);
  // What Esc must bring back, taken before the edit: the section's rules, the row's texts, the row
  // count and the parm cell's style.
  const QStringList rules = Rules(tab);
  const QString cells = p.Row(row);
  const int rows = p.grid->RowCount();
  const tZolEditorStyle parmStyle = p.grid->GetCellStyle(4, row);
  p.Select(col, row);
  tZolGridEditor& editor = *p.grid->EditorForColumn(col);
  if (QComboBox* combo = editor.ComboBox())
    combo->setCurrentIndex(combo->findText(input));
  else
    QTest::keyClicks(editor.Control(), input);
  // The edit has already reached the rule set before Esc, so the compare after Esc shows the rule
  // put back and not just left untouched.
  QVERIFY(Rules(tab) != rules);

  // Esc goes to the editor's own control, which must be hidden afterwards.
  QTest::keyClick(editor.Control(), Qt::Key_Escape);
  QCOMPARE(Rules(tab), rules);
  QCOMPARE(p.Row(row), cells);
  QCOMPARE(p.grid->RowCount(), rows);
  if (row <= rules.size()) QCOMPARE(p.grid->GetCellStyle(4, row), parmStyle);  // a rule's parm editor
  QVERIFY(!editor.Control()->isVisible());
  QTEST(EnsureCurrentRuleSet().RuleBlocks->SectionCount(), "sections");
  QTEST(EnsureCurrentRuleSet().Modified(), "modified");
  QVERIFY(p.dialogs.Errors.isEmpty());
}

// A cancelled prompt or an empty name makes no section, and the rule stays on Uses (section 1).
// "CASE" finds "Case" as the rule's target, so names are matched without regard to letter case. A
// tab shows a single "&" as "&&" because Qt tab texts treat a lone "&" as a shortcut mark, while
// the cell and the drop-down keep "A&B".
void TestRulesPageCells::NewSectionPrompt_data() {
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QStringList>("tabs");
  QTest::addColumn<int>("target");  // section the rule refers to
  QTest::addColumn<QString>("cell");
  QTest::newRow("a new name") << true << "Loop" << QStringList{"Global", "Uses", "Case", "Loop"} << 3 << "Loop";
  QTest::newRow("cancelled") << false << "" << QStringList{"Global", "Uses", "Case"} << 1 << "Uses";
  QTest::newRow("empty name") << true << "" << QStringList{"Global", "Uses", "Case"} << 1 << "Uses";
  // The section is made, but the rule takes the first section of that name.
  QTest::newRow("a name taken") << true << "CASE" << QStringList{"Global", "Uses", "Case", "CASE"} << 2 << "CASE";
  QTest::newRow("ampersand") << true << "A&B" << QStringList{"Global", "Uses", "Case", "A&&B"} << 3 << "A&B";
}

void TestRulesPageCells::NewSectionPrompt() {
  QFETCH(bool, ok);
  QFETCH(QString, answer);
  QFETCH(int, target);
  QFETCH(QString, cell);
  tPage p;
  ShowActivated(*p.window);
  // std::nullopt answers the prompt as a cancel.
  p.dialogs.InputAnswers = {ok ? std::optional<QString>(answer) : std::nullopt};
  p.Select(4, 3);  // "uses", Change Section "Uses"
  QComboBox* combo = p.page->ZolGridEditorParm->ComboBox();
  combo->setCurrentIndex(combo->findText("<New>"));

  QCOMPARE(p.dialogs.InputQueriesShown, QStringList{"New Section Name:|Create New Section"});
  QTEST(p.Tabs(), "tabs");
  QCOMPARE(EnsureCurrentRuleSet().RuleBlocks->SectionCount(), p.Tabs().size());
  QVERIFY(p.Rule(0, 2).RuleBlock->Target() == &EnsureCurrentRuleSet().GetSection(target));
  QCOMPARE(p.grid->GetCellText(4, 3), cell);
  QCOMPARE(combo->currentText(), cell);
  // The Global tab stays shown, even when a section is added.
  QCOMPARE(p.page->TabControlRules->currentIndex(), 0);
  // A section that was made is the fourth, with the name exactly as typed and no rules.
  if (EnsureCurrentRuleSet().RuleBlocks->SectionCount() == 4) {
    QCOMPARE(Q(EnsureCurrentRuleSet().GetSection(3).GetName()), answer);
    QCOMPARE(EnsureCurrentRuleSet().GetSection(3).Rules->RuleCount(), 0);
  }
  // "<New>" can be chosen again after a cancel: the drop-down no longer stands on it.
  p.dialogs.InputAnswers = {std::nullopt};
  // Since the drop-down moved off "<New>" after the first prompt, picking it again shows a second
  // prompt.
  combo->setCurrentIndex(combo->findText("<New>"));
  QCOMPARE(p.dialogs.InputQueriesShown.size(), 2);
}

void TestRulesPageCells::SectionNameAndUnitIndent() {
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(1);
  p.page->EditBlockName->selectAll();
  // Each keystroke renames the section and its tab at once, not only when the edit is left.
  QTest::keyClicks(p.page->EditBlockName, "Im");
  QCOMPARE(Q(EnsureCurrentRuleSet().GetSection(1).GetName()), QString("Im"));
  QCOMPARE(p.page->TabControlRules->tabText(1), QString("Im"));
  QTest::keyClick(p.page->EditBlockName, Qt::Key_Backspace);  // keystroke by keystroke
  QCOMPARE(p.page->TabControlRules->tabText(1), QString("I"));
  // A rule's drop-down offers the new name from the next refresh on.
  p.ShowTab(0);
  QCOMPARE(p.page->SectionNames(), QStringList({"<New>", "I", "Case"}));
  QCOMPARE(p.grid->GetCellText(4, 3), QString("I"));

  p.ShowTab(1);
  TZolSpinEdit* indent = p.page->ZolSpinEditUnitIndent;
  // SetText drives the spin edit as typing would, and the section's unit indent follows it.
  indent->SetText("7");
  QCOMPARE(EnsureCurrentRuleSet().GetSection(1).GetUnitIndent(), 7);
  indent->SetText("x");  // no number: the minimum, 0
  QCOMPARE(EnsureCurrentRuleSet().GetSection(1).GetUnitIndent(), 0);
}

TALVEX_CONTROLS_TEST(TestRulesPageCells)

#include "RulesPageCells_test.moc"
