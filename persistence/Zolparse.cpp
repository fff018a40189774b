/*
 * Splits one property-file line in a single walk, with a scanner whose state is the position, a
 * held run of blanks and the parts being filled. It reads the name first; "(" hands over to the
 * index, and an operator or "//" to the value and then the comment. ScanLine answers the scanner's
 * code as it is, and ParseLine folds comparison codes into the name.
 */
#include "persistence/Zolparse.h"

#include "platform/Error.h"

namespace {

bool IsBlank(char16_t c) { return c == 7 || c == 10 || c == 13 || c == 32; }

// Walks one line and collects the parts; the position counts from 0 here.
class tLineScanner {
 public:
  tLineScanner(StringView line, tParsedLine& parts) : line_(line), parts_(parts) {}

  int Scan() {
    parts_ = tParsedLine{};
    SkipBlanks();
    const int op = ScanName();
    if (op == kToIndex) return ScanIndex();
    return op;
  }

 private:
  // These are negative so that they never clash with a tZolOperator code answered to the caller.
  static constexpr int kToIndex = -1;    // the name ended at "("
  static constexpr int kToValue = -2;    // an operator was found: the value follows
  static constexpr int kToComment = -3;  // a "//" was found: position is on its first "/"

  // Answers 0 past the end, so the one-character lookahead for operators and "//" needs no bounds
  // check.
  char16_t At(size_t i) const { return i < line_.size() ? line_[i] : char16_t(0); }
  bool AtEnd() const { return pos_ >= line_.size(); }
  bool IsCommentStart() const { return At(pos_) == u'/' && At(pos_ + 1) == u'/'; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(line_[pos_])) ++pos_;
  }
  // Appends c after the blanks met since the last appended character.
  void Append(String& target, char16_t c) {
    // Blanks wait in pending_ and are written only before a later character, so inner runs stay
    // whole and trailing blanks are dropped: "a  b  (" gives the name "a  b".
    target += pending_;
    target += c;
    pending_.clear();
  }

  // An operator starting at the position ("<", "=" or ">"), its second character consumed.
  int TakeOperator() {
    const char16_t c = At(pos_);
    const char16_t next = At(pos_ + 1);
    int op = zo_None;
    if (c == u'<') op = next == u'=' ? zo_LessEqual : next == u'>' ? zo_NotEqual : zo_Less;
    if (c == u'=') op = next == u'<' ? zo_LessEqual : next == u'>' ? zo_GreaterEqual : zo_Equal;
    if (c == u'>') op = next == u'=' ? zo_GreaterEqual : next == u'<' ? zo_NotEqual : zo_Greater;
    // Only the two-character forms are consumed whole; "==" counts as "=", and its second "="
    // starts the value, so "a == b" gives the value "= b".
    pos_ += (op == zo_Less || op == zo_Equal || op == zo_Greater) ? 1 : 2;
    return op;
  }

  // After the operator, or on the "//" that ends name or index.
  int Finish(int op) {
    ScanValue();
    ScanComment();
    return op;
  }

  int ScanName() {
    for (; !AtEnd(); ++pos_) {
      const char16_t c = line_[pos_];
      if (IsBlank(c)) {
        pending_ += c;
      } else if (c == u'(') {
        ++pos_;
        pending_.clear();
        return kToIndex;
      } else if (IsCommentStart()) {
        return Finish(zo_None);
      } else if (c == u'<' || c == u'=' || c == u'>') {
        return Finish(TakeOperator());
      } else {
        Append(parts_.Name, c);
      }
    }
    return zo_None;
  }

  int ScanIndex() {
    SkipBlanks();
    if (AtEnd()) return zo_Unbalanced;
    int depth = 1;
    for (; !AtEnd(); ++pos_) {
      const char16_t c = line_[pos_];
      // depth 0 means the brackets have closed: from there "=", "<" and ">" start the operator,
      // and a lone "/" is an error.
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
        pending_.clear();
        return Finish(zo_None);
      } else if (c == u'/') {
        if (!inside) return zo_Unbalanced;
        Append(parts_.Index, c);
      } else if (c == u'=') {
        if (!inside) {
          pending_.clear();
          return Finish(TakeOperator());
        }
        // Inside the brackets "=" is index text, as in "Item(a=b)", but only when a ")" follows
        // somewhere later in the line.
        if (line_.find(u')', pos_ + 1) == StringView::npos) return zo_Unbalanced;
        Append(parts_.Index, c);
      } else if (c == u'<' || c == u'>') {
        if (inside) return zo_Unbalanced;
        pending_.clear();
        return Finish(TakeOperator());
      } else {
        Append(parts_.Index, c);
      }
    }
    return zo_None;
  }

  void ScanValue() {
    SkipBlanks();
    // Blanks held back from the name or index before the operator must not lead the value.
    pending_.clear();
    for (; !AtEnd(); ++pos_) {
      const char16_t c = line_[pos_];
      if (IsBlank(c)) {
        pending_ += c;
      } else if (IsCommentStart()) {
        pos_ += 2;
        return;
      } else {
        Append(parts_.Value, c);
      }
    }
  }

  void ScanComment() {
    // Only one blank after "//" is dropped: "//  two" gives the comment " two".
    if (!AtEnd() && IsBlank(line_[pos_])) ++pos_;
    if (!AtEnd()) parts_.Comment = String(line_.substr(pos_));
  }

  StringView line_;
  tParsedLine& parts_;
  size_t pos_ = 0;
  String pending_;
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
  // Without a comment the line's own spelling becomes the name; with one, the name is rebuilt from
  // the parts with OperatorText's spacing, so "a=>b // c" gives the name "a >= b" and the comment
  // "c".
  if (parts.Comment.empty())
    parts.Name = Trim(line);
  else
    parts.Name = parts.Name + OperatorText(op) + parts.Value;
  // The value now lives in the name, so it is not also reported as a value.
  parts.Value.clear();
  return true;
}
