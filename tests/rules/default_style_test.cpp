// The shipped default style on whole files: each case NAME.EXT in data/default-style formats to
// NAME.expected.EXT byte for byte, and formatting that again changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/TextFile.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

namespace {

std::string Format(tBeautifierFile& ruleSet, const std::string& bytes) {
  StringList lines = textfile::SplitLines(textfile::DecodeBytes(bytes));
  BeautifyLines(ruleSet, lines, lines);
  return textfile::EncodeLines(lines);
}

TEST(DefaultStyle, FormatsTheWholeFileCases) {
  auto ruleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
  ruleSet->Open(FromUtf8(TALVEX_SOURCE_DIR "/rules/default/TalvexBeautifier.tvx"));
  ASSERT_GT(ruleSet->RuleBlocks->SectionCount(), 1) << "the default style did not load";
  const std::filesystem::path folder = std::string(TALVEX_TEST_DATA) + "/default-style";
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::filesystem::path input = entry.path();
    const std::string stem = input.stem().string();
    if (input.extension() == ".md" || stem.find(".expected") != std::string::npos) continue;
    const std::filesystem::path expectedPath = folder / (stem + ".expected" + input.extension().string());
    const std::string expected = textfile::ReadBytes(FromUtf8(expectedPath.string()));
    const std::string output = Format(*ruleSet, textfile::ReadBytes(FromUtf8(input.string())));
    EXPECT_EQ(output, expected) << input.filename();
    EXPECT_EQ(Format(*ruleSet, expected), expected) << expectedPath.filename() << " is not stable";
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

// What the shipped style does with the mechanisms of the second edition of the rule language.
TEST(DefaultStyle, FormatsTheFragmentsOfTheSecondEdition) {
  auto ruleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
  ruleSet->Open(FromUtf8(TALVEX_SOURCE_DIR "/rules/default/TalvexBeautifier.tvx"));
  const struct {
    const char* name;
    const char* input;
    const char* expected;
  } cases[] = {
      {"each {$ifdef} branch opens its block from the same nesting; after {$endif} that of the last",
       "procedure P;\nbegin\n{$ifdef X}\nif a then begin\n{$else}\nif b then begin\n{$endif}\nc;\nend;\nd;\nend;\n",
       "procedure P;\nbegin\n  {$ifdef X}\n  if a then\n  begin\n  {$else}\n  if b then\n  begin\n    {$endif}\n    c;\n"
       "  end;\n  d;\nend;\n"},
      {"a statement whose branches differ",
       "procedure P;\nbegin\nif a then\n{$IFDEF X}\nb\n{$ELSE}\nc\n{$ENDIF}\n;\nd;\nend;\n",
       "procedure P;\nbegin\n  if a then\n    {$IFDEF X}\n    b\n    {$ELSE}\n    c\n  {$ENDIF}\n  ;\n  d;\nend;\n"},
      {"comments between the statements and end take the indent of end",
       "procedure P;\nbegin\n  x := 1; // trailing\n  { closing }\nend;\n",
       "procedure P;\nbegin\n  x := 1; // trailing\n{ closing }\nend;\n"},
      {"runs of blank lines are cut to two", "const\n  A = 1;\n\n\n\n\n  B = 2;\n",
       "const\n  A = 1;\n\n\n  B = 2;\n"},
  };
  for (const auto& c : cases) {
    std::string expected;  // the lines come back with the writer's line ends
    for (const char* p = c.expected; *p; ++p) expected += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    EXPECT_EQ(Format(*ruleSet, c.input), expected) << c.name;
    EXPECT_EQ(Format(*ruleSet, expected), expected) << c.name << ": not stable";
  }
}

}  // namespace
