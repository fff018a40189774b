// The texts a token list shows, each character of them named by a 32-bit reference, so that a
// token holds its text in four bytes rather than an eight-byte address. Two kinds of text:
//   - texts the caller keeps alive and unchanged (the source), which the arena only names (View);
//   - copies the arena makes and owns (spaces, changed capitalisations), which never move (Store).
// The references form one space of 2^32 characters handed out in pages of kPage: every text
// named starts a page of its own and takes whole pages, so a reference turns into an address
// with one look-up (At), and the characters of one text have consecutive references.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Strings.h"

class TextArena {
 public:
  /// The reference of the first character of `text`, which the caller keeps alive and unchanged
  /// as long as the arena is used; the others follow it. 0 for an empty text. Throws TalvexError
  /// when the references are used up (texts of about four thousand million characters).
  uint32_t View(StringView text);
  /// A stable copy of `text`: the reference of its first character; 0 for an empty text.
  uint32_t Store(StringView text);
  /// The address of the character a reference names. Only references of characters named.
  const char16_t* At(uint32_t ref) const { return pages_[ref >> kPageBits] + (ref & (kPage - 1)); }

 private:
  static constexpr unsigned kPageBits = 10;
  static constexpr uint32_t kPage = uint32_t(1) << kPageBits;
  static constexpr size_t kChunk = 16384;  // characters; a multiple of kPage

  std::vector<std::unique_ptr<char16_t[]>> chunks_;
  std::vector<const char16_t*> pages_;  // the address of each page's first character
  char16_t* room_ = nullptr;            // the free room in the chunk being filled,
  uint32_t free_ = 0;                   // its reference
  size_t left_ = 0;                     // and its size
};
