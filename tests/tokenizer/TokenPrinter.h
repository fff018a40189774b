// Test helpers for token lists: a compact rendering of a list ("Name[begin] WS[ ] NL") for
// table cases, a full dump for failure messages, and splitting or writing a text in one call.
#pragma once

#include <ostream>
#include <string>

#include "platform/Strings.h"
#include "tokenizer/UnitSplitString.h"

namespace tokentest {

/// A short name of a token type for compact renderings.
inline const char* ShortType(tExpressionType t) {
  static const char* const names[] = {"None", "NL",   "WS",      "Str",    "Open",   "Close", "Name",
                                      "Math", "LineC", "Comment", "Pragma", "BPragma", "Other"};
  return t < kExpressionTypeCount ? names[t] : "?";
}

/// "Type[text]" per token (just "NL" for a line end), separated by spaces. A multi-line comment
/// shows its opener, body lines joined by "|" and its closer.
inline std::string Render(const tSplitList& list) {
  std::string out;
  for (size_t i = 0; i < list.Count(); ++i) {
    const tExpression& t = list.Expression(i);
    if (!out.empty()) out += ' ';
    out += ShortType(t.ExpressionType());
    if (t.TokenClass() == tTokenClass::tNewLine) continue;
    if (IsSpecialClass(t.TokenClass())) {
      out += std::string("<") + kTokenClassNames[int(t.TokenClass())] + " " +
             std::to_string(t.Value()) + ">";
      continue;
    }
    String text(list.Text(t));
    if (IsMultiLineCommentClass(t.TokenClass())) {
      const auto lines = list.CommentLines(t);
      for (size_t k = 0; k < lines.size(); ++k) text += (k ? u"|" : u"") + String(lines[k]);
      text += list.Closer(t);
    }
    out += "[" + ToUtf8(text) + "]";
  }
  return out;
}

/// Every token on its own line: index, class, type, text and GetText.
inline std::string Dump(const tSplitList& list) {
  std::string out = "token list of " + std::to_string(list.Count()) + ":\n";
  for (size_t i = 0; i < list.Count(); ++i) {
    const tExpression& t = list.Expression(i);
    out += "  " + std::to_string(i) + " " + kTokenClassNames[int(t.TokenClass())] + " " +
           ToUtf8(kExpressionTypeNames[t.ExpressionType()]) + " \"" + ToUtf8(list.Text(t)) + "\"";
    if (IsSpecialClass(t.TokenClass())) out += " value " + std::to_string(t.Value());
    if (IsMultiLineCommentClass(t.TokenClass()))
      out += " get-text \"" + ToUtf8(list.GetText(t)) + "\" closer \"" + ToUtf8(list.Closer(t)) + "\"";
    out += "\n";
  }
  return out;
}

/// Lines joined by "\n", for comparing written texts.
inline std::string Join(const StringList& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + ToUtf8(lines[i]);
  return out;
}

/// The lines of a text written with "\n" (every line break gives a line; no final break needed).
inline StringList Lines(const std::string& text) {
  StringList lines;
  String current;
  for (char16_t c : FromUtf8(text)) {
    if (c == u'\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  lines.push_back(current);
  return lines;
}

/// A text split into a token list; it keeps the lines the tokens view.
struct SplitText {
  explicit SplitText(const std::string& text, tWordList* words = nullptr) : lines(Lines(text)) {
    list.SetWordList(words);
    list.LoadLines(lines);
  }
  StringList lines;
  tSplitList list;
};

/// What the writer makes of a list.
inline std::string Written(tSplitList& list) {
  StringList out;
  list.WriteLines(out);
  return Join(out);
}

}  // namespace tokentest

// A token alone has no text to show: its list reads it (Dump shows it).
inline void PrintTo(const tExpression& t, std::ostream* os) {
  *os << kTokenClassNames[int(t.TokenClass())] << " " << ToUtf8(kExpressionTypeNames[t.ExpressionType()])
      << " value " << t.Value();
}
