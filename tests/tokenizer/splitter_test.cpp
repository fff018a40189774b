// The splitter: which token each character starts, what each scanner takes, and line ends.
#include <gtest/gtest.h>

#include "TokenPrinter.h"
#include "platform/Error.h"

using tokentest::Render;
using tokentest::SplitText;

namespace {

// One table row: the test's name, the text to split, and the tokens Render should give, each as
// Class[text] with a space between and NL for every line end.
struct SplitCase {
  const char* name;
  const char* text;  // lines separated by "\n"
  const char* tokens;
};

// The rows pin down edge cases as well as plain ones. A lone "_" or "." breaks names apart, so
// "3.14" is three tokens. A string left open runs to its line end. A comment left open, as in
// "{$", keeps the line end, which is why that row alone has no NL.
const SplitCase kCases[] = {
    {"empty line", "", "NL"},
    {"blank line", "   \t", "WS[   \t] NL"},
    {"assignment", "  a := b;", "WS[  ] Name[a] WS[ ] Math[:=] WS[ ] Name[b] Other[;] NL"},
    {"names keep underscores and digits", "my_var2 x_ 12", "Name[my_var2] WS[ ] Name[x_] WS[ ] Name[12]"
                                                            " NL"},
    {"leading underscore is its own token", "_x", "Other[_] Name[x] NL"},
    {"decimal number", "3.14", "Name[3] Other[.] Name[14] NL"},
    {"unicode letters make names", "\xC3\xA4pfel \xCE\xB1\xCE\xB2", "Name[äpfel] WS[ ] Name[αβ] NL"},
    {"no-break space is white space", "a\xC2\xA0" "b", "Name[a] WS[\xC2\xA0] Name[b] NL"},
    {"quoted string", "s := 'it''s';", "Name[s] WS[ ] Math[:=] WS[ ] Str['it''s'] Other[;] NL"},
    {"closing quote ends the line", "x 'ab'", "Name[x] WS[ ] Str['ab'] NL"},
    {"empty string at line end", "''", "Str[''] NL"},
    {"unclosed string runs to the line end", "'abc  ", "Str['abc  ] NL"},
    {"doubled quote at line end stays open", "'a''", "Str['a''] NL"},
    {"quotes braces and slashes in a string", "'{ // (* }'", "Str['{ // (* }'] NL"},
    {"brackets", "a[1](x)", "Name[a] Open[[] Name[1] Close[]] Open[(] Name[x] Close[)] NL"},
    {"open bracket at line end", "f(", "Name[f] Open[(] NL"},
    {"maths symbols that grow", "<> <= >= ++ -- := ^++ ^--",
     "Math[<>] WS[ ] Math[<=] WS[ ] Math[>=] WS[ ] Math[++] WS[ ] Math[--] WS[ ] Math[:=] WS[ ] "
     "Math[^++] WS[ ] Math[^--] NL"},
    {"maths symbols that stay single", "<<>*=/^+", "Math[<] Math[<>] Math[*] Math[=] Math[/] Math[^] Math[+] NL"},
    {"caret with mixed signs", "^+-", "Math[^] Math[+] Math[-] NL"},
    {"colon alone is other", "a: b:", "Name[a] Other[:] WS[ ] Name[b] Other[:] NL"},
    {"slash at line end", "a /", "Name[a] WS[ ] Math[/] NL"},
    {"line comment", "x; // note {", "Name[x] Other[;] WS[ ] LineC[// note {] NL"},
    {"one or two bars are other", "| ||", "Other[|] WS[ ] Other[|] Other[|] NL"},
    {"three bars start a line comment", "a|||b c", "Name[a] LineC[|||b c] NL"},
    {"single character others", ",.;#$%@", "Other[,] Other[.] Other[;] Other[#] Other[$] Other[%] Other[@] NL"},
    {"each line ends with a line end", "a\n\nb", "Name[a] NL NL Name[b] NL"},
    {"brace comment on one line", "{ hi } x", "Comment[{ hi }] WS[ ] Name[x] NL"},
    {"paren comment", "(*c*)", "Comment[(*c*)] NL"},
    {"paren star close paren opens a comment", "(*)x*)", "Comment[(*)x*)] NL"},
    {"brace comment not ended by star paren", "{ a *) b }", "Comment[{ a *) b }] NL"},
    {"paren comment not ended by brace", "(* a } b *)", "Comment[(* a } b *)] NL"},
    {"compiler directive", "{$mode objfpc}", "Pragma[{$mode objfpc}] NL"},
    {"dollar at the line end is no directive", "{$", "Comment[{$]"},
    {"dollar before the closer makes a directive", "{$}", "Pragma[{$}] NL"},
    {"quotes inside a comment", "{ it's } 'a'", "Comment[{ it's }] WS[ ] Str['a'] NL"},
};

// gtest finds this PrintTo for a SplitCase, so a failing row is reported by its name rather than
// as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitterTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitterTable, GivesTheTokens) {
  const SplitCase& c = GetParam();
  SplitText split(c.text);
  EXPECT_EQ(Render(split.list), c.tokens) << tokentest::Dump(split.list);
}

// Test names may hold only letters, digits and "_", so every other character of a row's name
// becomes "_"; "empty line" runs as Cases/SplitterTable.GivesTheTokens/empty_line.
INSTANTIATE_TEST_SUITE_P(Cases, SplitterTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// In Render a "|" marks a line break inside a comment. The four lines, one of them empty, are one
// token that holds its own line ends, so no NL follows "one", "two" or the empty line.
TEST(Splitter, CommentOverSeveralLinesTakesTheirLineEnds) {
  SplitText split("a { one\n  two\n\n three } b\nc");
  EXPECT_EQ(Render(split.list), "Name[a] WS[ ] Comment[{ one|  two|| three }] WS[ ] Name[b] NL Name[c] NL")
      << tokentest::Dump(split.list);
  // Expression(2) is the comment, after a and its white space. GetText gives only what follows "{"
  // on the first line, and Closer gives the "}".
  const tExpression& comment = split.list.Expression(2);
  ASSERT_EQ(split.list.CommentLines(comment).size(), 4u);
  EXPECT_EQ(split.list.CommentLines(comment)[1], u"  two");
  EXPECT_EQ(split.list.Closer(comment), u"}");
  EXPECT_EQ(split.list.GetText(comment), u" one");
}

// A comment that is never closed takes every line left, and the list then ends without NL.
// IsComplete tells it apart from a closed token, and its Closer is empty.
TEST(Splitter, UnclosedCommentAbsorbsTheRestWithoutALineEnd) {
  SplitText split("x (* open\ny\nz");
  EXPECT_EQ(Render(split.list), "Name[x] WS[ ] Comment[(* open|y|z]") << tokentest::Dump(split.list);
  EXPECT_FALSE(split.list.IsComplete(split.list.Expression(2)));
  EXPECT_TRUE(split.list.IsComplete(split.list.Expression(0)));
  EXPECT_EQ(split.list.Closer(split.list.Expression(2)), u"");
}

// SplitLine splits one line at a time. pending carries a comment still open at the line's end into
// the next call, and is none again once "}" closes it.
TEST(Splitter, SplitLineCarriesTheOpenComment) {
  const String first = u"a {x", second = u"y} b";
  tSplitList list;
  tPendingComment pending;
  list.SplitLine(first, pending);
  EXPECT_FALSE(pending.IsNone());
  list.SplitLine(second, pending);
  EXPECT_TRUE(pending.IsNone());
  EXPECT_EQ(Render(list), "Name[a] WS[ ] Comment[{x|y}] WS[ ] Name[b] NL");
}

// A second LoadLines adds to the tokens already there instead of replacing them.
TEST(Splitter, LoadLinesAppends) {
  const StringList one = {u"a"}, two = {u"b"};
  tSplitList list;
  list.LoadLines(one);
  list.LoadLines(two);
  EXPECT_EQ(Render(list), "Name[a] NL Name[b] NL");
}

// Tokens 0, 2, 4 and 6 are the comments, with white space between. GetText drops the opener, a "$"
// right after it and the closer, so "(*$R+*)" gives "R+" and "{}" gives nothing, while Text gives
// only the opener.
TEST(Splitter, GetTextOfComments) {
  SplitText split("{$I file.inc} { plain} (*$R+*) {}");
  const tSplitList& list = split.list;
  EXPECT_EQ(list.GetText(list.Expression(0)), u"I file.inc");
  EXPECT_EQ(list.GetText(list.Expression(2)), u" plain");
  EXPECT_EQ(list.GetText(list.Expression(4)), u"R+");
  EXPECT_EQ(list.GetText(list.Expression(6)), u"");
  EXPECT_EQ(list.Text(list.Expression(0)), u"{");
  EXPECT_EQ(list.Text(list.Expression(4)), u"(*");
}

// Checked at compile time: the build stops if tExpression grows past 16 bytes or stops being
// trivially copyable, if tExpressionType widens, or if et_Other is renumbered.
TEST(Splitter, TokensAreSmallValues) {
  static_assert(sizeof(tExpression) <= 16);
  static_assert(std::is_trivially_copyable_v<tExpression>);
  static_assert(sizeof(tExpressionType) == 1 && et_Other == 12);
}

}  // namespace

namespace {

// The name is ten characters longer than kMaxPlainText; the list holds the name, ";" and the line
// end, three tokens.
TEST(Splitter, TokensLongerThanTheLengthFieldKeepTheirText) {
  const size_t length = tExpression::kMaxPlainText + 10;
  StringList lines = {String(length, u'x') + u";"};
  tSplitList list;
  list.LoadLines(lines);
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.Text(list.Expression(0)).size(), length);
  // Equal pointers show that the long token views the loaded line's characters rather than a copy
  // of them.
  EXPECT_EQ(list.Text(list.Expression(0)).data(), lines[0].data());
  EXPECT_EQ(list.Text(list.Expression(1)), u";");
  StringList out;
  list.WriteLines(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], lines[0]);
  // A token the list makes from a text that long keeps it too.
  const tExpression made = list.Make(tTokenClass::tExpression, et_None, lines[0]);
  EXPECT_EQ(list.Text(made), lines[0]);
}

}  // namespace
