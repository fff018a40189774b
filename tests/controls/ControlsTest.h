// The controls' test program runs every QtTest class registered here, one after the other.
//   class TestSpinEdit : public QObject { Q_OBJECT ... };
//   TALVEX_CONTROLS_TEST(TestSpinEdit)
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QTest>
#include <QWidget>

using tControlsTestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<tControlsTestFactory>& ControlsTests();

struct tControlsTestRegistration {
  explicit tControlsTestRegistration(tControlsTestFactory factory) { ControlsTests().push_back(std::move(factory)); }
};

#define TALVEX_CONTROLS_TEST(Class) \
  static const tControlsTestRegistration Class##Registration([] { return std::make_unique<Class>(); });

/// Shows a window and waits until it is the active one, so that focus moves as a user's would.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}
