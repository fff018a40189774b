/*
 * Checks TZolSaveDialog: prompting before a modified document is discarded, saving and opening
 * through callbacks or an attached IZolSaveTarget, recording successful names in a TZolRegistry
 * history, presetting file names, prompt texts, and turning its filter into a Qt filter.
 * tZolScriptedDialogs, installed by tZolDialogsOverride, replays queued prompt answers and chosen
 * file names and records each prompt and file dialog shown. tDocument plays the document behind
 * the dialog, and tFixture wires registry, dialog and document together.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ControlsTest.h"
#include "controls/UnitFileNotSaved.h"
#include "controls/ZolRegistry.h"
#include "controls/ZolSaveDialog.h"
#include "controls/ZolSaveTarget.h"
#include "controls/ZolScriptedDialogs.h"

namespace {

// A document behind the dialog: records what it was asked to save or load and answers in turn.
struct tDocument {
  // Names passed to OnSave and OnLoad, in call order.
  QStringList saved, loaded;
  QList<bool> saveResults, loadResults;  // true when none is left
  // Counts OnHistoryChange calls, which the tests expect once per successful save or load.
  int historyChanges = 0;

  // Each handler records the name, then moves the front queued result into ok. With an empty queue
  // ok keeps the value the dialog passed in, which these tests treat as success.
  void Attach(TZolSaveDialog& dialog) {
    dialog.OnSave = [this](TZolSaveDialog&, bool& ok, const QString& name) {
      saved << name;
      if (!saveResults.isEmpty()) ok = saveResults.takeFirst();
    };
    dialog.OnLoad = [this](TZolSaveDialog&, bool& ok, const QString& name) {
      loaded << name;
      if (!loadResults.isEmpty()) ok = loadResults.takeFirst();
    };
    dialog.OnHistoryChange = [this](TZolSaveDialog&) { ++historyChanges; };
  }
};

// Members are built in declaration order, so the scripted dialogs and override exist before the
// dialog, and the registry outlives the dialog that points at it.
struct tFixture {
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use{dialogs};
  TZolRegistry registry;
  TZolSaveDialog dialog;
  tDocument document;

  // DefaultExt and Filter are set here so tests can check them on the file dialogs that are shown.
  tFixture() {
    registry.SetKey("Talvex Test Save Dialog");
    dialog.SetZolRegistry(&registry);
    dialog.Dialog().DefaultExt = "tvx";
    dialog.Dialog().Filter = "Rule Files (*.tvx)|*.tvx";
    document.Attach(dialog);
  }
  // Reads entry 0 only after the history has loaded, so an unloaded history reads as an empty
  // string.
  QString History0() const { return registry.HistoryLoaded() ? registry.History()[0] : QString(); }
};

}  // namespace

class TestZolSaveDialog : public QObject {
  Q_OBJECT
 private slots:
  void QuerySave_data();
  void QuerySave();
  void SaveFileWithoutNameAsksForOne();
  void FailedSaveOrLoadStaysOutOfHistory();
  void OpenFilePresetsTheNameWhateverTheOutcome();
  void Open_data();
  void Open();
  void PresetFileNameSplitsFolderAndName();
  void PromptTexts();
  void AttachedTargetDoesTheWork();
  void QtFilter_data();
  void QtFilter();
};

// answers are the queued prompt results, saveResults the OnSave outcomes in turn, and prompts and
// saves the expected counts.
void TestZolSaveDialog::QuerySave_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QList<bool>>("saveResults");
  QTest::addColumn<bool>("result");
  QTest::addColumn<bool>("modifiedAfter");
  QTest::addColumn<int>("prompts");
  QTest::addColumn<int>("saves");
  QTest::newRow("not modified: no prompt") << false << QList<int>{} << QList<bool>{} << true << false << 0 << 0;
  QTest::newRow("No discards") << true << QList<int>{mrNo} << QList<bool>{} << true << false << 1 << 0;
  QTest::newRow("Cancel keeps the document") << true << QList<int>{mrCancel} << QList<bool>{} << false << true << 1 << 0;
  // A successful Yes leaves the modified flag set, while No clears it.
  QTest::newRow("Yes saves") << true << QList<int>{mrYes} << QList<bool>{true} << true << true << 1 << 1;
  // A failed save shows the prompt again: Yes saves and fails, then Cancel answers false with the
  // document still modified, giving two prompts and one save.
  QTest::newRow("a failed save asks again") << true << QList<int>{mrYes, mrCancel} << QList<bool>{false} << false
                                            << true << 2 << 1;
  QTest::newRow("until a save succeeds") << true << QList<int>{mrYes, mrYes} << QList<bool>{false, true} << true
                                         << true << 2 << 2;
  // Results other than Yes, No or Cancel ask again: mrOk and mrNone re-prompt, then mrNo discards,
  // giving three prompts and no save.
  QTest::newRow("another result asks again") << true << QList<int>{mrOk, mrNone, mrNo} << QList<bool>{} << true
                                             << false << 3 << 0;
}

void TestZolSaveDialog::QuerySave() {
  QFETCH(bool, modified);
  QFETCH(QList<int>, answers);
  QFETCH(QList<bool>, saveResults);
  tFixture f;
  // The preset name lets Yes save without a file dialog, so every save must receive it.
  f.dialog.PresetFileName("/rules/Mine.tvx");
  f.dialog.SetModified(modified);
  f.dialogs.NotSavedAnswers.assign(answers.begin(), answers.end());
  f.document.saveResults = saveResults;

  QTEST(f.dialog.QuerySave(), "result");
  QTEST(f.dialog.Modified(), "modifiedAfter");
  QTEST(int(f.dialogs.PromptsShown.size()), "prompts");
  QTEST(int(f.document.saved.size()), "saves");
  for (const QString& name : f.document.saved) QCOMPARE(name, QString("/rules/Mine.tvx"));
  // The prompt form exists only once a prompt has been shown.
  QCOMPARE(f.dialog.PromptForm() != nullptr, modified);
}

void TestZolSaveDialog::SaveFileWithoutNameAsksForOne() {
  tFixture f;
  // With no chosen name queued, the save dialog counts as cancelled, so nothing is saved and the
  // history is never loaded.
  QVERIFY(!f.dialog.SaveFile(""));  // the save dialog is cancelled
  QCOMPARE(int(f.dialogs.SaveDialogsShown.size()), 1);
  QCOMPARE(f.dialogs.SaveDialogsShown[0].DefaultExt, QString("tvx"));
  QVERIFY(f.document.saved.isEmpty());
  QVERIFY(!f.registry.HistoryLoaded());

  // The queued name is taken as the one chosen in the next save dialog.
  f.dialogs.SaveFileNames = {"/chosen/New.tvx"};
  QVERIFY(f.dialog.SaveFile(""));
  QCOMPARE(f.document.saved, QStringList{"/chosen/New.tvx"});
  QCOMPARE(f.History0(), QString("/chosen/New.tvx"));
  QCOMPARE(f.document.historyChanges, 1);
  QCOMPARE(f.dialog.FileName(), QString("/chosen/New.tvx"));
  QCOMPARE(f.dialog.FullFileName(), QString());  // a save keeps the name that was preset
}

void TestZolSaveDialog::FailedSaveOrLoadStaysOutOfHistory() {
  tFixture f;
  // Both calls fail, so neither name enters the history and OnHistoryChange never fires.
  f.document.saveResults = {false};
  f.document.loadResults = {false};
  QVERIFY(!f.dialog.SaveFile("/a.tvx"));
  QVERIFY(!f.dialog.OpenFile("/b.tvx"));
  QCOMPARE(f.History0(), QString());
  QCOMPARE(f.document.historyChanges, 0);

  QVERIFY(f.dialog.SaveFile("/c.tvx"));
  QCOMPARE(f.History0(), QString("/c.tvx"));
  QCOMPARE(f.document.historyChanges, 1);
}

void TestZolSaveDialog::OpenFilePresetsTheNameWhateverTheOutcome() {
  tFixture f;
  // The first load fails and the second succeeds, yet both names are preset as the full file name.
  f.document.loadResults = {false, true};
  QVERIFY(!f.dialog.OpenFile("/x/Failed.tvx"));
  QCOMPARE(f.dialog.FullFileName(), QString("/x/Failed.tvx"));
  QVERIFY(f.dialog.OpenFile("/y/Read.tvx"));
  QCOMPARE(f.dialog.FullFileName(), QString("/y/Read.tvx"));
  QCOMPARE(f.History0(), QString("/y/Read.tvx"));
  QCOMPARE(f.document.loaded, QStringList({"/x/Failed.tvx", "/y/Read.tvx"}));
}

// loads is the OnLoad result, result is what Open answers, and openDialogs counts the open dialogs
// shown.
void TestZolSaveDialog::Open_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<bool>("loads");
  QTest::addColumn<bool>("result");
  QTest::addColumn<int>("openDialogs");
  QTest::newRow("chosen file is read") << false << QList<int>{} << "/r/Other.tvx" << true << true << 1;
  // Open answers true once a file was chosen, even when reading it fails.
  QTest::newRow("a failed read still answers true") << false << QList<int>{} << "/r/Other.tvx" << false << true << 1;
  QTest::newRow("cancelled dialog") << false << QList<int>{} << "" << true << false << 1;
  // Cancelling the unsaved-changes prompt stops Open before any file dialog appears.
  QTest::newRow("cancelled prompt: no dialog") << true << QList<int>{mrCancel} << "/r/Other.tvx" << true << false << 0;
  QTest::newRow("discarded changes") << true << QList<int>{mrNo} << "/r/Other.tvx" << true << true << 1;
}

void TestZolSaveDialog::Open() {
  QFETCH(bool, modified);
  QFETCH(QList<int>, answers);
  QFETCH(QString, chosen);
  QFETCH(bool, loads);
  tFixture f;
  f.dialog.SetModified(modified);
  f.dialogs.NotSavedAnswers.assign(answers.begin(), answers.end());
  f.dialogs.OpenFileNames = {chosen};
  f.document.loadResults = {loads};

  QTEST(f.dialog.Open(), "result");
  QTEST(int(f.dialogs.OpenDialogsShown.size()), "openDialogs");
  if (!f.dialogs.OpenDialogsShown.empty()) {
    QCOMPARE(f.dialogs.OpenDialogsShown[0].DefaultExt, QString("tvx"));
    QCOMPARE(f.dialogs.OpenDialogsShown[0].Filter, QString("Rule Files (*.tvx)|*.tvx"));
  }
  // The document reads only when the single dialog shown returned a name, and the full file name
  // follows that read.
  const bool read = !chosen.isEmpty() && f.dialogs.OpenDialogsShown.size() == 1;
  QCOMPARE(f.document.loaded, read ? QStringList{chosen} : QStringList{});
  QCOMPARE(f.dialog.FullFileName(), read ? chosen : QString());
}

void TestZolSaveDialog::PresetFileNameSplitsFolderAndName() {
  tFixture f;
  // Splits at the last slash into "Mine.tvx" and "/home/me/rules/", keeping the trailing slash,
  // and applies both to the save and load settings.
  f.dialog.PresetFileName("/home/me/rules/Mine.tvx");
  QCOMPARE(f.dialog.FullFileName(), QString("/home/me/rules/Mine.tvx"));
  const tZolFileDialogSettings& saveDialog = f.dialog.Dialog();
  for (const tZolFileDialogSettings* d : {&saveDialog, &f.dialog.LoadDialog()}) {
    QCOMPARE(d->FileName, QString("Mine.tvx"));
    QCOMPARE(d->InitialDir, QString("/home/me/rules/"));
  }
  f.dialog.PresetFileName("Bare.tvx");  // no folder: the initial folder stays
  QCOMPARE(f.dialog.Dialog().FileName, QString("Bare.tvx"));
  QCOMPARE(f.dialog.LoadDialog().InitialDir, QString("/home/me/rules/"));
}

void TestZolSaveDialog::PromptTexts() {
  tFixture f;
  f.dialog.SetModified(true);
  // One Cancel is queued for each of the two QuerySave calls below.
  f.dialogs.NotSavedAnswers = {mrCancel, mrCancel};
  f.dialog.QuerySave();
  const tZolScriptedDialogs::tPromptShown& first = f.dialogs.PromptsShown.at(0);
  QCOMPARE(first.Caption, QString("File Not Saved"));
  QCOMPARE(first.Label, QString("The file has not been save. Save Now?"));
  QCOMPARE(first.Yes, QString("&Yes"));
  QCOMPARE(first.No, QString("&No"));
  QCOMPARE(first.Cancel, QString("Cancel"));

  // Setters reach a prompt that exists at once; an empty text brings back the default.
  f.dialog.SetNotSavedCaption("Rules changed");
  f.dialog.Set_No("&Discard");
  QCOMPARE(f.dialog.PromptForm()->windowTitle(), QString("Rules changed"));
  QCOMPARE(f.dialog.PromptForm()->BitBtnNo->text(), QString("&Discard"));
  f.dialog.SetNotSavedCaption("");
  QCOMPARE(f.dialog.PromptForm()->windowTitle(), QString("File Not Saved"));
  f.dialog.SetNotSavedLabel("Save the rules?");
  f.dialog.Set_Yes("Save");
  f.dialog.Set_Cancel("Back");
  // The second prompt must show every text set since the first, with "&Discard" still in place.
  f.dialog.QuerySave();
  const tZolScriptedDialogs::tPromptShown& second = f.dialogs.PromptsShown.at(1);
  QCOMPARE(second.Label + "|" + second.Yes + "|" + second.No + "|" + second.Cancel,
           QString("Save the rules?|Save|&Discard|Back"));
}

void TestZolSaveDialog::AttachedTargetDoesTheWork() {
  // Its write always fails, and its load never sets ok, so OpenFile reports success.
  struct tTarget : IZolSaveTarget {
    QStringList calls;
    void WriteFile(bool& ok, const QString& name) override {
      calls << "write " + name;
      ok = false;
    }
    void LoadFromFile(bool&, const QString& name) override { calls << "load " + name; }
  } target;
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  TZolSaveDialog dialog;
  dialog.AttachTarget(&target);
  QVERIFY(!dialog.SaveFile("/a.tvx"));
  QVERIFY(dialog.OpenFile("/b.tvx"));
  QCOMPARE(target.calls, QStringList({"write /a.tvx", "load /b.tvx"}));
  // With the target detached and no callbacks set, saving does nothing and succeeds.
  dialog.AttachTarget(nullptr);
  QVERIFY(dialog.SaveFile("/c.tvx"));
  QCOMPARE(target.calls.size(), 2);
}

// The filter is text|patterns pairs. Each becomes "text (patterns)" with semicolons turned into
// spaces, and pairs are joined by ";;". A text that already names its pattern is kept unchanged.
void TestZolSaveDialog::QtFilter_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("qt");
  QTest::newRow("plain text") << "PAS File|*.pas" << "PAS File (*.pas)";
  QTest::newRow("text naming its pattern") << "Rule Files (*.tvx)|*.tvx" << "Rule Files (*.tvx)";
  QTest::newRow("several") << "Pascal|*.pas;*.pp|All|*.*" << "Pascal (*.pas *.pp);;All (*.*)";
  // An empty filter gives an empty Qt filter.
  QTest::newRow("empty") << "" << "";
}

void TestZolSaveDialog::QtFilter() {
  QFETCH(QString, filter);
  QTEST(ZolQtFilter(filter), "qt");
}

TALVEX_CONTROLS_TEST(TestZolSaveDialog)
#include "ZolSaveDialog_test.moc"
