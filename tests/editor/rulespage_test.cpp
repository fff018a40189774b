// The Rules page over a small rule set: what it shows, edits through every column editor, the
// new-rule row, the Stop toggle, the new-section prompt, drag and drop through the handlers and
// through Qt's events, and a rule file read while a later tab is shown.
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
#include "editor/UnitPropertiesRuleDetail.h"
#include "editor/UnitPropertiesRules.h"
#include "rules/UnitFile.h"
#include "tests/controls/ControlsTest.h"
#include "tests/rules/RuleSetBuilders.h"

namespace {

// Q and S convert between the rule set's String, which holds UTF-16 text, and QString, so the rule
// set's text can be compared with Qt widget text.
QString Q(const String& text) { return QString::fromStdU16String(text); }
String S(const QString& text) { return text.toStdU16String(); }

/// Global (unit indent 2, three rules), Uses (4, one rule), Case (0, none).
void FillSample(tBeautifierFile& rules) {
  // The global section is index 0, and each AddSection call appends, so Uses becomes 1 and Case
  // becomes 2. Every tab index and GetSection index in the tests relies on this order.
  tBeautifierRuleBlock& global = rules.GlobalSection();
  AddSection(rules, u"Uses", 4);
  AddSection(rules, u"Case", 0);
  AddRule(global, et_Name_Or_Label, u"begin", ra_Line_After, 1);
  // The trailing false leaves ":=" as the one rule without the stop flag. Its stop cell shows 0,
  // and StopCellFlipsOnEverySelection starts from that state.
  AddRule(global, et_Maths_Symbol, u":=", ra_Space_Before, 1, u"", false);
  // This rule refers to the Uses section by name, so its parm cell shows a section drop-down
  // rather than a number.
  AddRule(global, et_Name_Or_Label, u"uses", ra_Change_Section, 0, u"Uses");
  AddRule(rules.GetSection(1), et_Other, u";", ra_Exit_Subsection, 1);
}

/// The values of a section's rules, in order.
QStringList Values(int section) {
  QStringList values;
  // Reads the rule set itself, not the grid, so a test can check what an edit stored apart from
  // what the grid shows.
  const tBeautifierRuleList& rules = *EnsureCurrentRuleSet().GetSection(section).Rules;
  // Index i is the rule's 0-based place in the section; the grid shows it in row i + 1 because row
  // 0 is the title row.
  for (int i = 0; i < rules.RuleCount(); ++i) values << Q(rules.GetRule(i).GetRuleValue());
  return values;
}

/// A section's rules as the rule set holds them, one "type|value|action|parm|stop|section" each.
QStringList Rules(int section) {
  QStringList rules;
  // Each rule becomes one joined string, so a whole section compares in one QCOMPARE.
  // EscPutsTheRuleBack takes such a snapshot before an edit and compares it again after Esc.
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
  // This member is declared first, so it is constructed before the dialogs and the window and
  // destroyed after them. Clearing the current rule set on both sides keeps one test's rules from
  // reaching the next test.
  struct tFreshRuleSet {
    tFreshRuleSet() { SetCurrentRuleSet(nullptr); }
    ~tFreshRuleSet() { SetCurrentRuleSet(nullptr); }
  } fresh;
  tZolScriptedDialogs dialogs;
  // Constructed after dialogs, so it can take dialogs by reference. It is destroyed before
  // dialogs, so the override never refers to a destroyed object.
  tZolDialogsOverride useDialogs{dialogs};
  // The window owns the page through Qt's parent link; page and grid are plain pointers into it
  // and are never deleted here.
  std::unique_ptr<QWidget> window;
  TRulesPage* page = nullptr;
  TZolGeneralGrid* grid = nullptr;

  // A page built with sample false starts from an empty rule set, for tests such as DragAndDrop
  // that build their own sections.
  explicit tPage(bool sample = true) {
    // The rules are filled before the page is built, so the page's first display already shows the
    // sample.
    if (sample) FillSample(EnsureCurrentRuleSet());
    window = std::make_unique<QWidget>();
    page = new TRulesPage(window.get());
    (new QVBoxLayout(window.get()))->addWidget(page);
    // A fixed size keeps grid columns and cell centres the same on every run.
    window->resize(1026, 560);
    grid = page->ZolGeneralGridRules;
  }
  // Reverse declaration order already destroys window before useDialogs, dialogs and fresh. The
  // explicit reset in the body makes that happen before any member is destroyed.
  ~tPage() { window.reset(); }  // the page goes before the rule set

  // The page reacts to the tab change by loading that section into the grid and the section
  // fields; the tests read them right after this call.
  void ShowTab(int tab) const { page->TabControlRules->setCurrentIndex(tab); }
  /// Selects a cell the way a click does: the grid takes the focus and the cell changes; the
  /// input control is placed now, as the grid's queued update does once the event loop runs.
  void Select(int col, int row) const {
    grid->setFocus(Qt::MouseFocusReason);
    // Every cell call here takes the column first, then the row. Row 0 is the title row.
    grid->SetCurrentCell(col, row);
    grid->UpdateEditors();
  }
  /// The texts of columns 1 to 5 of a grid row.
  QString Row(int row) const {
    QStringList cells;
    // Column 0 is the drag handle, so it is left out. Columns 1 to 5 are type, value, action, parm
    // and stop. For the sample's row 1 the result is "Name Or Label|begin|Line After|1|1".
    for (int col = 1; col <= 5; ++col) cells << grid->GetCellText(col, row);
    return cells.join('|');
  }
  // Used as a drag or drop point; the tests vary only the row, and column 1 is a rule cell rather
  // than a handle.
  QPoint At(int row) const { return grid->CellRect(1, row).center(); }
  // Index is the rule's 0-based place in the section, so Rule(0, 0) is the rule shown in grid row
  // 1 of the Global tab.
  tBeautifierRule& Rule(int section, int index) const {
    return EnsureCurrentRuleSet().GetSection(section).Rules->GetRule(index);
  }
  QStringList Tabs() const {
    QStringList tabs;
    for (int i = 0; i < page->TabControlRules->count(); ++i) tabs << page->TabControlRules->tabText(i);
    return tabs;
  }
};

}  // namespace

// Each private slot is one test. A slot ending in _data supplies named rows to the test of the
// same name, which reads them through QFETCH and QTEST.
class TestRulesPage : public QObject {
  Q_OBJECT
 private slots:
  void ShowsTheSectionOfTheTab();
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
  void DragAndDrop_data();
  void DragAndDrop();
  void WasteBinDeletesMovesOnly();
  void MouseDownArmsADragOnHandlesOnly_data();
  void MouseDownArmsADragOnHandlesOnly();
  void QtDragEventsReachTheHandlers();
  void RuleSetLoadedWithFewerSections();
  void RuleFileWithoutSections();
  void DetailPaneEditsTheSelectedRulesConditionsAndFlags();
  void Screenshot();
};

// ---- what the page shows

void TestRulesPage::ShowsTheSectionOfTheTab() {
  tPage p;
  QCOMPARE(p.Tabs(), QStringList({"Global", "Uses", "Case"}));
  // The name lists feed the drop-downs and are indexed by enum value. ParmCellFollowsTheAction
  // sets a drop-down index to an action value and reads that same action back.
  QCOMPARE(p.page->ExpressionTypeNames().size(), 13);
  QCOMPARE(p.page->ExpressionTypeNames()[6], QString("Name Or Label"));
  QCOMPARE(p.page->RuleActionNames().size(), 26);
  QCOMPARE(p.page->RuleActionNames()[14], QString("Exit Subsection"));
  QCOMPARE(p.page->RuleActionNames()[15], QString("Exit While Section"));
  QCOMPARE(p.page->RuleActionNames()[25], QString("Case"));

  p.ShowTab(0);
  QCOMPARE(p.page->EditBlockName->text(), QString("Global"));
  QCOMPARE(p.page->ZolSpinEditUnitIndent->Value(), 2);
  // The Global tab hides the fallback label, because Global is the section the other sections fall
  // back to.
  QVERIFY(p.page->LabelGlobalIndent->isHidden());
  // The row count is always the rule count plus 2, one title row and one new-rule row; Global has
  // three rules, so 5.
  QCOMPARE(p.grid->RowCount(), 5);  // title row, three rules, new-rule row
  QCOMPARE(p.Row(1), QString("Name Or Label|begin|Line After|1|1"));
  QCOMPARE(p.Row(2), QString("Maths Symbol|:=|Space Before|1|0"));
  QCOMPARE(p.Row(3), QString("Name Or Label|uses|Change Section|Uses|1"));
  QCOMPARE(p.Row(4), QString("||||"));
  // The parm cell's editor style depends on the action. Line After takes a number, so it gets a
  // spin edit; Change Section takes a section, so it gets a drop-down.
  QCOMPARE(p.grid->GetCellStyle(4, 1), esSpinEdit);
  QCOMPARE(p.grid->GetCellStyle(4, 3), esDropDownList);
  // The section list puts "<New>" where Global would be, so a rule can point at any section but
  // Global, or ask for a new one.
  QCOMPARE(p.page->SectionNames(), QStringList({"<New>", "Uses", "Case"}));
  // The stop column draws a picture: 1 for a set flag (begin), 0 for a clear one (":=").
  QCOMPARE(p.grid->CellLook(5, 1).Picture, 1);
  QCOMPARE(p.grid->CellLook(5, 2).Picture, 0);
  QCOMPARE(p.grid->CellLook(5, 4).Picture, -1);  // the new-rule row shows no box
  QCOMPARE(p.grid->CellLook(5, 0).Text, QString("Stop"));
  QCOMPARE(p.grid->CellLook(3, 0).Text, QString("Rule"));

  // The global indent changes before Uses is shown, so the label built when the tab appears reads
  // the new value 3 rather than 2.
  EnsureCurrentRuleSet().GlobalSection().SetUnitIndent(3);
  p.ShowTab(1);
  QCOMPARE(p.page->EditBlockName->text(), QString("Uses"));
  QCOMPARE(p.page->ZolSpinEditUnitIndent->Value(), 4);
  QVERIFY(!p.page->LabelGlobalIndent->isHidden());
  // Uses' own indent, 4, is in the spin edit. The label explains what an indent of 0 would mean,
  // which is taking Global's 3.
  QCOMPARE(p.page->LabelGlobalIndent->text(), QString("0 = Global (3)"));
  QCOMPARE(p.Row(1), QString("Other|;|Exit Subsection|1|1"));
  QCOMPARE(p.Row(2), QString("||||"));

  p.ShowTab(2);  // an empty section: the title row and the new-rule row
  QCOMPARE(p.grid->RowCount(), 2);
  QCOMPARE(p.Row(1), QString("||||"));
}

// ---- cell edits

void TestRulesPage::EditsTypeValueAndActionThroughTheirEditors() {
  tPage p;
  // The window must be shown and active so the cell editors become visible and key events reach
  // them.
  ShowActivated(*p.window);
  p.Select(1, 1);
  QComboBox* types = p.page->ZolGridEditorExpressionType->ComboBox();
  QVERIFY(types && types->isVisible());
  QCOMPARE(types->currentText(), QString("Name Or Label"));
  // One Down key moves the type from Name Or Label to the next entry, Maths Symbol. The rule
  // changes at once, with no separate commit step.
  QTest::keyClick(types, Qt::Key_Down);
  QCOMPARE(p.Rule(0, 0).GetRuleType(), int(et_Maths_Symbol));
  QCOMPARE(EnsureCurrentRuleSet().GlobalSection().HasRuleType(et_Maths_Symbol), true);

  p.Select(2, 1);
  // The typed text is added after "begin" rather than replacing it, so the mask edit opens with
  // the text unselected.
  QTest::keyClicks(p.page->ZolGridEditorExpression->MaskEdit(), "x*");
  QCOMPARE(Q(p.Rule(0, 0).GetRuleValue()), QString("beginx*"));

  p.Select(3, 1);
  QComboBox* actions = p.page->ZolGridEditorRuleType->ComboBox();
  QCOMPARE(actions->currentText(), QString("Line After"));
  // Up moves from Line After to the entry before it, Line Before.
  QTest::keyClick(actions, Qt::Key_Up);
  QCOMPARE(p.Rule(0, 0).GetAction(), int(ra_Line_Before));
  // All three edits show in the row, and the parm 1 and stop flag stay as they were.
  QCOMPARE(p.Row(1), QString("Maths Symbol|beginx*|Line Before|1|1"));
  QVERIFY(p.dialogs.Errors.isEmpty());
}

void TestRulesPage::ParmCellFollowsTheAction_data() {
  QTest::addColumn<int>("action");
  QTest::addColumn<QString>("parm");
  QTest::addColumn<int>("style");
  QTest::addColumn<bool>("control");  // an input control stands over the cell when selected
  // The style column holds the editor style expected for the parm cell of ":=" once its action is
  // changed to the row's action.
  QTest::newRow("space after: the number") << int(ra_Space_After) << "1" << int(esSpinEdit) << true;
  QTest::newRow("exit subsection: the number") << int(ra_Exit_Subsection) << "1" << int(esSpinEdit) << true;
  // ":=" names no section, so a section action shows an empty cell even though its editor is a
  // drop-down.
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

void TestRulesPage::ParmCellFollowsTheAction() {
  QFETCH(int, action);
  tPage p;
  ShowActivated(*p.window);
  p.Select(3, 2);  // ":=", Space Before 1
  // The drop-down index is set to the action's enum value. The next check shows that index and
  // value match.
  p.page->ZolGridEditorRuleType->ComboBox()->setCurrentIndex(action);
  QCOMPARE(p.Rule(0, 1).GetAction(), action);
  QTEST(p.grid->GetCellText(4, 2), "parm");
  QTEST(int(p.grid->GetCellStyle(4, 2)), "style");
  // The parm cell is selected only after the action changes, so the editor placed over it is the
  // one for the new style; styles with nothing to edit get no control.
  p.Select(4, 2);
  QTEST(p.page->ZolGridEditorParm->Control() != nullptr, "control");
  // Only Change Section checks the list. It must offer "<New>" and the non-global sections, just
  // like SectionNames.
  if (action == ra_Change_Section)
    QCOMPARE(p.page->ZolGridEditorParm->CurrentItems(), QStringList({"<New>", "Uses", "Case"}));
}

void TestRulesPage::ParmEditorsWriteTheRule() {
  tPage p;
  ShowActivated(*p.window);
  p.Select(4, 1);  // "begin", Line After 1: a spin edit
  TZolSpinEdit* spin = p.page->ZolGridEditorParm->SpinEdit();
  QVERIFY(spin && spin->isVisible());
  // Up raises the parm from 1 to 2, and the rule takes the new value while the spin edit is still
  // open.
  QTest::keyClick(spin, Qt::Key_Up);
  QCOMPARE(p.Rule(0, 0).GetParm(), 2);
  QTest::keyClick(spin, Qt::Key_Backspace);  // no number: the rule keeps its parm
  QCOMPARE(p.Rule(0, 0).GetParm(), 2);

  p.Select(4, 3);  // "uses", Change Section "Uses": the section drop-down
  QComboBox* sections = p.page->ZolGridEditorParm->ComboBox();
  QVERIFY(sections && sections->isVisible());
  QCOMPARE(sections->currentText(), QString("Uses"));
  // Picking Case writes both the name and the section the rule points at, as the next two checks
  // show.
  sections->setCurrentIndex(sections->findText("Case"));
  QCOMPARE(Q(p.Rule(0, 2).GetSectionName()), QString("Case"));
  // The rule's block points at the section object at index 2, not only at its name.
  // SectionNameAndUnitIndent depends on this when it renames a section.
  QVERIFY(p.Rule(0, 2).RuleBlock->Target() == &EnsureCurrentRuleSet().GetSection(2));
  // Only choosing "<New>" opens the prompt; an existing section is taken without one.
  QVERIFY(p.dialogs.InputQueriesShown.isEmpty());
}

void TestRulesPage::TypingInTheNewRuleRowMakesARule_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("input");  // a drop-down's item, or what is typed
  QTest::addColumn<QString>("row");
  // A rule made from the new-rule row starts with type None, action None and the stop flag set.
  // The parm stays blank under None, which has nothing to edit, and reads 0 under Space Before, as
  // row 273 shows.
  QTest::newRow("expression type") << 1 << "Other" << "Other||None||1";
  QTest::newRow("expression") << 2 << "end" << "None|end|None||1";
  QTest::newRow("rule") << 3 << "Space Before" << "None||Space Before|0|1";
}

void TestRulesPage::TypingInTheNewRuleRowMakesARule() {
  QFETCH(int, col);
  QFETCH(QString, input);
  tPage p;
  ShowActivated(*p.window);
  // Case has no rules, so grid row 1 is the new-rule row.
  p.ShowTab(2);  // "Case", no rules
  p.Select(col, 1);
  // The grid returns the editor that serves the column: a drop-down for type and action, a mask
  // edit for the value.
  tZolGridEditor* editor = p.grid->EditorForColumn(col);
  if (QComboBox* combo = editor->ComboBox()) {
    combo->setCurrentIndex(combo->findText(input));
  } else {
    QTest::keyClicks(editor->MaskEdit(), input);
  }
  // The first edit in the new-rule row makes exactly one rule. A further keystroke edits that rule
  // rather than adding another.
  QCOMPARE(EnsureCurrentRuleSet().GetSection(2).Rules->RuleCount(), 1);
  QTEST(p.Row(1), "row");
  // A new empty new-rule row is appended under the rule just made.
  QCOMPARE(p.grid->RowCount(), 3);
  QCOMPARE(p.Row(2), QString("||||"));
  QVERIFY(p.Rule(2, 0).GetStop());
}

void TestRulesPage::StopCellFlipsOnEverySelection() {
  tPage p;
  ShowActivated(*p.window);
  const QPoint stop = p.grid->CellRect(5, 2).center();
  // The click both selects the cell and flips the stop flag of ":=", which starts clear, so it is
  // now set.
  QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, stop);
  QCOMPARE(p.Rule(0, 1).GetStop(), true);
  QCOMPARE(p.grid->GetCellText(5, 2), QString("1"));
  QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, stop);  // the same cell again
  QCOMPARE(p.Rule(0, 1).GetStop(), false);
  QCOMPARE(p.grid->GetCellText(5, 2), QString("0"));

  // The new-rule row: a rule with the stop flag it starts with, not flipped.
  QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, p.grid->CellRect(5, 4).center());
  QCOMPARE(EnsureCurrentRuleSet().GlobalSection().Rules->RuleCount(), 4);
  QCOMPARE(p.Rule(0, 3).GetStop(), true);
  QCOMPARE(p.Row(4), QString("None||None||1"));
  // Four rules plus the title and new-rule rows give 6 rows, and the new rule's stop picture shows
  // 1.
  QCOMPARE(p.grid->RowCount(), 6);
  QCOMPARE(p.grid->CellLook(5, 4).Picture, 1);
}

void TestRulesPage::EscPutsTheRuleBack_data() {
  QTest::addColumn<int>("tab");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("input");  // a drop-down's item, or what is typed
  // The section count after Esc stays at 3 except where the prompt made a section.
  QTest::addColumn<int>("sections");   // after Esc
  QTest::addColumn<bool>("modified");  // the rule set, saved before the edit, after Esc
  QTest::newRow("type") << 0 << 1 << 1 << "Other" << 3 << false;
  QTest::newRow("value") << 0 << 2 << 1 << "xy" << 3 << false;
  QTest::newRow("action, and the parm cell with it") << 0 << 3 << 2 << "Change Section" << 3 << false;
  QTest::newRow("parm") << 0 << 4 << 1 << "2" << 3 << false;
  QTest::newRow("section") << 0 << 4 << 3 << "Case" << 3 << false;
  QTest::newRow("a rule started in the new-rule row") << 2 << 2 << 1 << "end" << 3 << false;
  // Made through its own prompt, a new section stays (and leaves something to save).
  QTest::newRow("a new section") << 0 << 4 << 3 << "<New>" << 4 << true;
}

void TestRulesPage::EscPutsTheRuleBack() {
  QFETCH(int, tab);
  QFETCH(int, col);
  QFETCH(int, row);
  QFETCH(QString, input);
  tPage p;
  // Marking the set as saved makes the Modified check after Esc show whether Esc undid everything
  // the edit changed.
  EnsureCurrentRuleSet().SetModified(false);  // as saved
  // The answer to the new-section prompt; only the "a new section" row opens the prompt.
  p.dialogs.InputAnswers = {QString("Loop")};
  ShowActivated(*p.window);
  p.ShowTab(tab);
  // The rules, cells, row count and parm style are recorded before the edit, so each can be
  // compared after Esc.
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
  // Checks that the edit reached the rule set. The comparison after Esc then proves a restore, not
  // an edit that never happened.
  QVERIFY(Rules(tab) != rules);

  // Esc goes to the editor's own control, the widget that holds the edit.
  QTest::keyClick(editor.Control(), Qt::Key_Escape);
  QCOMPARE(Rules(tab), rules);
  QCOMPARE(p.Row(row), cells);
  QCOMPARE(p.grid->RowCount(), rows);
  // Row numbers count from 1, so a row at or below the rule count held a rule before the edit. The
  // new-rule row case (tab 2, no rules, row 1) is skipped, because that rule is removed again.
  if (row <= rules.size()) QCOMPARE(p.grid->GetCellStyle(4, row), parmStyle);  // a rule's parm editor
  // After Esc the editor's control is hidden, so no editor stays over the restored cell.
  QVERIFY(!editor.Control()->isVisible());
  QTEST(EnsureCurrentRuleSet().RuleBlocks->SectionCount(), "sections");
  QTEST(EnsureCurrentRuleSet().Modified(), "modified");
  QVERIFY(p.dialogs.Errors.isEmpty());
}

void TestRulesPage::NewSectionPrompt_data() {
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
  // Qt shows a single & in tab text as a mnemonic, so the tab holds "A&&B" while the section and
  // the rule's cell keep "A&B".
  QTest::newRow("ampersand") << true << "A&B" << QStringList{"Global", "Uses", "Case", "A&&B"} << 3 << "A&B";
}

void TestRulesPage::NewSectionPrompt() {
  QFETCH(bool, ok);
  QFETCH(QString, answer);
  QFETCH(int, target);
  QFETCH(QString, cell);
  tPage p;
  ShowActivated(*p.window);
  // An empty optional stands for a cancelled prompt, and a QString for the text typed before OK.
  p.dialogs.InputAnswers = {ok ? std::optional<QString>(answer) : std::nullopt};
  p.Select(4, 3);  // "uses", Change Section "Uses"
  QComboBox* combo = p.page->ZolGridEditorParm->ComboBox();
  combo->setCurrentIndex(combo->findText("<New>"));

  // The scripted dialogs record each prompt as "label|caption".
  QCOMPARE(p.dialogs.InputQueriesShown, QStringList{"New Section Name:|Create New Section"});
  QTEST(p.Tabs(), "tabs");
  // Every section has one tab, whether or not the prompt made a section.
  QCOMPARE(EnsureCurrentRuleSet().RuleBlocks->SectionCount(), p.Tabs().size());
  QVERIFY(p.Rule(0, 2).RuleBlock->Target() == &EnsureCurrentRuleSet().GetSection(target));
  QCOMPARE(p.grid->GetCellText(4, 3), cell);
  QCOMPARE(combo->currentText(), cell);
  // Making a section leaves the Global tab shown, so the edited rule stays in view.
  QCOMPARE(p.page->TabControlRules->currentIndex(), 0);
  // Only a made section is at index 3. It takes the answer as its name and starts with no rules.
  if (EnsureCurrentRuleSet().RuleBlocks->SectionCount() == 4) {
    QCOMPARE(Q(EnsureCurrentRuleSet().GetSection(3).GetName()), answer);
    QCOMPARE(EnsureCurrentRuleSet().GetSection(3).Rules->RuleCount(), 0);
  }
  // "<New>" can be chosen again after a cancel: the drop-down no longer stands on it.
  p.dialogs.InputAnswers = {std::nullopt};
  combo->setCurrentIndex(combo->findText("<New>"));
  // The second query shows the drop-down was not left standing on "<New>", since choosing the
  // current item again would not trigger the prompt.
  QCOMPARE(p.dialogs.InputQueriesShown.size(), 2);
}

void TestRulesPage::SectionNameAndUnitIndent() {
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(1);
  // Selecting all first makes the typed text replace "Uses" rather than extend it.
  p.page->EditBlockName->selectAll();
  QTest::keyClicks(p.page->EditBlockName, "Im");
  QCOMPARE(Q(EnsureCurrentRuleSet().GetSection(1).GetName()), QString("Im"));
  // The tab title follows each keystroke in the name box.
  QCOMPARE(p.page->TabControlRules->tabText(1), QString("Im"));
  QTest::keyClick(p.page->EditBlockName, Qt::Key_Backspace);  // keystroke by keystroke
  QCOMPARE(p.page->TabControlRules->tabText(1), QString("I"));
  // A rule's drop-down offers the new name from the next refresh on.
  p.ShowTab(0);
  QCOMPARE(p.page->SectionNames(), QStringList({"<New>", "I", "Case"}));
  // The rule points at the section object, so its parm cell shows the new name without the rule
  // itself being edited.
  QCOMPARE(p.grid->GetCellText(4, 3), QString("I"));

  p.ShowTab(1);
  TZolSpinEdit* indent = p.page->ZolSpinEditUnitIndent;
  // The unit indent is written to the section as soon as the spin edit's text changes.
  indent->SetText("7");
  QCOMPARE(EnsureCurrentRuleSet().GetSection(1).GetUnitIndent(), 7);
  indent->SetText("x");  // no number: the minimum, 0
  QCOMPARE(EnsureCurrentRuleSet().GetSection(1).GetUnitIndent(), 0);
}

// ---- drag and drop

void TestRulesPage::DragAndDrop_data() {
  QTest::addColumn<int>("fromTab");
  QTest::addColumn<int>("fromRow");
  QTest::addColumn<bool>("copy");
  QTest::addColumn<int>("toTab");
  QTest::addColumn<int>("toRow");
  QTest::addColumn<bool>("accepted");
  // Holds the values of section Four, which starts as A, B, C, D in rows 1 to 4 with its new-rule
  // row at 5.
  QTest::addColumn<QStringList>("four");   // the rules of the section of four
  QTest::addColumn<QStringList>("other");  // the rules of the section of one ("x")
  const QStringList same{"A", "B", "C", "D"};
  // A dropped on D's row ends up last: B, C, D, A.
  QTest::newRow("first to last") << 1 << 1 << false << 1 << 4 << true << QStringList{"B", "C", "D", "A"} << QStringList{"x"};
  QTest::newRow("last to first") << 1 << 4 << false << 1 << 1 << true << QStringList{"D", "A", "B", "C"} << QStringList{"x"};
  QTest::newRow("copy last to first") << 1 << 4 << true << 1 << 1 << true << QStringList{"D", "A", "B", "C", "D"}
                                      << QStringList{"x"};
  // A drop on the row a rule came from is refused, and nothing changes.
  QTest::newRow("onto its own row") << 1 << 2 << false << 1 << 2 << false << same << QStringList{"x"};
  // A move onto the new-rule row is refused, while a copy onto it appends, as the next row shows.
  QTest::newRow("move onto the new-rule row") << 1 << 2 << false << 1 << 5 << false << same << QStringList{"x"};
  QTest::newRow("copy onto the new-rule row") << 1 << 2 << true << 1 << 5 << true << QStringList{"A", "B", "C", "D", "B"}
                                              << QStringList{"x"};
  QTest::newRow("onto the title row") << 1 << 2 << true << 1 << 0 << false << same << QStringList{"x"};
  // C moves to row 1 of One, ahead of x, and leaves Four.
  QTest::newRow("move to another section") << 1 << 3 << false << 2 << 1 << true << QStringList{"A", "B", "D"}
                                           << QStringList{"C", "x"};
  // Dragging One's row 1 onto row 1 of Four is refused: the same row number is refused even across
  // sections. A drop on row 3 is taken, as the next data row shows.
  QTest::newRow("its row number in another section") << 2 << 1 << false << 1 << 1 << false << same << QStringList{"x"};
  QTest::newRow("move from another section") << 2 << 1 << false << 1 << 3 << true << QStringList{"A", "B", "x", "C", "D"}
                                             << QStringList{};
  // An empty section has only its new-rule row, which takes copies but not moves.
  QTest::newRow("move into an empty section") << 1 << 1 << false << 3 << 1 << false << same << QStringList{"x"};
  QTest::newRow("copy into an empty section") << 1 << 1 << true << 3 << 1 << true << same << QStringList{"x"};
}

void TestRulesPage::DragAndDrop() {
  QFETCH(int, fromTab);
  QFETCH(int, fromRow);
  QFETCH(bool, copy);
  QFETCH(int, toTab);
  QFETCH(int, toRow);
  // Built empty, the set has Global at 0; the AddSection calls below then make Four 1, One 2 and
  // Empty 3.
  tPage p(false);
  tBeautifierFile& rules = EnsureCurrentRuleSet();
  tBeautifierRuleBlock& four = AddSection(rules, u"Four", 0);
  for (const char16_t* value : {u"A", u"B", u"C", u"D"})
    AddRule(four, et_Name_Or_Label, value, ra_Space_After, 1);
  AddRule(AddSection(rules, u"One", 0), et_Other, u"x", ra_Change_Section, 0, u"Four");
  AddSection(rules, u"Empty", 0);
  // The sections were added after the page was built, so the page is told to rebuild its tabs as
  // after a read.
  p.page->RuleSetLoaded();
  RunQueued();  // the page refreshes once the read is over

  // The drag is armed directly through the page's fields, as a mouse-down on a handle would arm
  // it, and the two handlers are then called.
  p.page->DragSourceTab = fromTab;
  p.page->DragSourceRow = fromRow;
  p.page->DragIsCopy = copy;
  p.ShowTab(toTab);
  QTEST(p.page->ZolGeneralGridRulesDragOver(p.At(toRow)), "accepted");
  p.page->ZolGeneralGridRulesDragDrop(p.At(toRow));  // a refused drop changes nothing
  QTEST(Values(1), "four");
  QTEST(Values(2), "other");
  // Empty gets a rule only when a copy is dropped on it.
  QCOMPARE(Values(3).size(), toTab == 3 && copy ? 1 : 0);
  // The grid shows the section as it is now; moved rules keep their section.
  QCOMPARE(p.grid->RowCount(), Values(toTab).size() + 2);
  // value() returns an empty string for an index with no rule, such as the new-rule row (row 5
  // with four rules gives index 4) or the title row (index -1).
  QCOMPARE(p.grid->GetCellText(2, toRow), Values(toTab).value(toRow - 1));
  for (int i = 0; i < Values(toTab).size(); ++i)
    if (Values(toTab)[i] == "x") QCOMPARE(p.grid->GetCellText(4, i + 1), QString("Four"));
}

void TestRulesPage::WasteBinDeletesMovesOnly() {
  tPage p;
  // Uses is shown while the drag comes from Global, so the bin works on the source section
  // whatever tab is shown.
  p.ShowTab(1);
  p.page->DragSourceTab = 0;
  p.page->DragSourceRow = 2;
  p.page->DragIsCopy = true;
  // A copy drag cannot be dropped on the waste bin, and dropping it there leaves Global's three
  // rules.
  QVERIFY(!p.page->ImageWasteBinDragOver());
  p.page->ImageWasteBinDragDrop();
  QCOMPARE(Values(0), QStringList({"begin", ":=", "uses"}));

  p.page->DragIsCopy = false;
  QVERIFY(p.page->ImageWasteBinDragOver());
  // A move drag deletes ":=", the rule of source row 2.
  p.page->ImageWasteBinDragDrop();
  QCOMPARE(Values(0), QStringList({"begin", "uses"}));
  QCOMPARE(p.grid->RowCount(), 3);  // the grid shows the current section, "Uses"
  QCOMPARE(p.grid->GetCellText(2, 1), QString(";"));

  p.page->DragSourceRow = 3;  // beyond the rules now: nothing is deleted
  QVERIFY(!p.page->ImageWasteBinDragOver());
  p.page->ImageWasteBinDragDrop();
  QCOMPARE(Values(0), QStringList({"begin", "uses"}));
}

void TestRulesPage::MouseDownArmsADragOnHandlesOnly_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("keys");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  // The source row the press should arm, with 0 meaning the press arms no drag.
  QTest::addColumn<int>("sourceRow");  // 0: no drag armed
  QTest::addColumn<bool>("copy");
  // Column 0 is the handle column, and a plain left press on a rule's handle arms a move.
  QTest::newRow("left on a handle: move") << int(Qt::LeftButton) << 0 << 0 << 2 << 2 << false;
  QTest::newRow("ctrl and left: copy") << int(Qt::LeftButton) << int(Qt::ControlModifier) << 0 << 3 << 3 << true;
  // Only no modifier or Control alone arms a drag; Shift, or Control with Alt, does not.
  QTest::newRow("shift and left") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 0 << 2 << 0 << false;
  QTest::newRow("ctrl, alt and left") << int(Qt::LeftButton) << int(Qt::ControlModifier | Qt::AltModifier) << 0 << 2 << 0
                                      << false;
  QTest::newRow("right button") << int(Qt::RightButton) << 0 << 0 << 2 << 0 << false;
  QTest::newRow("a rule's cell") << int(Qt::LeftButton) << 0 << 1 << 2 << 0 << false;
  QTest::newRow("title row") << int(Qt::LeftButton) << 0 << 0 << 0 << 0 << false;
  // Row 4 is Global's new-rule row, which has no rule to drag.
  QTest::newRow("new-rule row") << int(Qt::LeftButton) << 0 << 0 << 4 << 0 << false;
}

void TestRulesPage::MouseDownArmsADragOnHandlesOnly() {
  QFETCH(int, button);
  QFETCH(int, keys);
  QFETCH(int, col);
  QFETCH(int, row);
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(0);
  QTest::mousePress(p.grid->viewport(), Qt::MouseButton(button), Qt::KeyboardModifiers(keys),
                    p.grid->CellRect(col, row).center());
  QTEST(p.page->DragSourceRow, "sourceRow");
  QTEST(p.page->DragIsCopy, "copy");
  QCOMPARE(p.page->DragSourceTab, 0);
  // When a drag is armed the focus is moved to the section-name box.
  if (p.page->DragSourceRow > 0) QVERIFY(p.page->EditBlockName->hasFocus());
  // The release ends the press, so the pair matches what a real click sends.
  QTest::mouseRelease(p.grid->viewport(), Qt::MouseButton(button), Qt::KeyboardModifiers(keys),
                      p.grid->CellRect(col, row).center());
}

void TestRulesPage::QtDragEventsReachTheHandlers() {
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(0);
  // A press and release on row 1's handle arms a drag of "begin" without any drag loop starting.
  QTest::mousePress(p.grid->viewport(), Qt::LeftButton, {}, p.grid->CellRect(0, 1).center());  // "begin"
  QTest::mouseRelease(p.grid->viewport(), Qt::LeftButton, {}, p.grid->CellRect(0, 1).center());
  QCOMPARE(p.page->DragSourceRow, 1);

  QMimeData rule;
  // The page's drag handlers recognise this MIME format. Text from elsewhere, in another format,
  // is ignored further down.
  rule.setData("application/x-talvex-beautifier-rule", "1");
  // As Qt sends them: moves go to the widget that took the drag's entry, until it leaves.
  const auto over = [&](QWidget* target, const QPoint& at) {
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
    // The move is set to ignored before sending, so its acceptance comes only from what the
    // target's handler decides.
    move.ignore();
    QCoreApplication::sendEvent(target, &move);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    // A target counts as taking the drag only if it accepts both the entry and the move.
    return enter.isAccepted() && move.isAccepted();
  };
  // Over the tab "Uses": its section is shown, and the tab strip takes no drop.
  QVERIFY(!over(p.page->TabControlRules, p.page->TabControlRules->tabRect(1).center()));
  // Hovering over the tab switched to Uses, so the grid shows its one rule, ";".
  QCOMPARE(p.page->TabControlRules->currentIndex(), 1);
  QCOMPARE(p.grid->GetCellText(2, 1), QString(";"));
  // Row 1 of Uses has the source's row number, so it is refused, as in DragAndDrop.
  QVERIFY(!over(p.grid->viewport(), p.At(1)));  // the row of the same number
  QVERIFY(!over(p.grid->viewport(), p.At(2)));  // the new-rule row, for a move
  QVERIFY(over(p.page->ImageWasteBin, QPoint(70, 70)));

  // Back to Global, then dropped on the row of ":=".
  over(p.page->TabControlRules, p.page->TabControlRules->tabRect(0).center());
  QDragEnterEvent enter(p.At(2), Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
  QCoreApplication::sendEvent(p.grid->viewport(), &enter);
  QDropEvent drop(QPointF(p.At(2)), Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
  QCoreApplication::sendEvent(p.grid->viewport(), &drop);
  QVERIFY(drop.isAccepted());
  // "begin", dropped on the row of ":=", now stands in second place.
  QCOMPARE(Values(0), QStringList({":=", "begin", "uses"}));
  // The moved rule keeps every field, including its parm and stop flag.
  QCOMPARE(p.Row(2), QString("Name Or Label|begin|Line After|1|1"));

  // Other drags (text from elsewhere) are none of the page's business.
  QMimeData text;
  text.setText("begin");
  QDragEnterEvent foreign(p.At(1), Qt::CopyAction, &text, Qt::LeftButton, {});
  foreign.ignore();
  // The event starts as ignored and stays so: the page takes no part in a drag without its own
  // format.
  QCoreApplication::sendEvent(p.grid->viewport(), &foreign);
  QVERIFY(!foreign.isAccepted());
  QVERIFY(p.dialogs.Errors.isEmpty());
}

// ---- a rule file read

void TestRulesPage::RuleSetLoadedWithFewerSections() {
  // The temporary folder and the rule file inside it are removed when the test ends.
  QTemporaryDir folder;
  const String file = S(folder.filePath("two.tvx"));
  {
    // A rule file of two sections whose rule refers to the second.
    auto two = tZolBaseProperty::MakeRoot<tBeautifierFile>();
    AddSection(*two, u"Then", 6);
    AddRule(two->GetSection(1), et_Name_Or_Label, u"else", ra_Enter_Subsection, 0, u"Then");
    two->SaveAs(file);
  }
  {
    // A unit indent written as "06": showing it must not write "6" back.
    QFile written(Q(file));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file's text is changed in place so the indent reads "06". The rest of the saved text
    // stays as written.
    QByteArray text = written.readAll().replace("Unit Indent = 6", "Unit Indent = 06");
    written.close();
    QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write(text);
  }
  tPage p;
  // The after-load hook tells the page a read took place, so the page can rebuild its tabs.
  EnsureCurrentRuleSet().OnAfterLoad = [&p](tZolFileProperty&, bool&, const String&) { p.page->RuleSetLoaded(); };
  ShowActivated(*p.window);
  // Tab 2 and a drag from it are set up on a section that the smaller file does not have.
  p.ShowTab(2);
  p.page->DragSourceTab = 2;
  p.page->DragSourceRow = 1;

  QVERIFY(EnsureCurrentRuleSet().Open(file));
  RunQueued();  // the page refreshes once the read is over
  QCOMPARE(p.Tabs(), QStringList({"Global", "Then"}));
  QCOMPARE(p.page->TabControlRules->currentIndex(), 1);  // the last tab there is
  QCOMPARE(p.page->EditBlockName->text(), QString("Then"));
  // "06" is read as 6.
  QCOMPARE(p.page->ZolSpinEditUnitIndent->Value(), 6);
  QCOMPARE(p.grid->RowCount(), 3);
  QCOMPARE(p.Row(1), QString("Name Or Label|else|Enter Subsection|Then|1"));  // the reference as read
  QCOMPARE(p.page->SectionNames(), QStringList({"<New>", "Then"}));
  // The armed drag referred to a rule of the old set, so neither the bin nor the grid accepts it
  // after the read.
  QVERIFY(!p.page->ImageWasteBinDragOver());  // the drag's rule is gone with its file
  QVERIFY(!p.page->ZolGeneralGridRulesDragOver(p.At(1)));
  // Looking at what was read changes nothing.
  p.ShowTab(0);
  p.ShowTab(1);
  // Showing the tab again refills the indent spin edit. Modified staying false means "06" was not
  // written back as "6".
  QVERIFY(!EnsureCurrentRuleSet().Modified());
  QVERIFY(p.dialogs.Errors.isEmpty());
  // The hook captures p by reference, so it is cleared before p goes out of scope.
  EnsureCurrentRuleSet().OnAfterLoad = nullptr;
}

void TestRulesPage::RuleFileWithoutSections() {
  QTemporaryDir folder;
  const QString file = folder.filePath("none.tvx");
  QFile out(file);
  QVERIFY(out.open(QIODevice::WriteOnly));
  // The file's rule-block array holds no entries, at "Max = -1".
  out.write("File Beautifier File\r\n  ObjectArray Rule Blocks\r\n    Max = -1\r\n  End ObjectArray\r\nEnd File\r\n");
  out.close();
  tPage p;
  EnsureCurrentRuleSet().OnAfterLoad = [&p](tZolFileProperty&, bool&, const String&) { p.page->RuleSetLoaded(); };
  // Tab 1 is shown before the read, so after it the page has to choose a tab that exists.
  p.ShowTab(1);
  EnsureCurrentRuleSet().Open(S(file));
  RunQueued();  // the page refreshes once the read is over
  // The test accepts either outcome of the read: no sections, or whatever sections the reader
  // makes. The tab count must match it either way.
  const int sections = EnsureCurrentRuleSet().RuleBlocks->SectionCount();
  QCOMPARE(p.page->TabControlRules->count(), sections);
  if (sections == 0) {  // nothing to show, and nothing to edit
    QVERIFY(!p.grid->isEnabled());
    QVERIFY(!p.page->EditBlockName->isEnabled());
    QCOMPARE(p.grid->RowCount(), 2);
    // With no section at all, the cell-edit and select handlers are called directly. They must not
    // report an error, as the Errors check below confirms.
    p.page->ZolGeneralGridRulesCellEditChange(2, 1, "x");
    bool canSelect = true;
    // canSelect is passed by reference, so the handler can refuse the selection.
    p.page->ZolGeneralGridRulesSelectCell(5, 1, canSelect);
  }
  QVERIFY(p.dialogs.Errors.isEmpty());
  EnsureCurrentRuleSet().OnAfterLoad = nullptr;
}

// ---- the second edition's fields, in the pane under the grid

void TestRulesPage::DetailPaneEditsTheSelectedRulesConditionsAndFlags() {
  tPage p;
  ShowActivated(*p.window);
  TRuleDetailPane& pane = *p.page->RuleDetail;
  EnsureCurrentRuleSet().SetModified(false);  // as after a read
  p.Select(2, 1);  // "begin"
  // The pane shows the rule of the selected row, found by address, so its edits go straight into
  // that rule.
  QCOMPARE(pane.Rule(), &p.Rule(0, 0));
  QVERIFY(!EnsureCurrentRuleSet().Modified());  // looking changes nothing
  QVERIFY(pane.CheckBoxRuleLanguage2->isEnabled());
  QVERIFY(!pane.CheckBoxRuleLanguage2->isChecked());
  QVERIFY(pane.ComboBoxPreviousType->isEnabled());
  QCOMPARE(pane.ComboBoxPreviousType->currentText(), QString("None"));
  QCOMPARE(pane.ComboBoxLinePosition->currentText(), QString("Any"));
  QCOMPARE(pane.LinePositionNames(), QStringList({"Any", "First", "Not First", "Last", "Not Last"}));
  QCOMPARE(pane.SameLineNames().size(), 6);

  // Each drop-down index equals its enum value, so index et_Other selects Other.
  pane.ComboBoxPreviousType->setCurrentIndex(et_Other);
  QTest::keyClicks(pane.EditPreviousValue, "; end");
  pane.ComboBoxNextType->setCurrentIndex(et_Name_Or_Label);
  // The "not " prefix marks the next-value list as negated, and the backslash keeps the * as
  // literal text. The value is saved exactly as typed, as the saved-file check shows.
  QTest::keyClicks(pane.EditNextValue, "not x\\*");
  pane.ComboBoxLinePosition->setCurrentIndex(lp_Not_First);
  pane.ComboBoxSameLine->setCurrentIndex(sl_Not_Previous);
  QTest::mouseClick(pane.CheckBoxDispatchAgain, Qt::LeftButton);
  QTest::mouseClick(pane.CheckBoxBeforeComments, Qt::LeftButton);

  // Checking language 2 marks the whole rule set as second edition, not just this rule.
  QTest::mouseClick(pane.CheckBoxRuleLanguage2, Qt::LeftButton);

  QVERIFY(EnsureCurrentRuleSet().Modified());
  QVERIFY(EnsureCurrentRuleSet().SecondEdition());
  const tBeautifierRule& rule = p.Rule(0, 0);
  QCOMPARE(rule.PreviousTypeWanted(), int(et_Other));
  QCOMPARE(Q(rule.PreviousValue->GetValue()), QString("; end"));
  QCOMPARE(rule.NextTypeWanted(), int(et_Name_Or_Label));
  QVERIFY(rule.NextValues().Negated());
  // The list is negated, so it does not hold the literal x*.
  QVERIFY(!rule.NextValues().Holds(u"x*"));
  QCOMPARE(rule.GetLinePosition(), int(lp_Not_First));
  QCOMPARE(rule.GetSameLine(), int(sl_Not_Previous));
  QVERIFY(rule.GetDispatchAgain());
  QVERIFY(rule.GetBeforeComments());

  // Another rule shows its own (unset) fields, and looking at it changes nothing.
  p.Select(2, 2);
  QCOMPARE(pane.Rule(), &p.Rule(0, 1));
  QCOMPARE(pane.ComboBoxNextType->currentText(), QString("None"));
  QVERIFY(pane.EditNextValue->text().isEmpty());
  QVERIFY(!pane.CheckBoxDispatchAgain->isChecked());
  QVERIFY(!p.Rule(0, 1).HasConditions());
  p.Select(2, 4);  // the new-rule row: nothing to edit but the rule set's language
  // In the new-rule row the pane holds no rule: its rule fields are disabled, but the language
  // box, which belongs to the rule set, stays enabled.
  QCOMPARE(pane.Rule(), nullptr);
  QVERIFY(!pane.ComboBoxPreviousType->isEnabled());
  QVERIFY(pane.CheckBoxRuleLanguage2->isEnabled());
  p.Select(2, 1);
  // Returning to "begin" shows the values stored earlier, read back from the rule.
  QCOMPARE(pane.EditPreviousValue->text(), QString("; end"));
  QVERIFY(pane.CheckBoxBeforeComments->isChecked());

  // Back to unset: a field at its first value writes no line again.
  pane.ComboBoxSameLine->setCurrentIndex(sl_Any);
  QCOMPARE(p.Rule(0, 0).GetSameLine(), int(sl_Any));

  QTemporaryDir folder;
  const QString file = folder.filePath("saved.tvx");
  // The set is saved to check how the pane's fields are written to the file.
  EnsureCurrentRuleSet().SaveAs(S(file));
  QFile saved(file);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(saved.readAll());
  // Rule fields are written with ten spaces of indent, while the set's Rule Language line has two.
  // Each line is checked with that indent and the CRLF ending.
  for (const char* line : {"          Previous Type = et_Other\r\n", "          Previous Value = ; end\r\n",
                           "          Next Type = et_Name_Or_Label\r\n", "          Next Value = not x\\*\r\n",
                           "          Line Position = lp_Not_First\r\n", "          Dispatch Again = TRUE\r\n",
                           "          Before Comments = TRUE\r\n", "  Rule Language = 2\r\n"})
    QVERIFY2(text.contains(line), line);
  // Same Line was set back to sl_Any, its first value, so it writes no line.
  QVERIFY(!text.contains("Same Line"));
  // Only "begin" has conditions, so Previous Type is written once across all rules.
  QCOMPARE(text.count("Previous Type"), 1);
  QVERIFY(p.dialogs.Errors.isEmpty());
}

// ---- the look

void TestRulesPage::Screenshot() {
  // TALVEX_SHOTS=<folder> saves the page as rulespage.png there, to look at.
  const QString shots = qEnvironmentVariable("TALVEX_SHOTS");
  // Without the variable the test is skipped, so normal runs write no files.
  if (shots.isEmpty()) QSKIP("TALVEX_SHOTS not set");
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(0);
  p.Select(3, 2);
  // mkpath creates the folder if it does not exist yet.
  QVERIFY(QDir().mkpath(shots));
  // grab renders the window as it is shown, including the editor over the selected cell.
  QVERIFY(p.window->grab().save(QDir(shots).filePath("rulespage.png")));
  // A second picture, with the section drop-down open over the parm cell of "uses".
  p.Select(4, 3);
  QVERIFY(p.window->grab().save(QDir(shots).filePath("rulespage-section.png")));
  // A third picture, of the Uses tab with the global-indent label shown.
  p.ShowTab(1);
  QVERIFY(p.window->grab().save(QDir(shots).filePath("rulespage-uses.png")));
}

TALVEX_CONTROLS_TEST(TestRulesPage)

#include "rulespage_test.moc"
