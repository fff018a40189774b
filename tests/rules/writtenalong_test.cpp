// A text's lines written while the rules still run on the rest of it (BeautifyText on a large
// text) are the lines written after the run: checked with lines handed over after every token,
// on rules whose layout operations and conditions look back the furthest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/RuleTable.h"
#include "tests/rules/FormatLines.h"
#include "tests/rules/RuleText.h"

namespace {

using R = TestRule;

// Runs BeautifyText with WriteEvery set to every and collects the lines in the order the callback
// hands them over. Each input line is followed by "\n", the last one included.
Lines WrittenAlong(const tRuleTable& rules, const Lines& input, size_t every) {
  String text;
  for (const std::string& line : input) text += FromUtf8(line) + u"\n";
  Lines written;
  tRunContext context;
  // Lines may be handed over every this many tokens while the run is still going, so a look back
  // can reach tokens whose lines were already written.
  context.WriteEvery = every;
  BeautifyText(rules, text, [&](StringView line) { written.push_back(ToUtf8(String(line))); }, context);
  return written;
}

struct Case {
  const char* name;
  std::vector<TestRule> rules;
  Lines input;
  bool firstEdition = false;  // its actions are in the first edition of the rule language too
};

TEST(WrittenAlong, GivesTheLinesOfARunWrittenAfterIt) {
  const std::vector<Case> cases = {
      {"joining across blank lines, comments and markers",
       {R("Name_Or_Label", "else", "Join_Before", 1).Previous("", "end"), R("Name_Or_Label", "begin", "Change_Indent_After", 2)},
       {"if a then begin x end", "", "{one}", "", "(* two", " three *)", "", "", "else y;", "z"}},
      {"limiting blank lines", {R("NewLine", "*", "Max_Blank_Lines", 1)},
       {"a;", "", "", "   ", "", "b;", "", "c", "", "", ""}},
      {"a line before, past the comments of the line before",
       {R("Name_Or_Label", "*", "Line_Before", 2).Previous("", ";")},
       {"x: Integer; {a} {b} (* c *) y: Integer; // d", "z: Integer;"}, true},
      {"a break after the comments trailing the previous text",
       {R("Name_Or_Label", "*", "Break_Before", 1).Previous("", ";")},
       {"x: Integer; {count} {more} y: Integer; z: Integer;"}},
      {"spaces before the parts of split numbers and constants",
       {R("Name_Or_Label", "*", "Space_Before", 1), R("Maths_Symbol", "*", "Space_Before", 1),
        R("Other", "*", "Space_Before", 1), R("Quoted_String", "*", "Space_Before", 1)},
       {"a := 2e-16 + $2e-16 + &1e-5 + 1.5 + x.y + 'a'#13'b' + #$0D#$0A;"}, true},
      {"a number split at its sign, told from a hex one by the text two tokens before the sign",
       {R("Name_Or_Label", "*", "Space_Before", 1)}, {"a:=$2e-16+2e-16;"}, true},
      {"an indent before the comments that lead up to a token",
       {R("Name_Or_Label", "end", "Change_Indent_Before", 4).BeforeComments(), R("Name_Or_Label", "*", "Line_Before", 1)},
       {"a; {x}", "{y}", "", "// z", "end; b"}},
      {"a condition on the previous text, past a long comment run",
       {R("Name_Or_Label", "b", "Line_After", 2).Previous("", "a"), R("NewLine", "*", "Max_Blank_Lines", 0)},
       {"a", "{1}", "{2}", "{3}", "{4}", "{5}", "{6}", "{7}", "{8}", "{9}", "{10}", "b c"}},
  };
  for (const Case& c : cases) {
    for (const int language : {1, 2}) {
      // Cases whose actions exist only in the second edition of the rule language run under
      // language 2 alone.
      if (language == 1 && !c.firstEdition) continue;
      // The case's rules all go into the one Global section, with a unit indent of 2.
      auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, c.rules}}, {}, language));
      // Format gives the reference output: the lines written after the whole run.
      const Lines after = Format(*ruleSet, c.input);
      // If the rules left the fixture unchanged, matching output would prove nothing about lines
      // written along the way.
      EXPECT_NE(after, c.input) << c.name << ": the rules do not act on the fixture";
      // One table serves all four values of every, including 1, where lines may be handed over
      // after each token.
      const tRuleTable rules(*ruleSet);
      for (const size_t every : {1, 2, 3, 7})
        EXPECT_EQ(WrittenAlong(rules, c.input, every), after) << c.name << ", language " << language
                                                             << ", written every " << every << " tokens";
    }
  }
}

}  // namespace
