#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace textfile {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the undefined five map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1 when the code page has none.
int Cp1252Byte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

String SystemMessage(int error) { return FromUtf8(std::strerror(error)); }

[[noreturn]] void Fail(const char* what, const String& path, int error) {
  throw TalvexError(FromUtf8(what) + u" \"" + path + u"\". " + SystemMessage(error));
}

String DecodeUtf16(std::string_view bytes, bool bigEndian) {
  String out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    out += static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  }
  if (bytes.size() % 2) out += u'\uFFFD';
  return out;
}

// All lines as UTF-8 behind a byte order mark, each ended by CR LF.
std::string EncodeUtf8Lines(const StringList& lines) {
  std::string out = "\xEF\xBB\xBF";
  for (const String& line : lines) {
    out += ToUtf8(line);
    out += "\r\n";
  }
  return out;
}

String DecodeCp1252(std::string_view bytes) {
  String out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
  }
  return out;
}

// True when the bytes start with a UTF-8 or UTF-16 byte order mark.
bool HasUnicodeMark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace

String DecodeBytes(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return FromUtf8(bytes.substr(3));
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return DecodeUtf16(bytes.substr(2), false);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return DecodeUtf16(bytes.substr(2), true);
  return DecodeCp1252(bytes);
}

// --- Checked decoding of sources -------------------------------------------------------------

namespace {

// Offsets count bytes from 0 at the start of the file, byte-order mark included: what a hex dump
// shows. The line is counted only once something fails, in the text decoded before the fault.
[[noreturn]] void Undecodable(const char* encoding, size_t offset, const char16_t* decoded, const char16_t* end) {
  size_t line = 1;
  ForEachLine(StringView(decoded, static_cast<size_t>(end - decoded)), [&](StringView) { ++line; });
  if (end > decoded && end[-1] != u'\r' && end[-1] != u'\n') --line;  // the last piece is the faulty line itself
  throw TalvexError(FromUtf8("invalid " + std::string(encoding) + " at byte " + std::to_string(offset) +
                             " (line " + std::to_string(line) + ")"));
}

[[noreturn]] void NotText(size_t offset, bool character) {
  throw TalvexError(FromUtf8(std::string("not a text file (a NUL ") + (character ? "character" : "byte") +
                             " at byte " + std::to_string(offset) + ")"));
}

// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF, no sequence cut short.
// A fault is reported at the first byte of the sequence it spoils. The characters are made in a
// block on the stack and appended from there: the result is never filled with zeros first.
String DecodeUtf8Checked(std::string_view bytes, size_t base) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  constexpr size_t kBlock = 1024;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  String out;
  out.reserve(n);  // never more characters than bytes
  char16_t block[kBlock];
  char16_t* to = block;
  const auto fail = [&](size_t at) {
    out.append(block, static_cast<size_t>(to - block));
    Undecodable("UTF-8", base + at, out.data(), out.data() + out.size());
  };
  size_t i = 0;
  while (i < n) {
    if (to + 8 > block + kBlock) {  // room for eight characters, the most one step makes
      out.append(block, static_cast<size_t>(to - block));
      to = block;
    }
    if (i + 8 <= n) {  // most source is ASCII: eight bytes at a time while none is high or NUL
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & kHigh) == 0 && ((word - kOnes) & ~word & kHigh) == 0) {
        for (int k = 0; k < 8; ++k) to[k] = p[i + k];
        to += 8;
        i += 8;
        continue;
      }
    }
    const unsigned b = p[i];
    if (b < 0x80) {
      if (b == 0) NotText(base + i, false);
      *to++ = static_cast<char16_t>(b);
      ++i;
      continue;
    }
    // The length a lead byte announces, and the range of the next byte that keeps the sequence
    // clear of overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
    size_t extra = 0;
    uint32_t c = 0;
    unsigned low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, c = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, c = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      fail(i);
    }
    if (i + extra >= n || p[i + 1] < low || p[i + 1] > high) fail(i);
    c = (c << 6) | (p[i + 1] & 0x3F);
    for (size_t k = 2; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) fail(i);
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      *to++ = static_cast<char16_t>(0xD800 + (c >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *to++ = static_cast<char16_t>(c);
    }
  }
  out.append(block, static_cast<size_t>(to - block));
  return out;
}

// UTF-16 in which every surrogate is half of a pair and no byte is left over.
String DecodeUtf16Checked(std::string_view bytes, bool bigEndian, size_t base) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  const auto unit = [&](size_t k) {
    return static_cast<char16_t>(bigEndian ? (p[2 * k] << 8) | p[2 * k + 1] : (p[2 * k + 1] << 8) | p[2 * k]);
  };
  String out(units, u'\0');
  char16_t* to = out.data();
  for (size_t k = 0; k < units; ++k) {
    const char16_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDFFF) {
      if (u > 0xDBFF || k + 1 >= units || unit(k + 1) < 0xDC00 || unit(k + 1) > 0xDFFF)
        Undecodable("UTF-16", base + 2 * k, out.data(), to);
      *to++ = u;
      *to++ = unit(++k);
      continue;
    }
    if (u == 0) NotText(base + 2 * k, true);
    *to++ = u;
  }
  if (bytes.size() % 2) Undecodable("UTF-16", base + bytes.size() - 1, out.data(), to);
  return out;
}

// Every byte decodes in Windows-1252; only a NUL byte is refused. Noted in the same pass, and
// looked for again only when there is one.
// The characters of Windows-1252 bytes: each byte as its Latin-1 character, those of 0x80 to
// 0x9F mended.
void WidenCp1252(const unsigned char* from, size_t count, char16_t* to) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned char b = from[i];
    to[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
  }
}

// Widened a block at a time into a buffer on the stack and appended from there: the result is
// never filled with zeros first.
String DecodeCp1252Checked(std::string_view bytes) {
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) NotText(nul, false);
  constexpr size_t kBlock = 1024;
  String out;
  out.reserve(bytes.size());
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t block[kBlock];
  for (size_t done = 0; done < bytes.size(); done += kBlock) {
    const size_t count = std::min(kBlock, bytes.size() - done);
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: widened as they are when all are ASCII, else one by one.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
      const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done + i));
      if (_mm_movemask_epi8(bytes16) != 0) {
        WidenCp1252(from + done + i, 16, block + i);
        continue;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(block + i), _mm_unpacklo_epi8(bytes16, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(block + i + 8), _mm_unpackhi_epi8(bytes16, zero));
    }
#endif
    WidenCp1252(from + done + i, count - i, block + i);
    out.append(block, count);
  }
  return out;
}

}  // namespace

String DecodeSource(std::string_view bytes) {
  if (HasUtf8Mark(bytes)) return DecodeUtf8Checked(bytes.substr(3), 3);
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16Checked(bytes.substr(2), false, 2);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16Checked(bytes.substr(2), true, 2);
  return DecodeCp1252Checked(bytes);
}

StringList SplitLines(StringView text) {
  StringList lines;
  ForEachLine(text, [&](StringView line) { lines.emplace_back(line); });
  return lines;
}

StringList DecodeLines(std::string_view bytes) {
  if (HasUnicodeMark(bytes)) return SplitLines(DecodeBytes(bytes));
  // Windows-1252: CR and LF are single bytes, so the bytes split into lines before decoding, and
  // the decoded text is never held whole beside the lines.
  StringList lines;
  ForEachLine(bytes, [&](std::string_view line) { lines.push_back(DecodeCp1252(line)); });
  return lines;
}

bool HasUtf8Mark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

std::string EncodeLines(const StringList& lines, bool keepUtf8) {
  if (keepUtf8) return EncodeUtf8Lines(lines);
  size_t total = 0;
  for (const String& line : lines) total += line.size() + 2;
  // One pass into a buffer of the final size; a character Windows-1252 lacks turns it all to UTF-8.
  std::string out(total, '\0');
  char* to = out.data();
  for (const String& line : lines) {
    for (char16_t c : line) {
      if (c < 0x80) {
        *to++ = static_cast<char>(c);
        continue;
      }
      const int b = Cp1252Byte(c);
      if (b < 0) return EncodeUtf8Lines(lines);
      *to++ = static_cast<char>(b);
    }
    *to++ = '\r';
    *to++ = '\n';
  }
  return out;
}

// --- LineEncoder -----------------------------------------------------------------------------

namespace {
constexpr size_t kPieceSize = size_t(1) << 20;
}  // namespace

namespace {

// Copies the characters of text up to the first beyond ASCII as bytes to `to`; answers how many.
size_t NarrowAscii(StringView text, char* to) {
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen, then eight characters at a time while all are ASCII.
  const __m128i zero = _mm_setzero_si128();
  const __m128i beyondAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 8));
    const __m128i both = _mm_or_si128(low, high);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(both, beyondAscii), zero)) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
  }
  for (; i + 8 <= text.size(); i += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(block, beyondAscii), zero)) != 0xFFFF) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(block, block));
  }
  // The last few characters with the eight that end the text, when those are all ASCII: the
  // ones already copied are copied again.
  if (i < text.size() && text.size() >= 8 && i + 8 > text.size()) {
    const size_t last = text.size() - 8;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + last));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(block, beyondAscii), zero)) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to + last), _mm_packus_epi16(block, block));
      return text.size();
    }
  }
#endif
  for (; i < text.size() && text[i] < 0x80; ++i) to[i] = static_cast<char>(text[i]);
  return i;
}

}  // namespace

bool IsCp1252Source(std::string_view bytes) { return !HasUnicodeMark(bytes); }

// Narrowed a block at a time into a buffer on the stack and appended from there: the result is
// never filled with zeros first.
std::string EncodeCp1252(StringView text) {
  std::string bytes;
  bytes.reserve(text.size());
  AppendCp1252(text, bytes);
  return bytes;
}

void AppendCp1252(StringView text, std::string& bytes) {
  constexpr size_t kBlock = 2048;
  char block[kBlock];
  for (size_t done = 0; done < text.size(); done += kBlock) {
    const StringView part = text.substr(done, kBlock);
    size_t i = 0;
    while ((i += NarrowAscii(part.substr(i), block + i)) < part.size()) {
      const int b = Cp1252Byte(part[i]);
      if (b < 0) throw TalvexError("A character has no Windows-1252 byte");
      block[i++] = static_cast<char>(b);
    }
    bytes.append(block, part.size());
  }
}

LineEncoder::LineEncoder(bool keepUtf8, std::string_view lineEnd)
    : utf8_(keepUtf8), lineWide_(keepUtf8), lineEnd_(lineEnd) {
  if (utf8_) Put("\xEF\xBB\xBF");
}

namespace {
// A piece being filled is zeroed this far ahead of its bytes at a time: a small text touches
// little of its piece's memory.
constexpr size_t kZeroStep = size_t(1) << 12;
}  // namespace

void LineEncoder::MakeRoom(size_t count) {
  if (static_cast<size_t>(stop_ - at_) >= count) return;
  if (!pieces_.empty()) {
    std::string& piece = pieces_.back();
    const size_t used = static_cast<size_t>(at_ - piece.data());
    if (piece.capacity() - used >= count) {
      const size_t line = static_cast<size_t>(at_ - line_);
      piece.resize(std::min(piece.capacity(), std::max(used + count, piece.size() + kZeroStep)));
      at_ = piece.data() + used;  // the same memory: the piece grew within its capacity
      line_ = at_ - line;
      stop_ = piece.data() + piece.size();
      return;
    }
  }
  // A new piece, large enough for the line being built and what comes: it moves along, so that
  // every piece ends with a line end. A line longer than a piece has one of its own that doubles.
  const size_t line = static_cast<size_t>(at_ - line_);
  const size_t want = line + count;
  std::string next;
  next.reserve(want <= kPieceSize ? kPieceSize : 2 * want);
  next.resize(std::min(next.capacity(), std::max(want, kZeroStep)));
  if (line > 0) std::memcpy(next.data(), line_, line);
  if (!pieces_.empty()) {
    std::string& piece = pieces_.back();
    piece.resize(static_cast<size_t>(line_ - piece.data()));
    if (piece.empty())
      piece.swap(next);  // the piece held only the line: the larger one takes its place
    else
      pieces_.push_back(std::move(next));
  } else {
    pieces_.push_back(std::move(next));
  }
  std::string& piece = pieces_.back();
  line_ = piece.data();
  at_ = line_ + line;
  stop_ = piece.data() + piece.size();
}

void LineEncoder::Put(std::string_view bytes) {
  MakeRoom(bytes.size());
  if (!bytes.empty()) std::memcpy(at_, bytes.data(), bytes.size());
  at_ += bytes.size();
  line_ = at_;
}

void LineEncoder::AppendSlowly(StringView text) {
  if (lineWide_) {
    wide_.append(text);
    return;
  }
  if (text.empty()) return;
  MakeRoom(text.size());
  char* to = at_;
  size_t i = text.size() >= kShortText ? NarrowAscii(text, to) : 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      to[i] = static_cast<char>(c);
      continue;
    }
    const int b = Cp1252Byte(c);
    if (b < 0) {
      // The line goes on as characters: whether the text turns to UTF-8 is told when it ends.
      at_ += i;
      wide_.assign(DecodeCp1252(std::string_view(line_, static_cast<size_t>(at_ - line_))));
      wide_.append(text.substr(i));
      at_ = line_;
      lineWide_ = true;
      return;
    }
    to[i] = static_cast<char>(b);
  }
  at_ += text.size();
}

void LineEncoder::AppendSpacesSlowly(size_t count) {
  if (lineWide_) {
    wide_.append(count, u' ');
    return;
  }
  if (count == 0) return;
  MakeRoom(count);
  std::memset(at_, ' ', count);
  at_ += count;
}

void LineEncoder::EndLineSlowly() {
  if (lineWide_ && !utf8_) {
    // A line that met a character Windows-1252 lacks: the text turns to UTF-8 if it still holds
    // one, else the line is written in Windows-1252 after all.
    std::string bytes(wide_.size(), '\0');
    bool fits = true;
    for (size_t i = 0; i < wide_.size() && fits; ++i) {
      const int b = Cp1252Byte(wide_[i]);
      fits = b >= 0;
      bytes[i] = static_cast<char>(b);
    }
    if (fits) {
      bytes += lineEnd_;
      Put(bytes);
      wide_.clear();
      lineWide_ = false;
      return;
    }
    SwitchToUtf8();
  }
  if (lineWide_) {
    std::string bytes = ToUtf8(wide_);
    bytes += lineEnd_;
    Put(bytes);
    wide_.clear();
    return;
  }
  MakeRoom(lineEnd_.size());
  for (size_t k = 0; k < lineEnd_.size(); ++k) at_[k] = lineEnd_[k];
  at_ += lineEnd_.size();
  line_ = at_;
}

void LineEncoder::Add(StringView line) {
  Append(line);
  EndLine();
}

// Every character so far came from Windows-1252, so the bytes so far decode back to the lines
// they were made from; they are written again as UTF-8 behind a byte-order mark. The line being
// built is held in wide_.
void LineEncoder::SwitchToUtf8() {
  std::vector<std::string> written;
  written.swap(pieces_);
  if (!written.empty()) written.back().resize(static_cast<size_t>(line_ - written.back().data()));
  line_ = at_ = stop_ = nullptr;
  utf8_ = true;
  Put("\xEF\xBB\xBF");
  for (std::string& piece : written) {
    const std::string bytes = ToUtf8(DecodeCp1252(piece));
    std::string().swap(piece);
    Put(bytes);
  }
}

std::vector<std::string> LineEncoder::Finish() {
  if (!pieces_.empty()) {
    std::string& piece = pieces_.back();
    piece.resize(static_cast<size_t>(line_ - piece.data()));  // a line not ended is not written
    if (piece.empty()) pieces_.pop_back();
  }
  std::vector<std::string> pieces;
  pieces.swap(pieces_);
  line_ = at_ = stop_ = nullptr;
  wide_.clear();
  lineWide_ = utf8_;
  return pieces;
}

namespace {

// The bytes of the file at path. With regularOnly, anything but a regular file is refused before
// a byte is read (a FIFO or a device would block or never end), and so is a file of more than
// limit bytes, also one that grows while it is read.
template <typename Bytes>
Bytes ReadFileBytes(const String& path, bool regularOnly, size_t limit) {
  const std::string native = ToUtf8(path);
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) Fail("Cannot open file", path, errno);
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    Fail("Cannot open file", path, error);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail("Cannot open file", path, EISDIR);
  }
  if (regularOnly && !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw TalvexError(u"Cannot open file \"" + path + u"\". It is not a regular file");
  }
  auto tooLarge = [&] {
    ::close(fd);
    throw TalvexError(u"Cannot read file \"" + path + u"\". It is larger than " + IntToStr(static_cast<int>(limit >> 20)) +
                      u" MB");
  };
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > limit) tooLarge();
  // Waits while a run rewrites the file in place (filereplace::RewriteInPlace), so that no read
  // sees it half new. Advisory only, and a file system without locks is read all the same.
  while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  // Read straight into the result, sized for the whole file and a byte more, so that a file of
  // the size stat gives is read without growing; one that grows meanwhile is read to its end.
  constexpr size_t kStep = size_t(1) << 16;
  Bytes bytes;
  bytes.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : kStep);
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(used + kStep);
    const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("Cannot read file", path, error);
    }
    if (got == 0) break;
    if (used + static_cast<size_t>(got) > limit) tooLarge();
    used += static_cast<size_t>(got);
  }
  ::close(fd);
  bytes.resize(used);
  return bytes;
}

}  // namespace

std::string ReadBytes(const String& path) { return ReadFileBytes<std::string>(path, false, SIZE_MAX); }

tRawBytes ReadRawBytes(const String& path) { return ReadFileBytes<tRawBytes>(path, false, SIZE_MAX); }

void WriteBytes(const String& path, std::string_view bytes) { filereplace::Replace(path, {bytes}); }

StringList ReadLines(const String& path) { return DecodeLines(ReadFileBytes<std::string>(path, true, kMaxLinesFileBytes)); }

void WriteLines(const String& path, const StringList& lines) { WriteBytes(path, EncodeLines(lines)); }

}  // namespace textfile
