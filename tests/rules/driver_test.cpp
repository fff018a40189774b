/*
 * Checks the line-list driver, BeautifyLines, against rule sets written as rule-file text by
 * RuleText and read back by LoadRuleSet, so each case goes through the real reader. A table of
 * cases gives sections, input and expected lines, and every result must come back unchanged when
 * formatted again. The other tests cover failures, which carry the rule file and line of the
 * failing rule and leave the lines as they were. They also cover the private word list, handed to
 * KeepPrivateList only after a successful run, the section and position named for rule sets
 * changed in memory, a fresh section stack per run, and the trace callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"
#include "tests/TempFolder.h"
#include "tests/rules/RuleText.h"

namespace {

using Lines = std::vector<std::string>;

// Turns the UTF-8 test strings into the engine's String lines; FromStrings does the reverse, so
// cases are written and compared in UTF-8.
StringList ToStrings(const Lines& lines) {
  StringList out;
  for (const std::string& line : lines) out.push_back(FromUtf8(line));
  return out;
}

Lines FromStrings(const StringList& lines) {
  Lines out;
  for (const String& line : lines) out.push_back(ToUtf8(line));
  return out;
}

// Formats in place: the same list is passed as both source and destination.
Lines Format(tBeautifierFile& ruleSet, const Lines& input) {
  StringList lines = ToStrings(input);
  BeautifyLines(ruleSet, lines, lines);
  return FromStrings(lines);
}

// One case of AppliesRules: the sections turned into rule-file text, the input and expected lines,
// and the rule set's capitalisation list (empty: none).
struct DriverCase {
  const char* name;
  std::vector<TestSection> sections;
  Lines input;
  Lines expected;
  std::vector<std::string> capitalisation;
};

// The expected results follow from the rules by hand. Space_After 1 without a stop, then
// Space_After 3, gives three spaces, so a later rule sets the gap rather than adding to it. In the
// top-section case, x is matched by Top's stopping None rule and keeps one space, while y, matched
// only by Global's "*", gets two.
TEST(BeautifyLines, AppliesRules) {
  // Matching ignores case. begin takes 1 from B*, then 4 from begin, and BEGIN's Space_After 3
  // stops it. xy's own Space_Before 2 then sets that same gap to two. When leaving sections, each
  // enter adds one unit (2 columns) after itself, so a sits at 8; up leaves one section and stands
  // at 6 itself, and up3 leaves the other three, back at 0.
  const DriverCase cases[] = {
      {"no rules: leading white space goes, names take their first capitalisation",
       {{"Global", 2, {}}},
       {"  MyVar := myvar + MYVAR", "\tx  "},
       {"MyVar := MyVar + MyVar", "x  "}, {}},
      {"the rule set's list decides capitalisation, first spelling wins",
       {{"Global", 2, {}}},
       {"BEGIN end begin"},
       {"Begin END Begin"},
       {"Begin", "END", "begin"}},
      {"two rules act in order when the first does not stop",
       {{"Global", 2, {{"Other", ";", "Space_After", 1, false}, {"Other", ";", "Space_After", 3}}}},
       {"a;b"},
       {"a;   b"}, {}},
      {"a stopping rule ends the token's processing",
       {{"Global", 2, {{"Other", ";", "Space_After", 1}, {"Other", ";", "Space_After", 3}}}},
       {"a;b"},
       {"a; b"}, {}},
      {"a stop in the top section keeps the base and global sections off that token only",
       {{"Global", 2, {{"Name_Or_Label", "go", "Change_Section", 0, true, "Base"},
                       {"Name_Or_Label", "*", "Space_Before", 2}}},
        {"Base", 0, {{"Name_Or_Label", "sub", "Change_Subsection", 0, true, "Top"}}},
        {"Top", 0, {{"Name_Or_Label", "x", "None", 0}}}},
       {"go sub x y"},
       {"go sub x  y"}, {}},
      {"a section with unit indent 0 indents by the global section's unit",
       {{"Global", 2, {{"Name_Or_Label", "in", "Change_Section", 0, true, "Body"}}},
        {"Body", 0, {{"Name_Or_Label", "deeper", "Change_Indent_Before", 1}}}},
       {"in", "deeper", "x"},
       {"in", "  deeper", "  x"}, {}},
      {"leaving sections restores the indent each entry saved",
       {{"Global", 2, {{"Name_Or_Label", "enter", "Enter_Subsection", 0, false, "S"},
                       {"Name_Or_Label", "enter", "Change_Indent_After", 1},
                       {"Name_Or_Label", "up", "Exit_Subsection", 0},
                       {"Name_Or_Label", "up3", "Exit_Subsection", 3}}},
        {"S", 0, {}}},
       {"enter", "enter", "enter", "enter", "a", "up", "b", "up3", "c"},
       {"enter", "  enter", "    enter", "      enter", "        a", "      up", "      b", "up3", "c"}, {}},
      {"a line-after that turns the matched white space into the line end ends the section",
       {{"Global", 2, {{"Whitespace", "*", "Line_After", 1, false}, {"Whitespace", "*", "Space_Before", 5}}}},
       {"a b"},
       {"a", "b"}, {}},
      {"rules for plain words and rules with wildcards act in the section's order",
       {{"Global", 2, {{"Name_Or_Label", "B*", "Space_Before", 1, false},
                       {"Name_Or_Label", "begin", "Space_Before", 4, false},
                       {"Name_Or_Label", "end", "Space_Before", 9},
                       {"Name_Or_Label", "x?", "Space_Before", 2},
                       {"Name_Or_Label", "BEGIN", "Space_After", 3},
                       {"Name_Or_Label", "*", "Space_Before", 7}}}},
       {"a begin xy z"},
       {"a    begin  xy       z"}, {}},
      {"begin/end blocks, a line break after \";\", spaces around \":=\"",
       {{"Global", 2, {{"NewLine", "*", "Space_Before", 0, false},
                       {"Maths_Symbol", ":=", "Space_Before", 1, false},
                       {"Maths_Symbol", ":=", "Space_After", 1},
                       {"Other", ";", "Space_Before", 0, false},
                       {"Other", ";", "Line_After", 1},
                       {"Name_Or_Label", "begin", "Line_After", 1, false},
                       {"Name_Or_Label", "begin", "Change_Indent_After", 1},
                       {"Name_Or_Label", "end", "Change_Indent_Before", -1, false},
                       {"Name_Or_Label", "end", "Line_Before", 1}}}},
       {"begin x:=1;y  :=  2 ; end."},
       {"begin", "  x := 1;", "  y := 2;", "end."}, {}},
  };
  // Each case reads its own rule set through a temporary file, and the result is formatted once
  // more, which must not change it.
  for (const DriverCase& c : cases) {
    auto ruleSet = LoadRuleSet(RuleText(c.sections, c.capitalisation));
    const Lines output = Format(*ruleSet, c.input);
    EXPECT_EQ(output, c.expected) << c.name;
    EXPECT_EQ(Format(*ruleSet, output), output) << c.name << ": formatting the result again changed it";
  }
}

// One failing rule set: the rule-file line the error must name, and the message after it.
struct ErrorCase {
  const char* name;
  std::vector<TestSection> sections;
  int line;  // of the failing rule's header in the rule file, from 1
  std::string message;
};

// A failure that a rule causes names the rule file and the line of that rule.
TEST(BeautifyLines, ErrorsEndTheRunAndLeaveTheLines) {
  const ErrorCase cases[] = {
      {"an action that names no action",
       {{"Global", 2, {{"Name_Or_Label", "x", "Bogus", 0}}}},
       9,
       "unhandled action"},
      {"a malformed escape reached by a match",
       {{"Global", 2, {{"Name_Or_Label", "\\y", "Space_Before", 1}}}},
       9,
       "\"\\\" must be followed by \"\\\", \"*\" or \"?\""},
      {"leaving more sections than were entered",
       {{"Global", 2, {{"Name_Or_Label", "x", "Exit_Subsection", 1}}}},
       9,
       "List index out of bounds (-1)"},
      {"a rule that keeps inserting line ends",
       {{"Global", 2, {{"Name_Or_Label", "*", "None", 0}, {"NewLine", "*", "Line_After", 1}}}},
       16,
       "Rule loop: section \"Global\", rule 2 keeps inserting tokens"},
      {"an indent beyond the layout limit",
       {{"Global", 2, {{"Name_Or_Label", "y", "None", 0}, {"Name_Or_Label", "x", "Change_Indent_After", 32769}}}},
       16,
       "the indent reached 65538 columns, beyond the limit of 65536"},
      {"an indent that 32 bits cannot hold",
       {{"Global", 2147483647, {{"Name_Or_Label", "x", "New_Indent_Before", 2}}}},
       9,
       "the indent reached 4294967294 columns, beyond the limit of 65536"},
      {"a negative indent beyond the layout limit",
       {{"Global", 2, {{"Name_Or_Label", "x", "New_Indent_Before", -32769}}}},
       9,
       "the indent reached -65538 columns, beyond the limit of 65536"},
  };
  // The input list is also the output list; the copy in before shows that a run that throws leaves
  // it exactly as it was.
  for (const ErrorCase& c : cases) {
    auto ruleSet = LoadRuleSet(RuleText(c.sections));
    StringList lines = ToStrings({"  x  y", "z"});
    const StringList before = lines;
    try {
      BeautifyLines(*ruleSet, lines, lines);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const TalvexError& e) {
      // The expected message is the rule file's name, ":", the line, ": ", then the cause.
      EXPECT_EQ(ToUtf8(e.Message()), ToUtf8(ruleSet->FileName()) + ":" + std::to_string(c.line) + ": " + c.message)
          << c.name;
    }
    EXPECT_EQ(lines, before) << c.name;
  }
}

// A run writes no file itself. It hands its private list to a caller that keeps lists only when
// it succeeds: a failed run would record the words of a text it did not format.
TEST(BeautifyLines, OnlyASuccessfulRunHandsOverThePrivateList) {
  // callerKeepsLists says whether a KeepPrivateList callback is set; handedOver says whether it
  // must have been called.
  struct Case {
    const char* name;
    bool callerKeepsLists;
    std::vector<TestRule> rules;
    bool handedOver;
  };
  const Case cases[] = {
      {"a caller that keeps lists", true, {}, true},
      {"a caller that keeps none", false, {}, false},
      {"a failing run", true, {{"Name_Or_Label", "x", "Exit_Subsection", 1}}, false},
  };
  for (const Case& c : cases) {
    // A fresh temporary folder per case serves as the source folder, so no case sees a list file
    // of another.
    TempFolder source;
    auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, c.rules}}));
    tRunContext context;
    context.SourceFolder = FromUtf8(source.Path().string() + "/");
    context.SourceFileName = u"Unit1.pas";
    std::optional<capitalise::tPrivateListFile> kept;
    if (c.callerKeepsLists) context.KeepPrivateList = [&](capitalise::tPrivateListFile list) { kept = list; };
    StringList lines = ToStrings({"{#private} Alpha x"});
    try {
      BeautifyLines(*ruleSet, lines, lines, context);
    } catch (const TalvexError&) {
    }
    ASSERT_EQ(kept.has_value(), c.handedOver) << c.name;
    if (kept) {
      // The expected path is the canonical source folder plus the source file's name with .cap in
      // place of .pas, and the list holds Alpha and x in text order.
      EXPECT_EQ(kept->Path, FromUtf8(std::filesystem::canonical(source.Path()).string() + "/Unit1.cap"))
          << c.name;
      EXPECT_EQ(kept->Words, (StringList{u"Alpha", u"x"})) << c.name;
    }
    // The run itself writes no list file in any case; keeping one is left to the callback.
    EXPECT_FALSE(source.Exists("Unit1.cap")) << c.name;
  }
}

// A rule set that was made or changed in memory has no line to give: the section and the rule's
// position stand for it.
TEST(BeautifyLines, ErrorsOfRulesWithoutALineNameTheirSectionAndPosition) {
  auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, {{"Name_Or_Label", "x", "None", 0, false},
                                                      {"Name_Or_Label", "x", "Exit_Subsection", 1}}}}));
  // Changing any field marks the set modified, and this parm belongs to a None rule, so the run
  // acts as before. The error then names the section and the 1-based position of the failing rule
  // instead of a file and line.
  ruleSet->GlobalSection().Rules->GetRule(0).SetParm(3);
  ASSERT_TRUE(ruleSet->Modified());
  StringList lines = ToStrings({"x"});
  try {
    BeautifyLines(*ruleSet, lines, lines);
    ADD_FAILURE() << "no error";
  } catch (const TalvexError& e) {
    EXPECT_EQ(ToUtf8(e.Message()), "section \"Global\", rule 2: List index out of bounds (-1)");
  }
}

// go enters Body with a stop, so x takes Body's Space_Before 4. In the second run, x without go
// keeps its single space, which shows that Body did not stay current from the first run.
TEST(BeautifyLines, EveryRunStartsWithAnEmptySectionStack) {
  auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, {{"Name_Or_Label", "go", "Change_Section", 0, true, "Body"}}},
                                       {"Body", 0, {{"Name_Or_Label", "x", "Space_Before", 4}}}}));
  EXPECT_EQ(Format(*ruleSet, {"go x"}), Lines{"go    x"});
  EXPECT_EQ(Format(*ruleSet, {"a x"}), Lines{"a x"});
}

TEST(BeautifyLines, TraceNamesEveryRuleThatActs) {
  auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, {{"Other", ";", "Space_After", 1, false},
                                                      {"Name_Or_Label", "b", "Space_Before", 2}}}}));
  StringList lines = ToStrings({"a;", "  b"});
  std::vector<std::string> seen;
  tRunContext context;
  context.Trace = [&](const tTraceEvent& e) {
    seen.push_back(std::to_string(e.Line) + ":" + std::to_string(e.Column) + " " + ToUtf8(e.Text) + " " +
                   ToUtf8(e.Section->GetName()) + " " + std::to_string(e.RulePosition));
  };
  BeautifyLines(*ruleSet, lines, lines, context);
  // Lines and columns are 1-based and refer to the input before leading white space goes, so b
  // stands at column 3 of "  b". Rule positions count from 1 within their section.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:2 ; Global 1", "2:3 b Global 2"}));
}

TEST(BeautifyLines, TraceFindsANameThatTookItsCapitalisation) {
  auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, {{"Name_Or_Label", "begin", "Line_After", 1}}}}, {"BEGIN"}));
  StringList lines = ToStrings({"x;", " begin y"});
  std::vector<std::string> seen;
  tRunContext context;
  context.Trace = [&](const tTraceEvent& e) {
    seen.push_back(std::to_string(e.Line) + ":" + std::to_string(e.Column) + " " + ToUtf8(e.Text));
  };
  BeautifyLines(*ruleSet, lines, lines, context);
  // The traced text is the spelling after capitalisation, BEGIN from the list, at column 2 of "
  // begin y"; tokens that no rule matches leave no event.
  EXPECT_EQ(seen, (std::vector<std::string>{"2:2 BEGIN"}));
}

}  // namespace
