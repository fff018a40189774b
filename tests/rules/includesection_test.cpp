// "Include Section": a section takes in the rules of another (and of the one that one includes)
// ahead of its own. The run, what traces and errors name, the file, and what the check reports
// (a missing section, a chain that comes back, an indent counted in an including section's unit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleSetTest.h"
#include "platform/Error.h"
#include "rules/RuleFileCheck.h"
#include "rules/RuleTable.h"
#include "tests/rules/FormatLines.h"
#include "tests/rules/RuleText.h"

namespace {

using R = TestRule;

// "begin" enters Block one unit deeper; "end" leaves it; ";" ends a line.
std::vector<TestRule> GlobalRules() {
  return {R("Name_Or_Label", "begin", "Enter_Subsection", 0, false, "Block"),
          R("Name_Or_Label", "begin", "Change_Indent_After", 1, false), R("Name_Or_Label", "begin", "Line_After", 1),
          R("Other", ";", "Line_After", 1)};
}

std::vector<TestRule> EndRules() {
  return {R("Name_Or_Label", "end", "Line_Before", 1, false), R("Name_Or_Label", "end", "Exit_Subsection", 0)};
}

TEST(IncludeSection, TheIncludedRulesComeFirstInTheIncludingSection) {
  const struct {
    const char* name;
    std::vector<TestSection> sections;
    Lines input;
    Lines expected;
  } cases[] = {
      {"an included rule that stops keeps the own rules from the token",
       {{"Global", 2, GlobalRules()},
        {"Context", 0, {R("Maths_Symbol", "+", "Space_Before", 1)}},
        {"Block", 0, {EndRules()[0], EndRules()[1], R("Maths_Symbol", "+", "Space_After", 1)}, "Context"}},
       {"a+b;", "begin", "a+b;", "end;"},
       {"a+b;", "begin", "  a +b;", "end;"}},
      {"a chain: the farthest section's rules first, the own ones last",
       {{"Global", 2, GlobalRules()},
        {"Context", 0, {R("Maths_Symbol", "+", "Space_Before", 1, false)}},
        {"More", 0, {R("Maths_Symbol", "+", "Space_Before", 2, false), R("Maths_Symbol", "-", "Space_Before", 2)},
         "Context"},
        {"Block", 0, {EndRules()[0], EndRules()[1], R("Maths_Symbol", "+", "Space_Before", 3, false)}, "More"}},
       {"begin", "a+b-c;", "end;"},
       {"begin", "  a   +b  -c;", "end;"}},
      {"an included rule's indent counts in the including section's unit",
       {{"Global", 2, GlobalRules()},
        {"Context", 8, {R("Name_Or_Label", "x", "Change_Indent_Before", 1, false)}},
        {"Block", 4, EndRules(), "Context"}},
       {"begin", "x;", "y;", "end;"},
       {"begin", "      x;", "      y;", "end;"}},
      {"section actions of an included rule name their sections as ever",
       {{"Global", 2, GlobalRules()},
        {"Context", 0, {R("Name_Or_Label", "end", "Line_Before", 1, false),
                        R("Name_Or_Label", "end", "Exit_Through_Section", 0, true, "Block")}},
        {"Inner", 0, {}, "Context"},
        {"Block", 0, {R("Name_Or_Label", "if", "Enter_Subsection", 0, false, "Inner")}, "Context"}},
       {"begin", "if a;", "end;", "z;"},
       {"begin", "  if a;", "end;", "z;"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ruleSet = LoadRuleSet(RuleText(c.sections));
    ExpectFormatsStably(*ruleSet, c.input, c.expected);
  }
}

// A user finds a rule that acted, or failed, where it is written, not where it was taken in.
TEST(IncludeSection, TracesAndErrorsNameTheSectionARuleIsWrittenIn) {
  TempFolder folder;
  folder.Write("rules.tvx", RuleText({{"Global", 2, GlobalRules()},
                                      {"Context", 0, {R("Open_Bracket", "(", "None", 0, false),
                                                      R("Name_Or_Label", "x", "Change_Indent_Before", 40000)}},
                                      {"Block", 0, {EndRules()[0], EndRules()[1], R("Open_Bracket", "(", "Space_After", 1)},
                                       "Context"}}));
  auto ruleSet = NewRuleSet();
  ASSERT_TRUE(ruleSet->Open(PathIn(folder, "rules.tvx")));

  EXPECT_EQ(RulesThatActed(*ruleSet, {"begin", "f(a);", "end;"}),
            (Lines{"begin Global 1", "begin Global 2", "begin Global 3", "( Context 1", "( Block 3",
                   "; Global 4", "end Block 1", "end Block 2", "; Global 4"}));

  // The rule's line in its file while the rule set is as read; else its section and position.
  const auto error = [&ruleSet] {
    try {
      Format(*ruleSet, {"begin", "x;", "end;"});
    } catch (const TalvexError& e) {
      return ToUtf8(e.Message());
    }
    return std::string("no error");
  };
  const std::string reached = ": the indent reached 80002 columns, beyond the limit of 65536";
  EXPECT_EQ(error(), ToUtf8(PathIn(folder, "rules.tvx")) + ":52" + reached);
  ruleSet->GetSection(1).SetUnitIndent(8);  // not the unit the rule counts in when Block takes it in
  EXPECT_EQ(error(), "section \"Context\", rule 2" + reached);
}

// The table follows a chain up to the section where it would come back, so that the editor's
// runs end on a rule set that the check refuses.
TEST(IncludeSection, ATableOfAChainThatComesBackEndsIt) {
  auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, GlobalRules()},
                                       {"Block", 0, {EndRules()[0], EndRules()[1]}, "Context"},
                                       {"Context", 0, {R("Maths_Symbol", "+", "Space_Before", 1)}, "Block"}}));
  const tRuleTable table(*ruleSet);
  const tTableSection& block = table.GetSection(1);
  EXPECT_EQ(block.Included(), &table.GetSection(2));
  const std::vector<tRuleEntry>& names = block.ByType(et_Name_Or_Label).all;
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].second, 2);  // after the one rule of Context
  EXPECT_EQ(names[0].first->Position(), 1);
  EXPECT_EQ(Format(*ruleSet, {"begin", "a+b;", "end;"}), (Lines{"begin", "  a +b;", "end;"}));
}

std::vector<std::string> Problems(const std::string& ruleFile) {
  TempFolder folder;
  folder.Write("rules.tvx", ruleFile);
  const tRuleFileLoad load = LoadRuleFile(PathIn(folder, "rules.tvx"));
  std::vector<std::string> problems;
  for (const tRuleFileProblem& p : load.Problems) problems.push_back(std::to_string(p.Line) + ": " + ToUtf8(p.Message));
  EXPECT_EQ(load.Loaded(), problems.empty());
  return problems;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Sections 1 to 3 have no rules: the "Include Section" lines of sections 1, 2 and 3 are lines 14,
// 22 and 30.
TEST(IncludeSection, TheCheckReportsMissingSectionsAndChainsThatComeBack) {
  const auto file = [](const char* a, const char* b, const char* c) {
    return RuleText({{"Global", 2, {}}, {"A", 0, {}, a}, {"B", 0, {}, b}, {"C", 0, {}, c}});
  };
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> problems;
  } cases[] = {
      {"a chain", file("B", "C", "Global"), {}},
      {"sections that include one section", file("C", "C", ""), {}},
      {"a section that includes itself", file("A", "", ""),
       {"14: Include Section \"Item( 1 )\": section \"A\" includes itself"}},
      {"a chain that comes back, told at each of its sections", file("B", "C", "A"),
       {"14: Include Section \"Item( 2 )\": section \"A\" includes itself through \"B\", \"C\"",
        "22: Include Section \"Item( 3 )\": section \"B\" includes itself through \"C\", \"A\"",
        "30: Include Section \"Item( 1 )\": section \"C\" includes itself through \"A\", \"B\""}},
      {"a section that leads into a chain that comes back is not told", file("B", "C", "B"),
       {"22: Include Section \"Item( 3 )\": section \"B\" includes itself through \"C\"",
        "30: Include Section \"Item( 2 )\": section \"C\" includes itself through \"B\""}},
      {"an indent that a section taking the rule in counts beyond the layout limit",
       RuleText({{"Global", 2, {}},
                 {"Context", 0, {R("Name_Or_Label", "x", "Change_Indent_Before", 40)}},
                 {"Block", 2000, {}, "Context"}}),
       {"20: Rule Action Parm 40 times the Unit Indent 2000 of section \"Block\", which includes it, is 80000 "
        "columns, beyond the layout limit of 65536"}},
      {"a section that does not exist",
       Replace(file("B", "", ""), "Include Section = Item( 2 )", "Include Section = Item( 9 )"),
       {"14: Include Section \"Item( 9 )\" names no section"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Problems(c.file), c.problems) << c.name;
}

using IncludeSectionFile = RuleSetTest;

// Read and written back byte for byte; the reference follows its section when items move, and
// goes (with its line) when it is unset or its section is deleted.
TEST_F(IncludeSectionFile, WrittenOnlyWhileSetAndFollowingItsSection) {
  const std::string text = RuleText({{"Global", 2, {}}, {"Context", 0, {}}, {"A", 0, {}, "Context"}, {"B", 0, {}, "A"}});
  TempFolder folder;
  folder.Write("rules.tvx", text);
  auto ruleSet = NewRuleSet();
  ASSERT_TRUE(ruleSet->Open(PathIn(folder, "rules.tvx")));
  tBeautifierRuleBlock& b = ruleSet->GetSection(3);
  EXPECT_EQ(b.IncludedSection(), &ruleSet->GetSection(2));
  EXPECT_EQ(b.IncludeChain(), (std::vector<const tBeautifierRuleBlock*>{&ruleSet->GetSection(2), &ruleSet->GetSection(1)}));
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), text);

  ruleSet->RuleBlocks->DeleteItem(1);  // Context: A now includes none
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), RuleText({{"Global", 2, {}}, {"A", 0, {}}, {"B", 0, {}, "A"}}));

  ruleSet->GetSection(2).SetIncludedSection(nullptr);
  ruleSet->GetSection(1).SetIncludedSection(&ruleSet->GetSection(0));
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), RuleText({{"Global", 2, {}}, {"A", 0, {}, "Global"}, {"B", 0, {}}}));
}

}  // namespace
