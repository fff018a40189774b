#include "capitalise/WordIndex.h"

namespace {
// FNV-1a, 64 bits, over the folded code units.
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// Folds the high bits into the low ones, which alone choose a slot.
constexpr int kHashFoldShift = 29;
// The slots of the first table; always a power of two, so that a mask picks a slot.
constexpr size_t kFirstSlotCount = 1024;
}  // namespace

uint64_t tWordIndex::Hash(StringView word) {
  uint64_t h = kFnvOffsetBasis;
  for (char16_t c : word) h = (h ^ AsciiUpper(c)) * kFnvPrime;
  return h ^ (h >> kHashFoldShift);
}

// The slot holding the word, or nullptr.
tWordIndex::Slot* tWordIndex::Probe(StringView word, uint64_t hash) const {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.word == nullptr) return nullptr;
    if (slot.hash == hash && SameText(*slot.word, word)) return &slot;
  }
}

const String* tWordIndex::Find(StringView word) const {
  const Slot* slot = Probe(word, Hash(word));
  return slot ? slot->word : nullptr;
}

const String& tWordIndex::Add(StringView word) {
  if (2 * (words_.size() + 1) > slots_.size()) Grow();
  String& stored = words_.emplace_back(word);
  const uint64_t hash = Hash(word);
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(hash) & mask;
  while (slots_[i].word != nullptr) i = (i + 1) & mask;
  slots_[i] = {hash, &stored};
  return stored;
}

void tWordIndex::Respell(StringView word) {
  // The hash ignores case, so the word keeps its slot.
  if (Slot* slot = Probe(word, Hash(word))) *slot->word = String(word);
}

void tWordIndex::Clear() {
  slots_.clear();
  words_.clear();
}

void tWordIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? kFirstSlotCount : old.size() * 2);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.word == nullptr) continue;
    size_t i = static_cast<size_t>(slot.hash) & mask;
    while (slots_[i].word != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}
