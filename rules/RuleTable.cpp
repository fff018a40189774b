#include "rules/RuleTable.h"

#include "platform/Unicode.h"
#include "rules/UnitFile.h"

void tTypeRules::Add(const tBeautifierRule& rule, int position, String& upper) {
  all.push_back({&rule, position});
  if (rule.Pattern().IsWord(upper))
    words[upper].push_back({&rule, position});
  else
    patterns.push_back({&rule, position});
}

tRuleTable::tRuleTable(const tBeautifierFile& ruleSet) : ruleSet_(ruleSet) {
  String upper;
  const tBeautifierRuleBlockArray& sections = *ruleSet.RuleBlocks;
  for (int s = 0; s < sections.SectionCount(); ++s) {
    const tBeautifierRuleBlock& section = sections.GetSection(s);
    auto table = std::make_unique<tSectionRules>();
    const tBeautifierRuleList& rules = *section.Rules;
    for (int i = 0; i < rules.RuleCount(); ++i) {
      const tBeautifierRule& rule = rules.GetRule(i);
      const int type = rule.GetRuleType() & 0xFF;
      if (type < kRuleTypeSlots) table->byType[type].Add(rule, i + 1, upper);
    }
    sections_.emplace(&section, std::move(table));
  }
}

const tSectionRules& tRuleTable::Section(const tBeautifierRuleBlock& section) const {
  return *sections_.at(&section);
}

tCandidates::tCandidates(const tTypeRules& rules, StringView text, String& upper) {
  if (rules.words.size() < 2) {
    first_ = rules.all;
    return;
  }
  upper.clear();
  for (char16_t c : text) upper += unicode::UpCase(c);
  first_ = rules.patterns;
  if (const auto found = rules.words.find(upper); found != rules.words.end()) second_ = found->second;
}
