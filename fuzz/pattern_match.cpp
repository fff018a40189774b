// The pattern matcher: any rule value against any token text. The plain procedure and the
// compiled pattern must give the same answer, or fail with the same message, and that message
// must be one of the matcher's two; a pattern that is a plain word must match exactly the texts
// whose upper case is that word.
//
// The plain procedure tries run lengths for every "*" afresh, in time exponential in the stars,
// so it is asked only where that stays small; the compiled pattern must answer every input fast.
//
// Input: the pattern, a 0 byte, the text. Bytes below 0xF0 are characters of their own code;
// 0xF0 to 0xFF and the two bytes after them give any UTF-16 code unit (surrogates included).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Error.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"
#include "rules/RuleMatch.h"

namespace {

String Decode(const uint8_t* data, size_t size) {
  String s;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] < 0xF0) {
      s += static_cast<char16_t>(data[i]);
    } else if (i + 2 < size) {
      s += static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]);
      i += 2;
    }
  }
  return s;
}

// The answer of one matcher: true, false, or the message it failed with.
struct tAnswer {
  bool matched = false;
  std::optional<String> error;
  bool operator==(const tAnswer&) const = default;
};

template <typename Match>
tAnswer Ask(Match match) {
  tAnswer answer;
  try {
    answer.matched = match();
  } catch (const TalvexError& e) {
    answer.error = e.Message();
    if (e.Message() != rulematch::kMissingFollowingValue && e.Message() != rulematch::kMustBeFollowedBy) {
      std::fprintf(stderr, "pattern_match: unexpected message: %s\n", e.what());
      std::abort();
    }
  }
  return answer;
}

// Whether the plain procedure's search stays within about a million steps.
bool PlainAffordable(StringView pattern, size_t textLength) {
  double steps = 1;
  for (size_t i = 0; i + 1 < pattern.size(); ++i)
    if (pattern[i] == u'*') steps *= static_cast<double>(textLength + 1);
  return steps <= 1e6;
}

std::string Show(const tAnswer& a) { return a.error ? ToUtf8(*a.error) : a.matched ? "match" : "no match"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t split = 0;
  while (split < size && data[split] != 0) ++split;
  const String pattern = Decode(data, split);
  const String text = split < size ? Decode(data + split + 1, size - split - 1) : String();

  const tCompiledPattern compiled(pattern);
  const tAnswer fast = Ask([&] { return compiled.Matches(text); });
  const bool withPlain = PlainAffordable(pattern, text.size());
  const tAnswer plain = withPlain ? Ask([&] { return MatchPattern(text, pattern); }) : fast;
  if (!(plain == fast)) {
    std::fprintf(stderr, "pattern_match: plain says %s, compiled says %s\n", Show(plain).c_str(), Show(fast).c_str());
    std::abort();
  }
  String upper;
  if (compiled.IsWord(upper)) {
    String textUpper = text;
    for (char16_t& c : textUpper) c = unicode::UpCase(c);
    if (fast.error || fast.matched != (textUpper == upper)) {
      std::fprintf(stderr, "pattern_match: a word pattern answers %s, its upper case says otherwise\n",
                   Show(fast).c_str());
      std::abort();
    }
  }
  return 0;
}
