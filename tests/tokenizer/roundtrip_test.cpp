// Splitting and writing without rules gives every line back, at most without its leading
// white space: checked on many random lines made of the characters that start or end tokens.
#include <gtest/gtest.h>

#include <random>

#include "TokenPrinter.h"
#include "platform/Unicode.h"

namespace {

TEST(RoundTrip, EveryLineComesBackWithoutOnlyItsLeadingWhiteSpace) {
  const String alphabet = u"ab_1 \t'{}()*/|$#:=<>^+-.;[]\u00A0\u00E4\u3000";
  std::mt19937 random(2024);
  StringList lines;
  for (int i = 0; i < 3000; ++i) {
    String line;
    const int length = int(random() % 24);
    for (int k = 0; k < length; ++k) line += alphabet[random() % alphabet.size()];
    lines.push_back(line);
  }
  const StringList input = lines;
  for (bool inPlace : {false, true}) {
    StringList separate;
    StringList source = input;
    tSplitList list;
    list.LoadLines(source);
    StringList& out = inPlace ? source : separate;
    list.WriteLines(out);
    ASSERT_EQ(out.size(), input.size());
    for (size_t i = 0; i < input.size(); ++i) {
      const String& in = input[i];
      ASSERT_LE(out[i].size(), in.size()) << "line " << i;
      const size_t cut = in.size() - out[i].size();
      EXPECT_EQ(StringView(in).substr(cut), out[i]) << "line " << i << ": " << ToUtf8(in);
      for (size_t k = 0; k < cut; ++k) EXPECT_TRUE(unicode::IsWhiteSpaceChar(in[k])) << "line " << i;
    }
  }
}

}  // namespace
