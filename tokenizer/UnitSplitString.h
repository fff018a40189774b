// UnitSplitString: a Pascal source text as one flat list of tokens. The splitter cuts lines into
// tokens (tSplitList::LoadLines), the rules edit the list around the token they work on through
// the ten layout operations, and the writer rebuilds text lines from it (WriteLines).
//
// A token is an 8-byte value, never a heap object: its class, its type, and a reference to its
// text that its list turns into a view (tSplitList::Text, GetText). Who owns the characters:
//   - scanned tokens show the text or lines they were split from: the caller keeps those alive
//     and unchanged for as long as the list lives (WriteLines into that same list is the one
//     allowed change, and it ends the list's use: see WriteLines);
//   - texts a run makes (inserted spaces, a changed capitalisation) live in an arena of the list;
//   - a multi-line comment keeps its body lines and closer in a side table of the list, so the
//     list answers for it: GetText, IsComplete, CommentLines, Closer.
// A copy of a token stays readable through its list for as long as the list lives, whatever the
// list does meanwhile, and so do the views the list gave; so a rule driver keeps the matched
// token by value.
//
// One run, in order:
//   tSplitList list;
//   list.LoadLines(lines);                 // `lines` outlives `list`
//   for (size_t i = 0; i < list.Count(); ++i) {
//     list.Capitalise(i);
//     const tExpression token = list.Expression(i);  // list.GetText(token); layout operations at i
//   }
//   list.WriteLines(lines);                // then `list` is only destroyed
// Positions inside a line are 0-based here; token indexes are 0-based.
// Implemented in UnitSplitString.cpp (tokens, storage, reading, editing), UnitSplitStringScan.cpp
// (splitter), UnitSplitStringComment.cpp (multi-line comments, pragmas), UnitSplitStringLayout.cpp
// and UnitSplitStringLineEnds.cpp (layout operations) and UnitSplitStringWrite.cpp (writer),
// sharing SplitStore.h and LayoutGuards.h.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/Strings.h"
#include "tokenizer/GapBuffer.h"
#include "tokenizer/TextArena.h"

/// The kind of a token, as rules name it. One byte; the values are fixed (rule files store them).
enum tExpressionType : uint8_t {
  et_None = 0,               ///< layout markers and white space inserted by a layout operation
  et_NewLine = 1,            ///< a source line end, or one inserted by a layout operation
  et_Whitespace = 2,         ///< white space scanned from the source
  et_Quoted_String = 3,
  et_Open_Bracket = 4,       ///< "(" or "["
  et_Close_Bracket = 5,      ///< ")" or "]"
  et_Name_Or_Label = 6,      ///< words and numbers
  et_Maths_Symbol = 7,
  et_Line_Comment = 8,       ///< "//" or "|||" to the end of the line
  et_Multiline_Comment = 9,  ///< "{ }" or "(* *)"
  et_Pragma = 10,            ///< a comment whose opener is followed by "$"
  et_Beautifier_Pragma = 11, ///< a comment opened by "{#" or "(*#" that starts with a keyword
  et_Other = 12,             ///< any other single character
};
inline constexpr int kExpressionTypeCount = 13;
/// The values a token's four-bit type field can hold: the size of a table indexed by token type,
/// larger than kExpressionTypeCount so that any type a rule file names still has its slot.
inline constexpr int kExpressionTypeSlots = 16;

/// The identifiers of the token types, indexed by value: the one table that readers, writers
/// and lists of type names use.
inline constexpr const char16_t* kExpressionTypeNames[kExpressionTypeCount] = {
    u"et_None",          u"et_NewLine",      u"et_Whitespace",        u"et_Quoted_String",
    u"et_Open_Bracket",  u"et_Close_Bracket", u"et_Name_Or_Label",    u"et_Maths_Symbol",
    u"et_Line_Comment",  u"et_Multiline_Comment", u"et_Pragma",       u"et_Beautifier_Pragma",
    u"et_Other"};

/// The token classes. A class decides how a token scans, writes and reacts to the layout
/// operations; the type decides which rules see it. Derived classes are listed after their
/// parent: tOpenBracket and tCloseBracket are tOther, the three markers are tSpecial.
enum class tTokenClass : uint8_t {
  tExpression,        ///< a token made from a plain text
  tQuotedString,
  tWhiteSpace,        ///< scanned white space, or spaces inserted by a layout operation
  tNewLine,
  tNameOrLabel,
  tOther,
  tOpenBracket,
  tCloseBracket,
  tMathsSymbol,
  tLineComment,
  tMultiLineComment,
  tSpecial,           ///< a layout marker carrying a value
  tSetIndent,         ///< value: the absolute indent in columns
  tSetNewIndent,      ///< value: an indent relative to the column where the marker is met
  tTabStop,           ///< value: a tab stop code (see WriteLines)
  tAlign,             ///< value: an alignment's offset from the column where the marker is met,
                      ///< or kAlignEnd: the end of the alignment begun last
};
inline constexpr int kTokenClassCount = 16;
inline constexpr const char* kTokenClassNames[kTokenClassCount] = {
    "tExpression",  "tQuotedString", "tWhiteSpace",   "tNewLine",     "tNameOrLabel",
    "tOther",       "tOpenBracket",  "tCloseBracket", "tMathsSymbol", "tLineComment",
    "tMultiLineComment", "tSpecial", "tSetIndent",    "tSetNewIndent", "tTabStop", "tAlign"};
/// The value of a tAlign marker that ends an alignment.
inline constexpr int32_t kAlignEnd = INT32_MIN;

constexpr bool IsWhiteSpaceClass(tTokenClass c) { return c == tTokenClass::tWhiteSpace; }
constexpr bool IsNewLineClass(tTokenClass c) { return c == tTokenClass::tNewLine; }
constexpr bool IsOtherClass(tTokenClass c) {
  return c == tTokenClass::tOther || c == tTokenClass::tOpenBracket || c == tTokenClass::tCloseBracket;
}
constexpr bool IsMultiLineCommentClass(tTokenClass c) { return c == tTokenClass::tMultiLineComment; }
/// The layout markers: tSpecial and its four kinds.
constexpr bool IsSpecialClass(tTokenClass c) {
  return c >= tTokenClass::tSpecial && c <= tTokenClass::tAlign;
}

/// One token: a value of 8 bytes, cheap to copy. Its text is read through the list it belongs to.
class tExpression {
 public:
  tExpression() = default;

  /// tNewLine.CreatePlain: a line end with type et_NewLine and no text.
  static tExpression NewLine();
  /// A layout marker: class tSpecial, tSetIndent, tSetNewIndent, tTabStop or tAlign; type et_None.
  static tExpression Special(tTokenClass cls, int32_t value);

  tExpressionType ExpressionType() const { return static_cast<tExpressionType>(type_); }
  tTokenClass TokenClass() const { return static_cast<tTokenClass>(class_); }
  /// A marker's value; 0 for every other token.
  int32_t Value() const { return IsSpecialClass(TokenClass()) ? static_cast<int32_t>(ref_) : 0; }

  /// The longest text a token holds itself; a longer one is kept in a record of its list.
  static constexpr uint32_t kMaxPlainText = (1u << 23) - 2;

 private:
  friend class tSplitList;
  static constexpr uint32_t kLongText = kMaxPlainText + 1;  // length field: text in a record

  static tExpression Comment(tExpressionType type, uint32_t index, bool parenOpener);
  uint32_t CommentIndex() const { return ref_; }

  uint32_t ref_ = 0;            // the text's first character in the list's arena (TextArena), or
                                // its record's index; a marker's value; a comment's index in the
                                // list's side table
  uint32_t length_ : 23 = 0;    // text length; a comment's opener length (1 or 2)
  uint32_t fromSource_ : 1 = 0; // the text views a line given to LoadLines
  uint32_t type_ : 4 = et_None;
  uint32_t class_ : 4 = 0;
};
static_assert(sizeof(tExpression) == 8, "a token must stay an 8-byte value");

/// The comment that a line left open and the next line continues; none at the start of a text.
class tWordList;
namespace textfile {
class LineEncoder;
}

class tPendingComment {
 public:
  bool IsNone() const { return index_ == kNone; }
  void Clear() { index_ = kNone; }

 private:
  friend class tSplitList;
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t index_ = kNone;
};

/// The ordered token list of one text; it owns its side tables and arena. Indexes run from 0.
/// Inserting or replacing near the last place edited is cheap (the tokens sit in a gap buffer).
class tSplitList {
 public:
  tSplitList();
  ~tSplitList();
  tSplitList(const tSplitList&) = delete;
  tSplitList& operator=(const tSplitList&) = delete;

  /// The capitalisation list that names and beautifier pragmas use; none by default, and then
  /// names keep their text and pragmas do nothing. Set it before splitting; the list is not
  /// owned and must outlive the token list's use.
  void SetWordList(tWordList* words) { words_ = words; }

  // --- Splitting -------------------------------------------------------------------------
  /// Splits every line, in order, appending to the list. The lines must outlive the list.
  void LoadLines(const StringList& lines);
  /// Splits a whole text: CR LF, a lone CR and a lone LF end lines, and a last line without an
  /// end is still a line (as textfile::SplitLines cuts it). The text must outlive the list.
  void LoadText(StringView text);
  /// Appends the tokens of one line; `pending` carries a comment left open from line to line.
  /// The line must outlive the list.
  void SplitLine(StringView line, tPendingComment& pending);

  // --- Reading ---------------------------------------------------------------------------
  size_t Count() const { return tokens_.size(); }
  /// The token at an index; the reference is valid until the list changes.
  const tExpression& Expression(size_t index) const { return tokens_[index]; }
  /// The characters of a token of this list as they are written: for a multi-line comment its
  /// opener ("{" or "(*"); empty for line ends and markers.
  StringView Text(const tExpression& token) const;
  /// The text that rules are matched against: Text(), except for a multi-line comment, whose
  /// first body line counts (without the "$" of a pragma).
  StringView GetText(const tExpression& token) const;
  /// False only for a multi-line comment whose closer has not been met yet.
  bool IsComplete(const tExpression& token) const;
  /// A multi-line comment's body, one entry per source line it spans; empty for other tokens.
  std::span<const StringView> CommentLines(const tExpression& token) const;
  /// A multi-line comment's closing delimiter, empty while it is open or for other tokens.
  StringView Closer(const tExpression& token) const;

  // --- Changing --------------------------------------------------------------------------
  /// A token of the given class and type showing a copy of `text` that the list keeps, to be
  /// added to this list (inserted white space has class tWhiteSpace and type et_None).
  tExpression Make(tTokenClass cls, tExpressionType type, StringView text);
  /// Gives a name its capitalisation from the word list; other tokens stay as they are.
  void Capitalise(size_t index);
  /// How SetCase writes a name.
  enum class tCase : uint8_t { List, Written, Upper, Lower };
  /// Writes a name as the word list has it (unchanged when the list does not know it; the list
  /// learns nothing), as `written`, or with the letters A to Z in upper or lower case. Answers
  /// false, changing nothing, for a token that is no name.
  bool SetCase(size_t index, tCase how, StringView written);
  /// Replaces the text of the token at index (copied into the list).
  void SetText(size_t index, StringView text);
  void Add(const tExpression& token);
  void Insert(size_t index, const tExpression& token);
  void Replace(size_t index, const tExpression& token);

  // --- Layout operations -----------------------------------------------------------------
  // Each works at the position P of the token a rule matched. The "before" forms advance P when
  // they insert in front of it, so P still names the same token. A count or value whose size
  // is above kLayoutLimit raises TalvexError, before anything is changed.
  static constexpr int32_t kLayoutLimit = 65536;
  /// Sets the white space just before P to N spaces, or inserts N spaces there. White space
  /// that keeps apart two tokens which side by side would read as other tokens (one word, a
  /// comment opener, a two-character symbol) keeps one space.
  void SpaceBefore(size_t& p, int32_t n);
  /// Sets the white space just after P to N spaces, or inserts N spaces there (not after the
  /// last token); the same single space stays between tokens that would read as others.
  /// Neither inserts spaces into what a compiler reads as one symbol though the splitter gives
  /// two tokens ("+=", "..", ".)" and the like).
  void SpaceAfter(size_t p, int32_t n);
  /// Makes N line ends stand before the token, counting back past white space, comments and
  /// markers to the previous text token.
  void LineBefore(size_t& p, int32_t n);
  /// Makes N line ends follow the token before the next text token; white space just before
  /// that token becomes the line end.
  void LineAfter(size_t p, int32_t n);
  void IndentBefore(size_t& p, int32_t value);
  void IndentAfter(size_t p, int32_t value);
  void NewIndentBefore(size_t& p, int32_t value);
  void NewIndentAfter(size_t p, int32_t value);
  void TabStopBefore(size_t& p, int32_t value);
  void TabStopAfter(size_t p, int32_t value);
  /// Begins an alignment after P: the lines that follow start at the column after the token
  /// plus `offset`, until the matching AlignEndBefore. Alignments nest.
  void AlignAfter(size_t p, int32_t offset);
  /// Ends the alignment begun last, before P: a line that P starts goes back with it.
  void AlignEndBefore(size_t& p);
  /// Removes the line ends and white space between the previous text token and P, keeping
  /// comments and markers, and leaves N spaces before P (at least one beside a comment, and one
  /// where the two texts would read as other tokens). Does nothing when a line comment stands
  /// between them, when there is no previous text token, or when the two may not be separated
  /// by white space at all.
  void JoinBefore(size_t& p, int32_t n);
  /// On a line end at P: removes the line ends of blank lines that follow beyond the first N.
  void MaxBlankLines(size_t p, int32_t n);
  /// LineBefore, except that comments trailing the previous text token on its line stay there:
  /// the line ends are counted and made after them.
  void BreakBefore(size_t& p, int32_t n);
  /// Where a marker for P goes to stand in front of the comments on lines of their own that
  /// lead up to P (not in front of one that trails the previous text token): the first such
  /// comment's index, or P when there is none.
  size_t LeadingCommentsStart(size_t p) const;

  /// How the layout operations and the writer treat white space.
  struct tLayoutOptions {
    /// SpaceBefore and SpaceAfter find the white space beside the token past markers.
    bool SpaceLooksPastMarkers = false;
    /// The writer drops white space before a line end (the text of comments stays as read).
    bool NoTrailingBlanks = false;
  };
  void SetLayoutOptions(const tLayoutOptions& options) { options_ = options; }
  const tLayoutOptions& LayoutOptions() const { return options_; }

  // --- Writing ---------------------------------------------------------------------------
  /// Rebuilds the text lines into `output` (replacing its content), with indentation and tab
  /// columns from the markers and white space dropped at line starts.
  /// `output` may be the list that LoadLines read: the source lines are then released as the
  /// writer passes them, so the text is not held twice; the token list must afterwards only be
  /// destroyed. When writing fails, `output` keeps its old content unless it was that list.
  void WriteLines(StringList& output);
  /// The same lines, handed to `output` one at a time as they are made; each view is valid only
  /// during the call. With `releaseTokens` the memory of written tokens is given back as the
  /// writer passes them, so the list must afterwards only be destroyed.
  void WriteLines(const std::function<void(StringView line)>& output, bool releaseTokens = false);

  /// Writing while a walk over the list still changes it, for a large list: StartWriting before
  /// the walk, WriteFinal(p) as often as the walk likes before it works at token p, and
  /// FinishWriting after it. The lines are handed to `output` one at a time (as WriteLines with
  /// `releaseTokens` does), those made of tokens that the walk can no longer read or change
  /// already while it runs, and the memory of written tokens is given back. A walk at p reads
  /// and changes only what the rules and the layout operations do: nothing before the previous
  /// text tokens. After FinishWriting the list must only be destroyed.
  void StartWriting(const std::function<void(StringView line)>& output);
  /// The same with the lines built straight in `output`, which must outlive the writing.
  void StartWriting(textfile::LineEncoder& output);
  void WriteFinal(size_t p);
  void FinishWriting();

  /// Where written lines go (the two WriteLines forms).
  class tLineTarget {
   public:
    virtual ~tLineTarget() = default;
    virtual void Add(StringView line) = 0;
    /// The writer has reached a token viewing `at` in the source lines.
    virtual void Reached(const char16_t* at) { static_cast<void>(at); }
  };

 private:
  void WriteTo(tLineTarget& out, bool reportSource, bool releaseTokens);
  struct tComment;
  template <class Line>
  class tWriter;
  /// Writes the tokens from `next` up to `end`, moving `next` along; `out` hears of the source
  /// reached when `reportSource` is set.
  template <class Writer>
  void WriteRange(Writer& writer, tLineTarget* out, size_t& next, size_t end, bool& tokensSinceLineEnd,
                  bool reportSource, bool releaseTokens);
  struct tLineStream;
  template <class Lines, class Line>
  struct tLineStreamOf;
  struct tLineStreamEnd {
    void operator()(tLineStream* stream) const;
  };
  class tStore;

  /// A text the list shows: its first character's reference in the arena, and its view.
  struct tShownText {
    uint32_t ref = 0;
    StringView text;
  };
  /// Makes `token` show `text`; one longer than kMaxPlainText is kept as a record.
  void Show(tExpression& token, tShownText text);
  /// `line` starts at reference `ref` of the arena.
  void SplitSourceLine(StringView line, uint32_t ref, tPendingComment& pending, bool fromSource);
  void ScanComment(StringView line, size_t& p, tPendingComment& pending, bool fromSource);
  void Continue(tPendingComment& pending, StringView line, size_t& p);
  void AddCommentLine(uint32_t index, StringView text);
  void RunBeautifierPragma(uint32_t index);
  size_t CommentTokenIndex(uint32_t index) const;
  void InsertMarker(size_t index, tTokenClass cls, int32_t value);
  void SetStableText(size_t index, tShownText text);  // text that lives as long as the list
  void SetSpaces(size_t whiteSpace, int32_t n);
  void Remove(size_t index);
  /// LineBefore with `stopAt`, when it is not SIZE_MAX, counting as the previous text token.
  void LinesBefore(size_t& p, int32_t n, size_t stopAt);
  /// The white space beside P that SpaceBefore or SpaceAfter sets; SIZE_MAX when there is none.
  size_t WhiteSpaceBeside(size_t p, bool before) const;
  StringView WrittenNeighbour(size_t whiteSpace, bool before) const;
  bool MaySeparate(size_t a) const;
  tShownText Spaces(int32_t n);
  tShownText Intern(StringView text);
  tExpression WhiteSpace(int32_t n);  // inserted white space of n spaces

  /// Text() of a line end, a marker, a multi-line comment or a text kept as a record.
  StringView OtherText(const tExpression& token) const;
  /// GetText() of a multi-line comment.
  StringView CommentText(const tExpression& token) const;

  GapBuffer<tExpression> tokens_;
  TextArena arena_;  // names every text the tokens show
  std::unique_ptr<tStore> store_;
  tWordList* words_ = nullptr;
  const StringList* source_ = nullptr;  // the one list LoadLines read, while it is the only input
  bool mixedInput_ = false;             // SplitLine or a second LoadLines also added tokens
  tLayoutOptions options_;
  std::unique_ptr<tLineStream, tLineStreamEnd> stream_;  // while StartWriting's lines are made
};

inline StringView tSplitList::Text(const tExpression& token) const {
  // Most tokens show a text of their own: one look-up in the arena.
  if (token.length_ - 1u < tExpression::kMaxPlainText && !IsMultiLineCommentClass(token.TokenClass()))
    return {arena_.At(token.ref_), token.length_};
  return OtherText(token);
}

inline StringView tSplitList::GetText(const tExpression& token) const {
  return IsMultiLineCommentClass(token.TokenClass()) ? CommentText(token) : Text(token);
}
