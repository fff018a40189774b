// Multi-line comments: opening one, carrying it from line to line until its closer, and the
// beautifier pragma ("{#private ...}", "{#public ...}") that runs when it closes.
#include "platform/Error.h"
#include "tokenizer/CharScan.h"
#include "tokenizer/SplitStore.h"
#include "tokenizer/UnitSplitString.h"
#include "tokenizer/WordList.h"

void tSplitList::ScanComment(StringView line, size_t& p, tPendingComment& pending, bool fromSource) {
  const bool paren = line[p] == u'(';
  p += paren ? 2 : 1;
  // "$" or "#" right after the opener marks a pragma, unless it is the line's last character.
  tExpressionType type = et_Multiline_Comment;
  if (p + 1 < line.size()) {
    if (line[p] == u'$') type = et_Pragma;
    if (line[p] == u'#') type = et_Beautifier_Pragma;
  }
  tComment comment;
  comment.firstLine = static_cast<uint32_t>(store_->commentLines.size());
  comment.tokenIndex = static_cast<uint32_t>(Count());
  comment.parenOpener = paren;
  const auto index = static_cast<uint32_t>(store_->comments.size());
  store_->comments.push_back(comment);
  tExpression token = tExpression::Comment(type, index, paren);
  token.fromSource_ = fromSource;
  tokens_.push_back(token);
  pending.index_ = index;
  Continue(pending, line, p);
}

void tSplitList::Continue(tPendingComment& pending, StringView line, size_t& p) {
  if (pending.IsNone() || pending.index_ >= store_->comments.size() ||
      store_->comments[pending.index_].closer != 0)
    throw TalvexError("Internal Error 001");
  const uint32_t index = pending.index_;
  const bool paren = store_->comments[index].parenOpener;
  const StringView rest = line.substr(p);
  size_t k = charscan::Find(rest, 0, paren ? u'*' : u'}');
  if (paren)
    while (k + 1 < rest.size() && rest[k + 1] != u')') k = charscan::Find(rest, k + 1, u'*');
  if (k + (paren ? 1 : 0) >= rest.size()) {
    AddCommentLine(index, rest);
    p = line.size();
    return;
  }
  AddCommentLine(index, rest.substr(0, k));
  tComment& comment = store_->comments[index];
  comment.closer = paren ? 2 : 1;
  p += k + comment.closer;
  pending.Clear();
  if (Expression(CommentTokenIndex(index)).ExpressionType() == et_Beautifier_Pragma)
    RunBeautifierPragma(index);
}

void tSplitList::AddCommentLine(uint32_t index, StringView text) {
  std::vector<StringView>& lines = store_->commentLines;
  tComment& comment = store_->comments[index];
  // A comment's lines are one run at the end of the table; a comment continued after another
  // one was opened (only by a caller interleaving SplitLine calls) moves its run there first.
  if (comment.firstLine + comment.lineCount != lines.size()) {
    const auto first = static_cast<uint32_t>(lines.size());
    for (uint32_t i = 0; i < comment.lineCount; ++i) lines.push_back(lines[comment.firstLine + i]);
    comment.firstLine = first;
  }
  lines.push_back(text);
  ++comment.lineCount;
}

size_t tSplitList::CommentTokenIndex(uint32_t index) const {
  // While a text is being split the list only grows at its end, so the comment is still where
  // it was added; otherwise look for it from the end.
  const size_t recorded = store_->comments[index].tokenIndex;
  auto isIt = [&](size_t i) {
    const tExpression& t = Expression(i);
    return IsMultiLineCommentClass(t.TokenClass()) && t.CommentIndex() == index;
  };
  if (recorded < Count() && isIt(recorded)) return recorded;
  for (size_t i = Count(); i-- > 0;)
    if (isIt(i)) return i;
  throw TalvexError("Internal Error 001");
}

namespace {

StringView TrimView(StringView s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}

}  // namespace

void tSplitList::RunBeautifierPragma(uint32_t index) {
  String body;
  for (StringView line : CommentLines(Expression(CommentTokenIndex(index)))) {
    body += line;
    body += u"\r\n";
  }
  const StringView b = TrimView(StringView(body).substr(1));  // without the "#"
  tWordList* words = words_;
  if (StartsWithText(b, u"private")) {
    if (!words) return;
    const StringView name = TrimView(b.substr(7));
    words->UsePrivate(name.empty() ? words->DefaultPrivateName() : String(name));
  } else if (StartsWithText(b, u"public")) {
    if (!words) return;
    const StringView q = TrimView(b.substr(6));
    const size_t comma = q.find(u',');
    if (comma == StringView::npos) {
      words->LoadPublic(String(q), false);
    } else if (SameText(TrimView(q.substr(comma + 1)), u"priority")) {
      words->LoadPublic(String(TrimView(q.substr(0, comma))), true);
    }
  } else if (!StartsWithText(b, u"all") && !StartsWithText(b, u"path")) {
    tokens_[CommentTokenIndex(index)].type_ = et_Multiline_Comment;
  }
}
