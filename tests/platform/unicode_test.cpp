// The built-in tables must give ICU's answers, for every UTF-16 code unit.
#include "platform/Unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <sstream>
#include <utility>

namespace {

// ICU's answer for a name character: the five letter categories and decimal digits. Other numbers,
// connector punctuation and combining marks fall to the default, as the spelled-out cases of '_',
// superscript two and a Roman numeral expect.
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

// Tab to carriage return (9 to 13), space, 0x85 and 0xA0 are accepted by value before the category
// check. Anything else is white only as a space, line or paragraph separator, so 0x200B is not.
bool IcuWhite(UChar32 c) {
  if ((c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0) return true;
  const int8_t type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Surrogates come back unchanged. u_toupper gives the one-to-one mapping, so 0xDF stays 0xDF. A
// result above 0xFFFF cannot fit one unit, so the unit is kept.
char16_t IcuUpper(char16_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const UChar32 u = u_toupper(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

TEST(Unicode, AgreesWithIcuOnEveryCodeUnit) {
  int mismatches = 0;
  std::ostringstream first;
  for (int i = 0; i < 0x10000; ++i) {
    const auto c = static_cast<char16_t>(i);
    const bool name = unicode::IsNameChar(c);
    const bool white = unicode::IsWhiteSpaceChar(c);
    const char16_t upper = unicode::UpCase(c);
    if (name == IcuName(c) && white == IcuWhite(c) && upper == IcuUpper(c)) continue;
    // Every mismatch is counted, but only the first five are described, which keeps the message
    // short.
    if (++mismatches <= 5) {
      first << std::hex << " U+" << i << ": name " << name << " white " << white << " upper " << int(upper)
            << " (ICU: " << IcuName(c) << ' ' << IcuWhite(c) << ' ' << int(IcuUpper(c)) << ");";
    }
  }
  EXPECT_EQ(mismatches, 0) << "first:" << first.str();
  // Some answers spelled out, so that a fault in the comparison itself shows.
  for (const char16_t c : {u'\u2028', u'\u2029', u'\u3000', u'\u1680', u'\u0085', u'\u00A0', u'\t'})
    EXPECT_TRUE(unicode::IsWhiteSpaceChar(c)) << std::hex << int(c);
  for (const char16_t c : {u'\u200B', u'\u00AD', u'_', u'\u0660'})
    EXPECT_FALSE(unicode::IsWhiteSpaceChar(c)) << std::hex << int(c);
  for (const char16_t c : {u'\u03C9', u'\u4E2D', u'\u0660', u'\u01C5', u'\u02B0', u'\u00B5'})
    EXPECT_TRUE(unicode::IsNameChar(c)) << std::hex << int(c);
  for (const char16_t c : {u'_', u'\u00B2', u'\u2160', u'\u0301', char16_t(0xD800)})
    EXPECT_FALSE(unicode::IsNameChar(c)) << std::hex << int(c);
  const std::pair<char16_t, char16_t> uppers[] = {
      {u'a', u'A'},           {u'\u00B5', u'\u039C'}, {u'\u00FF', u'\u0178'},
      {u'\u03C9', u'\u03A9'}, {u'\u01C6', u'\u01C4'}, {u'\u01C5', u'\u01C4'},
      {u'\u00DF', u'\u00DF'}, {u'\uFB00', u'\uFB00'}, {char16_t(0xDC00), char16_t(0xDC00)},
      {u'\u4E2D', u'\u4E2D'}, {u'\u2C65', u'\u023A'}};
  for (const auto& [c, upper] : uppers) EXPECT_EQ(unicode::UpCase(c), upper) << std::hex << int(c);
}

}  // namespace
