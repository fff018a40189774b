// The splitter's runs over characters: how far a name, white space or a text without a given
// character goes. ASCII is answered from a table, eight characters at a time where that pays;
// every other character asks the Unicode tables (platform/Unicode.h).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace charscan {

/// What an ASCII character is to the splitter.
enum : uint8_t {
  kNameStart = 1,  ///< a letter or digit: starts a name
  kNameTail = 2,   ///< a letter, digit or "_": continues a name
  kSpace = 4,      ///< TAB, LF, VT, FF, CR or space
};

inline constexpr std::array<uint8_t, 128> kAscii = [] {
  std::array<uint8_t, 128> kinds{};
  for (int c = 0; c < 128; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) kinds[c] = kNameStart | kNameTail;
    if (c == ' ' || (c >= 9 && c <= 13)) kinds[c] = kSpace;
  }
  kinds['_'] = kNameTail;
  return kinds;
}();

inline bool IsNameChar(char16_t c) { return c < 128 ? (kAscii[c] & kNameStart) != 0 : unicode::IsNameChar(c); }
inline bool ContinuesName(char16_t c) { return c < 128 ? (kAscii[c] & kNameTail) != 0 : unicode::IsNameChar(c); }
inline bool IsWhiteSpace(char16_t c) { return c < 128 ? (kAscii[c] & kSpace) != 0 : unicode::IsWhiteSpaceChar(c); }

/// The end of the characters from p on that continue a name.
inline size_t NameEnd(StringView text, size_t p) {
  const char16_t* const s = text.data();
  const size_t n = text.size();
#if defined(__SSE2__)
  // Eight at a time while all are ASCII letters, digits or "_"; a character beyond ASCII that
  // stops the eight is asked about on its own.
  const __m128i caseBit = _mm_set1_epi16(0x20);
  const __m128i beforeA = _mm_set1_epi16('a' - 1);
  const __m128i afterZ = _mm_set1_epi16('z' + 1);
  const __m128i before0 = _mm_set1_epi16('0' - 1);
  const __m128i after9 = _mm_set1_epi16('9' + 1);
  const __m128i underscore = _mm_set1_epi16('_');
  while (p + 8 <= n) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
    const __m128i lower = _mm_or_si128(block, caseBit);
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(lower, beforeA), _mm_cmplt_epi16(lower, afterZ));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi16(block, before0), _mm_cmplt_epi16(block, after9));
    const __m128i tail = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi16(block, underscore));
    const auto stops = static_cast<unsigned>(~_mm_movemask_epi8(tail)) & 0xFFFFu;
    if (stops == 0) {
      p += 8;
      continue;
    }
    p += static_cast<size_t>(std::countr_zero(stops)) / 2;
    if (s[p] < 128 || !unicode::IsNameChar(s[p])) return p;
    ++p;
  }
#endif
  while (p < n && ContinuesName(s[p])) ++p;
  return p;
}

/// The end of the white space from p on.
inline size_t WhiteSpaceEnd(StringView text, size_t p) {
  const char16_t* const s = text.data();
  const size_t n = text.size();
#if defined(__SSE2__)
  // A run of spaces (indentation) eight at a time; a single space is read on its own.
  if (p + 1 < n && s[p + 1] == u' ') {
    const __m128i space = _mm_set1_epi16(' ');
    for (; p + 8 <= n; p += 8) {
      const auto spaces = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p)), space)));
      if (spaces != 0xFFFFu) {
        p += static_cast<size_t>(std::countr_zero(~spaces)) / 2;
        break;
      }
    }
  }
#endif
  while (p < n && s[p] == u' ') ++p;  // mostly spaces
  while (p < n && IsWhiteSpace(s[p])) ++p;
  return p;
}

/// The first place from p on that holds c, or the text's size.
inline size_t Find(StringView text, size_t p, char16_t c) {
  const char16_t* const s = text.data();
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  for (; p + 8 <= n; p += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
    if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted))))
      return p + static_cast<size_t>(std::countr_zero(found)) / 2;
  }
#endif
  while (p < n && s[p] != c) ++p;
  return p;
}

}  // namespace charscan
