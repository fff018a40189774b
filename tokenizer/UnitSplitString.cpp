// The token value and the token list's storage, reading and editing.
#include "tokenizer/UnitSplitString.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Error.h"
#include "platform/TextFile.h"
#include "tokenizer/SplitStore.h"
#include "tokenizer/WordList.h"

namespace {

// The free room left in the token list after splitting, for the rules' insertions: an eighth
// of the tokens and a little more. The list grows further when the rules need more.
size_t GapForRules(size_t tokens) { return tokens / 8 + 1024; }

// Where the line that starts at `from` ends: the first CR or LF at or after it, or the text's
// size. Eight characters are looked at together; the last few of the text in the eight that end
// it, leaving out those before `from`.
size_t LineEndFrom(StringView text, size_t from) {
  const char16_t* const base = text.data();
  const size_t n = text.size();
  size_t p = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  const auto ends = [&](size_t at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf))));
  };
  for (; p + 8 <= n; p += 8)
    if (const unsigned found = ends(p)) return p + static_cast<size_t>(std::countr_zero(found)) / 2;
  if (p < n && n >= 8) {
    const size_t last = n - 8;
    const unsigned found = ends(last) & (~0u << (2 * (p - last)));
    return found != 0 ? last + static_cast<size_t>(std::countr_zero(found)) / 2 : n;
  }
#endif
  for (; p < n; ++p)
    if (base[p] == u'\r' || base[p] == u'\n') return p;
  return n;
}

}  // namespace

// --- tExpression -----------------------------------------------------------------------------

tExpression tExpression::NewLine() {
  tExpression t;
  t.class_ = static_cast<uint32_t>(tTokenClass::tNewLine);
  t.type_ = et_NewLine;
  return t;
}

tExpression tExpression::Special(tTokenClass cls, int32_t value) {
  tExpression t;
  t.class_ = static_cast<uint32_t>(IsSpecialClass(cls) ? cls : tTokenClass::tSpecial);
  t.type_ = et_None;
  t.ref_ = static_cast<uint32_t>(value);
  return t;
}

tExpression tExpression::Comment(tExpressionType type, uint32_t index, bool parenOpener) {
  tExpression t;
  t.class_ = static_cast<uint32_t>(tTokenClass::tMultiLineComment);
  t.type_ = type;
  t.ref_ = index;
  t.length_ = parenOpener ? 2 : 1;
  return t;
}

// --- tSplitList: storage and reading ---------------------------------------------------------

tSplitList::tSplitList() : store_(std::make_unique<tStore>(arena_)) {}
tSplitList::~tSplitList() = default;

void tSplitList::LoadLines(const StringList& lines) {
  // The writer may release these lines as it passes them, but only when they are the one input.
  if (Count() == 0 && source_ == nullptr && !mixedInput_) {
    source_ = &lines;
  } else {
    mixedInput_ = true;
  }
  // Most source text makes about one token for every four characters, plus one line end a line.
  size_t characters = 0;
  for (const String& line : lines) characters += line.size();
  tokens_.reserve_more(characters / 4 + lines.size());

  // Each line takes whole pages of the arena's references (at least 1024), so about four million
  // lines read this way fill them; a whole text (LoadText) takes only as many as its characters.
  tPendingComment pending;
  for (const String& line : lines) SplitSourceLine(line, arena_.View(line), pending, true);
  tokens_.shrink_gap(GapForRules(Count()));
}

void tSplitList::LoadText(StringView text) {
  mixedInput_ = true;  // not a list of lines the writer could write over
  // About one token for every four characters, plus line ends.
  tokens_.reserve_more(text.size() / 4 + text.size() / 24);
  tPendingComment pending;
  const uint32_t ref = arena_.View(text);
  // The lines textfile::ForEachLine gives: CR LF, a lone CR and a lone LF end a line; a last line
  // without an end is one when it is not empty.
  const size_t n = text.size();
  for (size_t start = 0; start < n;) {
    const size_t end = LineEndFrom(text, start);
    SplitSourceLine(text.substr(start, end - start), ref + static_cast<uint32_t>(start), pending, true);
    if (end == n) break;
    start = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
  }
  tokens_.shrink_gap(GapForRules(Count()));
}

void tSplitList::SplitLine(StringView line, tPendingComment& pending) {
  mixedInput_ = true;
  SplitSourceLine(line, arena_.View(line), pending, false);
}

StringView tSplitList::OtherText(const tExpression& token) const {
  if (IsMultiLineCommentClass(token.TokenClass())) return token.length_ == 2 ? u"(*" : u"{";
  if (token.length_ == tExpression::kLongText) return store_->longTexts[token.ref_];
  return {};
}

StringView tSplitList::CommentText(const tExpression& token) const {
  const tComment& c = store_->comments[token.CommentIndex()];
  if (c.lineCount == 0) return {};
  StringView first = store_->commentLines[c.firstLine];
  if (token.ExpressionType() == et_Pragma && !first.empty()) first.remove_prefix(1);
  return first;
}

bool tSplitList::IsComplete(const tExpression& token) const {
  return !IsMultiLineCommentClass(token.TokenClass()) || store_->comments[token.CommentIndex()].closer != 0;
}

std::span<const StringView> tSplitList::CommentLines(const tExpression& token) const {
  if (!IsMultiLineCommentClass(token.TokenClass())) return {};
  const tComment& c = store_->comments[token.CommentIndex()];
  return {store_->commentLines.data() + c.firstLine, c.lineCount};
}

StringView tSplitList::Closer(const tExpression& token) const {
  if (!IsMultiLineCommentClass(token.TokenClass())) return {};
  const tComment& c = store_->comments[token.CommentIndex()];
  if (c.closer == 0) return {};
  return c.parenOpener ? u"*)" : u"}";
}

// --- tSplitList: editing ---------------------------------------------------------------------

namespace {

// Whether the capitalisation list's answers about this text may be kept by the text: the list
// tells when they change, and it looks the text up as it is (the list trims what it is given).
bool MayKeepCase(const tWordList& words, StringView text) {
  return words.TracksChanges() && !text.empty() && text.front() > 32 && text.back() > 32;
}

}  // namespace

// A name met before with the same text takes the answer kept for it while that answer holds.
void tSplitList::Capitalise(size_t index) {
  tExpression& token = tokens_[index];
  if (token.TokenClass() != tTokenClass::tNameOrLabel) return;
  tWordList* words = words_;
  if (!words) return;
  const StringView text = Text(token);
  const bool keep = MayKeepCase(*words, text);
  if (keep)
    if (const tCaseCache::tAnswer* kept = store_->cases.Find(text, words->Edits(), words->Stored());
        kept != nullptr && kept->known) {
      if (!kept->changed) return;
      Show(token, {kept->ref, kept->text});
      token.fromSource_ = false;
      return;
    }
  const StringView stored = words->CapitaliseWordView(text, true);
  // The list now holds the word, or never stores it (a number).
  tCaseCache::tAnswer answer;
  answer.changed = stored != text;
  answer.known = true;
  if (answer.changed) {
    const tShownText shown = Intern(stored);
    answer.ref = shown.ref;
    answer.text = shown.text;
  }
  if (keep) store_->cases.Keep(text, words->Edits(), words->Stored(), answer);
  if (!answer.changed) return;
  Show(token, {answer.ref, answer.text});
  token.fromSource_ = false;
}

namespace {

String WithAsciiCase(StringView text, bool upper) {
  String cased(text);
  for (char16_t& c : cased) {
    if (upper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (!upper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return cased;
}

}  // namespace

// Only the letters A to Z change case: those are the ones a Pascal compiler reads without
// regard to case, and the ones the capitalisation list compares so.
bool tSplitList::SetCase(size_t index, tCase how, StringView written) {
  tExpression& token = tokens_[index];
  if (token.TokenClass() != tTokenClass::tNameOrLabel) return false;
  const StringView text = Text(token);
  String made;  // an upper- or lower-cased copy; the other cases view a text that stays put
  StringView cased;
  switch (how) {
    case tCase::List:
      cased = words_ ? words_->KnownWordView(text) : StringView();
      if (cased.empty()) return true;
      break;
    case tCase::Written: cased = written; break;
    case tCase::Upper: cased = made = WithAsciiCase(text, true); break;
    case tCase::Lower: cased = made = WithAsciiCase(text, false); break;
  }
  if (cased == text || !SameText(cased, text)) return true;
  Show(token, Intern(cased));
  token.fromSource_ = false;
  return true;
}

void tSplitList::SetText(size_t index, StringView text) {
  const uint32_t ref = arena_.Store(text);
  SetStableText(index, {ref, text.empty() ? text : StringView(arena_.At(ref), text.size())});
}

void tSplitList::SetStableText(size_t index, tShownText text) {
  tExpression& token = tokens_[index];
  if (IsSpecialClass(token.TokenClass()) || IsMultiLineCommentClass(token.TokenClass())) return;
  Show(token, text);
  token.fromSource_ = false;
}

tExpression tSplitList::Make(tTokenClass cls, tExpressionType type, StringView text) {
  tExpression t;
  t.class_ = static_cast<uint32_t>(cls);
  t.type_ = type;
  const uint32_t ref = arena_.Store(text);
  Show(t, {ref, text.empty() ? text : StringView(arena_.At(ref), text.size())});
  return t;
}

// A copy of a scanned token placed anywhere else breaks the order in which the writer may
// release the source lines, so from then on the writer keeps them.
void tSplitList::Add(const tExpression& token) {
  if (token.fromSource_) mixedInput_ = true;
  tokens_.push_back(token);
}

void tSplitList::Insert(size_t index, const tExpression& token) {
  if (token.fromSource_) mixedInput_ = true;
  tokens_.insert(index, token);
}

void tSplitList::Replace(size_t index, const tExpression& token) {
  if (token.fromSource_) mixedInput_ = true;
  tokens_[index] = token;
}

tSplitList::tShownText tSplitList::Intern(StringView text) {
  if (text.empty()) return {};
  auto found = store_->interned.find(text);
  if (found != store_->interned.end()) return {found->second, found->first};
  const uint32_t ref = arena_.Store(text);
  const StringView kept(arena_.At(ref), text.size());
  store_->interned.emplace(kept, ref);
  return {ref, kept};
}

tSplitList::tShownText tSplitList::Spaces(int32_t n) {
  if (n <= 0) return {};
  const auto count = static_cast<size_t>(n);
  if (count <= tStore::kSharedSpaces) return {store_->spacesRef, StringView(store_->spaces).substr(0, count)};
  const String spaces(count, u' ');
  const uint32_t ref = arena_.Store(spaces);
  return {ref, StringView(arena_.At(ref), count)};
}

tExpression tSplitList::WhiteSpace(int32_t n) {
  tExpression t;
  t.class_ = static_cast<uint32_t>(tTokenClass::tWhiteSpace);
  t.type_ = et_None;
  Show(t, Spaces(n));
  return t;
}
