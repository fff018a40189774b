// CaseCache: what capitalising made of the names met before, by their exact text, so that a name
// met again takes its case without a look-up in the capitalisation list. Each answer notes the
// state of the list it was given in (tWordList::Edits and Stored) and is used only while that
// answer still holds. A token list keeps one for its run.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Strings.h"

class tCaseCache {
 public:
  /// What a name with this text becomes.
  struct tAnswer {
    bool changed = false;  ///< it shows `text` (at arena reference `ref`) instead of its own
    bool known = false;    ///< the list knew the word (or never stores it): no word it stores later changes this
    uint32_t ref = 0;
    StringView text;
  };

  /// The answer kept for exactly this text, when it still holds with the list's counts: an
  /// answer about a known word while Edits stays, one about an unknown word while Stored stays
  /// too. Nullptr otherwise.
  const tAnswer* Find(StringView text, uint64_t edits, uint64_t stored) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = *Probe(text, Hash(text));
    if (!slot.used || slot.edits != edits || (!slot.answer.known && slot.stored != stored)) return nullptr;
    return &slot.answer;
  }
  /// Keeps the answer for this text, given with the list's counts as they are now.
  void Keep(StringView text, uint64_t edits, uint64_t stored, const tAnswer& answer);

  static uint64_t Hash(StringView text) {
    const char16_t* p = text.data();
    size_t n = text.size();
    uint64_t h = kSeed ^ n;
    for (; n >= 4; p += 4, n -= 4) h = Mix(h, Block(p, 4));
    return Mix(h, Block(p, n));
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    uint32_t keyAt = 0;  // the text's place in keys_
    uint32_t keyLength = 0;
    bool used = false;
    uint64_t edits = 0;
    uint64_t stored = 0;
    tAnswer answer;
  };
  static constexpr uint64_t kSeed = 0x243F6A8885A308D3ull;
  static constexpr uint64_t kFactor = 0x9E3779B97F4A7C15ull;
  static uint64_t Mix(uint64_t h, uint64_t block) {
    h = (h ^ block) * kFactor;
    return h ^ (h >> 32);
  }
  // n (at most 4) code units from p, in one number.
  static uint64_t Block(const char16_t* p, size_t n) {
    uint64_t block = 0;
    switch (n) {
      case 4: std::memcpy(&block, p, 8); break;
      case 3: std::memcpy(&block, p, 6); break;
      case 2: std::memcpy(&block, p, 4); break;
      case 1: block = p[0]; break;
      default: break;
    }
    return block;
  }
  /// The slot holding text, or the free slot where it would go; slots_ is not empty.
  const Slot* Probe(StringView text, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used) return &slot;
      if (slot.hash == hash && slot.keyLength == text.size() &&
          std::memcmp(keys_.data() + slot.keyAt, text.data(), text.size() * sizeof(char16_t)) == 0)
        return &slot;
    }
  }
  void Grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t used_ = 0;
  String keys_;  // the texts, one after another
};
