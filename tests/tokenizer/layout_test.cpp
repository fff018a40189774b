// The ten layout operations on small token lists: where they put spaces, line ends and markers,
// and what the writer then makes of the list.
#include <gtest/gtest.h>

#include "TokenPrinter.h"
#include "platform/Error.h"

using tokentest::Render;
using tokentest::SplitText;
using tokentest::Written;

namespace {

enum class Op {
  SpaceBefore, SpaceAfter, LineBefore, LineAfter, IndentBefore, IndentAfter,
  NewIndentBefore, NewIndentAfter, TabStopBefore, TabStopAfter
};

bool IsBefore(Op op) {
  return op == Op::SpaceBefore || op == Op::LineBefore || op == Op::IndentBefore ||
         op == Op::NewIndentBefore || op == Op::TabStopBefore;
}

void Apply(tSplitList& list, Op op, size_t& p, int32_t n) {
  switch (op) {
    case Op::SpaceBefore: list.SpaceBefore(p, n); break;
    case Op::SpaceAfter: list.SpaceAfter(p, n); break;
    case Op::LineBefore: list.LineBefore(p, n); break;
    case Op::LineAfter: list.LineAfter(p, n); break;
    case Op::IndentBefore: list.IndentBefore(p, n); break;
    case Op::IndentAfter: list.IndentAfter(p, n); break;
    case Op::NewIndentBefore: list.NewIndentBefore(p, n); break;
    case Op::NewIndentAfter: list.NewIndentAfter(p, n); break;
    case Op::TabStopBefore: list.TabStopBefore(p, n); break;
    case Op::TabStopAfter: list.TabStopAfter(p, n); break;
  }
}

// The index of the first token showing `text`; "NL#k" names the k-th line end (from 0).
size_t Find(const tSplitList& list, const std::string& text) {
  int lineEnds = text.rfind("NL#", 0) == 0 ? std::stoi(text.substr(3)) : -1;
  for (size_t i = 0; i < list.Count(); ++i) {
    const tExpression& t = list.Expression(i);
    if (lineEnds >= 0 && t.TokenClass() == tTokenClass::tNewLine && lineEnds-- == 0) return i;
    if (lineEnds < 0 && ToUtf8(list.GetText(t)) == text && t.TokenClass() != tTokenClass::tNewLine) return i;
  }
  ADD_FAILURE() << "no token " << text << "\n" << tokentest::Dump(list);
  return 0;
}

struct LayoutCase {
  const char* name;
  const char* text;
  Op op;
  const char* at;  // the matched token
  int32_t n;
  const char* tokens;   // the list afterwards
  const char* written;  // the writer's result, lines joined by "\n"
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase kCases[] = {
    {"space before sets the white space before", "x  := y", Op::SpaceBefore, ":=", 1,
     "Name[x] WS[ ] Math[:=] WS[ ] Name[y] NL", "x := y"},
    {"space before of none joins the tokens", "x  := y", Op::SpaceBefore, ":=", 0,
     "Name[x] WS[] Math[:=] WS[ ] Name[y] NL", "x:= y"},
    {"space before inserts inert white space", "x:=y", Op::SpaceBefore, ":=", 2,
     "Name[x] None[  ] Math[:=] Name[y] NL", "x  :=y"},
    {"space before at a line start shows nothing", "a\nb", Op::SpaceBefore, "b", 3,
     "Name[a] NL None[   ] Name[b] NL", "a\nb"},
    {"space after sets the next white space", "f (x)", Op::SpaceAfter, "f", 0,
     "Name[f] WS[] Open[(] Name[x] Close[)] NL", "f(x)"},
    {"space after inserts", "a;b", Op::SpaceAfter, ";", 1, "Name[a] Other[;] None[ ] Name[b] NL", "a; b"},
    {"space after the last token of a line leaves trailing blanks", "a\nb", Op::SpaceAfter, "a", 2,
     "Name[a] None[  ] NL Name[b] NL", "a  \nb"},
    {"space after the last token does nothing", "a", Op::SpaceAfter, "NL#0", 2, "Name[a] NL", "a"},
    {"negative spaces are none", "a ;", Op::SpaceAfter, "a", -3, "Name[a] WS[] Other[;] NL", "a;"},
    {"line after turns white space into the line end", "a b", Op::LineAfter, "a", 1,
     "Name[a] NL Name[b] NL", "a\nb"},
    {"line after inserts before the next text", "a;b", Op::LineAfter, ";", 1,
     "Name[a] Other[;] NL Name[b] NL", "a;\nb"},
    {"line after keeps comments on the token's line", "a {c} b", Op::LineAfter, "a", 1,
     "Name[a] WS[ ] Comment[{c}] NL Name[b] NL", "a {c}\nb"},
    {"line after reuses a line end and adds one", "a\nb", Op::LineAfter, "a", 2,
     "Name[a] NL NL Name[b] NL", "a\n\nb"},
    {"line after with nothing behind does nothing", "a", Op::LineAfter, "a", 3, "Name[a] NL", "a"},
    {"line after of zero does nothing", "a b", Op::LineAfter, "a", 0, "Name[a] WS[ ] Name[b] NL", "a b"},
    {"line after two over white space makes it the first of two line ends", "x y z", Op::LineAfter, "x", 2,
     "Name[x] NL NL Name[y] WS[ ] Name[z] NL", "x\n\ny z"},
    {"line before goes right after the previous text", "a;b", Op::LineBefore, "b", 1,
     "Name[a] Other[;] NL Name[b] NL", "a;\nb"},
    {"line before moves a comment to the new line", "a {c} b", Op::LineBefore, "b", 1,
     "Name[a] NL WS[ ] Comment[{c}] WS[ ] Name[b] NL", "a\n{c} b"},
    {"line before on the first token does nothing", "a b", Op::LineBefore, "a", 2,
     "Name[a] WS[ ] Name[b] NL", "a b"},
    {"line before finds an earlier line end", "a\n {c} b", Op::LineBefore, "b", 1,
     "Name[a] NL WS[ ] Comment[{c}] WS[ ] Name[b] NL", "a\n{c} b"},
    {"line before two counts the line end before the previous text", "x\nA B", Op::LineBefore, "B", 2,
     "Name[x] NL Name[A] NL WS[ ] Name[B] NL", "x\nA\nB"},
    {"line before two with more text before", "y A B", Op::LineBefore, "B", 2,
     "Name[y] WS[ ] NL Name[A] NL WS[ ] Name[B] NL", "y \nA\nB"},
    {"indent before", "a b", Op::IndentBefore, "b", 4, "Name[a] WS[ ] None<tSetIndent 4> Name[b] NL", "a b"},
    {"indent after", "a b", Op::IndentAfter, "a", -2, "Name[a] None<tSetIndent -2> WS[ ] Name[b] NL", "a b"},
    {"indent after the last token does nothing", "a", Op::IndentAfter, "NL#0", 4, "Name[a] NL", "a"},
    {"new indent before", "a", Op::NewIndentBefore, "a", 1, "None<tSetNewIndent 1> Name[a] NL", " a"},
    {"new indent after", "a", Op::NewIndentAfter, "a", 1, "Name[a] None<tSetNewIndent 1> NL", "a"},
    {"tab stop before always inserts", "a", Op::TabStopBefore, "NL#0", 2, "Name[a] None<tTabStop 2> NL", "a"},
    {"tab stop after", "a b", Op::TabStopAfter, "a", 2, "Name[a] None<tTabStop 2> WS[ ] Name[b] NL",
     "a               b"},
};

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, EditsTheListAroundTheToken) {
  const LayoutCase& c = GetParam();
  SplitText split(c.text);
  size_t p = Find(split.list, c.at);
  const tExpression matched = split.list.Expression(p);
  const size_t countBefore = split.list.Count();
  Apply(split.list, c.op, p, c.n);
  EXPECT_EQ(Render(split.list), c.tokens) << tokentest::Dump(split.list);
  if (IsBefore(c.op)) {
    // P still names the matched token, moved by what was inserted in front of it.
    EXPECT_EQ(split.list.Expression(p).TokenClass(), matched.TokenClass());
    EXPECT_EQ(split.list.Text(split.list.Expression(p)), split.list.Text(matched));
    EXPECT_LE(split.list.Count() - countBefore, p);
  }
  EXPECT_EQ(Written(split.list), c.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(Layout, RemovingSpaceNeverMakesOtherTokens) {
  // Side by side, some tokens read as others: a comment opener, a word, one string, a symbol of
  // two characters. White space between them keeps one space; elsewhere it goes.
  struct Case {
    const char* text;
    Op op;
    const char* at;
    const char* written;
  } const cases[] = {
      {"( *p)", Op::SpaceAfter, "(", "( *p)"},         // "(*" opens a comment
      {"( p)", Op::SpaceAfter, "(", "(p)"},
      {"a ... )", Op::SpaceBefore, ")", "a ... )"},    // ".)" is "]"
      {"f(a )", Op::SpaceBefore, ")", "f(a)"},
      {"begin x", Op::SpaceAfter, "begin", "begin x"},  // one word
      {"a _b", Op::SpaceBefore, "_", "a _b"},
      {"a ;", Op::SpaceBefore, ";", "a;"},
      {"'a' 'b'", Op::SpaceAfter, "'a'", "'a' 'b'"},     // one string with a quote in it
      {"x + = 1", Op::SpaceBefore, "=", "x + = 1"},      // "+="
      {"x < = 1", Op::SpaceBefore, "=", "x < = 1"},      // "<="
      {"x : = 1", Op::SpaceBefore, "=", "x : = 1"},      // ":="
      {"a / //c", Op::SpaceBefore, "//c", "a / //c"},    // a longer line comment
      {"a {c} b", Op::SpaceBefore, "b", "a {c}b"},       // past a comment: "}b" is harmless
      {"( {c} *p)", Op::SpaceBefore, "c", "({c} *p)"},
      {"x\xE2\x80\x9D type", Op::SpaceBefore, "type", "x\xE2\x80\x9D type"},  // "”" is in the word too
      {"a    b", Op::SpaceAfter, "a", "a b"},           // several spaces become one
  };
  for (const Case& c : cases) {
    SplitText split(c.text);
    size_t p = Find(split.list, c.at);
    Apply(split.list, c.op, p, 0);
    EXPECT_EQ(Written(split.list), c.written) << c.text;
  }
  // Nor do spaces go into what a compiler reads as one symbol.
  const Case apart[] = {
      {"x+=1", Op::SpaceBefore, "=", "x+=1"},   {"x+=1", Op::SpaceAfter, "+", "x+=1"},
      {"a[1..2]", Op::SpaceAfter, "1", "a[1 ..2]"}, {"a(.1.)", Op::SpaceAfter, "(", "a(.1.)"},
      {"x=1", Op::SpaceBefore, "=", "x =1"},
  };
  for (const Case& c : apart) {
    SplitText split(c.text);
    size_t p = Find(split.list, c.at);
    Apply(split.list, c.op, p, 1);
    EXPECT_EQ(Written(split.list), c.written) << c.text;
  }
}

// The splitter cuts some tokens of a compiler in pieces: names after "_" or "&", numbers at the
// point and the exponent sign, string constants at their "#" codes, words at a character above
// U+007F that is no letter or digit (a compiler takes any such character into the word). No
// space or line end goes between the pieces, also past a marker; next to them, and where the
// same characters are two tokens ("$3E + 1" is a hex number plus one), layout goes on as usual.
TEST(Layout, PiecesOfOneCompilerTokenStayTogether) {
  struct Case {
    const char* text;
    const char* left;  // the two tokens around the place looked at
    const char* right;
    bool together;
  } const cases[] = {
      {"x := _end;", "_", "end", true},        {"x := &begin;", "&", "begin", true},
      {"x := 1.5;", "1", ".", true},           {"x := 1.5;", ".", "5", true},
      {"x := 2e-16;", "2e", "-", true},        {"x := 2e-16;", "-", "16", true},
      {"s := 'a'#13'b';", "'a'", "#", true},   {"s := 'a'#13'b';", "13", "'b'", true},
      {"s := #$0D#10;", "#", "$", true},       {"x := $ff;", "$", "ff", true},
      {"x := $3E+1;", "3E", "+", false},       {"x := a.b;", "a", ".", false},
      {"x := 1..5;", "1", ".", false},
      {"x := tco\xE2\x80\x9Dtype;", "\xE2\x80\x9D", "type", true},
      {"x := tco\xE2\x80\x9Dtype;", "tco", "\xE2\x80\x9D", true},
      {"x := a\xC2\x90\xC2\x8D;", "\xC2\x90", "\xC2\x8D", true},
  };
  for (const Case& c : cases) {
    for (const Op op : {Op::SpaceBefore, Op::SpaceAfter, Op::LineBefore, Op::LineAfter}) {
      SplitText split(c.text);
      size_t p = Find(split.list, IsBefore(op) ? c.right : c.left);
      split.list.IndentBefore(p, 0);  // a marker between the pieces hides nothing
      Apply(split.list, op, p, 1);
      const std::string written = Written(split.list);
      SplitText plain(c.text);
      EXPECT_EQ(written == Written(plain.list), c.together)
          << c.text << " between " << c.left << " and " << c.right << ", op " << static_cast<int>(op) << ": "
          << written;
    }
  }
}

TEST(Layout, SpaceAfterBeforeAMarkerInsertsAndBothSpacesAreWritten) {
  SplitText split("a b");
  split.list.IndentAfter(0, 0);
  split.list.SpaceAfter(0, 2);
  EXPECT_EQ(Render(split.list), "Name[a] None[  ] None<tSetIndent 0> WS[ ] Name[b] NL");
  EXPECT_EQ(Written(split.list), "a   b");
}

TEST(Layout, BeforeOperationsKeepPointingAtTheToken) {
  SplitText split("x := 1;");
  size_t p = Find(split.list, ":=");
  split.list.IndentBefore(p, 2);
  split.list.SpaceBefore(p, 0);
  split.list.TabStopBefore(p, 3);
  split.list.LineBefore(p, 1);
  EXPECT_EQ(split.list.Text(split.list.Expression(p)), u":=");
  EXPECT_EQ(Render(split.list),
            "Name[x] NL WS[ ] None<tSetIndent 2> None[] None<tTabStop 3> Math[:=] WS[ ] Name[1] Other[;] NL");
}

TEST(Layout, ValuesBeyondTheLimitAreRefusedAndChangeNothing) {
  SplitText split("a b");
  const std::string before = Render(split.list);
  size_t p = 2;
  EXPECT_THROW(split.list.SpaceBefore(p, 70000), TalvexError);
  EXPECT_THROW(split.list.LineAfter(0, 2000000000), TalvexError);
  EXPECT_THROW(split.list.TabStopBefore(p, -70000), TalvexError);
  EXPECT_THROW(split.list.IndentAfter(0, INT32_MIN), TalvexError);
  EXPECT_EQ(p, 2u);
  EXPECT_EQ(Render(split.list), before);
  try {
    split.list.NewIndentBefore(p, 65537);
  } catch (const TalvexError& e) {
    EXPECT_EQ(e.Message(), u"Layout value 65537 is out of range (at most 65536)");
  }
}

TEST(Layout, ManyInsertionsAtTheWalkingPosition) {
  // A run walks the list from the front and inserts beside the token it is at.
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "a:=b;\n";
  SplitText split(text);
  for (size_t p = 0; p < split.list.Count(); ++p)
    if (split.list.Text(split.list.Expression(p)) == u":=") {
      split.list.SpaceBefore(p, 1);
      split.list.SpaceAfter(p, 1);
    }
  const std::string written = Written(split.list);
  EXPECT_EQ(written.substr(0, 21), "a := b;\na := b;\na := ");
  EXPECT_EQ(written.size(), 2000u * 8);
}

}  // namespace
