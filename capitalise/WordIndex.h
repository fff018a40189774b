// A hash set of words compared ignoring the case of A to Z only, so that a known word is found
// with one probe instead of a binary search: capitalising runs for every name of a source.
#pragma once

#include <unordered_set>

#include "platform/Strings.h"

struct tFoldedHash {
  using is_transparent = void;
  // Deliberately not noexcept: the standard library then keeps each element's hash beside it, so a
  // probe compares stored hashes instead of hashing every word met in the bucket again.
  size_t operator()(StringView s) const {
    uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded code units
    for (char16_t c : s) h = (h ^ AsciiUpper(c)) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};

struct tFoldedEqual {
  using is_transparent = void;
  bool operator()(StringView a, StringView b) const noexcept { return SameText(a, b); }
};

/// Elements stay where they are until erased, so views of them stay valid.
using tWordIndex = std::unordered_set<String, tFoldedHash, tFoldedEqual>;
