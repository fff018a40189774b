// The rule file and the configuration file: the worked examples read and written back byte for
// byte, the configuration's defaults and rule file lookup, and damaged rule files.
#include <gtest/gtest.h>

#include "RuleSetTest.h"
#include "platform/Paths.h"

namespace {

using RuleFile = RuleSetTest;
using ConfigurationFile = RuleSetTest;

// Reads the two-section example and checks the model it builds. It then saves under another name
// and expects the very same bytes, CR LF line ends included.
TEST_F(RuleFile, TheWorkedExampleReadsAndWritesBackByteForByte) {
  TempFolder folder;
  folder.Write("example.tvx", DataFile("two-sections.tvx"));
  auto ruleSet = NewRuleSet();
  ASSERT_TRUE(ruleSet->Open(PathIn(folder, "example.tvx")));

  // Section 0 is always the global section, so the example's second section, Body, sits at index
  // 1.
  ASSERT_EQ(ruleSet->RuleBlocks->SectionCount(), 2);
  tBeautifierRuleBlock& body = ruleSet->GetSection(1);
  EXPECT_EQ(body.GetName(), u"Body");
  EXPECT_EQ(body.GetUnitIndent(), 0);
  ASSERT_EQ(ruleSet->GlobalSection().Rules->RuleCount(), 1);
  // The example's only rule belongs to the global section; Body holds none.
  const tBeautifierRule& rule = ruleSet->GlobalSection().Rules->GetRule(0);
  EXPECT_EQ(rule.GetRuleType(), et_Name_Or_Label);
  EXPECT_TRUE(rule.Matches(u"Begin"));
  EXPECT_EQ(rule.GetAction(), ra_Enter_Subsection);
  // The rule's block holds a pointer to the Body section object itself, and GetSectionName answers
  // through that pointer.
  EXPECT_EQ(rule.RuleBlock->Target(), &body);
  EXPECT_EQ(rule.GetSectionName(), u"Body");
  EXPECT_EQ(ruleSet->GlobalSection().RuleTypes(), 1u << et_Name_Or_Label);  // recorded while reading
  // Body has no rules, so no type bit is set in its mask.
  EXPECT_EQ(body.RuleTypes(), 0);
  EXPECT_EQ(ruleSet->Capitalisation->GetLines(), (StringList{u"Begin", u"WriteLn"}));
  // A file just read counts as unmodified.
  EXPECT_FALSE(ruleSet->Modified());

  // SaveAs writes the model as it now stands, so the byte comparison below checks reading and
  // writing together.
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  EXPECT_EQ(folder.Read("saved.tvx"), DataFile("two-sections.tvx"));
}

// Builds the two models in memory and compares only the writer's lines with the examples, without
// reading any file first.
TEST_F(RuleFile, TheWriterProducesTheExamplesFromTheModel) {
  auto fresh = NewRuleSet();
  // A new rule set, holding just the global section, writes exactly the fresh example.
  EXPECT_EQ(textfile::EncodeLines(WrittenLines(*fresh)), DataFile("fresh.tvx"));

  auto ruleSet = NewRuleSet();
  AddSection(*ruleSet, u"Body");
  // The rule enters Body, which AddSection made just above, so the name resolves to that section.
  AddRule(ruleSet->GlobalSection(), et_Name_Or_Label, u"begin", ra_Enter_Subsection, 0, u"Body");
  ruleSet->Capitalisation->SetLines({u"Begin", u"WriteLn"});
  EXPECT_EQ(textfile::EncodeLines(WrittenLines(*ruleSet)), DataFile("two-sections.tvx"));
  // The edits made through the helpers above leave the set unmodified.
  EXPECT_FALSE(ruleSet->Modified());

  // Read back, the fresh file gives the initial rule set again.
  TempFolder folder;
  folder.Write("fresh.tvx", DataFile("fresh.tvx"));
  // Opening into a rule set that already holds two sections replaces its content. Written back, it
  // gives the fresh example again, with no trace of Body.
  ruleSet->Open(PathIn(folder, "fresh.tvx"));
  EXPECT_EQ(textfile::EncodeLines(WrittenLines(*ruleSet)), DataFile("fresh.tvx"));
}

TEST_F(RuleFile, ARuleBlockNamingAMissingSectionHasNoTargetAndIsNotWrittenAgain) {
  TempFolder folder;
  std::string text = DataFile("two-sections.tvx");
  // The searched text ends with the next line's "End Object", so it finds the rule's Rule Block
  // reference and not the "Object Item( 1 )" header of the Body section. Only the 9 characters of
  // "Item( 1 )" are replaced, giving a number that no section has.
  text.replace(text.find("Item( 1 )\r\n        End Object"), 9, "Item( 5 )");
  folder.Write("rules.tvx", text);
  auto ruleSet = NewRuleSet();
  ruleSet->Open(PathIn(folder, "rules.tvx"));
  const tBeautifierRule& rule = ruleSet->GlobalSection().Rules->GetRule(0);
  // The unresolved reference keeps the text it was read with.
  EXPECT_EQ(rule.RuleBlock->GetValue(), u"Item( 5 )");
  EXPECT_EQ(rule.RuleBlock->Target(), nullptr);
  // With no target, the section name is empty rather than the referenced text.
  EXPECT_EQ(rule.GetSectionName(), u"");
  // A rule with no target gets no Rule Block line at all when written.
  for (const String& line : WrittenLines(*ruleSet)) EXPECT_EQ(line.find(u"Rule Block ="), String::npos);
}

// Lines inside the section array or a rule list that name no item are dropped, and items read
// beyond a "Max" line are kept: the arrays hold exactly their sections and rules, numbered by
// position when written.
TEST_F(RuleFile, DamagedArraysHoldOnlyTheirItems) {
  TempFolder folder;
  folder.Write("damaged.tvx", CrLf("File Beautifier File\n"              // 1
                                   "  ObjectArray Rule Blocks\n"         // 2
                                   "    Max = 0\n"                       // 3
                                   "    Object Item( 0 )\n"              // 4
                                   "      Name = Global\n"               // 5
                                   "      ObjectArray Rules\n"           // 6
                                   "        Max = 0\n"                   // 7
                                   "        Object Item( 0 )\n"          // 8
                                   "          Rule Type = et_Other\n"    // 9
                                   "          Rule Block = Item( 3 )\n"  // 10
                                   "        End Object\n"                // 11
                                   "        Stray = 1\n"                 // 12
                                   "        Memo Item( 2 )\n"            // 13
                                   "        End Memo\n"                  // 14
                                   "        Object Item( 4 )\n"          // 15
                                   "          Rule Type = et_NewLine\n"  // 16
                                   "        End Object\n"                // 17
                                   "      End ObjectArray\n"             // 18
                                   "    End Object\n"                    // 19
                                   "    Object Item( 3 )\n"              // 20
                                   "      Name = Late\n"                 // 21
                                   "    End Object\n"                    // 22
                                   "  End ObjectArray\n"                 // 23
                                   "End File\n"));
  auto ruleSet = NewRuleSet();
  tErrorList errors;
  ruleSet->SetErrors(&errors);
  // Errors go to the list set above; Open still builds the model from what it could read.
  ruleSet->Open(PathIn(folder, "damaged.tvx"));

  std::vector<std::pair<int, std::string>> reported;
  // Each error is kept as its line index and message, so the whole report is compared at once, in
  // order.
  for (const tError& e : errors) reported.emplace_back(e.LineIndex, ToUtf8(e.Message));
  const std::vector<std::pair<int, std::string>> expected = {
      {12, "Unexpected \"Stray\""},  // the reader's convention: the index of the next line
      {13, "Unexpected \"Memo Item( 2 )\""},
      {14, "Warning - items beyond Max. Will be counted"},
      {19, "Warning - items beyond Max. Will be counted"}};
  EXPECT_EQ(reported, expected);

  // Both sections are kept, although the array's Max allowed one.
  ASSERT_EQ(ruleSet->RuleBlocks->SectionCount(), 2);
  ASSERT_EQ(ruleSet->GlobalSection().Rules->RuleCount(), 2);
  // MaxIndex follows the two rules actually held, so it is 1, not the Max = 0 that was read.
  EXPECT_EQ(ruleSet->GlobalSection().Rules->MaxIndex(), 1);
  EXPECT_EQ(ruleSet->GlobalSection().Rules->GetRule(1).GetRuleType(), et_NewLine);
  // The rule named Item( 3 ), the number the second section was written under. It resolves to that
  // section, Late, which stands at position 1.
  EXPECT_EQ(ruleSet->GlobalSection().Rules->GetRule(0).GetSectionName(), u"Late");

  // Written by position; read again, the file is stable.
  ruleSet->SetErrors(nullptr);
  // Errors are detached first, so the later opens report into nothing.
  ruleSet->SaveAs(PathIn(folder, "saved.tvx"));
  const std::string saved = folder.Read("saved.tvx");
  // Late is written under its position, Item( 1 ), and the rule's reference is renumbered to match
  // it.
  EXPECT_NE(saved.find("    Object Item( 1 )\r\n      Name = Late"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Rule Block = Item( 1 )"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Stray"), std::string::npos) << saved;
  // Opening the saved file twice in a row must leave the same model as opening it once; the second
  // save must then match the first byte for byte.
  ruleSet->Open(PathIn(folder, "saved.tvx"));
  ruleSet->Open(PathIn(folder, "saved.tvx"));
  ruleSet->SaveAs(PathIn(folder, "again.tvx"));
  EXPECT_EQ(folder.Read("again.tvx"), saved);
}

// Reads a configuration whose named rule file does not exist, and checks that the configuration
// writes back unchanged.
TEST_F(ConfigurationFile, TheExampleReadsAndWritesBackByteForByte) {
  TempFolder folder;
  folder.Write("talvex.cfg", DataFile("example.cfg"));
  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(PathIn(folder, "talvex.cfg"));
  // The empty argument leaves the location given to MakeRoot in force, so talvex.cfg in the folder
  // is read.
  EXPECT_TRUE(cfg->Open(u""));
  EXPECT_EQ(cfg->RuleFile->GetValue(), u"C:\\Tools\\TalvexBeautifier.tvx");
  // Test File is a memo: its lines come back as a list, and the empty line in the middle is kept.
  EXPECT_EQ(cfg->TestFile->GetLines(), (StringList{u"unit Sample;", u"", u"interface"}));
  EXPECT_FALSE(cfg->Modified());
  ASSERT_NE(CurrentRuleSet(), nullptr);  // the named rule file does not exist: the initial set
  EXPECT_EQ(CurrentRuleSet()->RuleBlocks->SectionCount(), 1);

  cfg->SaveAs(PathIn(folder, "saved.cfg"));
  EXPECT_EQ(folder.Read("saved.cfg"), DataFile("example.cfg"));
}

// Constructing the configuration alone gives a current rule set with no file name and only the
// global section. No file is opened.
TEST_F(ConfigurationFile, ConstructingItMakesTheCurrentRuleSetWithoutReadingAnything) {
  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>();
  ASSERT_NE(CurrentRuleSet(), nullptr);
  EXPECT_EQ(CurrentRuleSet()->FileName(), u"");
  EXPECT_EQ(CurrentRuleSet()->RuleBlocks->SectionCount(), 1);
  EXPECT_EQ(cfg->Name(), u"Cfg");
  EXPECT_FALSE(cfg->Modified());
  // The program's path with ".cfg": this test program has no extension, so it is appended.
  EXPECT_EQ(cfg->Location(), paths::ProgramPath() + u".cfg");
}

// With no configuration file at the given location, the rule file name defaults to
// TalvexBeautifier.tvx beside it. This holds both when that file exists and when it does not.
TEST_F(ConfigurationFile, WithoutAFileTheDefaultRuleFileIsUsedAndTheConfigurationWillBeSaved) {
  for (const bool ruleFileExists : {true, false}) {
    // Drops the current rule set left by the previous pass, so each pass starts from none.
    SetCurrentRuleSet(nullptr);
    TempFolder folder;
    if (ruleFileExists) folder.Write("TalvexBeautifier.tvx", DataFile("two-sections.tvx"));
    const String ruleFile = PathIn(folder, "TalvexBeautifier.tvx");
    auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(PathIn(folder, "talvex.cfg"));
    EXPECT_TRUE(cfg->Open(u""));
    EXPECT_EQ(cfg->RuleFile->GetValue(), ruleFile);
    // Filling in the default name counts as a change, so the configuration is marked for saving.
    EXPECT_TRUE(cfg->Modified());
    EXPECT_EQ(CurrentRuleSet()->FileName(), ruleFile);
    // When the default file exists it is read, giving two sections; otherwise only the initial
    // set's single section remains.
    EXPECT_EQ(CurrentRuleSet()->RuleBlocks->SectionCount(), ruleFileExists ? 2 : 1);

    cfg->Save();
    // The saved configuration holds the full path of the rule file and an empty Test File memo.
    EXPECT_EQ(folder.Read("talvex.cfg"), CrLf("File Cfg\n  Rule File = " + ToUtf8(ruleFile) +
                                              "\n  Memo Test File\n  End Memo\nEnd File\n"));
  }
}

TEST_F(ConfigurationFile, ABareRuleFileNameIsFoundBesideTheConfiguration) {
  TempFolder folder;
  folder.Write("mine.tvx", DataFile("two-sections.tvx"));
  folder.Write("talvex.cfg", CrLf("File Cfg\n  Rule File = mine.tvx\n  Memo Test File\n  End Memo\nEnd File\n"));
  // The rule file exists only beside the configuration. Finding it there shows that a bare name is
  // looked up beside the configuration, not in the working folder.
  ASSERT_FALSE(paths::FileExists(u"mine.tvx"));  // not in the working folder
  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(PathIn(folder, "talvex.cfg"));
  cfg->Open(u"");
  EXPECT_EQ(CurrentRuleSet()->FileName(), PathIn(folder, "mine.tvx"));
  EXPECT_EQ(CurrentRuleSet()->RuleBlocks->SectionCount(), 2);
  EXPECT_EQ(cfg->RuleFile->GetValue(), u"mine.tvx");  // stored as the user gave it
  // Resolving the bare name to a full path is not a change.
  EXPECT_FALSE(cfg->Modified());
}

// As after any load: the global section's rules are cleared, not removed.
TEST_F(ConfigurationFile, AMissingRuleFileGivesTheInitialRuleSet) {
  TempFolder folder;
  folder.Write("mine.tvx", DataFile("two-sections.tvx"));
  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(PathIn(folder, "talvex.cfg"));
  // Setting the rule file name opens that file at once, as the section count after it shows.
  cfg->RuleFile->SetValue(PathIn(folder, "mine.tvx"));
  ASSERT_EQ(CurrentRuleSet()->RuleBlocks->SectionCount(), 2);

  // A name whose file is missing replaces the loaded rules with the initial set.
  cfg->RuleFile->SetValue(PathIn(folder, "missing.tvx"));
  EXPECT_EQ(CurrentRuleSet()->RuleBlocks->SectionCount(), 1);
  tBeautifierRuleBlock& global = CurrentRuleSet()->GlobalSection();
  EXPECT_EQ(global.GetName(), u"Global");
  EXPECT_EQ(global.GetUnitIndent(), 2);
  // The initial set's global section holds one rule with defaults.
  ASSERT_EQ(global.Rules->RuleCount(), 1);
  EXPECT_EQ(global.Rules->GetRule(0).GetRuleType(), et_None);
  EXPECT_EQ(global.Rules->GetRule(0).GetRuleValue(), u"");
  EXPECT_EQ(global.Rules->GetRule(0).RuleBlock->Target(), nullptr);
  EXPECT_TRUE(CurrentRuleSet()->Capitalisation->GetLines().empty());
}

TEST_F(ConfigurationFile, ARuleFileRefusedBeforeOpeningLeavesTheRuleSetAndKeepsTheName) {
  TempFolder folder;
  folder.Write("mine.tvx", DataFile("two-sections.tvx"));
  folder.Write("other.tvx", DataFile("two-sections.tvx"));
  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(PathIn(folder, "talvex.cfg"));
  cfg->RuleFile->SetValue(PathIn(folder, "mine.tvx"));
  CurrentRuleSet()->GlobalSection().SetUnitIndent(7);
  String asked;
  // The hook receives the path as resolved beside the configuration. Returning false refuses the
  // open.
  cfg->RuleFile->OnBeforeOpen = [&asked](const String& path) {
    asked = path;
    return false;
  };

  cfg->RuleFile->SetValue(u"other.tvx");
  EXPECT_EQ(asked, PathIn(folder, "other.tvx"));
  // The refused name is stored anyway. The current rule set keeps its file, its unsaved indent of
  // 7 and its modified state.
  EXPECT_EQ(cfg->RuleFile->GetValue(), u"other.tvx");
  EXPECT_EQ(CurrentRuleSet()->FileName(), PathIn(folder, "mine.tvx"));
  EXPECT_EQ(CurrentRuleSet()->GlobalSection().GetUnitIndent(), 7);
  EXPECT_TRUE(CurrentRuleSet()->Modified());

  cfg->RuleFile->OnBeforeOpen = [](const String&) { return true; };
  // Setting the same name again is not skipped: the hook is asked again and, now agreeing, the
  // file is opened.
  cfg->RuleFile->SetValue(u"other.tvx");
  EXPECT_EQ(CurrentRuleSet()->FileName(), PathIn(folder, "other.tvx"));
}

// A configuration that exists but has no Rule File line does not fall back to the default name,
// unlike a missing configuration. TalvexBeautifier.tvx beside it is left unread.
TEST_F(ConfigurationFile, WithoutARuleFileLineTheNameStaysEmptyAndTheRuleSetInitial) {
  TempFolder folder;
  folder.Write("TalvexBeautifier.tvx", DataFile("two-sections.tvx"));
  folder.Write("talvex.cfg", CrLf("File Cfg\nEnd File\n"));
  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(PathIn(folder, "talvex.cfg"));
  EXPECT_TRUE(cfg->Open(u""));
  EXPECT_EQ(cfg->RuleFile->GetValue(), u"");
  EXPECT_EQ(CurrentRuleSet()->RuleBlocks->SectionCount(), 1);
  // Reading a configuration with no Rule File line is not a change.
  EXPECT_FALSE(cfg->Modified());
}

}  // namespace
