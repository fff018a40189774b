#include "rules/UnitApplyRules.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "capitalise/UnitCapitalise.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"
#include "rules/UnitFile.h"
#include "tokenizer/WordList.h"

namespace {

using tRuleEntry = std::pair<const tBeautifierRule*, int>;  // a rule and its position from 1

// The rules of one section and token type, in section order. Rules whose value is a plain word
// are also found by that word upper-cased, so a token meets only the words it can match and
// every rule with wildcards.
struct tTypeRules {
  std::vector<tRuleEntry> all;
  std::vector<tRuleEntry> patterns;  // the rules that are not plain words
  std::unordered_map<String, std::vector<tRuleEntry>> words;

  void Add(const tBeautifierRule& rule, int position, String& upper) {
    all.push_back({&rule, position});
    if (rule.Pattern().IsWord(upper))
      words[upper].push_back({&rule, position});
    else
      patterns.push_back({&rule, position});
  }
};

// The rules of one section for each token type, so a token only meets the rules of its own type.
// Built once per section and run: rules do not change during a run.
struct tSectionIndex {
  std::array<tTypeRules, 16> byType;
};

// Walks, in section order, the rules of one type that a text may match: all of them, or, when
// some are plain words, the other rules merged with the words equal to the text.
class tCandidates {
 public:
  tCandidates(const tTypeRules& rules, StringView text, String& upper) {
    if (rules.words.size() < 2) {
      first_ = rules.all;
      return;
    }
    upper.clear();
    for (char16_t c : text) upper += unicode::UpCase(c);
    first_ = rules.patterns;
    if (const auto found = rules.words.find(upper); found != rules.words.end()) second_ = found->second;
  }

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

// Makes a capitalisation list the current word list for the length of a run.
class tCurrentWordList {
 public:
  explicit tCurrentWordList(tWordList* list) { SetCurrentWordList(list); }
  ~tCurrentWordList() { SetCurrentWordList(nullptr); }
  tCurrentWordList(const tCurrentWordList&) = delete;
  tCurrentWordList& operator=(const tCurrentWordList&) = delete;
};

// Finds the source line and column of a token's text, for the trace.
class tSourcePositions {
 public:
  explicit tSourcePositions(const StringList& lines) {
    starts_.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) starts_.push_back({lines[i].data(), lines[i].size(), i});
    Sort();
  }
  explicit tSourcePositions(StringView text) {
    textfile::ForEachLine(text, [&](StringView line) { starts_.push_back({line.data(), line.size(), starts_.size()}); });
    Sort();
  }
  void Sort() {
    std::sort(starts_.begin(), starts_.end(), [](const Start& a, const Start& b) { return a.data < b.data; });
  }
  // False when the text is not a view into the source lines.
  bool Find(StringView text, int& line, int& column) const {
    const char16_t* p = text.data();
    if (p == nullptr || text.empty()) return false;
    auto it = std::upper_bound(starts_.begin(), starts_.end(), p,
                               [](const char16_t* q, const Start& s) { return std::less<>()(q, s.data); });
    if (it == starts_.begin()) return false;
    --it;
    if (std::less<>()(it->data + it->size, p + text.size())) return false;
    line = static_cast<int>(it->line) + 1;
    column = static_cast<int>(p - it->data) + 1;
    return true;
  }

 private:
  struct Start {
    const char16_t* data;
    size_t size;
    size_t line;
  };
  std::vector<Start> starts_;
};

class tRun {
 public:
  /// `positions` finds the source line of a token for the trace; none when not tracing.
  tRun(tBeautifierFile* ruleSet, tSplitList& tokens, const tTraceSink* trace,
       std::unique_ptr<tSourcePositions> positions)
      : ruleSet_(ruleSet), tokens_(tokens), trace_(trace), positions_(std::move(positions)) {}

  tRunState State;

  void Walk() {
    const size_t split = tokens_.Count();
    countLimit_ = split + kRunInsertionAllowance + 10 * split;
    for (State.Index = 0; State.Index < tokens_.Count(); ++State.Index) {
      State.Stop = false;
      tokens_.Capitalise(State.Index);
      if (tBeautifierRuleBlock* top = ruleSet_->TopSection()) ApplySection(*top);
      if (!State.Stop)
        if (tBeautifierRuleBlock* base = ruleSet_->BaseSection()) ApplySection(*base);
      if (!State.Stop) ApplySection(ruleSet_->GlobalSection());
    }
  }

  void ApplySection(tBeautifierRuleBlock& section) {
    const tExpression token = tokens_.Expression(State.Index);
    const int type = token.ExpressionType();
    if (type > 15 || !section.HasRuleType(type)) return;
    const StringView text = tokens_.GetText(token);
    tCandidates candidates(Index(section).byType[type], text, upper_);
    while (const tRuleEntry* candidate = candidates.Next()) {
      const auto& [rule, position] = *candidate;
      if (!rule->Matches(text)) continue;
      if (trace_ != nullptr && *trace_) Trace(token, text, section, *rule, position);
      const size_t before = tokens_.Count();
      Act(*rule, section);
      if (tokens_.Count() > before && tokens_.Count() > countLimit_) FailLoop(section, position);
      if (LostMatchedToken(token)) return;
      if (rule->GetStop()) {
        State.Stop = true;
        return;
      }
    }
  }

 private:
  const tSectionIndex& Index(const tBeautifierRuleBlock& section) {
    if (&section == lastSection_) return *lastIndex_;
    auto& slot = indexes_[&section];
    if (!slot) {
      slot = std::make_unique<tSectionIndex>();
      const tBeautifierRuleList& rules = *section.Rules;
      for (int i = 0; i < rules.RuleCount(); ++i) {
        const tBeautifierRule& rule = rules.GetRule(i);
        const int type = rule.GetRuleType() & 0xFF;
        if (type < 16) slot->byType[type].Add(rule, i + 1, upper_);
      }
    }
    lastSection_ = &section;
    lastIndex_ = slot.get();
    return *slot;
  }

  // A line-after action on matched white space may turn that very token into the line end.
  bool LostMatchedToken(const tExpression& matched) const {
    return IsWhiteSpaceClass(matched.TokenClass()) && State.Index < tokens_.Count() &&
           IsNewLineClass(tokens_.Expression(State.Index).TokenClass());
  }

  void Act(const tBeautifierRule& rule, const tBeautifierRuleBlock& section) {
    size_t& p = State.Index;
    switch (rule.GetAction() & 0x7F) {
      case ra_None:
        break;
      case ra_Space_Before:
        tokens_.SpaceBefore(p, rule.GetParm());
        break;
      case ra_Space_After:
        tokens_.SpaceAfter(p, rule.GetParm());
        break;
      case ra_Line_Before:
        tokens_.LineBefore(p, rule.GetParm());
        break;
      case ra_Line_After:
        tokens_.LineAfter(p, rule.GetParm());
        break;
      case ra_Change_Indent_Before:
        State.Indent += rule.GetParm() * section.EffectiveUnitIndent();
        tokens_.IndentBefore(p, State.Indent);
        break;
      case ra_Change_Indent_After:
        State.Indent += rule.GetParm() * section.EffectiveUnitIndent();
        tokens_.IndentAfter(p, State.Indent);
        break;
      case ra_New_Indent_Before:
        State.Indent = rule.GetParm() * section.EffectiveUnitIndent();
        tokens_.NewIndentBefore(p, State.Indent);
        break;
      case ra_New_Indent_After:
        State.Indent = rule.GetParm() * section.EffectiveUnitIndent();
        tokens_.NewIndentAfter(p, State.Indent);
        break;
      case ra_Tabstop_Before:
        tokens_.TabStopBefore(p, rule.GetParm());
        break;
      case ra_Tabstop_After:
        tokens_.TabStopAfter(p, rule.GetParm());
        break;
      case ra_Change_Section:
        State.Indent = ruleSet_->ChangeSection(rule.GetSectionName());
        tokens_.IndentBefore(p, State.Indent);
        break;
      case ra_Enter_Subsection:
        ruleSet_->EnterSubsection(rule.GetSectionName(), State.Indent);
        break;
      case ra_Change_Subsection:
        State.Indent = ruleSet_->ChangeSubsection(rule.GetSectionName());
        tokens_.IndentBefore(p, State.Indent);
        break;
      case ra_Exit_Subsection: {
        const int levels = std::max(rule.GetParm(), 1);
        for (int i = 0; i < levels; ++i) State.Indent = ruleSet_->ExitSubsection();
        tokens_.IndentBefore(p, State.Indent);
        break;
      }
      default:
        throw TalvexError(u"unhandled action");
    }
  }

  [[noreturn]] void FailLoop(const tBeautifierRuleBlock& section, int position) const {
    throw TalvexError(u"Rule loop: section \"" + section.GetName() + u"\", rule " + IntToStr(position) +
                      u" keeps inserting tokens");
  }

  void Trace(const tExpression& token, StringView text, const tBeautifierRuleBlock& section,
             const tBeautifierRule& rule, int position) {
    tTraceEvent event;
    int line = 0;
    int column = 0;
    if (positions_ && positions_->Find(token.Text(), line, column)) {
      lastLine_ = line;
    } else {
      line = lastLine_;
    }
    event.Line = line;
    event.Column = column;
    event.Text = text;
    event.Section = &section;
    event.RulePosition = position;
    event.Rule = &rule;
    (*trace_)(event);
  }

  tBeautifierFile* ruleSet_;
  tSplitList& tokens_;
  const tTraceSink* trace_;
  std::unique_ptr<tSourcePositions> positions_;
  String upper_;  // a token's text upper-cased, kept to save allocations
  int lastLine_ = 0;
  size_t countLimit_ = SIZE_MAX;
  std::unordered_map<const tBeautifierRuleBlock*, std::unique_ptr<tSectionIndex>> indexes_;
  const tBeautifierRuleBlock* lastSection_ = nullptr;
  const tSectionIndex* lastIndex_ = nullptr;
};

std::unique_ptr<tCapitalisation> MakeCapitalisation(const tBeautifierFile& ruleSet) {
  auto list = std::make_unique<tCapitalisation>();
  list->Folders().Add(ruleSet.SourceFolder);
  list->SetSourceFileName(ruleSet.SourceFileName);
  list->Clear();
  for (const String& line : ruleSet.Capitalisation->GetLines()) list->Add(line);
  return list;
}

}  // namespace

namespace {

// One run: `load` fills the token list, `write` takes the result from it.
template <typename Source, typename Load, typename Write>
void Run(tBeautifierFile& ruleSet, const Source& source, const tTraceSink& trace, Load load, Write write) {
  auto tokens = std::make_unique<tSplitList>();
  std::unique_ptr<tCapitalisation> capitalisation = MakeCapitalisation(ruleSet);
  {
    tCurrentWordList current(capitalisation.get());
    ruleSet.ClearSectionStack();
    load(*tokens);
    std::unique_ptr<tSourcePositions> positions;
    if (trace) positions = std::make_unique<tSourcePositions>(source);
    tRun run(&ruleSet, *tokens, &trace, std::move(positions));
    run.Walk();
    write(*tokens);
    tokens.reset();
  }
  // Releasing the list writes the private list file; its own errors are ignored.
  capitalisation->Release();
}

}  // namespace

void BeautifyLines(tBeautifierFile& ruleSet, const StringList& input, StringList& output,
                   const tTraceSink& trace) {
  Run(
      ruleSet, input, trace, [&](tSplitList& tokens) { tokens.LoadLines(input); },
      [&](tSplitList& tokens) { tokens.WriteLines(output); });
}

void BeautifyText(tBeautifierFile& ruleSet, StringView input,
                  const std::function<void(StringView line)>& output, const tTraceSink& trace) {
  Run(
      ruleSet, input, trace, [&](tSplitList& tokens) { tokens.LoadText(input); },
      [&](tSplitList& tokens) { tokens.WriteLines(output, true); });
}

void BeautifyLines(const StringList& input, StringList& output, const tTraceSink& trace) {
  BeautifyLines(EnsureCurrentRuleSet(), input, output, trace);
}

void ApplySection(tBeautifierRuleBlock& section, tSplitList& tokens, tRunState& state) {
  tBeautifierFile* ruleSet = section.RuleSet();
  tRun run(ruleSet != nullptr ? ruleSet : &EnsureCurrentRuleSet(), tokens, nullptr, nullptr);
  run.State = state;
  run.ApplySection(section);
  state = run.State;
}
