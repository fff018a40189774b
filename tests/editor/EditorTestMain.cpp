// The editor's test program: every QtTest class registered with TALVEX_CONTROLS_TEST in this
// folder, run one after the other, with no real modal window and the user's settings untouched.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "controls/ZolDialogs.h"
#include "controls/ZolScriptedDialogs.h"
#include "tests/controls/ControlsTest.h"

std::vector<tControlsTestFactory>& ControlsTests() {
  static std::vector<tControlsTestFactory> tests;
  return tests;
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QGuiApplication::setApplicationDisplayName("Talvex Beautifier");
  tZolScriptedDialogs unexpected;
  tZolDialogsOverride noModalWindows(unexpected);
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  // "editor_tests TestTestPage [QtTest options]" runs that class alone.
  const bool oneClass = argc > 1 && argv[1][0] != '-';
  int failures = 0;
  for (const tControlsTestFactory& factory : ControlsTests()) {
    const std::unique_ptr<QObject> test = factory();
    if (oneClass && qstrcmp(test->metaObject()->className(), argv[1]) != 0) continue;
    std::vector<char*> args(argv, argv + argc);
    if (oneClass) args.erase(args.begin() + 1);
    failures += QTest::qExec(test.get(), int(args.size()), args.data()) != 0;
  }
  return failures == 0 ? 0 : 1;
}
