/*
 * Cuts a path at its last separator and at the last dot after it, and wraps stat, realpath and
 * readlink for existence, resolution and the program's own path. Every extractor cuts at the
 * offsets from NameStart or ExtStart.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace paths {
namespace {

size_t NameStart(StringView path) {
  const size_t slash = path.find_last_of(kSeparator);
  return slash == StringView::npos ? 0 : slash + 1;
}

// A dot in the folder part is no extension: "dir.v/file" has none, so ChangeFileExt appends to it.
size_t ExtStart(StringView path) {
  const size_t start = NameStart(path);
  const size_t dot = path.find_last_of(u'.');
  return (dot == StringView::npos || dot < start) ? path.size() : dot;
}

}  // namespace

String ExtractFilePath(StringView path) { return String(path.substr(0, NameStart(path))); }

String ExtractFileName(StringView path) { return String(path.substr(NameStart(path))); }

String ExtractFileExt(StringView path) { return String(path.substr(ExtStart(path))); }

String ChangeFileExt(StringView path, StringView ext) {
  return String(path.substr(0, ExtStart(path))) + String(ext);
}

bool FileExists(StringView path) {
  if (path.empty()) return false;
  struct stat st{};
  return ::stat(ToUtf8(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

String RealPath(StringView path) {
  if (path.empty()) return String();
  char* resolved = ::realpath(ToUtf8(path).c_str(), nullptr);
  if (resolved == nullptr) return String();
  String result = FromUtf8(resolved);
  std::free(resolved);
  return result;
}

// The following-character check keeps "/a/bc" out of "/a/b", while "/a/b/c" is within; a folder
// "/" ends with the separator and so holds every path.
bool IsWithin(StringView realPath, StringView realFolder) {
  if (realFolder.empty() || !realPath.starts_with(realFolder)) return false;
  return realPath.size() == realFolder.size() || realFolder.back() == kSeparator ||
         realPath[realFolder.size()] == kSeparator;
}

String ProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return String();
  return FromUtf8(std::string_view(buffer, static_cast<size_t>(n)));
}

}  // namespace paths
