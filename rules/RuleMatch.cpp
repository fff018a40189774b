#include "rules/RuleMatch.h"

#include <algorithm>
#include <utility>

#include "platform/Error.h"
#include "platform/Unicode.h"

namespace {

[[noreturn]] void Fail(StringView message) { throw TalvexError(String(message)); }

bool IsEscapable(char16_t c) { return c == u'\\' || c == u'*' || c == u'?'; }

}  // namespace

// Each "*" that more of the pattern follows tries every run length, shortest first, by matching
// the rest of the pattern against the rest of the text.
bool MatchPattern(StringView text, StringView pattern) {
  const size_t n = text.size();
  const size_t m = pattern.size();
  if (m == 0) return false;
  size_t p = 0;
  size_t t = 0;
  while (p < m) {
    const char16_t c = pattern[p];
    if (c == u'*') {
      if (p == m - 1) return true;
      for (size_t k = 1; t + k <= n; ++k)
        if (MatchPattern(text.substr(t + k), pattern.substr(p + 1))) return true;
      return false;
    }
    if (c == u'\\') {
      if (p == m - 1) Fail(rulematch::kMissingFollowingValue);
      const char16_t d = pattern[p + 1];
      if (!IsEscapable(d)) Fail(rulematch::kMustBeFollowedBy);
      if (t >= n || text[t] != d) return false;
      p += 2;
    } else if (c == u'?') {
      if (t >= n) return false;
      ++p;
    } else {
      if (t >= n || unicode::UpCase(text[t]) != unicode::UpCase(c)) return false;
      ++p;
    }
    ++t;
    if (t >= n) {
      const StringView rest = pattern.substr(p);
      return rest.empty() || rest == u"*";
    }
  }
  return false;
}

tCompiledPattern::tCompiledPattern(StringView pattern, std::pmr::memory_resource* arena) {
  const size_t m = pattern.size();
  if (m == 0) return;
  // Room for a step per character: an escape takes two characters for one step.
  if (arena) {
    steps_ = static_cast<Step*>(arena->allocate(m * sizeof(Step), alignof(Step)));
  } else {
    steps_ = new Step[m];
    owned_ = true;
  }
  size_t n = 0;  // the steps written
  size_t fixedTail = 0;  // the steps up to the last one that is not Char, Exact or Any
  for (size_t p = 0; p < m; ++p) {
    const char16_t c = pattern[p];
    Step& step = steps_[n++];
    step.c = c;
    if (c == u'*') {
      step.op = p == m - 1 ? Op::FinalStar : Op::Star;
      innerStars_ += p != m - 1;
      fixedTail = n;
    } else if (c == u'?') {
      step.op = Op::Any;
    } else if (c != u'\\') {
      step.op = Op::Char;
      step.c = c < 0x80 ? AsciiUpper(c) : unicode::UpCase(c);
    } else if (p == m - 1) {
      step.op = Op::Missing;
      fixedTail = n;
      break;
    } else if (!IsEscapable(pattern[p + 1])) {
      step.op = Op::BadEscape;
      fixedTail = n;
      break;
    } else {
      step.op = Op::Exact;
      step.c = pattern[++p];
    }
  }
  size_ = static_cast<uint32_t>(n);
  fixedTail_ = static_cast<uint32_t>(fixedTail);
  if (size_ == 1 && steps_[0].op == Op::FinalStar) {
    shape_ = Shape::Always;
  } else if (size_ != 0 && fixedTail_ == 0) {
    shape_ = Shape::Fixed;
  } else if (size_ != 0 && steps_[0].op == Op::Char) {
    lead_ = steps_[0].c;
    hasLead_ = true;
  }
}

// A copy of a pattern that holds its steps holds a copy of them; one of a pattern whose steps
// are an arena's shares them.
tCompiledPattern::tCompiledPattern(const tCompiledPattern& other)
    : steps_(other.steps_),
      size_(other.size_),
      fixedTail_(other.fixedTail_),
      innerStars_(other.innerStars_),
      shape_(other.shape_),
      owned_(other.owned_),
      lead_(other.lead_),
      hasLead_(other.hasLead_) {
  if (owned_) {
    steps_ = new Step[size_ == 0 ? 1 : size_];
    std::copy(other.steps_, other.steps_ + size_, steps_);
  }
}

tCompiledPattern::tCompiledPattern(tCompiledPattern&& other) noexcept { Swap(other); }

tCompiledPattern& tCompiledPattern::operator=(const tCompiledPattern& other) {
  if (this != &other) {
    tCompiledPattern copy(other);
    Swap(copy);
  }
  return *this;
}

tCompiledPattern& tCompiledPattern::operator=(tCompiledPattern&& other) noexcept {
  tCompiledPattern taken(std::move(other));
  Swap(taken);
  return *this;
}

void tCompiledPattern::Swap(tCompiledPattern& other) noexcept {
  std::swap(steps_, other.steps_);
  std::swap(size_, other.size_);
  std::swap(fixedTail_, other.fixedTail_);
  std::swap(innerStars_, other.innerStars_);
  std::swap(shape_, other.shape_);
  std::swap(owned_, other.owned_);
  std::swap(lead_, other.lead_);
  std::swap(hasLead_, other.hasLead_);
}

bool tCompiledPattern::MatchGeneral(StringView text) const {
  if (size_ == 0) return false;
  if (innerStars_ < 2) return MatchFrom(text, 0, nullptr);
  tFailedUpTo failed(size_, 0);
  return MatchFrom(text, 0, &failed);
}

bool tCompiledPattern::IsWord(String& upper) const {
  if (shape_ != Shape::Fixed) return false;
  for (size_t i = 0; i < size_; ++i)
    if (steps_[i].op != Op::Char) return false;
  upper.resize(size_);
  for (size_t i = 0; i < size_; ++i) upper[i] = steps_[i].c;
  return true;
}

bool tCompiledPattern::RestAcceptsEnd(size_t from) const {
  return from == size_ || (from + 1 == size_ && steps_[from].op == Op::FinalStar);
}

// A search that fails from a star (no run length lets the rest match, and nothing raised) fails
// from that star for any shorter remaining text too, since each run length leaves the rest one of
// the texts already tried: the star then tries only the run lengths not tried before. Without
// this, a pattern such as "*a*a*a*a*b" takes time exponential in its stars on a long text; with
// it, the search is tried in the same order and meets the same errors, once per step and length.
bool tCompiledPattern::MatchFrom(StringView text, size_t from, tFailedUpTo* failed) const {
  const size_t n = text.size();
  size_t t = 0;
  for (size_t i = from; i < size_; ++i) {
    const Step& step = steps_[i];
    switch (step.op) {
      case Op::FinalStar:
        return true;
      case Op::Star: {
        if (FixedFrom(i + 1)) {
          // The rest has one length, so only one run length can succeed.
          const size_t length = size_ - (i + 1);
          return n - t > length && MatchFixed(text.substr(n - length), i + 1);
        }
        const size_t remaining = n - t;
        const size_t known = failed ? (*failed)[i] : 0;
        if (remaining <= known) return false;
        for (size_t k = 1; k <= remaining && remaining - k >= known; ++k)
          if (MatchFrom(text.substr(t + k), i + 1, failed)) return true;
        if (failed) (*failed)[i] = remaining;
        return false;
      }
      case Op::Missing:
        Fail(rulematch::kMissingFollowingValue);
      case Op::BadEscape:
        Fail(rulematch::kMustBeFollowedBy);
      case Op::Exact:
        if (t >= n || text[t] != step.c) return false;
        break;
      case Op::Any:
        if (t >= n) return false;
        break;
      case Op::Char:
        if (t >= n || unicode::UpCase(text[t]) != step.c) return false;
        break;
    }
    ++t;
    if (t >= n) return RestAcceptsEnd(i + 1);
  }
  return false;
}

// Blanks separate the patterns; a first word "not" followed by more turns the condition round.
std::vector<StringView> tPatternList::Alternatives(StringView value, bool& negated) {
  std::vector<StringView> words;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (value[i] == u' ' || value[i] == u'\t')) ++i;
    const size_t start = i;
    while (i < value.size() && value[i] != u' ' && value[i] != u'\t') ++i;
    if (i > start) words.push_back(value.substr(start, i - start));
  }
  negated = words.size() > 1 && words.front().size() == 3 && (words.front()[0] | 0x20) == u'n' &&
            (words.front()[1] | 0x20) == u'o' && (words.front()[2] | 0x20) == u't';
  if (negated) words.erase(words.begin());
  return words;
}

tPatternList::tPatternList(StringView value) {
  const std::vector<StringView> words = Alternatives(value, negated_);
  if (words.empty()) return;
  auto patterns = std::make_shared<tPatterns>();
  patterns->all.reserve(words.size());
  for (StringView word : words) patterns->all.emplace_back(word);
  patterns->inOrder = false;
  for (const tCompiledPattern& pattern : patterns->all)
    if (pattern.MayFail()) patterns->inOrder = true;
  if (!patterns->inOrder) {
    String upper;
    for (const tCompiledPattern& pattern : patterns->all) {
      if (pattern.IsWord(upper) && upper.size() < 64) {
        patterns->wordLengths |= uint64_t{1} << upper.size();
        patterns->words.push_back(upper);
      } else {
        patterns->others.push_back(&pattern);
        const char16_t lead = pattern.Lead();
        if (lead == 0 || lead >= 0x80)
          patterns->leadless = true;
        else
          patterns->leads[lead >> 6] |= uint64_t{1} << (lead & 63);
      }
    }
  }
  // The words by length, shortest first and in their order within a length: each length's
  // words start where those of the shorter ones end (all are shorter than 64).
  std::array<uint32_t, 65> count{};
  for (const String& word : patterns->words) ++count[word.size()];
  uint32_t start = 0;
  for (size_t n = 0; n < patterns->byLength.size(); ++n) {
    patterns->byLength[n] = start;
    start += count[n];
  }
  std::vector<String> sorted(patterns->words.size());
  std::array<uint32_t, 65> next = patterns->byLength;
  for (String& word : patterns->words) sorted[next[word.size()]++] = std::move(word);
  patterns->words = std::move(sorted);
  patterns_ = std::move(patterns);
}

// No pattern here raises an error, so any order gives the same answer: the plain words first,
// compared with the text upper-cased once, then the rest.
bool tPatternList::tPatterns::AnyMatches(StringView text) const {
  if (text.size() < 64 && (wordLengths >> text.size() & 1u) != 0) {
    char16_t upper[64];
    for (size_t i = 0; i < text.size(); ++i) upper[i] = tCompiledPattern::UpperOf(text[i]);
    const StringView key(upper, text.size());
    for (size_t w = byLength[text.size()]; w < byLength[text.size() + 1]; ++w)
      if (StringView(words[w]) == key) return true;
  }
  if (others.empty()) return false;
  if (!leadless) {
    // Each of the others begins with an ordinary ASCII character: a text that begins with none
    // of them matches none.
    if (text.empty()) return false;
    const char16_t first = tCompiledPattern::UpperOf(text[0]);
    if (first >= 0x80 || (leads[first >> 6] >> (first & 63) & 1u) == 0) return false;
  }
  for (const tCompiledPattern* pattern : others)
    if (pattern->Matches(text)) return true;
  return false;
}
