// The controls' test program runs every QtTest class registered here, one after the other.
//   class TestSpinEdit : public QObject { Q_OBJECT ... };
//   TALVEX_CONTROLS_TEST(TestSpinEdit)
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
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

/// Shows a window and makes it the application's active window at once, as the window system
/// does when the user brings it to the front, so that setFocus gives the keyboard focus from the
/// next line on. Nothing waits for the window system: a test must never depend on how soon a
/// window manager (or none) activates a window.
inline void ShowActivated(QWidget& window) {
  window.show();
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED  // later Qt leaves activation to the window system alone
  QApplication::setActiveWindow(&window);
  QT_WARNING_POP
}

/// Runs now what the code has queued for the event loop's next turn (queued calls, zero-time
/// timers), as the loop would; nothing is taken in from the window system, so what a test sees
/// does not depend on how soon the window system reports anything.
inline void RunQueued() { QCoreApplication::sendPostedEvents(); }
