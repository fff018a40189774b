// The Test page: the rules run on the sample ("Test"), code lines joined ("Scrunch"), the stored
// sample brought back ("Reset"), and test files opened and saved. The stored sample (the
// configuration's "Test File") changes only through typing or loading while the memo is bound.
#include <QTest>
#include <QToolButton>

#include "controls/ZolRegistry.h"
#include "editor/UnitProperties.h"
#include "tests/editor/EditorBench.h"
#include "tests/rules/RuleText.h"

namespace {

// Every ";" ends its line; known words take their listed capitalisation.
std::string LineAfterSemicolon() {
  return RuleText({{"Global", 2, {{"Other", ";", "Line_After", 1}}}}, {"Begin", "WriteLn"});
}

}  // namespace

class TestTestPage : public QObject {
  Q_OBJECT
 private slots:
  void TestRunsTheRulesInMemoryWithoutStoringTheResult();
  void ResetBringsBackTheStoredSample();
  void ScrunchJoinsCodeLines();
  void AMalformedRuleValueShowsItsMessageAndResetRecovers();
  void LoadingATestFileStoresItOnlyWhileBound();
  void SavingWritesTheMemoAndAsksForANameOnce();
  void ClosingPutsTheTestFileIntoTheHistory();
};

void TestTestPage::TestRunsTheRulesInMemoryWithoutStoringTheResult() {
  tEditorBench bench(RuleText({{"Global", 2, {{"Other", ",", "Line_After", 1}}}}, {"Begin", "WriteLn"}),
                     {"begin a; b, c;", "writeln;"});
  TFormProperties& w = *bench.Window;
  QCOMPARE(Joined(*w.MemoTest), "begin a; b, c;|writeln;");
  QVERIFY(!w.SpeedButtonReset->isEnabled());

  // An unsaved edit of the rules takes part at once.
  bench.RuleSet().GlobalSection().Rules->GetRule(0).SetRuleValue(u";");
  w.SpeedButtonTest->click();
  QCOMPARE(Joined(*w.MemoTest), "Begin a;|b, c;|WriteLn;");
  QVERIFY(w.MemoTest->isEnabled());
  QVERIFY(w.SpeedButtonReset->isEnabled());
  QCOMPARE(Joined(*bench.Cfg->TestFile), "begin a; b, c;|writeln;");
  QVERIFY(!bench.Cfg->Modified());

  // Typing now is not stored either, and a second run works on what the memo shows.
  w.MemoTest->appendPlainText("x; y;");
  w.SpeedButtonTest->click();
  QCOMPARE(Joined(*w.MemoTest), "Begin a;|b, c;|WriteLn;|x;|y;");
  QCOMPARE(Joined(*bench.Cfg->TestFile), "begin a; b, c;|writeln;");
  QVERIFY(bench.Dialogs.Errors.isEmpty());
}

void TestTestPage::ResetBringsBackTheStoredSample() {
  tEditorBench bench(LineAfterSemicolon(), {"a; b;"});
  TFormProperties& w = *bench.Window;
  w.SpeedButtonTest->click();
  w.SpeedButtonReset->click();
  QCOMPARE(Joined(*w.MemoTest), "a; b;");
  QVERIFY(!w.SpeedButtonReset->isEnabled());
  // Bound again: typing is stored.
  w.MemoTest->appendPlainText("c;");
  QCOMPARE(Joined(*bench.Cfg->TestFile), "a; b;|c;");
  QVERIFY(bench.Cfg->Modified());
}

void TestTestPage::ScrunchJoinsCodeLines() {
  tEditorBench bench(LineAfterSemicolon(),
                     {"a", "b", "// note", "  c  ", "{ one", "two }", "d", "e", "f", "g", "h"});
  TFormProperties& w = *bench.Window;
  w.SpeedButtonScrunch->click();
  QCOMPARE(Joined(*w.MemoTest), "a b |// note|c |{ one|two }|d e f g h ");
  QVERIFY(w.MemoTest->isEnabled());
  QVERIFY(w.SpeedButtonReset->isEnabled());
  QVERIFY(!bench.Cfg->Modified());
  QCOMPARE(bench.Cfg->TestFile->GetLines().size(), size_t(11));
}

void TestTestPage::AMalformedRuleValueShowsItsMessageAndResetRecovers() {
  tEditorBench bench(RuleText({{"Global", 2, {{"Name_Or_Label", "x", "Space_Before", 1}}}}), {"x := 1;"});
  TFormProperties& w = *bench.Window;
  // Typed in the grid: the value is not checked until the rules run (a rule file holding it
  // does not load).
  bench.RuleSet().GlobalSection().Rules->GetRule(0).SetRuleValue(u"\\x");
  w.SpeedButtonTest->click();
  QCOMPARE(bench.Dialogs.Errors,
           QStringList{"section \"Global\", rule 1: " + Q(String(rulematch::kMustBeFollowedBy))});
  QVERIFY(w.isVisible());
  QCOMPARE(Joined(*w.MemoTest), "x := 1;");
  QVERIFY(!w.MemoTest->isEnabled());
  QVERIFY(w.SpeedButtonReset->isEnabled());

  w.SpeedButtonReset->click();
  QVERIFY(w.MemoTest->isEnabled());
  QCOMPARE(Joined(*w.MemoTest), "x := 1;");
}

void TestTestPage::LoadingATestFileStoresItOnlyWhileBound() {
  tEditorBench bench(LineAfterSemicolon(), {"stored"});
  TFormProperties& w = *bench.Window;
  bench.Folder.Write("one.pas", FileText({"one;", "1"}));
  bench.Folder.Write("two.pas", FileText({"two"}));
  bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("one.pas")), Q(bench.Folder.File("two.pas"))};

  w.SpeedButtonTestLoad->click();
  QCOMPARE(bench.Dialogs.OpenDialogsShown.back().Filter, w.OpenDialogTest.Filter);
  QCOMPARE(bench.Dialogs.OpenDialogsShown.back().DefaultExt, "pas");
  QCOMPARE(Joined(*w.MemoTest), "one;|1");
  QCOMPARE(Joined(*bench.Cfg->TestFile), "one;|1");
  QCOMPARE(w.TestFileName(), Q(bench.Folder.File("one.pas")));

  w.SpeedButtonTest->click();
  w.SpeedButtonTestLoad->click();
  QCOMPARE(Joined(*w.MemoTest), "two");
  QCOMPARE(Joined(*bench.Cfg->TestFile), "one;|1");
  w.SpeedButtonReset->click();
  QCOMPARE(Joined(*w.MemoTest), "one;|1");
}

void TestTestPage::SavingWritesTheMemoAndAsksForANameOnce() {
  tEditorBench bench(LineAfterSemicolon(), {"a; b;"});
  TFormProperties& w = *bench.Window;
  w.SpeedButtonTest->click();
  bench.Dialogs.SaveFileNames = {Q(bench.Folder.File("result.pas"))};
  w.SpeedButtonTestSave->click();  // no test file yet: asks for a name
  QCOMPARE(bench.Folder.Read("result.pas"), FileText({"a;", "b;"}));
  QVERIFY(bench.Dialogs.SaveDialogsShown.back().OverwritePrompt);

  w.MemoTest->appendPlainText("c");
  w.SpeedButtonTestSave->click();  // the same file, without asking
  QCOMPARE(bench.Dialogs.SaveDialogsShown.size(), size_t(1));
  QCOMPARE(bench.Folder.Read("result.pas"), FileText({"a;", "b;", "c"}));

  // Cancelling Save As keeps the name and writes nothing.
  w.SpeedButtonTestSaveAs->click();
  QCOMPARE(w.TestFileName(), Q(bench.Folder.File("result.pas")));
  QVERIFY(bench.Dialogs.Errors.isEmpty());
}

void TestTestPage::ClosingPutsTheTestFileIntoTheHistory() {
  {
    tEditorBench bench(LineAfterSemicolon(), {"a"});
    bench.Folder.Write("sample.pas", FileText({"x"}));
    bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("sample.pas"))};
    bench.Window->SpeedButtonTestLoad->click();
  }
  TZolRegistry history;
  history.SetKey("Talvex Beautifier");
  history.LoadHistory();
  QVERIFY(history.History()[0].endsWith("/sample.pas"));
  {
    tEditorBench bench(LineAfterSemicolon(), {"a"});  // no test file: an empty entry on top
  }
  TZolRegistry after;
  after.SetKey("Talvex Beautifier");
  after.LoadHistory();
  QCOMPARE(after.History()[0], QString());
  QVERIFY(after.History()[1].endsWith("/sample.pas"));
}

TALVEX_CONTROLS_TEST(TestTestPage)
#include "TestPage_test.moc"
