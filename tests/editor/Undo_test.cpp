// Undo and redo of the rule set's edits: every kind of edit of rules, sections and the
// capitalisation list goes back with one undo and comes again with one redo; typing a word is
// one step; a new edit forgets what could be redone; reading a rule file starts afresh.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolSpinEdit.h"
#include "editor/RuleHistory.h"
#include "editor/UnitPropertiesRuleDetail.h"
#include "editor/UnitPropertiesRules.h"
#include "tests/editor/EditorBench.h"
#include "tests/rules/RuleText.h"

namespace {

// Builds three sections: "Global" with three rules, "Uses" with one, and an empty "Case". In the
// grid of "Global", row 1 is "begin", row 2 is ":=" (not stopping), row 3 is "uses" (whose parm
// names a section), and row 4 is the new-rule row. The edits below depend on these positions.
std::string TwoSections() {
  return RuleText({{"Global", 2,
                    {{"Name_Or_Label", "begin", "Line_After", 1},
                     {"Maths_Symbol", ":=", "Space_Before", 1, false},
                     {"Name_Or_Label", "uses", "Change_Section", 0, true, "Uses"}}},
                   {"Uses", 4, {{"Other", ";", "Exit_Subsection", 1}}},
                   {"Case", 0, {}}},
                  {"Begin", "End"});
}

/// All that undo must bring back: every section with its rules, and the capitalisation list.
QString State(const tBeautifierFile& ruleSet) {
  // Lines are compared as one string, so a failed QCOMPARE shows the section or rule line where
  // undo and the stored state differ.
  QStringList state;
  for (int s = 0; s < ruleSet.RuleBlocks->SectionCount(); ++s) {
    const tBeautifierRuleBlock& section = ruleSet.GetSection(s);
    // The include and then-links are written by name, so a link left pointing at a different
    // section also counts as a difference.
    const tBeautifierRuleBlock* included = section.IncludedSection();
    const tBeautifierRuleBlock* then = section.ThenSectionTarget();
    state << Q(section.GetName()) + " (" + Q(section.UnitIndent->GetValue()) + ")" +
                 (included ? " includes " + Q(included->GetName()) : QString()) +
                 (then ? " then " + Q(then->GetName()) : QString()) + ":";
    for (int r = 0; r < section.Rules->RuleCount(); ++r) {
      const tBeautifierRule& rule = section.Rules->GetRule(r);
      QStringList fields{Q(rule.GetRuleTypeText()), Q(rule.GetRuleValue()),   Q(rule.GetActionText()),
                         Q(rule.RuleActionParm->GetValue()), rule.GetStop() ? "stop" : "", Q(rule.GetSectionName())};
      // The two detail-page conditions are included so that edits made in the rule's detail are
      // checked as well as grid edits.
      for (const tZolBaseProperty* condition :
           {static_cast<const tZolBaseProperty*>(rule.PreviousValue), static_cast<const tZolBaseProperty*>(rule.DispatchAgain)})
        fields << Q(condition->GetValue());
      state << fields.join(u'|');
    }
  }
  state << "Capitalisation: " + Joined(*ruleSet.Capitalisation);
  state << "Language: " + Q(ruleSet.RuleLanguage->GetValue());
  return state.join(u'\n');
}

// Name becomes the failure message of each check, so a failing entry identifies itself. Edit makes
// exactly one user edit on a freshly built bench.
struct tEditCase {
  const char* Name;
  std::function<void(tEditorBench&, TRulesPage&)> Edit;
};

/// A drag's source: grid row `row` of the tab shown, moved or copied.
void Drag(TRulesPage& page, int row, bool copy) {
  // No drag event is sent. The drop handlers read these three fields, so the test sets them
  // directly. The source tab is read from the tab shown now, so callers must set it before
  // switching tabs.
  page.DragSourceRow = row;
  page.DragSourceTab = page.TabControlRules->currentIndex();
  page.DragIsCopy = copy;
}

// The drop handlers take a point and look up the row from it, so the centre of the row's type cell
// is passed.
QPoint RowAt(TRulesPage& page, int row) { return page.ZolGeneralGridRules->CellRect(1, row).center(); }

// Every entry must change State, and one undo must bring it back exactly. The entries that type
// several texts check that these texts merge into a single step.
const tEditCase kEdits[] = {
    {"a value typed, key by key", [](tEditorBench&, TRulesPage& page) {
       // Three texts for the same cell, as keystrokes would produce them. A single undo must still
       // return to the state before "e".
       for (const char* typed : {"e", "en", "end"}) page.ZolGeneralGridRulesCellEditChange(2, 1, typed);
     }},
    {"a type chosen", [](tEditorBench&, TRulesPage& page) { page.ZolGeneralGridRulesCellEditChange(1, 1, "Other"); }},
    {"an action chosen, which changes the parm's kind",
     [](tEditorBench&, TRulesPage& page) { page.ZolGeneralGridRulesCellEditChange(3, 2, "Line After"); }},
    {"a parm typed", [](tEditorBench&, TRulesPage& page) { page.ZolGeneralGridRulesCellEditChange(4, 1, "3"); }},
    {"Stop flipped", [](tEditorBench&, TRulesPage& page) {
       // Row 2 is ":=", which was built without Stop, so selecting its Stop column turns it on.
       bool select = true;
       page.ZolGeneralGridRulesSelectCell(5, 2, select);
     }},
    {"a section chosen", [](tEditorBench&, TRulesPage& page) { page.ZolGeneralGridRulesCellEditChange(4, 3, "Case"); }},
    {"a new section made with <New>", [](tEditorBench& bench, TRulesPage& page) {
       // Answers the name prompt that <New> opens, so "Record" becomes a new section while rule 3
       // is being changed.
       bench.Dialogs.InputAnswers = {QString("Record")};
       page.ZolGeneralGridRulesCellEditChange(4, 3, "<New>");
     }},
    {"a new rule typed in the new-rule row",
     [](tEditorBench&, TRulesPage& page) { page.ZolGeneralGridRulesCellEditChange(2, 4, "x"); }},
    {"a section name typed", [](tEditorBench&, TRulesPage& page) { page.EditBlockName->setText("Everywhere"); }},
    {"a unit indent typed", [](tEditorBench&, TRulesPage& page) { page.ZolSpinEditUnitIndent->SetValue(3); }},
    {"an included section chosen", [](tEditorBench&, TRulesPage& page) {
       // Switches to tab 1 ("Uses"), so the combo acts on that section.
       page.TabControlRules->setCurrentIndex(1);
       page.ComboIncludeSection->setCurrentIndex(page.ComboIncludeSection->findText("Case"));
     }},
    {"a section taken in after chosen", [](tEditorBench&, TRulesPage& page) {
       page.TabControlRules->setCurrentIndex(1);
       page.ComboThenSection->setCurrentIndex(page.ComboThenSection->findText("Case"));
     }},
    {"a rule dropped on the waste bin", [](tEditorBench&, TRulesPage& page) {
       // The ":=" rule is dropped on the bin, which leaves "Global" with two rules.
       Drag(page, 2, false);
       page.ImageWasteBinDragDrop();
     }},
    {"a rule deleted with Delete", [](tEditorBench&, TRulesPage& page) {
       // Selects the first rule of "Global" so that the Delete action has a target.
       page.ShowRule(0, 0);
       page.ActionDeleteRule->trigger();
     }},
    {"a rule moved", [](tEditorBench&, TRulesPage& page) {
       // Row 1 ("begin") is dropped on row 3 ("uses").
       Drag(page, 1, false);
       page.ZolGeneralGridRulesDragDrop(RowAt(page, 3));
     }},
    {"a rule copied", [](tEditorBench&, TRulesPage& page) {
       // A copy of row 3 is dropped on row 1, which makes four rules in "Global".
       Drag(page, 3, true);
       page.ZolGeneralGridRulesDragDrop(RowAt(page, 1));
     }},
    {"a rule moved to another section", [](tEditorBench&, TRulesPage& page) {
       // The drag is recorded while "Global" is shown. The drop then happens on "Uses", so ":="
       // leaves one section and enters the other.
       Drag(page, 2, false);
       page.TabControlRules->setCurrentIndex(1);
       page.ZolGeneralGridRulesDragDrop(RowAt(page, 1));
     }},
    {"a condition typed in the rule's detail", [](tEditorBench&, TRulesPage& page) {
       // "x" and then "x*" go into the previous-value condition of the ":=" rule and must make one
       // step.
       page.ShowRule(0, 1);
       for (const char* typed : {"x", "x*"}) page.RuleDetail->EditPreviousValue->setText(typed);
     }},
    {"a flag ticked in the rule's detail", [](tEditorBench&, TRulesPage& page) {
       page.ShowRule(0, 2);
       page.RuleDetail->CheckBoxDispatchAgain->setChecked(true);
     }},
    {"the rule language chosen", [](tEditorBench&, TRulesPage& page) { page.RuleDetail->CheckBoxRuleLanguage2->setChecked(true); }},
    {"capitalisation typed", [](tEditorBench& bench, TRulesPage&) {
       // Typing starts after "End". A newline and four letters must together form a single undo
       // step.
       bench.Window->MemoCapitalisation->moveCursor(QTextCursor::End);
       for (const char* typed : {"\n", "U", "s", "e", "s"}) bench.Window->MemoCapitalisation->insertPlainText(typed);
     }},
};

}  // namespace

class TestUndo : public QObject {
  Q_OBJECT
 private slots:
  void EveryKindOfEditIsOneStepToUndoAndRedo();
  void StepsGoBackInTurnAndANewEditForgetsRedo();
  void EscLeavesNothingToUndo();
  void ReadingARuleFileStartsAfresh();
  void TheKeysReachTheWindowsUndo();
};

// A new bench is built for each entry, so each one starts with an empty history and the same rule
// set.
void TestUndo::EveryKindOfEditIsOneStepToUndoAndRedo() {
  for (const tEditCase& edit : kEdits) {
    tEditorBench bench(TwoSections(), {"a;"});
    TFormProperties& w = *bench.Window;
    TRulesPage& page = *w.RulesPage;
    w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
    const QString before = State(bench.RuleSet());
    QVERIFY2(!w.ActionUndo->isEnabled(), edit.Name);

    edit.Edit(bench, page);
    const QString after = State(bench.RuleSet());
    QVERIFY2(after != before, edit.Name);
    QVERIFY2(w.ActionUndo->isEnabled() && !w.ActionRedo->isEnabled(), edit.Name);

    w.ActionUndo->trigger();
    QCOMPARE(State(bench.RuleSet()), before);
    QVERIFY2(!w.ActionUndo->isEnabled() && w.ActionRedo->isEnabled(), edit.Name);
    // Undo also has to queue a new preview, not only change the model.
    QVERIFY2(w.PreviewPending(), edit.Name);  // the preview follows undo as well
    // The page shows the rule set as it is now.
    QCOMPARE(page.TabControlRules->count(), bench.RuleSet().RuleBlocks->SectionCount());
    // The grid has one row more than the rules above them, plus the new-rule row below them. Three
    // rules give five rows.
    QCOMPARE(page.ZolGeneralGridRules->RowCount(),
             bench.RuleSet().GetSection(page.TabControlRules->currentIndex()).Rules->RuleCount() + 2);

    // Redoing and then undoing again shows that redo restores `after` exactly and that the redone
    // step can itself be undone.
    w.ActionRedo->trigger();
    QCOMPARE(State(bench.RuleSet()), after);
    w.ActionUndo->trigger();
    QCOMPARE(State(bench.RuleSet()), before);
    QVERIFY2(bench.Dialogs.Errors.isEmpty(), edit.Name);
  }
}

// Three steps are made in turn: rule 1's value becomes "x", rule 2's value becomes "y", and rule 1
// is dropped on the bin.
void TestUndo::StepsGoBackInTurnAndANewEditForgetsRedo() {
  tEditorBench bench(TwoSections(), {"a;"});
  TFormProperties& w = *bench.Window;
  TRulesPage& page = *w.RulesPage;
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  const QString start = State(bench.RuleSet());
  page.ZolGeneralGridRulesCellEditChange(2, 1, "x");
  const QString one = State(bench.RuleSet());
  page.ZolGeneralGridRulesCellEditStart(2, 2);  // another cell: another step
  page.ZolGeneralGridRulesCellEditChange(2, 2, "y");
  const QString two = State(bench.RuleSet());
  Drag(page, 1, false);
  page.ImageWasteBinDragDrop();

  w.ActionUndo->trigger();
  QCOMPARE(State(bench.RuleSet()), two);
  // After the first undo, the deleted rule is back and the grid shows the value "x" that it had
  // when it was deleted.
  QCOMPARE(page.ZolGeneralGridRules->GetCellText(2, 1), "x");  // the grid shows it back
  w.ActionUndo->trigger();
  QCOMPARE(State(bench.RuleSet()), one);
  w.ActionUndo->trigger();
  QCOMPARE(State(bench.RuleSet()), start);
  QVERIFY(!w.ActionUndo->isEnabled());
  // Undo with an empty history must leave the state unchanged.
  w.ActionUndo->trigger();  // nothing more: nothing happens
  QCOMPARE(State(bench.RuleSet()), start);

  w.ActionRedo->trigger();
  QCOMPARE(State(bench.RuleSet()), one);
  // After one redo, any new edit must clear the redo history, so undo goes back to `one` and not
  // to `two`.
  page.ZolGeneralGridRulesCellEditChange(3, 1, "None");  // a new edit: "two" cannot come again
  QVERIFY(!w.ActionRedo->isEnabled());
  w.ActionUndo->trigger();
  QCOMPARE(State(bench.RuleSet()), one);
}

void TestUndo::EscLeavesNothingToUndo() {
  tEditorBench bench(TwoSections(), {"a;"});
  TFormProperties& w = *bench.Window;
  TRulesPage& page = *w.RulesPage;
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  page.ZolGeneralGridRulesCellEditChange(3, 1, "None");  // one step before
  const QString before = State(bench.RuleSet());
  // Row 4's old text is empty. Row 2's old text is ":=". Each cancelled edit must leave the rule
  // set exactly as `before`.
  for (int row : {4, 2}) {  // the new-rule row, then a rule's own row
    page.ZolGeneralGridRulesCellEditStart(2, row);
    page.ZolGeneralGridRulesCellEditChange(2, row, "x");
    page.ZolGeneralGridRulesCellEditChange(2, row, row == 4 ? "" : ":=");  // Esc types the old text back
    page.ZolGeneralGridRulesCellEditCancel(2, row);
    QCOMPARE(State(bench.RuleSet()), before);
  }
  // Only the action change remains to undo. Undoing it brings back "Line After" and empties the
  // history, which shows that the cancelled edits added no steps.
  w.ActionUndo->trigger();  // the step before the cancelled edits
  QCOMPARE(page.ZolGeneralGridRules->GetCellText(3, 1), "Line After");
  QVERIFY(!w.ActionUndo->isEnabled());
}

void TestUndo::ReadingARuleFileStartsAfresh() {
  tEditorBench bench(TwoSections(), {"a;"});
  TFormProperties& w = *bench.Window;
  // The rule is changed through the model, not through the grid. Undo still records the change.
  bench.RuleSet().GlobalSection().Rules->GetRule(0).SetRuleValue(u"end");
  QVERIFY(w.ActionUndo->isEnabled());
  bench.Folder.Write("other.tvx", TwoSections());
  bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("other.tvx"))};
  // Loading "other.tvx" must clear both histories, even though the file holds the same rules.
  w.SpeedButtonTVXLoad->click();
  QVERIFY(!w.ActionUndo->isEnabled());
  QVERIFY(!w.ActionRedo->isEnabled());
}

void TestUndo::TheKeysReachTheWindowsUndo() {
  tEditorBench bench(TwoSections(), {"a;"});
  TFormProperties& w = *bench.Window;
  QCOMPARE(w.ActionUndo->shortcut(), QKeySequence("Ctrl+Z"));
  QVERIFY(w.ActionRedo->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
  QCOMPARE(w.ActionTest->shortcut(), QKeySequence("F5"));
  QCOMPARE(w.ActionSaveRules->shortcut(), QKeySequence("Ctrl+S"));

  // Ctrl+Z in the section name undoes the rule set's edit, not only the edit's own typing.
  w.PageControlProperties->setCurrentWidget(w.TabSheetRules);
  w.RulesPage->EditBlockName->setText("Everywhere");
  // The event starts out ignored. Accepting it would mean that the line edit keeps Ctrl+Z for its
  // own typing.
  QKeyEvent undoKey(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
  undoKey.ignore();
  QApplication::sendEvent(w.RulesPage->EditBlockName, &undoKey);
  QVERIFY(!undoKey.isAccepted());  // so the window's shortcut takes it
  // The sample memo accepts the same key, so its own text undo stays separate from the rule set's
  // undo.
  QKeyEvent sampleUndo(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
  sampleUndo.ignore();
  QApplication::sendEvent(w.MemoTest, &sampleUndo);
  QVERIFY(sampleUndo.isAccepted());  // the sample keeps its own undo

  // F5 runs Test.
  w.ActionTest->trigger();
  // Reset becomes enabled only after a test run, so this shows that the action ran Test.
  QVERIFY(w.SpeedButtonReset->isEnabled());
}

TALVEX_CONTROLS_TEST(TestUndo)
#include "Undo_test.moc"
