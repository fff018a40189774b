// The rule set model: defaults, finding sections, unit indents, the token types a section
// records, enumeration texts, the values a rule answers to the driver, and copying rules.
#include <gtest/gtest.h>

#include <functional>

#include "RuleSetTest.h"
#include "platform/Error.h"
#include "tests/ThrownMessage.h"

namespace {

using RuleSetModel = RuleSetTest;

// A new set holds one section, the global one, at index 0. It has the name Global, a unit indent
// of 2, no rules and an empty type mask.
TEST_F(RuleSetModel, ANewRuleSetHoldsOnlyTheGlobalSection) {
  auto ruleSet = NewRuleSet();
  ASSERT_EQ(ruleSet->RuleBlocks->SectionCount(), 1);
  tBeautifierRuleBlock& global = ruleSet->GlobalSection();
  EXPECT_EQ(&global, &ruleSet->GetSection(0));
  EXPECT_EQ(global.GetName(), u"Global");
  EXPECT_EQ(global.GetUnitIndent(), 2);
  EXPECT_EQ(global.Rules->RuleCount(), 0);
  EXPECT_EQ(global.RuleTypes(), 0);
  // Each section answers the rule set it belongs to.
  EXPECT_EQ(global.RuleSet(), ruleSet.get());
  EXPECT_FALSE(ruleSet->Modified());

  // The list starts with a stale entry to show that GetSectionNames replaces the list's contents.
  // With true, "<New>" comes first; the global section is never listed, so false gives an empty
  // list here.
  StringList names{u"stale"};
  ruleSet->RuleBlocks->GetSectionNames(names, true);
  EXPECT_EQ(names, StringList{u"<New>"});
  ruleSet->RuleBlocks->GetSectionNames(names, false);
  EXPECT_TRUE(names.empty());
  // An index past the last section throws, with the index in the message.
  EXPECT_EQ(ThrownMessage([&] { ruleSet->GetSection(1); }), "List index out of bounds (1)");
}

// Two names alike but for case, and two empty names, check that the first match wins each time.
TEST_F(RuleSetModel, FindSectionTakesTheFirstNameIgnoringCase) {
  auto ruleSet = NewRuleSet();
  tBeautifierRuleBlock& upper = AddSection(*ruleSet, u"Begin");
  AddSection(*ruleSet, u"begin");
  tBeautifierRuleBlock& unnamed = AddSection(*ruleSet, u"");
  AddSection(*ruleSet, u"");

  EXPECT_EQ(ruleSet->FindSection(u"BEGIN"), &upper);
  EXPECT_EQ(ruleSet->FindSection(u"global"), &ruleSet->GlobalSection());
  // An empty name is matched like any other name: the first unnamed section is returned.
  EXPECT_EQ(ruleSet->FindSection(u""), &unnamed);
  // A name that no section has gives nullptr.
  EXPECT_EQ(ruleSet->FindSection(u"Case"), nullptr);

  StringList names;
  ruleSet->RuleBlocks->GetSectionNames(names, false);
  // Names are listed in section order, with duplicates and empty names kept.
  EXPECT_EQ(names, (StringList{u"Begin", u"begin", u"", u""}));

  // Section 0 is found by name like any other, but never listed.
  ruleSet->GlobalSection().SetName(u"Case");
  EXPECT_EQ(ruleSet->FindSection(u"case"), &ruleSet->GlobalSection());
  ruleSet->RuleBlocks->GetSectionNames(names, true);
  EXPECT_EQ(names, (StringList{u"<New>", u"Begin", u"begin", u"", u""}));
}

// A section's own unit indent of 0 means the global one is taken. Any other value, negative ones
// included, is used as it stands.
TEST_F(RuleSetModel, EffectiveUnitIndentFallsBackToTheGlobalSection) {
  struct Case {
    int global, own, expected;
  };
  // Each case is global, own, expected. {3, 0, 3} falls back to the global value. {3, 4, 4} and
  // {3, -2, -2} keep their own value. With own 0, the global value is taken even when it is 0 or
  // -1.
  const Case cases[] = {{3, 0, 3}, {3, 4, 4}, {3, -2, -2}, {0, 0, 0}, {-1, 0, -1}};
  for (const Case& c : cases) {
    auto ruleSet = NewRuleSet();
    ruleSet->GlobalSection().SetUnitIndent(c.global);
    tBeautifierRuleBlock& section = AddSection(*ruleSet, u"Body", c.own);
    EXPECT_EQ(section.EffectiveUnitIndent(), c.expected) << "global " << c.global << ", own " << c.own;
  }
  // The global section asked for its own effective indent answers its stored 0.
  auto ruleSet = NewRuleSet();
  ruleSet->GlobalSection().SetUnitIndent(0);
  EXPECT_EQ(ruleSet->GlobalSection().EffectiveUnitIndent(), 0);
}

TEST_F(RuleSetModel, ANewRuleHasTheDefaultsAndRecordsNoType) {
  auto ruleSet = NewRuleSet();
  tBeautifierRuleBlock& section = AddSection(*ruleSet, u"Body");
  // Setting the max index to 0 on an empty list creates one rule with defaults at index 0.
  section.Rules->SetMaxIndex(0);
  const tBeautifierRule& rule = section.Rules->GetRule(0);
  EXPECT_EQ(rule.GetRuleType(), et_None);
  // The type is stored as its identifier text and read back as the enumerator.
  EXPECT_EQ(rule.RuleType->GetValue(), u"et_None");
  EXPECT_EQ(rule.GetRuleValue(), u"");
  EXPECT_EQ(rule.GetAction(), ra_None);
  EXPECT_EQ(rule.GetParm(), 0);
  // Stop if successful defaults to true, stored as the text "TRUE".
  EXPECT_TRUE(rule.GetStop());
  EXPECT_EQ(rule.StopIfSuccessful->GetValue(), u"TRUE");
  EXPECT_EQ(rule.GetSectionName(), u"");
  EXPECT_EQ(rule.RuleSet(), ruleSet.get());
  // Creating a rule with the default type records nothing in the section's mask.
  EXPECT_EQ(section.RuleTypes(), 0);
}

// RuleTypes is a bit mask with bit n for type n. It collects every type any of the section's rules
// has been set to, and bits are never cleared.
TEST_F(RuleSetModel, RuleTypesOnlyGrow) {
  auto ruleSet = NewRuleSet();
  tBeautifierRuleBlock& section = AddSection(*ruleSet, u"Body");
  tBeautifierRuleBlock& other = AddSection(*ruleSet, u"Other");
  tBeautifierRule& rule = AddRule(section, et_Name_Or_Label, u"begin", ra_None);
  EXPECT_EQ(section.RuleTypes(), 1u << et_Name_Or_Label);

  // Changing the type adds et_Other's bit; the et_Name_Or_Label bit stays.
  rule.SetRuleType(et_Other);
  rule.SetRuleType(et_None);            // never recorded
  rule.RuleType->SetValue(u"et_Nope");  // names no type: nothing to record
  // An identifier that names no type reads as -1.
  EXPECT_EQ(rule.GetRuleType(), -1);
  const uint16_t both = (1u << et_Name_Or_Label) | (1u << et_Other);
  EXPECT_EQ(section.RuleTypes(), both);
  EXPECT_TRUE(section.HasRuleType(et_Other));
  EXPECT_FALSE(section.HasRuleType(et_NewLine));
  // 16 lies outside the 16-bit mask and -1 is no type; both answer false.
  EXPECT_FALSE(section.HasRuleType(16));
  EXPECT_FALSE(section.HasRuleType(-1));

  // Deleting the only rule that had these types still leaves both bits set.
  section.Rules->DeleteItem(0);
  EXPECT_EQ(section.RuleTypes(), both);
  // Other sections' masks are untouched by this section's rules.
  EXPECT_EQ(other.RuleTypes(), 0);
  EXPECT_EQ(ruleSet->GlobalSection().RuleTypes(), 0);
}

// Each display text is the identifier with its prefix dropped and underscores shown as blanks. For
// example, et_Quoted_String gives "Quoted String".
TEST_F(RuleSetModel, DisplayTextsOfBothEnumerations) {
  auto ruleSet = NewRuleSet();
  tBeautifierRule& rule = AddRule(ruleSet->GlobalSection(), et_None, u"*", ra_None);
  const StringList types = {u"None",          u"NewLine",      u"Whitespace",        u"Quoted String",
                            u"Open Bracket",  u"Close Bracket", u"Name Or Label",    u"Maths Symbol",
                            u"Line Comment",  u"Multiline Comment", u"Pragma",       u"Beautifier Pragma",
                            u"Other"};
  const StringList actions = {u"None",           u"Space Before",         u"Space After",
                              u"Line Before",    u"Line After",           u"Change Indent Before",
                              u"Change Indent After", u"New Indent Before", u"New Indent After",
                              u"Tabstop Before", u"Tabstop After",        u"Change Section",
                              u"Enter Subsection", u"Change Subsection",  u"Exit Subsection",
                              u"Exit While Section", u"Exit Through Section", u"Save Sections",
                              u"Restore Sections", u"Drop Sections",       u"Align After",
                              u"Align End Before", u"Join Before",         u"Max Blank Lines",
                              u"Break Before",   u"Case"};
  // Rule types span 0 to 12 (13 texts) and actions 0 to 25 (26 texts); the lists above are indexed
  // by ordinal.
  ASSERT_EQ(rule.RuleType->GetMinValue(), 0);
  ASSERT_EQ(rule.RuleType->GetMaxValue(), 12);
  ASSERT_EQ(rule.RuleAction->GetMaxValue(), 25);
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(rule.RuleType->IntToDisplayText(i), types[static_cast<size_t>(i)]);
  for (int i = 0; i <= 25; ++i) EXPECT_EQ(rule.RuleAction->IntToDisplayText(i), actions[static_cast<size_t>(i)]);

  rule.SetRuleType(et_Quoted_String);
  rule.SetAction(ra_Change_Indent_Before);
  // The rule's own text getters give the same display texts as the enumerations.
  EXPECT_EQ(rule.GetRuleTypeText(), u"Quoted String");
  EXPECT_EQ(rule.GetActionText(), u"Change Indent Before");
}

// Identifiers are matched ignoring case, and the text stored is exactly the one given.
TEST_F(RuleSetModel, StoredIdentifiersReadIgnoringCaseAndStayAsWritten) {
  auto ruleSet = NewRuleSet();
  tBeautifierRule& rule = AddRule(ruleSet->GlobalSection(), et_None, u"*", ra_None);
  struct Case {
    const char16_t* type;
    int expectedType;
    const char16_t* action;
    int expectedAction;
  };
  // An empty text gives -1, and so does a display text instead of an identifier. A bare prefix of
  // an identifier, as in "ra_Space", also gives -1.
  const Case cases[] = {{u"ET_NAME_OR_LABEL", et_Name_Or_Label, u"RA_SPACE_BEFORE", ra_Space_Before},
                        {u"et_other", et_Other, u"ra_exit_subsection", ra_Exit_Subsection},
                        {u"", -1, u"", -1},
                        {u"Name Or Label", -1, u"ra_Space", -1}};
  for (const Case& c : cases) {
    rule.RuleType->SetValue(c.type);
    rule.RuleAction->SetValue(c.action);
    EXPECT_EQ(rule.GetRuleType(), c.expectedType) << ToUtf8(c.type);
    EXPECT_EQ(rule.GetAction(), c.expectedAction) << ToUtf8(c.action);
    // The stored value is never normalised to the identifier's own spelling.
    EXPECT_EQ(rule.RuleAction->GetValue(), c.action);
  }
  // The setters store the identifier of the ordinal's low 7 bits.
  rule.SetAction(128 + ra_Line_After);
  EXPECT_EQ(rule.RuleAction->GetValue(), u"ra_Line_After");
  rule.SetRuleType(-1);  // 127: no such type
  EXPECT_EQ(rule.RuleType->GetValue(), u"");
  EXPECT_EQ(rule.GetRuleType(), -1);
}

// The driver's getters answer from values the rule keeps; every way of changing a property must
// reach them.
TEST_F(RuleSetModel, TheDriversGettersFollowEveryKindOfChange) {
  auto ruleSet = NewRuleSet();
  tBeautifierRule& rule = AddRule(ruleSet->GlobalSection(), et_Name_Or_Label, u"begin", ra_Space_After, 1);

  rule.RuleValue->SetValue(u"end*");  // through the property itself
  // "end*" matches ENDIF ignoring case, and begin no longer matches.
  EXPECT_TRUE(rule.Matches(u"ENDIF"));
  EXPECT_FALSE(rule.Matches(u"begin"));
  // An undo record restoring the old value must reach the getters just as a direct set does.
  rule.RuleValue->Undo(zc_Value, u"begin");  // an undo record applied
  EXPECT_EQ(rule.GetRuleValue(), u"begin");
  EXPECT_TRUE(rule.Matches(u"Begin"));

  rule.RuleActionParm->SetValue(u"x");
  // A parm that is no integer fails only when read, with the text quoted in the message. The
  // rule's other values stay readable.
  EXPECT_EQ(ThrownMessage([&] { rule.GetParm(); }), "'x' is not a valid integer value");
  EXPECT_EQ(rule.GetAction(), ra_Space_After);  // the others are unaffected
  // An empty parm reads as 0, and a blank before the sign is accepted.
  rule.RuleActionParm->SetValue(u"");
  EXPECT_EQ(rule.GetParm(), 0);
  rule.RuleActionParm->SetValue(u" -3");
  EXPECT_EQ(rule.GetParm(), -3);

  rule.StopIfSuccessful->SetValue(u"true");  // only "TRUE" is true
  EXPECT_FALSE(rule.GetStop());

  // Clear restores every default. An empty rule value then matches nothing, not even the empty
  // text.
  rule.Clear();
  EXPECT_EQ(rule.GetRuleType(), et_None);
  EXPECT_EQ(rule.GetAction(), ra_None);
  EXPECT_EQ(rule.GetRuleValue(), u"");
  EXPECT_FALSE(rule.Matches(u""));
  EXPECT_TRUE(rule.GetStop());
}

// A value is checked only as far as matching gets. "zz" differs at the first letter and "ab" ends
// before the backslash, so neither reaches it. "abc" reaches the backslash and throws.
TEST_F(RuleSetModel, AMalformedValueRaisesOnlyWhenAMatchReachesIt) {
  auto ruleSet = NewRuleSet();
  tBeautifierRule& rule = AddRule(ruleSet->GlobalSection(), et_Name_Or_Label, u"ab\\x", ra_None);
  EXPECT_FALSE(rule.Matches(u"zz"));
  EXPECT_FALSE(rule.Matches(u"ab"));
  EXPECT_EQ(ThrownMessage([&] { rule.Matches(u"abc"); }), ToUtf8(rulematch::kMustBeFollowedBy));
  // A backslash ending the value throws its own message once a match reaches it.
  rule.SetRuleValue(u"a\\");
  EXPECT_EQ(ThrownMessage([&] { rule.Matches(u"ab"); }), ToUtf8(rulematch::kMissingFollowingValue));
}

TEST_F(RuleSetModel, SetSectionByNameFindsTheFirstSectionOrNone) {
  auto ruleSet = NewRuleSet();
  tBeautifierRuleBlock& first = AddSection(*ruleSet, u"Body");
  AddSection(*ruleSet, u"BODY");
  // The name is looked up ignoring case, and Body, the first of Body and BODY, is taken.
  tBeautifierRule& rule = AddRule(ruleSet->GlobalSection(), et_None, u"*", ra_Change_Section, 0, u"body");
  EXPECT_EQ(rule.RuleBlock->Target(), &first);
  EXPECT_EQ(rule.GetSectionName(), u"Body");
  // The rule keeps a reference to the section object, so a rename shows through GetSectionName.
  first.SetName(u"Renamed");  // the reference is the section itself
  EXPECT_EQ(rule.GetSectionName(), u"Renamed");
  // An unknown name clears the target rather than keeping the old one.
  rule.SetSectionByName(u"Nowhere");
  EXPECT_EQ(rule.RuleBlock->Target(), nullptr);
  rule.SetSectionByName(u"renamed");
  // An empty name leaves the rule with no target and an empty section name.
  rule.SetSectionByName(u"");
  EXPECT_EQ(rule.RuleBlock->Target(), nullptr);
  EXPECT_EQ(rule.GetSectionName(), u"");
}

// There are two sections named Dup. A copy must point at the very section its source points at,
// which a lookup by name would not give.
TEST_F(RuleSetModel, InsertCopyKeepsTheExactTargetAmongSectionsOfTheSameName) {
  auto ruleSet = NewRuleSet();
  AddSection(*ruleSet, u"Dup");
  tBeautifierRuleBlock& second = AddSection(*ruleSet, u"Dup");
  tBeautifierRuleBlock& target = AddSection(*ruleSet, u"Target");
  tBeautifierRule& source =
      AddRule(ruleSet->GlobalSection(), et_Quoted_String, u"'*'", ra_Enter_Subsection, 3, u"", false);
  // Setting the target directly makes it the second Dup; FindSection by that name would return the
  // first.
  source.RuleBlock->SetTarget(&second);
  source.RuleActionParm->SetValue(u"7x");  // copied as it stands

  AddRule(target, et_Other, u";", ra_None);
  // Position -1 appends after the existing rule, and 0 puts the copy in front. The list ends up:
  // inserted, the ";" rule, appended.
  tBeautifierRule& appended = target.Rules->InsertCopy(source, -1);
  tBeautifierRule& inserted = target.Rules->InsertCopy(source, 0);
  ASSERT_EQ(target.Rules->RuleCount(), 3);
  EXPECT_EQ(&target.Rules->GetRule(0), &inserted);
  EXPECT_EQ(&target.Rules->GetRule(2), &appended);
  EXPECT_EQ(target.Rules->GetRule(1).GetRuleValue(), u";");
  for (const tBeautifierRule* copy : {&appended, &inserted}) {
    EXPECT_EQ(copy->RuleBlock->Target(), &second);
    EXPECT_EQ(copy->GetRuleType(), et_Quoted_String);
    EXPECT_EQ(copy->GetRuleValue(), u"'*'");
    EXPECT_EQ(copy->GetAction(), ra_Enter_Subsection);
    EXPECT_EQ(copy->RuleActionParm->GetValue(), u"7x");
    EXPECT_FALSE(copy->GetStop());
  }
  // The copy records its type in the target section's mask like any other new rule.
  EXPECT_TRUE(target.HasRuleType(et_Quoted_String));
  // Index answers each rule's current position as text, shifted by the insert at the front.
  EXPECT_EQ(target.Rules->GetRule(0).Index(), u"0");
  EXPECT_EQ(target.Rules->GetRule(2).Index(), u"2");
}

TEST_F(RuleSetModel, ClearingARuleSetKeepsTheGlobalSectionsRulesWithDefaults) {
  auto ruleSet = NewRuleSet();
  AddRule(ruleSet->GlobalSection(), et_Other, u";", ra_Line_After, 1, u"Body");
  AddSection(*ruleSet, u"Body", 4);
  ruleSet->GlobalSection().SetName(u"Main");
  ruleSet->Capitalisation->SetLines({u"Begin"});
  // Clear drops every section but the global one and resets that one's name and indent.
  ruleSet->Clear();

  ASSERT_EQ(ruleSet->RuleBlocks->SectionCount(), 1);
  EXPECT_EQ(ruleSet->GlobalSection().GetName(), u"Global");
  EXPECT_EQ(ruleSet->GlobalSection().GetUnitIndent(), 2);
  // The global section keeps one rule, reset to defaults, rather than losing its rules.
  ASSERT_EQ(ruleSet->GlobalSection().Rules->RuleCount(), 1);
  const tBeautifierRule& rule = ruleSet->GlobalSection().Rules->GetRule(0);
  EXPECT_EQ(rule.GetRuleType(), et_None);
  EXPECT_EQ(rule.GetAction(), ra_None);
  EXPECT_TRUE(rule.GetStop());
  EXPECT_EQ(rule.RuleBlock->Target(), nullptr);
  // The capitalisation memo is emptied along with the rules.
  EXPECT_TRUE(ruleSet->Capitalisation->GetLines().empty());
}

TEST_F(RuleSetModel, TheCurrentRuleSetIsMadeOnDemandAndCanBeReplaced) {
  // The fixture starts each test with no current rule set.
  EXPECT_EQ(CurrentRuleSet(), nullptr);
  // EnsureCurrentRuleSet makes a set on the first call and returns that same object afterwards.
  tBeautifierFile& made = EnsureCurrentRuleSet();
  EXPECT_EQ(CurrentRuleSet(), &made);
  EXPECT_EQ(&EnsureCurrentRuleSet(), &made);
  EXPECT_EQ(made.Name(), u"Beautifier File");
  EXPECT_EQ(made.RuleBlocks->SectionCount(), 1);

  auto own = NewRuleSet();
  tBeautifierFile* replacement = own.get();
  // The current rule set takes over the set moved in; passing nullptr leaves none.
  SetCurrentRuleSet(std::move(own));
  EXPECT_EQ(CurrentRuleSet(), replacement);
  SetCurrentRuleSet(nullptr);
  EXPECT_EQ(CurrentRuleSet(), nullptr);
}

}  // namespace
