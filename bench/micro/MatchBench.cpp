// Matching token texts against rule values, once reading the pattern afresh on every test
// (MatchPattern) and once read in advance (tCompiledPattern):
//   match/rules/...       every token of the text against every rule of its type in the rule
//                         set: the most a run tries, since a rule that stops cuts a token short;
//   match/shape/<shape>/... one pattern of each shape against every name of the text.
#include <array>
#include <string>
#include <vector>

#include "bench/micro/Benchmarks.h"
#include "bench/micro/MicroInput.h"
#include "platform/Error.h"
#include "rules/RuleMatch.h"

namespace {

// MatchPattern behind the interface of tCompiledPattern, so one benchmark body serves both.
class tPlainPattern {
 public:
  explicit tPlainPattern(StringView pattern) : pattern_(pattern) {}
  bool Matches(StringView text) const { return MatchPattern(text, pattern_); }

 private:
  String pattern_;
};

// The rule values of a rule set, by token type, in rule order: what a run tries on a token.
template <class Pattern>
using tPatternsByType = std::array<std::vector<Pattern>, 16>;

template <class Pattern>
tPatternsByType<Pattern> RulePatterns(const tBeautifierFile& ruleSet) {
  tPatternsByType<Pattern> patterns;
  for (int s = 0; s < ruleSet.RuleBlocks->SectionCount(); ++s) {
    const tBeautifierRuleList& rules = *ruleSet.GetSection(s).Rules;
    for (int r = 0; r < rules.RuleCount(); ++r) {
      const tBeautifierRule& rule = rules.GetRule(r);
      const int type = rule.GetRuleType();
      if (type >= 0 && type < 16) patterns[type].emplace_back(rule.GetRuleValue());
    }
  }
  return patterns;
}

template <class Pattern>
void MatchRules(benchmark::State& state) {
  if (!micro::NeedRuleSet(state)) return;
  const tSplitList& tokens = micro::Input().Tokens;
  const tPatternsByType<Pattern> patterns = RulePatterns<Pattern>(*micro::Input().RuleSet);
  int64_t tests = 0;
  try {
    for (auto _ : state) {
      size_t matches = 0;
      for (size_t i = 0; i < tokens.Count(); ++i) {
        const tExpression token = tokens.Expression(i);
        const std::vector<Pattern>& candidates = patterns[token.ExpressionType()];
        if (candidates.empty()) continue;
        const StringView text = tokens.GetText(token);
        for (const Pattern& pattern : candidates) matches += pattern.Matches(text);
        tests += static_cast<int64_t>(candidates.size());
      }
      benchmark::DoNotOptimize(matches);
    }
  } catch (const TalvexError& e) {  // a rule value with a malformed backslash
    state.SkipWithError(e.what());
    return;
  }
  micro::ReportWholeText(state);
  state.counters["tests"] = benchmark::Counter(static_cast<double>(tests), benchmark::Counter::kIsRate);
}

template <class Pattern>
void MatchNames(benchmark::State& state, const char16_t* value) {
  if (!micro::NeedText(state)) return;
  const tSplitList& tokens = micro::Input().Tokens;
  const Pattern pattern{StringView(value)};
  for (auto _ : state) {
    size_t matches = 0;
    for (size_t i = 0; i < tokens.Count(); ++i) {
      const tExpression token = tokens.Expression(i);
      if (token.ExpressionType() == et_Name_Or_Label) matches += pattern.Matches(tokens.GetText(token));
    }
    benchmark::DoNotOptimize(matches);
  }
  micro::ReportWholeText(state);
}

struct tShape {
  const char* name;
  const char16_t* pattern;
};
constexpr tShape kShapes[] = {
    {"word", u"begin"},         // a fixed run of characters
    {"any-char", u"b?gin"},     // still fixed in length
    {"final-star", u"Get*"},    // a prefix
    {"inner-star", u"T*List"},  // one "*" that must find where the rest starts
    {"two-stars", u"*Node*"},   // a search for a run anywhere in the name
};

}  // namespace

void micro::RegisterMatchBenchmarks() {
  using benchmark::RegisterBenchmark;
  RegisterBenchmark("match/rules/MatchPattern", MatchRules<tPlainPattern>)->Unit(benchmark::kMillisecond);
  RegisterBenchmark("match/rules/tCompiledPattern", MatchRules<tCompiledPattern>)
      ->Unit(benchmark::kMillisecond);
  for (const tShape& shape : kShapes) {
    const std::string name = std::string("match/shape/") + shape.name;
    RegisterBenchmark((name + "/MatchPattern").c_str(), MatchNames<tPlainPattern>, shape.pattern)
        ->Unit(benchmark::kMillisecond);
    RegisterBenchmark((name + "/tCompiledPattern").c_str(), MatchNames<tCompiledPattern>, shape.pattern)
        ->Unit(benchmark::kMillisecond);
  }
}
