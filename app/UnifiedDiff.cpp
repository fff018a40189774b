/*
 * Builds a unified diff of two byte buffers for one path, optionally coloured with ANSI escapes.
 * Both buffers are split into lines that keep their own ends. DiffLines marks the changed lines,
 * and Changes turns those marks into runs of replaced lines. UnifiedDiff then groups runs that lie
 * close together into hunks, and tDiffWriter writes the header and each hunk into one string.
 */
#include "app/UnifiedDiff.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/LineDiff.h"

namespace {

// Unchanged lines shown on each side of a hunk.
constexpr size_t kContext = 3;

// The escapes git colours a diff with; each coloured piece ends with the reset.
struct tEscapes {
  std::string_view Header, Hunk, Removed, Added, Reset;
};
constexpr tEscapes kAnsi{"\x1b[1m", "\x1b[36m", "\x1b[31m", "\x1b[32m", "\x1b[m"};
// All fields are empty, so neither Coloured nor Line adds an escape or a reset.
constexpr tEscapes kPlain{};

// Each line keeps its '\n'; a last line without one is kept as it is, and empty input gives no
// lines, e.g. "a\nb" gives "a\n" and "b".
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find('\n', start);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, next - start));
    start = next;
  }
  return lines;
}

// Old lines [OldStart, OldEnd) replaced by new lines [NewStart, NewEnd), with common lines on
// both sides.
struct tChange {
  size_t OldStart, OldEnd, NewStart, NewEnd;
};

// Walks both flag arrays together, advancing both indexes over common lines so that unchanged
// lines stay paired; each stretch where either side is flagged becomes one change. Example: old
// flags 0 1 1 0 and new flags 0 1 0 give the single change {1,3,1,2}.
std::vector<tChange> Changes(const tLineChanges& lines) {
  std::vector<tChange> changes;
  const size_t oldCount = lines.OldChanged.size(), newCount = lines.NewChanged.size();
  size_t i = 0, j = 0;
  while (i < oldCount || j < newCount) {
    if ((i < oldCount && lines.OldChanged[i]) || (j < newCount && lines.NewChanged[j])) {
      tChange change{i, i, j, j};
      while (i < oldCount && lines.OldChanged[i]) ++i;
      while (j < newCount && lines.NewChanged[j]) ++j;
      change.OldEnd = i;
      change.NewEnd = j;
      changes.push_back(change);
    } else {
      ++i;
      ++j;
    }
  }
  return changes;
}

// patch reads a name up to white space unless a tab ends it, and a quoted name as C text: the
// forms git writes.
std::string FileName(const std::string& name) {
  const bool needsQuotes = std::any_of(name.begin(), name.end(), [](unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '"' || c == '\\';
  });
  // A name holding a space gets a tab after it, so that patch reads it up to the tab.
  if (!needsQuotes) return name.find(' ') == std::string::npos ? name : name + '\t';
  std::string quoted = "\"";
  for (unsigned char c : name) {
    const char* named = c == '"'    ? "\\\""
                        : c == '\\' ? "\\\\"
                        : c == '\t' ? "\\t"
                        : c == '\n' ? "\\n"
                        : c == '\r' ? "\\r"
                                    : nullptr;
    char octal[8];
    if (named == nullptr && (c < 0x20 || c == 0x7f)) {
      // Other control bytes become three octal digits, e.g. byte 27 gives "\033".
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
      named = octal;
    }
    if (named != nullptr)
      quoted += named;
    else
      quoted += static_cast<char>(c);
  }
  return quoted + '"';
}

// A hunk range as diff writes it: an empty range names the line before it, a range of one line
// has no count.
std::string Range(size_t start, size_t count) {
  // Examples: start 4 with count 1 gives "5", with count 0 gives "4,0", and with count 3 gives
  // "5,3".
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + ',' + std::to_string(count);
}

class tDiffWriter {
 public:
  tDiffWriter(const std::vector<std::string_view>& oldLines, const std::vector<std::string_view>& newLines,
              const tEscapes& escapes)
      : old_(oldLines), new_(newLines), escapes_(escapes) {}

  void Header(const std::string& path) {
    Coloured(escapes_.Header, "--- " + FileName("a/" + path));
    Coloured(escapes_.Header, "+++ " + FileName("b/" + path));
  }

  // One hunk for changes [first, last], which lie close enough to share their context.
  void Hunk(const tChange* first, const tChange* last) {
    // Context is clipped at the start and the end of the file. The new side uses the same amounts,
    // since the common lines around a change are the same on both sides.
    const size_t before = std::min(kContext, first->OldStart);
    const size_t after = std::min(kContext, old_.size() - last->OldEnd);
    const size_t oldFrom = first->OldStart - before, oldTo = last->OldEnd + after;
    const size_t newFrom = first->NewStart - before, newTo = last->NewEnd + after;
    Coloured(escapes_.Hunk,
             "@@ -" + Range(oldFrom, oldTo - oldFrom) + " +" + Range(newFrom, newTo - newFrom) + " @@");
    // Common lines are printed from the old side only; common tracks the old index.
    size_t common = oldFrom;
    for (const tChange* change = first; change <= last; ++change) {
      for (; common < change->OldStart; ++common) Line(' ', old_[common], {});
      for (size_t i = change->OldStart; i < change->OldEnd; ++i) Line('-', old_[i], escapes_.Removed);
      for (size_t i = change->NewStart; i < change->NewEnd; ++i) Line('+', new_[i], escapes_.Added);
      common = change->OldEnd;
    }
    // Trailing context after the last change of the hunk.
    for (; common < oldTo; ++common) Line(' ', old_[common], {});
  }

  std::string Text() && { return std::move(out_); }

 private:
  void Coloured(std::string_view colour, const std::string& text) {
    out_ += colour;
    out_ += text;
    // The reset follows only a written colour, so plain output holds no escapes.
    if (!colour.empty()) out_ += escapes_.Reset;
    out_ += '\n';
  }

  // The line with its own end; the colour stops before the end, so a CR is not coloured.
  void Line(char mark, std::string_view line, std::string_view colour) {
    size_t endLength = 0;
    if (line.ends_with("\r\n"))
      endLength = 2;
    else if (line.ends_with('\n'))
      endLength = 1;
    out_ += colour;
    out_ += mark;
    out_ += line.substr(0, line.size() - endLength);
    if (!colour.empty()) out_ += escapes_.Reset;
    // A line without an end is followed by the marker line that diff and patch use for a missing
    // final newline.
    if (endLength > 0)
      out_ += line.substr(line.size() - endLength);
    else
      out_ += "\n\\ No newline at end of file\n";
  }

  const std::vector<std::string_view>& old_;
  const std::vector<std::string_view>& new_;
  const tEscapes& escapes_;
  std::string out_;
};

}  // namespace

std::string UnifiedDiff(std::string_view oldBytes, std::string_view newBytes, const std::string& path,
                        tDiffColour colour) {
  // Identical buffers give an empty string, with no header.
  if (oldBytes == newBytes) return {};
  const std::vector<std::string_view> oldLines = SplitLines(oldBytes);
  const std::vector<std::string_view> newLines = SplitLines(newBytes);
  const std::vector<tChange> changes = Changes(DiffLines(oldLines, newLines));
  tDiffWriter writer(oldLines, newLines, colour == tDiffColour::Ansi ? kAnsi : kPlain);
  writer.Header(path);
  for (size_t first = 0; first < changes.size();) {
    size_t last = first;
    while (last + 1 < changes.size() && changes[last + 1].OldStart - changes[last].OldEnd <= 2 * kContext)
      ++last;
    writer.Hunk(&changes[first], &changes[last]);
    first = last + 1;
  }
  return std::move(writer).Text();
}
