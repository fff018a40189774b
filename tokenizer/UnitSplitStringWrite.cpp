// The writer: rebuilds text lines from a token list. Layout markers take effect here: the indent
// is put before the first text token of every line, and a tab stop moves the next text token
// to its column. White space at a line start is dropped; everything else is written as held.
#include <functional>

#include "tokenizer/SplitStore.h"
#include "tokenizer/UnitSplitString.h"

namespace {

// Releases the source lines that no token still to be written views, when the output is the
// very list the tokens were split from; so a text is not held twice while it is written.
class tSourceRelease {
 public:
  explicit tSourceRelease(StringList* lines) : lines_(lines) {}

  /// The writer has reached a token viewing `at`: the lines before its line are done.
  void Reached(const char16_t* at) {
    if (!lines_) return;
    size_t k = next_;
    while (k < lines_->size() && !Contains((*lines_)[k], at)) ++k;
    if (k == lines_->size()) {  // not a view of these lines after all: keep everything
      lines_ = nullptr;
      return;
    }
    for (; next_ < k; ++next_) String().swap((*lines_)[next_]);
  }

 private:
  static bool Contains(const String& line, const char16_t* at) {
    const std::less_equal<const char16_t*> le;
    return !line.empty() && le(line.data(), at) && std::less<const char16_t*>()(at, line.data() + line.size());
  }

  StringList* lines_;
  size_t next_ = 0;
};

}  // namespace

class tSplitList::tWriter {
 public:
  tWriter(const tSplitList& list, StringList& out) : list_(list), out_(out) { line_.reserve(256); }

  void Write(const tExpression& t) {
    switch (t.TokenClass()) {
      case tTokenClass::tNewLine: EndLine(); return;
      case tTokenClass::tWhiteSpace:
        if (!lineStart_) Append(t.Text());
        return;
      case tTokenClass::tSetIndent: indent_ = t.Value(); return;
      case tTokenClass::tSetNewIndent: indent_ = t.Value() + static_cast<int64_t>(line_.size()); return;
      case tTokenClass::tTabStop: TabStop(t.Value()); return;
      case tTokenClass::tSpecial: return;
      default: WriteText(t); return;
    }
  }

  /// The line still being built when the list does not end with a line end.
  void Finish(bool tokensSinceLineEnd) {
    if (tokensSinceLineEnd) EndLine();
  }

 private:
  void TabStop(int32_t v) {
    if (v == -1) {
      tab_ = 0;
      if (blank_) line_.clear();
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
      const auto length = static_cast<int64_t>(line_.size());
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
      Append(t.Text());
      return;
    }
    // Continuation lines of a comment are written exactly as read.
    Append(t.Text());
    const std::span<const StringView> lines = list_.CommentLines(t);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) EmitLine();
      Append(lines[i]);
    }
    Append(list_.Closer(t));
  }

  void Pad(int64_t spaces) {
    if (spaces <= 0) return;
    line_.append(static_cast<size_t>(spaces), u' ');
  }

  void Append(StringView text) {
    if (blank_)
      for (char16_t c : text)
        if (c > u' ') {
          blank_ = false;
          break;
        }
    line_.append(text);
  }

  void EmitLine() {
    out_.emplace_back(line_);
    line_.clear();
    blank_ = true;
  }

  void EndLine() {
    EmitLine();
    lineStart_ = true;
  }

  const tSplitList& list_;
  StringList& out_;
  String line_;
  bool lineStart_ = true;
  bool blank_ = true;    // the line holds nothing above a space
  int64_t indent_ = 0;
  int64_t tab_ = -1;     // -1 none pending; 0 no indent at the next line start; else a column
};

void tSplitList::WriteLines(StringList& output) {
  const GapBuffer<tExpression>& tokens = store_->tokens;
  const size_t count = tokens.size();
  size_t lineCount = 1;
  for (size_t i = 0; i < count; ++i) {
    const tExpression& t = tokens[i];
    if (IsNewLineClass(t.class_)) ++lineCount;
    if (IsMultiLineCommentClass(t.class_)) lineCount += store_->comments[t.comment_].lineCount;
  }
  StringList result;
  result.reserve(lineCount);

  tSourceRelease release(&output == source_ && !mixedInput_ ? &output : nullptr);
  tWriter writer(*this, result);
  bool tokensSinceLineEnd = false;
  for (size_t i = 0; i < count; ++i) {
    const tExpression& t = tokens[i];
    if (t.fromSource_ && t.length_ > 0 && !IsMultiLineCommentClass(t.class_)) release.Reached(t.text_);
    writer.Write(t);
    tokensSinceLineEnd = !IsNewLineClass(t.class_);
  }
  writer.Finish(tokensSinceLineEnd);
  output.swap(result);
}
