#include "rules/UnitApplyRules.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "capitalise/UnitCapitalise.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"
#include "rules/RuleActions.h"
#include "rules/RuleTable.h"
#include "rules/UnitFile.h"

namespace {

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
  tRun(const tRuleTable& rules, tSplitList& tokens, const tTraceSink* trace,
       std::unique_ptr<tSourcePositions> positions)
      : rules_(rules), sections_(rules), tokens_(tokens), trace_(trace),
        positions_(std::move(positions)), tracing_(trace != nullptr && *trace),
        secondEdition_(rules.SecondEdition()) {}

  tRunState State;

  /// With `writeEvery`, the list is being written (tSplitList::StartWriting): every so many
  /// tokens the lines that are final are written.
  void Walk(size_t writeEvery = 0) {
    const size_t split = tokens_.Count();
    countLimit_ = split + kRunInsertionAllowance + 10 * split;
    size_t nextWrite = writeEvery;
    for (State.Index = 0; State.Index < tokens_.Count(); ++State.Index) {
      if (writeEvery != 0 && State.Index >= nextWrite) {
        tokens_.WriteFinal(State.Index);
        nextWrite = State.Index + writeEvery;
      }
      State.Written = tokens_.Expression(State.Index);
      State.Cased = false;
      wordKey_.Forget();
      neighbours_.Forget();
      // Only a name takes a capitalisation.
      const bool name = State.Written.TokenClass() == tTokenClass::tNameOrLabel;
      if (!secondEdition_ && name) tokens_.Capitalise(State.Index);
      tExpression now = State.Written;  // the token at State.Index after the rules
      if (TypesMet() >> State.Written.ExpressionType() & 1u) {
        Dispatch();
        if (State.Index >= tokens_.Count()) break;
        now = tokens_.Expression(State.Index);
      } else {
        State.Stop = false;  // as a dispatch that finds no rules leaves them
        State.Again = false;
      }
      // Capitalising changes neither the token's class nor its type.
      if (secondEdition_ && !State.Cased && now.TokenClass() == tTokenClass::tNameOrLabel)
        tokens_.Capitalise(State.Index);
      if (IsTextTokenType(now.ExpressionType())) State.PreviousText = State.Index;
    }
  }

 private:
  // The sections a token meets: the top of the stack, its bottom, the global section; again from
  // the new top when a rule asks for it.
  void Dispatch() {
    for (again_ = 0;; ++again_) {
      State.Stop = false;
      State.Again = false;
      if (const tTableSection* top = sections_.TopSection()) ApplySection(*top);
      if (!State.Stop)
        if (const tTableSection* base = sections_.BaseSection()) ApplySection(*base);
      if (!State.Stop) ApplySection(rules_.GlobalSection());
      if (!State.Again) return;
      if (again_ == kMaxDispatchAgain) FailDispatchLoop();
    }
  }

  // The token types that the sections a token meets now have rules for (bit n for type n): a
  // token of another type meets no rule, and is not dispatched. Worked out again only when the
  // top or bottom of the section stack has changed.
  uint16_t TypesMet() {
    const tTableSection* top = sections_.TopSection();
    const tTableSection* base = sections_.BaseSection();
    if (!typesKnown_ || top != typesTop_ || base != typesBase_) {
      typesKnown_ = true;
      typesTop_ = top;
      typesBase_ = base;
      typesMet_ = rules_.GlobalSection().RuleTypes();
      if (top != nullptr) typesMet_ = static_cast<uint16_t>(typesMet_ | top->RuleTypes());
      if (base != nullptr) typesMet_ = static_cast<uint16_t>(typesMet_ | base->RuleTypes());
    }
    return typesMet_;
  }

  // A section without rules for the token's type is passed by without a call.
  void ApplySection(const tTableSection& section) {
    const tExpression token = tokens_.Expression(State.Index);
    const int type = token.ExpressionType();
    if (type >= kRuleTypeSlots || !section.HasRuleType(type)) return;
    TryRules(section, token, type);
  }

  [[gnu::noinline]] void TryRules(const tTableSection& section, const tExpression token, const int type) {
    const StringView text = tokens_.GetText(token);
    tCandidates candidates(section.ByType(type), text, wordKey_);
    while (const tRuleEntry* candidate = candidates.Next()) {
      const tTableRule* rule = candidate->first;
      bool sectionsChanged = false;
      try {
        if (!rule->Matches(text)) continue;
        if (rule->HasConditions() && !ConditionsHold(*rule, tokens_, State, neighbours_)) continue;
        if (tracing_) Trace(token, text, *rule);
        if ((rule->GetAction() & kRuleOrdinalMask) != ra_None) {  // ra_None changes nothing
          const size_t before = tokens_.Count();
          neighbours_.Forget();  // the action may change the list around the token
          sectionsChanged = Act(*rule, section, tokens_, sections_, State);
          if (tokens_.Count() > before && tokens_.Count() > countLimit_) FailLoop(*rule);
        }
      } catch (const TalvexError& e) {
        throw TalvexError(RulePlace(*rule) + u": " + e.Message());
      }
      if (LostMatchedToken(token)) return;
      if (sectionsChanged && rule->GetDispatchAgain()) {
        State.Again = State.Stop = true;
        againRule_ = rule;
        return;
      }
      if (rule->GetStop()) {
        State.Stop = true;
        return;
      }
    }
  }

  // Where the rule that failed stands: its line in the rule file ("FILE:LINE"), or, for a rule
  // set that was not read from a file or has changed since (the editor's), its section and
  // position. A rule that another section takes in is placed where it is written.
  String RulePlace(const tTableRule& rule) const {
    if (!rules_.FileName().empty() && rule.SourceLine() >= 0)
      return rules_.FileName() + u":" + IntToStr(rule.SourceLine() + 1);
    return SectionPlace(rule);
  }

  static String SectionPlace(const tTableRule& rule) {
    return u"section \"" + rule.Section().GetName() + u"\", rule " + IntToStr(rule.Position());
  }

  // A line-after action on matched white space may turn that very token into the line end.
  bool LostMatchedToken(const tExpression& matched) const {
    return IsWhiteSpaceClass(matched.TokenClass()) && State.Index < tokens_.Count() &&
           IsNewLineClass(tokens_.Expression(State.Index).TokenClass());
  }

  [[noreturn]] void FailDispatchLoop() const {
    throw TalvexError(u"Rule loop: " + SectionPlace(*againRule_) + u" dispatches the same token again more than " +
                      IntToStr(kMaxDispatchAgain) + u" times");
  }

  [[noreturn]] void FailLoop(const tTableRule& rule) const {
    throw TalvexError(u"Rule loop: " + SectionPlace(rule) + u" keeps inserting tokens");
  }

  void Trace(const tExpression& token, StringView text, const tTableRule& rule) {
    tTraceEvent event;
    int line = 0;
    int column = 0;
    // A name that took its capitalisation from the list no longer shows the source's characters:
    // its place is found by the text it was written with.
    if (positions_ && (positions_->Find(tokens_.Text(token), line, column) ||
                       positions_->Find(tokens_.Text(State.Written), line, column))) {
      lastLine_ = line;
    } else {
      line = lastLine_;
    }
    event.Line = line;
    event.Column = column;
    event.Text = text;
    event.Section = &rule.Section();
    event.RulePosition = rule.Position();
    event.Rule = &rule;
    event.Again = again_;
    (*trace_)(event);
  }

  const tRuleTable& rules_;
  tBasicSectionStack<tRuleTable, tTableSection> sections_;
  tSplitList& tokens_;
  const tTraceSink* trace_;
  std::unique_ptr<tSourcePositions> positions_;
  const bool tracing_;  // a trace sink is set: the sink does not change during the run
  tNeighbourCache neighbours_;  // what the neighbour conditions found out since the last action
  tWordKey wordKey_;  // the token's text as the plain-word rules look it up
  int lastLine_ = 0;
  size_t countLimit_ = SIZE_MAX;
  const bool secondEdition_;
  int again_ = 0;  // how often the token at hand has been dispatched again
  bool typesKnown_ = false;  // TypesMet's answer, and the sections it was worked out for
  uint16_t typesMet_ = 0;
  const tTableSection* typesTop_ = nullptr;
  const tTableSection* typesBase_ = nullptr;
  const tTableRule* againRule_ = nullptr;  // the rule that asked for it last
};

std::unique_ptr<tCapitalisation> MakeCapitalisation(const tRuleTable& rules, const tRunContext& context) {
  auto list = std::make_unique<tCapitalisation>();
  list->SetSourceFolder(context.SourceFolder);
  list->SetSourceFileName(context.SourceFileName);
  if (context.Warn) list->SetWarningSink(context.Warn);
  list->Clear();
  // Capitalise stores each word as Add does, without working out its place for the caller.
  for (const String& line : rules.Capitalisation()) list->Capitalise(line, true);
  return list;
}

// One run: `load` fills the token list, `write` takes the result from it; with `writeEvery`,
// `load` has started writing the list, and the walk writes as it goes.
template <typename Source, typename Load, typename Write>
void Run(const tRuleTable& rules, const Source& source, const tRunContext& context, Load load, Write write,
         size_t writeEvery = 0) {
  auto tokens = std::make_unique<tSplitList>();
  std::unique_ptr<tCapitalisation> capitalisation = MakeCapitalisation(rules, context);
  tokens->SetWordList(capitalisation.get());
  if (rules.SecondEdition()) tokens->SetLayoutOptions({.SpaceLooksPastMarkers = true, .NoTrailingBlanks = true});
  load(*tokens);
  std::unique_ptr<tSourcePositions> positions;
  if (context.Trace) positions = std::make_unique<tSourcePositions>(source);
  tRun run(rules, *tokens, &context.Trace, std::move(positions));
  run.Walk(writeEvery);
  write(*tokens);
  tokens.reset();
  // Only a run that got this far keeps its private list: a failed run would record the words of
  // a text that was not formatted.
  if (context.KeepPrivateList)
    if (std::optional<capitalise::tPrivateListFile> list = capitalisation->TakePrivateList())
      context.KeepPrivateList(std::move(*list));
}

}  // namespace

void BeautifyLines(const tBeautifierFile& ruleSet, const StringList& input, StringList& output,
                   const tRunContext& context) {
  BeautifyLines(tRuleTable(ruleSet), input, output, context);
}

void BeautifyLines(const tRuleTable& rules, const StringList& input, StringList& output, const tRunContext& context) {
  Run(
      rules, input, context, [&](tSplitList& tokens) { tokens.LoadLines(input); },
      [&](tSplitList& tokens) { tokens.WriteLines(output); });
}

namespace {
// Writing as the walk goes, a large text is never held as a whole token list with every token
// the rules insert; a small one is walked before anything is written.
template <class Output>
void BeautifyTextInto(const tRuleTable& rules, StringView input, Output& output, const tRunContext& context) {
  constexpr size_t kWriteEvery = size_t(1) << 18;
  Run(
      rules, input, context,
      [&](tSplitList& tokens) {
        tokens.LoadText(input);
        tokens.StartWriting(output);
      },
      [&](tSplitList& tokens) { tokens.FinishWriting(); }, context.WriteEvery != 0 ? context.WriteEvery : kWriteEvery);
}
}  // namespace

void BeautifyText(const tRuleTable& rules, StringView input, const std::function<void(StringView line)>& output,
                  const tRunContext& context) {
  BeautifyTextInto(rules, input, output, context);
}

void BeautifyText(const tRuleTable& rules, StringView input, textfile::LineEncoder& output,
                  const tRunContext& context) {
  BeautifyTextInto(rules, input, output, context);
}
