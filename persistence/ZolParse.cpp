#include "persistence/ZolParse.h"

#include "platform/Error.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// What a character is to the scanner: a blank, one that can end a name or a value ("(", "/",
// "<", "=", ">"), or any other.
enum tCharKind : uint8_t { ck_Other, ck_Blank, ck_Stop };

constexpr std::array<uint8_t, 128> kCharKinds = [] {
  std::array<uint8_t, 128> kinds{};
  for (const int c : {7, 10, 13, 32}) kinds[c] = ck_Blank;
  for (const char c : {'(', '/', '<', '=', '>'}) kinds[static_cast<size_t>(c)] = ck_Stop;
  return kinds;
}();

uint8_t KindOf(char16_t c) { return c < kCharKinds.size() ? kCharKinds[c] : uint8_t{ck_Other}; }
bool IsBlank(char16_t c) { return KindOf(c) == ck_Blank; }

// Walks one line and collects the parts. The position runs over the characters of the line;
// reading beyond its end gives character 0, which nothing in the format uses.
class tLineScanner {
 public:
  tLineScanner(StringView line, tParsedLine& parts)
      : pos_(line.data()), end_(line.data() + line.size()), parts_(parts) {}

  int Scan() {
    // The parts are emptied, not replaced: a reader that parses line after line into the same
    // parts keeps their buffers.
    parts_.Name.clear();
    parts_.Index.clear();
    parts_.Value.clear();
    parts_.Comment.clear();
    parts_.Unclosed = false;
    SkipBlanks();
    const int op = ScanName();
    if (op == kToIndex) return ScanIndex();
    return op;
  }

 private:
  static constexpr int kToIndex = -1;  // the name ended at "("

  char16_t Next() const { return pos_ + 1 < end_ ? pos_[1] : char16_t(0); }
  bool AtEnd() const { return pos_ >= end_; }
  bool IsCommentStart() const { return !AtEnd() && *pos_ == u'/' && Next() == u'/'; }
  void SkipBlanks() {
    while (pos_ < end_ && IsBlank(*pos_)) ++pos_;
  }
  // Appends c after the blanks met since the last appended character.
  void Append(String& target, char16_t c) {
    target += pending_;
    target += c;
    pending_.clear();
  }

  // An operator starting at the position ("<", "=" or ">"), its second character consumed.
  int TakeOperator() {
    const char16_t c = *pos_;
    const char16_t next = Next();
    int op = zo_None;
    if (c == u'<') op = next == u'=' ? zo_LessEqual : next == u'>' ? zo_NotEqual : zo_Less;
    if (c == u'=') op = next == u'<' ? zo_LessEqual : next == u'>' ? zo_GreaterEqual : zo_Equal;
    if (c == u'>') op = next == u'=' ? zo_GreaterEqual : next == u'<' ? zo_NotEqual : zo_Greater;
    pos_ += (op == zo_Less || op == zo_Equal || op == zo_Greater) ? 1 : 2;
    return op;
  }

  // After the operator, or on the "//" that ends name or index.
  int Finish(int op) {
    ScanValue();
    ScanComment();
    return op;
  }

  // Name and value are runs of the line: every character from the first one taken to the last
  // one taken belongs to them, the blanks between included, so each is cut out in one piece.
  int ScanName() {
    const char16_t* const start = pos_;
    const char16_t* last = pos_;  // just after the last character taken
    for (; pos_ < end_; ++pos_) {
      const uint8_t kind = KindOf(*pos_);
      if (kind == ck_Blank) continue;
      if (kind == ck_Stop && (*pos_ != u'/' || Next() == u'/')) break;
      last = pos_ + 1;
    }
    parts_.Name.assign(start, static_cast<size_t>(last - start));
    if (AtEnd()) return zo_None;
    if (*pos_ == u'(') {
      ++pos_;
      return kToIndex;
    }
    if (*pos_ == u'/') return Finish(zo_None);
    return Finish(TakeOperator());
  }

  int ScanIndex() {
    SkipBlanks();
    if (AtEnd()) return zo_Unbalanced;
    int depth = 1;
    for (; pos_ < end_; ++pos_) {
      const char16_t c = *pos_;
      const bool inside = depth > 0;
      if (IsBlank(c)) {
        pending_ += c;
      } else if (c == u'(') {
        ++depth;
        Append(parts_.Index, c);
      } else if (c == u')') {
        if (depth == 1)
          depth = 0;  // the brackets close; the ")" itself is not part of the index
        else {
          if (depth > 1) --depth;
          Append(parts_.Index, c);
        }
      } else if (IsCommentStart()) {
        parts_.Unclosed = inside;
        return Finish(zo_None);
      } else if (c == u'/') {
        if (!inside) return zo_Unbalanced;
        Append(parts_.Index, c);
      } else if (c == u'=') {
        if (!inside) return Finish(TakeOperator());
        if (std::find(pos_ + 1, end_, u')') == end_) return zo_Unbalanced;
        Append(parts_.Index, c);
      } else if (c == u'<' || c == u'>') {
        if (inside) return zo_Unbalanced;
        return Finish(TakeOperator());
      } else {
        Append(parts_.Index, c);
      }
    }
    parts_.Unclosed = depth > 0;
    return zo_None;
  }

  void ScanValue() {
    SkipBlanks();
    const char16_t* const start = pos_;
    const char16_t* last = pos_;
    for (; pos_ < end_; ++pos_) {
      const uint8_t kind = KindOf(*pos_);
      if (kind == ck_Blank) continue;
      if (*pos_ == u'/' && Next() == u'/') {
        pos_ += 2;
        break;
      }
      last = pos_ + 1;
    }
    parts_.Value.assign(start, static_cast<size_t>(last - start));
  }

  void ScanComment() {
    if (!AtEnd() && IsBlank(*pos_)) ++pos_;
    if (!AtEnd()) parts_.Comment.assign(pos_, static_cast<size_t>(end_ - pos_));
  }

  const char16_t* pos_;
  const char16_t* const end_;
  tParsedLine& parts_;
  String pending_;  // blanks met inside an index since its last character
};

}  // namespace

String OperatorText(int code) {
  switch (code) {
    case zo_None: return String();
    case zo_Equal: return u" = ";
    case zo_Unbalanced: throw TalvexError("Error - Unbalanced Braces");
    case zo_Greater: return u" > ";
    case zo_Less: return u" < ";
    case zo_GreaterEqual: return u" >= ";
    case zo_LessEqual: return u" <= ";
    case zo_NotEqual: return u" <> ";
    case zo_Plus: return u" + ";
    case zo_Minus: return u" - ";
    case zo_Times: return u" * ";
    case zo_Divide: return u" / ";
    default: return String();
  }
}

int ScanLine(StringView line, tParsedLine& parts) { return tLineScanner(line, parts).Scan(); }

bool ParseLine(StringView line, tParsedLine& parts) {
  const int op = ScanLine(line, parts);
  if (op == zo_None || op == zo_Equal) return true;
  if (op == zo_Unbalanced) return false;
  // A comparison: the line is a name-only line whose name holds the operator.
  if (!parts.Index.empty()) return false;
  if (parts.Comment.empty())
    parts.Name = Trim(line);
  else
    parts.Name = parts.Name + OperatorText(op) + parts.Value;
  parts.Value.clear();
  return true;
}
