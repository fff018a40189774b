// Matching a token's text against a rule value. A rule value is a small pattern language:
// ordinary characters compare without regard to case (per-character Unicode upper case), "?"
// stands for one character, "*" for a run of one or more characters (any run, also an empty one,
// when it is the last character), and a backslash makes the next "\", "*" or "?" an ordinary
// character compared exactly. The whole text must match the whole pattern; an empty pattern
// matches nothing.
//
// A malformed backslash raises TalvexError only when the scan reaches it, with one of the two
// messages below; a text that fails earlier, or runs out earlier, simply does not match.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace rulematch {
inline constexpr StringView kMissingFollowingValue = u"\"\\\" missing following value";
inline constexpr StringView kMustBeFollowedBy = u"\"\\\" must be followed by \"\\\", \"*\" or \"?\"";
}  // namespace rulematch

/// The plain matching procedure, reading the pattern afresh on every call.
bool MatchPattern(StringView text, StringView pattern);

/// A pattern read once and matched many times, with the same results as MatchPattern, errors
/// included: building never fails, and Matches raises exactly where MatchPattern would.
class tCompiledPattern {
 public:
  explicit tCompiledPattern(StringView pattern) : tCompiledPattern(pattern, nullptr) {}
  /// The steps read from pattern are kept in arena, which must outlive the pattern and its
  /// copies (a rule table keeps its rules' steps in one block); none: the pattern holds them.
  tCompiledPattern(StringView pattern, std::pmr::memory_resource* arena);
  tCompiledPattern(const tCompiledPattern& other);
  tCompiledPattern(tCompiledPattern&& other) noexcept;
  tCompiledPattern& operator=(const tCompiledPattern& other);
  tCompiledPattern& operator=(tCompiledPattern&& other) noexcept;
  ~tCompiledPattern() {
    if (owned_) delete[] steps_;
  }
  /// The two common shapes, "*" and a run of characters, are answered here without a call.
  bool Matches(StringView text) const {
    if (shape_ == Shape::Always) return true;
    if (shape_ == Shape::Fixed) return text.size() == size_ && MatchFixed(text, 0);
    // A first ordinary character that the text does not begin with fails the scan at once.
    if (hasLead_ && (text.empty() || UpperOf(text[0]) != lead_)) return false;
    return MatchGeneral(text);
  }
  /// The first ordinary character (upper-cased) that every text this General pattern matches
  /// begins with; 0 when there is none to tell.
  char16_t Lead() const { return hasLead_ ? lead_ : char16_t(0); }
  /// Whether a match may raise an error: the pattern holds a malformed backslash.
  bool MayFail() const {
    return size_ != 0 && (steps_[size_ - 1].op == Op::Missing || steps_[size_ - 1].op == Op::BadEscape);
  }
  /// The upper case the matcher compares ordinary characters in.
  static char16_t UpperOf(char16_t c) { return c < 0x80 ? AsciiUpper(c) : unicode::UpCase(c); }
  /// Whether the pattern is a plain word (ordinary characters only), which a text matches
  /// exactly when its characters upper-cased one by one give `upper`.
  bool IsWord(String& upper) const;

 private:
  enum class Op : uint8_t { Char, Exact, Any, Star, FinalStar, Missing, BadEscape };
  struct Step {
    Op op;
    char16_t c;  // Char: the upper-cased pattern character; Exact: the escaped character
  };
  enum class Shape : uint8_t { Always, Fixed, General };

  /// For each step, a remaining text length up to which a "*" there is known to fail: set within
  /// one Matches call, so that no run length is tried twice from the same star.
  using tFailedUpTo = std::vector<size_t>;
  /// MatchPattern for the pattern that steps_[from..] stand for (never an empty one); `failed`
  /// is null for a pattern with fewer than two inner "*", whose search never repeats itself.
  bool MatchFrom(StringView text, size_t from, tFailedUpTo* failed) const;
  /// Whether steps_[from..] is empty or just the final "*": what a used-up text still matches.
  bool RestAcceptsEnd(size_t from) const;
  /// Whether steps_[from..] is a fixed run of characters, without "*" or a faulty backslash.
  bool FixedFrom(size_t from) const { return from >= fixedTail_; }
  /// Matches text against the fixed run steps_[from..], which has text's length.
  bool MatchFixed(StringView text, size_t from) const {
    for (size_t t = 0; t < text.size(); ++t) {
      const Step& step = steps_[from + t];
      const char16_t c = text[t];
      if (step.op == Op::Char) {
        if (UpperOf(c) != step.c) return false;
      } else if (step.op == Op::Exact && c != step.c) {
        return false;
      }
    }
    return true;
  }
  /// Matches for the shape General.
  bool MatchGeneral(StringView text) const;

  void Swap(tCompiledPattern& other) noexcept;

  Step* steps_ = nullptr;  // ends at the first faulty backslash: the scan never gets past it
  uint32_t size_ = 0;      // the steps
  uint32_t fixedTail_ = 0;   // steps_[fixedTail_..] hold only Char, Exact and Any
  uint32_t innerStars_ = 0;  // the Star steps (a final "*" is not one)
  Shape shape_ = Shape::General;
  bool owned_ = false;     // steps_ is the pattern's own block, not an arena's
  char16_t lead_ = 0;      // a General pattern's first step when it is an ordinary character,
  bool hasLead_ = false;   // which the text's first character must match
};

/// A condition on a neighbour's text: patterns separated by blanks ("then else do"), of which
/// the text must match one; after a leading "not " it must match none of them. An empty list
/// sets no condition. Copies share the compiled patterns, which are never changed: the rules of a
/// rule set that write the same condition can hold one list.
class tPatternList {
 public:
  tPatternList() = default;
  explicit tPatternList(StringView value);
  /// The patterns as written, without the leading "not ".
  static std::vector<StringView> Alternatives(StringView value, bool& negated);

  bool Empty() const { return !patterns_ || patterns_->all.empty(); }
  bool Negated() const { return negated_; }
  /// Whether a neighbour's text satisfies the condition.
  bool Holds(StringView text) const {
    if (!patterns_) return negated_;
    if (patterns_->inOrder) {
      for (const tCompiledPattern& pattern : patterns_->all)
        if (pattern.Matches(text)) return !negated_;
      return negated_;
    }
    return patterns_->AnyMatches(text) != negated_;
  }
  /// Whether the condition holds when there is no neighbour: only a "not " list does.
  bool HoldsForNone() const { return negated_; }

 private:
  /// The compiled patterns; when none of them can raise an error the order they are tried in
  /// does not matter, and the plain words among them are looked up by length and characters.
  struct tPatterns {
    std::vector<tCompiledPattern> all;
    bool inOrder = true;  // some pattern may raise an error: try them all in order
    uint64_t wordLengths = 0;  // bit n: a plain word of length n (below 64)
    std::vector<String> words;  // the plain words upper-cased, when not inOrder, shortest first
    std::array<uint32_t, 65> byLength{};  // words of length n: words[byLength[n]..byLength[n + 1])
    std::vector<const tCompiledPattern*> others;  // the other patterns, when not inOrder
    std::array<uint64_t, 2> leads{};  // the ASCII first characters that others may begin with
    bool leadless = false;  // some of others may begin with any character
    bool AnyMatches(StringView text) const;
  };
  std::shared_ptr<const tPatterns> patterns_;  // none for an empty list
  bool negated_ = false;
};
