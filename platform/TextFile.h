// Whole-file text reading and writing.
//
// Reading: a UTF-8 or UTF-16 (LE or BE) byte-order mark selects that encoding, otherwise the
// bytes are Windows-1252, in which every byte value round-trips (the five bytes the code page
// leaves undefined stand for U+0081, U+008D, U+008F, U+0090 and U+009D). Lines end at CR LF,
// a lone CR or a lone LF; a final line break adds no empty line.
//
// Writing: every line is followed by CR LF, in Windows-1252 without a byte-order mark; a text
// holding a character that Windows-1252 cannot represent is written as UTF-8 with a byte-order
// mark instead, so nothing is lost. The file is replaced as platform/FileReplace.h tells: the
// bytes go to a temporary file, are flushed to the disk, and take the target's owner, group and
// mode and then its place, so that no failure and no kill leaves a half-written file behind. A
// symbolic link is written through: the file it points at is replaced and the link stays.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Strings.h"

namespace textfile {

/// The largest file ReadLines reads: far beyond any rule file, list file or sample text.
inline constexpr size_t kMaxLinesFileBytes = size_t(64) << 20;

/// Reads a file into lines. Throws TalvexError naming the file when it cannot be read, when it
/// is no regular file (a FIFO, a device) and when it is larger than kMaxLinesFileBytes.
StringList ReadLines(const String& path);
/// Writes lines over a file, atomically. Throws TalvexError naming the file on failure.
void WriteLines(const String& path, const StringList& lines);

/// Whether bytes start with a UTF-8 byte-order mark. A source read from such a file is written
/// back as UTF-8 with the mark (EncodeLines with keepUtf8): turning it into Windows-1252 would
/// change what its string literals mean to a compiler that reads the mark.
bool HasUtf8Mark(std::string_view bytes);

/// The encoding steps on their own, for tests and for callers that hold the bytes.
String DecodeBytes(std::string_view bytes);
StringList SplitLines(StringView text);
/// DecodeBytes for a source about to be formatted, which must not change by being read: what
/// does not decode is refused rather than replaced by U+FFFD (invalid UTF-8 behind a UTF-8 mark;
/// a lone surrogate or an odd last byte in UTF-16), and so is a NUL character, which no source
/// text holds. Throws TalvexError "invalid UTF-8 at byte N (line L)", "invalid UTF-16 at byte N
/// (line L)" or "not a text file (a NUL byte at byte N)" ("a NUL character" in UTF-16); N counts
/// from 0 at the start of the file, mark included, as a hex dump shows it. Rule files and word
/// lists keep the lenient DecodeBytes: a stray byte there costs a word, not a source.
String DecodeSource(std::string_view bytes);
/// Whether DecodeSource reads the bytes as Windows-1252 (they have no byte-order mark). Such a
/// text is its bytes again through EncodeCp1252, so a caller may drop the bytes while it holds
/// the text.
bool IsCp1252Source(std::string_view bytes);
/// The Windows-1252 bytes of a text, one byte per character and no line end changed: the bytes
/// DecodeSource read it from. Throws TalvexError for a character the code page lacks.
std::string EncodeCp1252(StringView text);
/// The same, appended to `bytes` (on a throw, `bytes` holds part of them).
void AppendCp1252(StringView text, std::string& bytes);
/// DecodeBytes then SplitLines, without holding the whole decoded text beside the lines.
StringList DecodeLines(std::string_view bytes);
/// Windows-1252, or UTF-8 with a byte-order mark when keepUtf8 is set or a character needs it.
std::string EncodeLines(const StringList& lines, bool keepUtf8 = false);

/// Calls `add` with every line of a text (a view of it): CR LF, a lone CR and a lone LF each end
/// a line, and a last line without an end is still a line. Works on bytes and on characters.
template <typename View, typename Add>
void ForEachLine(View text, Add&& add) {
  const size_t n = text.size();
  size_t start = 0;
  size_t i = 0;
  while (i < n) {
    const auto c = text[i];
    if (c == '\r' || c == '\n') {
      add(text.substr(start, i - start));
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < n) add(text.substr(start));
}

/// The line end a text uses: the first one in it (CR LF, a lone CR or a lone LF), or LF for a
/// text without any. Works on bytes and on characters.
template <typename View>
std::string_view LineEndOf(View text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return "\n";
    if (text[i] == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
  }
  return "\n";
}

/// Encodes lines one at a time into the bytes EncodeLines gives for the same lines, so a writer
/// can hand over each line as it makes it instead of holding them all. The bytes come in pieces
/// of about a megabyte, each ending with a line end: a large text is never held twice while its
/// buffer grows. Every line is followed by the line end given (CR LF unless told otherwise).
///
/// A line may also be built piece by piece (Append, AppendSpaces, CutLine, then EndLine): in
/// Windows-1252 its characters go straight into the encoded bytes, not into a line of their own
/// first. Add(line) is Append(line) and EndLine().
class LineEncoder {
 public:
  explicit LineEncoder(bool keepUtf8 = false, std::string_view lineEnd = "\r\n");
  LineEncoder(const LineEncoder&) = delete;
  LineEncoder& operator=(const LineEncoder&) = delete;
  void Add(StringView line);

  /// The characters of the line being built so far (UTF-16 code units).
  size_t LineSize() const { return lineWide_ ? wide_.size() : static_cast<size_t>(at_ - line_); }
  void Append(StringView text);
  void AppendSpaces(size_t count);
  /// Keeps the first `size` characters of the line being built; `size` is at most LineSize().
  void CutLine(size_t size);
  /// Ends the line being built with the line end.
  void EndLine();

  /// The encoded text, in order: the lines ended so far. The encoder is empty afterwards.
  std::vector<std::string> Finish();

 private:
  static constexpr size_t kShortText = 16;  // Append narrows shorter texts here, inline

  void SwitchToUtf8();
  /// Makes room for `count` more bytes in the piece being filled; the line being built moves
  /// along to a new piece when it does not fit.
  void MakeRoom(size_t count);
  void Put(std::string_view bytes);
  void AppendSlowly(StringView text);
  void AppendSpacesSlowly(size_t count);
  void EndLineSlowly();

  bool utf8_;
  bool lineWide_;  // the line being built is held in wide_: in UTF-8, or once it met a character
                   // Windows-1252 lacks (which a cut may still take away)
  std::string lineEnd_;
  // The piece being filled is pieces_.back(): its bytes before at_ are written, from there up to
  // stop_ (its size) they are zeros waiting to be written, and it grows within its capacity. The
  // line being built is the bytes [line_, at_), or wide_ (then line_ is at_).
  std::vector<std::string> pieces_;
  char* line_ = nullptr;
  char* at_ = nullptr;
  char* stop_ = nullptr;
  String wide_;
};

inline void LineEncoder::Append(StringView text) {
  const size_t n = text.size();
  if (lineWide_ || n >= kShortText || static_cast<size_t>(stop_ - at_) < n) return AppendSlowly(text);
  char* to = at_;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c >= 0x80) return AppendSlowly(text);  // what was copied is written again
    to[i] = static_cast<char>(c);
  }
  at_ = to + n;
}

inline void LineEncoder::AppendSpaces(size_t count) {
  if (lineWide_ || static_cast<size_t>(stop_ - at_) < count) return AppendSpacesSlowly(count);
  for (size_t i = 0; i < count; ++i) at_[i] = ' ';
  at_ += count;
}

inline void LineEncoder::CutLine(size_t size) {
  if (lineWide_)
    wide_.resize(size);
  else
    at_ = line_ + size;
}

inline void LineEncoder::EndLine() {
  const size_t endSize = lineEnd_.size();
  if (lineWide_ || static_cast<size_t>(stop_ - at_) < endSize) return EndLineSlowly();
  at_[0] = lineEnd_[0];
  if (endSize == 2) at_[1] = lineEnd_[1];
  at_ += endSize;
  line_ = at_;
}

/// Whole-file byte access with the same error messages and the same atomic replacement. A read
/// waits while another run rewrites the file in place (filereplace::RewriteInPlace).
std::string ReadBytes(const String& path);
void WriteBytes(const String& path, std::string_view bytes);

/// An allocator that leaves the elements a container grows by as they come: the bytes of a file
/// are written by the read that follows, not zeroed first.
template <typename T>
struct tNoFillAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = tNoFillAllocator<U>;
  };
  tNoFillAllocator() = default;
  template <typename U>
  tNoFillAllocator(const tNoFillAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using tRawBytes = std::vector<char, tNoFillAllocator<char>>;

/// ReadBytes into a buffer that is not zeroed before the read: for a large file read once.
tRawBytes ReadRawBytes(const String& path);

}  // namespace textfile
