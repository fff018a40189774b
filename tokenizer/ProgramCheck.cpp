#include "tokenizer/ProgramCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/TextFile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum class tKind { End, Word, Number, String, Comment, Symbol };

// A place in a text given in pieces: always in a piece that is not empty, or at the end.
struct tPlace {
  size_t piece = 0;
  size_t offset = 0;
  bool operator==(const tPlace&) const = default;
};

template <typename Char>
class tCountingCursor;

// Reads text given in pieces as one stream of characters, after a byte-order mark. It keeps only
// its place; the line and column of a place are counted when asked for, by walking up to it with
// a tCountingCursor.
template <typename Char>
class tCursor {
 public:
  tCursor(const tTextPieces<Char>& pieces, bool utf8) : pieces_(pieces), utf8_(utf8) {
    SkipEmpty();
    if (sizeof(Char) == 2 && Peek(0) == Char(0xFEFF)) {
      Advance();
      wideMark_ = true;
    }
    if (utf8_ && Peek(0) == Char(0xEF) && Peek(1) == Char(0xBB) && Peek(2) == Char(0xBF)) {
      Advance();
      Advance();
      Advance();
    }
  }

  bool AtEnd() const { return piece_ >= pieces_.size(); }
  /// The character k places ahead; 0 past the end.
  Char Peek(size_t k) const {
    if (piece_ < pieces_.size() && offset_ + k < pieces_[piece_].size()) return pieces_[piece_][offset_ + k];
    size_t p = piece_, o = offset_ + k;
    while (p < pieces_.size() && o >= pieces_[p].size()) o -= pieces_[p++].size();
    return p < pieces_.size() ? pieces_[p][o] : Char(0);
  }
  void Advance() {
    if (++offset_ >= pieces_[piece_].size()) NextPiece();
  }
  /// Moves over the characters for which `keep` holds, appending them to `text`.
  template <typename Keep>
  void TakeWhile(Keep keep, std::basic_string<Char>& text) {
    while (piece_ < pieces_.size()) {
      const std::basic_string_view<Char> piece = pieces_[piece_];
      size_t end = offset_;
      while (end < piece.size() && keep(piece[end])) ++end;
      text.append(piece.substr(offset_, end - offset_));
      offset_ = end;
      if (end < piece.size()) return;
      NextPiece();
    }
  }
  /// Moves over the characters for which `skip` holds.
  template <typename Skip>
  void SkipWhile(Skip skip) {
    while (piece_ < pieces_.size()) {
      const std::basic_string_view<Char> piece = pieces_[piece_];
      while (offset_ < piece.size() && skip(piece[offset_])) ++offset_;
      if (offset_ < piece.size()) return;
      NextPiece();
    }
  }
  tPlace Place() const { return {piece_, offset_}; }
  /// The line and column of a place this cursor has been at, both from 1.
  std::pair<int, int> LineAndColumn(tPlace place) const {
    tCountingCursor<Char> counter(pieces_, utf8_);
    while (!counter.AtEnd() && counter.Place() != place) counter.Advance();
    return {counter.Line(), counter.Column()};
  }

 protected:
  void NextPiece() {
    offset_ = 0;
    ++piece_;
    SkipEmpty();
  }
  void SkipEmpty() {
    while (piece_ < pieces_.size() && pieces_[piece_].empty()) ++piece_;
  }

  const tTextPieces<Char>& pieces_;
  const bool utf8_;
  bool wideMark_ = false;  // a UTF-16 mark was skipped
  size_t piece_ = 0;
  size_t offset_ = 0;
};

// A tCursor that counts lines and columns as it moves, used only to tell where a place found by
// a tCursor is, so that it is counted one way only. A UTF-16 mark counts as a column; a UTF-8
// mark does not.
template <typename Char>
class tCountingCursor : public tCursor<Char> {
 public:
  tCountingCursor(const tTextPieces<Char>& pieces, bool utf8)
      : tCursor<Char>(pieces, utf8), column_(this->wideMark_ ? 2 : 1) {}

  void Advance() {
    const Char c = this->pieces_[this->piece_][this->offset_];
    tCursor<Char>::Advance();
    if (c == Char('\n') || (c == Char('\r') && this->Peek(0) != Char('\n'))) {
      ++line_;
      column_ = 1;
    } else if (c != Char('\r') && !(this->utf8_ && (static_cast<unsigned char>(c) & 0xC0) == 0x80)) {
      ++column_;
    }
  }
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int line_ = 1;
  int column_;
};

template <typename Char>
bool IsLineEnd(Char c) {
  return c == Char('\n') || c == Char('\r');
}

template <typename Char>
constexpr bool IsWordChar(Char c) {
  const auto u = static_cast<std::make_unsigned_t<Char>>(c);
  return u >= 0x80 || u == '_' || (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
}

template <typename Char>
bool IsDigit(Char c) {
  return c >= Char('0') && c <= Char('9');
}

// The symbols of two characters that a compiler reads as one.
// := <> <= >= += -= *= /= .. (. .) ** >< @@
template <typename Char>
bool IsPair(Char a, Char b) {
  switch (a) {
    case Char(':'):
    case Char('+'):
    case Char('-'):
    case Char('/'):
      return b == Char('=');
    case Char('<'):
    case Char('>'):
      return b == Char('=') || b == Char(a == Char('<') ? '>' : '<');
    case Char('*'):
      return b == Char('=') || b == Char('*');
    case Char('.'):
      return b == Char('.') || b == Char(')');
    case Char('('):
      return b == Char('.');
    case Char('@'):
      return b == Char('@');
    default:
      return false;
  }
}

// Reads one token into `text`, after the white space before it; tKind::End at the end.
template <typename Char>
class tLexer {
 public:
  tLexer(const tTextPieces<Char>& pieces, bool utf8) : in_(pieces, utf8) {}

  tKind Next(std::basic_string<Char>& text) {
    text.clear();
    in_.SkipWhile([](Char c) { return static_cast<std::make_unsigned_t<Char>>(c) <= 0x20; });
    start_ = in_.Place();
    if (in_.AtEnd()) return tKind::End;
    const Char c = in_.Peek(0);
    const Char d = in_.Peek(1);
    if (c == Char('{')) return Comment(text, Char('}'), Char(0));
    if (c == Char('(') && d == Char('*')) return Comment(text, Char('*'), Char(')'));
    if (c == Char('/') && d == Char('/')) {
      in_.TakeWhile([](Char x) { return !IsLineEnd(x); }, text);
      return tKind::Comment;
    }
    if (c == Char('\'') || c == Char('#')) return StringConstant(text);
    if (IsDigit(c)) return Number(text);
    if (c == Char('$') || c == Char('%') || (c == Char('&') && IsWordChar(d))) {
      Take(text);
      TakeWord(text);
      return tKind::Number;
    }
    if (IsWordChar(c)) {
      TakeWord(text);
      return tKind::Word;
    }
    Take(text);
    if (IsPair(c, d)) Take(text);
    return tKind::Symbol;
  }

  /// The line and column where the last token read starts.
  std::pair<int, int> LineAndColumn() const { return in_.LineAndColumn(start_); }

 private:
  void Take(std::basic_string<Char>& text) {
    text += in_.Peek(0);
    in_.Advance();
  }
  void TakeWord(std::basic_string<Char>& text) {
    in_.TakeWhile([](Char c) { return IsWordChar(c); }, text);
  }

  // A comment up to its closer; its line ends count as one "\n" each, since the writer may
  // change them. One left open runs to the end of the text, where the writer ends the last line
  // whether the source did or not: a last line end in it counts for nothing.
  tKind Comment(std::basic_string<Char>& text, Char close1, Char close2) {
    Take(text);
    if (close2 != Char(0)) Take(text);
    while (!in_.AtEnd()) {
      in_.TakeWhile([close1](Char x) { return x != close1 && !IsLineEnd(x); }, text);
      if (in_.AtEnd()) break;
      const Char c = in_.Peek(0);
      if (c == Char('\r') || c == Char('\n')) {
        in_.Advance();
        if (c == Char('\r') && in_.Peek(0) == Char('\n')) in_.Advance();
        text += Char('\n');
        continue;
      }
      Take(text);
      if (c == close1 && (close2 == Char(0) || in_.Peek(0) == close2)) {
        if (close2 != Char(0)) Take(text);
        return tKind::Comment;
      }
    }
    if (!text.empty() && text.back() == Char('\n')) text.pop_back();
    return tKind::Comment;
  }

  // Quoted parts and "#" character codes side by side are one constant: 'a'#13'b'.
  tKind StringConstant(std::basic_string<Char>& text) {
    for (;;) {
      const Char c = in_.Peek(0);
      if (c == Char('\'')) {
        Take(text);
        while (!in_.AtEnd() && !IsLineEnd(in_.Peek(0))) {
          const bool quote = in_.Peek(0) == Char('\'');
          Take(text);
          if (quote) {
            if (in_.Peek(0) != Char('\'')) break;
            Take(text);
          }
        }
      } else if (c == Char('#')) {
        Take(text);
        if (in_.Peek(0) == Char('$') || in_.Peek(0) == Char('%') || in_.Peek(0) == Char('&')) Take(text);
        TakeWord(text);
      } else {
        return tKind::String;
      }
    }
  }

  // Digits, a fraction when a digit follows the point (so that "1..5" stays a range), and an
  // exponent; letters straight after belong to it too.
  tKind Number(std::basic_string<Char>& text) {
    while (IsDigit(in_.Peek(0))) Take(text);
    if (in_.Peek(0) == Char('.') && IsDigit(in_.Peek(1))) {
      Take(text);
      while (IsDigit(in_.Peek(0))) Take(text);
    }
    const Char e = in_.Peek(0);
    if ((e == Char('e') || e == Char('E')) &&
        (IsDigit(in_.Peek(1)) || ((in_.Peek(1) == Char('+') || in_.Peek(1) == Char('-')) && IsDigit(in_.Peek(2))))) {
      Take(text);
      Take(text);
    }
    TakeWord(text);
    return tKind::Number;
  }

  tCursor<Char> in_;
  tPlace start_;
};

template <typename Char>
bool SameIgnoringCase(const std::basic_string<Char>& a, const std::basic_string<Char>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    Char x = a[i], y = b[i];
    if (x >= Char('A') && x <= Char('Z')) x = Char(x | 0x20);
    if (y >= Char('A') && y <= Char('Z')) y = Char(y | 0x20);
    if (x != y) return false;
  }
  return true;
}

// String constants: the quoted parts must be equal, the "#" character codes only ignoring case
// ("#$0d" is "#$0D").
template <typename Char>
bool SameStringConstant(const std::basic_string<Char>& a, const std::basic_string<Char>& b) {
  if (a.size() != b.size()) return false;
  bool quoted = false;
  for (size_t i = 0; i < a.size(); ++i) {
    Char x = a[i], y = b[i];
    if (x == Char('\'')) quoted = !quoted;
    if (!quoted) {
      if (x >= Char('A') && x <= Char('Z')) x = Char(x | 0x20);
      if (y >= Char('A') && y <= Char('Z')) y = Char(y | 0x20);
    }
    if (x != y) return false;
  }
  return true;
}

constexpr size_t kShownLength = 40;

// A token as a message shows it: UTF-8, and a long one cut short.
template <typename Char>
std::string ForMessage(const std::basic_string<Char>& token, bool utf8) {
  std::basic_string<Char> text = token;
  if (text.size() > kShownLength) text = text.substr(0, kShownLength);
  std::string shown;
  if constexpr (sizeof(Char) == 1) {
    if (utf8) {
      while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80)) text.pop_back();
      shown = text;
    } else {
      shown = ToUtf8(textfile::DecodeBytes(text));
    }
  } else {
    shown = ToUtf8(text);
  }
  if (token.size() > kShownLength) shown += "...";
  return shown;
}

template <typename Char>
std::optional<tProgramChange> Compare(const tTextPieces<Char>& source, const tTextPieces<Char>& result, bool utf8) {
  tLexer<Char> before(source, utf8);
  tLexer<Char> after(result, utf8);
  std::basic_string<Char> a, b;
  for (;;) {
    const tKind ka = before.Next(a);
    const tKind kb = after.Next(b);
    const bool same = ka == kb && (ka == tKind::Word || ka == tKind::Number ? SameIgnoringCase(a, b)
                                   : ka == tKind::String                 ? SameStringConstant(a, b)
                                                                         : a == b);
    if (!same) {
      const auto [line, column] = before.LineAndColumn();
      return tProgramChange{line, column, ForMessage(a, utf8), ForMessage(b, utf8)};
    }
    if (ka == tKind::End) return std::nullopt;
  }
}

// Eight bytes at a time, for the long runs of equal text in comments. (Runs of code are short
// between the spaces and case changes of a formatted text: they are read one by one.)
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

inline uint64_t Load8(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether a byte of `word` is zero.
constexpr bool HasZeroByte(uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; }
constexpr bool HasByte(uint64_t word, char c) {
  return HasZeroByte(word ^ (kOnes * static_cast<unsigned char>(c)));
}

// Past the white space at p when it is more than one character (indentation, a line end): eight
// bytes at a time while all are at most 0x20, then to the first that is not. A single character
// or none is left to the caller.
inline const char* PastSpace(const char* p, const char* end) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  if (end - p < 9 || static_cast<unsigned char>(p[1]) > 0x20) return p;
  for (; end - p >= 8; p += 8) {
    const uint64_t word = Load8(p);
    // The high bit of each byte above 0x20 (adding 0x5F to seven bits carries into the eighth
    // from 0x21 on, never into the next byte).
    if (const uint64_t above = (((word & kLow7) + kOnes * 0x5F) | word) & kHighs)
      return p + std::countr_zero(above) / 8;
  }
  return p;
}

// The quick check that runs on every result: both texts are walked side by side, character by
// character, with no token built. White space between tokens is skipped on both sides; where one
// side has white space and the other none, the characters on either side must not read as one
// token. It answers only whether the programs are the same; Compare then tells where they differ.
template <typename Char>
class tStream {
 public:
  explicit tStream(const tTextPieces<Char>& pieces) : pieces_(pieces) { Enter(0); }

  bool AtEnd() const { return at_ == end_; }
  Char Peek() const { return at_ != end_ ? *at_ : Char(0); }
  Char PeekNext() const {
    if (at_ == end_) return Char(0);
    if (at_ + 1 != end_) return at_[1];
    for (size_t p = piece_ + 1; p < pieces_.size(); ++p)
      if (!pieces_[p].empty()) return pieces_[p][0];
    return Char(0);
  }
  /// The character k places ahead, across pieces; 0 past the end.
  Char PeekAhead(size_t k) const {
    if (at_ == end_) return Char(0);
    size_t p = piece_, o = static_cast<size_t>(at_ - pieces_[piece_].data()) + k;
    while (p < pieces_.size() && o >= pieces_[p].size()) o -= pieces_[p++].size();
    return p < pieces_.size() ? pieces_[p][o] : Char(0);
  }
  void Advance() {
    if (++at_ == end_) Enter(piece_ + 1);
  }
  /// The characters left in the current piece, from the current one.
  const Char* Here() const { return at_; }
  size_t Left() const { return static_cast<size_t>(end_ - at_); }
  /// Moves n characters on, within the current piece (n <= Left()).
  void Skip(size_t n) {
    at_ += n;
    if (at_ == end_) Enter(piece_ + 1);
  }
  /// The start of the current piece, for looking back.
  const Char* PieceStart() const { return at_ ? pieces_[piece_].data() : nullptr; }

  /// Skips white space; whether there was any.
  bool SkipSpace() {
    if (at_ != end_ && static_cast<std::make_unsigned_t<Char>>(*at_) > 0x20) return false;  // mostly
    bool skipped = false;
    while (at_ != end_) {
      const Char* p = at_;
      if constexpr (sizeof(Char) == 1) p = PastSpace(p, end_);
      while (p != end_ && static_cast<std::make_unsigned_t<Char>>(*p) <= 0x20) ++p;
      if (p == at_) break;
      skipped = true;
      at_ = p;
      if (at_ != end_) break;
      Enter(piece_ + 1);
    }
    return skipped;
  }

 private:
  void Enter(size_t piece) {
    piece_ = piece;
    while (piece_ < pieces_.size() && pieces_[piece_].empty()) ++piece_;
    if (piece_ < pieces_.size()) {
      at_ = pieces_[piece_].data();
      end_ = at_ + pieces_[piece_].size();
    } else {
      at_ = end_ = nullptr;
    }
  }

  const tTextPieces<Char>& pieces_;
  size_t piece_ = 0;
  const Char* at_ = nullptr;
  const Char* end_ = nullptr;
};

template <typename Char>
Char Folded(Char c) {
  return c >= Char('A') && c <= Char('Z') ? Char(c | 0x20) : c;
}

template <typename Char>
bool IsOneOf(Char c, const char* set) {
  for (; *set; ++set)
    if (c == Char(*set)) return true;
  return false;
}

// The characters that end a run of code: white space and the first characters of comments and
// strings.
constexpr std::array<bool, 256> kRunStops = [] {
  std::array<bool, 256> stops{};
  for (size_t c = 0; c <= 0x20; ++c) stops[c] = true;
  for (const char c : {'{', '(', '/', '\''}) stops[static_cast<unsigned char>(c)] = true;
  return stops;
}();

template <typename Char>
bool StopsRun(Char c) {
  const auto u = static_cast<std::make_unsigned_t<Char>>(c);
  return u < kRunStops.size() && kRunStops[u];
}

// From i on, sixteen bytes at a time, how far x and y hold the same bytes none of which stops a
// run (kRunStops); a byte that differs from y's only in the case of A to Z agrees too. The rest
// of a stretch shorter than sixteen bytes is left to the caller, and so is the byte that stops.
inline size_t AgreeingBytes(const char* x, const char* y, size_t i, size_t n) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i brace = _mm_set1_epi8('{');
  const __m128i paren = _mm_set1_epi8('(');
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i quote = _mm_set1_epi8('\'');
  while (i + 16 <= n) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i));
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(a, space), zero), _mm_cmpeq_epi8(a, brace)),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, paren), _mm_cmpeq_epi8(a, slash)), _mm_cmpeq_epi8(a, quote)));
    const auto agree = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(stops, _mm_cmpeq_epi8(a, b))));
    if (agree == 0xFFFFu) {
      i += 16;
      continue;
    }
    i += static_cast<size_t>(std::countr_zero(~agree));
    if (kRunStops[static_cast<unsigned char>(x[i])] || Folded(x[i]) != Folded(y[i])) return i;
    ++i;
  }
#else
  static_cast<void>(x), static_cast<void>(y), static_cast<void>(n);
#endif
  return i;
}

// The characters that can stand on the left and on the right of two that white space keeps
// apart (tSideBySide::Joins): the cases there all take a left one and a right one of these.
enum : uint8_t { kJoinsLeft = 1, kJoinsRight = 2 };
constexpr std::array<uint8_t, 256> kJoinSides = [] {
  std::array<uint8_t, 256> sides{};
  for (size_t c = 0; c < sides.size(); ++c)
    if (IsWordChar(static_cast<char>(c))) sides[c] = kJoinsLeft | kJoinsRight;
  for (const char c : {':', '+', '-', '/', '<', '>', '*', '.', '(', '@', '\'', '#', '$', '%', '&'})
    sides[static_cast<unsigned char>(c)] |= kJoinsLeft;
  for (const char c : {'=', '>', '<', '*', '.', ')', '@', '/', '\'', '#', '$', '%', '&', '+', '-'})
    sides[static_cast<unsigned char>(c)] |= kJoinsRight;
  return sides;
}();

template <typename Char>
bool MayJoin(Char left, Char right) {
  const auto l = static_cast<std::make_unsigned_t<Char>>(left);
  const auto r = static_cast<std::make_unsigned_t<Char>>(right);
  return (l >= kJoinSides.size() || (kJoinSides[l] & kJoinsLeft)) &&
         (r >= kJoinSides.size() || (kJoinSides[r] & kJoinsRight));
}

// Whether the eight bytes at x and y are the same and none of them is `stop` or a line end.
bool SameCommentOf8(const char* x, const char* y, char stop) {
  const uint64_t u = Load8(x);
  return u == Load8(y) && !HasByte(u, stop) && !HasByte(u, '\r') && !HasByte(u, '\n');
}

template <typename Char>
class tSideBySide {
 public:
  tSideBySide(const tTextPieces<Char>& source, const tTextPieces<Char>& result) : a_(source), b_(result) {
    SkipMark(a_);
    SkipMark(b_);
  }

  bool Same() {
    for (;;) {
      const bool spaceA = a_.SkipSpace();
      const bool spaceB = b_.SkipSpace();
      if (a_.AtEnd() || b_.AtEnd()) return a_.AtEnd() && b_.AtEnd();
      const Char x = a_.Peek();
      if (spaceA != spaceB && Joins(x, a_.PeekNext())) return false;
      if (x == Char('{')) {
        if (!Comment(Char('}'), Char(0))) return false;
      } else if (x == Char('(') && a_.PeekNext() == Char('*')) {
        if (!Comment(Char('*'), Char(')'))) return false;
      } else if (x == Char('/') && a_.PeekNext() == Char('/')) {
        if (!LineComment()) return false;
      } else if (x == Char('\'')) {
        if (!Quoted()) return false;
      } else {
        if (Folded(x) != Folded(b_.Peek())) return false;
        Run(1);
      }
    }
  }

 private:
  static void SkipMark(tStream<Char>& s) {
    if constexpr (sizeof(Char) == 1) {
      if (s.Peek() == Char(0xEF) && s.PeekAhead(1) == Char(0xBB) && s.PeekAhead(2) == Char(0xBF)) {
        s.Advance();
        s.Advance();
        s.Advance();
      }
    } else if (s.Peek() == Char(0xFEFF)) {
      s.Advance();
    }
  }

  // Takes the characters that follow while both sides agree and none of them starts white space,
  // a comment or a string: the bulk of a text. The first `agreed` of them (none or one, compared
  // already) are taken whatever they are.
  void Run(size_t agreed) {
    for (;;) {
      const size_t n = std::min(a_.Left(), b_.Left());
      if (n == 0) return;
      const Char* x = a_.Here();
      const Char* y = b_.Here();
      size_t i = agreed;
      agreed = 0;
      if constexpr (sizeof(Char) == 1) i = AgreeingBytes(x, y, i, n);
      for (; i < n; ++i) {
        const Char c = x[i];
        if (StopsRun(c) || (c != y[i] && Folded(c) != Folded(y[i]))) break;
      }
      if (i > 0) Taken(x + i - 1);
      a_.Skip(i);
      b_.Skip(i);
      if (i < n) return;
    }
  }

  void Taken(const Char* at) {
    last_ = at;
    lastPiece_ = a_.PieceStart();
  }

  // The source's character k places before the last one taken; a space before its piece.
  Char Before(size_t k) const {
    if (last_ == nullptr || static_cast<size_t>(last_ - lastPiece_) < k) return Char(' ');
    return last_[-static_cast<std::ptrdiff_t>(k)];
  }

  // Whether the word that the last character taken ends (looking back k characters first) is a
  // decimal number: it starts with a digit, and no "$" (hex), "&" or "%" stands before it.
  bool NumberEndsAt(size_t k) const {
    size_t i = k;
    while (IsWordChar(Before(i + 1))) ++i;
    return IsDigit(Before(i)) && !IsOneOf(Before(i + 1), "$&%#");
  }

  // Whether the last character taken ends a "#" character code: #13, #$0D.
  bool InCharCode() const {
    size_t i = 0;
    while (IsWordChar(Before(i))) ++i;
    if (IsOneOf(Before(i), "$%&")) ++i;
    return i > 0 && Before(i) == Char('#');
  }

  // Whether the last character taken and x, with white space between them on one side only,
  // would read as other tokens without it. Worked out from the source looking back, only where
  // white space differs.
  bool Joins(Char x, Char next) const {
    const Char p = Before(0);
    if (!MayJoin(p, x)) return false;
    if (IsWordChar(p) && IsWordChar(x)) return true;
    if (IsPair(p, x)) return true;
    if ((p == Char('(') && x == Char('*')) || (p == Char('*') && x == Char(')')) || (p == Char('/') && x == Char('/')))
      return true;
    if ((x == Char('\'') || x == Char('#')) && (p == Char('\'') || InCharCode())) return true;
    if (p == Char('#') && (IsWordChar(x) || IsOneOf(x, "$%&"))) return true;
    if (IsOneOf(p, "$%&") && IsWordChar(x)) return true;
    if (IsDigit(p) && x == Char('.') && IsDigit(next) && NumberEndsAt(0)) return true;
    if (p == Char('.') && IsDigit(x) && IsDigit(Before(1)) && NumberEndsAt(1)) return true;
    if ((p == Char('e') || p == Char('E')) && IsOneOf(x, "+-") && IsDigit(next) && NumberEndsAt(0)) return true;
    if (IsOneOf(p, "+-") && IsDigit(x) && (Before(1) == Char('e') || Before(1) == Char('E')) && NumberEndsAt(1))
      return true;
    return false;
  }

  bool Both(Char c) {
    if (a_.Peek() != c || b_.Peek() != c) return false;
    Taken(a_.Here());
    a_.Advance();
    b_.Advance();
    return true;
  }

  // Line ends inside a comment may differ: CR LF, CR and LF are one.
  bool LineEnd() {
    const bool endA = a_.Peek() == Char('\r') || a_.Peek() == Char('\n');
    const bool endB = b_.Peek() == Char('\r') || b_.Peek() == Char('\n');
    if (endA != endB) return false;
    if (!endA) return true;
    for (tStream<Char>* s : {&a_, &b_}) {
      const Char c = s->Peek();
      s->Advance();
      if (c == Char('\r') && s->Peek() == Char('\n')) s->Advance();
    }
    return true;
  }

  // Takes the characters of a comment that follow while both sides agree, up to a line end or
  // `stop`: the bulk of a comment, which Both would take one by one.
  void CommentRun(Char stop) {
    for (;;) {
      const size_t n = std::min(a_.Left(), b_.Left());
      if (n == 0) return;
      const Char* x = a_.Here();
      const Char* y = b_.Here();
      size_t i = 0;
      if constexpr (sizeof(Char) == 1)
        while (i + 8 <= n && SameCommentOf8(x + i, y + i, stop)) i += 8;
      while (i < n && x[i] == y[i] && x[i] != stop && x[i] != Char('\r') && x[i] != Char('\n')) ++i;
      if (i > 0) Taken(x + i - 1);
      a_.Skip(i);
      b_.Skip(i);
      if (i < n) return;
    }
  }

  bool Comment(Char close1, Char close2) {
    const Char open = a_.Peek();
    if (!Both(open)) return false;
    if (close2 != Char(0) && !Both(Char('*'))) return false;
    for (;;) {
      CommentRun(close1);
      if (a_.AtEnd() || b_.AtEnd()) return a_.AtEnd() && b_.AtEnd();
      const Char c = a_.Peek();
      if (c == Char('\r') || c == Char('\n')) {
        if (!LineEnd()) return false;
        continue;
      }
      if (!Both(c)) return false;
      if (c == close1 && (close2 == Char(0) || a_.Peek() == close2)) {
        if (close2 != Char(0) && !Both(close2)) return false;
        break;
      }
    }
    return true;
  }

  bool LineComment() {
    CommentRun(Char('\n'));
    while (!a_.AtEnd() && a_.Peek() != Char('\r') && a_.Peek() != Char('\n'))
      if (!Both(a_.Peek())) return false;
    if (!b_.AtEnd() && b_.Peek() != Char('\r') && b_.Peek() != Char('\n')) return false;
    last_ = nullptr;  // a line end follows
    return true;
  }

  bool Quoted() {
    if (!Both(Char('\''))) return false;
    for (;;) {
      const Char c = a_.Peek();
      if (a_.AtEnd() || c == Char('\r') || c == Char('\n')) break;
      if (!Both(c)) return false;
      if (c == Char('\'')) {
        if (a_.Peek() != Char('\'')) break;
        if (!Both(Char('\''))) return false;
      }
    }
    return true;
  }

  tStream<Char> a_;
  tStream<Char> b_;
  const Char* last_ = nullptr;  // the last character taken from the source, when known
  const Char* lastPiece_ = nullptr;  // the start of its piece
};

template <typename Char>
std::optional<tProgramChange> Check(const tTextPieces<Char>& source, const tTextPieces<Char>& result, bool utf8) {
  if (tSideBySide<Char>(source, result).Same()) return std::nullopt;
  // The walk is stricter than it need be in a few corners; the tokens decide.
  return Compare(source, result, utf8);
}

}  // namespace

std::optional<tProgramChange> FindProgramChange(const tTextPieces<char>& source, const tTextPieces<char>& result,
                                                bool utf8) {
  return Check(source, result, utf8);
}

std::optional<tProgramChange> FindProgramChange(const tTextPieces<char16_t>& source,
                                                const tTextPieces<char16_t>& result) {
  return Check(source, result, false);
}
