// The writer: indentation, new indents and tab stops from markers, white space at line starts,
// multi-line comments, and writing back over the lines the list was split from.
#include <gtest/gtest.h>

#include <regex>

#include "platform/TextFile.h"

#include "TokenPrinter.h"

using tokentest::Join;
using tokentest::Lines;
using tokentest::Written;

namespace {

// A text with layout markers written inline as "<I4>" (tSetIndent 4), "<N0>" (tSetNewIndent 0)
// or "<T-2>" (tTabStop -2), split with each marker placed before the token it stands in front
// of (or before the line end when it ends its line).
class MarkedText {
 public:
  explicit MarkedText(const std::string& text) {
    const std::regex marker("<([INT])(-?[0-9]+)>");
    struct Mark {
      size_t line, column;
      tTokenClass cls;
      int32_t value;
    };
    std::vector<Mark> marks;
    std::string plain;
    size_t line = 0, column = 0;
    for (size_t i = 0; i < text.size();) {
      std::smatch m;
      const std::string rest = text.substr(i);
      if (std::regex_search(rest, m, marker, std::regex_constants::match_continuous)) {
        const char kind = m[1].str()[0];
        marks.push_back({line, column,
                         kind == 'I' ? tTokenClass::tSetIndent
                                     : kind == 'N' ? tTokenClass::tSetNewIndent : tTokenClass::tTabStop,
                         std::stoi(m[2].str())});
        i += m.length();
        continue;
      }
      if (text[i] == '\n') ++line, column = 0; else ++column;
      plain += text[i++];
    }
    lines_ = Lines(plain);
    list.LoadLines(lines_);
    // Walk the tokens, knowing each one's line and column, and insert the marks before them.
    size_t next = 0, tokenLine = 0;
    for (size_t i = 0; i < list.Count() && next < marks.size(); ++i) {
      const tExpression& t = list.Expression(i);
      const bool lineEnd = t.TokenClass() == tTokenClass::tNewLine;
      const size_t start = lineEnd ? lines_[tokenLine].size() : size_t(list.Text(t).data() - lines_[tokenLine].data());
      if (!IsSpecialClass(t.TokenClass()) && marks[next].line == tokenLine && marks[next].column <= start) {
        list.Insert(i, tExpression::Special(marks[next].cls, marks[next].value));
        ++next;
        continue;
      }
      if (lineEnd) ++tokenLine;
    }
  }
  tSplitList list;

 private:
  StringList lines_;
};

struct WriteCase {
  const char* name;
  const char* text;
  const char* written;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

const WriteCase kCases[] = {
    {"leading white space goes, the rest stays", "  a  b  \n\t c", "a  b  \nc"},
    {"a line of blanks becomes empty", "a\n   \nb", "a\n\nb"},
    {"indent applies until changed", "<I4>a\nb\n<I0>c\nd", "    a\n    b\nc\nd"},
    {"indent marker in mid line counts from the next line", "a <I2>b\nc", "a b\n  c"},
    {"negative indent is none", "<I-4>a", "a"},
    {"new indent adds the column it is met at", "Proc(<N0>a,\nb)\n<I0>c", "Proc(a,\n     b)\nc"},
    {"new indent with an offset", "if x then<N2>\ny", "if x then\n           y"},
    {"tab stop fills the line to its column", "abcd <T2>x", "abcd            x"},
    {"tab stop at a line start takes the place of the indent", "<I4><T2>x\ny",
     "                x\n    y"},
    {"line past the tab column gets spaces to the next multiple of 8", "abcdefghijklmnopqr<T2>;",
     "abcdefghijklmnopqr      ;"},
    {"line at the tab column gets a whole tab", "abcdefghijklmnop<T2>;", "abcdefghijklmnop        ;"},
    {"last tab stop before the token counts", "a<T1><T3>;", "a                       ;"},
    {"tab stop minus one at a line start puts the token at column 0", "<I4>a\n<T-1>b\nc",
     "    a\nb\n    c"},
    {"tab stop minus one after text takes the next line's indent", "<I4>a<T-1>\nb\nc",
     "    a\nb\n    c"},
    {"tab stop zero takes the next line start's indent", "<I4>a <T0>b\nc\nd", "    a b\nc\n    d"},
    {"tab stop below minus one at a line start does nothing", "<I2><T-2>a", "  a"},
    {"tab stop below minus one after text is a column", "a<T-2>;", "a               ;"},
    {"tab stop below minus one cancels a pending one at a line start", "a<T3>\n<T-2>b", "a\nb"},
    {"tab stop stays pending across a line end", "<I4>a<T3>\nb\nc",
     "    a\n                        b\n    c"},
    {"tab stop minus one keeps a line with text", "a <T-1>", "a "},
    {"comment continuation lines are written as read", "<I2>x {one\n   two\n three} y\nz",
     "  x {one\n   two\n three} y\n  z"},
    {"comment at a line start is indented", "<I2>a\n{c\n d}", "  a\n  {c\n d}"},
    {"unclosed comment still gives its last line", "a {b\nc", "a {b\nc"},
};

class WriterTable : public testing::TestWithParam<WriteCase> {};

// The bytes of a list's lines built straight in an encoder, as a large text is written.
std::string Encoded(tSplitList& list) {
  textfile::LineEncoder encoder;
  list.StartWriting(encoder);
  list.FinishWriting();
  std::string bytes;
  for (const std::string& piece : encoder.Finish()) bytes += piece;
  return bytes;
}

TEST_P(WriterTable, WritesTheLines) {
  MarkedText text(GetParam().text);
  EXPECT_EQ(Written(text.list), GetParam().written) << tokentest::Dump(text.list);
  MarkedText again(GetParam().text);
  EXPECT_EQ(Encoded(again.list), textfile::EncodeLines(Lines(GetParam().written))) << "built in an encoder";
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(Writer, EmptyListGivesNoLines) {
  tSplitList list;
  StringList out = {u"old"};
  list.WriteLines(out);
  EXPECT_TRUE(out.empty());
}

TEST(Writer, TabStopMinusOneEmptiesALineOfBlanks) {
  // An empty text token at a line start leaves only the indent on the line.
  tSplitList list;
  list.Add(tExpression::Special(tTokenClass::tSetIndent, 4));
  list.Add(list.Make(tTokenClass::tExpression, et_None, u""));
  list.Add(tExpression::Special(tTokenClass::tTabStop, -1));
  list.Add(list.Make(tTokenClass::tNameOrLabel, et_Name_Or_Label, u"b"));
  list.Add(tExpression::NewLine());
  list.Add(list.Make(tTokenClass::tNameOrLabel, et_Name_Or_Label, u"c"));
  list.Add(tExpression::NewLine());
  EXPECT_EQ(Written(list), "b\nc");
}

TEST(Writer, LinesBuiltInAnEncoderCountColumnsInCharacters) {
  // Windows-1252 letters and letters beyond it before a tab stop, a new indent and an alignment;
  // blanks cut at a tab stop minus one and, with trailing blanks dropped, at line ends. Built in
  // an encoder the bytes are those of the written lines, also once a letter beyond Windows-1252
  // has turned the text to UTF-8 half-way through a line.
  for (const bool trim : {false, true}) {
    const auto fill = [&](tSplitList& list) {
      list.SetLayoutOptions({.NoTrailingBlanks = trim});
      const auto text = [&](const char16_t* t) { list.Add(list.Make(tTokenClass::tNameOrLabel, et_Name_Or_Label, t)); };
      const auto space = [&] { list.Add(list.Make(tTokenClass::tWhiteSpace, et_Whitespace, u"  ")); };
      text(u"\u00E9t\u00E9");
      list.Add(tExpression::Special(tTokenClass::tTabStop, 1));
      text(u"x");
      space();
      list.Add(tExpression::NewLine());
      text(u"a\u00E9");
      list.Add(tExpression::Special(tTokenClass::tSetNewIndent, 1));
      space();
      text(u"\u043A\u043B\u044E\u0447(");
      list.Add(tExpression::Special(tTokenClass::tAlign, 0));
      text(u"b");
      list.Add(tExpression::NewLine());
      text(u"c");
      list.Add(tExpression::Special(tTokenClass::tTabStop, 2));
      text(u"f");
      space();
      list.Add(tExpression::Special(tTokenClass::tAlign, kAlignEnd));
      list.Add(tExpression::NewLine());
      list.Add(tExpression::Special(tTokenClass::tTabStop, 1));
      text(u"");
      list.Add(tExpression::Special(tTokenClass::tTabStop, -1));
      text(u"d");
      list.Add(tExpression::NewLine());
      text(u"e");
    };
    tSplitList lines;
    fill(lines);
    StringList written;
    lines.WriteLines(written);
    const StringList expected = {trim ? u"\u00E9t\u00E9     x" : u"\u00E9t\u00E9     x  ", u"a\u00E9  \u043A\u043B\u044E\u0447(b",
                                 trim ? u"         c      f" : u"         c      f  ", u"d", u"e"};
    EXPECT_EQ(written, expected);
    tSplitList encoded;
    fill(encoded);
    EXPECT_EQ(Encoded(encoded), textfile::EncodeLines(written)) << "trailing blanks dropped: " << trim;
  }
  // White space beyond Windows-1252 that is dropped at a line end leaves the text in it.
  tSplitList list;
  list.SetLayoutOptions({.NoTrailingBlanks = true});
  list.Add(list.Make(tTokenClass::tNameOrLabel, et_Name_Or_Label, u"\u00E9"));
  list.Add(list.Make(tTokenClass::tWhiteSpace, et_Whitespace, u" \u3000"));
  list.Add(tExpression::NewLine());
  EXPECT_EQ(Encoded(list), "\xE9\r\n");
}

TEST(Writer, ListEndingWithoutALineEndStillWritesItsLastLine) {
  tSplitList list;
  list.Add(list.Make(tTokenClass::tNameOrLabel, et_Name_Or_Label, u"a"));
  list.Add(tExpression::NewLine());
  list.Add(list.Make(tTokenClass::tNameOrLabel, et_Name_Or_Label, u"b"));
  EXPECT_EQ(Written(list), "a\nb");
}

TEST(Writer, WritesTheSameIntoTheLoadedListAsIntoAnother) {
  // Writing back into the loaded list releases the source lines as it goes and puts written
  // lines in their places; the result must be the one written into a separate list, also when
  // the edits add lines, over comments that span lines, short lines and changed texts.
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "  procedure P" + std::to_string(i) + "; { a\n   comment\n } begin x := 'it''s'; end;\n\nab\n";
  text += "{ never closed\n  last";
  const auto edit = [](tSplitList& list) {
    for (size_t p = 0; p < list.Count(); ++p) {
      if (list.Text(list.Expression(p)) == u":=") list.SpaceBefore(p, 3);
      if (list.Text(list.Expression(p)) == u";") list.LineAfter(p, 2);
    }
  };
  StringList separate;
  {
    tokentest::SplitText split(text);
    edit(split.list);
    split.list.WriteLines(separate);
  }
  tokentest::SplitText split(text);
  edit(split.list);
  split.list.WriteLines(split.lines);
  EXPECT_GT(separate.size(), 1500u);
  EXPECT_EQ(Join(split.lines), Join(separate));
  EXPECT_NE(Join(separate).find("x   := 'it''s';\n"), std::string::npos) << Join(separate).substr(0, 200);
}

TEST(Writer, AWholeTextWrittenLineByLineGivesTheSameLines) {
  // Splitting one text and handing each written line over as it is made (giving the tokens'
  // memory back behind the writer) must give what splitting its lines and writing a list gives.
  // The text is large enough for the token list to come from the system in pages; it mixes
  // CR LF, lone CR and lone LF, and ends without a line end.
  std::string text;
  for (int i = 0; i < 40000; ++i)
    text += "procedure P" + std::to_string(i) + "; { a\r\n comment }\rbegin x:=1; end;\n\r\n";
  text += "{ never closed\n  last";
  const auto edit = [](tSplitList& list) {
    for (size_t p = 0; p < list.Count(); ++p) {
      if (list.Text(list.Expression(p)) == u":=") list.SpaceBefore(p, 1);
      if (list.Text(list.Expression(p)) == u";") list.LineAfter(p, 1);
    }
  };
  const String wide(text.begin(), text.end());
  StringList expected;
  {
    StringList lines = textfile::SplitLines(wide);
    tSplitList list;
    list.LoadLines(lines);
    edit(list);
    list.WriteLines(expected);
  }
  StringList handed;
  tSplitList list;
  list.LoadText(wide);
  edit(list);
  list.WriteLines([&](StringView line) { handed.emplace_back(line); }, true);
  EXPECT_GT(handed.size(), 160000u);
  EXPECT_EQ(handed, expected);
}

TEST(Writer, KeepsTheLoadedLinesWhenTokensWereCopiedAround) {
  tokentest::SplitText split("a\nb\nc");
  // A copy of "a" placed after "c" views the first line, which must then stay alive.
  const tExpression a = split.list.Expression(0);
  split.list.Insert(split.list.Count() - 1, a);
  split.list.WriteLines(split.lines);
  EXPECT_EQ(Join(split.lines), "a\nb\nca");
}

}  // namespace
