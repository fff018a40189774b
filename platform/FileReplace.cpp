#include "platform/FileReplace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Error.h"

namespace filereplace {
namespace {

[[noreturn]] void Fail(const char* what, const String& path, int error) {
  throw TalvexError(FromUtf8(what) + u" \"" + path + u"\". " + FromUtf8(std::strerror(error)));
}

// A descriptor closed when it goes out of scope.
class tFd {
 public:
  explicit tFd(int fd = -1) : fd_(fd) {}
  ~tFd() { Reset(); }
  tFd(const tFd&) = delete;
  tFd& operator=(const tFd&) = delete;
  int Get() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  /// Closes now, reporting what close tells (a write error some file systems keep until then).
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// The file a path stands for, split for the calls relative to its folder.
struct tTarget {
  std::string Path;
  std::string Folder;
  std::string Name;
  /// The file whose owner, group and mode the new one takes: the old target, when there is one.
  bool HasModel = false;
  struct stat Model{};

  /// Another name in the target's folder, for messages.
  String Beside(const std::string& name) const {
    return FromUtf8(Folder == "." ? name : Folder == "/" ? "/" + name : Folder + "/" + name);
  }
};

// A symbolic link is followed to the file it points at; a link that leads nowhere is replaced
// itself, and a loop of links is an error.
tTarget TargetOf(const String& path) {
  tTarget target;
  target.Path = ToUtf8(path);
  struct stat st{};
  if (::lstat(target.Path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* resolved = ::realpath(target.Path.c_str(), nullptr)) {
      target.Path = resolved;
      std::free(resolved);
    } else if (errno != ENOENT) {
      Fail("Cannot write file", path, errno);
    }
  }
  if (::stat(target.Path.c_str(), &target.Model) == 0) {
    if (S_ISDIR(target.Model.st_mode)) Fail("Cannot write file", path, EISDIR);
    if (!S_ISREG(target.Model.st_mode))
      throw TalvexError(u"Cannot write file \"" + path + u"\". It is not a regular file");
    target.HasModel = true;
  } else if (errno != ENOENT) {
    Fail("Cannot write file", path, errno);
  }
  const size_t slash = target.Path.rfind('/');
  target.Folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.Path.substr(0, slash);
  target.Name = slash == std::string::npos ? target.Path : target.Path.substr(slash + 1);
  return target;
}

void Flush(int fd, const String& path) {
  while (::fsync(fd) != 0)
    if (errno != EINTR) Fail("Cannot write file", path, errno);
}

void Lock(int fd, int how, const String& path) {
  while (::flock(fd, how) != 0)
    if (errno != EINTR) Fail("Cannot lock file", path, errno);
}

// Whether the name in the folder still leads to the file open as fd.
bool StillNamed(int folder, const std::string& name, int fd) {
  struct stat named{}, open{};
  return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Frees the temporary name when a killed run left it: only a regular file under our own name
// for this target that no live writer holds. A live writer holds it until it has renamed it, so
// this waits for it. Returns when the name may be tried again.
void ClearTemporary(int folder, const std::string& temp, const String& tempPath, const String& path) {
  struct stat st{};
  if (::fstatat(folder, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    Fail("Cannot write file", tempPath, errno);
  }
  if (!S_ISREG(st.st_mode))  // not one of ours: left alone
    throw TalvexError(u"Cannot write file \"" + path + u"\". \"" + tempPath + u"\" is in the way");
  tFd held(::openat(folder, temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!held.Open()) {
    if (errno == ENOENT) return;
    Fail("Cannot open file", tempPath, errno);
  }
  Lock(held.Get(), LOCK_EX, tempPath);
  // Renamed by its writer, or taken by a newer one, while this waited: nothing to remove.
  if (!StillNamed(folder, temp, held.Get())) return;
  if (::unlinkat(folder, temp.c_str(), 0) != 0 && errno != ENOENT) Fail("Cannot remove file", tempPath, errno);
}

// The temporary name, removed again unless it was renamed over the target.
class tTemporaryName {
 public:
  tTemporaryName(int folder, const tTarget& target)
      : folder_(folder), name_(TemporaryName(target.Name)), path_(target.Beside(name_)) {}
  ~tTemporaryName() {
    if (linked_) ::unlinkat(folder_, name_.c_str(), 0);
  }
  tTemporaryName(const tTemporaryName&) = delete;
  tTemporaryName& operator=(const tTemporaryName&) = delete;
  const std::string& Name() const { return name_; }
  const String& Path() const { return path_; }
  void Linked(bool linked) { linked_ = linked; }

 private:
  int folder_;
  std::string name_;
  String path_;
  bool linked_ = false;
};

// The mode a new file is made with: the target's mode comes later, once the owner is set, and
// meanwhile only its writer may read the bytes. A file new to the folder gets the umask's mode.
mode_t CreationMode(const tTarget& target) { return target.HasModel ? 0600 : 0666; }

// An unnamed file in the target's folder, locked; not open when the file system has none.
bool OpenUnnamed(int folder, const tTarget& target, tFd& fd, const String& path) {
  fd.Reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, CreationMode(target)));
  if (fd.Open()) {
    Lock(fd.Get(), LOCK_EX, path);
    return true;
  }
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
  Fail("Cannot create file", path, errno);
}

// Creates the temporary name and locks it, first clearing a leftover of an earlier run.
void OpenNamed(int folder, const tTarget& target, tTemporaryName& temp, tFd& fd, const String& path) {
  for (;;) {
    fd.Reset(::openat(folder, temp.Name().c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                      CreationMode(target)));
    if (!fd.Open()) {
      if (errno != EEXIST) Fail("Cannot create file", path, errno);
      ClearTemporary(folder, temp.Name(), temp.Path(), path);
      continue;
    }
    Lock(fd.Get(), LOCK_EX, path);
    // Between the create and the lock another run may have taken the name for a leftover and
    // removed it: the name is ours only when it still leads to this file.
    if (StillNamed(folder, temp.Name(), fd.Get())) break;
  }
  temp.Linked(true);
}

// Gives the unnamed file the temporary name. False when /proc, through which it is linked, is
// not there.
bool LinkUnnamed(int folder, tTemporaryName& temp, int fd, const String& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  while (::linkat(AT_FDCWD, self.c_str(), folder, temp.Name().c_str(), AT_SYMLINK_FOLLOW) != 0) {
    if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) return false;
    if (errno != EEXIST) Fail("Cannot create file", path, errno);
    ClearTemporary(folder, temp.Name(), temp.Path(), path);
  }
  temp.Linked(true);
  return true;
}

// Root gives the new file the old one's owner. Anyone else keeps what they may, as editors do:
// the group when they belong to it; the file becomes theirs.
void TakeOwnerAndMode(int fd, const struct stat& old, const String& path) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM) Fail("Cannot write file", path, errno);
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) Fail("Cannot write file", path, errno);
  }
  struct stat now{};
  if (::fstat(fd, &now) != 0) Fail("Cannot write file", path, errno);
  mode_t mode = old.st_mode & 07777;
  // A set-user or set-group bit never passes to a file whose owner or group has changed.
  if (now.st_uid != old.st_uid) mode &= ~mode_t(S_ISUID);
  if (now.st_gid != old.st_gid) mode &= ~mode_t(S_ISGID);
  if (::fchmod(fd, mode) != 0) Fail("Cannot write file", path, errno);
}

void WriteAll(int fd, const std::vector<std::string_view>& pieces, const String& path) {
  for (const std::string_view bytes : pieces) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
      const ssize_t put = ::write(fd, data, left);
      if (put < 0) {
        if (errno == EINTR) continue;
        Fail("Cannot write file", path, errno);
      }
      data += put;
      left -= static_cast<size_t>(put);
    }
  }
}

}  // namespace

std::string TemporaryName(std::string_view name) {
  constexpr std::string_view kSuffix = ".talvex-tmp";
  size_t keep = name.size();
  if (1 + keep + kSuffix.size() > NAME_MAX) {
    keep = NAME_MAX - 1 - kSuffix.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;  // whole characters
  }
  return "." + std::string(name.substr(0, keep)) + std::string(kSuffix);
}

void Replace(const String& path, const std::vector<std::string_view>& pieces, tTemporary temporary,
             const String& model) {
  tTarget target = TargetOf(path);
  if (!model.empty()) {
    struct stat st{};
    if (::stat(ToUtf8(model).c_str(), &st) != 0) Fail("Cannot open file", model, errno);
    target.HasModel = true;
    target.Model = st;
  }
  const tFd folder(::open(target.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Open()) Fail("Cannot create file", path, errno);
  // Declared first, closed last: the name is removed while its lock is still held.
  tFd fd;
  tTemporaryName temp(folder.Get(), target);
  const bool unnamed = temporary == tTemporary::Unnamed && OpenUnnamed(folder.Get(), target, fd, path);
  if (!unnamed) OpenNamed(folder.Get(), target, temp, fd, path);
  if (target.HasModel) TakeOwnerAndMode(fd.Get(), target.Model, path);
  WriteAll(fd.Get(), pieces, path);
  Flush(fd.Get(), path);
  if (unnamed && !LinkUnnamed(folder.Get(), temp, fd.Get(), path)) {
    fd.Reset();
    Replace(path, pieces, tTemporary::Named, model);
    return;
  }
  if (::renameat(folder.Get(), temp.Name().c_str(), folder.Get(), target.Name.c_str()) != 0)
    Fail("Cannot write file", path, errno);
  temp.Linked(false);
  // Closed only now: the lock guards the temporary name until it is gone.
  if (fd.Close() != 0) Fail("Cannot write file", path, errno);
  // The rename itself lasts through a power cut only once the folder is on the disk. Some file
  // systems cannot flush a folder and say so with EINVAL: there is nothing more to do.
  while (::fsync(folder.Get()) != 0) {
    if (errno == EINVAL) break;
    if (errno != EINTR) Fail("Cannot write the folder of file", path, errno);
  }
}

void RewriteInPlace(const String& path, const std::vector<std::string_view>& pieces) {
  const tTarget target = TargetOf(path);
  const tFd fd(::open(target.Path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!fd.Open()) Fail("Cannot open file", path, errno);
  Lock(fd.Get(), LOCK_EX, path);
  off_t size = 0;
  for (const std::string_view bytes : pieces) size += static_cast<off_t>(bytes.size());
  // Room first, so that a full disk is found before the old bytes are touched.
  if (::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != EINVAL)
    Fail("Cannot write file", path, errno);
  WriteAll(fd.Get(), pieces, path);
  while (::ftruncate(fd.Get(), size) != 0)
    if (errno != EINTR) Fail("Cannot write file", path, errno);
  Flush(fd.Get(), path);
}

unsigned LinkCount(const String& path) {
  struct stat st{};
  if (::stat(ToUtf8(path).c_str(), &st) != 0) return 0;
  return static_cast<unsigned>(st.st_nlink);
}

void CheckWritable(const String& path) {
  const std::string native = ToUtf8(path);
  struct stat st{};
  if (::stat(native.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    Fail("Cannot write file", path, errno);
  }
  if (S_ISDIR(st.st_mode)) Fail("Cannot write file", path, EISDIR);
  if ((st.st_mode & S_IWUSR) == 0)
    throw TalvexError(u"Cannot write file \"" + path + u"\". It is read-only (its owner may not write it)");
  if (::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0) Fail("Cannot write file", path, errno);
}

}  // namespace filereplace
