// The QtTest program of the controls and of the editor: every QtTest class registered with
// TALVEX_CONTROLS_TEST in the program, run one after the other on the offscreen platform, with no
// real modal window and the user's settings untouched. TALVEX_TEST_DISPLAY_NAME, when defined, names the application.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ControlsTest.h"
#include "controls/ZolDialogs.h"
#include "controls/ZolScriptedDialogs.h"

std::vector<tControlsTestFactory>& ControlsTests() {
  static std::vector<tControlsTestFactory> tests;
  return tests;
}

int main(int argc, char** argv) {
  // Qt's offscreen platform, also where there is a display (under xvfb-run, on a desktop),
  // unless QT_QPA_PLATFORM asks for another: no X server, window manager or window-system event
  // then comes between a test and what it checks, however busy the machine.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#ifdef TALVEX_TEST_DISPLAY_NAME
  QGuiApplication::setApplicationDisplayName(TALVEX_TEST_DISPLAY_NAME);
#endif
  // No test may block on a real modal window or touch the user's own settings.
  tZolScriptedDialogs unexpected;
  tZolDialogsOverride noModalWindows(unexpected);
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  // "controls_tests TestZolGeneralGrid [QtTest options]" runs that class alone (the same for
  // editor_tests).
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
