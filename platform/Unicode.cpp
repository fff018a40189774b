#include "platform/Unicode.h"

#include <unicode/uchar.h>

#include <array>

namespace unicode {
namespace {

constexpr uint8_t kName = 1;
constexpr uint8_t kWhite = 2;

bool NameByCategory(char16_t c) {
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
      return true;
    default:
      return false;
  }
}

bool WhiteByCategory(char16_t c) {
  if ((c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0) return true;
  switch (u_charType(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return false;
  }
}

struct Latin1Table {
  std::array<uint8_t, 256> flags{};
  std::array<char16_t, 256> upper{};
  Latin1Table() {
    for (int c = 0; c < 256; ++c) {
      const char16_t ch = static_cast<char16_t>(c);
      flags[c] = static_cast<uint8_t>((NameByCategory(ch) ? kName : 0) | (WhiteByCategory(ch) ? kWhite : 0));
      const UChar32 u = u_toupper(c);
      upper[c] = u <= 0xFFFF ? static_cast<char16_t>(u) : ch;
    }
  }
};

const Latin1Table& Table() {
  static const Latin1Table table;
  return table;
}

}  // namespace

bool IsNameChar(char16_t c) {
  if (c < 256) return Table().flags[c] & kName;
  return NameByCategory(c);
}

bool IsWhiteSpaceChar(char16_t c) {
  if (c < 256) return Table().flags[c] & kWhite;
  return WhiteByCategory(c);
}

char16_t UpCase(char16_t c) {
  if (c < 256) return Table().upper[c];
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const UChar32 u = u_toupper(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

}  // namespace unicode
