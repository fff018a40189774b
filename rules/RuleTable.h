// RuleTable: the rules of a rule set arranged for the apply-rules driver. For each section and
// token type, the rules in section order; rules whose value is a plain word are also found by
// that word upper-cased, so a token meets only the words it can match and every rule with
// wildcards. Built once from a rule set that no one changes while the table lives; then only
// read, so runs on several threads share one table.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Strings.h"

class tBeautifierFile;
class tBeautifierRule;
class tBeautifierRuleBlock;

/// A rule and its position in its section, from 1.
using tRuleEntry = std::pair<const tBeautifierRule*, int>;

/// The rules of one section and token type.
struct tTypeRules {
  std::vector<tRuleEntry> all;
  std::vector<tRuleEntry> patterns;  ///< the rules that are not plain words
  std::unordered_map<String, std::vector<tRuleEntry>> words;

  void Add(const tBeautifierRule& rule, int position, String& upper);
};

/// The token types a section can hold rules for: the four bits of a token's type field.
inline constexpr int kRuleTypeSlots = 16;

/// The rules of one section for each token type, so a token only meets the rules of its type.
struct tSectionRules {
  std::array<tTypeRules, kRuleTypeSlots> byType;
};

class tRuleTable {
 public:
  explicit tRuleTable(const tBeautifierFile& ruleSet);
  tRuleTable(const tRuleTable&) = delete;
  tRuleTable& operator=(const tRuleTable&) = delete;

  const tBeautifierFile& RuleSet() const { return ruleSet_; }
  /// The rules of a section of the rule set.
  const tSectionRules& Section(const tBeautifierRuleBlock& section) const;

 private:
  const tBeautifierFile& ruleSet_;
  std::unordered_map<const tBeautifierRuleBlock*, std::unique_ptr<tSectionRules>> sections_;
};

/// Walks, in section order, the rules of one type that a text may match: all of them, or, when
/// some are plain words, the other rules merged with the words equal to the text.
class tCandidates {
 public:
  /// `upper` is scratch space, kept by the caller to save allocations.
  tCandidates(const tTypeRules& rules, StringView text, String& upper);

  /// The next candidate, or nullptr after the last.
  const tRuleEntry* Next() {
    if (first_.empty() && second_.empty()) return nullptr;
    std::span<const tRuleEntry>& from =
        second_.empty() || (!first_.empty() && first_.front().second < second_.front().second) ? first_ : second_;
    const tRuleEntry* next = &from.front();
    from = from.subspan(1);
    return next;
  }

 private:
  std::span<const tRuleEntry> first_;
  std::span<const tRuleEntry> second_;
};
