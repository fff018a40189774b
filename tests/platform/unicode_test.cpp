// The built-in Latin-1 answers must be ICU's, character for character; beyond Latin-1 the
// answers come from ICU itself, loaded on first use.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "platform/Unicode.h"

namespace {

bool IcuName(UChar32 c) {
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

bool IcuWhite(UChar32 c) {
  if ((c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0) return true;
  const int8_t type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

char16_t IcuUpper(char16_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const UChar32 u = u_toupper(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

TEST(Unicode, AgreesWithIcuOnEveryLatin1AndASampleOfOtherCharacters) {
  for (int i = 0; i < 0x10000; i += i < 0x300 ? 1 : 97) {
    const auto c = static_cast<char16_t>(i);
    EXPECT_EQ(unicode::IsNameChar(c), IcuName(c)) << std::hex << i;
    EXPECT_EQ(unicode::IsWhiteSpaceChar(c), IcuWhite(c)) << std::hex << i;
    EXPECT_EQ(unicode::UpCase(c), IcuUpper(c)) << std::hex << i;
  }
  for (const char16_t c : {u'\u2028', u'\u2029', u'\u3000', u'\u1680', u'\u0101', u'\u03C9', char16_t(0xD800), u'\uFB00'}) {
    EXPECT_EQ(unicode::IsWhiteSpaceChar(c), IcuWhite(c)) << std::hex << int(c);
    EXPECT_EQ(unicode::UpCase(c), IcuUpper(c)) << std::hex << int(c);
  }
}

}  // namespace
