// The layout operations: the only way rules change a text's layout. They set or insert white
// space, insert line ends and insert layout markers beside the matched token; no text token is
// changed or moved.
#include "platform/Error.h"
#include "tokenizer/LayoutGuards.h"
#include "tokenizer/SplitStore.h"
#include "tokenizer/UnitSplitString.h"

namespace layout_guards {

bool IsSkipped(tExpressionType type) {
  return type == et_None || type == et_Whitespace || type == et_Line_Comment ||
         type == et_Multiline_Comment || type == et_Pragma;
}

void CheckLimit(int32_t value) {
  if (value > tSplitList::kLayoutLimit || value < -tSplitList::kLayoutLimit)
    throw TalvexError(u"Layout value " + IntToStr(value) + u" is out of range (at most " +
                      IntToStr(tSplitList::kLayoutLimit) + u")");
}

// A compiler takes every character above U+007F outside a string into the word it stands in (a
// letter of a Unicode name, or a fault it reports there), whatever its category, and so does the
// check of every result: no white space goes in, or out, next to one.
bool ContinuesWord(char16_t c) {
  return c == u'_' || c > 0x7F || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || (c >= u'0' && c <= u'9');
}

bool WouldJoin(StringView left, StringView right) {
  if (left.empty() || right.empty()) return false;
  const char16_t a = left.back();
  const char16_t b = right.front();
  if (ContinuesWord(a) && ContinuesWord(b)) return true;
  if (a == u'\'' && b == u'\'') return true;
  static constexpr const char16_t* kPairs[] = {u"(*", u"*)", u"//", u"(.", u".)", u":=", u"<>", u"<=",
                                               u">=", u"><", u"++", u"--", u"+=", u"-=", u"*=", u"/=",
                                               u"**", u"..", u"@@", u"^+", u"^-"};
  for (const char16_t* pair : kPairs)
    if (pair[0] == a && pair[1] == b) return true;
  return false;
}

}  // namespace layout_guards

namespace {

using namespace layout_guards;

// Whether two tokens written side by side are one symbol to a Pascal compiler, though the
// splitter gives two: white space must not come between them.
bool OneSymbol(StringView left, StringView right) {
  if (left.size() != 1 || right.size() != 1) return false;
  static constexpr const char16_t* kPairs[] = {u"+=", u"-=", u"*=", u"/=", u"..", u"(.", u".)", u"**", u"><", u"@@"};
  for (const char16_t* pair : kPairs)
    if (pair[0] == left[0] && pair[1] == right[0]) return true;
  return false;
}

bool IsDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }

bool StartsWithDigit(StringView text) { return !text.empty() && IsDigitChar(text.front()); }

// A decimal number the splitter cut at its point or its exponent sign: "1" "." "5", "2e" "-" "16".
// The texts are three neighbours; `before` is the text in front of the first, to tell "$3E" (hex)
// from "3E".
bool SplitNumber(StringView before, StringView a, StringView b, StringView c) {
  if (!StartsWithDigit(a) || before == u"$" || before == u"&" || before == u"%" || before == u"#") return false;
  if (b == u"." && IsDigitChar(a.back()) && StartsWithDigit(c)) return true;
  return (b == u"+" || b == u"-") && (a.back() == u'e' || a.back() == u'E') && StartsWithDigit(c);
}

// A string constant of quoted parts and "#" codes the splitter gave as several tokens:
// 'a'#13'b', #$0D#$0A.
bool InConstant(StringView before, StringView left, StringView right) {
  const bool leftEnds = left.ends_with(u'\'') || (before == u"#" && !left.empty() && ContinuesWord(left.back()));
  return (left == u"#" && !right.empty() && (ContinuesWord(right.front()) || right.front() == u'$')) ||
         (leftEnds && (right.starts_with(u'#') || right.starts_with(u'\'')));
}

}  // namespace

// Whether spaces or line ends may be put between the adjacent tokens at a and a + 1: not when a
// compiler reads the two as one token though the splitter gives two ("+=", "_END", "&begin",
// "1.5", "2e-16", "'a'#13", "$FF").
bool tSplitList::MaySeparate(size_t a) const {
  // Markers write nothing: the texts on either side of them are what a compiler reads side by side.
  const auto text = [this](size_t i, bool back) -> StringView {
    while (i < Count() && IsSpecialClass(Expression(i).TokenClass())) {
      if (back && i == 0) return {};
      i = back ? i - 1 : i + 1;
    }
    return i < Count() ? Text(Expression(i)) : StringView();
  };
  size_t l = a;
  while (l > 0 && IsSpecialClass(Expression(l).TokenClass())) --l;
  size_t r = a + 1;
  while (r + 1 < Count() && IsSpecialClass(Expression(r).TokenClass())) ++r;
  const StringView left = text(l, true);
  const StringView right = text(r, false);
  if (left.empty() || right.empty()) return true;
  if (OneSymbol(left, right)) return false;
  if (ContinuesWord(left.back()) && ContinuesWord(right.front())) return false;
  if ((left == u"$" || left == u"&" || left == u"%") && ContinuesWord(right.front())) return false;
  // The texts further out are read only when a test below can depend on them: a constant needs
  // a right side that starts with "#" or a quote; a split number a sign or point on one side.
  const auto before = [&] { return l > 0 ? text(l - 1, true) : StringView(); };
  const auto beforeBefore = [&] { return l > 1 ? text(l - 2, true) : StringView(); };
  const auto after = [&] { return r + 1 < Count() ? text(r + 1, false) : StringView(); };
  const auto signOrPoint = [](StringView t) { return t == u"." || t == u"+" || t == u"-"; };
  const bool constantMayGoOn = left == u"#" || right.starts_with(u'#') || right.starts_with(u'\'');
  if (constantMayGoOn && InConstant(before(), left, right)) return false;
  if (signOrPoint(right) && SplitNumber(before(), left, right, after())) return false;
  if (signOrPoint(left) && SplitNumber(beforeBefore(), before(), left, right)) return false;
  return true;
}

// The text written just before (or after) the white space at `w`, looking past markers and
// empty white space; empty when a line end or the list's end comes first.
StringView tSplitList::WrittenNeighbour(size_t w, bool before) const {
  size_t i = w;
  while (before ? i > 0 : i + 1 < Count()) {
    i = before ? i - 1 : i + 1;
    const tExpression& t = Expression(i);
    if (IsSpecialClass(t.TokenClass())) continue;
    if (IsNewLineClass(t.TokenClass())) return {};
    if (IsMultiLineCommentClass(t.TokenClass())) return before ? Closer(t) : Text(t);
    const StringView text = Text(t);
    if (text.empty() && IsWhiteSpaceClass(t.TokenClass())) continue;
    return text;
  }
  return {};
}

// Sets the white space at `w` to n spaces; but white space that keeps two tokens apart that
// would otherwise read as others stays one space wide, so no rule can change a program's tokens.
void tSplitList::SetSpaces(size_t w, int32_t n) {
  if (n <= 0 && !Text(Expression(w)).empty() && WouldJoin(WrittenNeighbour(w, true), WrittenNeighbour(w, false)))
    n = 1;
  SetStableText(w, Spaces(n));
}

// The first edition sees only the token right beside P; the second looks past markers, which
// write nothing, so that a marker put there by an earlier rule does not hide the white space.
size_t tSplitList::WhiteSpaceBeside(size_t p, bool before) const {
  size_t i = p;
  while (before ? i > 0 : i + 1 < Count()) {
    i = before ? i - 1 : i + 1;
    const tTokenClass cls = Expression(i).TokenClass();
    if (IsWhiteSpaceClass(cls)) return i;
    if (!options_.SpaceLooksPastMarkers || !IsSpecialClass(cls)) break;
  }
  return SIZE_MAX;
}

void tSplitList::SpaceBefore(size_t& p, int32_t n) {
  CheckLimit(n);
  if (const size_t w = WhiteSpaceBeside(p, true); w != SIZE_MAX) {
    SetSpaces(w, n);
    return;
  }
  if (p > 0 && n > 0 && !MaySeparate(p - 1)) return;
  Insert(p, WhiteSpace(n));
  ++p;
}

void tSplitList::SpaceAfter(size_t p, int32_t n) {
  CheckLimit(n);
  if (p + 1 >= Count()) return;
  if (const size_t w = WhiteSpaceBeside(p, false); w != SIZE_MAX) {
    SetSpaces(w, n);
    return;
  }
  if (n > 0 && !MaySeparate(p)) return;
  Insert(p + 1, WhiteSpace(n));
}

void tSplitList::LineAfter(size_t p, int32_t n) {
  CheckLimit(n);
  size_t q = p;
  for (int32_t k = 1; k <= n;) {
    const size_t c = q + static_cast<size_t>(k);
    // Past the end every further line end counts as present.
    if (c >= Count()) return;
    const tExpressionType type = Expression(c).ExpressionType();
    if (IsSkipped(type)) {
      ++q;
      continue;
    }
    if (type != et_NewLine) {
      if (IsWhiteSpaceClass(Expression(c - 1).TokenClass())) {
        // The white space before the text becomes the line end; the next one is looked for
        // from there, so that N line ends do stand between the token and that text.
        Replace(c - 1, tExpression::NewLine());
        --q;
      } else if (MaySeparate(c - 1)) {
        Insert(c, tExpression::NewLine());
      } else {
        return;
      }
    }
    ++k;
  }
}

void tSplitList::LineBefore(size_t& p, int32_t n) { LinesBefore(p, n, SIZE_MAX); }

void tSplitList::LinesBefore(size_t& p, int32_t n, size_t stopAt) {
  CheckLimit(n);
  size_t e = p;
  for (int32_t k = 1; k <= n;) {
    // Before the start of the list every further line end counts as present.
    if (static_cast<size_t>(k) > e) return;
    const size_t c = e - static_cast<size_t>(k);
    const tExpressionType type = Expression(c).ExpressionType();
    if (IsSkipped(type) && c != stopAt) {
      --e;
      continue;
    }
    if (type != et_NewLine) {
      if (e == c + 1 && !MaySeparate(c)) return;
      Insert(e, tExpression::NewLine());
      ++p;
    }
    ++k;
  }
}

void tSplitList::InsertMarker(size_t index, tTokenClass cls, int32_t value) {
  CheckLimit(value);
  Insert(index, tExpression::Special(cls, value));
}

void tSplitList::IndentBefore(size_t& p, int32_t value) {
  InsertMarker(p, tTokenClass::tSetIndent, value);
  ++p;
}

void tSplitList::IndentAfter(size_t p, int32_t value) {
  if (p + 1 < Count()) InsertMarker(p + 1, tTokenClass::tSetIndent, value);
}

void tSplitList::NewIndentBefore(size_t& p, int32_t value) {
  InsertMarker(p, tTokenClass::tSetNewIndent, value);
  ++p;
}

void tSplitList::NewIndentAfter(size_t p, int32_t value) {
  if (p + 1 < Count()) InsertMarker(p + 1, tTokenClass::tSetNewIndent, value);
}

void tSplitList::TabStopBefore(size_t& p, int32_t value) {
  InsertMarker(p, tTokenClass::tTabStop, value);
  ++p;
}

void tSplitList::TabStopAfter(size_t p, int32_t value) {
  if (p + 1 < Count()) InsertMarker(p + 1, tTokenClass::tTabStop, value);
}

void tSplitList::AlignAfter(size_t p, int32_t offset) {
  if (p + 1 < Count()) InsertMarker(p + 1, tTokenClass::tAlign, offset);
}

void tSplitList::AlignEndBefore(size_t& p) {
  Insert(p, tExpression::Special(tTokenClass::tAlign, kAlignEnd));
  ++p;
}
