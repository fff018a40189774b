// The layout operations: the only way rules change a text's layout. They set or insert white
// space, insert line ends and insert layout markers beside the matched token; no text token is
// changed or moved.
#include "platform/Error.h"
#include "tokenizer/SplitStore.h"
#include "tokenizer/UnitSplitString.h"

namespace {

// Tokens the line-end scans look past: markers and inserted spaces, white space and comments.
bool IsSkipped(tExpressionType type) {
  return type == et_None || type == et_Whitespace || type == et_Line_Comment ||
         type == et_Multiline_Comment || type == et_Pragma;
}

// A rule's count or value far beyond any layout is a mistake; taken literally it would build
// lines of gigabytes or loop for minutes.
void CheckLimit(int32_t value) {
  if (value > tSplitList::kLayoutLimit || value < -tSplitList::kLayoutLimit)
    throw TalvexError(u"Layout value " + IntToStr(value) + u" is out of range (at most " +
                      IntToStr(tSplitList::kLayoutLimit) + u")");
}

}  // namespace

void tSplitList::SpaceBefore(size_t& p, int32_t n) {
  CheckLimit(n);
  if (p > 0 && IsWhiteSpaceClass(Expression(p - 1).TokenClass())) {
    SetStableText(p - 1, Spaces(n));
    return;
  }
  Insert(p, tExpression::PlainWhiteSpace(Spaces(n)));
  ++p;
}

void tSplitList::SpaceAfter(size_t p, int32_t n) {
  CheckLimit(n);
  if (p + 1 >= Count()) return;
  if (IsWhiteSpaceClass(Expression(p + 1).TokenClass())) {
    SetStableText(p + 1, Spaces(n));
    return;
  }
  Insert(p + 1, tExpression::PlainWhiteSpace(Spaces(n)));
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
      } else {
        Insert(c, tExpression::NewLine());
      }
    }
    ++k;
  }
}

void tSplitList::LineBefore(size_t& p, int32_t n) {
  CheckLimit(n);
  size_t e = p;
  for (int32_t k = 1; k <= n;) {
    // Before the start of the list every further line end counts as present.
    if (static_cast<size_t>(k) > e) return;
    const size_t c = e - static_cast<size_t>(k);
    const tExpressionType type = Expression(c).ExpressionType();
    if (IsSkipped(type)) {
      --e;
      continue;
    }
    if (type != et_NewLine) {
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
