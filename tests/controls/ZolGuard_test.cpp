/*
 * Checks that Guarded runs a handler and reports whether it ran to the end, turning any exception
 * into one error box. Each row pairs a handler with the expected result and error texts, which
 * tZolScriptedDialogs records once tZolDialogsOverride has been installed.
 */
#include <stdexcept>

#include <QTest>

#include "ControlsTest.h"
#include "controls/ZolGuard.h"
#include "controls/ZolScriptedDialogs.h"

class TestZolGuard : public QObject {
  Q_OBJECT
 private slots:
  void FailureBecomesErrorBox_data();
  void FailureBecomesErrorBox();
};

void TestZolGuard::FailureBecomesErrorBox_data() {
  QTest::addColumn<std::function<void()>>("handler");
  QTest::addColumn<bool>("ranToEnd");
  QTest::addColumn<QStringList>("errors");
  QTest::newRow("no failure") << std::function<void()>([] {}) << true << QStringList{};
  // A TalvexError's UTF-16 message must reach the box with its accented letters intact, so it is
  // compared against the UTF-8 decoded text.
  QTest::newRow("product error, Unicode kept")
      << std::function<void()>([] { throw TalvexError(u"'\u00e9t\u00e9' is not a valid integer value"); }) << false
      << QStringList{QString::fromUtf8("'\u00e9t\u00e9' is not a valid integer value")};
  QTest::newRow("standard exception") << std::function<void()>([] { throw std::runtime_error("disk full"); })
                                      << false << QStringList{"disk full"};
  // A thrown value that is neither TalvexError nor std::exception has no message, so the generic
  // text is expected.
  QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << false << QStringList{"Unknown error"};
}

void TestZolGuard::FailureBecomesErrorBox() {
  QFETCH(std::function<void()>, handler);
  tZolScriptedDialogs dialogs;
  // The override has to exist before Guarded runs, so that the error box lands in dialogs.Errors.
  tZolDialogsOverride use(dialogs);
  QTEST(Guarded(nullptr, handler), "ranToEnd");
  QTEST(dialogs.Errors, "errors");
}

TALVEX_CONTROLS_TEST(TestZolGuard)
#include "ZolGuard_test.moc"
