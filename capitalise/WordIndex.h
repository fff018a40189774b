// A hash set of words compared ignoring the case of A to Z only, so that a known word is found
// with one probe instead of a binary search: capitalising runs for every name of a source.
// Open addressing over a flat table of (hash, word) slots, so a probe mostly touches one slot and
// the word it names; the words themselves never move, so views of them stay valid.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Strings.h"

class tWordIndex {
 public:
  /// The stored word equal to `word` ignoring the case of A to Z, or nullptr.
  const String* Find(StringView word) const;
  bool Contains(StringView word) const { return Find(word) != nullptr; }
  /// Stores a word that is not there yet and gives the stored copy.
  const String& Add(StringView word);
  /// Gives the stored word equal to `word` ignoring case the spelling `word`, when there is one.
  void Respell(StringView word);
  void Clear();

  static uint64_t Hash(StringView word);

 private:
  struct Slot {
    uint64_t hash = 0;
    String* word = nullptr;  // none: the slot is free
  };
  void Grow();
  Slot* Probe(StringView word, uint64_t hash) const;

  mutable std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::deque<String> words_;
};
