// `talvex` without an argument is the rule editor: it hands its process over to the
// talvex-editor beside it, passing nothing, and prints its usage only when there is none to
// start. A stand-in editor (a shell script) reports how it was started.
#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "tests/TempFolder.h"
#include "tests/controls/ControlsTest.h"

namespace {

struct tRun {
  int exitCode;
  QString out, err;
};

tRun RunTalvexIn(const TempFolder& folder) {
  std::filesystem::copy_file(TALVEX_BINARY, folder.File("talvex"));
  QProcess talvex;
  talvex.start(QString::fromStdString(folder.File("talvex").string()), {});
  talvex.waitForFinished(-1);  // however long a busy machine takes; CTest ends a hang
  return {talvex.exitCode(), talvex.readAllStandardOutput(), talvex.readAllStandardError()};
}

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT
 private slots:
  void WithoutArgumentsTalvexStartsTheEditorBesideIt_data();
  void WithoutArgumentsTalvexStartsTheEditorBesideIt();
};

void TestStartup::WithoutArgumentsTalvexStartsTheEditorBesideIt_data() {
  QTest::addColumn<bool>("hasEditor");
  QTest::addColumn<bool>("executable");
  QTest::newRow("an editor beside it") << true << true;
  QTest::newRow("no editor") << false << false;
  QTest::newRow("an editor that cannot start") << true << false;
}

void TestStartup::WithoutArgumentsTalvexStartsTheEditorBesideIt() {
  QFETCH(bool, hasEditor);
  QFETCH(bool, executable);
  TempFolder folder;
  if (hasEditor) {
    folder.Write("talvex-editor", "#!/bin/sh\necho \"$# $0\" > \"$(dirname \"$0\")/started\"\n");
    std::filesystem::permissions(folder.File("talvex-editor"), executable
                                                                   ? std::filesystem::perms::owner_all
                                                                   : std::filesystem::perms::owner_read);
  }
  const tRun run = RunTalvexIn(folder);
  const bool started = hasEditor && executable;
  QCOMPARE(folder.Exists("started"), started);
  if (started) {
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(folder.Read("started"), "0 " + folder.File("talvex-editor").string() + "\n");
    QCOMPARE(run.err, "");
  } else {
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("usage: talvex "), qPrintable(run.err));
  }
}

TALVEX_CONTROLS_TEST(TestStartup)
#include "Startup_test.moc"
