/*
 * Builds a rule table from a read rule set and indexes it for lookup by token type and text. The
 * constructor copies each section and rule through tRuleTableBuilder, whose Finish resolves
 * section names, includes and "Then" targets into pointers and works out each section's effective
 * rule order. A section's Index later groups the rules of that order by type, separating plain
 * words from other patterns so that tCandidates can find, for a given text, only the rules that
 * might match it. Texts, compiled pattern steps and condition lists live in the table's arena and
 * lists, so rules hold views and pointers into the table, which must outlive them.
 */
#include "rules/RuleTable.h"

#include <algorithm>
#include <iterator>

#include "platform/Error.h"
#include "platform/Unicode.h"
#include "rules/UnitFile.h"

namespace {

// The bit of tTypeRules::wordFilter for an upper-cased word of this length, first and last
// character.
uint32_t WordFilterBit(size_t length, char16_t first, char16_t last) {
  // The result is the top 10 bits of the mix, 0 to 1023: bit >> 6 picks one of the filter's 64-bit
  // words and bit & 63 the bit within it.
  const uint32_t mixed = static_cast<uint32_t>(length) * 0x9E3779B1u + uint32_t{first} * 0x85EBCA77u +
                         uint32_t{last} * 0xC2B2AE3Du;
  return mixed >> 22;
}

}  // namespace

void tTypeRules::Add(const tTableRule& rule, int position, String& upper) {
  // Positions come in rising order, so all, patterns and each word's list stay sorted by position,
  // which MergeWords relies on.
  all.push_back({&rule, position});
  if (rule.Pattern().IsWord(upper)) {
    words[upper].push_back({&rule, position});
    // A plain word is never empty, since IsWord needs the Fixed shape with at least one step, so
    // front() and back() exist.
    const uint32_t bit = WordFilterBit(upper.size(), upper.front(), upper.back());
    wordFilter[bit >> 6] |= uint64_t{1} << (bit & 63);
  } else {
    patterns.push_back({&rule, position});
  }
}

void tTypeRules::MergeWords() {
  std::vector<tRuleEntry> merged;
  for (auto& [word, own] : words) {
    merged.clear();
    merged.reserve(own.size() + patterns.size());
    // A word's list becomes its own rules plus every non-word pattern, in file order, so a text
    // found as a word needs only that one list; std::merge needs both inputs sorted by position.
    std::merge(own.begin(), own.end(), patterns.begin(), patterns.end(), std::back_inserter(merged),
               [](const tRuleEntry& a, const tRuleEntry& b) { return a.second < b.second; });
    own = merged;
  }
  if (words.empty()) return;
  // An open-addressing table at least twice the word count, at least 4 and a power of two so that
  // hash & (count - 1) picks a slot: 3 words give 8 slots, 2 give 4.
  size_t count = 4;
  while (count < 2 * words.size()) count *= 2;
  wordSlots.assign(count, {});
  for (const auto& [word, entries] : words) {
    const size_t hash = tWordHash::Of(word);
    size_t i = hash & (count - 1);
    while (wordSlots[i].entries != nullptr) i = (i + 1) & (count - 1);
    // The slots point at the map's own key and list, so words must not change after this.
    wordSlots[i] = {hash, &word, &entries};
  }
}

void tTableRule::FailParm() const { throw TalvexError(String(parmError_)); }

void tTableSection::Index() const {
  std::lock_guard<std::mutex> lock(indexing_);
  // Checked again under the lock: another thread may have indexed the section while this one
  // waited.
  if (indexed_.load(std::memory_order_relaxed)) return;
  byType_ = std::make_unique<std::array<tTypeRules, kRuleTypeSlots>>();
  std::array<tTypeRules, kRuleTypeSlots>& byType = *byType_;
  // Room for each type's rules first, so that the lists grow only once.
  std::array<size_t, kRuleTypeSlots> counts{};
  for (const tTableSection* from : order_)
    for (const tTableRule& rule : from->rules_) {
      // Only the low byte selects the slot; a type at or beyond kRuleTypeSlots gets no list and
      // none of its rules are indexed.
      const int type = rule.GetRuleType() & 0xFF;
      if (type < kRuleTypeSlots) ++counts[static_cast<size_t>(type)];
    }
  for (size_t type = 0; type < kRuleTypeSlots; ++type)
    if (counts[type] > 0) byType[type].all.reserve(counts[type]);
  String upper;
  int position = 0;
  for (const tTableSection* from : order_)
    for (const tTableRule& rule : from->rules_) {
      const int type = rule.GetRuleType() & 0xFF;
      // Counted for every rule of the order, also those skipped, so a rule's position is the same
      // whichever type list it lands in.
      ++position;
      // Add keeps pointers to the rules, so no section's rules_ may grow once a section that
      // includes it is indexed.
      if (type < kRuleTypeSlots) byType[static_cast<size_t>(type)].Add(rule, position, upper);
    }
  for (tTypeRules& rules : byType) rules.MergeWords();
  // Stored with release only after the index is complete, so a thread that reads true with acquire
  // sees the whole of byType_.
  indexed_.store(true, std::memory_order_release);
}

int tTableSection::EffectiveUnitIndent() const {
  // Finish has already replaced an indent of 0 by the global section's, together with its error.
  if (!indentError_.empty()) throw TalvexError(indentError_);
  return indent_;
}

namespace {

// The hash of the plain words (tWordHash): FNV-1a over the code units, as words are short.
constexpr uint64_t kWordHashBasis = 14695981039346656037ull;
constexpr uint64_t WordHashStep(uint64_t h, char16_t c) { return (h ^ c) * 1099511628211ull; }
// Folds high bits into the low ones, which are the bits the word slots are chosen by.
constexpr size_t WordHashEnd(uint64_t h) { return static_cast<size_t>(h ^ (h >> 29)); }

// The getter's value, or else the message of the error it throws.
template <typename Get>
int ValueOrError(Get get, String& error) {
  // Only TalvexError is turned into a message; any other exception leaves the constructor.
  try {
    return get();
  } catch (const TalvexError& e) {
    error = e.Message();
    return 0;
  }
}

// ", if Previous Value = ( [; Line Position = lp_First": the conditions that are set, as the
// rule file has them.
String ConditionsText(const tBeautifierRule& rule) {
  // Fields are listed in a fixed order, the first after ", if " and the rest after "; ".
  if (!rule.HasConditions()) return {};
  String text;
  const auto add = [&text](const auto& field) {
    if (!field.IsSet()) return;
    text += (text.empty() ? u", if " : u"; ") + String(field.Name()) + u" = " + field.GetValue();
  };
  add(*rule.PreviousType);
  add(*rule.PreviousValue);
  add(*rule.NextType);
  add(*rule.NextValue);
  add(*rule.LinePosition);
  add(*rule.SameLine);
  return text;
}

}  // namespace

tRuleTable::tRuleTable(const tBeautifierFile& ruleSet) {
  // The builder writes into this table, so the pointer Finish returns is empty and ignored here.
  tRuleTableBuilder builder(*this);
  // A rule without a value condition refers to the table's one empty list.
  const auto keep = [&builder](const tPatternList& list) {
    // An empty list that is not negated is stored as null, which SetConditions turns into the
    // table's noValues_.
    return list.Empty() && !list.Negated() ? nullptr : builder.KeepList(list);
  };
  const tBeautifierRuleBlockArray& sections = *ruleSet.RuleBlocks;
  for (int s = 0; s < sections.SectionCount(); ++s) {
    const tBeautifierRuleBlock& section = sections.GetSection(s);
    String indentError;
    // A unit indent the getter refuses is kept as 0 with its message, which EffectiveUnitIndent
    // raises when a run asks for it.
    const int indent = ValueOrError([&] { return section.GetUnitIndent(); }, indentError);
    builder.AddSection(section.GetName(), indent, std::move(indentError));
    builder.SetRuleTypes(section.RuleTypes());
    // The target is found by comparing addresses, giving its index, which Finish turns into a
    // pointer.
    if (const tBeautifierRuleBlock* included = section.IncludedSection())
      for (int k = 0; k < sections.SectionCount(); ++k)
        if (&sections.GetSection(k) == included) builder.SetInclude(k);
    if (const tBeautifierRuleBlock* then = section.ThenSectionTarget())
      for (int k = 0; k < sections.SectionCount(); ++k)
        if (&sections.GetSection(k) == then) builder.SetThen(k);
    const tBeautifierRuleList& rules = *section.Rules;
    builder.ReserveRules(static_cast<size_t>(rules.RuleCount()));
    for (int i = 0; i < rules.RuleCount(); ++i) {
      const tBeautifierRule& rule = rules.GetRule(i);
      String parmError;
      // A parm that cannot be read is stored as 0 with its message, which FailParm raises.
      const int parm = ValueOrError([&] { return rule.GetParm(); }, parmError);
      tTableRule& copy = builder.AddRule(
          rule.GetRuleType(), builder.KeepText(rule.GetRuleValue()), rule.GetAction(), parm, rule.GetStop(),
          builder.KeepText(rule.GetSectionName()), builder.KeepText(rule.RuleAction->GetValue()),
          builder.KeepText(rule.RuleActionParm->GetValue()), builder.KeepText(parmError));
      copy.sourceLine_ = rule.SourceLine();
      const String text = ConditionsText(rule);
      builder.SetConditions({.PreviousType = rule.PreviousTypeWanted(),
                             .NextType = rule.NextTypeWanted(),
                             .PreviousValues = keep(rule.PreviousValues()),
                             .NextValues = keep(rule.NextValues()),
                             .LinePosition = rule.GetLinePosition(),
                             .SameLine = rule.GetSameLine(),
                             .DispatchAgain = rule.GetDispatchAgain(),
                             .BeforeComments = rule.GetBeforeComments(),
                             .Text = builder.KeepText(text)});
    }
  }
  builder.SetCapitalisation(ruleSet.Capitalisation->GetLines());
  // A modified rule set keeps no file name, as the file no longer holds what the table does.
  if (!ruleSet.Modified()) builder.SetFileName(ruleSet.FileName());
  builder.SetSecondEdition(ruleSet.SecondEdition());
  builder.Finish();
}

tRuleTable::~tRuleTable() = default;

const tTableSection* tRuleTable::FindSection(StringView name) const {
  for (const auto& section : sections_)
    if (SameText(section->GetName(), name)) return section.get();
  return nullptr;
}

tRuleTableBuilder::tRuleTableBuilder() : owned_(new tRuleTable()), table_(owned_.get()) {}

tRuleTableBuilder::tRuleTableBuilder(tRuleTable& table) : table_(&table) {}

tTableSection& tRuleTableBuilder::AddSection(String name, int unitIndent, String indentError) {
  auto section = std::make_unique<tTableSection>();
  section->name_ = std::move(name);
  section->indent_ = unitIndent;
  section->indentError_ = std::move(indentError);
  table_->sections_.push_back(std::move(section));
  return *table_->sections_.back();
}

void tRuleTableBuilder::NewTextBlock(size_t size) {
  constexpr size_t kBlock = 4096;  // characters
  textLeft_ = std::max(size, kBlock);
  // Text blocks come from the arena and are released only with it; a text longer than 4096
  // characters gets a block of its own size.
  textNext_ = static_cast<char16_t*>(table_->arena_.allocate(textLeft_ * sizeof(char16_t), alignof(char16_t)));
}

const tPatternList* tRuleTableBuilder::KeepList(tPatternList list) {
  return &table_->lists_.emplace_back(std::move(list));
}

tTableRule& tRuleTableBuilder::AddRule(int type, StringView value, int action, int parm, bool stop,
                                       StringView sectionName, StringView actionText, StringView parmText,
                                       StringView parmError) {
  tTableRule& rule = table_->sections_.back()->rules_.emplace_back();
  rule.type_ = type;
  rule.value_ = value;
  // The steps live in the table's arena, so the rule's pattern is valid only while the table is.
  rule.pattern_ = tCompiledPattern(value, &table_->arena_);
  rule.action_ = action;
  rule.parm_ = parm;
  rule.stop_ = stop;
  rule.sectionName_ = sectionName;
  rule.actionText_ = actionText;
  rule.parmText_ = parmText;
  rule.parmError_ = parmError;
  // Never null: a rule without value conditions points at the table's empty list.
  rule.previousValues_ = &table_->noValues_;
  rule.nextValues_ = &table_->noValues_;
  return rule;
}

void tRuleTableBuilder::SetTargetItem(int item) { table_->sections_.back()->rules_.back().targetItem_ = item; }

void tRuleTableBuilder::SetRuleTypes(uint16_t types) { table_->sections_.back()->ruleTypes_ = types; }

void tRuleTableBuilder::SetInclude(int item) { table_->sections_.back()->include_ = item; }

void tRuleTableBuilder::SetThen(int item) { table_->sections_.back()->thenItem_ = item; }

void tRuleTableBuilder::ReserveRules(size_t count) { table_->sections_.back()->rules_.reserve(count); }

void tRuleTableBuilder::SetCapitalisation(StringList lines) { table_->capitalisation_ = std::move(lines); }

void tRuleTableBuilder::SetFileName(String fileName) { table_->fileName_ = std::move(fileName); }

void tRuleTableBuilder::SetSourceLine(int line) { table_->sections_.back()->rules_.back().sourceLine_ = line; }

void tRuleTableBuilder::SetConditions(const tRuleConditions& conditions) {
  tTableRule& rule = table_->sections_.back()->rules_.back();
  rule.hasConditions_ = conditions.Any();
  rule.previousType_ = conditions.PreviousType;
  rule.nextType_ = conditions.NextType;
  rule.previousValues_ = conditions.PreviousValues ? conditions.PreviousValues : &table_->noValues_;
  rule.nextValues_ = conditions.NextValues ? conditions.NextValues : &table_->noValues_;
  rule.linePosition_ = conditions.LinePosition;
  rule.sameLine_ = conditions.SameLine;
  rule.dispatchAgain_ = conditions.DispatchAgain;
  rule.beforeComments_ = conditions.BeforeComments;
  // The text is dropped when no condition is set, so an empty view means "no conditions".
  rule.conditionsText_ = rule.hasConditions_ ? conditions.Text : StringView();
}

void tRuleTableBuilder::SetSecondEdition(bool secondEdition) { table_->secondEdition_ = secondEdition; }

std::unique_ptr<tRuleTable> tRuleTableBuilder::Finish() {
  // A table always has a first section, used as the global one: an empty table gets "Global" with
  // unit indent 2.
  if (table_->sections_.empty()) AddSection(u"Global", 2);
  const tTableSection& global = *table_->sections_.front();
  // Most rules name no section: the section an empty name finds is looked for once, and so is
  // the one that each item's name finds.
  const tTableSection* emptyNameTarget = table_->FindSection(StringView());
  auto& sections = table_->sections_;
  std::vector<const tTableSection*> itemTargets(sections.size(), nullptr);
  std::vector<char> itemTargetFound(sections.size(), 0);
  std::vector<uint16_t> ownTypes;
  ownTypes.reserve(sections.size());
  for (auto& section : sections) {
    // EffectiveUnitIndent, worked out once: the own indent unless it is 0, else the global one.
    if (section->indentError_.empty() && section->indent_ == 0) {
      section->indent_ = global.indent_;
      section->indentError_ = global.indentError_;
    }
    for (size_t i = 0; i < section->rules_.size(); ++i) {
      tTableRule& rule = section->rules_[i];
      if (rule.targetItem_ >= 0 && static_cast<size_t>(rule.targetItem_) < sections.size()) {
        const auto item = static_cast<size_t>(rule.targetItem_);
        // The rule takes the item's name, and its target is the first section FindSection finds
        // under that name, looked up once per item.
        rule.sectionName_ = sections[item]->name_;
        if (!itemTargetFound[item]) {
          itemTargets[item] = table_->FindSection(rule.sectionName_);
          itemTargetFound[item] = 1;
        }
        rule.target_ = rule.sectionName_.empty() ? emptyNameTarget : itemTargets[item];
      } else {
        // Looked up by name each time; a name no section has leaves target_ null.
        rule.target_ = rule.sectionName_.empty() ? emptyNameTarget : table_->FindSection(rule.sectionName_);
      }
      rule.section_ = section.get();
      rule.position_ = static_cast<int>(i) + 1;
    }
    // Kept before the loop below adds other sections' types, so each union is built from the
    // sections' own types only.
    ownTypes.push_back(section->ruleTypes_);
    if (section->include_ >= 0 && static_cast<size_t>(section->include_) < sections.size())
      section->included_ = sections[static_cast<size_t>(section->include_)].get();
    if (section->thenItem_ >= 0 && static_cast<size_t>(section->thenItem_) < sections.size())
      section->then_ = sections[static_cast<size_t>(section->thenItem_)].get();
  }
  // Each section's effective list: the included section's effective list, its own rules, the
  // following section's effective list. A section already on the way there is left out, so a
  // chain that comes back ends.
  std::vector<size_t> way;
  std::vector<size_t> order;
  auto expand = [&](auto& self, size_t s) -> void {
    way.push_back(s);
    // -2 marks where the section's own rules go, between the included section's list and the
    // following one's.
    for (const int k : {sections[s]->include_, -2, sections[s]->thenItem_}) {
      if (k == -2)
        order.push_back(s);
      else if (k >= 0 && static_cast<size_t>(k) < sections.size() &&
               std::find(way.begin(), way.end(), static_cast<size_t>(k)) == way.end())
        self(self, static_cast<size_t>(k));
    }
    way.pop_back();
  };
  for (size_t s = 0; s < sections.size(); ++s) {
    order.clear();
    expand(expand, s);
    tTableSection& section = *sections[s];
    section.order_.reserve(order.size());
    for (const size_t from : order) {
      // A section's types become the union of the types of all sections in its order.
      section.ruleTypes_ = static_cast<uint16_t>(section.ruleTypes_ | ownTypes[from]);
      section.order_.push_back(sections[from].get());
    }
  }
  // Empty when the builder was given an existing table.
  return std::move(owned_);
}

void tWordKey::Make(StringView text) {
  taken_ = true;
  from_ = text;
  upper_.resize(text.size());
  uint64_t h = kWordHashBasis;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // The same upper case as tCompiledPattern::UpperOf, and the same hash as tWordHash::Of, so a
    // text's key hashes like the stored word it equals.
    const char16_t upper = c < 0x80 ? AsciiUpper(c) : unicode::UpCase(c);
    upper_[i] = upper;
    h = WordHashStep(h, upper);
  }
  hash_ = WordHashEnd(h);
}

size_t tWordHash::Of(StringView upper) {
  uint64_t h = kWordHashBasis;
  for (const char16_t c : upper) h = WordHashStep(h, c);
  return WordHashEnd(h);
}

tCandidates::tCandidates(const tTypeRules& rules, StringView text, tWordKey& key) {
  // With fewer than two words the full list, already in position order, is walked without hashing.
  if (rules.words.size() < 2) {
    Walk(rules.all);
    return;
  }
  Walk(rules.patterns);
  // No plain word is empty, so an empty text can match only the other patterns.
  if (text.empty()) return;
  const uint32_t bit = WordFilterBit(text.size(), tCompiledPattern::UpperOf(text.front()),
                                     tCompiledPattern::UpperOf(text.back()));
  // A clear bit proves no word has this length, first and last character; a set bit may be a
  // collision, so the lookup still decides.
  if ((rules.wordFilter[bit >> 6] >> (bit & 63) & 1u) == 0) return;
  key.Take(text);
  // A found word's list already holds the patterns merged in by position.
  if (const std::vector<tRuleEntry>* found = rules.Find(key)) Walk(*found);
}
