// Which paths a walk of a code base leaves out: the patterns of ".talvexignore" files, written
// in gitignore syntax, and the command line's --exclude globs. Paths are byte strings with "/"
// between names and no "." or ".." parts; the folders given with the patterns and the paths asked
// about must be in the same form (a walk uses absolute paths). Matching is by byte and by case.
//
// Precedence, as in git: an --exclude glob over any ignore file, a deeper ignore file over the
// ones of the folders above it, and within one source the last pattern that matches decides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kIgnoreFileName = ".talvexignore";

/// One line of an ignore file, ready to match.
struct tIgnorePattern {
  std::string Glob;         ///< without its "!", its leading "/" and its trailing "/"
  bool Negated = false;     ///< "!": a match takes the path back in
  bool FolderOnly = false;  ///< a trailing "/": matches folders only
  bool Anchored = false;    ///< a "/" before the end: matched against the path from the
                            ///< pattern's folder, else against the last name only
};

/// The patterns of one ignore file (or the --exclude globs) and the folder they are relative to.
struct tIgnoreList {
  std::string Folder;
  std::vector<tIgnorePattern> Patterns;
};

/// Reads one line; false for a blank line or a comment. A trailing CR is dropped, so that files
/// saved with CR LF read the same.
bool ParseIgnoreLine(std::string_view line, tIgnorePattern& pattern);

/// Whether a glob matches the whole text: "*", "?" and "[...]" never match "/"; "**" between
/// slashes (or at either end) matches any number of folders; "\" takes the next byte literally.
bool GlobMatches(std::string_view glob, std::string_view text);

class tIgnoreRules {
 public:
  /// Adds the ignore file of a folder; files are pushed from the outermost folder inward, so a
  /// walk pushes a sub-folder's file when it enters the folder and pops it when it leaves.
  void PushFile(std::string folder, std::string_view text);
  void PopFile();

  /// The --exclude globs of a walk of `folder`. Each glob reads exactly as one line of an ignore
  /// file there: "gen/" leaves out every folder named gen, "/gen" only the one at the top,
  /// "!keep.pas" takes a path back in; a glob that reads as a comment or a blank line does
  /// nothing.
  void SetExcludes(std::string folder, const std::vector<std::string>& globs);

  /// Whether the patterns leave out the path itself. The folders above it are not asked about:
  /// a walk does not enter an ignored folder, and so (as in git) nothing below one comes back,
  /// whatever a "!" pattern says.
  bool IsIgnoredEntry(std::string_view path, bool isFolder) const;

  /// Whether the path, or a folder above it, is left out.
  bool IsIgnored(std::string_view path, bool isFolder) const;

 private:
  std::vector<tIgnoreList> files_;  ///< outermost first
  tIgnoreList excludes_;
};
