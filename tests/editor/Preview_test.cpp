// The Test page's live preview: formatted again after every kind of edit once the edits pause,
// where the view was; the lines that changed marked; and, for a token clicked in it, the rules
// that acted on it, one double-click away from the Rules page.
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "controls/ZolGeneralGrid.h"
#include "editor/PreviewMemo.h"
#include "editor/SampleRun.h"
#include "editor/UnitPropertiesRules.h"
#include "tests/editor/EditorBench.h"
#include "tests/rules/RuleText.h"

namespace {

// ";" ends its line; "begin" stands on a line of its own and is written as the list has it.
std::string BeginRules() {
  return RuleText({{"Global", 2,
                    {{"Other", ";", "Line_After", 1, false},
                     {"Name_Or_Label", "begin", "Line_Before", 1, false},
                     {"Name_Or_Label", "begin", "Line_After", 1}}}},
                  {"BEGIN"});
}

QString PreviewText(const TFormProperties& w) { return w.MemoPreview->toPlainText().split(u'\n').join(u'|'); }

QString Marks(const TFormProperties& w) {
  QString marks;
  for (bool changed : w.MemoPreview->ChangedLines()) marks += changed ? u'x' : u'.';
  return marks;
}

StringList Lines(const QStringList& lines) {
  StringList result;
  for (const QString& line : lines) result.push_back(line.toStdU16String());
  return result;
}

/// The rules listed for the token at a place of the preview, clicked there with the mouse.
QStringList ClickPreview(TFormProperties& w, int line, int column) {
  QTextCursor cursor(w.MemoPreview->document()->findBlockByNumber(line));
  cursor.setPosition(cursor.position() + column);
  const QRect place = w.MemoPreview->cursorRect(cursor);
  QTest::mouseClick(w.MemoPreview->viewport(), Qt::LeftButton, {}, place.center() + QPoint(2, 0));
  QStringList rules;
  for (int i = 0; i < w.ListRulesActed->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& item = *w.ListRulesActed->topLevelItem(i);
    rules << QStringList{item.text(0), item.text(1), item.text(2), item.text(3)}.join(u'|');
  }
  return rules;
}

}  // namespace

class TestPreview : public QObject {
  Q_OBJECT
 private slots:
  void EveryKindOfEditFormatsTheSampleAgainOnceTheEditsPause();
  void ThePauseEndsByItself();
  void AFormatKeepsTheViewWhereItWas();
  void ARunThatFailsShowsItsMessage();
  void ChangedLinesAreThoseNotInTheSample_data();
  void ChangedLinesAreThoseNotInTheSample();
  void ClickingATokenListsTheRulesThatActedOnIt();
  void ARuleTakenInIsListedAndShownWhereItIsWritten();
  void ARuleTakenInAfterIsListedAndShownWhereItIsWritten();
  void DoubleClickingARuleShowsItOnTheRulesPage();
};

void TestPreview::EveryKindOfEditFormatsTheSampleAgainOnceTheEditsPause() {
  tEditorBench bench(BeginRules(), {"x; begin y;"});
  TFormProperties& w = *bench.Window;
  QSignalSpy updated(&*bench.Window, &TFormProperties::PreviewUpdated);
  QVERIFY(w.PreviewPending());  // shown: the first preview waits for the pause
  w.FlushPreview();
  QCOMPARE(updated.count(), 1);
  QCOMPARE(PreviewText(w), "x;|BEGIN|y;");
  QCOMPARE(Marks(w), "xxx");
  QCOMPARE(w.LabelPreview->text(), "Preview: 3 of 3 lines changed");
  w.FlushPreview();  // nothing waits: nothing runs
  QCOMPARE(updated.count(), 1);

  // A rule's edit, the capitalisation list's, the sample's: each waits, then shows.
  bench.RuleSet().GlobalSection().Rules->GetRule(0).SetParm(2);
  QVERIFY(w.PreviewPending());
  w.FlushPreview();
  QCOMPARE(PreviewText(w), "x;||BEGIN|y;");

  w.PageControlProperties->setCurrentWidget(w.TabSheetCapitalisation);
  w.MemoCapitalisation->setPlainText("Begin");
  QVERIFY(w.PreviewPending());
  w.FlushPreview();
  QCOMPARE(PreviewText(w), "x;||Begin|y;");

  w.MemoTest->setPlainText("x;\ny;");
  QVERIFY(w.PreviewPending());
  w.FlushPreview();
  QCOMPARE(PreviewText(w), "x;||y;");
  QCOMPARE(Marks(w), ".x.");  // the blank line is the rules' own
  QCOMPARE(updated.count(), 4);
  // The sample stays as typed: the preview is beside it.
  QCOMPARE(Joined(*w.MemoTest), "x;|y;");
  QVERIFY(bench.Dialogs.Errors.isEmpty());
}

void TestPreview::ThePauseEndsByItself() {
  tEditorBench bench(BeginRules(), {"a;b;"});
  TFormProperties& w = *bench.Window;
  QSignalSpy updated(&*bench.Window, &TFormProperties::PreviewUpdated);
  QVERIFY(w.PreviewPending());
  QVERIFY(updated.wait(60000));  // the pause's own timer: it comes, however busy the machine
  QCOMPARE(PreviewText(w), "a;|b;");
  QVERIFY(!w.PreviewPending());
}

void TestPreview::AFormatKeepsTheViewWhereItWas() {
  std::vector<std::string> sample;
  for (int i = 0; i < 300; ++i) sample.push_back("x" + std::to_string(i) + "; y;");
  tEditorBench bench(BeginRules(), sample);
  TFormProperties& w = *bench.Window;
  w.FlushPreview();
  QScrollBar& scroll = *w.MemoPreview->verticalScrollBar();
  QVERIFY(scroll.maximum() > 100);
  scroll.setValue(100);
  bench.RuleSet().GlobalSection().Rules->GetRule(0).SetParm(2);  // longer now, but the same place
  w.FlushPreview();
  QCOMPARE(scroll.value(), 100);
  QVERIFY(PreviewText(w).startsWith("x0;||y;||x1;"));
}

void TestPreview::ARunThatFailsShowsItsMessage() {
  tEditorBench bench(RuleText({{"Global", 2, {{"Other", ";", "Exit_Subsection", 1}}}}), {"a;"});
  TFormProperties& w = *bench.Window;
  w.FlushPreview();
  // The rule file's line of the rule that failed, as the command line names it.
  QVERIFY2(w.LabelPreview->text().startsWith("The rules stop here: ") &&
               w.LabelPreview->text().endsWith("rules.tvx:9: List index out of bounds (-1)"),
           qPrintable(w.LabelPreview->text()));
  QCOMPARE(PreviewText(w), "a;");  // the sample, as it is
  QVERIFY(bench.Dialogs.Errors.isEmpty());  // no message box while typing
}

void TestPreview::ChangedLinesAreThoseNotInTheSample_data() {
  QTest::addColumn<QStringList>("sample");
  QTest::addColumn<QStringList>("result");
  QTest::addColumn<QString>("marks");
  QTest::newRow("nothing changed") << QStringList{"a;", "b;"} << QStringList{"a;", "b;"} << "..";
  QTest::newRow("a line split") << QStringList{"a; b;", "c;"} << QStringList{"a;", "b;", "c;"} << "xx.";
  QTest::newRow("lines joined") << QStringList{"a", "b", "c;"} << QStringList{"a b", "c;"} << "x.";
  QTest::newRow("a blank line added") << QStringList{"a;", "b;"} << QStringList{"a;", "", "b;"} << ".x.";
  QTest::newRow("re-indented") << QStringList{"begin", "x;", "end"} << QStringList{"begin", "  x;", "end"} << ".x.";
  QTest::newRow("empty sample") << QStringList{""} << QStringList{""} << ".";
}

void TestPreview::ChangedLinesAreThoseNotInTheSample() {
  QFETCH(QStringList, sample);
  QFETCH(QStringList, result);
  QFETCH(QString, marks);
  QString shown;
  for (bool changed : ChangedLines(Lines(sample), Lines(result))) shown += changed ? u'x' : u'.';
  QCOMPARE(shown, marks);
}

void TestPreview::ClickingATokenListsTheRulesThatActedOnIt() {
  tEditorBench bench(BeginRules(), {"x; begin y;"});
  TFormProperties& w = *bench.Window;
  w.FlushPreview();
  // "BEGIN" took its capitalisation from the list and still names its rules.
  QCOMPARE(ClickPreview(w, 1, 2), (QStringList{"Global|2|Line Before|1", "Global|3|Line After|1"}));
  QCOMPARE(ClickPreview(w, 0, 1), QStringList{"Global|1|Line After|1"});
  QCOMPARE(ClickPreview(w, 2, 0), QStringList());  // "y": no rule acted on it
  // The same data as the trace: every rule that acted, with its place in the sample.
  QCOMPARE(int(w.Preview().Acted.size()), 4);
  QCOMPARE(w.Preview().Acted[1].Line, 1);
  QCOMPARE(w.Preview().Acted[1].Column, 4);
}

void TestPreview::DoubleClickingARuleShowsItOnTheRulesPage() {
  tEditorBench bench(RuleText({{"Global", 2, {{"Name_Or_Label", "uses", "Change_Section", 0, true, "Uses"}}},
                               {"Uses", 4, {{"Other", ",", "Space_After", 1}, {"Other", ";", "Line_After", 1}}}}),
                     {"uses a,b; x"});
  TFormProperties& w = *bench.Window;
  w.FlushPreview();
  QCOMPARE(PreviewText(w), "uses a, b;|x");
  QCOMPARE(ClickPreview(w, 0, 9), QStringList{"Uses|2|Line After|1"});
  w.ListRulesActedDoubleClick(0);
  QCOMPARE(w.PageControlProperties->currentWidget(), w.TabSheetRules);
  QCOMPARE(w.RulesPage->TabControlRules->currentIndex(), 1);
  QCOMPARE(w.RulesPage->ZolGeneralGridRules->Row(), 2);
  // Rule rows show their number.
  QCOMPARE(w.RulesPage->ZolGeneralGridRules->GetCellText(0, 2), "2");
}

// Uses takes in the rules of Lists (before or after its own, as the file says): its "," acts in
// the preview, is listed under Lists, and a double-click shows it there; a choice of another
// section in the drop-down runs at once.
static void CheckRuleTakenInIsListedWhereWritten(const char* include, const char* then,
                                                 QComboBox* TRulesPage::*choice) {
  tEditorBench bench(RuleText({{"Global", 2, {{"Name_Or_Label", "uses", "Change_Section", 0, true, "Uses"}}},
                               {"Lists", 0, {{"Other", ",", "Space_After", 1}}},
                               {"Uses", 4, {{"Other", ";", "Line_After", 1}}, include, then},
                               {"Tight", 0, {{"Other", ",", "Space_After", 0}}}}),
                     {"uses a,b; x"});
  TFormProperties& w = *bench.Window;
  w.FlushPreview();
  QCOMPARE(PreviewText(w), "uses a, b;|x");
  QCOMPARE(ClickPreview(w, 0, 6), QStringList{"Lists|1|Space After|1"});
  w.ListRulesActedDoubleClick(0);
  QCOMPARE(w.RulesPage->TabControlRules->currentIndex(), 1);
  QCOMPARE(w.RulesPage->ZolGeneralGridRules->Row(), 1);

  w.RulesPage->TabControlRules->setCurrentIndex(2);
  QComboBox& combo = *(w.RulesPage->*choice);
  QCOMPARE(combo.currentText(), "Lists");
  combo.setCurrentIndex(combo.findText("Tight"));
  QVERIFY(w.PreviewPending());
  w.FlushPreview();
  QCOMPARE(PreviewText(w), "uses a,b;|x");
}

void TestPreview::ARuleTakenInIsListedAndShownWhereItIsWritten() {
  CheckRuleTakenInIsListedWhereWritten("Lists", "", &TRulesPage::ComboIncludeSection);
}

void TestPreview::ARuleTakenInAfterIsListedAndShownWhereItIsWritten() {
  CheckRuleTakenInIsListedWhereWritten("", "Lists", &TRulesPage::ComboThenSection);
}

TALVEX_CONTROLS_TEST(TestPreview)
#include "Preview_test.moc"
