// The files a run formats, from the command line's path arguments: a file is taken as it is, a
// folder is walked for Pascal sources in name order, so two runs give the same list. Nothing
// is thrown: what cannot be read is collected with its path, and the walk goes on.
// Paths are byte strings as the user wrote them; the found ones are the argument joined with
// the path below it ("src/sub/a.pas" for "src" or "src/").
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct tWalkOptions {
  /// --exclude globs, each read as a line of an ignore file in the folder walked
  std::vector<std::string> Excludes;
  bool UseIgnoreFiles = true;  ///< read .talvexignore files (--exclude applies either way)
};

struct tSourcePath {
  std::string Path;
  bool Explicit = false;  ///< named on the command line, rather than found in a folder
};

struct tWalkProblem {
  std::string Path;     ///< the path, or "list:line" for a line of a path list
  std::string Message;  ///< the system's text for its errors ("No such file or directory")
  bool Warning = false; ///< worth telling, but nothing failed (a folder without sources)
};

struct tWalkResult {
  std::vector<tSourcePath> Files;  ///< each file once, at its first place
  std::vector<tWalkProblem> Problems;
};

/// Every file to format, in the order of the arguments. A file argument is formatted whatever
/// its name and whatever the ignore rules say, and "-" stands for standard input. A folder is
/// walked for .pas .pp .p .inc .dpr .lpr .dpk (in any case), leaving out hidden and version
/// control folders and what .talvexignore files and --exclude leave out; a folder named on the
/// command line is walked even when an ignore rule above it names it. Links are followed, but
/// no folder is entered twice, and a file reached twice (even through another name) is listed
/// once.
tWalkResult CollectSources(const std::vector<std::string>& arguments, const tWalkOptions& options);
/// The same, then the paths of a --files-from list: folders among them are walked like
/// arguments, and files are taken whatever their names unless an ignore file or --exclude (read
/// in the current folder) leaves them out, since such lists come from other tools
/// (git ls-files) that know nothing of them.
tWalkResult CollectSources(const std::vector<std::string>& arguments, const std::vector<std::string>& listed,
                           const tWalkOptions& options);

/// The paths of a --files-from list.
struct tListedPaths {
  std::vector<std::string> Paths;
  std::vector<tWalkProblem> Problems;
};

/// Reads a --files-from list: paths one a line (LF or CR LF), relative to the current folder
/// like the arguments; blank lines are skipped, and a line holding a NUL byte or another
/// control character is reported by its number. `source` names the list in the problems.
tListedPaths ParseFilesFrom(std::string_view bytes, const std::string& source);

/// Reads the list from a file, or from standard input for "-".
tListedPaths ReadFilesFrom(const std::string& file);
