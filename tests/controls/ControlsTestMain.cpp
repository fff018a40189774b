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
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // No test may block on a real modal window or touch the user's own settings.
  tZolScriptedDialogs unexpected;
  tZolDialogsOverride noModalWindows(unexpected);
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  int failures = 0;
  for (const tControlsTestFactory& factory : ControlsTests()) failures += QTest::qExec(factory().get(), argc, argv) != 0;
  return failures == 0 ? 0 : 1;
}
