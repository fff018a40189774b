// The line splitter: chooses from the character at each position which token scans next, and
// the scanners of every token class except the multi-line comment (UnitSplitStringComment.cpp).
#include "tokenizer/CharScan.h"
#include "tokenizer/SplitStore.h"
#include "tokenizer/UnitSplitString.h"

namespace {

using charscan::IsNameChar;
using charscan::IsWhiteSpace;

// A doubled quote stays inside the string; a string not closed on its line ends with the line.
size_t ScanQuotedString(StringView line, size_t p) {
  const size_t n = line.size();
  for (;;) {
    // p starts on the opening quote; each search starts after the last quote found. For 'a''b'
    // from 0: a quote at 2, then line[3] is a quote so the search goes on from 4, finds 5, and 6
    // == n ends the string.
    p = charscan::Find(line, p + 1, u'\'');
    // No closing quote: the string runs to the line end.
    if (p == n) return n;
    // A quote followed by another quote is a doubled quote inside the string; any other character
    // ends it just after the quote.
    if (++p == n || line[p] != u'\'') return p;
  }
}

// The end of a maths symbol starting at p, and its type (":" alone is et_Other).
size_t ScanMathsSymbol(StringView line, size_t p, tExpressionType& type) {
  const size_t n = line.size();
  const char16_t first = line[p++];
  type = et_Maths_Symbol;
  // A symbol character at the very line end is a one-character token.
  if (p >= n) return p;
  const char16_t next = line[p];
  switch (first) {
    // "<>" and "<=" are two characters; "<" followed by anything else is one.
    case u'<': return (next == u'>' || next == u'=') ? p + 1 : p;
    case u'>': return next == u'=' ? p + 1 : p;
    case u'+': return next == u'+' ? p + 1 : p;
    case u'-': return next == u'-' ? p + 1 : p;
    case u':':
      if (next == u'=') return p + 1;
      type = et_Other;
      return p;
    case u'^':
      // Only "^++" and "^--" make a three-character symbol; "^+" alone stays "^".
      if (p + 1 < n && line[p + 1] == next && (next == u'+' || next == u'-')) return p + 2;
      return p;
    default: return p;
  }
}

// Whether the character after p is c; false when p is the last character.
bool Follows(StringView line, size_t p, char16_t c) { return p + 1 < line.size() && line[p + 1] == c; }

}  // namespace

void tSplitList::SplitSourceLine(StringView line, uint32_t ref, tPendingComment& pending, bool fromSource) {
  size_t p = 0;
  // A comment left open by the previous line is resumed before any token is scanned.
  if (!pending.IsNone()) Continue(pending, line, p);
  const size_t n = line.size();
  GapBuffer<tExpression>& tokens = tokens_;
  // Each token records its class and type, ref plus its start column as its position, and a view
  // of the characters from `from` to `to`.
  const auto cut = [this, line, ref, fromSource](tTokenClass cls, tExpressionType type, size_t from, size_t to) {
    tExpression t;
    t.class_ = static_cast<uint32_t>(cls);
    t.type_ = type;
    Show(t, {ref + static_cast<uint32_t>(from), StringView(line.data() + from, to - from)});
    t.fromSource_ = fromSource;
    return t;
  };
  while (p < n) {
    const size_t start = p;
    const char16_t c = line[p];
    switch (c) {
      case u'\'':
        p = ScanQuotedString(line, p);
        tokens.push_back(cut(tTokenClass::tQuotedString, et_Quoted_String, start, p));
        continue;
      case u'(':
        // "(*" opens a comment; ScanComment moves p on and may leave it pending past this line.
        if (Follows(line, p, u'*')) {
          ScanComment(line, p, pending, fromSource);
          continue;
        }
        // A "(" not followed by "*" is an open bracket like "[".
        [[fallthrough]];
      case u'[':
        tokens.push_back(cut(tTokenClass::tOpenBracket, et_Open_Bracket, start, ++p));
        continue;
      case u')':
      case u']':
        tokens.push_back(cut(tTokenClass::tCloseBracket, et_Close_Bracket, start, ++p));
        continue;
      case u'{':
        ScanComment(line, p, pending, fromSource);
        continue;
      case u'/':
        // "//" makes the rest of the line one line comment.
        if (Follows(line, p, u'/')) {
          tokens.push_back(cut(tTokenClass::tLineComment, et_Line_Comment, start, n));
          p = n;
          continue;
        }
        // A single "/" is scanned as a one-character maths symbol.
        [[fallthrough]];
      case u'*':
      case u'+':
      case u'-':
      case u'<':
      case u'=':
      case u'>':
      case u'^': {
        tExpressionType type;
        p = ScanMathsSymbol(line, p, type);
        tokens.push_back(cut(tTokenClass::tMathsSymbol, type, start, p));
        continue;
      }
      case u':':
        // Only ":=" is a maths symbol here; a lone ":" breaks out to a one-character et_Other
        // token.
        if (Follows(line, p, u'=')) {
          tExpressionType type;
          p = ScanMathsSymbol(line, p, type);
          tokens.push_back(cut(tTokenClass::tMathsSymbol, type, start, p));
          continue;
        }
        break;
      case u'|':
        // "|||" also starts a comment that runs to the line end.
        if (Follows(line, p, u'|') && p + 2 < n && line[p + 2] == u'|') {
          tokens.push_back(cut(tTokenClass::tLineComment, et_Line_Comment, start, n));
          p = n;
          continue;
        }
        break;
      default:
        if (IsNameChar(c)) {
          p = charscan::NameEnd(line, p + 1);
          tokens.push_back(cut(tTokenClass::tNameOrLabel, et_Name_Or_Label, start, p));
          continue;
        }
        if (IsWhiteSpace(c)) {
          p = charscan::WhiteSpaceEnd(line, p);
          tokens.push_back(cut(tTokenClass::tWhiteSpace, et_Whitespace, start, p));
          continue;
        }
        break;
    }
    // Any character no case takes becomes a one-character et_Other token.
    tokens.push_back(cut(tTokenClass::tOther, et_Other, start, ++p));
  }
  // While a comment is still open, no line end is added, since the comment runs on into the next
  // line.
  if (pending.IsNone()) tokens.push_back(tExpression::NewLine());
}
