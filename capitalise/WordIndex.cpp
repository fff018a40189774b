#include "capitalise/WordIndex.h"

#include <cstring>

namespace {
// The hash takes four code units at a time, each without its 0x20 bit: words equal ignoring the
// case of A to Z differ in that bit alone, so they hash alike (a few other pairs, such as "_" and
// DEL, do too, which only costs a comparison).
constexpr uint64_t kWithoutCaseBits = 0xFFDFFFDFFFDFFFDFull;
constexpr uint64_t kSeed = 14695981039346656037ull;
constexpr uint64_t kBlockFactor = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kFinalFactor = 0xFF51AFD7ED558CCDull;
// Folds the high bits into the low ones, which alone choose a slot.
constexpr int kFoldShift = 32;
constexpr int kFinalShift = 29;

uint64_t MixBlock(uint64_t h, uint64_t block) {
  h = (h ^ (block & kWithoutCaseBits)) * kBlockFactor;
  return h ^ (h >> kFoldShift);
}
// The slots of the first table; always a power of two, so that a mask picks a slot.
constexpr size_t kFirstSlotCount = 1024;
}  // namespace

uint64_t tWordIndex::Hash(StringView word) {
  const char16_t* p = word.data();
  size_t n = word.size();
  uint64_t h = kSeed ^ n;
  for (; n >= 4; p += 4, n -= 4) {
    uint64_t block;
    std::memcpy(&block, p, sizeof block);
    h = MixBlock(h, block);
  }
  if (n > 0) {
    uint64_t block = p[0];
    if (n > 1) block |= uint64_t{p[1]} << 16;
    if (n > 2) block |= uint64_t{p[2]} << 32;
    h = MixBlock(h, block);
  }
  h *= kFinalFactor;
  return h ^ (h >> kFinalShift);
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
