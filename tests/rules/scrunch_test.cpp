// "Scrunch": code lines joined five at a time, comment lines kept as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Strings.h"
#include "rules/ScrunchLines.h"

namespace {

// One table row: a label that is printed when the row fails, the lines given to ScrunchLines, and
// the lines it must leave behind.
struct ScrunchCase {
  const char* name;
  std::vector<std::string> input;
  std::vector<std::string> expected;
};

// To see how the five are counted, take the blank-line row: "a", "", "b", "c" and "d" are five
// pieces, each followed by one blank, which gives "a  b c d ". The empty line adds only its blank
// but still takes a place, so "e" starts the next joined line.
const ScrunchCase kCases[] = {
    {"empty text", {}, {}},
    {"five words to a line, each followed by a blank", {"a", "b", "c", "d", "e", "f"}, {"a b c d e ", "f "}},
    {"lines are trimmed of blanks and tabs", {"  begin\t", "\tx := 1;  "}, {"begin x := 1; "}},
    {"a blank line is one blank and counts toward the five",
     {"a", "", "b", "c", "d", "e"},
     {"a  b c d ", "e "}},
    {"a line comment at the start of a line stays alone", {"a", "// note", "b"}, {"a ", "// note", "b "}},
    {"an indented line comment is joined and ends the joined line",
     {"a", "  // note", "b"},
     {"a // note ", "b "}},
    {"a trailing line comment ends the joined line",
     {"x := 1; // one", "y := 2;"},
     {"x := 1; // one ", "y := 2; "}},
    {"a brace comment over several lines keeps every line",
     {"a", "{ first", "  second", "last }", "b"},
     {"a ", "{ first", "  second", "last }", "b "}},
    {"a parenthesis comment over several lines keeps every line",
     {"a", "(* first", "  second *)", "b"},
     {"a ", "(* first", "  second *)", "b "}},
    {"a code line holding a whole comment stays alone and unchanged",
     {"a", "  x := 1; { note }  ", "b"},
     {"a ", "  x := 1; { note }  ", "b "}},
    {"a stray closing brace makes every later line a comment line until an opening one",
     {"a }", "b", "  c", "{ x", "d"},
     {"a } ", "b", "  c", "{ x", "d "}},
    {"the expected closing delimiter carries over lines",
     {"(* a", "{ still inside", "b *)", "c"},
     {"(* a", "{ still inside", "b *)", "c "}},
};

// Converts each UTF-8 string to the platform String in order, so the input and expected rows go
// through the same conversion before they are compared.
StringList Lines(const std::vector<std::string>& lines) {
  StringList result;
  for (const std::string& line : lines) result.push_back(FromUtf8(line));
  return result;
}

// Puts each line in brackets on a line of its own, so a failing comparison shows trailing blanks
// and where line boundaries fall instead of two opaque lists.
std::string Show(const StringList& lines) {
  std::string text;
  for (const String& line : lines) text += "[" + ToUtf8(line) + "]\n";
  return text;
}

// ScrunchLines changes the list in place, so each row builds a fresh list. EXPECT_EQ does not stop
// the test, so every row is checked and a failure is labelled with c.name.
TEST(ScrunchLines, Table) {
  for (const ScrunchCase& c : kCases) {
    StringList lines = Lines(c.input);
    ScrunchLines(lines);
    EXPECT_EQ(Show(lines), Show(Lines(c.expected))) << c.name;
  }
}

}  // namespace
