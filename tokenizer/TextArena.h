// Storage for the texts a token list makes itself (spaces, changed capitalisations): copies
// that never move and live as long as the arena, so tokens can view them.
#pragma once

#include <memory>
#include <vector>

#include "platform/Strings.h"

class TextArena {
 public:
  /// A stable copy of `text`.
  StringView Store(StringView text);

 private:
  static constexpr size_t kChunk = 16384;
  std::vector<std::unique_ptr<char16_t[]>> chunks_;
  char16_t* free_ = nullptr;
  size_t left_ = 0;
};
