#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Error.h"

namespace regularfile {
namespace {

[[noreturn]] void Fail(const char* what, const String& path, int error) {
  throw TalvexError(FromUtf8(what) + u" \"" + path + u"\". " + FromUtf8(std::strerror(error)));
}

tKind KindOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return tKind::kLink;
  return S_ISREG(st.st_mode) ? tKind::kRegular : tKind::kOther;
}

// The kind of file at path, without following a symbolic link and without opening it: opening a
// device can already do something.
tKind LookAt(const std::string& native, const String& path, struct stat& st) {
  if (::lstat(native.c_str(), &st) == 0) return KindOf(st);
  if (errno == ENOENT || errno == ENOTDIR) return tKind::kMissing;
  Fail("Cannot open file", path, errno);
}

// Writes all of bytes to fd; false with errno set when it cannot.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// A new file is made in place: O_EXCL refuses whatever appeared there meanwhile, and the
// process's umask gives it the usual permission bits.
void WriteNew(const std::string& native, const String& path, std::string_view bytes) {
  const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) Fail("Cannot create file", path, errno);
  int error = WriteAll(fd, bytes) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(native.c_str());
    Fail("Cannot write file", path, error);
  }
}

// An existing file is replaced by renaming a temporary file over its name: the rename replaces
// the name itself, so it never reaches through whatever the name has become in the meantime.
void Replace(const std::string& native, const String& path, std::string_view bytes, mode_t mode) {
  const size_t slash = native.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
  std::string temp = folder + "." + native.substr(folder.size()) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) Fail("Cannot create file", path, errno);
  ::fchmod(fd, mode);
  int error = WriteAll(fd, bytes) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), native.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    Fail("Cannot write file", path, error);
  }
}

}  // namespace

tKind Read(const String& path, size_t maxBytes, std::string& bytes) {
  const std::string native = ToUtf8(path);
  struct stat st{};
  tKind kind = LookAt(native, path, st);
  if (kind != tKind::kRegular) return kind;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tKind::kTooLarge;
  // O_NONBLOCK: should a FIFO take the file's place after the look, opening it does not wait.
  const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) return tKind::kLink;
    if (errno == ENOENT) return tKind::kMissing;
    Fail("Cannot open file", path, errno);
  }
  kind = ::fstat(fd, &st) == 0 ? KindOf(st) : tKind::kOther;
  bytes.clear();
  char buffer[1 << 16];
  while (kind == tKind::kRegular) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("Cannot read file", path, error);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > maxBytes) kind = tKind::kTooLarge;  // it grew since the look
  }
  ::close(fd);
  if (kind != tKind::kRegular) bytes.clear();
  return kind;
}

tKind Write(const String& path, std::string_view bytes) {
  const std::string native = ToUtf8(path);
  struct stat st{};
  const tKind kind = LookAt(native, path, st);
  if (kind == tKind::kMissing) {
    WriteNew(native, path, bytes);
    return tKind::kRegular;
  }
  if (kind != tKind::kRegular) return kind;
  Replace(native, path, bytes, st.st_mode & 07777);
  return tKind::kRegular;
}

}  // namespace regularfile
