// Helpers for the rule set tests: a fixture that starts and ends without a current rule set,
// small builders for sections and rules, and the written form of a tree.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempFolder.h"
#include "platform/TextFile.h"
#include "rules/UnitFile.h"

/// Every test starts without a current rule set and leaves none behind.
class RuleSetTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentRuleSet(nullptr); }
  void TearDown() override { SetCurrentRuleSet(nullptr); }
};

inline std::unique_ptr<tBeautifierFile> NewRuleSet() { return tZolBaseProperty::MakeRoot<tBeautifierFile>(); }

/// Appends a section.
inline tBeautifierRuleBlock& AddSection(tBeautifierFile& ruleSet, const String& name, int unitIndent = 0) {
  tBeautifierRuleBlockArray& sections = *ruleSet.RuleBlocks;
  sections.SetMaxIndex(sections.MaxIndex() + 1);
  tBeautifierRuleBlock& section = sections.GetSection(sections.MaxIndex());
  section.SetName(name);
  section.SetUnitIndent(unitIndent);
  return section;
}

/// Appends a rule to a section.
inline tBeautifierRule& AddRule(tBeautifierRuleBlock& section, tExpressionType type, const String& value,
                                tRuleActionType action, int parm = 0, const String& sectionName = String(),
                                bool stop = true) {
  auto& rule = static_cast<tBeautifierRule&>(*section.Rules->AddItem());
  rule.SetRuleType(type);
  rule.SetRuleValue(value);
  rule.SetAction(action);
  rule.SetParm(parm);
  rule.SetSectionByName(sectionName);
  rule.SetStop(stop);
  return rule;
}

inline StringList WrittenLines(tZolBaseProperty& property) {
  StringList lines;
  property.Write(lines, false, 0);
  return lines;
}

inline String PathIn(const TempFolder& folder, const std::string& name) {
  return FromUtf8(folder.File(name).string());
}

/// The bytes of a fixture file of tests/rules/data.
inline std::string DataFile(const std::string& name) {
  return textfile::ReadBytes(FromUtf8(std::string(TALVEX_TEST_DATA) + "/" + name));
}

/// Bytes of a file written from lines, each followed by CR LF.
inline std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
