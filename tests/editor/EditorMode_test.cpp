// The editor mode from start to end: the configuration is opened, the window shown modally and,
// on OK, the configuration and then the rule file are saved, each only when it changed; Cancel
// saves nothing. A save that fails keeps the window open, so that nothing typed is lost.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "editor/UnitEditorMode.h"
#include "editor/UnitProperties.h"
#include "tests/editor/EditorBench.h"
#include "tests/rules/RuleText.h"

namespace {

using tScript = std::function<void(TFormProperties&)>;

// Runs the editor mode on the configuration at cfgPath; script plays the user once the window
// is the modal one and must close it. The script is queued before the window is shown, so the
// window's modal loop runs it first thing: nothing polls or waits for the window to appear.
int RunEditor(const std::filesystem::path& cfgPath, const tScript& script) {
  bool played = false;
  QObject call;  // a call still queued when this returns goes with it
  QMetaObject::invokeMethod(
      &call,
      [&played, script] {
        auto* window = qobject_cast<TFormProperties*>(QApplication::activeModalWidget());
        if (!window) return;
        played = true;
        script(*window);
        if (!window->isVisible()) return;
        QTest::qFail("the script left the window open", __FILE__, __LINE__);
        window->hide();  // ends the modal loop, so that a failure does not hang the run
      },
      Qt::QueuedConnection);
  const int result = RunEditorMode(S(cfgPath));
  if (!played) QTest::qFail("the editor's window never became the modal one", __FILE__, __LINE__);
  return result;
}

const char kUntouched[] = "untouched";

// Puts a marker over both files once they have been read: a file the editor saves loses it.
void MarkFiles(const TempFolder& folder) {
  folder.Write("talvex.cfg", kUntouched);
  folder.Write("rules.tvx", kUntouched);
}

struct OkCase {
  const char* name;
  tScript edit;
  bool cfgSaved, rulesSaved;
};

}  // namespace

class TestEditorMode : public QObject {
  Q_OBJECT
 private slots:
  void OkSavesWhatChanged_data();
  void OkSavesWhatChanged();
  void ClosingAsksFirstWhenSomethingIsNotSaved_data();
  void ClosingAsksFirstWhenSomethingIsNotSaved();
  void AFirstStartWritesTheConfiguration();
  void AFirstStartClosesWithoutAsking();
  void ARuleSetWithoutAFileAsksForAName();
  void AFailedSaveKeepsTheWindowOpen();
};

void TestEditorMode::OkSavesWhatChanged_data() {
  QTest::addColumn<int>("which");
  QTest::newRow("nothing changed") << 0;
  QTest::newRow("the rule set changed") << 1;
  QTest::newRow("the sample changed") << 2;
  QTest::newRow("both changed") << 3;
}

void TestEditorMode::OkSavesWhatChanged() {
  QFETCH(int, which);
  TempFolder folder;
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  folder.Write("rules.tvx", RuleText({{"Global", 2, {}}}));
  folder.Write("talvex.cfg", CfgText("rules.tvx", {"sample"}));
  const int result = RunEditor(folder.File("talvex.cfg"), [&](TFormProperties& w) {
    MarkFiles(folder);
    if (which & 1) w.MemoComments->setPlainText("note");
    if (which & 2) w.MemoTest->setPlainText("changed");
    w.BitBtnOK->click();
  });
  QCOMPARE(result, int(QDialog::Accepted));
  QCOMPARE(folder.Read("rules.tvx") != kUntouched, bool(which & 1));
  QCOMPARE(folder.Read("talvex.cfg") != kUntouched, bool(which & 2));
  if (which & 1) QVERIFY(folder.Read("rules.tvx").find("// note\r\n") != std::string::npos);
  if (which & 2) QVERIFY(folder.Read("talvex.cfg").find("// changed\r\n") != std::string::npos);
  QVERIFY(dialogs.Errors.isEmpty());
  QCOMPARE(CurrentRuleSet(), nullptr);  // released at the end
}

void TestEditorMode::ClosingAsksFirstWhenSomethingIsNotSaved_data() {
  QTest::addColumn<QString>("how");         // "Esc", "Cancel" or "close box"
  QTest::addColumn<int>("which");           // what changed, as in OkSavesWhatChanged
  QTest::addColumn<QList<int>>("answers");  // to the not-saved prompt, one per try to close
  QTest::addColumn<int>("result");
  QTest::addColumn<bool>("saved");
  const int ok = QDialog::Accepted;
  const int cancel = QDialog::Rejected;
  QTest::newRow("Esc, nothing changed") << "Esc" << 0 << QList<int>{} << cancel << false;
  QTest::newRow("Cancel, nothing changed") << "Cancel" << 0 << QList<int>{} << cancel << false;
  QTest::newRow("close box, nothing changed") << "close box" << 0 << QList<int>{} << cancel << false;
  QTest::newRow("Esc, save") << "Esc" << 3 << QList<int>{mrYes} << ok << true;
  QTest::newRow("Cancel, do not save") << "Cancel" << 3 << QList<int>{mrNo} << cancel << false;
  QTest::newRow("close box, stay, then save") << "close box" << 3 << QList<int>{mrCancel, mrYes} << ok << true;
  QTest::newRow("only the sample changed") << "Esc" << 2 << QList<int>{mrNo} << cancel << false;
  QTest::newRow("only the rules changed") << "Cancel" << 1 << QList<int>{mrYes} << ok << true;
}

void TestEditorMode::ClosingAsksFirstWhenSomethingIsNotSaved() {
  QFETCH(QString, how);
  QFETCH(int, which);
  QFETCH(QList<int>, answers);
  QFETCH(bool, saved);
  TempFolder folder;
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  dialogs.NotSavedAnswers.assign(answers.begin(), answers.end());
  folder.Write("rules.tvx", RuleText({{"Global", 2, {}}}));
  folder.Write("talvex.cfg", CfgText("rules.tvx", {"sample"}));
  QList<bool> open;  // after each try to close
  const int result = RunEditor(folder.File("talvex.cfg"), [&](TFormProperties& w) {
    MarkFiles(folder);
    if (which & 1) w.MemoComments->setPlainText("note");
    if (which & 2) w.MemoTest->setPlainText("changed");
    do {
      if (how == "Esc")
        QTest::keyClick(w.focusWidget(), Qt::Key_Escape);  // the sample memo: no cell editor is open
      else if (how == "Cancel")
        w.BitBtnCancel->click();
      else
        w.close();
      open << w.isVisible();
    } while (w.isVisible() && open.size() <= answers.size());
  });
  QList<bool> stayedOpen;  // Cancel in the prompt keeps the window open
  for (const int answer : answers) stayedOpen << (answer == mrCancel);
  QCOMPARE(open, answers.isEmpty() ? QList<bool>{false} : stayedOpen);
  QCOMPARE(int(dialogs.PromptsShown.size()), int(answers.size()));
  for (const tZolScriptedDialogs::tPromptShown& prompt : dialogs.PromptsShown) {
    QCOMPARE(prompt.Caption, "File Not Saved");
    QCOMPARE(prompt.Label, "The file has not been save. Save Now?");
  }
  QTEST(result, "result");
  QCOMPARE(folder.Read("rules.tvx") != kUntouched, saved && (which & 1));
  QCOMPARE(folder.Read("talvex.cfg") != kUntouched, saved && (which & 2));
  QVERIFY(dialogs.Errors.isEmpty());
}

// No configuration yet: it names the default rule file beside it, and OK writes it.
void TestEditorMode::AFirstStartWritesTheConfiguration() {
  TempFolder folder;
  QString shown;
  RunEditor(folder.File("talvex.cfg"), [&](TFormProperties& w) {
    shown = w.EditTVXfile->text();
    w.BitBtnOK->click();
  });
  const std::string defaultRules = (folder.Path() / "TalvexBeautifier.tvx").string();
  QCOMPARE(shown, QString::fromStdString(defaultRules));
  QVERIFY(folder.Read("talvex.cfg").find("Rule File = " + defaultRules + "\r\n") != std::string::npos);
  QVERIFY(!folder.Exists("TalvexBeautifier.tvx"));  // the rules did not change
}

// The configuration not written yet is none of the user's changes: closing asks nothing.
void TestEditorMode::AFirstStartClosesWithoutAsking() {
  TempFolder folder;
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  const int result = RunEditor(folder.File("talvex.cfg"),
                               [](TFormProperties& w) { QTest::keyClick(w.focusWidget(), Qt::Key_Escape); });
  QCOMPARE(result, int(QDialog::Rejected));
  QVERIFY(dialogs.PromptsShown.empty());
  QVERIFY(!folder.Exists("talvex.cfg"));
}

void TestEditorMode::ARuleSetWithoutAFileAsksForAName() {
  TempFolder folder;
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  folder.Write("talvex.cfg", CfgText("", {}));
  bool stayedOpen = false;
  RunEditor(folder.File("talvex.cfg"), [&](TFormProperties& w) {
    w.MemoComments->setPlainText("note");
    w.BitBtnOK->click();  // the Save As that asks for a name is cancelled
    stayedOpen = w.isVisible();
    dialogs.SaveFileNames = {Q(folder.File("new.tvx"))};
    w.BitBtnOK->click();
  });
  QVERIFY(stayedOpen);
  QVERIFY(folder.Read("new.tvx").find("// note\r\n") != std::string::npos);
  QVERIFY(folder.Read("talvex.cfg").find("Rule File = new.tvx\r\n") != std::string::npos);
}

void TestEditorMode::AFailedSaveKeepsTheWindowOpen() {
  TempFolder folder;
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  bool stayedOpen = false;
  // The configuration's folder is not there, so the configuration cannot be written.
  const int result = RunEditor(folder.File("missing/talvex.cfg"), [&](TFormProperties& w) {
    w.BitBtnOK->click();
    stayedOpen = w.isVisible();
    w.BitBtnCancel->click();
  });
  QVERIFY(stayedOpen);
  QCOMPARE(dialogs.Errors.size(), qsizetype(1));
  QVERIFY2(dialogs.Errors[0].contains("talvex.cfg"), qPrintable(dialogs.Errors[0]));
  QCOMPARE(result, int(QDialog::Rejected));
}

TALVEX_CONTROLS_TEST(TestEditorMode)
#include "EditorMode_test.moc"
