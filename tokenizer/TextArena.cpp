/*
 * Gives 32-bit references to texts. View records the page addresses of a text the caller keeps
 * alive, while Store copies texts into chunks the arena owns. Store names each new chunk once,
 * with View, and then hands out consecutive references inside it until the chunk is full.
 */
#include "tokenizer/TextArena.h"

#include <algorithm>

#include "platform/Error.h"

uint32_t TextArena::View(StringView text) {
  if (text.empty()) return 0;
  constexpr size_t kMaxPages = size_t(1) << (32 - kPageBits);
  const size_t pages = (text.size() + kPage - 1) / kPage;
  // The limit is compared against what is left, so the sum cannot overflow. With 10-bit pages
  // there are 4,194,304 pages in all.
  if (pages > kMaxPages - pages_.size()) throw TalvexError(u"The text is too large for one token list");
  const auto first = static_cast<uint32_t>(pages_.size() << kPageBits);
  for (size_t i = 0; i < pages; ++i) pages_.push_back(text.data() + i * kPage);
  return first;
}

uint32_t TextArena::Store(StringView text) {
  if (text.empty()) return 0;
  if (text.size() > left_) {
    // A text longer than a chunk's quarter gets a block of its own; the current chunk stays in use.
    if (text.size() > kChunk / 4) {
      chunks_.push_back(std::make_unique_for_overwrite<char16_t[]>(text.size()));
      std::copy(text.begin(), text.end(), chunks_.back().get());
      return View({chunks_.back().get(), text.size()});
    }
    chunks_.push_back(std::make_unique_for_overwrite<char16_t[]>(kChunk));
    room_ = chunks_.back().get();
    // A 16384-character chunk takes 16 pages at once.
    free_ = View({room_, kChunk});
    left_ = kChunk;
  }
  const uint32_t ref = free_;
  std::copy(text.begin(), text.end(), room_);
  room_ += text.size();
  free_ += static_cast<uint32_t>(text.size());
  left_ -= text.size();
  return ref;
}
