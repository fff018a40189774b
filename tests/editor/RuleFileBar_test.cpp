// The rule-file bar: a rule file loaded becomes the configuration's "Rule File" and the rule set
// (with the Rules page's tabs); Save writes the rule set where it came from; Save As writes it
// under a new name and makes that the configuration's rule file.
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "editor/UnitProperties.h"
#include "editor/UnitPropertiesRules.h"
#include "tests/editor/EditorBench.h"
#include "tests/rules/RuleText.h"

namespace {

std::string OneSection() { return RuleText({{"Global", 2, {}}}); }
std::string TwoSections() { return RuleText({{"Global", 2, {}}, {"Body", 4, {}}}); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first occurrence of from is replaced. If from is absent, find returns npos and
  // std::string::replace throws std::out_of_range, so a changed RuleText layout stops the test
  // instead of quietly leaving the text intact.
  return text.replace(text.find(from), from.size(), to);
}

// Rule files that do not load, each with the problem "talvex --lint-rules" puts first.
void DamagedRuleFiles() {
  // Shared by both damaged-file tests. Each row holds a file's text and the message expected after
  // its path; the line numbers in the messages follow RuleText's layout of TwoSections.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("problem");  // after the file's path
  const std::string syntaxError = Replaced(TwoSections(), "      Unit Indent = 2", "      Unit Indent( = 2");
  QTest::newRow("a syntax error") << QString::fromStdString(syntaxError) << ":6: Syntax error";
  QTest::newRow("a Pascal unit") << "unit Shapes;\r\ninterface\r\nend.\r\n" << ":1: Error - wrong file";
  QTest::newRow("a configuration") << QString::fromStdString(CfgText("rules.tvx", {})) << ":1: Error - wrong file";
  QTest::newRow("an empty file") << "" << ":1: Empty File";
  const std::string badSize = Replaced(TwoSections(), "        Max = -1", "        Max = x");
  QTest::newRow("a size that is no number") << QString::fromStdString(badSize) << ":8: 'x' is not a valid integer value";
  const std::string badValue = Replaced(TwoSections(), "        Max = -1\r\n",
                                        "        Max = 0\r\n        Object Item( 0 )\r\n"
                                        "          Rule Value = a\\\r\n        End Object\r\n");
  QTest::newRow("a rule value that cannot match") << QString::fromStdString(badValue)
                                                  << ":10: Rule Value \"a\\\": \"\\\" missing following value";
}

// Reads the Rules page's tab captions in order, so a comparison also catches tabs that are
// reordered, missing or left over.
QStringList Tabs(const TFormProperties& w) {
  QStringList tabs;
  for (int i = 0; i < w.RulesPage->TabControlRules->count(); ++i)
    tabs << w.RulesPage->TabControlRules->tabText(i);
  return tabs;
}

/// What the editor holds: the rule set's sections, rules and memos, its file and modified flag,
/// the configuration's rule file, and the tabs.
QStringList EditorState(const tEditorBench& bench) {
  // Flattens everything a load could touch into one list, so a single QCOMPARE before and after a
  // failed load catches any partial change.
  const tBeautifierFile& ruleSet = bench.RuleSet();
  QStringList state;
  for (int s = 0; s < ruleSet.RuleBlocks->SectionCount(); ++s) {
    const tBeautifierRuleBlock& section = ruleSet.GetSection(s);
    state << Q(section.GetName()) + " " + QString::number(section.GetUnitIndent());
    for (int r = 0; r < section.Rules->RuleCount(); ++r) {
      const tBeautifierRule& rule = section.Rules->GetRule(r);
      // One pipe-joined row per rule: type, value, action, parm, Stop as 1 or 0, and target
      // section.
      state << QStringList{Q(rule.GetRuleTypeText()), Q(rule.GetRuleValue()), Q(rule.GetActionText()),
                           QString::number(rule.GetParm()), rule.GetStop() ? "1" : "0", Q(rule.GetSectionName())}
                   .join('|');
    }
  }
  // Appends the memos, the rule set's file and modified flag, the configuration's Rule File and
  // the tabs. Each _data slot feeds its same-named test through QFETCH.
  return state << "capitalisation " + Joined(*ruleSet.Capitalisation) << "comments " + Joined(*ruleSet.Comments)
               << Q(ruleSet.FileName()) << (ruleSet.Modified() ? "modified" : "saved")
               << Q(bench.Cfg->RuleFile->GetValue()) << Tabs(*bench.Window);
}

}  // namespace

class TestRuleFileBar : public QObject {
  Q_OBJECT
 private slots:
  void LoadBesideTheConfigurationKeepsABareName();
  void LoadFromAnotherFolderKeepsTheWholePath();
  void LoadingOverEditsSavesThemFirst();
  void SaveWritesWhereTheRulesCameFrom();
  void SaveAsWritesAndNamesTheNewFile();
  void ADamagedFileIsNotLoaded_data() { DamagedRuleFiles(); }
  void ADamagedFileIsNotLoaded();
  void AtStartADamagedFileIsNeitherReadNorSavedOver_data() { DamagedRuleFiles(); }
  void AtStartADamagedFileIsNeitherReadNorSavedOver();
  void AtStartAMissingFileIsWhereTheRulesGo();
};

void TestRuleFileBar::LoadBesideTheConfigurationKeepsABareName() {
  tEditorBench bench(OneSection(), {});
  TFormProperties& w = *bench.Window;
  QCOMPARE(w.EditTVXfile->text(), "rules.tvx");
  QCOMPARE(Tabs(w), QStringList{"Global"});
  bench.Folder.Write("other.tvx", TwoSections());
  // The open dialog will return this full path. The test then checks which name the configuration
  // keeps for it.
  bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("other.tvx"))};

  w.SpeedButtonTVXLoad->click();
  // back() is the dialog this click showed; its settings show where Load starts and what it
  // offers.
  const tZolFileDialogSettings& shown = bench.Dialogs.OpenDialogsShown.back();
  // Load starts in the configuration's folder, with a trailing slash, and proposes the current
  // rule file's bare name.
  QCOMPARE(shown.InitialDir, Q(bench.Folder.Path()) + "/");
  QCOMPARE(shown.FileName, "rules.tvx");
  QCOMPARE(shown.Filter, "Rule Files (*.tvx)|*.tvx");
  QCOMPARE(shown.DefaultExt, "tvx");
  QCOMPARE(bench.Cfg->RuleFile->GetValue(), u"other.tvx");
  QCOMPARE(w.EditTVXfile->text(), "other.tvx");
  QCOMPARE(Q(bench.RuleSet().FileName()), Q(bench.Folder.File("other.tvx")));
  QCOMPARE(Tabs(w), (QStringList{"Global", "Body"}));
  QVERIFY(bench.Cfg->Modified());
  QVERIFY(bench.Dialogs.Errors.isEmpty());
}

void TestRuleFileBar::LoadFromAnotherFolderKeepsTheWholePath() {
  tEditorBench bench(OneSection(), {});
  std::filesystem::create_directory(bench.Folder.File("elsewhere"));
  bench.Folder.Write("elsewhere/other.tvx", TwoSections());
  const QString path = Q(bench.Folder.File("elsewhere/other.tvx"));
  bench.Dialogs.OpenFileNames = {path};

  bench.Window->SpeedButtonTVXLoad->click();
  // Outside the configuration's folder, the whole path is kept, since a bare name would point into
  // the wrong folder.
  QCOMPARE(Q(bench.Cfg->RuleFile->GetValue()), path);
  QCOMPARE(bench.RuleSet().RuleBlocks->SectionCount(), 2);
  QCOMPARE(Tabs(*bench.Window), (QStringList{"Global", "Body"}));
  // The next Load starts in that folder.
  bench.Window->SpeedButtonTVXLoad->click();
  // InitialDir and FileName are derived from the stored Rule File, so the next Load opens in
  // "elsewhere".
  QCOMPARE(bench.Dialogs.OpenDialogsShown.back().InitialDir, Q(bench.Folder.File("elsewhere")) + "/");
  QCOMPARE(bench.Dialogs.OpenDialogsShown.back().FileName, "other.tvx");
}

void TestRuleFileBar::LoadingOverEditsSavesThemFirst() {
  tEditorBench bench(OneSection(), {});
  // Editing the Comments memo makes the rule set modified. That is what makes Load save it first.
  bench.Window->MemoComments->setPlainText("keep me");
  bench.Folder.Write("other.tvx", TwoSections());
  bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("other.tvx"))};
  bench.Window->SpeedButtonTVXLoad->click();
  // The pending edit reached rules.tvx before other.tvx replaced it. Memo lines are written as "//
  // " comment lines with CRLF.
  QVERIFY(bench.Folder.Read("rules.tvx").find("// keep me\r\n") != std::string::npos);
  // The memo now shows other.tvx, which has no comments.
  QCOMPARE(bench.Window->MemoComments->toPlainText(), "");
}

void TestRuleFileBar::SaveWritesWhereTheRulesCameFrom() {
  tEditorBench bench(OneSection(), {});
  bench.Window->MemoComments->setPlainText("a note");
  QVERIFY(bench.RuleSet().Modified());
  bench.Window->SpeedButtonTVXSave->click();
  // A rule set with a known file saves straight to it, without a dialog.
  QVERIFY(bench.Dialogs.SaveDialogsShown.empty());
  QVERIFY(bench.Folder.Read("rules.tvx").find("  Memo Comments\r\n    // a note\r\n") != std::string::npos);
  QVERIFY(!bench.RuleSet().Modified());
  QVERIFY(!bench.Cfg->Modified());
}

void TestRuleFileBar::SaveAsWritesAndNamesTheNewFile() {
  tEditorBench bench(OneSection(), {});
  TFormProperties& w = *bench.Window;
  w.MemoComments->setPlainText("a note");
  // No SaveFileNames are queued, so the dialog returns no name and neither the configuration nor
  // the modified flag changes.
  w.SpeedButtonTVXSaveAs->click();  // cancelled: nothing happens
  QCOMPARE(bench.Cfg->RuleFile->GetValue(), u"rules.tvx");
  QVERIFY(bench.RuleSet().Modified());

  bench.Dialogs.SaveFileNames = {Q(bench.Folder.File("copy.tvx"))};
  w.SpeedButtonTVXSaveAs->click();
  const tZolFileDialogSettings& shown = bench.Dialogs.SaveDialogsShown.back();
  // Save As proposes the current name and asks before overwriting an existing file.
  QCOMPARE(shown.FileName, "rules.tvx");
  QCOMPARE(shown.InitialDir, Q(bench.Folder.Path()) + "/");
  QVERIFY(shown.OverwritePrompt);
  QVERIFY(bench.Folder.Read("copy.tvx").find("// a note\r\n") != std::string::npos);
  // Only the new file gets the edit; rules.tvx stays as it was.
  QVERIFY(bench.Folder.Read("rules.tvx").find("a note") == std::string::npos);
  QCOMPARE(bench.Cfg->RuleFile->GetValue(), u"copy.tvx");
  QCOMPARE(w.EditTVXfile->text(), "copy.tvx");
  // Read again from the new file: the same rules, nothing left to save.
  QCOMPARE(Q(bench.RuleSet().FileName()), Q(bench.Folder.File("copy.tvx")));
  QCOMPARE(w.MemoComments->toPlainText(), "a note");
  QVERIFY(!bench.RuleSet().Modified());
}

void TestRuleFileBar::ADamagedFileIsNotLoaded() {
  QFETCH(QString, text);
  QFETCH(QString, problem);
  // A rule set with a rule, two sections and extra data, so that a partial load would show up in
  // EditorState.
  tEditorBench bench(RuleText({{"Global", 2, {{"Other", ";", "Line_After", 1}}}, {"Body", 4, {}}}, {"Begin"}), {});
  TFormProperties& w = *bench.Window;
  w.MemoComments->setPlainText("not saved yet");
  const QStringList before = EditorState(bench);
  bench.Folder.Write("damaged.tvx", text.toStdString());
  bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("damaged.tvx"))};

  w.SpeedButtonTVXLoad->click();
  // Exactly one error: the damaged file's full path followed by the problem from the data row.
  QCOMPARE(bench.Dialogs.Errors, QStringList{Q(bench.Folder.File("damaged.tvx")) + problem});
  QCOMPARE(EditorState(bench), before);
  QVERIFY(!bench.Cfg->Modified());
  // The damaged file is not rewritten, not even by the save of pending edits.
  QCOMPARE(bench.Folder.Read("damaged.tvx"), text.toStdString());
  QVERIFY(bench.Folder.Read("rules.tvx").find("not saved yet") == std::string::npos);  // nothing was saved
}

void TestRuleFileBar::AtStartADamagedFileIsNeitherReadNorSavedOver() {
  QFETCH(QString, text);
  QFETCH(QString, problem);
  // The damaged text is rules.tvx itself here, so the failure happens while opening, with "sample"
  // as the Test page's text.
  tEditorBench bench(text.toStdString(), {"sample"});
  TFormProperties& w = *bench.Window;
  QCOMPARE(bench.Dialogs.Errors, QStringList{Q(bench.Folder.File("rules.tvx")) + problem});
  // The empty rule set, read from no file; the configuration still names the file.
  QCOMPARE(Tabs(w), QStringList{"Global"});
  QCOMPARE(bench.RuleSet().RuleBlocks->SectionCount(), 1);
  QCOMPARE(bench.RuleSet().GlobalSection().Rules->RuleCount(), 0);
  // An empty FileName is what makes Save ask for a name instead of writing over the damaged file.
  QVERIFY(bench.RuleSet().FileName().empty());
  QVERIFY(!bench.RuleSet().Modified());
  QCOMPARE(w.EditTVXfile->text(), "rules.tvx");
  QCOMPARE(Joined(*w.MemoTest), "sample");

  // Save asks for a name, and does not offer the damaged file's.
  w.MemoComments->setPlainText("new rules");
  w.SpeedButtonTVXSave->click();
  QCOMPARE(bench.Dialogs.SaveDialogsShown.size(), size_t(1));
  QCOMPARE(bench.Dialogs.SaveDialogsShown.back().FileName, "");
  QCOMPARE(bench.Dialogs.SaveDialogsShown.back().InitialDir, Q(bench.Folder.Path()) + "/");
  QCOMPARE(bench.Folder.Read("rules.tvx"), text.toStdString());
  bench.Dialogs.SaveFileNames = {Q(bench.Folder.File("mended.tvx"))};
  // With a name queued, the second Save writes there and switches the configuration's Rule File to
  // the bare name mended.tvx.
  w.SpeedButtonTVXSave->click();
  QVERIFY(bench.Folder.Read("mended.tvx").find("// new rules\r\n") != std::string::npos);
  QCOMPARE(bench.Cfg->RuleFile->GetValue(), u"mended.tvx");
  QCOMPARE(bench.Folder.Read("rules.tvx"), text.toStdString());
  // Only the error from startup remains; saving added none.
  QCOMPARE(bench.Dialogs.Errors.size(), qsizetype(1));
}

// A first start has no rule file yet: the rules read as the empty set, and Save writes the file.
void TestRuleFileBar::AtStartAMissingFileIsWhereTheRulesGo() {
  tEditorBench bench(OneSection(), {});
  // Removes the file before reopening the configuration, so the rule file named by the
  // configuration does not exist.
  std::filesystem::remove(bench.Folder.File("rules.tvx"));
  bench.Window->OpenConfiguration();
  QVERIFY(bench.Dialogs.Errors.isEmpty());
  QCOMPARE(Q(bench.RuleSet().FileName()), Q(bench.Folder.File("rules.tvx")));
  bench.Window->MemoComments->setPlainText("first");
  bench.Window->SpeedButtonTVXSave->click();
  QVERIFY(bench.Dialogs.SaveDialogsShown.empty());
  QVERIFY(bench.Folder.Read("rules.tvx").find("// first\r\n") != std::string::npos);
}

TALVEX_CONTROLS_TEST(TestRuleFileBar)
#include "RuleFileBar_test.moc"
