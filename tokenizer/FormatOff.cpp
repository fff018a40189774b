#include "tokenizer/FormatOff.h"

#include <vector>

namespace {

// A marker comment: where it stands in its text, and whether it turns formatting off.
struct tMarker {
  size_t Start = 0;
  size_t End = 0;
  bool Off = false;
};

template <typename Char>
bool IsBlank(Char c) {
  return c == Char(' ') || c == Char('\t') || c == Char('\r') || c == Char('\n');
}

template <typename Char>
Char Lower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? Char(c | 0x20) : c;
}

// Reads `word` (ASCII, lower case) at `at`, ignoring case; moves past it.
template <typename Char>
bool Expect(std::basic_string_view<Char> body, size_t& at, const char* word) {
  for (; *word; ++word, ++at)
    if (at >= body.size() || Lower(body[at]) != Char(*word)) return false;
  return true;
}

// Whether a comment's body says "talvex: off" or "talvex: on"; `off` tells which.
template <typename Char>
bool IsMarker(std::basic_string_view<Char> body, bool& off) {
  size_t at = 0;
  const auto skip = [&] {
    while (at < body.size() && IsBlank(body[at])) ++at;
  };
  skip();
  if (!Expect(body, at, "talvex")) return false;
  skip();
  if (!Expect(body, at, ":")) return false;
  skip();
  size_t word = at;
  off = Expect(body, word, "off");
  if (!off) {
    word = at;
    if (!Expect(body, word, "on")) return false;
  }
  at = word;
  skip();
  return at == body.size();
}

// The marker comments of a text, in order; strings are skipped so that a quote of a marker
// inside one is no marker.
template <typename Char>
std::vector<tMarker> Markers(std::basic_string_view<Char> text) {
  std::vector<tMarker> markers;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const Char c = text[i];
    size_t bodyStart = 0, bodyEnd = 0, end = 0;
    if (c == Char('\'')) {
      for (++i; i < n && text[i] != Char('\'') && text[i] != Char('\n') && text[i] != Char('\r'); ++i) {
      }
      ++i;
      continue;
    }
    if (c == Char('{')) {
      bodyStart = i + 1;
      bodyEnd = text.find(Char('}'), bodyStart);
      if (bodyEnd == std::basic_string_view<Char>::npos) bodyEnd = n;
      end = bodyEnd < n ? bodyEnd + 1 : n;
    } else if (c == Char('(') && i + 1 < n && text[i + 1] == Char('*')) {
      bodyStart = i + 2;
      const Char closer[] = {Char('*'), Char(')')};
      bodyEnd = text.find(std::basic_string_view<Char>(closer, 2), bodyStart);
      if (bodyEnd == std::basic_string_view<Char>::npos) bodyEnd = n;
      end = bodyEnd < n ? bodyEnd + 2 : n;
    } else if (c == Char('/') && i + 1 < n && text[i + 1] == Char('/')) {
      bodyStart = i + 2;
      bodyEnd = bodyStart;
      while (bodyEnd < n && text[bodyEnd] != Char('\n') && text[bodyEnd] != Char('\r')) ++bodyEnd;
      end = bodyEnd;
    } else {
      ++i;
      continue;
    }
    bool off = false;
    if (IsMarker(text.substr(bodyStart, bodyEnd - bodyStart), off)) markers.push_back({i, end, off});
    i = end;
  }
  return markers;
}

}  // namespace

template <typename Char>
std::optional<std::basic_string<Char>> KeepFormatOffRegions(std::basic_string_view<Char> source,
                                                            std::basic_string_view<Char> result) {
  const std::vector<tMarker> before = Markers(source);
  bool anyOff = false;
  for (const tMarker& marker : before) anyOff = anyOff || marker.Off;
  if (!anyOff) return std::nullopt;
  const std::vector<tMarker> after = Markers(result);
  if (after.size() != before.size()) return std::nullopt;
  std::basic_string<Char> kept;
  kept.reserve(result.size());
  size_t from = 0;  // in the result, the start of what is still to copy
  for (size_t m = 0; m < before.size();) {
    if (!before[m].Off || after[m].Off != before[m].Off) {
      if (after[m].Off != before[m].Off) return std::nullopt;
      ++m;
      continue;
    }
    // From this "off" to the next "on" (later "off"s inside the region change nothing).
    size_t on = m + 1;
    while (on < before.size() && before[on].Off) ++on;
    kept.append(result.substr(from, after[m].End - from));
    const size_t sourceEnd = on < before.size() ? before[on].Start : source.size();
    kept.append(source.substr(before[m].End, sourceEnd - before[m].End));
    from = on < before.size() ? after[on].Start : result.size();
    m = on;
  }
  kept.append(result.substr(from));
  return kept;
}

template std::optional<std::string> KeepFormatOffRegions(std::string_view, std::string_view);
template std::optional<std::u16string> KeepFormatOffRegions(std::u16string_view, std::u16string_view);
