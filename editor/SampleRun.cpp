/*
 * Formats the Test page's sample in memory and gathers, beside the output, what the editor shows
 * about the run. RunSample builds a rule table from the rule set and formats the sample. Its trace
 * callback turns each event into a tRuleActed, naming the rule by section index and rule index,
 * and counts it in Fired. After the run, ChangedLines compares the sample with the output line by
 * line. TokenPlaces then lays out the non-blank tokens of both texts, so that RulesAt can pair the
 * k-th output token with the k-th sample token and look up the trace events at that sample place.
 */
#include "editor/SampleRun.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_set>

#include "platform/Error.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"
#include "tokenizer/UnitSplitString.h"

namespace {

// Finds the line and column of a view into one of the lines.
class tLineFinder {
 public:
  // Sorts the line starts by address, so that a token's view pointing into one of the line strings
  // can be found by binary search; std::less<> gives a total order even for pointers into
  // different strings.
  explicit tLineFinder(const StringList& lines) {
    for (size_t i = 0; i < lines.size(); ++i) starts_.push_back({lines[i].data(), lines[i].size(), int(i)});
    std::sort(starts_.begin(), starts_.end(), [](const Start& a, const Start& b) { return std::less<>()(a.data, b.data); });
  }
  // upper_bound finds the first line starting after p, so the line before it is the only one that
  // can hold p. Example: a line at address A of size 10, and a view at A+4 of size 3, gives column
  // 4.
  bool Find(StringView text, int& line, int& column) const {
    const char16_t* p = text.data();
    if (p == nullptr) return false;
    auto it = std::upper_bound(starts_.begin(), starts_.end(), p,
                               [](const char16_t* q, const Start& s) { return std::less<>()(q, s.data); });
    if (it == starts_.begin()) return false;
    --it;
    // A view that runs past that line's end does not lie inside it, so the token counts as not
    // found.
    if (std::less<>()(it->data + it->size, p + text.size())) return false;
    line = it->line;
    column = int(p - it->data);
    return true;
  }

 private:
  struct Start {
    const char16_t* data;
    size_t size;
    int line;
  };
  std::vector<Start> starts_;
};

// The section's index in its table, which is its index in the rule set; -1 when it is not there.
int SectionIndex(const tRuleTable& table, const tTableSection* section) {
  for (int i = 0; i < table.SectionCount(); ++i)
    if (&table.GetSection(i) == section) return i;
  return -1;
}

// A zero-length token still covers its own column. With slack 1 the column just after the end
// counts too: a token at column 4 of length 3 covers 4..6, or 4..7 with slack.
bool Covers(const tTokenPlace& token, int line, int column, int slack) {
  return token.Line == line && column >= token.Column && column < token.Column + std::max(token.Length, 1) + slack;
}

}  // namespace

// Every token that is not blank is pushed, even one whose place is not found, so that indexes stay
// aligned between sample and output. A multi-line comment's length runs to the end of the line it
// starts on.
std::vector<tTokenPlace> TokenPlaces(const StringList& lines) {
  std::vector<tTokenPlace> places;
  tSplitList tokens;
  tokens.LoadLines(lines);
  const tLineFinder finder(lines);
  int lastLine = 0;
  for (size_t i = 0; i < tokens.Count(); ++i) {
    const tExpression& token = tokens.Expression(i);
    const tTokenClass kind = token.TokenClass();
    if (IsWhiteSpaceClass(kind) || IsNewLineClass(kind) || IsSpecialClass(kind)) continue;
    // A Column of -1 marks a token not found in the lines. It keeps the line of the last token
    // found, and RulesAt answers nothing for it.
    tTokenPlace place{lastLine, -1, 0};
    if (finder.Find(tokens.Text(token), place.Line, place.Column)) {
      lastLine = place.Line;
      place.Length = IsMultiLineCommentClass(kind) ? int(lines[size_t(place.Line)].size()) - place.Column
                                                   : int(tokens.Text(token).size());
    }
    places.push_back(place);
  }
  return places;
}

std::vector<bool> ChangedLines(const StringList& oldLines, const StringList& newLines) {
  const size_t n = oldLines.size();
  const size_t m = newLines.size();
  std::vector<bool> changed(m, true);
  // Past 4,000,000 cells (for example 2001 by 2000 lines) no table is built, and a new line counts
  // as unchanged when its text occurs anywhere in the old lines.
  if (n * m > 4'000'000) {
    const std::unordered_set<String> old(oldLines.begin(), oldLines.end());
    for (size_t j = 0; j < m; ++j) changed[j] = old.count(newLines[j]) == 0;
    return changed;
  }
  // Lengths of the longest common subsequences of the tails, then one walk from the front.
  std::vector<uint32_t> length((n + 1) * (m + 1), 0);
  const auto at = [&](size_t i, size_t j) -> uint32_t& { return length[i * (m + 1) + j]; };
  // Filled from the back: at(i, j) is the longest common subsequence of oldLines[i..] and
  // newLines[j..]. Row n and column m stay 0.
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = oldLines[i] == newLines[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0;
  size_t j = 0;
  // Equal lines are matched; otherwise the walk skips whichever line keeps the longer subsequence,
  // and a tie skips the old line. Example: old {a,b}, new {b,a} skips a, matches b, and gives
  // {false,true}.
  while (i < n && j < m) {
    if (oldLines[i] == newLines[j]) {
      changed[j] = false;
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return changed;
}

tSampleRun RunSample(const tBeautifierFile& ruleSet, const StringList& sample) {
  tSampleRun run;
  run.Sample = sample;
  // Declared outside the try so the trace lambda can capture it; the lambda only runs inside
  // BeautifyLines, after table is set.
  std::unique_ptr<const tRuleTable> table;  // made inside the try: a bad rule throws while it is read
  tRunContext context;
  context.Warn = [](const String&) {};
  context.Trace = [&](const tTraceEvent& event) {
    tRuleActed acted;
    acted.Line = event.Line;
    acted.Column = event.Column;
    // RulePosition counts from 1, and the place counts from 0.
    acted.Rule = {SectionIndex(*table, event.Section), event.RulePosition - 1};
    acted.Section = event.Section->GetName();
    acted.Action = event.Rule->ActionText();
    acted.Parm = event.Rule->ParmText();
    acted.Text = String(event.Text);
    ++run.Fired[acted.Rule];
    run.Acted.push_back(std::move(acted));
  };
  try {
    table = std::make_unique<const tRuleTable>(ruleSet);
    BeautifyLines(*table, run.Sample, run.Output, context);
  } catch (const TalvexError& e) {
    run.Error = e.Message();
    run.Output = sample;
    run.Acted.clear();
    run.Fired.clear();
  } catch (const std::exception& e) {
    run.Error = FromUtf8(e.what());
    run.Output = sample;
    run.Acted.clear();
    run.Fired.clear();
  }
  run.Changed = ChangedLines(run.Sample, run.Output);
  run.SampleTokens = TokenPlaces(run.Sample);
  run.OutputTokens = TokenPlaces(run.Output);
  return run;
}

// The first pass looks for an exact cover and the second allows slack 1, so a caret just after a
// token still picks it. The first token hit, in order, wins.
std::vector<tRuleActed> tSampleRun::RulesAt(int line, int column) const {
  // The token under the place, or else one that ends just before it.
  size_t k = OutputTokens.size();
  for (int slack : {0, 1}) {
    for (size_t i = 0; i < OutputTokens.size() && k == OutputTokens.size(); ++i)
      if (Covers(OutputTokens[i], line, column, slack)) k = i;
    if (k < OutputTokens.size()) break;
  }
  std::vector<tRuleActed> rules;
  if (k >= OutputTokens.size() || k >= SampleTokens.size() || SampleTokens[k].Column < 0) return rules;
  const tTokenPlace& source = SampleTokens[k];
  for (const tRuleActed& acted : Acted)
    if (acted.Line == source.Line + 1 && acted.Column == source.Column + 1) rules.push_back(acted);
  return rules;
}
