/*
 * Adds answers to the open-addressed table that Find reads, and doubles the table when needed.
 * Probe finds a text's slot, or the free slot for a new text.
 */
#include "tokenizer/CaseCache.h"

#include <cstring>

namespace {
constexpr size_t kFirstSlotCount = 256;
}  // namespace

void tCaseCache::Keep(StringView text, uint64_t edits, uint64_t stored, const tAnswer& answer) {
  if (keys_.size() + text.size() > UINT32_MAX) return;  // the places of keys_ stay 32 bits wide
  // Growing first keeps the table at most half full, so Probe always meets a free slot: with 256
  // slots, the 129th text doubles it to 512.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const uint64_t hash = Hash(text);
  Slot& slot = const_cast<Slot&>(*Probe(text, hash));
  if (!slot.used) {
    slot.used = true;
    slot.hash = hash;
    slot.keyAt = static_cast<uint32_t>(keys_.size());
    slot.keyLength = static_cast<uint32_t>(text.size());
    keys_.append(text);
    ++used_;
  }
  slot.edits = edits;
  slot.stored = stored;
  slot.answer = answer;
}

void tCaseCache::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? kFirstSlotCount : old.size() * 2);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.used) continue;
    // Each old slot holds a different text, so its kept hash alone places it.
    size_t i = static_cast<size_t>(slot.hash) & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}
