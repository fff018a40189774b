#include <gtest/gtest.h>

#include <functional>
#include <memory_resource>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "rules/RuleMatch.h"

namespace {

// What a match comes to: a result, or one of the two errors.
enum Outcome { kNo, kYes, kMissing, kMustBe };

const char* Name(Outcome o) {
  static const char* const names[] = {"no match", "match", "missing-value error", "must-be-followed error"};
  return names[o];
}

Outcome Run(const std::function<bool()>& match) {
  try {
    return match() ? kYes : kNo;
  } catch (const TalvexError& e) {
    if (e.Message() == rulematch::kMissingFollowingValue) return kMissing;
    if (e.Message() == rulematch::kMustBeFollowedBy) return kMustBe;
    ADD_FAILURE() << "unexpected message " << e.what();
    return kNo;
  }
}

Outcome Plain(StringView text, StringView pattern) {
  return Run([&] { return MatchPattern(text, pattern); });
}

Outcome Compiled(StringView text, StringView pattern) {
  const tCompiledPattern compiled(pattern);  // building never raises
  return Run([&] { return compiled.Matches(text); });
}

Outcome Matched(const tCompiledPattern& pattern, StringView text) {
  return Run([&] { return pattern.Matches(text); });
}

struct Case {
  const char16_t* pattern;
  const char16_t* text;
  Outcome expected;
};

// Patterns are written as the user types them: R"(\*)" is a backslash and a star.
const Case kCases[] = {
    // The empty value matches nothing; a lone "*" matches everything, also the empty text.
    {u"", u"", kNo},
    {u"", u"x", kNo},
    {u"*", u"", kYes},
    {u"*", u"anything", kYes},
    // Anchored at both ends, case ignored.
    {u"begin", u"Begin", kYes},
    {u"begin", u"BEGIN", kYes},
    {u"begin", u"begin;", kNo},
    {u"begin", u"xbegin", kNo},
    {u"begin", u"begi", kNo},
    // A "*" followed by more pattern needs at least one character; a final one may take none.
    {u"*c", u"c", kNo},
    {u"*c", u"bc", kYes},
    {u"*c", u"abc", kYes},
    {u"a*c", u"ac", kNo},
    {u"a*c", u"abbbc", kYes},
    {u"*ab", u"xyab", kYes},
    {u"*ab", u"xyabx", kNo},
    {u"ab*", u"ab", kYes},
    {u"a*b", u"ab", kNo},
    {u"a*b", u"axb", kYes},
    {u"a*b", u"axyzb", kYes},
    {u"a**", u"ab", kYes},
    {u"a**", u"a", kNo},
    {u"a*b*c", u"aXbYc", kYes},
    {u"a*b*c", u"abc", kNo},
    {u"*a*", u"ba", kYes},
    {u"*a*", u"ab", kNo},
    {u"*a*", u"a", kNo},
    {u"end*", u"end", kYes},
    {u"end*", u"END", kYes},
    {u"end*", u"endif", kYes},
    {u"end*", u"en", kNo},
    // "?" uses exactly one character.
    {u"?*", u"", kNo},
    {u"?*", u"x", kYes},
    {u"a?", u"ab", kYes},
    {u"a?", u"a", kNo},
    {u"??*", u"a", kNo},
    {u"?", u"", kNo},
    // Escaped characters compare exactly and count as one character.
    {uR"(\\a)", uR"(\a)", kYes},
    {uR"(\\)", uR"(\)", kYes},
    {uR"(\*)", u"*", kYes},
    {uR"(\*)", u"x", kNo},
    {uR"(\?)", u"?", kYes},
    {uR"(\?)", u"x", kNo},
    {uR"(\*ab)", u"*ab", kYes},
    {uR"((\*)", u"(*", kYes},
    {uR"(\**)", u"*", kYes},
    {uR"(\**)", u"*x", kYes},
    {uR"(\**)", u"x", kNo},
    // Upper case beyond ASCII, one character for one.
    {u"\u00E9", u"\u00C9", kYes},
    {u"\u00FF", u"\u0178", kYes},
    {u"\u03C3", u"\u03A3", kYes},
    {u"\u03C2", u"\u03C3", kYes},
    {u"stra\u00DFe", u"STRASSE", kNo},
    // A faulty backslash raises only when the scan reaches it.
    {uR"(\)", u"", kMissing},
    {uR"(\x)", u"", kMustBe},
    {uR"(a\)", u"ab", kMissing},
    {uR"(a\)", u"b", kNo},
    {uR"(a\)", u"a", kNo},
    {uR"(a\x)", u"ab", kMustBe},
    {uR"(ab\x)", u"abc", kMustBe},
    {uR"(ab\x)", u"zz", kNo},
    {uR"(ab\x)", u"ab", kNo},
    {uR"(a\xb)", u"a", kNo},
    // Inside the attempts for a "*", the first attempt that reaches the fault raises.
    {uR"(a*\x)", u"ab", kMustBe},
    {uR"(*b\)", u"xb", kNo},
    {uR"(*b\)", u"xbc", kMissing},
    {uR"(*b\x)", u"xyz", kNo},
    {uR"(*\)", u"x", kMissing},
    {uR"(*\)", u"", kNo},
};

TEST(MatchPattern, FollowsTheMatchingRules) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Name(Plain(c.text, c.pattern)), Name(c.expected))
        << "pattern \"" << ToUtf8(c.pattern) << "\" text \"" << ToUtf8(c.text) << "\"";
  }
}

TEST(MatchPattern, CompiledPatternAgreesOnEveryRule) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Name(Compiled(c.text, c.pattern)), Name(c.expected))
        << "pattern \"" << ToUtf8(c.pattern) << "\" text \"" << ToUtf8(c.text) << "\"";
  }
}

// A pattern whose steps an arena holds (a rule table's), and copies made, assigned and moved from
// either kind after the original is gone, match as a pattern built on its own.
TEST(MatchPattern, CompiledPatternInAnArenaAndItsCopiesAgreeOnEveryRule) {
  std::pmr::monotonic_buffer_resource arena;
  for (const Case& c : kCases) {
    const std::string where = "pattern \"" + ToUtf8(c.pattern) + "\" text \"" + ToUtf8(c.text) + "\"";
    const tCompiledPattern kept(c.pattern, &arena);
    std::optional<tCompiledPattern> own(std::in_place, c.pattern);
    const tCompiledPattern copied(*own);
    tCompiledPattern assigned(u"x");
    assigned = *own;
    tCompiledPattern moved(std::move(*own));
    own.reset();
    tCompiledPattern movedInto(u"y");
    movedInto = std::move(moved);
    tCompiledPattern copiedFromArena(u"z");
    copiedFromArena = kept;
    const tCompiledPattern* const patterns[] = {&kept, &copied, &assigned, &movedInto, &copiedFromArena};
    for (const tCompiledPattern* pattern : patterns)
      EXPECT_EQ(Name(Matched(*pattern, c.text)), Name(c.expected)) << where;
  }
}

TEST(MatchPattern, ErrorMessagesAreExact) {
  EXPECT_EQ(rulematch::kMissingFollowingValue.size(), 27u);
  EXPECT_EQ(rulematch::kMustBeFollowedBy.size(), 39u);
  try {
    MatchPattern(u"ab", uR"(a\)");
    ADD_FAILURE() << "no error raised";
  } catch (const TalvexError& e) {
    EXPECT_EQ(std::string(e.what()), R"("\" missing following value)");
  }
  try {
    MatchPattern(u"ab", uR"(a\x)");
    ADD_FAILURE() << "no error raised";
  } catch (const TalvexError& e) {
    EXPECT_EQ(std::string(e.what()), R"("\" must be followed by "\", "*" or "?")");
  }
}

TEST(MatchPattern, CompiledPatternWithManyStarsOnALongText) {
  // Trying every run length of every star afresh takes time exponential in the stars: these
  // would not finish. The answers, errors included, are those of the plain procedure's order.
  const String as(3000, u'a');
  const struct {
    const char16_t* pattern;
    String text;
    Outcome expected;
  } cases[] = {
      {u"*a*a*a*a*a*a*a*a*b", as, kNo},
      {u"*a*a*a*a*a*a*a*a*b", as + u"b", kYes},
      {u"*a*a*a*a*a*a*a*z*", as, kNo},
      {uR"(*a*a*a*a*a*a*a*z\x)", as, kNo},      // no "z": the fault is never reached
      {uR"(*a*a*a*a*a*a*a*a\x)", as, kMustBe},  // the first run lengths reach it
      {uR"(*a*a*a*a*a*a*a*a*\)", as, kMissing},
      {u"*?*?*?*?*?*?*?*?*?b", as + u"ab", kYes},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Name(Compiled(c.text, c.pattern)), Name(c.expected)) << "pattern \"" << ToUtf8(c.pattern) << "\"";
}

// Small alphabets make stars, escapes, case pairs and faults meet often.
String RandomText(std::mt19937& random, StringView alphabet, size_t maxLength) {
  String s(random() % (maxLength + 1), u' ');
  for (char16_t& c : s) c = alphabet[random() % alphabet.size()];
  return s;
}

TEST(MatchPattern, CompiledPatternAgreesWithThePlainProcedureOnRandomPatterns) {
  std::mt19937 random(20240611);
  constexpr StringView kPatternChars = u"aAb\u00E9**??\\\\";
  constexpr StringView kTextChars = u"aAbx\u00E9\u00C9*?\\";
  int matches = 0;
  int errors = 0;
  for (int i = 0; i < 100000; ++i) {
    const String pattern = RandomText(random, kPatternChars, 7);
    const String text = RandomText(random, kTextChars, 6);
    const Outcome plain = Plain(text, pattern);
    ASSERT_EQ(Name(Compiled(text, pattern)), Name(plain))
        << "pattern \"" << ToUtf8(pattern) << "\" text \"" << ToUtf8(text) << "\"";
    matches += plain == kYes;
    errors += plain == kMissing || plain == kMustBe;
  }
  // The sample must reach every outcome, or the comparison proves little.
  EXPECT_GT(matches, 1000);
  EXPECT_GT(errors, 1000);
}

Outcome Holds(const tPatternList& list, StringView text) {
  return Run([&] { return list.Holds(text); });
}

// A value condition answers as its patterns tried one by one in order would, errors included,
// also where it looks its plain words up or passes over patterns by their first character. The
// characters include a dotless i, whose upper case is the ASCII "I".
TEST(MatchPattern, PatternListAgreesWithItsPatternsInOrder) {
  std::mt19937 random(20261215);
  constexpr StringView kPatternChars = u"aAb\u0131I**??";
  constexpr StringView kFaultyPatternChars = u"aAb\u0131I*?\\";
  constexpr StringView kTextChars = u"aAbiI\u0131\u00E9*?\\";
  int holds = 0;
  int fast = 0;
  int errors = 0;
  for (int i = 0; i < 50000; ++i) {
    const bool negated = random() % 2 == 0;
    const bool faulty = random() % 4 == 0;
    std::vector<String> patterns(1 + random() % 6);
    String value = negated ? u"not" : u"";
    for (String& pattern : patterns) {
      pattern = RandomText(random, faulty ? kFaultyPatternChars : kPatternChars, 4);
      if (pattern.empty()) pattern = u"ab";
      value += u" " + pattern;
    }
    const String text = RandomText(random, kTextChars, 4);
    Outcome expected = negated ? kYes : kNo;
    for (const String& pattern : patterns) {
      const Outcome one = Plain(text, pattern);
      if (one == kMissing || one == kMustBe) {
        expected = one;
        break;
      }
      if (one == kYes) {
        expected = negated ? kNo : kYes;
        break;
      }
    }
    const tPatternList list(value);
    ASSERT_EQ(Name(Holds(list, text)), Name(expected))
        << "condition \"" << ToUtf8(value) << "\" text \"" << ToUtf8(text) << "\"";
    holds += expected == kYes;
    fast += !faulty;
    errors += expected == kMissing || expected == kMustBe;
  }
  // The sample must reach every outcome, or the comparison proves little.
  EXPECT_GT(holds, 5000);
  EXPECT_GT(fast, 20000);
  EXPECT_GT(errors, 500);
}

}  // namespace
