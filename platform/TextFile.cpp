#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Error.h"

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

LineEncoder::LineEncoder(bool keepUtf8, std::string_view lineEnd) : utf8_(keepUtf8), lineEnd_(lineEnd) {
  if (utf8_) Piece(3) += "\xEF\xBB\xBF";
}

std::string& LineEncoder::Piece(size_t room) {
  if (pieces_.empty() || pieces_.back().size() + room > pieces_.back().capacity()) {
    pieces_.emplace_back();
    pieces_.back().reserve(room > kPieceSize ? room : kPieceSize);
  }
  return pieces_.back();
}

void LineEncoder::Add(StringView line) {
  const size_t endSize = lineEnd_.size();
  if (!utf8_) {
    std::string& out = Piece(line.size() + endSize);
    const size_t start = out.size();
    out.resize(start + line.size() + endSize);
    char* to = out.data() + start;
    for (char16_t c : line) {
      if (c < 0x80) {
        *to++ = static_cast<char>(c);
        continue;
      }
      const int b = Cp1252Byte(c);
      if (b < 0) {
        out.resize(start);
        SwitchToUtf8();
        Add(line);
        return;
      }
      *to++ = static_cast<char>(b);
    }
    for (char c : lineEnd_) *to++ = c;
    return;
  }
  std::string bytes = ToUtf8(line);
  std::string& out = Piece(bytes.size() + endSize);
  out += bytes;
  out += lineEnd_;
}

// Every character so far came from Windows-1252, so the bytes so far decode back to the lines
// they were made from; they are written again as UTF-8 behind a byte-order mark.
void LineEncoder::SwitchToUtf8() {
  std::vector<std::string> written;
  written.swap(pieces_);
  utf8_ = true;
  Piece(3) += "\xEF\xBB\xBF";
  for (std::string& piece : written) {
    const std::string bytes = ToUtf8(DecodeCp1252(piece));
    std::string().swap(piece);
    Piece(bytes.size()) += bytes;
  }
}

std::vector<std::string> LineEncoder::Finish() {
  std::vector<std::string> pieces;
  pieces.swap(pieces_);
  return pieces;
}

std::string ReadBytes(const String& path) {
  const std::string native = ToUtf8(path);
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Cannot open file", path, errno);
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail("Cannot open file", path, EISDIR);
  }
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("Cannot read file", path, error);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

namespace {

// Writes the pieces, in order, over the file through a temporary file renamed over it.
// The file a path names: a symbolic link is followed, so writing through it replaces the file it
// points at and the link stays a link. A link that leads nowhere is replaced itself.
std::string TargetOf(const std::string& native) {
  struct stat st{};
  if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return native;
  char* resolved = ::realpath(native.c_str(), nullptr);
  if (resolved == nullptr) return native;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

void WritePieces(const String& path, const std::vector<std::string_view>& pieces) {
  const std::string native = TargetOf(ToUtf8(path));
  const size_t slash = native.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) Fail("Cannot create file", path, errno);

  // The new file takes the target's permission bits, or the usual ones for a new file.
  mode_t mode;
  struct stat st{};
  if (::stat(native.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);

  for (const std::string_view bytes : pieces) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
      const ssize_t put = ::write(fd, data, left);
      if (put < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail("Cannot write file", path, error);
      }
      data += put;
      left -= static_cast<size_t>(put);
    }
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("Cannot write file", path, error);
  }
  if (::rename(temp.c_str(), native.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("Cannot create file", path, error);
  }
}

}  // namespace

void WriteBytes(const String& path, std::string_view bytes) { WritePieces(path, {bytes}); }

void WriteBytes(const String& path, const std::vector<std::string>& pieces) {
  WritePieces(path, std::vector<std::string_view>(pieces.begin(), pieces.end()));
}

StringList ReadLines(const String& path) { return DecodeLines(ReadBytes(path)); }

void WriteLines(const String& path, const StringList& lines) { WriteBytes(path, EncodeLines(lines)); }

}  // namespace textfile
