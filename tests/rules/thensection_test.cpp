// "Then Section": a section takes in the rules of another (with all that one takes in itself)
// after its own. The run, what traces and errors name, the file, and what the check reports (a
// missing section, a way through "Include Section" and "Then Section" that comes back).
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

std::vector<TestRule> BlockRules(std::vector<TestRule> more) {
  std::vector<TestRule> rules = {R("Name_Or_Label", "end", "Line_Before", 1, false),
                                 R("Name_Or_Label", "end", "Exit_Subsection", 0)};
  rules.insert(rules.end(), more.begin(), more.end());
  return rules;
}

TEST(ThenSection, TheRulesTakenInAfterComeAfterTheOwnOnes) {
  const struct {
    const char* name;
    std::vector<TestSection> sections;
    Lines input;
    Lines expected;
  } cases[] = {
      {"an own rule that stops keeps the rules taken in after from the token",
       {{"Global", 2, GlobalRules()},
        {"Tail", 0, {R("Maths_Symbol", "+", "Space_Before", 1)}},
        {"Block", 0, BlockRules({R("Maths_Symbol", "+", "Space_After", 1)}), "", "Tail"}},
       {"begin", "a+b;", "end;"},
       {"begin", "  a+ b;", "end;"}},
      {"the included rules, the own ones, the ones taken in after",
       {{"Global", 2, GlobalRules()},
        {"Context", 0, {R("Maths_Symbol", "+", "Space_Before", 1, false)}},
        {"Tail", 0, {R("Maths_Symbol", "+", "Space_Before", 3), R("Maths_Symbol", "-", "Space_Before", 4)}},
        {"Block", 0,
         BlockRules({R("Maths_Symbol", "+", "Space_Before", 2, false), R("Maths_Symbol", "-", "Space_Before", 2)}),
         "Context", "Tail"}},
       {"begin", "a+b-c;", "end;"},
       {"begin", "  a   +b  -c;", "end;"}},
      {"the section taken in after brings what it takes in before and after its own",
       {{"Global", 2, GlobalRules()},
        {"Pre", 0, {R("Maths_Symbol", "+", "Space_Before", 2, false)}},
        {"Last", 0, {R("Maths_Symbol", "+", "Space_Before", 5), R("Maths_Symbol", "-", "Space_Before", 4)}},
        {"Tail", 0, {R("Maths_Symbol", "+", "Space_Before", 3)}, "Pre", "Last"},
        {"Block", 0, BlockRules({R("Maths_Symbol", "+", "Space_Before", 1, false)}), "", "Tail"}},
       {"begin", "a+b-c;", "end;"},
       {"begin", "  a   +b    -c;", "end;"}},
      {"a rule taken in after counts its indent in the taking section's unit",
       {{"Global", 2, GlobalRules()},
        {"Tail", 8, {R("Name_Or_Label", "x", "Change_Indent_Before", 1, false)}},
        {"Block", 4, BlockRules({}), "", "Tail"}},
       {"begin", "x;", "y;", "end;"},
       {"begin", "      x;", "      y;", "end;"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ruleSet = LoadRuleSet(RuleText(c.sections));
    ExpectFormatsStably(*ruleSet, c.input, c.expected);
  }
}

// A user finds a rule that acted, or failed, where it is written, not where it was taken in.
TEST(ThenSection, TracesAndErrorsNameTheSectionARuleIsWrittenIn) {
  auto ruleSet = LoadRuleSet(RuleText(
      {{"Global", 2, GlobalRules()},
       {"Tail", 0, {R("Open_Bracket", "(", "Space_After", 1), R("Name_Or_Label", "x", "Change_Indent_Before", 40000)}},
       {"Block", 0, BlockRules({R("Open_Bracket", "(", "None", 0, false)}), "", "Tail"}}));
  EXPECT_EQ(RulesThatActed(*ruleSet, {"begin", "f(a);", "end;"}),
            (Lines{"begin Global 1", "begin Global 2", "begin Global 3", "( Block 3", "( Tail 1",
                   "; Global 4", "end Block 1", "end Block 2", "; Global 4"}));

  ruleSet->GetSection(1).SetUnitIndent(8);  // changed in memory: errors name section and position
  try {
    Format(*ruleSet, {"begin", "x;", "end;"});
    ADD_FAILURE() << "no error";
  } catch (const TalvexError& e) {
    EXPECT_EQ(ToUtf8(e.Message()),
              "section \"Tail\", rule 2: the indent reached 80002 columns, beyond the limit of 65536");
  }
}

// A way back through either reference ends where it would come back, so that the editor's runs
// end on a rule set that the check refuses.
TEST(ThenSection, ATableOfAWayThatComesBackEndsIt) {
  auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, GlobalRules()},
                                       {"Block", 0, BlockRules({}), "", "Tail"},
                                       {"Tail", 0, {R("Maths_Symbol", "+", "Space_Before", 1)}, "Block"}}));
  const tRuleTable table(*ruleSet);
  const tTableSection& block = table.GetSection(1);
  EXPECT_EQ(block.Then(), &table.GetSection(2));
  EXPECT_EQ(block.Included(), nullptr);
  const std::vector<tRuleEntry>& symbols = block.ByType(et_Maths_Symbol).all;
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].second, 3);  // after Block's two own rules; Tail's Block is left out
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

// Sections A, B and C have no rules. With one reference each, their references are at lines 14,
// 22 and 30; a second reference of A is at line 15 and moves those after it one line down.
TEST(ThenSection, TheCheckReportsMissingSectionsAndWaysThatComeBack) {
  const auto file = [](std::vector<TestSection> abc) {
    std::vector<TestSection> sections = {{"Global", 2, {}}};
    sections.insert(sections.end(), abc.begin(), abc.end());
    return RuleText(sections);
  };
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> problems;
  } cases[] = {
      {"one section both included and taken in after",
       file({{"A", 0, {}, "C", "C"}, {"B", 0, {}, "", "A"}, {"C", 0, {}, "", "Global"}}), {}},
      {"a section taken in after its own rules", file({{"A", 0, {}, "", "A"}, {"B", 0, {}}, {"C", 0, {}}}),
       {"14: Then Section \"Item( 1 )\": section \"A\" takes itself in"}},
      {"a way through both references, told at each of its sections",
       file({{"A", 0, {}, "B"}, {"B", 0, {}, "", "C"}, {"C", 0, {}, "", "A"}}),
       {"14: Include Section \"Item( 2 )\": section \"A\" takes itself in through \"B\", \"C\"",
        "22: Then Section \"Item( 3 )\": section \"B\" takes itself in through \"C\", \"A\"",
        "30: Then Section \"Item( 1 )\": section \"C\" takes itself in through \"A\", \"B\""}},
      {"a way back through the second reference after the first",
       file({{"A", 0, {}, "C", "B"}, {"B", 0, {}, "A"}, {"C", 0, {}}}),
       {"15: Then Section \"Item( 2 )\": section \"A\" takes itself in through \"B\"",
        "23: Include Section \"Item( 1 )\": section \"B\" takes itself in through \"A\""}},
      {"a section that does not exist",
       [&] {
         std::string text = file({{"A", 0, {}, "", "B"}, {"B", 0, {}}, {"C", 0, {}}});
         text.replace(text.find("Then Section = Item( 2 )"), 24, "Then Section = Item( 9 )");
         return text;
       }(),
       {"14: Then Section \"Item( 9 )\" names no section"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Problems(c.file), c.problems) << c.name;
}

using ThenSectionFile = RuleSetTest;

// Read and written back byte for byte, right after "Include Section"; the reference follows its
// section when items move, and goes (with its line) when it is unset or its section is deleted.
TEST_F(ThenSectionFile, WrittenOnlyWhileSetAfterTheIncludedSection) {
  const std::string text =
      RuleText({{"Global", 2, {}}, {"Tail", 0, {}}, {"A", 0, {}, "Global", "Tail"}, {"B", 0, {}, "", "A"}});
  ASSERT_LT(text.find("Include Section = Item( 0 )\r\n      Then Section = Item( 1 )\r\n"), text.size());
  TempFolder folder;
  folder.Write("rules.tvx", text);
  auto ruleSet = NewRuleSet();
  ASSERT_TRUE(ruleSet->Open(PathIn(folder, "rules.tvx")));
  const tBeautifierRuleBlock& b = ruleSet->GetSection(3);
  EXPECT_EQ(b.ThenSectionTarget(), &ruleSet->GetSection(2));
  EXPECT_EQ(b.TakenIn(), (std::vector<const tBeautifierRuleBlock*>{&ruleSet->GetSection(2), &ruleSet->GetSection(0),
                                                                   &ruleSet->GetSection(1)}));
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), text);

  ruleSet->RuleBlocks->DeleteItem(1);  // Tail: A now takes in none after its rules
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), RuleText({{"Global", 2, {}}, {"A", 0, {}, "Global"}, {"B", 0, {}, "", "A"}}));

  ruleSet->GetSection(2).SetThenSection(nullptr);
  ruleSet->GetSection(1).SetThenSection(&ruleSet->GetSection(0));
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), RuleText({{"Global", 2, {}}, {"A", 0, {}, "Global", "Global"}, {"B", 0, {}}}));
}

}  // namespace
