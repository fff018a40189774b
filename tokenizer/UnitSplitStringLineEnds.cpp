// The layout operations of the second edition of the rule language that take line ends away or
// place them beside comments: joining a token to the previous text token's line, limiting blank
// lines, breaking a line after the comments that trail it, and finding the comments that lead up
// to a token. Like every layout operation they never change or move a text token, and never put
// white space where a compiler would read two tokens as one, nor take it away where it would
// read one as two.
#include <algorithm>

#include "tokenizer/LayoutGuards.h"
#include "tokenizer/SplitStore.h"
#include "tokenizer/UnitSplitString.h"

using namespace layout_guards;

namespace {

bool IsCommentType(tExpressionType type) {
  return type == et_Line_Comment || type == et_Multiline_Comment || type == et_Pragma ||
         type == et_Beautifier_Pragma;
}

// What a scan for the previous text token looks past besides comments.
bool IsLayoutType(tExpressionType type) { return type == et_None || type == et_Whitespace || type == et_NewLine; }

}  // namespace

void tSplitList::Remove(size_t index) { tokens_.erase(index); }

void tSplitList::JoinBefore(size_t& p, int32_t n) {
  CheckLimit(n);
  size_t a = p;  // the previous text token ends up at a - 1
  while (a > 0) {
    const tExpressionType type = Expression(a - 1).ExpressionType();
    if (type == et_Line_Comment) return;
    if (!IsLayoutType(type) && !IsCommentType(type)) break;
    --a;
  }
  if (a == 0) return;
  if (a == p && n > 0 && !MaySeparate(p - 1)) return;
  for (size_t i = p; i > a;) {
    --i;
    const tTokenClass cls = Expression(i).TokenClass();
    if (IsWhiteSpaceClass(cls) || IsNewLineClass(cls)) {
      Remove(i);
      --p;
    }
  }
  // Now only comments and markers stand between the two: each written token gets its spaces.
  StringView left = Text(Expression(a - 1));
  bool afterComment = false;
  for (size_t i = a; i <= p; ++i) {
    const tExpression t = Expression(i);
    if (IsSpecialClass(t.TokenClass())) continue;
    const bool comment = i < p;
    int32_t spaces = comment || afterComment ? std::max(n, 1) : n;
    if (spaces == 0 && WouldJoin(left, Text(t))) spaces = 1;
    if (spaces > 0) {
      Insert(i, WhiteSpace(spaces));
      ++i;
      ++p;
    }
    left = IsMultiLineCommentClass(t.TokenClass()) ? Closer(t) : Text(t);
    afterComment = comment;
  }
}

void tSplitList::MaxBlankLines(size_t p, int32_t n) {
  CheckLimit(n);
  if (p >= Count() || !IsNewLineClass(Expression(p).TokenClass())) return;
  int32_t blank = 0;
  size_t lineStart = p + 1;
  for (size_t i = lineStart; i < Count();) {
    const tTokenClass cls = Expression(i).TokenClass();
    if (IsWhiteSpaceClass(cls) || IsSpecialClass(cls)) {
      ++i;
      continue;
    }
    if (!IsNewLineClass(cls)) break;
    if (blank < n) {
      ++blank;
      lineStart = ++i;
      continue;
    }
    // A surplus blank line: its line end and white space go, its markers stay.
    Remove(i);
    for (size_t j = i; j > lineStart;) {
      --j;
      if (IsWhiteSpaceClass(Expression(j).TokenClass())) {
        Remove(j);
        --i;
      }
    }
  }
}

void tSplitList::BreakBefore(size_t& p, int32_t n) {
  size_t text = p;
  while (text > 0) {
    const tExpressionType type = Expression(text - 1).ExpressionType();
    if (!IsLayoutType(type) && !IsCommentType(type)) break;
    --text;
  }
  // The last comment on the previous text token's line (text - 1), if any.
  size_t trailing = SIZE_MAX;
  for (size_t i = text; i < p; ++i) {
    const tExpressionType type = Expression(i).ExpressionType();
    if (type == et_NewLine) break;
    if (IsCommentType(type)) trailing = i;
  }
  if (text == 0) trailing = SIZE_MAX;  // no previous text token: nothing trails it
  LinesBefore(p, n, trailing);
}

size_t tSplitList::LeadingCommentsStart(size_t p) const {
  size_t start = p;
  for (size_t i = p; i > 0;) {
    --i;
    const tExpressionType type = Expression(i).ExpressionType();
    if (IsCommentType(type)) {
      // Only a comment that starts its line leads up to the token; one after a text token
      // trails that token, and so does everything before it.
      size_t j = i;
      while (j > 0 && (Expression(j - 1).ExpressionType() == et_None ||
                       Expression(j - 1).ExpressionType() == et_Whitespace))
        --j;
      if (j > 0 && Expression(j - 1).ExpressionType() != et_NewLine) break;
      start = i;
    } else if (!IsLayoutType(type)) {
      break;
    }
  }
  return start;
}
