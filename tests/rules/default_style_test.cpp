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

}  // namespace
