// The one exception type of the product: a failure carries its message text and nothing else.
// The engine throws it and never exits; only the command line and the editor turn it into an
// exit code or a message box.
#pragma once

#include <exception>
#include <string>

#include "platform/Strings.h"

class TalvexError : public std::exception {
 public:
  explicit TalvexError(String message);
  explicit TalvexError(const char* message);

  const String& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  String message_;
  std::string utf8_;
};
