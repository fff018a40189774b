// Small builders for rule sets in memory: sections and rules appended one by one. Used by the
// rule set tests and by the editor's Rules page tests, so both build their rules the same way.
#pragma once

#include <memory>

#include "rules/UnitFile.h"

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
