#include "capitalise/WordIndex.h"

uint64_t tWordIndex::Hash(StringView word) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded code units
  for (char16_t c : word) h = (h ^ AsciiUpper(c)) * 1099511628211ull;
  return h ^ (h >> 29);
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
  slots_.resize(old.empty() ? 1024 : old.size() * 2);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.word == nullptr) continue;
    size_t i = static_cast<size_t>(slot.hash) & mask;
    while (slots_[i].word != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}
