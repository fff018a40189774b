// The second edition's fields in the rule set and the rule file: read, kept for the driver,
// copied, written only when set, and the first edition's files written exactly as before.
#include <gtest/gtest.h>

#include "RuleSetTest.h"
#include "rules/RuleFileCheck.h"

namespace {

using SecondEditionFile = RuleSetTest;

// Reads the worked example, checks what its two global rules hold, then saves it and requires the
// same bytes back. Reading and writing must therefore agree on every field and on the order of
// lines.
TEST_F(SecondEditionFile, TheWorkedExampleReadsAndWritesBackByteForByte) {
  TempFolder folder;
  folder.Write("second.tvx", DataFile("second-edition.tvx"));
  auto ruleSet = NewRuleSet();
  ASSERT_TRUE(ruleSet->Open(PathIn(folder, "second.tvx")));
  EXPECT_TRUE(ruleSet->SecondEdition());

  const tBeautifierRule& minus = ruleSet->GlobalSection().Rules->GetRule(0);
  EXPECT_TRUE(minus.HasConditions());
  EXPECT_EQ(minus.PreviousTypeWanted(), et_Maths_Symbol);
  // The previous-value list is negated, so it holds any value except those listed: ":=" passes and
  // ")" does not.
  EXPECT_TRUE(minus.PreviousValues().Negated());
  EXPECT_FALSE(minus.PreviousValues().Holds(u")"));
  EXPECT_TRUE(minus.PreviousValues().Holds(u":="));
  EXPECT_EQ(minus.NextTypeWanted(), et_Name_Or_Label);
  EXPECT_TRUE(minus.NextValues().Holds(u"x"));
  EXPECT_EQ(minus.GetLinePosition(), lp_Not_Last);
  EXPECT_EQ(minus.GetSameLine(), sl_Both);
  EXPECT_FALSE(minus.GetDispatchAgain());

  // The second rule has no conditions but carries the section exit, its target section and both
  // new flags.
  const tBeautifierRule& end = ruleSet->GlobalSection().Rules->GetRule(1);
  EXPECT_FALSE(end.HasConditions());
  EXPECT_EQ(end.GetAction(), ra_Exit_Through_Section);
  EXPECT_EQ(end.GetSectionName(), u"Block");
  EXPECT_TRUE(end.GetDispatchAgain());
  EXPECT_TRUE(end.GetBeforeComments());

  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), DataFile("second-edition.tvx"));
}

// Every rule file written before the second edition is written back unchanged, and so is the
// shipped style, which uses a few of its fields.
TEST_F(SecondEditionFile, FirstEditionFilesAreWrittenExactlyAsBefore) {
  // Paths are relative to the source tree named by TALVEX_SOURCE_DIR. Each file is rebuilt through
  // CanonicalRuleFile and joined with "\r\n" endings, and the result must match the raw bytes on
  // disk, so line endings count too.
  for (const char* file : {"rules/default/TalvexBeautifier.tvx", "bench/bench-rules.tvx",
                           "tests/rules/data/two-sections.tvx", "tests/rules/data/fresh.tvx"}) {
    const String path = FromUtf8(std::string(TALVEX_SOURCE_DIR) + "/" + file);
    std::string written;
    for (const String& line : CanonicalRuleFile(path)) written += ToUtf8(line) + "\r\n";
    EXPECT_EQ(written, textfile::ReadBytes(path)) << file;
  }
}

// Each field goes back to writing no line when it is set to its initial value again.
TEST_F(SecondEditionFile, FieldsAreWrittenOnlyWhileSet) {
  auto ruleSet = NewRuleSet();
  // A rule with none of the second-edition fields set. Its written lines in plain are the baseline
  // for every case below.
  tBeautifierRule& rule = AddRule(ruleSet->GlobalSection(), et_Other, u";", ra_Line_After, 1);
  const StringList plain = WrittenLines(rule);
  const struct {
    tZolBaseProperty* field;
    const char16_t* set;
    const char16_t* unset;
    const char16_t* line;
  } cases[] = {
      {rule.PreviousType, u"et_Other", u"et_None", u"Previous Type = et_Other"},
      {rule.PreviousValue, u"begin", u"", u"Previous Value = begin"},
      {rule.NextType, u"et_Quoted_String", u"et_None", u"Next Type = et_Quoted_String"},
      {rule.NextValue, u"not end", u"", u"Next Value = not end"},
      {rule.LinePosition, u"lp_First", u"lp_Any", u"Line Position = lp_First"},
      {rule.SameLine, u"sl_Not_Next", u"sl_Any", u"Same Line = sl_Not_Next"},
      {rule.DispatchAgain, u"TRUE", u"FALSE", u"Dispatch Again = TRUE"},
      {rule.BeforeComments, u"TRUE", u"FALSE", u"Before Comments = TRUE"},
  };
  for (const auto& c : cases) {
    c.field->SetValue(c.set);
    StringList expected = plain;
    // A set field adds one indented line just before the rule's last written line, after all the
    // lines that were already there.
    expected.insert(expected.end() - 1, String(u"  ") + c.line);
    EXPECT_EQ(WrittenLines(rule), expected) << ToUtf8(c.line);
    // Going back to the initial value must remove the line altogether, not write the initial value
    // out.
    c.field->SetValue(c.unset);
    EXPECT_EQ(WrittenLines(rule), plain) << ToUtf8(c.line);
  }
  // With all eight fields back at their initial values, the rule has no conditions again, so
  // HasConditions follows the current values and not whether a field was ever set.
  EXPECT_FALSE(rule.HasConditions());
}

TEST_F(SecondEditionFile, TheRuleLanguageLineFollowsTheComments) {
  auto ruleSet = NewRuleSet();
  const StringList first = WrittenLines(*ruleSet);
  EXPECT_FALSE(ruleSet->SecondEdition());
  // The value 2 makes the set second edition. Setting 1 again further down writes exactly the
  // first-edition lines, so 1 acts as the unset value.
  ruleSet->RuleLanguage->SetAsInteger(2);
  EXPECT_TRUE(ruleSet->SecondEdition());
  StringList second = first;
  // The new line goes just before the last written line, after the set's comment lines.
  second.insert(second.end() - 1, u"  Rule Language = 2");
  EXPECT_EQ(WrittenLines(*ruleSet), second);
  ruleSet->RuleLanguage->SetAsInteger(1);
  EXPECT_EQ(WrittenLines(*ruleSet), first);
}

TEST_F(SecondEditionFile, CopyingARuleCopiesItsConditionsAndFlags) {
  auto ruleSet = NewRuleSet();
  tBeautifierRuleBlock& block = AddSection(*ruleSet, u"Block");
  tBeautifierRule& rule = AddRule(ruleSet->GlobalSection(), et_Name_Or_Label, u"else", ra_Exit_Through_Section, 0, u"Block");
  rule.PreviousType->SetValue(u"et_Name_Or_Label");
  rule.PreviousValue->SetValue(u"end");
  rule.NextType->SetValue(u"et_Other");
  rule.NextValue->SetValue(u"not ;");
  rule.LinePosition->SetValue(u"lp_Last");
  rule.SameLine->SetValue(u"sl_Previous");
  rule.DispatchAgain->SetAsBoolean(true);
  rule.BeforeComments->SetAsBoolean(true);

  // Inserts the copy with -1 into the Block section, a different rule list from the original's. It
  // comes back const, so it is cast to pass it to WrittenLines.
  const tBeautifierRule& copy = block.Rules->InsertCopy(rule, -1);
  StringList original = WrittenLines(rule);
  StringList copied = WrittenLines(const_cast<tBeautifierRule&>(copy));
  original.erase(original.begin());  // the headers name the items' places
  copied.erase(copied.begin());
  // Every field line of the copy must match the original, including the negated "not ;" value and
  // both flags.
  EXPECT_EQ(copied, original);
  EXPECT_TRUE(copy.HasConditions());
  EXPECT_TRUE(copy.NextValues().Negated());
  EXPECT_EQ(copy.GetLinePosition(), lp_Last);
  EXPECT_TRUE(copy.GetDispatchAgain());
  EXPECT_TRUE(copy.GetBeforeComments());
}

TEST_F(SecondEditionFile, TheActionTableNamesTheNewActionsByTheirNumbers) {
  const tZolEnumType& actions = tZolEnumType::Of<tRuleActionType>();
  // A high of 25 means action values 0 through 25. Each name is pinned to its number, so inserting
  // or reordering values in tRuleActionType makes this test fail.
  EXPECT_EQ(actions.High(), 25);
  EXPECT_EQ(actions.Find(u"ra_Exit_While_Section"), 15);
  EXPECT_EQ(actions.Find(u"ra_Drop_Sections"), 19);
  EXPECT_EQ(actions.Find(u"ra_Align_After"), 20);
  EXPECT_EQ(actions.Find(u"ra_Break_Before"), 24);
  EXPECT_EQ(actions.Find(u"ra_case"), 25);
}

}  // namespace
