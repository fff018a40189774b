#include "tokenizer/TextArena.h"

#include <algorithm>

StringView TextArena::Store(StringView text) {
  if (text.empty()) return {};
  if (text.size() > left_) {
    // A text longer than a chunk gets a block of its own; the current chunk stays in use.
    if (text.size() > kChunk / 4) {
      chunks_.push_back(std::make_unique_for_overwrite<char16_t[]>(text.size()));
      std::copy(text.begin(), text.end(), chunks_.back().get());
      return {chunks_.back().get(), text.size()};
    }
    chunks_.push_back(std::make_unique_for_overwrite<char16_t[]>(kChunk));
    free_ = chunks_.back().get();
    left_ = kChunk;
  }
  char16_t* at = free_;
  std::copy(text.begin(), text.end(), at);
  free_ += text.size();
  left_ -= text.size();
  return {at, text.size()};
}
