#include "app/SourceWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "app/IgnoreRules.h"

namespace {

using tFileId = std::pair<dev_t, ino_t>;

tFileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

std::string ErrorText(int error) { return std::system_category().message(error); }

bool IsPascalSource(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const char* known : {"pas", "pp", "p", "inc", "dpr", "lpr", "dpk"})
    if (extension == known) return true;
  return false;
}

// Hidden folders hold tools' state, not sources; .git .hg .svn and .bzr are among them.
bool IsSkippedFolder(std::string_view name) {
  return name.starts_with('.') || name == "CVS" || name == "_darcs";
}

// A path below `folder`, with one slash between them however the folder was written.
std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

// The argument as the walk shows it: trailing slashes go, so that "src/" gives "src/a.pas".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

// The form the ignore rules compare: absolute, with links resolved where the folder exists.
std::string AbsoluteFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::canonical(path, error);
  if (error) absolute = std::filesystem::absolute(path, error).lexically_normal();
  return WithoutTrailingSlashes(absolute.string());
}

// 0, or the errno of the failure.
int ReadDescriptor(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return 0;
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

int ReadFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ReadDescriptor(fd, bytes);
  ::close(fd);
  return error;
}

struct tEntry {
  std::string Name;
  unsigned char Type;  ///< d_type: DT_UNKNOWN where the file system does not say
  bool operator<(const tEntry& other) const { return Name < other.Name; }
};

// The folder's entries in byte order of their names; 0, or the errno of the failure.
int ReadFolder(const std::string& path, std::vector<tEntry>& entries) {
  DIR* folder = ::opendir(path.c_str());
  if (!folder) return errno;
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (!entry) {
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") entries.push_back({std::string(name), entry->d_type});
  }
  ::closedir(folder);
  std::sort(entries.begin(), entries.end());
  return error;
}

class tWalker {
 public:
  explicit tWalker(const tWalkOptions& options) : options_(options) {}

  void Add(const std::string& argument);
  void AddListed(const std::string& path);
  tWalkResult Result() && { return std::move(result_); }

 private:
  void List(const std::string& path, const struct stat& st, bool isExplicit);
  void WalkArgument(const std::string& argument, const struct stat& st);
  std::size_t PushIgnoreFilesAbove(const std::string& absolute);
  bool PushIgnoreFile(const std::string& folder, const std::string& absolute);
  void WalkFolder(const std::string& shown, const std::string& absolute, const struct stat& st);
  void Visit(const std::string& shown, const std::string& absolute, const tEntry& entry);
  bool Wanted(std::string_view name, const std::string& absolute, bool isFolder) const;
  void Report(const std::string& path, std::string message, bool warning = false) {
    result_.Problems.push_back({path, std::move(message), warning});
  }

  const tWalkOptions& options_;
  tWalkResult result_;
  tIgnoreRules rules_;
  std::set<tFileId> listed_;
  std::set<tFileId> entered_;
  bool standardInputListed_ = false;
  std::size_t sourcesMet_ = 0;  ///< in the current folder argument, listed before or not
};

void tWalker::Add(const std::string& argument) {
  if (argument.empty()) {
    Report("\"\"", "an empty path names no file");
    return;
  }
  if (argument == "-") {
    if (!standardInputListed_) result_.Files.push_back({argument, true});
    standardInputListed_ = true;
    return;
  }
  struct stat st;
  if (::stat(argument.c_str(), &st) != 0)
    Report(argument, ErrorText(errno));
  else if (S_ISREG(st.st_mode))
    List(argument, st, true);
  else if (S_ISDIR(st.st_mode))
    WalkArgument(argument, st);
  else
    Report(argument, "not a regular file");
}

void tWalker::List(const std::string& path, const struct stat& st, bool isExplicit) {
  if (listed_.insert(IdOf(st)).second) result_.Files.push_back({path, isExplicit});
}

void tWalker::WalkArgument(const std::string& argument, const struct stat& st) {
  // A folder walked before (named twice, or inside an earlier folder argument) has had its
  // sources listed already; that is no reason to complain that it has none.
  if (entered_.contains(IdOf(st))) return;
  const std::size_t problemsBefore = result_.Problems.size();
  sourcesMet_ = 0;
  const std::string absolute = AbsoluteFolder(argument);
  const std::size_t pushed = PushIgnoreFilesAbove(absolute);
  rules_.SetExcludes(absolute, options_.Excludes);
  WalkFolder(WithoutTrailingSlashes(argument), absolute, st);
  for (std::size_t i = 0; i < pushed; ++i) rules_.PopFile();
  // Where something could not be read, its problem says more than this would.
  if (sourcesMet_ == 0 && result_.Problems.size() == problemsBefore)
    Report(argument, "no Pascal sources found", true);
}

// A listed file is asked about with the ignore files of every folder above it, as a walk that
// reached it would have; --exclude reads as in the current folder.
void tWalker::AddListed(const std::string& path) {
  struct stat st;
  if (path.empty() || path == "-" || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Add(path);
    return;
  }
  const std::filesystem::path file(path);
  const std::string folder = AbsoluteFolder(file.has_parent_path() ? file.parent_path().string() : ".");
  const std::string absolute = Join(folder, file.filename().string());
  const std::size_t pushed = PushIgnoreFilesAbove(folder);
  const bool ownFolder = options_.UseIgnoreFiles && PushIgnoreFile(folder, folder);
  rules_.SetExcludes(AbsoluteFolder("."), options_.Excludes);
  const bool ignored = rules_.IsIgnored(absolute, false);
  for (std::size_t i = 0; i < pushed + (ownFolder ? 1 : 0); ++i) rules_.PopFile();
  if (!ignored) List(path, st, false);
}

// The ignore files of the folders above a walked one apply to it, as a repository's do to a
// folder deep inside it; the folder's own is read when it is entered. Answers how many it pushed.
std::size_t tWalker::PushIgnoreFilesAbove(const std::string& absolute) {
  if (!options_.UseIgnoreFiles) return 0;
  std::size_t pushed = 0;
  for (std::size_t slash = absolute.find('/'); slash != std::string::npos && slash + 1 < absolute.size();
       slash = absolute.find('/', slash + 1)) {
    const std::string folder = slash == 0 ? "/" : absolute.substr(0, slash);
    if (PushIgnoreFile(folder, folder)) ++pushed;
  }
  return pushed;
}

// Pushes the ignore file of a folder (shown and absolute paths); false where there is none or
// it cannot be read.
bool tWalker::PushIgnoreFile(const std::string& folder, const std::string& absolute) {
  const std::string path = Join(folder, kIgnoreFileName);
  std::string text;
  if (const int error = ReadFile(path, text)) {
    if (error != ENOENT) Report(path, ErrorText(error));
    return false;
  }
  rules_.PushFile(absolute, text);
  return true;
}

// A folder reached again, through a link back up the path or by a second route, is skipped
// without a word: its sources are listed already, and a link such as "current -> ." is a
// normal part of some trees, not a mistake to report on every run.
void tWalker::WalkFolder(const std::string& shown, const std::string& absolute, const struct stat& st) {
  if (!entered_.insert(IdOf(st)).second) return;
  std::vector<tEntry> entries;
  if (const int error = ReadFolder(shown, entries)) {
    Report(shown, ErrorText(error));
    return;
  }
  const bool hasIgnoreFile =
      options_.UseIgnoreFiles &&
      std::binary_search(entries.begin(), entries.end(), tEntry{std::string(kIgnoreFileName), 0});
  const bool pushed = hasIgnoreFile && PushIgnoreFile(shown, absolute);
  for (const tEntry& entry : entries) Visit(Join(shown, entry.Name), Join(absolute, entry.Name), entry);
  if (pushed) rules_.PopFile();
}

bool tWalker::Wanted(std::string_view name, const std::string& absolute, bool isFolder) const {
  if (isFolder ? IsSkippedFolder(name) : !IsPascalSource(name)) return false;
  return !rules_.IsIgnoredEntry(absolute, isFolder);
}

void tWalker::Visit(const std::string& shown, const std::string& absolute, const tEntry& entry) {
  // Where the folder tells the type, the name and the rules can turn the entry away unread.
  const bool typeKnown = entry.Type == DT_DIR || entry.Type == DT_REG;
  if (typeKnown && !Wanted(entry.Name, absolute, entry.Type == DT_DIR)) return;
  struct stat st;
  if (::stat(shown.c_str(), &st) != 0) {
    // A link to nothing names no file to format (editors leave such links as lock files).
    const int error = errno;
    if (error != ENOENT && error != ELOOP && IsPascalSource(entry.Name)) Report(shown, ErrorText(error));
    return;
  }
  const bool isFolder = S_ISDIR(st.st_mode);
  if (!typeKnown && !Wanted(entry.Name, absolute, isFolder)) return;
  if (isFolder) {
    WalkFolder(shown, absolute, st);
  } else if (S_ISREG(st.st_mode)) {
    ++sourcesMet_;
    List(shown, st, false);
  } else {
    Report(shown, "not a regular file");
  }
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// What makes a line of a path list junk rather than a path; empty when it is a path.
std::string_view JunkIn(std::string_view line) {
  if (line.find('\0') != std::string_view::npos) return "a NUL byte in the line";
  for (const char c : line)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
      return "a control character in the line";
  return {};
}

}  // namespace

tWalkResult CollectSources(const std::vector<std::string>& arguments, const tWalkOptions& options) {
  return CollectSources(arguments, {}, options);
}

tWalkResult CollectSources(const std::vector<std::string>& arguments, const std::vector<std::string>& listed,
                           const tWalkOptions& options) {
  tWalker walker(options);
  for (const std::string& argument : arguments) walker.Add(argument);
  for (const std::string& path : listed) walker.AddListed(path);
  return std::move(walker).Result();
}

tListedPaths ParseFilesFrom(std::string_view bytes, const std::string& source) {
  tListedPaths list;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  for (int number = 1; !bytes.empty(); ++number) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (IsBlank(line)) continue;
    if (const std::string_view junk = JunkIn(line); !junk.empty())
      list.Problems.push_back({source + ":" + std::to_string(number), std::string(junk)});
    else
      list.Paths.emplace_back(line);
  }
  return list;
}

tListedPaths ReadFilesFrom(const std::string& file) {
  std::string bytes;
  const bool standardInput = file == "-";
  if (const int error = standardInput ? ReadDescriptor(STDIN_FILENO, bytes) : ReadFile(file, bytes))
    return {{}, {{file, ErrorText(error)}}};
  return ParseFilesFrom(bytes, standardInput ? "standard input" : file);
}
