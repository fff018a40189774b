// The message of the error that an action throws, for tables of failures and their messages.
#pragma once

#include <functional>
#include <string>

#include "platform/Error.h"

/// The message of the TalvexError that `action` throws; "(no exception)" when it throws none.
inline std::string ThrownMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const TalvexError& e) {
    return e.what();
  }
  return "(no exception)";
}
