// RuleTable: the rules of a rule set arranged for the apply-rules driver, as plain read-only
// values. For each section and token type, the rules in section order; rules whose value is a
// plain word are also found by that word upper-cased, so a token meets only the words it can
// match and every rule with wildcards. Built once, from a rule set (a copy of what the driver
// reads of it, its lazy errors included) or straight from a rule file's text
// (rules/RuleTableRead.h, the command line's quick start); then only read, so runs on several
// threads share one table. A section's rules by token type are the one part worked out later,
// when a run first asks for them, under the section's own lock: a short run meets few sections.
//
// The section and rule types answer with the names of the rule set's getters (GetAction,
// GetParm, GetName, EffectiveUnitIndent, ...), with the same values and the same errors.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Strings.h"
#include "rules/RuleMatch.h"

class tBeautifierFile;
class tTableRule;
class tTableSection;

/// A rule and its position in its section, from 1.
using tRuleEntry = std::pair<const tTableRule*, int>;

/// A token's text as the plain-word rules look it up: its characters upper-cased one by one, and
/// the hash of that. A run keeps one for the token at hand, so a token that meets several
/// sections is upper-cased and hashed once; it forgets it when another token comes, and makes it
/// anew when an action has given the token another text.
class tWordKey {
 public:
  /// Makes this the key of text, unless it holds the key of that very view already: the
  /// characters a view shows never change during a run, so the key made from it still holds.
  void Take(StringView text) {
    if (!taken_ || text.data() != from_.data() || text.size() != from_.size()) Make(text);
  }
  void Forget() { taken_ = false; }
  StringView Upper() const { return upper_; }
  size_t Hash() const { return hash_; }

 private:
  void Make(StringView text);

  String upper_;
  StringView from_;  // the text the key was made from
  size_t hash_ = 0;
  bool taken_ = false;
};

/// The hash and equality of the plain words of tTypeRules, which a tWordKey finds without
/// making a string.
struct tWordHash {
  using is_transparent = void;
  static size_t Of(StringView upper);
  size_t operator()(const String& upper) const { return Of(upper); }
  size_t operator()(const tWordKey& key) const { return key.Hash(); }
};
struct tWordEqual {
  using is_transparent = void;
  bool operator()(const String& a, const String& b) const { return a == b; }
  bool operator()(const tWordKey& a, const String& b) const { return a.Upper() == StringView(b); }
  bool operator()(const String& a, const tWordKey& b) const { return StringView(a) == b.Upper(); }
};

/// The rules of one section and token type.
struct tTypeRules {
  std::vector<tRuleEntry> all;
  std::vector<tRuleEntry> patterns;  ///< the rules that are not plain words
  /// The plain words, by their upper-cased text, each with the rules that a text equal to it
  /// meets: its own and the patterns, in section order (once MergeWords has run).
  std::unordered_map<String, std::vector<tRuleEntry>, tWordHash, tWordEqual> words;
  /// One bit for each plain word's length and first and last characters: a text whose bit is
  /// clear equals none of the words, and is not looked up.
  std::array<uint64_t, 16> wordFilter{};

  void Add(const tTableRule& rule, int position, String& upper);
  /// Merges the patterns into each word's rules and fills the slots of Find, after the last Add.
  void MergeWords();
  /// The rules of the word that key is the key of; none when it is no word here.
  const std::vector<tRuleEntry>* Find(const tWordKey& key) const {
    if (wordSlots.empty()) return nullptr;
    const size_t mask = wordSlots.size() - 1;
    for (size_t i = key.Hash() & mask;; i = (i + 1) & mask) {
      const tWordSlot& slot = wordSlots[i];
      if (slot.entries == nullptr) return nullptr;
      if (slot.hash == key.Hash() && StringView(*slot.word) == key.Upper()) return slot.entries;
    }
  }

 private:
  /// The words by their hash, open addressing in a power of two of slots at most half full.
  struct tWordSlot {
    size_t hash = 0;
    const String* word = nullptr;
    const std::vector<tRuleEntry>* entries = nullptr;  // none: the slot is free
  };
  std::vector<tWordSlot> wordSlots;
};

/// The token types a section can hold rules for: the four bits of a token's type field.
inline constexpr int kRuleTypeSlots = 16;

/// A rule's second-edition fields as the driver reads them: neighbour types, line position and
/// same line as ordinals (0 when unset, -1 for a text that names no enumerator), the value
/// conditions compiled, and the two flags. The value lists and the text are the table's own
/// (tRuleTableBuilder::KeepList and KeepText), which the rules that write the same ones share.
struct tRuleConditions {
  int PreviousType = 0;
  int NextType = 0;
  const tPatternList* PreviousValues = nullptr;  ///< none: no condition
  const tPatternList* NextValues = nullptr;      ///< none: no condition
  int LinePosition = 0;
  int SameLine = 0;
  bool DispatchAgain = false;
  bool BeforeComments = false;
  /// For traces: ", if NAME = VALUE; NAME = VALUE" of the conditions set (tTableRule::
  /// ConditionsText); the builder drops it for a rule without a condition.
  StringView Text;

  /// Whether any condition is set (tBeautifierRule::HasConditions).
  bool Any() const {
    return PreviousType != 0 || NextType != 0 || (PreviousValues && !PreviousValues->Empty()) ||
           (NextValues && !NextValues->Empty()) || LinePosition != 0 || SameLine != 0;
  }
};

/// One rule as the driver reads it. Its texts and value lists are held by the table, once for
/// the rules that share them (the action names, the sections' names, the conditions).
class tTableRule {
 public:
  /// The ordinal of the token type; -1 when the rule's text names no type.
  int GetRuleType() const { return type_; }
  StringView GetRuleValue() const { return value_; }
  /// The ordinal of the action; -1 when the rule's text names no action.
  int GetAction() const { return action_; }
  /// Throws the rule set's conversion error for a parm that is no integer.
  int GetParm() const {
    if (!parmError_.empty()) FailParm();
    return parm_;
  }
  bool GetStop() const { return stop_; }
  /// The name of the referenced section; empty when the reference is unset.
  StringView GetSectionName() const { return sectionName_; }
  /// The section that the section stack finds by that name; none when none has it.
  const tTableSection* Target() const { return target_; }
  /// Throws the matcher's error when the match reaches a malformed backslash.
  bool Matches(StringView text) const { return pattern_.Matches(text); }
  const tCompiledPattern& Pattern() const { return pattern_; }
  /// The action and the parm as the rule file writes them (for traces).
  StringView ActionText() const { return actionText_; }
  StringView ParmText() const { return parmText_; }

  /// The second edition's conditions and flags, as tBeautifierRule answers them.
  bool HasConditions() const { return hasConditions_; }
  int PreviousTypeWanted() const { return previousType_; }
  int NextTypeWanted() const { return nextType_; }
  const tPatternList& PreviousValues() const { return *previousValues_; }
  const tPatternList& NextValues() const { return *nextValues_; }
  int GetLinePosition() const { return linePosition_; }
  int GetSameLine() const { return sameLine_; }
  bool GetDispatchAgain() const { return dispatchAgain_; }
  bool GetBeforeComments() const { return beforeComments_; }
  /// The conditions that are set, as the rule file writes them (for traces): ", if NAME =
  /// VALUE; NAME = VALUE"; empty for a rule without conditions.
  StringView ConditionsText() const { return conditionsText_; }
  /// The line (from 0) of the rule's "Object Item" header in its rule file; -1 when unknown.
  int SourceLine() const { return sourceLine_; }
  /// The section the rule is written in and its position there, from 1: where traces and errors
  /// place it, also when another section takes it in ("Include Section", "Then Section").
  const tTableSection& Section() const { return *section_; }
  int Position() const { return position_; }

 private:
  friend class tRuleTableBuilder;
  friend class tRuleTable;
  [[noreturn]] void FailParm() const;

  int type_ = -1;
  int action_ = -1;
  int parm_ = 0;
  int previousType_ = 0;
  int nextType_ = 0;
  int linePosition_ = 0;
  int sameLine_ = 0;
  int sourceLine_ = -1;
  int position_ = 0;
  int targetItem_ = -1;  // the item the reference names, when the builder was given it
  bool stop_ = false;
  bool hasConditions_ = false;
  bool dispatchAgain_ = false;
  bool beforeComments_ = false;
  // What a run reads of every rule it tries comes first; the texts, for traces, last.
  tCompiledPattern pattern_{StringView()};
  const tPatternList* previousValues_ = nullptr;
  const tPatternList* nextValues_ = nullptr;
  const tTableSection* target_ = nullptr;
  const tTableSection* section_ = nullptr;
  StringView value_;
  StringView sectionName_;
  StringView actionText_;
  StringView parmText_;
  StringView parmError_;  // not empty: GetParm throws it
  StringView conditionsText_;
};

/// One section as the driver reads it: its name, unit indent and rules by token type. The rules
/// by type are the section's effective list: those of the section it includes ("Include
/// Section"), then its own, then those of the section it goes on with ("Then Section"), each of
/// the two expanded so in turn; their positions count along that list.
class tTableSection {
 public:
  const String& GetName() const { return name_; }
  /// The own unit indent when it is not 0, else the global section's. Throws the rule set's
  /// conversion error for a unit indent that is no integer.
  int EffectiveUnitIndent() const;
  /// The token types the rule set's section records for its rules, and those of the sections it
  /// takes in, bit n for type n.
  uint16_t RuleTypes() const { return ruleTypes_; }
  bool HasRuleType(int type) const { return type >= 0 && type < 16 && (ruleTypes_ >> type & 1u) != 0; }
  /// The rules of a token type, in the order of the effective list. The first call on a section
  /// works out its lists for every type (see Index).
  const tTypeRules& ByType(int type) const {
    if (!indexed_.load(std::memory_order_acquire)) Index();
    return (*byType_)[static_cast<size_t>(type)];
  }
  /// The section's own rules.
  int RuleCount() const { return static_cast<int>(rules_.size()); }
  const tTableRule& GetRule(int index) const { return rules_[static_cast<size_t>(index)]; }
  /// The section whose rules come first; none when the section includes none or its reference
  /// names no section (which the full load reports, as it does a chain that comes back).
  const tTableSection* Included() const { return included_; }
  /// The section whose rules come after the section's own ("Then Section"); none as for Included.
  const tTableSection* Then() const { return then_; }

 private:
  friend class tRuleTableBuilder;
  String name_;
  int indent_ = 0;
  String indentError_;  // not empty: EffectiveUnitIndent throws it
  uint16_t ruleTypes_ = 0;
  int include_ = -1;  // the item "Include Section" names; -1 for none
  const tTableSection* included_ = nullptr;
  int thenItem_ = -1;  // the item "Then Section" names; -1 for none
  const tTableSection* then_ = nullptr;
  std::vector<tTableRule> rules_;
  /// Fills byType_ from the effective list when a run first asks for it: a short run meets few
  /// of a large style's sections. Safe from several threads at once.
  void Index() const;
  std::vector<const tTableSection*> order_;  // the sections of the effective list, in order
  /// Made by Index: a section no run asks for takes no room for them.
  mutable std::unique_ptr<std::array<tTypeRules, kRuleTypeSlots>> byType_;
  mutable std::atomic<bool> indexed_{false};
  mutable std::mutex indexing_;
};

class tRuleTable {
 public:
  /// A copy of what the driver reads of ruleSet.
  explicit tRuleTable(const tBeautifierFile& ruleSet);
  tRuleTable(const tRuleTable&) = delete;
  tRuleTable& operator=(const tRuleTable&) = delete;
  ~tRuleTable();

  int SectionCount() const { return static_cast<int>(sections_.size()); }
  const tTableSection& GetSection(int index) const { return *sections_[static_cast<size_t>(index)]; }
  const tTableSection& GlobalSection() const { return *sections_.front(); }
  /// The first section whose name equals name ignoring case; none when there is none.
  const tTableSection* FindSection(StringView name) const;
  /// The capitalisation list's lines.
  const StringList& Capitalisation() const { return capitalisation_; }
  /// Whether the rule set asks for the second edition's spacing ("Rule Language = 2").
  bool SecondEdition() const { return secondEdition_; }
  /// The rule file that the rules' source lines are in; empty when the rules are not known to
  /// stand as read from a file (a rule set made or changed in memory).
  const String& FileName() const { return fileName_; }

 private:
  friend class tRuleTableBuilder;
  tRuleTable() = default;

  /// The rules' texts and their patterns' steps, in a few large blocks. Declared first, so that
  /// it goes last.
  static constexpr size_t kArenaBlock = 16 * 1024;
  std::pmr::monotonic_buffer_resource arena_{kArenaBlock};
  std::deque<tPatternList> lists_;  // the rules' value conditions, each list once
  tPatternList noValues_;           // the condition of the rules that set none
  std::vector<std::unique_ptr<tTableSection>> sections_;  // at least one: the global section
  StringList capitalisation_;
  bool secondEdition_ = false;
  String fileName_;
};

/// Fills a rule table: sections and their rules in order, then Finish.
class tRuleTableBuilder {
 public:
  tRuleTableBuilder();
  /// Fills table, which must be empty, in place; Finish then answers none.
  explicit tRuleTableBuilder(tRuleTable& table);
  tTableSection& AddSection(String name, int unitIndent, String indentError = {});
  /// A rule of the section added last. The texts are kept as given: each must be the table's
  /// own (KeepText, KeepAscii) or last as long as the program (an action's name).
  tTableRule& AddRule(int type, StringView value, int action, int parm, bool stop, StringView sectionName,
                      StringView actionText, StringView parmText, StringView parmError = {});
  /// The rule added last refers to the section of this item, which may come later: its section
  /// name is that section's and its target the section that name finds, once all are added.
  void SetTargetItem(int item);
  /// A copy of text that lasts as long as the table.
  StringView KeepText(StringView text) { return Keep(text); }
  /// The same for an ASCII text, widened.
  StringView KeepAscii(std::string_view text) { return Keep(text); }
  /// A value list that lasts as long as the table, for SetConditions.
  const tPatternList* KeepList(tPatternList list);
  void SetRuleTypes(uint16_t types);
  /// The item (section index) whose rules the section added last includes; -1 for none.
  void SetInclude(int item);
  /// The item whose rules come after those of the section added last ("Then Section"); -1 for none.
  void SetThen(int item);
  /// Room for this many rules in the section added last.
  void ReserveRules(size_t count);
  void SetCapitalisation(StringList lines);
  /// The rule file the rules were read from; see tRuleTable::FileName.
  void SetFileName(String fileName);
  /// The source line of the rule added last; see tTableRule::SourceLine.
  void SetSourceLine(int line);
  /// The second edition's fields of the rule added last.
  void SetConditions(const tRuleConditions& conditions);
  /// Whether the rule set asks for the second edition's spacing; see tRuleTable::SecondEdition.
  void SetSecondEdition(bool secondEdition);
  /// The table, indexed; the builder is spent.
  std::unique_ptr<tRuleTable> Finish();

 private:
  template <typename Text>
  StringView Keep(Text text) {
    if (text.size() > textLeft_) NewTextBlock(text.size());
    char16_t* kept = textNext_;
    for (size_t i = 0; i < text.size(); ++i) kept[i] = static_cast<char16_t>(text[i]);
    textNext_ += text.size();
    textLeft_ -= text.size();
    return StringView(kept, text.size());
  }
  /// Room for at least `size` more characters of kept texts.
  void NewTextBlock(size_t size);

  std::unique_ptr<tRuleTable> owned_;  // the table made by the builder; none when given one
  tRuleTable* table_;
  char16_t* textNext_ = nullptr;  // the room for kept texts in the table's arena
  size_t textLeft_ = 0;
};

/// Walks, in section order, the rules of one type that a text may match: all of them, or, when
/// some are plain words, the other rules with the words equal to the text.
class tCandidates {
 public:
  /// `key` is the caller's key of text, kept from one section to the next: taken only when the
  /// rules have words to look up.
  tCandidates(const tTypeRules& rules, StringView text, tWordKey& key);

  /// The next candidate, or nullptr after the last.
  const tRuleEntry* Next() { return next_ == end_ ? nullptr : next_++; }

 private:
  void Walk(const std::vector<tRuleEntry>& entries) {
    next_ = entries.data();
    end_ = next_ + entries.size();
  }
  const tRuleEntry* next_ = nullptr;
  const tRuleEntry* end_ = nullptr;
};
