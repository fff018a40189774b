// The writer: rebuilds text lines from a token list. Layout markers take effect here: the indent
// is put before the first text token of every line, and a tab stop moves the next text token
// to its column, and an alignment sets the indent to a column of the line being written until it
// ends. White space at a line start is dropped (and, when the layout options ask, before a line
// end too); everything else is written as held.
#include <deque>
#include <functional>
#include <vector>

#include "platform/TextFile.h"
#include "tokenizer/SplitStore.h"
#include "tokenizer/UnitSplitString.h"

namespace {

using tLineTarget = tSplitList::tLineTarget;

// Lines handed to a caller's function as they are made.
class tForward final : public tLineTarget {
 public:
  explicit tForward(const std::function<void(StringView)>& output) : output_(output) {}
  void Add(StringView line) override { output_(line); }

 private:
  const std::function<void(StringView)>& output_;
};

// Lines kept in a list. Into a separate list they are simply added; over the very list
// the tokens were split from, each source line is released once the writer has passed every
// token that views it, and a written line takes the place of a released one, so the text is
// never held twice.
class tLineSink final : public tLineTarget {
 public:
  /// Writes into `output` as a separate list, or over it when `source` is true.
  tLineSink(StringList& output, bool source, size_t expectedLines) : output_(output), inPlace_(source) {
    if (!inPlace_) separate_.reserve(expectedLines);
  }

  void Add(StringView line) override {
    if (!inPlace_) {
      separate_.emplace_back(line);
      return;
    }
    waiting_.emplace_back(line);
    Place();
  }

  /// The writer has reached a token viewing `at`: the source lines before its line are done.
  void Reached(const char16_t* at) override {
    if (!inPlace_ || lost_) return;
    size_t k = released_;
    while (k < output_.size() && !Contains(output_[k], at)) ++k;
    if (k == output_.size()) {  // not a view of these lines after all: release nothing more
      lost_ = true;
      return;
    }
    for (; released_ < k; ++released_) String().swap(output_[released_]);
    Place();
  }

  /// Every token has been written: nothing views the source any more.
  void Finish() {
    if (!inPlace_) {
      output_.swap(separate_);
      return;
    }
    released_ = output_.size();
    Place();
    output_.resize(placed_);
    for (String& line : waiting_) output_.push_back(std::move(line));
    waiting_.clear();
  }

 private:
  void Place() {
    while (!waiting_.empty() && placed_ < released_) {
      output_[placed_++] = std::move(waiting_.front());
      waiting_.pop_front();
    }
  }

  static bool Contains(const String& line, const char16_t* at) {
    return !line.empty() && std::less_equal<const char16_t*>()(line.data(), at) &&
           std::less<const char16_t*>()(at, line.data() + line.size());
  }

  StringList& output_;
  const bool inPlace_;
  StringList separate_;
  std::deque<String> waiting_;  // written lines whose place still holds a source line in use
  size_t released_ = 0;         // source lines [0, released_) are no longer viewed
  size_t placed_ = 0;           // written lines [0, placed_) are in their place
  bool lost_ = false;
};

// The line a writer builds, handed to a line target when it ends.
class tWideLine {
 public:
  explicit tWideLine(tLineTarget& out) : out_(out) { line_.reserve(256); }
  size_t LineSize() const { return line_.size(); }
  void Append(StringView text) { line_.append(text); }
  void AppendSpaces(size_t count) { line_.append(count, u' '); }
  void CutLine(size_t size) { line_.resize(size); }
  void EndLine() {
    out_.Add(line_);
    line_.clear();
  }

 private:
  tLineTarget& out_;
  String line_;
};

}  // namespace

// Writes tokens into a line of type Line: tWideLine, or a textfile::LineEncoder that encodes the
// characters as they come.
template <class Line>
class tSplitList::tWriter {
 public:
  tWriter(const tSplitList& list, Line& line)
      : list_(list), line_(line), trimEnds_(list.LayoutOptions().NoTrailingBlanks) {}

  void Write(const tExpression& t) {
    switch (t.TokenClass()) {
      case tTokenClass::tNewLine: EndLine(); return;
      case tTokenClass::tWhiteSpace:
        if (!lineStart_) Append(list_.Text(t));
        return;
      case tTokenClass::tSetIndent: indent_ = t.Value(); return;
      case tTokenClass::tSetNewIndent: indent_ = t.Value() + static_cast<int64_t>(line_.LineSize()); return;
      case tTokenClass::tTabStop: TabStop(t.Value()); return;
      case tTokenClass::tAlign: Align(t.Value()); return;
      case tTokenClass::tSpecial: return;
      default: WriteText(t); return;
    }
  }

  /// The line still being built when the list does not end with a line end.
  void Finish(bool tokensSinceLineEnd) {
    if (tokensSinceLineEnd) EndLine();
  }

 private:
  // An alignment keeps the indent it replaces, to give it back at its end: alignments nest, and an
  // inner one that has ended leaves the outer one's column.
  void Align(int32_t v) {
    if (v != kAlignEnd) {
      aligns_.push_back(indent_);
      indent_ = v + static_cast<int64_t>(line_.LineSize());
    } else if (!aligns_.empty()) {
      indent_ = aligns_.back();
      aligns_.pop_back();
    }
  }

  void TabStop(int32_t v) {
    if (v == -1) {
      tab_ = 0;
      if (blank_) line_.CutLine(0);
    } else if (v < -1) {
      tab_ = blank_ ? -1 : -static_cast<int64_t>(v) * 8;
    } else {
      tab_ = static_cast<int64_t>(v) * 8;
    }
  }

  void WriteText(const tExpression& t) {
    if (tab_ > 0) {
      // A line already at or past the column gets at least one space, up to the next multiple
      // of 8, so two tokens never run together.
      const auto length = static_cast<int64_t>(line_.LineSize());
      Pad(length < tab_ ? tab_ - length : 8 - length % 8);
      tab_ = -1;
      lineStart_ = false;
    } else if (lineStart_) {
      if (tab_ == -1)
        Pad(indent_);
      else
        tab_ = -1;
      lineStart_ = false;
    }
    if (!IsMultiLineCommentClass(t.TokenClass())) {
      Append(list_.Text(t));
      textEnd_ = line_.LineSize();
      return;
    }
    // Continuation lines of a comment are written exactly as read.
    Append(list_.Text(t));
    const std::span<const StringView> lines = list_.CommentLines(t);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        textEnd_ = line_.LineSize();
        EmitLine();
      }
      Append(lines[i]);
    }
    Append(list_.Closer(t));
    textEnd_ = line_.LineSize();
  }

  void Pad(int64_t spaces) {
    if (spaces <= 0) return;
    line_.AppendSpaces(static_cast<size_t>(spaces));
  }

  void Append(StringView text) {
    if (blank_)
      for (char16_t c : text)
        if (c > u' ') {
          blank_ = false;
          break;
        }
    line_.Append(text);
  }

  void EmitLine() {
    if (trimEnds_ && line_.LineSize() > textEnd_) line_.CutLine(textEnd_);
    textEnd_ = 0;
    line_.EndLine();
    blank_ = true;
  }

  void EndLine() {
    EmitLine();
    lineStart_ = true;
  }

  const tSplitList& list_;
  Line& line_;
  bool lineStart_ = true;
  bool blank_ = true;    // the line holds nothing above a space
  int64_t indent_ = 0;
  int64_t tab_ = -1;     // -1 none pending; 0 no indent at the next line start; else a column
  const bool trimEnds_;  // white space after the last text of a line is not written
  size_t textEnd_ = 0;   // the line's length up to the end of its last text
  std::vector<int64_t> aligns_;  // the indents the open alignments replaced, the last one last
};

void tSplitList::WriteLines(StringList& output) {
  const GapBuffer<tExpression>& tokens = tokens_;
  const size_t count = tokens.size();
  const bool inPlace = &output == source_ && !mixedInput_;
  size_t lineCount = 1;
  for (size_t i = 0; i < count && !inPlace; ++i) {
    const tExpression& t = tokens[i];
    if (IsNewLineClass(t.TokenClass())) ++lineCount;
    if (IsMultiLineCommentClass(t.TokenClass())) lineCount += store_->comments[t.CommentIndex()].lineCount;
  }
  tLineSink sink(output, inPlace, lineCount);
  WriteTo(sink, inPlace, false);
  sink.Finish();
}

void tSplitList::WriteLines(const std::function<void(StringView line)>& output, bool releaseTokens) {
  tForward forward(output);
  WriteTo(forward, false, releaseTokens);
}

void tSplitList::WriteTo(tLineTarget& out, bool reportSource, bool releaseTokens) {
  tWideLine line(out);
  tWriter<tWideLine> writer(*this, line);
  size_t next = 0;
  bool tokensSinceLineEnd = false;
  WriteRange(writer, &out, next, Count(), tokensSinceLineEnd, reportSource, releaseTokens);
  writer.Finish(tokensSinceLineEnd);
}

template <class Writer>
void tSplitList::WriteRange(Writer& writer, tLineTarget* out, size_t& next, size_t end, bool& tokensSinceLineEnd,
                            bool reportSource, bool releaseTokens) {
  const GapBuffer<tExpression>& tokens = tokens_;
  constexpr size_t kReleaseStep = size_t(1) << 16;
  for (; next < end; ++next) {
    if (releaseTokens && next % kReleaseStep == 0 && next > 0) tokens_.discard_before(next);
    const tExpression& t = tokens[next];
    if (reportSource && t.fromSource_ && t.length_ > 0 && !IsMultiLineCommentClass(t.TokenClass()))
      out->Reached(Text(t).data());
    writer.Write(t);
    tokensSinceLineEnd = !IsNewLineClass(t.TokenClass());
  }
}

// The lines written while a walk still changes the list: the writer and where it stands.
struct tSplitList::tLineStream {
  virtual ~tLineStream() = default;
  /// Writes the tokens from `next` up to `end`.
  virtual void WriteUpTo(tSplitList& list, size_t end, bool releaseTokens) = 0;
  virtual void Finish() = 0;
  size_t next = 0;  // the tokens before it are written
  bool tokensSinceLineEnd = false;
};

namespace {
// What a line stream writes into: a function's lines, or an encoder it is given.
struct tForwardedLines {
  explicit tForwardedLines(const std::function<void(StringView line)>& output) : forward(output), line(forward) {}
  tWideLine& Get() { return line; }
  tForward forward;
  tWideLine line;
};
struct tEncodedLines {
  explicit tEncodedLines(textfile::LineEncoder& encoder) : encoder(encoder) {}
  textfile::LineEncoder& Get() { return encoder; }
  textfile::LineEncoder& encoder;
};
}  // namespace

template <class Lines, class Line>
struct tSplitList::tLineStreamOf final : tSplitList::tLineStream {
  template <class Output>
  tLineStreamOf(const tSplitList& list, Output& output) : lines(output), writer(list, lines.Get()) {}
  void WriteUpTo(tSplitList& list, size_t end, bool releaseTokens) override {
    list.WriteRange(writer, nullptr, next, end, tokensSinceLineEnd, false, releaseTokens);
  }
  void Finish() override { writer.Finish(tokensSinceLineEnd); }
  Lines lines;
  tWriter<Line> writer;
};

void tSplitList::tLineStreamEnd::operator()(tLineStream* stream) const { delete stream; }

void tSplitList::StartWriting(const std::function<void(StringView line)>& output) {
  stream_.reset(new tLineStreamOf<tForwardedLines, tWideLine>(*this, output));
}

void tSplitList::StartWriting(textfile::LineEncoder& output) {
  stream_.reset(new tLineStreamOf<tEncodedLines, textfile::LineEncoder>(*this, output));
}

namespace {
// What a walk at a token still reads or changes reaches back no further than the text tokens
// just before it: the layout operations look back past white space, line ends, markers and
// comments to the previous text token, and MaySeparate reads the texts of two tokens before
// that one; the neighbour conditions see the previous text token. Insertions and removals
// stay after the previous text token. Eight is a margin over the three that are read.
constexpr int kTextTokensBehind = 8;

constexpr bool IsTextType(tExpressionType type) {
  return (type >= et_Quoted_String && type <= et_Maths_Symbol) || type == et_Other;
}
}  // namespace

void tSplitList::WriteFinal(size_t p) {
  tLineStream& s = *stream_;
  size_t bound = p < Count() ? p : Count();
  for (int seen = 0; seen < kTextTokensBehind;) {
    if (bound <= s.next) return;
    --bound;
    if (IsTextType(Expression(bound).ExpressionType())) ++seen;
  }
  const size_t from = s.next;
  s.WriteUpTo(*this, bound, false);
  // The written tokens read as empty tokens of no type from now on, whether their memory goes
  // back or not: a walk that reached back this far would not go unnoticed on a small text.
  for (size_t i = from; i < bound; ++i) tokens_[i] = tExpression();
  tokens_.discard_before(s.next);
}

void tSplitList::FinishWriting() {
  tLineStream& s = *stream_;
  s.WriteUpTo(*this, Count(), true);
  s.Finish();
  stream_.reset();
}
