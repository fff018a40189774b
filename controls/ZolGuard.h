// The guard around every handler of the controls and the editor. Qt never lets an exception
// cross its event loop, so a failure inside a handler ends that handler here and its message is
// shown the way the application's default error handling shows it: in the error box of the
// dialog seam (ZolDialogs.h), which a test can replace to read the message.
#pragma once

#include <exception>
#include <utility>

#include <QString>

#include "platform/Error.h"

class QWidget;

/// Shows a failure's message in the application's default error box.
void ZolShowError(QWidget* parent, const QString& message);

/// Runs f; a TalvexError or any other exception it throws is shown by ZolShowError and goes
/// no further. Answers whether f ran to its end.
template <class F>
bool Guarded(QWidget* parent, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const TalvexError& e) {
    ZolShowError(parent, QString::fromStdU16String(e.Message()));
  } catch (const std::exception& e) {
    ZolShowError(parent, QString::fromUtf8(e.what()));
  } catch (...) {
    ZolShowError(parent, QStringLiteral("Unknown error"));
  }
  return false;
}
