// Beautifier pragmas and capitalisation: what a token list asks of the current word list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TokenPrinter.h"
#include "tokenizer/WordList.h"

using testing::_;
using testing::Return;
using testing::StrictMock;
using tokentest::Render;
using tokentest::SplitText;

namespace {

class MockWordList : public tWordList {
 public:
  MOCK_METHOD(String, CapitaliseWord, (StringView word, bool isNew), (override));
  MOCK_METHOD(void, UsePrivate, (const String& name), (override));
  MOCK_METHOD(void, LoadPublic, (const String& name, bool priority), (override));
  MOCK_METHOD(String, DefaultPrivateName, (), (const, override));
};

// A word list for the token lists of one test.
class WithWordList : public testing::Test {
 protected:
  // Being strict, the mock fails the test on any call not set up with EXPECT_CALL, so a test with
  // no expectations also proves that nothing was called.
  StrictMock<MockWordList> words;
};

using PragmaCalls = WithWordList;

TEST_F(PragmaCalls, PrivateWithAName) {
  EXPECT_CALL(words, UsePrivate(String(u"mylist")));
  SplitText split("{#private mylist }", &words);
  EXPECT_EQ(split.list.Expression(0).ExpressionType(), et_Beautifier_Pragma);
}

// With only blanks after the keyword, the name comes from DefaultPrivateName; the comment form and
// the keyword's case make no difference.
TEST_F(PragmaCalls, PrivateWithoutANameUsesTheDefaultName) {
  EXPECT_CALL(words, DefaultPrivateName()).WillOnce(Return(String(u"Unit1.pas")));
  EXPECT_CALL(words, UsePrivate(String(u"Unit1.pas")));
  SplitText split("(*#PRIVATE   *)", &words);
}

// No blank is needed between keyword and name, so "{#privatex}" is read as the keyword with the
// name x.
TEST_F(PragmaCalls, NameDirectlyAfterTheKeyword) {
  EXPECT_CALL(words, UsePrivate(String(u"x")));
  SplitText split("{#privatex}", &words);
}

TEST_F(PragmaCalls, PublicWithAndWithoutPriority) {
  testing::InSequence order;
  EXPECT_CALL(words, LoadPublic(String(u"common"), false));
  EXPECT_CALL(words, LoadPublic(String(u"vcl names"), true));
  SplitText split("{#public common}\n{#Public vcl names , Priority }\n{#public other, later}", &words);
}

// The comment spans four lines yet stays one token, rendered with "|" for its line ends, and it
// loads once, with priority.
TEST_F(PragmaCalls, PragmaOverSeveralLinesRunsWhenItCloses) {
  EXPECT_CALL(words, LoadPublic(String(u"a"), true));
  SplitText split("{#public\n a,\n priority\n}", &words);
  EXPECT_EQ(Render(split.list), "BPragma[{#public| a,| priority|}] NL");
}

TEST_F(PragmaCalls, AllAndPathStayPragmasWithoutACall) {
  SplitText split("{#all} {#path x}", &words);
  EXPECT_EQ(split.list.Expression(0).ExpressionType(), et_Beautifier_Pragma);
  EXPECT_EQ(split.list.Expression(2).ExpressionType(), et_Beautifier_Pragma);
}

TEST_F(PragmaCalls, OtherWordsMakeAnOrdinaryComment) {
  SplitText split("{#region x} {#}", &words);
  EXPECT_EQ(Render(split.list), "Comment[{#region x}] WS[ ] Comment[{#}] NL");
}

// A line end right after "#" makes the comment ordinary, so the word on the next line is not taken
// as a keyword.
TEST_F(PragmaCalls, HashAtTheLineEndIsAnOrdinaryComment) {
  SplitText split("{#\nprivate x}", &words);
  EXPECT_EQ(split.list.Expression(0).ExpressionType(), et_Multiline_Comment);
}

TEST(PragmaWithoutWordList, DoesNothingButStillSortsComments) {
  SplitText split("{#private x} {#other}");
  EXPECT_EQ(Render(split.list), "BPragma[{#private x}] WS[ ] Comment[{#other}] NL");
}

using Capitalising = WithWordList;

// "begin" occurs twice and so may be asked repeatedly, while "x" is asked once; every call passes
// isNew as true.
TEST_F(Capitalising, NamesTakeTheStoredForm) {
  EXPECT_CALL(words, CapitaliseWord(StringView(u"begin"), true)).WillRepeatedly(Return(String(u"Begin")));
  EXPECT_CALL(words, CapitaliseWord(StringView(u"x"), true)).WillOnce(Return(String(u"x")));
  SplitText split("begin x begin", &words);
  for (size_t i = 0; i < split.list.Count(); ++i) split.list.Capitalise(i);
  EXPECT_EQ(Render(split.list), "Name[Begin] WS[ ] Name[x] WS[ ] Name[Begin] NL");
  // Two changed names share one stored copy.
  EXPECT_EQ(split.list.Text(split.list.Expression(0)).data(), split.list.Text(split.list.Expression(4)).data());
}

// Strings, brace comments and line comments are skipped by Capitalise; the strict mock fails the
// test if any of them reaches CapitaliseWord.
TEST_F(Capitalising, OnlyNamesAreAsked) {
  SplitText split("'begin' {begin} // begin\n;", &words);
  for (size_t i = 0; i < split.list.Count(); ++i) split.list.Capitalise(i);
  EXPECT_EQ(Render(split.list), "Str['begin'] WS[ ] Comment[{begin}] WS[ ] LineC[// begin] NL Other[;] NL");
}

// Without a word list, Capitalise keeps the text as written.
TEST(CapitalisingWithoutWordList, LeavesNamesAlone) {
  SplitText split("BeGin");
  split.list.Capitalise(0);
  EXPECT_EQ(Render(split.list), "Name[BeGin] NL");
}

}  // namespace
