// The capitalisation dictionary's hash set: a word is found whatever the case of its letters A to
// Z, and only then, at every length (the hash reads the words in blocks of four characters).
#include "capitalise/WordIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WordIndex, FindsAWordIgnoringTheCaseOfAToZOnly) {
  tWordIndex index;
  const String base = u"AbcDefGhiJ_9";
  for (size_t length = 1; length <= base.size(); ++length) index.Add(StringView(base).substr(0, length));
  for (size_t length = 1; length <= base.size(); ++length) {
    const String word = base.substr(0, length);
    String upper = word, lower = word;
    for (char16_t& c : upper) c = AsciiUpper(c);
    for (char16_t& c : lower)
      if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    for (const String& spelling : {word, upper, lower}) {
      const String* found = index.Find(spelling);
      ASSERT_NE(found, nullptr) << length;
      EXPECT_EQ(*found, word);
    }
  }
  // Characters that differ from a stored one in the 0x20 bit only, but not as letters A to Z do.
  const struct {
    const char16_t* stored;
    const char16_t* other;
  } pairs[] = {{u"a_b", u"a\x7F"
                       u"b"},
               {u"caf\u00E9", u"caf\u00C9"},
               {u"x9", u"x\x19"},
               {u"longer_name@", u"longer_name`"}};
  for (const auto& pair : pairs) {
    index.Add(pair.stored);
    EXPECT_EQ(index.Find(pair.other), nullptr);
    ASSERT_NE(index.Find(pair.stored), nullptr);
  }
  // Enough words to make the table grow several times.
  for (int i = 0; i < 5000; ++i) index.Add(u"w" + IntToStr(i));
  for (int i = 0; i < 5000; ++i) EXPECT_NE(index.Find(u"W" + IntToStr(i)), nullptr) << i;
  EXPECT_EQ(index.Find(u"W5000"), nullptr);
  index.Respell(u"ABC");
  ASSERT_NE(index.Find(u"abc"), nullptr);
  EXPECT_EQ(*index.Find(u"abc"), u"ABC");
}

}  // namespace
