// The splitter's runs over characters, which take eight characters at a time, against reading
// one character at a time; and a whole text split at once against the same text split line by
// line. Random texts with long runs reach the parts of a run that short table cases never do.
#include <gtest/gtest.h>

#include <random>

#include "TokenPrinter.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"
#include "tokenizer/CharScan.h"

namespace {

// Texts made of runs of one kind of character each, so that names, white space and stretches
// without a quote or closer run past eight characters; characters beyond ASCII of every kind
// stand among them.
class tRandomText {
 public:
  explicit tRandomText(std::string_view extra = "") : extra_(FromUtf8(std::string(extra))) {}

  String Make(std::mt19937& random, size_t runs) const {
    static const String kKinds[] = {
        u"abcxyzABCXYZ0189_",                  // ASCII name characters
        u"\u00E9\u0436\u4E2D\u00B5q",          // letters beyond ASCII, and one within
        u" \t\u00A0\u3000\u000B",              // white space
        u"'*)}(.;:=#\u2014\u00D7\U0001F600",   // neither: quotes, closers, a dash, a sign, a pair
    };
    String text;
    for (size_t r = 0; r < runs; ++r) {
      const size_t kind = random() % (std::size(kKinds) + (extra_.empty() ? 0 : 1));
      const String& from = kind < std::size(kKinds) ? kKinds[kind] : extra_;
      for (size_t k = random() % 20 + 1; k > 0; --k) text += from[random() % from.size()];
    }
    return text;
  }

 private:
  String extra_;
};

size_t NameEndOneByOne(StringView s, size_t p) {
  while (p < s.size() && (s[p] == u'_' || unicode::IsNameChar(s[p]))) ++p;
  return p;
}

size_t WhiteSpaceEndOneByOne(StringView s, size_t p) {
  while (p < s.size() && unicode::IsWhiteSpaceChar(s[p])) ++p;
  return p;
}

TEST(CharScan, RunsEndWhereReadingOneCharacterAtATimeEndsThem) {
  std::mt19937 random(20261216);
  const tRandomText texts;
  for (int round = 0; round < 300; ++round) {
    const String text = texts.Make(random, random() % 8);
    const StringView s(text);
    for (size_t p = 0; p <= s.size(); ++p) {
      SCOPED_TRACE(ToUtf8(text) + " from " + std::to_string(p));
      EXPECT_EQ(charscan::NameEnd(s, p), NameEndOneByOne(s, p));
      EXPECT_EQ(charscan::WhiteSpaceEnd(s, p), WhiteSpaceEndOneByOne(s, p));
      for (const char16_t c : {u'\'', u'*', u'}', u'\u4E2D'})
        EXPECT_EQ(charscan::Find(s, p, c), std::min(s.find(c, p), s.size()));
    }
  }
}

TEST(CharScan, AWholeTextSplitsAsItsLinesDo) {
  std::mt19937 random(1252);
  // Line ends of every kind, and the openers of strings and comments that carry over them.
  const tRandomText texts("\r\n\r\n\r\n{(*'//");
  for (int round = 0; round < 200; ++round) {
    const String text = texts.Make(random, random() % 30);
    SCOPED_TRACE(ToUtf8(text));
    tSplitList whole;
    whole.LoadText(text);
    const StringList lines = textfile::SplitLines(text);
    tSplitList byLine;
    byLine.LoadLines(lines);
    EXPECT_EQ(tokentest::Render(whole), tokentest::Render(byLine));
  }
}

}  // namespace
