/*
 * Tests the line reader of the property file format. ScanLine splits one text line into name,
 * index, value and comment and returns an operator code, including zo_Unbalanced for bad brackets.
 * ParseLine accepts or rejects a line and folds comparison operators into the name. OperatorText
 * maps codes back to their spaced text. The tables cover every shape the writer emits plus blanks,
 * comments, brackets and malformed input, and one tParsedLine is reused across scans to show each
 * scan leaves only its own parts.
 */
#include <gtest/gtest.h>

#include "persistence/ZolParse.h"
#include "platform/Error.h"

namespace {

// One expected ScanLine result: the returned operator code and the four parts the line should
// leave in tParsedLine.
struct ScanCase {
  const char16_t* line;
  int op;
  const char16_t* name;
  const char16_t* index;
  const char16_t* value;
  const char16_t* comment;
};

TEST(ZolParse, ScanLineSplitsEveryShapeOfLine) {
  // Some rows pin behaviour that is easy to break: 'a == b' takes only the first '=', so the value
  // keeps '= b'; a '//' before the operator turns the rest into comment and the line into zo_None;
  // and an index survives a missing ')' when nothing follows it.
  const ScanCase cases[] = {
      // The shapes the writer produces.
      {u"  Rule Value = begin // first", zo_Equal, u"Rule Value", u"", u"begin", u"first"},
      {u"    Object Item( 0 )", zo_None, u"Object Item", u"0", u"", u""},
      {u"    // Begin", zo_None, u"", u"", u"", u"Begin"},
      {u"Max = -1", zo_Equal, u"Max", u"", u"-1", u""},
      {u"Rule Block = Item( 3 )", zo_Equal, u"Rule Block", u"", u"Item( 3 )", u""},
      {u"  Name = ", zo_Equal, u"Name", u"", u"", u""},
      {u"  Count = 007// 7", zo_Equal, u"Count", u"", u"007", u"7"},
      {u"  Item( 2 ) = x", zo_Equal, u"Item", u"2", u"x", u""},
      {u"File Beautifier File", zo_None, u"File Beautifier File", u"", u"", u""},
      // Blanks around the operator do not matter; inner blanks survive, outer ones do not.
      {u"Name=value", zo_Equal, u"Name", u"", u"value", u""},
      {u"Name =value", zo_Equal, u"Name", u"", u"value", u""},
      {u"Name= value", zo_Equal, u"Name", u"", u"value", u""},
      {u"  a  b  =  c  d  ", zo_Equal, u"a  b", u"", u"c  d", u""},
      {u"Name ( 1 ) = x", zo_Equal, u"Name", u"1", u"x", u""},
      {u"Name( a b ) = x", zo_Equal, u"Name", u"a b", u"x", u""},
      // Comments: the first "//" wins wherever it stands; one blank after it is dropped.
      {u"Rule Value = //*", zo_Equal, u"Rule Value", u"", u"", u"*"},
      {u"x = a/b", zo_Equal, u"x", u"", u"a/b", u""},
      {u"a/b = c", zo_Equal, u"a/b", u"", u"c", u""},
      {u"x = 1 //  two blanks  ", zo_Equal, u"x", u"", u"1", u" two blanks  "},
      {u"x = 1 // ", zo_Equal, u"x", u"", u"1", u""},
      {u"x = 1 //", zo_Equal, u"x", u"", u"1", u""},
      {u"x = a // b // c", zo_Equal, u"x", u"", u"a", u"b // c"},
      {u"Name // note = 3", zo_None, u"Name", u"", u"", u"note = 3"},
      {u"Item( 1 // note", zo_None, u"Item", u"1", u"", u"note"},
      {u"Item( 1 ) // note", zo_None, u"Item", u"1", u"", u"note"},
      // Every operator form; the pair is taken as one operator.
      {u"a > b", zo_Greater, u"a", u"", u"b", u""},
      {u"a < b", zo_Less, u"a", u"", u"b", u""},
      {u"a >= b", zo_GreaterEqual, u"a", u"", u"b", u""},
      {u"a => b", zo_GreaterEqual, u"a", u"", u"b", u""},
      {u"a <= b", zo_LessEqual, u"a", u"", u"b", u""},
      {u"a =< b", zo_LessEqual, u"a", u"", u"b", u""},
      {u"a <> b", zo_NotEqual, u"a", u"", u"b", u""},
      {u"a >< b", zo_NotEqual, u"a", u"", u"b", u""},
      {u"a == b", zo_Equal, u"a", u"", u"= b", u""},
      {u"x( 1 ) >= y", zo_GreaterEqual, u"x", u"1", u"y", u""},
      {u"x( 1 ) =< y", zo_LessEqual, u"x", u"1", u"y", u""},
      // Brackets: nesting, "=" inside them, unbalanced forms.
      {u"f( a(b) ) = 1", zo_Equal, u"f", u"a(b)", u"1", u""},
      {u"f( a = b ) = 1", zo_Equal, u"f", u"a = b", u"1", u""},
      {u"f( a/b ) = 1", zo_Equal, u"f", u"a/b", u"1", u""},
      {u"Name(1", zo_None, u"Name", u"1", u"", u""},
      {u"Name(", zo_Unbalanced, u"Name", u"", u"", u""},
      {u"Name(   ", zo_Unbalanced, u"Name", u"", u"", u""},
      {u"Name( = x", zo_Unbalanced, u"Name", u"", u"", u""},
      {u"Name( a < b ) = x", zo_Unbalanced, u"Name", u"a", u"", u""},
      {u"Name( 1 ) / 2", zo_Unbalanced, u"Name", u"1", u"", u""},
      // Only 7, 10, 13 and 32 are blanks: a tab belongs to the name or the value.
      {u"\tName\t=\tx\t", zo_Equal, u"\tName\t", u"", u"\tx\t", u""},
      {u"\a\r\n Name \a= x\r", zo_Equal, u"Name", u"", u"x", u""},
      {u"", zo_None, u"", u"", u"", u""},
      {u"   ", zo_None, u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    tParsedLine parts;
    // A fresh tParsedLine per case, so this loop checks each line alone.
    const int op = ScanLine(c.line, parts);
    const std::string where = "line \"" + ToUtf8(c.line) + "\"";
    EXPECT_EQ(op, c.op) << where;
    EXPECT_EQ(parts.Name, c.name) << where;
    EXPECT_EQ(parts.Index, c.index) << where;
    if (op == zo_Unbalanced) continue;  // value and comment are not read after a syntax error
    EXPECT_EQ(parts.Value, c.value) << where;
    EXPECT_EQ(parts.Comment, c.comment) << where;
  }
}

struct ParseCase {
  const char16_t* line;
  bool ok;
  const char16_t* name;
  const char16_t* value;
  const char16_t* comment;
};

// ParseLine rejects the unbalanced lines and a comparison after an index such as 'x( 1 ) > y'. For
// other comparisons an empty comment makes the whole trimmed line the name, so 'a>b' and 'a < b
// //' keep their own spelling; with a comment the name is rebuilt from name, operator text and
// value, so 'a =< b // c' becomes 'a' + ' <= ' + 'b'.
TEST(ZolParse, ParseLineFoldsComparisonsIntoTheName) {
  const ParseCase cases[] = {
      {u"Name = value", true, u"Name", u"value", u""},
      {u"Object Item( 0 )", true, u"Object Item", u"", u""},
      {u"  a > b  ", true, u"a > b", u"", u""},
      {u"a>b", true, u"a>b", u"", u""},
      {u"a => b", true, u"a => b", u"", u""},
      {u"a > b // c", true, u"a > b", u"", u"c"},
      {u"a>=b // c", true, u"a >= b", u"", u"c"},
      {u"a =< b // c", true, u"a <= b", u"", u"c"},
      {u"a >< b // c", true, u"a <> b", u"", u"c"},
      {u"a < b //", true, u"a < b //", u"", u""},
      {u"x( 1 ) > y", false, u"", u"", u""},
      {u"Name(", false, u"", u"", u""},
      {u"Name( = x", false, u"", u"", u""},
  };
  for (const auto& c : cases) {
    tParsedLine parts;
    const std::string where = "line \"" + ToUtf8(c.line) + "\"";
    ASSERT_EQ(ParseLine(c.line, parts), c.ok) << where;
    if (!c.ok) continue;
    EXPECT_EQ(parts.Name, c.name) << where;
    EXPECT_EQ(parts.Value, c.value) << where;
    EXPECT_EQ(parts.Comment, c.comment) << where;
  }
}

TEST(ZolParse, OnePartsObjectServesLineAfterLine) {
  // Each line leaves only its own parts behind, whatever the line before it held.
  const ScanCase lines[] = {
      {u"  Rule Value = begin // first", zo_Equal, u"Rule Value", u"", u"begin", u"first"},
      {u"    Object Item( 12 )", zo_None, u"Object Item", u"12", u"", u""},
      {u"Name( = x", zo_Unbalanced, u"Name", u"", u"", u""},
      {u"x = 1 //  two blanks  ", zo_Equal, u"x", u"", u"1", u" two blanks  "},
      {u"", zo_None, u"", u"", u"", u""},
  };
  // One parts object is shared on purpose: the index '12' and the earlier comments must be gone
  // after each later scan, including the unbalanced line and the empty one.
  tParsedLine parts;
  for (const auto& c : lines) {
    const std::string where = "line \"" + ToUtf8(c.line) + "\"";
    EXPECT_EQ(ScanLine(c.line, parts), c.op) << where;
    EXPECT_EQ(parts.Name, c.name) << where;
    EXPECT_EQ(parts.Index, c.index) << where;
    EXPECT_EQ(parts.Value, c.value) << where;
    EXPECT_EQ(parts.Comment, c.comment) << where;
  }
}

TEST(ZolParse, OperatorText) {
  const std::pair<int, const char16_t*> texts[] = {
      {zo_None, u""},           {zo_Equal, u" = "},     {zo_Greater, u" > "},  {zo_Less, u" < "},
      {zo_GreaterEqual, u" >= "}, {zo_LessEqual, u" <= "}, {zo_NotEqual, u" <> "}, {zo_Plus, u" + "},
      {zo_Minus, u" - "},       {zo_Times, u" * "},     {zo_Divide, u" / "},   {42, u""},
  };
  // Each code gives its operator with one blank on each side, the spacing seen in folded names
  // such as 'a <= b'; zo_None and an unknown code such as 42 give empty text.
  for (const auto& [code, text] : texts) EXPECT_EQ(OperatorText(code), text) << code;
  // zo_Unbalanced has no text; asking for it throws TalvexError with the unbalanced-braces
  // message.
  try {
    OperatorText(zo_Unbalanced);
    FAIL() << "no exception";
  } catch (const TalvexError& e) {
    EXPECT_EQ(e.Message(), u"Error - Unbalanced Braces");
  }
}

}  // namespace
