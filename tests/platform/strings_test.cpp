/*
 * Unit tests fix the behaviour of the platform string helpers: trimming and ASCII-only case
 * comparison, integer parsing with its range limits and error text, lenient UTF-8 conversion,
 * Unicode character classes and splitting paths into parts. Most checks run over tables of cases,
 * and each failure message names the input text.
 */
#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace {

TEST(Strings, TrimAndAsciiCase) {
  EXPECT_EQ(Trim(u"\t x y \x01\r\n"), u"x y");
  EXPECT_EQ(Trim(u"\u00A0x"), u"\u00A0x");  // only codes up to 32 are trimmed
  EXPECT_TRUE(SameText(u"Begin", u"bEGIN"));
  EXPECT_FALSE(SameText(u"\u00C9mile", u"\u00E9mile"));  // only A to Z fold
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareText(u"_", u"Z"), 0);  // '_' (95) sorts after 'Z' (90)
  EXPECT_GT(CompareText(u"_", u"a"), 0);  // and after a, which folds to A
}

// The table covers both int32 limits and the value one past the top. A leading sign, leading
// blanks, leading zeros and a '$' hex prefix are accepted, so "$FF" gives 255, but trailing blanks
// are refused.
TEST(Strings, Integers) {
  struct Case {
    const char16_t* text;
    bool ok;
    int32_t value;
  } cases[] = {{u"0", true, 0},          {u"-12", true, -12},        {u"+7", true, 7},
               {u"007", true, 7},        {u"  5", true, 5},          {u"$FF", true, 255},
               {u"2147483647", true, INT32_MAX}, {u"-2147483648", true, INT32_MIN},
               {u"2147483648", false, 0}, {u"", false, 0},           {u"5 ", false, 0},
               {u"1.5", false, 0},       {u"abc", false, 0}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << ToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << ToUtf8(c.text);
    }
  }
  // StrToInt throws where TryStrToInt returns false, so FAIL is reached only if no exception
  // comes.
  try {
    StrToInt(u"x1");
    FAIL();
  } catch (const TalvexError& e) {
    EXPECT_EQ(e.Message(), u"'x1' is not a valid integer value");
  }
}

TEST(Strings, Utf8RoundTrip) {
  const String s = u"a\u00E9\u20AC\U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
  // Each bad byte becomes U+FFFD: "\xE2\x82" is a three-byte lead cut short, yet it yields two
  // replacements, one for each byte.
  EXPECT_EQ(FromUtf8("\xFF" "a"), u"\uFFFD" u"a");
  EXPECT_EQ(FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");
}

TEST(Unicode, CharacterClasses) {
  EXPECT_TRUE(unicode::IsNameChar(u'a'));
  EXPECT_TRUE(unicode::IsNameChar(u'7'));
  EXPECT_TRUE(unicode::IsNameChar(u'\u00E9'));
  EXPECT_TRUE(unicode::IsNameChar(u'\u4E2D'));
  EXPECT_FALSE(unicode::IsNameChar(u'_'));
  EXPECT_FALSE(unicode::IsNameChar(u'\u00B2'));  // superscript two is No, not Nd
  for (char16_t c : {u'\t', u'\n', u'\v', u'\f', u'\r', u' ', u'\u0085', u'\u00A0', u'\u2003', u'\u2028', u'\u2029'})
    EXPECT_TRUE(unicode::IsWhiteSpaceChar(c)) << int(c);
  EXPECT_FALSE(unicode::IsWhiteSpaceChar(u'\x01'));
  EXPECT_EQ(unicode::UpCase(u'a'), u'A');
  EXPECT_EQ(unicode::UpCase(u'\u00E9'), u'\u00C9');
  EXPECT_EQ(unicode::UpCase(u'\u00DF'), u'\u00DF');  // no expansion to "SS"
  EXPECT_EQ(unicode::UpCase(u'\u043A'), u'\u041A');
}

TEST(Paths, Parts) {
  EXPECT_EQ(paths::ExtractFilePath(u"/src/Unit1.pas"), u"/src/");
  EXPECT_EQ(paths::ExtractFilePath(u"Unit1.pas"), u"");
  EXPECT_EQ(paths::ExtractFileName(u"/src/Unit1.pas"), u"Unit1.pas");
  EXPECT_EQ(paths::ExtractFileExt(u"/src/Unit1.PAS"), u".PAS");
  // The dot in the folder name "a.b" is no extension, because only the last name part counts;
  // ChangeFileExt then just appends.
  EXPECT_EQ(paths::ExtractFileExt(u"/a.b/talvex"), u"");
  EXPECT_EQ(paths::ChangeFileExt(u"/a.b/talvex", u".cfg"), u"/a.b/talvex.cfg");
  EXPECT_EQ(paths::ChangeFileExt(u"/src/Unit1.pas", u".cap"), u"/src/Unit1.cap");
  EXPECT_FALSE(paths::ProgramPath().empty());
  EXPECT_TRUE(paths::FileExists(paths::ProgramPath()));
  // FileExists is false for a directory, here the root.
  EXPECT_FALSE(paths::FileExists(u"/"));
}

}  // namespace
