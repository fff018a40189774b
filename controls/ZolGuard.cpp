#include "controls/ZolGuard.h"

#include "controls/ZolDialogs.h"

void ZolShowError(QWidget* parent, const QString& message) {
  // The error box itself must not throw out of a handler either.
  try {
    ZolDialogs().ShowError(parent, message);
  } catch (...) {
  }
}
