// What the rule file check says about the second edition's fields, each problem at its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleSetTest.h"
#include "rules/RuleFileCheck.h"
#include "tests/rules/RuleText.h"

namespace {

// Writes the text into a fresh temporary folder as rules.tvx and runs the rule file check on it.
// Each problem becomes "line: message", in the order the check returns them, so one vector
// equality compares the count, the order and the wording at once.
std::vector<std::string> Problems(const std::string& ruleFile) {
  TempFolder folder;
  folder.Write("rules.tvx", ruleFile);
  std::vector<std::string> problems;
  // Messages are converted to UTF-8 so they compare with the std::string literals of the cases;
  // the folder is still in scope here, so the file exists while the check reads it.
  for (const tRuleFileProblem& p : CheckRuleFile(PathIn(folder, "rules.tvx")))
    problems.push_back(std::to_string(p.Line) + ": " + ToUtf8(p.Message));
  return problems;
}

// Puts one rule into a file whose only section is named "Global", so its fields land on fixed
// lines. The language defaults to 1; the rule-language case calls RuleText directly to pass 3.
std::string OneRule(const TestRule& rule, int language = 1) { return RuleText({{"Global", 2, {rule}}}, {}, language); }

using R = TestRule;

// In a file of one rule without a section, line 13 holds the parm and line 15 the first of the
// second edition's fields.
TEST(LintSecondEdition, EveryProblemAtItsLine) {
  // The name only labels a failure; an empty problem list means the check must report nothing, as
  // for the shipped second-edition data file.
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> problems;
  } cases[] = {
      {"a clean file", DataFile("second-edition.tvx"), {}},
      {"a neighbour type that names none", OneRule(R("Other", ";", "None", 0).Previous("Bogus")),
       {"15: Previous Type \"et_Bogus\" names no token type"}},
      {"a neighbour type that is never a neighbour", OneRule(R("Other", ";", "None", 0).Next("Whitespace")),
       {"15: Warning - Next Type \"et_Whitespace\" is no text token: the condition never holds"}},
      {"the escapes of every alternative", OneRule(R("Other", ";", "None", 0).Next("", "not \\x ok b\\")),
       {"15: Next Value \"\\x\": \"\\\" must be followed by \"\\\", \"*\" or \"?\"",
        "15: Next Value \"b\\\": \"\\\" missing following value"}},
      {"line positions and same-line conditions by name",
       OneRule(R("Other", ";", "None", 0).Position("Sideways").Same("Maybe")),
       {"15: Line Position \"lp_Sideways\" names no line position",
        "16: Same Line \"sl_Maybe\" names no same-line condition"}},
      {"exits up to a section need one", OneRule(R("Other", ";", "Exit_Through_Section", 0)),
       {"12: ra_Exit_Through_Section needs a section in Rule Block"}},
      {"Dispatch Again on an action that is no section action", OneRule(R("Other", ";", "Space_After", 1).Again()),
       {"15: Warning - Dispatch Again does nothing on ra_Space_After: only section actions dispatch again"}},
      {"Before Comments on an action that puts no marker before", OneRule(R("Other", ";", "Line_After", 1).BeforeComments()),
       {"15: Warning - Before Comments does nothing on ra_Line_After: it puts no marker before the token"}},
      {"ra_Case's parm", OneRule(R("Name_Or_Label", "x", "Case", 4)),
       {"13: Rule Action Parm 4: ra_Case takes 0 (the list), 1 (as written), 2 (upper case) or 3 (lower case)"}},
      {"the layout limit", OneRule(R("Other", ";", "Join_Before", 70000)),
       {"13: Rule Action Parm 70000 is beyond the layout limit of 65536"}},
      {"the rule language", RuleText({{"Global", 2, {}}}, {}, 3), {"16: Rule Language \"3\" is neither 1 nor 2"}},
  };
  // Whole vectors are compared, so an extra, a missing or a reordered problem fails the case.
  // Warnings are expected in the same list as errors, marked only by their "Warning - " text.
  for (const auto& c : cases) EXPECT_EQ(Problems(c.file), c.problems) << c.name;
}

}  // namespace
