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

QStringList Tabs(const TFormProperties& w) {
  QStringList tabs;
  for (int i = 0; i < w.RulesPage->TabControlRules->count(); ++i)
    tabs << w.RulesPage->TabControlRules->tabText(i);
  return tabs;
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
};

void TestRuleFileBar::LoadBesideTheConfigurationKeepsABareName() {
  tEditorBench bench(OneSection(), {});
  TFormProperties& w = *bench.Window;
  QCOMPARE(w.EditTVXfile->text(), "rules.tvx");
  QCOMPARE(Tabs(w), QStringList{"Global"});
  bench.Folder.Write("other.tvx", TwoSections());
  bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("other.tvx"))};

  w.SpeedButtonTVXLoad->click();
  const tZolFileDialogSettings& shown = bench.Dialogs.OpenDialogsShown.back();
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
  QCOMPARE(Q(bench.Cfg->RuleFile->GetValue()), path);
  QCOMPARE(bench.RuleSet().RuleBlocks->SectionCount(), 2);
  QCOMPARE(Tabs(*bench.Window), (QStringList{"Global", "Body"}));
  // The next Load starts in that folder.
  bench.Window->SpeedButtonTVXLoad->click();
  QCOMPARE(bench.Dialogs.OpenDialogsShown.back().InitialDir, Q(bench.Folder.File("elsewhere")) + "/");
  QCOMPARE(bench.Dialogs.OpenDialogsShown.back().FileName, "other.tvx");
}

void TestRuleFileBar::LoadingOverEditsSavesThemFirst() {
  tEditorBench bench(OneSection(), {});
  bench.Window->MemoComments->setPlainText("keep me");
  bench.Folder.Write("other.tvx", TwoSections());
  bench.Dialogs.OpenFileNames = {Q(bench.Folder.File("other.tvx"))};
  bench.Window->SpeedButtonTVXLoad->click();
  QVERIFY(bench.Folder.Read("rules.tvx").find("// keep me\r\n") != std::string::npos);
  QCOMPARE(bench.Window->MemoComments->toPlainText(), "");
}

void TestRuleFileBar::SaveWritesWhereTheRulesCameFrom() {
  tEditorBench bench(OneSection(), {});
  bench.Window->MemoComments->setPlainText("a note");
  QVERIFY(bench.RuleSet().Modified());
  bench.Window->SpeedButtonTVXSave->click();
  QVERIFY(bench.Dialogs.SaveDialogsShown.empty());
  QVERIFY(bench.Folder.Read("rules.tvx").find("  Memo Comments\r\n    // a note\r\n") != std::string::npos);
  QVERIFY(!bench.RuleSet().Modified());
  QVERIFY(!bench.Cfg->Modified());
}

void TestRuleFileBar::SaveAsWritesAndNamesTheNewFile() {
  tEditorBench bench(OneSection(), {});
  TFormProperties& w = *bench.Window;
  w.MemoComments->setPlainText("a note");
  w.SpeedButtonTVXSaveAs->click();  // cancelled: nothing happens
  QCOMPARE(bench.Cfg->RuleFile->GetValue(), u"rules.tvx");
  QVERIFY(bench.RuleSet().Modified());

  bench.Dialogs.SaveFileNames = {Q(bench.Folder.File("copy.tvx"))};
  w.SpeedButtonTVXSaveAs->click();
  const tZolFileDialogSettings& shown = bench.Dialogs.SaveDialogsShown.back();
  QCOMPARE(shown.FileName, "rules.tvx");
  QCOMPARE(shown.InitialDir, Q(bench.Folder.Path()) + "/");
  QVERIFY(shown.OverwritePrompt);
  QVERIFY(bench.Folder.Read("copy.tvx").find("// a note\r\n") != std::string::npos);
  QVERIFY(bench.Folder.Read("rules.tvx").find("a note") == std::string::npos);
  QCOMPARE(bench.Cfg->RuleFile->GetValue(), u"copy.tvx");
  QCOMPARE(w.EditTVXfile->text(), "copy.tvx");
  // Read again from the new file: the same rules, nothing left to save.
  QCOMPARE(Q(bench.RuleSet().FileName()), Q(bench.Folder.File("copy.tvx")));
  QCOMPARE(w.MemoComments->toPlainText(), "a note");
  QVERIFY(!bench.RuleSet().Modified());
}

TALVEX_CONTROLS_TEST(TestRuleFileBar)
#include "RuleFileBar_test.moc"
